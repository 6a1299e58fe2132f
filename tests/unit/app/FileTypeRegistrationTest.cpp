// The ".kvd" file type on the desktop: registered only when nobody has it,
// never overwriting or removing another program's association.

#include "app/FileTypeRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvel;

namespace {

// Creates any missing parent folders first, so a test can place a file deep inside the fake data
// or config tree. A failed open ends the test through ASSERT.
void write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Gives an empty array when the file cannot be opened, so a missing file can be compared like any
// other content.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A throwaway desktop inside a temporary folder, holding user data, one system data folder and a
// config folder. It also counts how often the registration's notice callback fires.
struct Desktop {
    QTemporaryDir dir;
    int notices = 0;
    FileTypeRegistration::Paths paths() const
    {
        // The order is user data folder, list of system data folders, config folder.
        return {dir.filePath("home-data"), {dir.filePath("system-data")}, dir.filePath("config")};
    }
    FileTypeRegistration registration(const QString& program = "/opt/tarvel/tarvel")
    {
        // The callback ignores both strings and only counts calls, which lets the tests check that
        // exactly one notice follows a real registration.
        return FileTypeRegistration(paths(), program, [this](const QString&, const QString&) { ++notices; });
    }
};

} // namespace

TEST(FileTypeRegistration, RegistersMimeTypeDesktopEntryAndDefault)
{
    Desktop d;
    // An existing default for another type is already present; the expected list below still holds
    // it next to the new entry for our type.
    write(d.dir.filePath("config/mimeapps.list"), "[Default Applications]\ntext/plain=gedit.desktop\n");
    // A path containing a space and quotes tests escaping: in the Exec line, each inner quote is
    // written with two backslashes before it, and the whole path is quoted.
    FileTypeRegistration r = d.registration("/opt/my \"tools\"/tarvel");
    EXPECT_EQ(r.apply(true), FileTypeRegistration::Outcome::Registered);
    const QByteArray xml = read(r.mimePackageFile());
    EXPECT_TRUE(xml.contains("type=\"application/x-morvant.inv.file\""));
    EXPECT_TRUE(xml.contains("<glob pattern=\"*.kvd\"/>"));
    EXPECT_TRUE(xml.contains("Selvane Parameter data"));
    const QByteArray entry = read(r.desktopFile());
    EXPECT_TRUE(entry.contains("Exec=\"/opt/my \\\\\"tools\\\\\"/tarvel\" %f\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("MimeType=application/x-morvant.inv.file;\n"));
    EXPECT_EQ(read(d.dir.filePath("config/mimeapps.list")),
              "[Default Applications]\napplication/x-morvant.inv.file=Morvant.INV.file.desktop\ntext/plain=gedit.desktop\n");
    // One notice for the one registration. The repeated apply below must leave this count at 1.
    EXPECT_EQ(d.notices, 1);

    // Registered already: a second start changes nothing.
    EXPECT_EQ(r.apply(true), FileTypeRegistration::Outcome::LeftAlone);
    EXPECT_EQ(d.notices, 1);
}

TEST(FileTypeRegistration, AnotherProgramsAssociationIsNeverTouched)
{
    struct Case {
        const char* file;
        QByteArray text;
    };
    // Three ways another program can claim *.kvd: a weighted globs2 line, a plain globs line with
    // an upper-case pattern, and a package XML in user data. foreignMimeType must report the other
    // type in each case.
    const Case cases[] = {
        {"system-data/mime/globs2", "# comment\n50:application/x-other-kvd:*.kvd\n"},
        {"system-data/mime/globs", "application/x-other-kvd:*.KVD\n"},
        {"home-data/mime/packages/other.xml",
         "<mime-info><mime-type type=\"application/x-other-kvd\"><glob pattern=\"*.kvd\"/></mime-type></mime-info>"},
    };
    for (const Case& c : cases) {
        // A fresh Desktop for each case, so no files or notices carry over between cases.
        Desktop d;
        write(d.dir.filePath(c.file), c.text);
        FileTypeRegistration r = d.registration();
        EXPECT_EQ(r.foreignMimeType(), "application/x-other-kvd") << c.file;
        EXPECT_EQ(r.apply(true), FileTypeRegistration::Outcome::LeftAlone) << c.file;
        EXPECT_FALSE(QFileInfo::exists(r.desktopFile()));
        EXPECT_FALSE(QFileInfo::exists(r.mimePackageFile()));
        // apply(false) also reports LeftAlone when nothing of ours exists, and it must leave the
        // foreign file byte for byte as it was.
        EXPECT_EQ(r.apply(false), FileTypeRegistration::Outcome::LeftAlone) << "unchecking removes only our own";
        EXPECT_EQ(read(d.dir.filePath(c.file)), c.text);
        EXPECT_EQ(d.notices, 0);
    }
}

TEST(FileTypeRegistration, UnregisterRemovesOnlyWhatItWrote)
{
    Desktop d;
    FileTypeRegistration r = d.registration();
    ASSERT_EQ(r.apply(true), FileTypeRegistration::Outcome::Registered);
    // The user later added an association of their own to the same list.
    const QString list = d.dir.filePath("config/mimeapps.list");
    // A line added after registration must survive unregistering. Only the default line for our
    // type is removed.
    write(list, read(list) + "image/png=viewer.desktop\n");
    EXPECT_EQ(r.apply(false), FileTypeRegistration::Outcome::Unregistered);
    EXPECT_FALSE(QFileInfo::exists(r.desktopFile()));
    EXPECT_FALSE(QFileInfo::exists(r.mimePackageFile()));
    EXPECT_EQ(read(list), "[Default Applications]\nimage/png=viewer.desktop\n");
    // A second unregister finds nothing of ours left, so it reports LeftAlone.
    EXPECT_EQ(r.apply(false), FileTypeRegistration::Outcome::LeftAlone);
}

TEST(FileTypeRegistration, UsersOwnDefaultForOurTypeIsKept)
{
    Desktop d;
    // The user already picked editor.desktop for our type. Registering still reports Registered,
    // but the list keeps the user's choice, and unregistering does not remove it.
    const QByteArray chosen = "[Default Applications]\napplication/x-morvant.inv.file=editor.desktop\n";
    write(d.dir.filePath("config/mimeapps.list"), chosen);
    FileTypeRegistration r = d.registration();
    EXPECT_EQ(r.apply(true), FileTypeRegistration::Outcome::Registered);
    EXPECT_EQ(read(d.dir.filePath("config/mimeapps.list")), chosen);
    r.apply(false);
    EXPECT_EQ(read(d.dir.filePath("config/mimeapps.list")), chosen);
}
