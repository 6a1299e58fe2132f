/*
 * Covers writing and loading .kvd parameter files on the mini model: the header lines, the value
 * and mark fields of each parameter, and older header forms. It also covers files that name
 * another model, capacity or CPU version, or that hold unknown or broken lines. Each case sets the
 * answers the scripted prompter gives, so the refusal, skip and stop paths are driven by Answer
 * values.
 */
#include "document/ParameterFile.h"

#include "DocumentFixture.h"
#include "store/ValueEncoding.h"

using namespace tarvel;
using tarvel::test::LoadedMini;

TEST(ParameterFile, WriteThenLoadRoundTripsValuesAndMarks)
{
    LoadedMini a;
    ParameterStore& s = a.ctx->store;
    s.state(0).Value = "600";
    UpdateChangeIndex(s, "0000", 600);
    s.state(1).SelectIndex = true;
    s.state(2).BlindIndex = true;
    // BlindMode with one blind parameter is written into the header and restored by the later
    // load.
    a.ctx->BlindMode = true;
    a.ctx->BlindCount = 1;
    // The line break in the comment comes out as a space, because the header keeps the comment on
    // one line.
    a.ctx->document.comment = "line one\nline two";
    ASSERT_TRUE(WriteParameterFile(*a.ctx, a.file("all.kvd"), false).ok);
    // With true only some parameters are written, here 0000 and 0002; 0001, whose only mark is
    // SelectIndex, is left out.
    ASSERT_TRUE(WriteParameterFile(*a.ctx, a.file("changed.kvd"), true).ok);
    EXPECT_EQ(a.read("changed.kvd"),
              QByteArray("###\r\nMINI\r\n-2A01\r\n1.00\r\nEnglish\r\nline one line two\r\n1\r\n1\r\n"
                         "0000,600,0,1\r\n0002,0,0,1\r\n").replace("0000,600,0,1", "0000,600,0,0"));
    // Eight header lines come before one line for each parameter.
    EXPECT_EQ(a.read("all.kvd").count("\r\n"), 8 + s.count()) << "every parameter, maintenance ones too";

    LoadedMini b;
    // A second fixture loads the full file into a fresh store, and every state field must match
    // the first store.
    EXPECT_EQ(LoadParameterFile(*b.ctx, a.file("all.kvd")), LoadFileResult::Loaded);
    const ParameterStore& t = b.ctx->store;
    for (int i = 0; i < t.count(); ++i) {
        EXPECT_EQ(t.state(i).Value, s.state(i).Value) << i;
        EXPECT_EQ(t.state(i).SelectIndex, s.state(i).SelectIndex) << i;
        EXPECT_EQ(t.state(i).BlindIndex, s.state(i).BlindIndex) << i;
        EXPECT_EQ(t.state(i).ChangeIndex, s.state(i).ChangeIndex) << i;
    }
    EXPECT_TRUE(b.ctx->BlindMode);
    EXPECT_EQ(b.ctx->document.comment, "line one line two");
    EXPECT_TRUE(b.ctx->saveEnabled);
    // A loaded file also appends its model in parentheses to the title, which a Save As does not.
    EXPECT_EQ(b.ctx->title, "Tarvel MINI-2A01 (CPU Ver.1.00) msg 1all.kvd (MINI-2A01)");
}

TEST(ParameterFile, OlderHeadersAndShortLines)
{
    struct Case { QStringList lines; bool blindAfter; const char* comment; };
    // The ## form has model, capacity, comment and two number lines; # has model, capacity and
    // comment, with "No Comments." read as empty; ### adds the CPU version and the language. Each
    // case sets SelectIndex on 0000 first, so the check proves that loading clears it.
    const Case cases[] = {
        {{"##", "MINI", "-2A01", "old comment", "1", "3", "0000,60"}, true, "old comment"},
        {{"#", "MINI", "-2A01", "No Comments.", "0000,60"}, false, ""},  // "#" leaves the blind filter alone
        {{"###", "MINI", "-2A01", "1.00", "German", "c", "0", "0", "0000,60,,"}, false, "c"},
    };
    for (const Case& c : cases) {
        LoadedMini m;
        m.ctx->store.state(0).SelectIndex = true;
        m.writeLines("f.kvd", c.lines);
        ASSERT_EQ(LoadParameterFile(*m.ctx, m.file("f.kvd")), LoadFileResult::Loaded) << c.lines.first().toStdString();
        const ParameterState& u = m.ctx->store.state(0);
        EXPECT_EQ(u.Value, "60");
        EXPECT_FALSE(u.SelectIndex || u.BlindIndex) << "missing fields count as 0";
        // Loading 60 marks 0000 as changed.
        EXPECT_TRUE(u.ChangeIndex);
        EXPECT_EQ(m.ctx->BlindMode, c.blindAfter);
        EXPECT_EQ(m.ctx->document.comment, QLatin1String(c.comment));
    }
}

