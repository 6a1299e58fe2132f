/*
 * Registers the .kvd file type for the current user on a freedesktop desktop by writing a desktop
 * entry, a MIME package and a default-application line in mimeapps.list, and takes them away
 * again. Before writing, the glob files of every data folder and the other packages in the user's
 * MIME folder are searched for a type that already claims .kvd; if one does, nothing is touched.
 * Removal happens only while this program's package file exists, the sole mark of ownership. A
 * change that writes or removes files ends with the notifier, so the MIME and desktop databases
 * can be rebuilt.
 */
#include "app/FileTypeRegistration.h"

#include "text/TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace tarvel {

namespace {

const QString kGlob = QStringLiteral("*.kvd");
const QString kDefaultSection = QStringLiteral("[Default Applications]");

QString envPath(const char* name, const QString& fallback)
{
    // An unset and an empty variable both give the fallback.
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

bool isKvdGlob(const QString& glob)
{
    // Compared trimmed and without case, so " *.KVD" counts as .kvd.
    return glob.trimmed().compare(kGlob, Qt::CaseInsensitive) == 0;
}

// "weight:type:glob[:flags]" (globs2) or "type:glob" (globs).
QString typeFromGlobLine(const QString& line, bool weighted)
{
    if (line.startsWith(QLatin1Char('#')))
        return {};
    // For example, "50:text/x-foo:*.kvd" read as weighted gives "text/x-foo", and
    // "text/x-foo:*.kvd" read as unweighted gives the same; a fourth, flags part of a globs2 line
    // is ignored.
    const QStringList parts = line.split(QLatin1Char(':'));
    if (weighted && parts.size() >= 3 && isKvdGlob(parts.at(2)))
        return parts.at(1);
    if (!weighted && parts.size() >= 2 && isKvdGlob(parts.at(1)))
        return parts.at(0);
    return {};
}

QString typeFromGlobFile(const QString& path, bool weighted)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Only the first .kvd line of the file is returned; a file that cannot be opened gives an
    // empty type.
    while (!f.atEnd()) {
        const QString type = typeFromGlobLine(QString::fromUtf8(f.readLine()).trimmed(), weighted);
        if (!type.isEmpty())
            return type;
    }
    return {};
}

// A source package not yet compiled into the database still claims the glob.
QString typeFromPackage(const QString& path)
{
    QFile f(path);
    // A file larger than 4 MiB, or one that cannot be opened, is treated as claiming nothing.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 4 * 1024 * 1024)
        return {};
    QXmlStreamReader xml(&f);
    // Holds the type of the last mime-type element started, so a matching glob returns its
    // enclosing type; a glob before any mime-type element returns an empty type.
    QString current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("mime-type"))
            current = xml.attributes().value(QLatin1String("type")).toString();
        else if (xml.name() == QLatin1String("glob") && isKvdGlob(xml.attributes().value(QLatin1String("pattern")).toString()))
            return current;
    }
    return {};
}

// Inside a double-quoted Exec argument these four characters need a backslash;
// a backslash in a desktop entry's string value is itself escaped once more.
QString quotedExecArgument(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    // For the text a"b, the loop makes a\"b, this line doubles the backslash to a\\"b, and the
    // result is "a\\"b" with the quotes around it; a percent sign becomes %% so that launchers do
    // not read it as a field code.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A missing file gives an empty list; a final newline leaves an empty last element, which
    // writeDefaultApplication drops.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

} // namespace

FileTypeRegistration::Paths FileTypeRegistration::userPaths()
{
    Paths p;
    p.dataHome = envPath("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
    p.configHome = envPath("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
    // SkipEmptyParts drops empty entries, such as the one a doubled or trailing colon leaves.
    p.dataDirs = envPath("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return p;
}

FileTypeRegistration::Notifier FileTypeRegistration::systemNotifier()
{
    return [](const QString& mimeDir, const QString& applicationsDir) {
        const auto run = [](const QString& tool, const QString& dir) {
            // A tool not found on the search path is skipped silently; one that runs longer than
            // ten seconds is killed, and neither its exit status nor its output is looked at.
            const QString exe = QStandardPaths::findExecutable(tool);
            if (exe.isEmpty())
                return;
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(exe, {dir});
            if (!p.waitForFinished(10000))
                p.kill();
        };
        run(QStringLiteral("update-mime-database"), mimeDir);
        run(QStringLiteral("update-desktop-database"), applicationsDir);
    };
}

FileTypeRegistration::FileTypeRegistration(Paths paths, QString programPath, Notifier notifier)
    : m_paths(std::move(paths)), m_programPath(std::move(programPath)), m_notifier(std::move(notifier))
{
}

QString FileTypeRegistration::mimePackageFile() const
{
    return m_paths.dataHome + QStringLiteral("/mime/packages/") + QLatin1String(kEntryName) + QStringLiteral(".xml");
}

QString FileTypeRegistration::desktopFile() const
{
    return m_paths.dataHome + QStringLiteral("/applications/") + QLatin1String(kEntryName) + QStringLiteral(".desktop");
}

QString FileTypeRegistration::mimeAppsFile() const
{
    return m_paths.configHome + QStringLiteral("/mimeapps.list");
}

QString FileTypeRegistration::mimePackageXml()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>%2</comment>\n"
                          "    <glob pattern=\"*.kvd\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(QLatin1String(kMimeType), QLatin1String(kDescription));
}

QString FileTypeRegistration::desktopEntry() const
{
    // %f is handed over as one argument already; a quoted field code is undefined for launchers.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tarvel\n"
                          "Comment=%1\n"
                          "Exec=%2 %f\n"
                          "MimeType=%3;\n"
                          "NoDisplay=true\n"
                          "Terminal=false\n")
        .arg(QLatin1String(kDescription), quotedExecArgument(m_programPath), QLatin1String(kMimeType));
}

bool FileTypeRegistration::ownedByUs() const
{
    // Ownership is judged only by our MIME package file existing; the desktop entry and
    // mimeapps.list are not checked.
    return QFileInfo::exists(mimePackageFile());
}

QString FileTypeRegistration::foreignMimeType() const
{
    const QString ours = QLatin1String(kMimeType);
    // The user's data folder is searched before the system ones, and in each folder globs2 before
    // globs; a type equal to ours is passed over.
    QStringList dirs{m_paths.dataHome};
    dirs += m_paths.dataDirs;
    for (const QString& dir : dirs) {
        if (dir.isEmpty())
            continue;
        for (const QString& type : {typeFromGlobFile(dir + QStringLiteral("/mime/globs2"), true),
                                    typeFromGlobFile(dir + QStringLiteral("/mime/globs"), false)})
            if (!type.isEmpty() && type != ours)
                return type;
    }
    // Packages not yet compiled into the glob files are read directly, but only in the user's
    // package folder, and our own file is left out.
    QDirIterator it(m_paths.dataHome + QStringLiteral("/mime/packages"), {QStringLiteral("*.xml")}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == mimePackageFile())
            continue;
        const QString type = typeFromPackage(path);
        if (!type.isEmpty() && type != ours)
            return type;
    }
    return {};
}

