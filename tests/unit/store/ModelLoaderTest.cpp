/*
 * Tests how the model loader reads a MiniModel written to a temporary folder: first the language
 * file, then the parameter definition table, then the capacity defaults. A ScriptedPrompter
 * answers the user dialogs, with expected texts and picked files queued before each load runs.
 * Each test builds a Loader, which fills ModelPaths from the model and hands a ModelLoadContext to
 * the three load steps in that order. Because the loads write back into paths and store, tests can
 * check which folder, CPU version or capacity a picked file put in place.
 */
#include "store/ModelLoader.h"

#include "MiniModel.h"
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace tarvel;
using tarvel::test::MiniModel;
using tarvel::test::ScriptedPrompter;

namespace {

// Owns the paths, store and prompter that every context refers to, so anything a load writes back
// stays visible on the Loader after the call.
struct Loader {
    explicit Loader(MiniModel& m)
    {
        // The model's files go to disk before any path is set, and rebuild runs only after
        // programDir, language, type, cpu and capacity are filled in.
        m.write();
        paths.programDir = m.dir();
        paths.language = "English";
        paths.type = m.type;
        paths.cpu = m.cpu;
        paths.capacity = m.capacity;
        paths.rebuild();
    }
    // Each call makes a fresh context over the same paths, store and prompter, with the
    // windows1252 codec and an empty IniFile and ModelSetup; a test that edits paths takes a new
    // context afterwards.
    ModelLoadContext context() { return {paths, store, prompter, SingleByteCodec::windows1252(), IniFile(), ModelSetup()}; }
    bool loadAll()
    {
        ModelLoadContext ctx = context();
        // The && chain stops at the first failure: a failed language load skips the definitions,
        // and a failed definition load never opens the capacity file.
        return LoadLanguageMessages(ctx) && LoadDefinitions(ctx) && LoadCapacityDefaults(ctx);
    }
    ModelPaths paths;
    ParameterStore store;
    ScriptedPrompter prompter;
};

} // namespace

TEST(ModelLoader, LoadsDefinitionsWithFieldRulesAndDefaults)
{
    MiniModel m;
    Loader l(m);
    ASSERT_TRUE(l.loadAll());
    const ParameterStore& s = l.store;
    // The default definitions hold seven parameters, so indices run from 0 to 6.
    ASSERT_EQ(s.count(), 7);
    EXPECT_EQ(s.LastParamIndex, 6);
    EXPECT_EQ(s.definition(0).Quick, "1") << "17 fields: the last is the quick mark";
    EXPECT_EQ(s.definition(0).Flag, "0");
    EXPECT_EQ(s.definition(2).Flag, "0") << "16 fields: the last is the flag";
    EXPECT_EQ(s.definition(2).Quick, "0");
    EXPECT_EQ(s.definition(4).Flag, "1");
    // Index 6 is the FA10 line, the last one of the default definitions.
    const ParameterDefinition& fa10 = s.definition(6);
    EXPECT_EQ(fa10.TMul, "#");
    EXPECT_EQ(fa10.Mul, "1");
    EXPECT_EQ(fa10.Memory, "-");
    EXPECT_EQ(fa10.No, "6");
    EXPECT_EQ(s.NormalLastIndex, 5) << "FA10 is a maintenance parameter with Disp 0*";
    EXPECT_EQ(s.messages.caption(), "Tarvel");
    // The default language file is expected to fill 98 message entries.
    EXPECT_EQ(s.messages.Messages.size(), 98);
}

TEST(ModelLoader, CapacityFileSetsDefaultsFromFirstAndLastField)
{
    MiniModel m;
    // The first field names a parameter and the last gives its default. ZZZZ matches nothing but
    // is still listed. The line after the empty one is never read, so 0000 keeps its definition
    // default of 500.
    m.setCapacityLines({"0003,Carrier,x,x,8", "0004,x,25", "ZZZZ,ignored,1", "", "0000,after the blank line,1"});
    Loader l(m);
    ASSERT_TRUE(l.loadAll());
    EXPECT_EQ(l.store.definition(3).Default, "8");
    EXPECT_EQ(l.store.definition(4).Default, "25");
    EXPECT_EQ(l.store.definition(0).Default, "500") << "reading stops at the first empty line";
    EXPECT_EQ(l.store.CapacityParams, QStringList({"0003", "0004", "ZZZZ"}));
    EXPECT_EQ(l.store.CapacityLinkedParams, QStringList({"0005"})) << "0005 takes its default from 0003";
}

