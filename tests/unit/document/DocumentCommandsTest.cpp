#include "document/DocumentCommands.h"
#include "app/StartWithFile.h"
#include "document/ParameterFile.h"

#include "DocumentFixture.h"

#include <QDir>

using namespace tarvel;
using tarvel::test::LoadedMini;

TEST(DocumentCommands, SaveAsExtensionRules)
{
    struct Case { const char* name; int filter; const char* path; bool csv; };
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
    EXPECT_EQ(PreferredSaveFilter(""), 1);
}

TEST(DocumentCommands, SaveAsCsvLeavesTheDocumentAndKvdTakesIt)
{
    LoadedMini m("German");
    m.ctx->store.state(0).Value = "1234";
    ASSERT_TRUE(SaveDocumentAs(*m.ctx, m.file("table"), 2, false, TableView::AllParameters));
    const QByteArray csv = m.read("table.csv");
    EXPECT_TRUE(csv.startsWith("msg 21;msg 22;msg 23;msg 25;msg 26;msg 27;msg 28;\r\nA00;0000;Max frequency;   123,4;"))
        << csv.left(120).toStdString();
    EXPECT_EQ(csv.count("\r\n"), 1 + m.ctx->store.ShownLastIndex + 1);
    EXPECT_FALSE(m.ctx->saveEnabled);
    EXPECT_EQ(m.ctx->folders.saveFile, "table.csv");

    ASSERT_TRUE(SaveDocumentAs(*m.ctx, m.file("doc"), 1, false, TableView::AllParameters));
    EXPECT_TRUE(m.ctx->saveEnabled);
    EXPECT_EQ(m.ctx->document.fileName, "doc.kvd");
    EXPECT_EQ(m.ctx->title, "Tarvel MINI-2A01 (CPU Ver.1.00) msg 1doc.kvd");
}

TEST(DocumentCommands, SaveWithoutFileAndFailedWritesKeepTheOldFile)
{
    LoadedMini m;
    m.prompter.expect("msg 15");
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
    EXPECT_EQ(m.read("doc.kvd"), before);
}

TEST(DocumentCommands, StartWithFile)
{
    struct Case { const char* name; QStringList lines; const char* caption; };
    const Case failures[] = {
        {"p.csv", {"###"}, "Confirmation (File-type error)"},
        {"p.kvd", {"##", "MINI", "-2A01"}, "Confirmation (Data error)"},
        {"p.kvd", {"###", "MINI", "-2A01", "1.00", "Klingon", "c", "0", "0"}, "Confirmation (Language error)"},
    };
    for (const Case& c : failures) {
        test::MiniModel model;
        model.write();
        test::ScriptedPrompter p;
        AppContext ctx(model.dir(), p);
        test::MiniModel::writeFile(model.dir() + "/" + c.name, c.lines.join("\r\n").toLatin1());
        p.expect(QLatin1String(c.caption));
        EXPECT_EQ(StartWithFile(ctx, model.dir() + "/" + c.name), StartFileOutcome::Failed);
        EXPECT_TRUE(ctx.StartupFailed);
        EXPECT_EQ(p.asked().back().text, "Data is incorrect.");
    }

    test::MiniModel model;
    model.write();
    test::ScriptedPrompter p;
    AppContext ctx(model.dir(), p);
    test::MiniModel::writeFile(model.dir() + "/up.KvD",
                               "###\r\nMINI\r\n-2A01\r\n1.00\r\nEnglish\r\nhello\r\n1\r\n2\r\n0000,77,1,0\r\n");
    ASSERT_EQ(StartWithFile(ctx, model.dir() + "/up.KvD"), StartFileOutcome::Loaded) << "extension case does not matter";
    EXPECT_EQ(ctx.store.state(0).Value, "77");
    EXPECT_TRUE(ctx.store.state(0).SelectIndex);
    EXPECT_TRUE(ctx.BlindMode);
    EXPECT_EQ(ctx.BlindCount, 2);
    EXPECT_TRUE(ctx.saveEnabled);
    EXPECT_EQ(ctx.folders.openFile, "up.KvD");
    EXPECT_EQ(ctx.folders.saveFolder, model.dir());
    EXPECT_EQ(ctx.title, "Tarvel MINI-2A01 (CPU Ver.1.00) msg 1up.KvD (MINI-2A01)");
}
