/*
 * Drives the startup path on a mini model folder. A chooser callback picks a model by name, the
 * selection is applied to the application context, and the tests then check the title, the
 * decimal-comma flag, the folder defaults and the language list written into Tarvel.ini. A
 * scripted prompter stands in for the user, so each test lists the messages it expects before
 * building the context. The last test checks that a settings file refused at start is left
 * untouched by later saves.
 */
#include "app/ModelChoice.h"
#include "app/StartupSequence.h"

#include "MiniModel.h"
#include "ScriptedPrompter.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tarvel;
using tarvel::test::MiniModel;
using tarvel::test::ScriptedPrompter;

namespace {

// Builds a chooser that RunModelSelection can call more than once; calls, when given, counts every
// invocation, retries included.
ModelChooser chooseByName(const QString& type, int* calls = nullptr)
{
    return [type, calls](AppContext& ctx, bool again) {
        if (calls)
            ++*calls;
        // On a second offer (again true) it declines, so a model that fails to load makes the
        // sequence give up after exactly two calls.
        if (again)
            return false;
        // Picks English and the given type with the remaining arguments empty, reloading the
        // catalogue on each call.
        const ModelChoiceResult c = ChooseModelByName(ctx, Catalog::load(ctx.catalogFile(), ctx.codec), "English", type, "", "");
        if (!c.ok)
            return false;
        // Only a successful choice is applied to the context before reporting true.
        ctx.applySelection(c.selection);
        return true;
    };
}

} // namespace

TEST(StartupSequence, NormalStartLoadsTheChosenModel)
{
    MiniModel m;
    m.write();
    ScriptedPrompter p;
    AppContext ctx(m.dir(), p);
    // The language list is ensured before selection, as a normal start does.
    EnsureLanguageList(ctx);
    ASSERT_TRUE(RunModelSelection(ctx, chooseByName("MINI")));
    EXPECT_FALSE(ctx.StartupFailed);
    EXPECT_EQ(ctx.title, "Tarvel MINI-2A01 (CPU Ver.1.00)");
    EXPECT_EQ(ctx.store.ShownLastIndex, ctx.store.NormalLastIndex);
    EXPECT_EQ(ctx.selection.cpuNumber, "100");
    EXPECT_FALSE(ctx.DecimalComma);
    EXPECT_FALSE(ctx.saveEnabled);
    EXPECT_EQ(ctx.store.state(5).Value, "8") << "capacity default reaches the referring parameter";
    EXPECT_EQ(ctx.folders.saveFolder, m.dir()) << "folders default to the program folder";
}

TEST(StartupSequence, LanguageListGetsEnglishWhenMissing)
{
    MiniModel m;
    // The settings have a Default section but no Language section, so EnsureLanguageList must add
    // one.
    m.setSettings("[Default]\r\nLangNo=0\r\n");
    m.write();
    ScriptedPrompter p;
    AppContext ctx(m.dir(), p);
    EXPECT_TRUE(ctx.languages().isEmpty());
    EnsureLanguageList(ctx);
    EXPECT_EQ(ctx.languages(), QStringList({"English"}));
    QFile f(m.dir() + "/Tarvel.ini");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The new section is appended after a blank line with CRLF endings, and the existing text is
    // kept as it was.
    EXPECT_EQ(f.readAll(), QByteArray("[Default]\r\nLangNo=0\r\n\r\n[Language]\r\nEnglish=0\r\n"));
}

