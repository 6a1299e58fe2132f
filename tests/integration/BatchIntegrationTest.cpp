// Import, export and comparison of the whole table against tarvel-sim over a
// pseudo-terminal, in both protocols, with and without injected faults.

#include "DemoLink.h"
#include "ScriptedPrompter.h"
#include "SimProcess.h"
#include "TestPaths.h"

#include "app/ModelChoice.h"
#include "app/StartupSequence.h"
#include "jobs/TransferCommands.h"
#include "catalog/Catalog.h"
#include "link/Clock.h"
#include "link/CommLink.h"
#include "link/SystemSerialPort.h"
#include "store/ValueEncoding.h"

#include <gtest/gtest.h>

using namespace tarvel;

namespace {

// Runs the batch at once, as the command line does.
class DirectUi : public TransferUi {
public:
    // Runs the batch synchronously. running is set only while run() lasts, so batchProgress can
    // press Cancel on it.
    void showBatchWindow(BatchTransfer& batch) override
    {
        running = &batch;
        outcome = batch.run();
        running = nullptr;
    }
    void showResult(const TransferResult& r) override { shown = r.ResultDisp; }
    void resetTable() override { ++resets; }
    // Records each progress call. With cancelAfter at -1 the list size never matches, so no cancel
    // is requested.
    void batchProgress(int percent) override
    {
        progress.append(percent);
        if (progress.size() == cancelAfter)
            running->requestCancel();
    }
    BatchTransfer* running = nullptr;
    // The cancel is requested from the progress call that makes the list this long, e.g. the 12th.
    int cancelAfter = -1; // presses Cancel once this many parameters are done
    BatchOutcome outcome = BatchOutcome::Completed;
    QStringList shown;
    QList<int> progress;
    int resets = 0;
};

// Parameterised over Protocol and instantiated below for Maker and Modbus.
struct Protocols : testing::TestWithParam<Protocol> {};

// The demo model RVE40 and a link to a simulator of it.
struct Bench {
    // Starts a simulator of the demo model and loads the same model from the binary folder, with
    // no settings file. The DemoLink talks to the simulator's pseudo-terminal in the given
    // protocol.
    explicit Bench(Protocol protocol, const QStringList& simArgs = {})
    {
        QStringList args = {"--type", "RVE40", "--cpu", "1.20", "--capacity", "-1K5-2", "--baud", "38400", "--parity", "even"};
        args << simArgs;
        started = sim.start(args);
        ctx = std::make_unique<AppContext>(test::binDir(), prompter);
        EXPECT_TRUE(test::LoadDemoModel(*ctx));
        catalog = Catalog::load(ctx->catalogFile(), ctx->codec);
        wire = std::make_unique<test::DemoLink>(ctx->store, prompter, sim.path, protocol);
        ctx->options.TypCapChk = false; // the identity check has tests of its own
        ctx->options.ParaSkipSave = false;
    }
    // Runs a whole transfer command the way the application does, with DirectUi standing in for
    // the windows.
    TransferCommandResult run(TransferMode mode) { return RunTransferCommand(*ctx, wire->link, catalog, ui, mode); }
    int index(const char* comNo) const { return ctx->store.FindComNoRow(QLatin1String(comNo)); }
    QString value(const char* comNo) const { return ctx->store.state(index(comNo)).Value; }

    test::SimProcess sim;
    bool started = false;
    test::ScriptedPrompter prompter;
    std::unique_ptr<AppContext> ctx;
    Catalog catalog;
    std::unique_ptr<test::DemoLink> wire;
    DirectUi ui;
};

} // namespace

TEST_P(Protocols, ImportTakesTheInvertersValues)
{
    // 61234 is below 65535, so it fits in one register and comes back whole in both protocols.
    Bench b(GetParam(), {"--set", "0009=300,0011=6000,0480=61234"});
    ASSERT_TRUE(b.started);
    const TransferCommandResult r = b.run(TransferMode::Import);
    ASSERT_EQ(r.outcome, TransferOutcome::Done) << r.result.text().toStdString();
    EXPECT_EQ(r.errors, 0);
    EXPECT_EQ(b.value("0009"), "300");
    EXPECT_EQ(b.value("0011"), "6000");
    EXPECT_TRUE(b.ctx->store.state(b.index("0009")).ChangeIndex);
    // 32-bit values travel whole only in the maker's protocol; MODBUS-RTU reads one register.
    EXPECT_EQ(b.value("0480"), "61234");
    // The result has one heading and "No Item.". The table is reset exactly once, and progress
    // ends at 100.
    EXPECT_EQ(b.ui.shown, QStringList({"* Communication Error Parameters", "No Item."}));
    EXPECT_EQ(b.ui.resets, 1);
    ASSERT_FALSE(b.ui.progress.isEmpty());
    EXPECT_EQ(b.ui.progress.last(), 100);
    // Flag "2" marks a failed parameter, as the fault test below counts it; after a clean import
    // none may carry it.
    for (int i = 0; i <= b.ctx->store.TransferLastIndex; ++i)
        EXPECT_NE(b.ctx->store.definition(i).Flag, "2") << i;
}

