/*
 * Checks that StartWithFile rejects a wrong extension, a bad header or an unknown language, each
 * with its own caption and the same text, and marks the start as failed. A valid .kvd file becomes
 * the document: its value lands in the store, and the blind mode, save folder, open file name and
 * window title are set from it.
 */
#include "app/AppContext.h"
#include "app/StartWithFile.h"

#include "MiniModel.h"
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace tarvel;

TEST(StartWithFile, FailuresEndTheStartAndAGoodFileIsTheDocument)
{
    struct Case { const char* name; QStringList lines; const char* caption; };
    // Each failure gives the file name, its lines (joined with CRLF) and the caption expected for
    // the message.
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
    // Header, type, capacity, CPU version, language and a comment line come first. The two numbers
    // after them match BlindMode on and BlindCount 2 below, and the last line sets parameter 0 to
    // 77.
    test::MiniModel::writeFile(model.dir() + "/up.KvD",
                               "###\r\nMINI\r\n-2A01\r\n1.00\r\nEnglish\r\nhello\r\n1\r\n2\r\n0000,77,1,0\r\n");
    // The mixed-case ".KvD" extension is still taken as a .kvd file.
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