TEST(ModelLoader, DispPrefixAndShortLineAndParameterCap)
{
    MiniModel m;
    QStringList lines;
    // There are 2500 lines, more than the 2000 the store keeps. Lines below 300 are numbered "0"
    // plus three lowercase hex digits; the rest are 0xF000+i in uppercase, from F12C to F9C3, so
    // none of them starts with FA.
    for (int i = 0; i < 2500; ++i)
        lines.append(QStringLiteral("%1,0,0,N,T,,2,0,0,10,0,0,#,1,-,0").arg(i < 300 ? QStringLiteral("0%1").arg(i, 3, 16, QLatin1Char('0')) : QStringLiteral("%1").arg(0xF000 + i, 4, 16).toUpper()));
    lines[319] = "FA99,0,0,N,T,,2,0,0,10,0,0,#,1,-,0";
    m.setInfo("[Setup]\r\nDisp=FA\r\n");
    m.setDefinitions(lines);
    {
        Loader l(m);
        ASSERT_TRUE(l.loadAll());
        // Only the first 2000 of the 2500 lines are stored.
        EXPECT_EQ(l.store.count(), 2000);
        EXPECT_EQ(l.store.LastParamIndex, 1999);
        EXPECT_EQ(l.store.NormalLastIndex, 319) << "the last line starting with Disp wins";
    }
    lines[100] = "short";
    m.setDefinitions(lines);
    Loader l(m);
    ASSERT_TRUE(l.loadAll());
    EXPECT_EQ(l.store.LastParamIndex, 99) << "a line under seven characters ends the table";
}

TEST(ModelLoader, MissingLanguageFileAsksAndCancelEnds)
{
    MiniModel m;
    // The test expects an empty language text to make the language file count as missing.
    m.setLanguage(QString());
    Loader l(m);
    l.prompter.expect("Not found Language data file.").expectFile(std::nullopt).expect("Tarvel is closed.");
    ModelLoadContext ctx = l.context();
    EXPECT_FALSE(LoadLanguageMessages(ctx));
    ASSERT_EQ(l.prompter.fileRequests().size(), 1u);
    // The file dialog opens in the lng folder under the program folder.
    EXPECT_EQ(l.prompter.fileRequests()[0].folder, m.dir() + "/lng");
}

TEST(ModelLoader, LanguageFileWithoutGeneralIsRefusedAndAPickedOneIsTaken)
{
    MiniModel m;
    // A language file with no [General] section is refused, even though it parses.
    m.setLanguage("[Main]\r\nMenu1=Dateien\r\n");
    Loader l(m);
    l.prompter.expect("Selected Language data file is not valid.");
    ModelLoadContext ctx = l.context();
    EXPECT_FALSE(LoadLanguageMessages(ctx));

    // A valid file outside lng is picked after the configured file is reported missing. The loader
    // then adopts that file's folder as langDir, and its Message1 becomes the caption.
    MiniModel::writeFile(m.dir() + "/elsewhere/Klingon.ini", "[General]\r\nMessage1=Qapla\r\n");
    l.paths.languageFile = m.dir() + "/lng/Missing.ini";
    l.prompter.expect("Not found Language data file.").expectFile(m.dir() + "/elsewhere/Klingon.ini");
    ModelLoadContext ctx2 = l.context();
    ASSERT_TRUE(LoadLanguageMessages(ctx2));
    EXPECT_EQ(l.paths.langDir, m.dir() + "/elsewhere");
    EXPECT_EQ(l.store.messages.caption(), "Qapla");
}

