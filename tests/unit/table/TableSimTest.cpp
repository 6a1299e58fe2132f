// Selected import and export of the demo model against tarvel-sim over a
// pseudo-terminal, in both protocols, with unanswered requests injected.

#include "DemoLink.h"
#include "ScriptedPrompter.h"
#include "SimProcess.h"
#include "TestPaths.h"

#include "app/ModelChoice.h"
#include "app/StartupSequence.h"
#include "catalog/Catalog.h"
#include "link/Clock.h"
#include "link/CommLink.h"
#include "link/SystemSerialPort.h"
#include "store/TableRowText.h"
#include "link/LinkAccess.h"
#include "table/TableEditor.h"

#include <gtest/gtest.h>

using namespace tarvel;

namespace {

// ComNo=value presets for the simulator; the import test expects exactly these values back for
// these six parameters.
const QStringList kPresets = {"--set", "0009=300,0010=250,0014=5000,0016=80,0017=90,0021=1500"};

// The demo model, a table over it and a link to a simulator.
struct SimTable {
    // The simulator's start result is stored in started rather than asserted, and each test checks
    // it with ASSERT_TRUE before using the link.
    SimTable(Protocol protocol, const QStringList& simArgs)
    {
        QStringList args = {"--type", "RVE40", "--cpu", "1.20", "--capacity", "-1K5-2", "--baud", "38400", "--parity", "even"};
        started = sim.start(args + simArgs);
        prompter.allowAny();
        ctx = std::make_unique<AppContext>(test::binDir(), prompter);
        EXPECT_TRUE(test::LoadDemoModel(*ctx));
        wire = std::make_unique<test::DemoLink>(ctx->store, prompter, sim.path, protocol);
        editor = std::make_unique<TableEditor>(*ctx);
        // The editor receives only the raw pointer from access.get(); the destructor clears it
        // before any member is destroyed.
        access = std::make_unique<DirectLinkAccess>(wire->link);
        editor->setLinkAccess(access.get());
        editor->ResetTable();
    }
    ~SimTable() { editor->setLinkAccess(nullptr); }

    int index(const char* comNo) const { return ctx->store.FindComNoRow(QLatin1String(comNo)); }
    int row(const char* comNo) const { return editor->RowOfParam(index(comNo)); }
    ParameterState& u(const char* comNo) { return ctx->store.state(index(comNo)); }
    // Rows of 0009 through 0025, value column only.
    GridSelection block() const { return {row("0009"), row("0025"), 3, 3}; }
    // The link test before a transfer may meet an injected fault as well; then nothing moved.
    bool linkRefused(size_t askedBefore) const
    {
        const QString noLink = ctx->store.messages.text(3);
        for (size_t i = askedBefore; i < prompter.asked().size(); ++i)
            if (prompter.asked()[i].text == noLink)
                return true;
        return false;
    }

    test::SimProcess sim;
    bool started = false;
    test::ScriptedPrompter prompter;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<test::DemoLink> wire;
    std::unique_ptr<DirectLinkAccess> access;
    std::unique_ptr<TableEditor> editor;
};

struct TableSim : testing::TestWithParam<Protocol> {};

TEST_P(TableSim, ImportMarksFailedReadsAndKeepsTheirValues)
{
    SimTable t(GetParam(), QStringList(kPresets) << "--seed" << "11" << "--fault" << "no-reply=0.3");
    ASSERT_TRUE(t.started);
    // Values of the block before the import, indexed by row minus block top, for comparison with
    // reads that fail.
    const QStringList before = [&] {
        QStringList v;
        for (int r = t.block().top; r <= t.block().bottom; ++r)
            v << t.ctx->store.state(t.editor->paramOfRow(r)).Value;
        return v;
    }();
    t.editor->setEditRow(t.row("0009"));
    bool imported = false;
    // With no-reply injected, even the link test can go unanswered; the import is retried up to
    // five times until the link test passes.
    for (int attempt = 0; attempt < 5 && !imported; ++attempt) {
        const size_t asked = t.prompter.asked().size();
        t.editor->ImportSelected(t.block());
        imported = !t.linkRefused(asked);
    }
    ASSERT_TRUE(imported);
    // Values set by kPresets; every other ComNo must come back as its resolved default.
    const QHash<QString, QString> sim = {{"0009", "300"}, {"0010", "250"}, {"0014", "5000"},
                                         {"0016", "80"},  {"0017", "90"},  {"0021", "1500"}};
    int failed = 0, good = 0;
    for (int r = t.block().top; r <= t.block().bottom; ++r) {
        const int p = t.editor->paramOfRow(r);
        const QString comNo = t.ctx->store.definition(p).ComNo;
        const ParameterState& v = t.ctx->store.state(p);
        // CommErrIndex marks a read that got no answer.
        if (v.CommErrIndex) {
            ++failed;
            EXPECT_EQ(v.Value, before.at(r - t.block().top)) << comNo.toStdString() << ": a failed read keeps the value";
        } else {
            ++good;
            // A good read also redraws the value cell with the same text ValueCellText gives for
            // the stored value.
            EXPECT_EQ(v.Value, sim.value(comNo, t.ctx->store.ResolveDefault(comNo))) << comNo.toStdString();
            EXPECT_EQ(t.editor->cellText(r, 3), ValueCellText(t.ctx->store, p, false));
        }
    }
    EXPECT_GT(failed, 0) << "the fault rate should have hit some reads";
    EXPECT_GT(good, 0);
}

TEST_P(TableSim, ExportedValuesReachTheInverter)
{
    SimTable t(GetParam(), kPresets);
    ASSERT_TRUE(t.started);
    // A typed value, written at once.
    t.editor->setEditRow(t.row("0011"));
    for (const QChar c : QStringLiteral("70"))
        t.editor->typeCharacter(c);
    t.editor->ExportSelectedParameters({});
    EXPECT_FALSE(t.u("0011").CommErrIndex);
    EXPECT_EQ(t.u("0011").Value, "7000");
    EXPECT_FALSE(t.u("0011").WriteIndex);

    // Marked rows with the values typed before.
    t.u("0009").Value = "123";
    t.u("0016").Value = "45";
    t.editor->FillTable();
    // 0016 is marked and 0009 is the edit row; the export with an empty block is expected to write
    // both.
    t.editor->Select({t.row("0016"), t.row("0016"), 3, 3});
    t.editor->setEditRow(t.row("0009"));
    t.editor->ExportSelected({});
    EXPECT_FALSE(t.u("0009").CommErrIndex);
    EXPECT_FALSE(t.u("0016").CommErrIndex);

    // Read back after forgetting the local values: the inverter has them.
    t.u("0009").Value = t.u("0016").Value = t.u("0011").Value = "0";
    t.editor->ImportSelected({t.row("0009"), t.row("0011"), 3, 3});
    EXPECT_EQ(t.u("0009").Value, "123");
    EXPECT_EQ(t.u("0011").Value, "7000");
    // The empty block must bring back 0016 as well, with the 45 written above.
    t.editor->ImportSelected({});
    EXPECT_EQ(t.u("0016").Value, "45");
}

// Runs each TEST_P once per protocol, named Maker and Modbus by the lambda.
INSTANTIATE_TEST_SUITE_P(Both, TableSim, testing::Values(Protocol::Maker, Protocol::Modbus),
                         [](const testing::TestParamInfo<Protocol>& p) {
                             return p.param == Protocol::Maker ? std::string("Maker") : std::string("Modbus");
                         });

} // namespace
