/*
 * Checks the document save commands against a loaded mini model. Save As takes its extension and
 * its CSV or KVD format from the typed name and the filter index. A CSV export leaves the document
 * unattached, while a KVD save adopts the file. Failed saves leave both the disk and the document
 * state as they were.
 */
#include "document/DocumentCommands.h"
#include "document/ParameterFile.h"

#include "DocumentFixture.h"

#include <QDir>

using namespace tarvel;
using tarvel::test::LoadedMini;

TEST(DocumentCommands, SaveAsExtensionRules)
{
    struct Case { const char* name; int filter; const char* path; bool csv; };
    // Filter 1 is KVD and filter 2 is CSV; a name already ending in .kvd or .csv, in any case,
    // keeps its own type, and any other name gets the filter's extension appended.
    const Case cases[] = {
        {"/d/a", 2, "/d/a.csv", true},
        {"/d/a.txt", 1, "/d/a.txt.kvd", false},
        {"/d/a.KVD", 2, "/d/a.KVD", false},
        {"/d/a.Csv", 1, "/d/a.Csv", true},
        {"/d/a", 1, "/d/a.kvd", false},
    };
    for (const Case& c : cases) {
        const SaveAsTarget t = ResolveSaveAsName(QLatin1String(c.name), c.filter);
        EXPECT_EQ(t.path, QLatin1String(c.path));
        EXPECT_EQ(t.csv, c.csv) << c.name;
    }
    EXPECT_EQ(PreferredSaveFilter("x.csv"), 2);
    EXPECT_EQ(PreferredSaveFilter("x.kvd"), 1);
    // An empty name prefers KVD.
    EXPECT_EQ(PreferredSaveFilter(""), 1);
}

TEST(DocumentCommands, SaveAsCsvLeavesTheDocumentAndKvdTakesIt)
{
    LoadedMini m("German");
    // 1234 is exported as 123,4 because German uses a decimal comma.
    m.ctx->store.state(0).Value = "1234";
    ASSERT_TRUE(SaveDocumentAs(*m.ctx, m.file("table"), 2, false, TableView::AllParameters));
    const QByteArray csv = m.read("table.csv");
    EXPECT_TRUE(csv.startsWith("msg 21;msg 22;msg 23;msg 25;msg 26;msg 27;msg 28;\r\nA00;0000;Max frequency;   123,4;"))
        << csv.left(120).toStdString();
    // One header line plus one line for each shown parameter, indexes 0 to ShownLastIndex.
    EXPECT_EQ(csv.count("\r\n"), 1 + m.ctx->store.ShownLastIndex + 1);
    EXPECT_FALSE(m.ctx->saveEnabled);
    EXPECT_EQ(m.ctx->folders.saveFile, "table.csv");

    ASSERT_TRUE(SaveDocumentAs(*m.ctx, m.file("doc"), 1, false, TableView::AllParameters));
    EXPECT_TRUE(m.ctx->saveEnabled);
    EXPECT_EQ(m.ctx->document.fileName, "doc.kvd");
    // The title gains the file name after msg 1.
    EXPECT_EQ(m.ctx->title, "Tarvel MINI-2A01 (CPU Ver.1.00) msg 1doc.kvd");
}

TEST(DocumentCommands, SaveWithoutFileAndFailedWritesKeepTheOldFile)
{
    LoadedMini m;
    m.prompter.expect("msg 15");
    // With no file name yet, Save only shows msg 15 with no icon and then fails.
    EXPECT_FALSE(SaveDocument(*m.ctx, false));
    EXPECT_EQ(m.prompter.asked().back().icon, MessageIcon::None);

    ASSERT_TRUE(SaveDocumentAs(*m.ctx, m.file("doc.kvd"), 1, false, TableView::AllParameters));
    const QByteArray before = m.read("doc.kvd");
    // A target the file cannot replace (a folder of that name) makes the write fail even for root.
    ASSERT_TRUE(QDir(m.model.dir()).mkdir("taken.kvd"));
    m.ctx->document.fileName = "taken.kvd";
    m.prompter.expect("Cannot write");
    EXPECT_FALSE(SaveDocument(*m.ctx, false));
    EXPECT_TRUE(QFileInfo(m.file("taken.kvd")).isDir());
    EXPECT_TRUE(m.ctx->saveEnabled) << "the document state stays";
    const QStringList leftovers = QDir(m.model.dir()).entryList({"taken.kvd.*", "doc.kvd.*"}, QDir::Files);
    EXPECT_TRUE(leftovers.isEmpty()) << "no temporary file is left behind";
    // The earlier save stays intact.
    EXPECT_EQ(m.read("doc.kvd"), before);
}