TEST(StartupSequence, DecimalCommaFollowsTheLanguage)
{
    MiniModel m;
    m.write();
    // The German messages reuse the English text; only the file name and the (Ger) definition file
    // matter here.
    MiniModel::writeFile(m.dir() + "/lng/German.ini", MiniModel::englishMessages().toLatin1());
    MiniModel::writeFile(m.modelDir() + "/MINI(Ger).inv", MiniModel::defaultDefinitions().join("\r\n").toLatin1());
    ScriptedPrompter p;
    AppContext ctx(m.dir(), p);
    // The type argument is empty here, yet the definition path below still resolves to the MINI
    // model.
    const ModelChoiceResult c = ChooseModelByName(ctx, Catalog::load(ctx.catalogFile(), ctx.codec), "German", "", "", "");
    ASSERT_TRUE(c.ok) << c.error.toStdString();
    ctx.applySelection(c.selection);
    // Choosing German turns DecimalComma on and switches the definition file to the (Ger) variant.
    EXPECT_TRUE(ctx.DecimalComma);
    EXPECT_EQ(ctx.paths.definitionFile(), m.modelDir() + "/MINI(Ger).inv");
    EXPECT_EQ(LoadSelectedModel(ctx), LoadOutcome::Loaded);
}

TEST(StartupSequence, BadDIndexChoosesAgainAndGivingUpEnds)
{
    MiniModel m;
    // Replaces the definitions with one line the loader rejects, so loading fails and the prompter
    // must show msg 67.
    m.setDefinitions({"0000,x,1,a,a,,2,0,0,9,0,0,#,1,-,0"});
    m.write();
    ScriptedPrompter p;
    p.expect("msg 67");
    AppContext ctx(m.dir(), p);
    int calls = 0;
    EXPECT_FALSE(RunModelSelection(ctx, chooseByName("MINI", &calls)));
    EXPECT_EQ(calls, 2) << "the choice is offered again after the data error";
    // Giving up on the second offer leaves StartupFailed set and makes RunModelSelection return
    // false.
    EXPECT_TRUE(ctx.StartupFailed);
}

TEST(StartupSequence, FolderMemoryRoundTripsThroughTheSettings)
{
    MiniModel m;
    m.write();
    ScriptedPrompter p;
    AppContext ctx(m.dir(), p);
    // Folders are loaded first so their defaults exist before they are overwritten.
    ctx.folders.LoadFolderSettings(ctx.settings, ctx.programDir());
    ctx.folders.saveFolder = "/tmp/s";
    ctx.folders.openFolder = "/tmp/o";
    ctx.folders.monitorFolder = "/tmp/m";
    ctx.folders.saveFile = "x.kvd";
    ctx.folders.SaveFolderSettings(ctx.settings);
    ASSERT_TRUE(ctx.saveSettings().ok);

    // A fresh context rereads Tarvel.ini from disk, so the checks prove the values were persisted
    // and not only kept in memory.
    AppContext again(m.dir(), p);
    again.folders.LoadFolderSettings(again.settings, again.programDir());
    EXPECT_EQ(again.folders.saveFolder, "/tmp/s");
    EXPECT_EQ(again.folders.openFolder, "/tmp/o");
    EXPECT_EQ(again.folders.monitorFolder, "/tmp/m");
    EXPECT_TRUE(again.folders.saveFile.isEmpty()) << "file names are not remembered";
}

TEST(StartupSequence, ASettingsFileThatCannotBeReadIsNeverWritten)
{
    MiniModel m;
    m.write();
    const QString path = m.dir() + "/Tarvel.ini";
    // Too large to be read: it must come out of the run byte for byte.
    QByteArray big = "[Ports]\r\nCOM1=/dev/ttyUSB0\r\n";
    // 40 MiB of filler pushes the file past the size the reader accepts, which the prompter
    // reports once as "is too large".
    big.append(QByteArray(40 * 1024 * 1024, ';'));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(big), big.size());
    }
    ScriptedPrompter p;
    p.expect("is too large");
    AppContext ctx(m.dir(), p);
    EXPECT_FALSE(ctx.settingsReadError().isEmpty());
    // A change is made so that a save would have something to write.
    ctx.settings.writeInteger("Default", "LangNo", 1);
    EXPECT_FALSE(ctx.saveSettings().ok);
    EXPECT_FALSE(ctx.storeSettings()) << "refused, and told only once: at the start";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The size and the leading Ports entry confirm that nothing was rewritten.
    EXPECT_EQ(f.size(), big.size());
    EXPECT_TRUE(f.read(30).startsWith("[Ports]\r\nCOM1=/dev/ttyUSB0"));
}