TEST_P(Protocols, ExportThenCompareFindsNoDifference)
{
    Bench b(GetParam());
    ASSERT_TRUE(b.started);
    ParameterStore& s = b.ctx->store;
    b.ctx->options.ParaErrDisp = false; // list every failure instead of stopping at the first
    s.state(b.index("0009")).Value = "250";
    s.state(b.index("0011")).Value = "5000";
    s.state(b.index("0007")).Value = "3"; // "Flag" 1: never exported
    // A MODBUS-RTU register holds 16 bits: 32-bit values outside them cannot arrive and must be reported.
    QStringList unfit;
    if (GetParam() == Protocol::Modbus) {
        for (int i = 0; i <= s.NormalLastIndex; ++i) {
            const double v = NumberOf(s.state(i).Value);
            if (s.definition(i).isLongValue() && s.definition(i).Flag != QLatin1String("1") && (v < 0 || v > 65535))
                unfit << s.definition(i).FTitle + QStringLiteral(": ") + s.definition(i).FName;
        }
        ASSERT_FALSE(unfit.isEmpty()) << "the demo model has 32-bit values beyond one register";
    }
    const TransferCommandResult e = b.run(TransferMode::Export);
    ASSERT_EQ(e.outcome, TransferOutcome::Done) << e.result.text().toStdString();
    // mid(1) skips the heading line, so either just "No Item." or the MODBUS-RTU list must remain.
    EXPECT_EQ(e.result.ResultDisp.mid(1), unfit.isEmpty() ? QStringList({"No Item."}) : unfit);
    EXPECT_EQ(s.definition(b.index("0007")).Flag, "1");

    // The local 3 never reached the simulator; resetting it keeps 0007 out of the comparison.
    s.state(b.index("0007")).Value = "0"; // what the simulator still holds
    const TransferCommandResult c = b.run(TransferMode::Compare);
    ASSERT_EQ(c.outcome, TransferOutcome::Done);
    EXPECT_EQ(c.errors, 0);
    // Only the values the export could not write may differ, which is none over the maker's
    // protocol.
    EXPECT_EQ(c.differences, unfit.size()) << c.result.text().toStdString();
    if (unfit.isEmpty()) {
        EXPECT_EQ(c.result.ResultDisp.at(2), "No Item.");
    }

    s.state(b.index("0009")).Value = "260";
    const TransferCommandResult d = b.run(TransferMode::Compare);
    // The inverter's 25.0 comes first and the table's 26.0 second, both in display format.
    EXPECT_TRUE(d.result.text().contains(" ACC:       25.0 ,      26.0  (Acceleration time 1)"))
        << d.result.text().toStdString();
}

TEST(BatchIntegration, ExportStopsAtTheFirstFailureWhenAsked)
{
    // Over MODBUS-RTU the first 32-bit value beyond one register cannot be written.
    Bench b(Protocol::Modbus);
    ASSERT_TRUE(b.started);
    // ParaErrDisp true makes the export stop and ask at its first failure, with the prompter
    // answering the expected message.
    b.ctx->options.ParaErrDisp = true;
    b.prompter.expect("A communication error occurred during the export.");
    const TransferCommandResult r = b.run(TransferMode::Export);
    EXPECT_EQ(r.outcome, TransferOutcome::Aborted);
    EXPECT_TRUE(b.ui.shown.isEmpty()) << "an aborted export shows no result";
    // Even when aborted, the command leaves the transfer flag cleared.
    EXPECT_FALSE(b.ctx->flags.TransferActive);
}