TEST(ModelLoader, MissingDefinitionFileAsksForOneAndCancelEnds)
{
    MiniModel m;
    m.writeDefinitionFile = false;
    Loader l(m);
    l.prompter.expect("msg 6").expectFile(std::nullopt).expect("msg 85");
    EXPECT_FALSE(l.loadAll());
    ASSERT_EQ(l.prompter.fileRequests().size(), 1u);
    // filterIndex 1 here and 2 in the capacity test tell the definition and capacity file dialogs
    // apart.
    EXPECT_EQ(l.prompter.fileRequests()[0].filterIndex, 1);
}

TEST(ModelLoader, HandPickedDefinitionFileRenamesTheModel)
{
    MiniModel m;
    m.writeDefinitionFile = false;
    Loader l(m);
    const QString other = m.dir() + "/picked";
    // The picked folder carries its own Info.ini. Its Cpu replaces the model's, and its Disp of FA
    // is what yields NormalLastIndex 6.
    MiniModel::writeFile(other + "/Info.ini", "[Info]\r\nType=MINI\r\nCpu=9.99\r\n[Setup]\r\nDisp=FA\r\n");
    MiniModel::writeFile(other + "/x.inv", MiniModel::defaultDefinitions().join("\r\n").toLatin1());
    l.prompter.expect("msg 6").expectFile(other + "/x.inv");
    ASSERT_TRUE(l.loadAll());
    EXPECT_EQ(l.paths.cpu, "9.99");
    EXPECT_EQ(l.paths.definitionDir, other);
    EXPECT_EQ(l.paths.capacityDir, m.modelDir()) << "the capacity folder stays";
    EXPECT_EQ(l.store.NormalLastIndex, 6) << "Disp of the picked folder's Info.ini";
}

TEST(ModelLoader, CapacityFileOfAnotherTypeIsRefused)
{
    MiniModel m;
    m.writeCapacityFile = false;
    Loader l(m);
    // The cap file name starts with a type. OTHER does not match the model type MINI, so message 9
    // follows and the whole load fails.
    MiniModel::writeFile(m.dir() + "/OTHER-2A01.cap", "0003,8\r\n");
    l.prompter.expect("msg 7").expectFile(m.dir() + "/OTHER-2A01.cap").expect("msg 9");
    EXPECT_FALSE(l.loadAll());
    EXPECT_EQ(l.prompter.fileRequests().at(0).filterIndex, 2);

    Loader ok(m);
    MiniModel::writeFile(m.dir() + "/MINI-4A02.cap", "0003,9\r\n");
    ok.prompter.expect("msg 7").expectFile(m.dir() + "/MINI-4A02.cap");
    ASSERT_TRUE(ok.loadAll());
    // The part of the picked name after the type, -4A02, replaces the model's capacity.
    EXPECT_EQ(ok.paths.capacity, "-4A02");
    EXPECT_EQ(ok.store.definition(3).Default, "9");
}

TEST(ModelLoader, BadDataFilesNeverCrash)
{
    QByteArray binary;
    // Non-text input built from a fixed byte formula and read as Latin-1.
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 131) & 0xFF));
    const QStringList variants[] = {
        {},                                                       // empty file
        {"0000"},                                                 // truncated
        {QString(200000, QLatin1Char(','))},                      // over-long, nothing but commas
        {"\"0000,0,5,unterminated quote"},
        {QString::fromLatin1(binary)},
    };
    for (const QStringList& lines : variants) {
        MiniModel m;
        m.setDefinitions(lines);
        Loader l(m);
        // Any prompt is accepted and recorded, since each variant may fail in its own way.
        l.prompter.allowAny();
        ModelLoadContext ctx = l.context();
        ASSERT_TRUE(LoadLanguageMessages(ctx));
        const bool ok = LoadDefinitions(ctx) && LoadCapacityDefaults(ctx);
        // Either outcome is allowed. A refusal must end with message 67, while an accepted file
        // must hold at least one parameter and survive InitValueTable.
        if (!ok) {
            ASSERT_FALSE(l.prompter.asked().empty());
            EXPECT_EQ(l.prompter.asked().back().text, "msg 67") << "a file without parameters is wrong data";
        } else {
            EXPECT_GT(l.store.count(), 0);
            l.store.InitValueTable();
        }
    }
}