TEST(ParameterFile, RefusalsChangeNothing)
{
    LoadedMini m;
    m.ctx->store.state(0).Value = "777";
    // Four bad files and one missing file are each refused with their own message, and none may
    // change the value 777 or saveEnabled.
    m.writeLines("bad.kvd", {"@@", "MINI"});
    m.writeLines("other.kvd", {"###", "OTHER", "-2A01", "1.00", "English", "c", "0", "0", "0000,1"});
    m.writeLines("cap.kvd", {"###", "MINI", "-9Z99", "1.00", "English", "c", "0", "0", "0000,1"});
    m.writeLines("cpu.kvd", {"###", "MINI", "-2A01", "2.00", "English", "c", "0", "0", "0000,1"});
    m.prompter.expect("msg 67");
    EXPECT_EQ(LoadParameterFile(*m.ctx, m.file("bad.kvd")), LoadFileResult::Refused);
    m.prompter.expect("msg 9\nOTHER-2A01 (1.00) msg 86");
    EXPECT_EQ(LoadParameterFile(*m.ctx, m.file("other.kvd")), LoadFileResult::Refused);
    // A different capacity asks a Yes/No/Cancel question and Cancel refuses the load; a different
    // CPU version is refused the same way.
    m.prompter.expect("msg 10\n* MINI-9Z99 (1.00) msg 87\n\nmsg 11\nmsg 12\nmsg 13", Answer::Cancel);
    EXPECT_EQ(LoadParameterFile(*m.ctx, m.file("cap.kvd")), LoadFileResult::Refused);
    m.prompter.expect("msg 14\n* MINI-2A01 (2.00) msg 87", Answer::Cancel);
    EXPECT_EQ(LoadParameterFile(*m.ctx, m.file("cpu.kvd")), LoadFileResult::Refused);
    m.prompter.expect("Cannot open");
    EXPECT_EQ(LoadParameterFile(*m.ctx, m.file("missing.kvd")), LoadFileResult::Refused);
    EXPECT_EQ(m.ctx->store.state(0).Value, "777");
    EXPECT_FALSE(m.ctx->saveEnabled);
    // The third question, the capacity one, offers YesNoCancel.
    EXPECT_EQ(m.prompter.asked().at(2).buttons, MessageButtons::YesNoCancel);
}

TEST(ParameterFile, OtherCapacityWithNoKeepsCapacityDefaults)
{
    LoadedMini m;
    // 0003 is in the capacity file, 0005 takes its default from 0003.
    m.writeLines("cap.kvd", {"###", "MINI", "-9Z99", "1.00", "English", "c", "0", "0", "0000,60", "0003,1", "0005,2"});
    // No loads the values but keeps the current capacity's defaults, so 0003 and 0005, which
    // depends on it, stay at 8; Yes takes 0003 from the file.
    m.prompter.expect("msg 10", Answer::No);
    EXPECT_EQ(LoadParameterFile(*m.ctx, m.file("cap.kvd")), LoadFileResult::Loaded);
    EXPECT_EQ(m.ctx->store.state(0).Value, "60");
    EXPECT_EQ(m.ctx->store.state(3).Value, "8");
    EXPECT_EQ(m.ctx->store.state(5).Value, "8");
    m.prompter.expect("msg 10", Answer::Yes);
    EXPECT_EQ(LoadParameterFile(*m.ctx, m.file("cap.kvd")), LoadFileResult::Loaded);
    EXPECT_EQ(m.ctx->store.state(3).Value, "1");
}

TEST(ParameterFile, UnknownOrBrokenLinesAskToSkipOrStop)
{
    // "1,500" names no parameter and "abc" is not a value; each raises its own question, in that
    // order.
    const QStringList lines = {"###", "MINI", "-2A01", "1.00", "English", "c", "0", "0",
                               "0000,60", "1,500", "0001,abc", "0003,9"};
    {
        LoadedMini m;
        m.writeLines("f.kvd", lines);
        // The default answers skip both bad lines, so loading goes on and 0001 keeps 100.
        m.prompter.expect("msg 80 1").expect("0001: \"abc\"");
        EXPECT_EQ(LoadParameterFile(*m.ctx, m.file("f.kvd")), LoadFileResult::Loaded);
        EXPECT_EQ(m.ctx->store.state(0).Value, "60");
        EXPECT_EQ(m.ctx->store.state(1).Value, "100") << "\"1,500\" must not write into another parameter";
        EXPECT_EQ(m.ctx->store.state(3).Value, "9");
    }
    LoadedMini m;
    m.writeLines("f.kvd", lines);
    // Cancel on the first bad line stops the load: earlier lines stay applied, later ones are
    // lost, and the document does not take the file.
    m.prompter.expect("msg 80 1", Answer::Cancel);
    EXPECT_EQ(LoadParameterFile(*m.ctx, m.file("f.kvd")), LoadFileResult::Stopped);
    EXPECT_EQ(m.ctx->store.state(0).Value, "60") << "lines before the stop stay";
    EXPECT_EQ(m.ctx->store.state(3).Value, "8") << "the capacity default: line 0003 came after the stop";
    EXPECT_FALSE(m.ctx->saveEnabled);
    EXPECT_EQ(m.ctx->title, "Tarvel MINI-2A01 (CPU Ver.1.00)");
}

TEST(ParameterFile, JunkFilesNeverCrashAndStopAtLine2000)
{
    LoadedMini m;
    QStringList lines = {"###", "MINI", "-2A01", "1.00", "English", "c", "0", "0"};
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("0000,%1").arg(i);
    m.writeLines("long.kvd", lines);
    EXPECT_EQ(LoadParameterFile(*m.ctx, m.file("long.kvd")), LoadFileResult::Loaded);
    EXPECT_EQ(m.ctx->store.state(0).Value, "1991") << "file line 2000 is the last one read";

    QByteArray junk("###\r\nMINI\r\n-2A01\r\n1.00\r\nEnglish\r\n");
    for (int i = 0; i < 5000; ++i)
        junk.append(char((i * 97 + 13) & 0xFF));
    test::MiniModel::writeFile(m.file("junk.kvd"), junk);
    m.prompter.allowAny(Answer::Ok);
    const LoadFileResult r = LoadParameterFile(*m.ctx, m.file("junk.kvd"));
    // Only Stopped is ruled out; the test is that loading returns at all.
    EXPECT_NE(r, LoadFileResult::Stopped);
}