TEST_P(Protocols, FaultsAreReportedAndNeverTakenAsValues)
{
    // Every kind of bad reply; none may become a value.
    Bench b(GetParam(), {"--set", "0009=300", "--seed", "7", "--fault",
                         "no-reply=0.03,truncated=0.03,checksum=0.03,garbage=0.03,exception=0.03,late=0.03,station=0.03,comno=0.03"});
    ASSERT_TRUE(b.started);
    ParameterStore& s = b.ctx->store;
    const TransferCommandResult r = b.run(TransferMode::Import);
    ASSERT_EQ(r.outcome, TransferOutcome::Done);
    EXPECT_GT(r.errors, 0);
    // The result holds its heading plus exactly one line per failed parameter.
    EXPECT_EQ(r.result.ResultDisp.size(), 1 + r.errors) << "one line per failed parameter";
    int failed = 0;
    for (int i = 0; i <= s.TransferLastIndex; ++i) {
        const ParameterDefinition& d = s.definition(i);
        if (d.Flag == QLatin1String("2")) {
            ++failed;
            // A failed parameter keeps its model default, never a value taken from a bad reply.
            EXPECT_EQ(s.state(i).Value, s.ResolveDefault(d.ComNo)) << d.ComNo.toStdString() << ": a failed read keeps the default";
        }
    }
    EXPECT_EQ(failed, r.errors);
    const int acc = b.index("0009");
    // 0009 is checked only when its own read did not fail.
    if (s.definition(acc).Flag != QLatin1String("2")) {
        EXPECT_EQ(s.state(acc).Value, "300");
    }
    // Every value that came through good is the simulator's: its defaults, 32-bit ones cut to one register on MODBUS.
    test::ScriptedPrompter quiet;
    // A second context with a quiet prompter loads the same selected model without any link; its
    // store gives the defaults the simulator also holds.
    AppContext reference(test::binDir(), quiet);
    reference.applySelection(b.ctx->selection);
    ASSERT_EQ(LoadSelectedModel(reference), LoadOutcome::Loaded);
    for (int i = 0; i <= s.TransferLastIndex; ++i) {
        if (s.definition(i).Flag == QLatin1String("2") || i == acc)
            continue;
        QString expected = reference.store.state(i).Value;
        if (GetParam() == Protocol::Modbus)
            expected = ReplyToValueText(qint32(qint64(NumberOf(expected)) & 0xFFFF), s, i);
        EXPECT_EQ(s.state(i).Value, expected) << s.definition(i).ComNo.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Both, Protocols, testing::Values(Protocol::Maker, Protocol::Modbus),
                         [](const testing::TestParamInfo<Protocol>& p) {
                             // Gives the instances readable names instead of numbered ones.
                             return p.param == Protocol::Maker ? std::string("Maker") : std::string("Modbus");
                         });

TEST(BatchIntegration, ComparisonAsksAboutDifferencesRetryReadsAgainAbortEnds)
{
    Bench b(Protocol::Maker);
    ASSERT_TRUE(b.started);
    // With CompMsgDisp on, every difference is put to the user as it is found.
    b.ctx->options.CompMsgDisp = true;
    ParameterStore& s = b.ctx->store;
    s.state(b.index("0009")).Value = "250";
    s.state(b.index("0010")).Value = "260";
    // Retry reads ACC again, so it is asked twice; Ignore moves on; Abort at DEC ends the command.
    b.prompter.expect(" ACC", Answer::Retry).expect(" ACC", Answer::Ignore).expect(" DEC", Answer::Abort);
    const TransferCommandResult r = b.run(TransferMode::Compare);
    EXPECT_EQ(r.outcome, TransferOutcome::Aborted);
    // After Abort, differences is 0 and nothing is shown.
    EXPECT_EQ(r.differences, 0) << "Abort drops the count";
    EXPECT_TRUE(b.ui.shown.isEmpty());
    ASSERT_EQ(b.prompter.asked().size(), 3u);
    EXPECT_EQ(b.prompter.asked()[0].buttons, MessageButtons::AbortRetryIgnore);
}

namespace {

// The values the simulator saw written to FA86, in order, from its trace.
QStringList fa86Writes(const test::SimProcess& sim)
{
    // Reads the simulator's trace and takes the 5 characters after the 15-character prefix, such
    // as "00 01". The tests stop the simulator before calling this.
    QStringList out;
    for (const QString& line : sim.errors().split(QLatin1Char('\n'))) {
        const qsizetype at = line.indexOf(QLatin1String("rx 2F 50 FA 86 "));
        if (at >= 0)
            out << line.mid(at + 15, 5);
    }
    return out;
}

} // namespace

TEST(BatchIntegration, ExportPreparationFollowsTheInvertersCpuVersion)
{
    struct Case { const char* cpuNumber; QStringList fa86; };
    const Case cases[] = {
        {"200", {"00 01", "00 00"}},          // new CPU: only the batch's own "1", then "0"
        {"150", {"00 01", "00 01", "00 00"}}, // 118..181: "1" before the batch as well
    };
    // Each case starts its own simulator with tracing on and counts every FA86 write made during
    // one export.
    for (const Case& c : cases) {
        Bench b(Protocol::Maker, {"--cpu-number", c.cpuNumber, "--trace"});
        ASSERT_TRUE(b.started);
        b.ctx->store.state(b.index("0009")).Value = "250";
        const TransferCommandResult r = b.run(TransferMode::Export);
        EXPECT_EQ(r.outcome, TransferOutcome::Done) << c.cpuNumber;
        b.sim.stop();
        EXPECT_EQ(fa86Writes(b.sim), c.fa86) << c.cpuNumber;
    }
}

TEST(BatchIntegration, ExportIsRefusedWhileRunningOrByAnOldCpuVersion)
{
    {
        // A running inverter refuses the export before anything is written to FA86.
        Bench b(Protocol::Maker, {"--status", "1024", "--trace"});
        ASSERT_TRUE(b.started);
        b.prompter.expect("The inverter is running.");
        EXPECT_EQ(b.run(TransferMode::Export).outcome, TransferOutcome::Refused);
        b.sim.stop();
        EXPECT_TRUE(fa86Writes(b.sim).isEmpty());
    }
    Bench b(Protocol::Maker, {"--cpu-number", "100", "--trace"});
    ASSERT_TRUE(b.started);
    // With an old CPU version the user is asked with OK/Cancel; Cancel refuses the export and
    // nothing is written to FA86.
    b.prompter.expect("The CPU version of the inverter is old.", Answer::Cancel);
    EXPECT_EQ(b.run(TransferMode::Export).outcome, TransferOutcome::Refused);
    EXPECT_EQ(b.prompter.asked().at(0).buttons, MessageButtons::OkCancel);
    b.sim.stop();
    EXPECT_TRUE(fa86Writes(b.sim).isEmpty());
}

TEST(BatchIntegration, CancelStopsAfterTheExchangeInProgressAndSaysWhere)
{
    {
        Bench b(Protocol::Maker, {"--set", "0009=300"});
        ASSERT_TRUE(b.started);
        b.ctx->options.ParaResult = false; // a cancelled batch is reported all the same
        // The 12th progress call requests cancel, and no further exchange follows it.
        b.ui.cancelAfter = 12;
        const QString before = b.value("0009");
        const TransferCommandResult r = b.run(TransferMode::Import);
        EXPECT_EQ(r.outcome, TransferOutcome::Cancelled);
        EXPECT_EQ(b.ui.progress.size(), 12) << "no exchange after the one in progress";
        // Indices run from 0 to TransferLastIndex, so the total is one more than that.
        const int total = b.ctx->store.TransferLastIndex + 1;
        EXPECT_EQ(b.ui.shown.last(), QStringLiteral("* Cancelled after 12 of %1 parameters.").arg(total));
        // The cancelled import does not apply the simulator's 300; 0009 keeps the value it had
        // before.
        EXPECT_EQ(b.value("0009"), before) << "a cancelled import leaves the document as it was";
    }
    Bench b(Protocol::Maker, {"--trace"});
    ASSERT_TRUE(b.started);
    b.ui.cancelAfter = 3;
    const TransferCommandResult r = b.run(TransferMode::Export);
    EXPECT_EQ(r.outcome, TransferOutcome::Cancelled);
    EXPECT_TRUE(b.ui.shown.last().startsWith("* Cancelled after ")) << b.ui.shown.join('|').toStdString();
    b.sim.stop();
    const QStringList fa86 = fa86Writes(b.sim);
    ASSERT_FALSE(fa86.isEmpty());
    // Even a cancelled export ends with "00 00" written to FA86.
    EXPECT_EQ(fa86.last(), "00 00") << "the export is released on the inverter";
}