bool FileTypeRegistration::kvdAssociated() const
{
    return ownedByUs() || !foreignMimeType().isEmpty();
}

FileTypeRegistration::Outcome FileTypeRegistration::apply(bool on)
{
    return on ? registerType() : unregisterType();
}

FileTypeRegistration::Outcome FileTypeRegistration::registerType()
{
    // Our own earlier registration also counts as an association, so a second call writes nothing
    // and reports LeftAlone.
    if (kvdAssociated())
        return Outcome::LeftAlone;
    QDir().mkpath(QFileInfo(desktopFile()).absolutePath());
    QDir().mkpath(QFileInfo(mimePackageFile()).absolutePath());
    // The desktop entry first: a MIME package without its entry would claim ".kvd" for nobody.
    if (!writeFileAtomically(desktopFile(), desktopEntry().toUtf8()).ok)
        return Outcome::Failed;
    if (!writeFileAtomically(mimePackageFile(), mimePackageXml().toUtf8()).ok) {
        // Taking the desktop entry back leaves the two files either both present or both absent.
        QFile::remove(desktopFile());
        return Outcome::Failed;
    }
    // A failed mimeapps.list write reports Failed, although the desktop entry and the package stay
    // and the databases are still updated.
    const bool defaultWritten = writeDefaultApplication();
    notify();
    return defaultWritten ? Outcome::Registered : Outcome::Failed;
}

FileTypeRegistration::Outcome FileTypeRegistration::unregisterType()
{
    // Only what this program wrote is taken away; another program's ".kvd" stays.
    if (!ownedByUs())
        return Outcome::LeftAlone;
    // The removals are not checked; only the mimeapps.list edit decides between Unregistered and
    // Failed.
    QFile::remove(mimePackageFile());
    QFile::remove(desktopFile());
    const bool defaultRemoved = removeDefaultApplication();
    notify();
    return defaultRemoved ? Outcome::Unregistered : Outcome::Failed;
}

bool FileTypeRegistration::writeDefaultApplication()
{
    const QString key = QLatin1String(kMimeType) + QLatin1Char('=');
    QStringList lines = readLines(mimeAppsFile());
    // Drops the empty element that the file's final newline leaves, so the join below adds no
    // blank line at the end.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    int section = -1;
    // Scans for the [Default Applications] header and stops at the next header after it. A line in
    // that section that already starts with our type and '=' means a default is set, whatever
    // program it names, and the file is left unchanged.
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines.at(i).trimmed();
        if (t == kDefaultSection)
            section = i;
        else if (section >= 0 && t.startsWith(QLatin1Char('[')))
            break;
        else if (section >= 0 && t.startsWith(key))
            return true; // the user chose a program for it already
    }
    const QString entry = key + QLatin1String(kEntryName) + QStringLiteral(".desktop");
    // Without that section, a new one is appended at the end, after a blank line when the file has
    // content; otherwise our line goes directly below the existing header.
    if (section < 0) {
        if (!lines.isEmpty())
            lines << QString();
        lines << kDefaultSection << entry;
    } else {
        lines.insert(section + 1, entry);
    }
    QDir().mkpath(m_paths.configHome);
    return writeFileAtomically(mimeAppsFile(), (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()).ok;
}

bool FileTypeRegistration::removeDefaultApplication()
{
    const QString entry = QLatin1String(kMimeType) + QLatin1Char('=') + QLatin1String(kEntryName) + QStringLiteral(".desktop");
    QStringList lines = readLines(mimeAppsFile());
    const qsizetype before = lines.size();
    // Every line equal to our entry is removed, in any section, while defaults that name another
    // program stay.
    lines.removeIf([&](const QString& l) { return l.trimmed() == entry; });
    // When nothing was removed, including when the file is missing, no write happens and the
    // result is success.
    return lines.size() == before || writeFileAtomically(mimeAppsFile(), lines.join(QLatin1Char('\n')).toUtf8()).ok;
}

void FileTypeRegistration::notify()
{
    // The notifier may be empty, as it is by default, and then no tool runs.
    if (m_notifier)
        m_notifier(m_paths.dataHome + QStringLiteral("/mime"), m_paths.dataHome + QStringLiteral("/applications"));
}

} // namespace tarvel
