// Thousands of injected faults of every kind against tarvel-sim: each one must
// fail exactly its own exchange, no wrong value may ever pass as good, and the
// exchange after a fault must not inherit its bytes. Four simulators run side
// by side (the exchanges mostly wait), each with a share of the fault kinds.
// TARVEL_SOAK_FAULTS sets how many faults of each kind (default 1000).

#include "DemoLink.h"
#include "ScriptedPrompter.h"
#include "SimProcess.h"
#include "TestPaths.h"

#include "app/ModelChoice.h"
#include "app/StartupSequence.h"
#include "link/Clock.h"
#include "link/CommLink.h"
#include "link/SystemSerialPort.h"
#include "store/ValueEncoding.h"

#include <gtest/gtest.h>

#include <QThread>
#include <memory>

using namespace tarvel;

namespace {

struct Share {
    Protocol protocol;
    QStringList kinds;
};

struct Outcome {
    bool started = false;
    int exchanges = 0;
    int failures = 0;
    int wrongButGood = 0;
    QString firstWrong;
    QMap<QString, int> injected;
    int injectedTotal = 0;
};

// One simulator and one link: reads and writes of parameters whose values are known.
void soak(const Share& share, int faultsPerKind, quint64 seed, Outcome& out)
{
    const double rate = 0.8 / share.kinds.size();
    QStringList faults;
    for (const QString& k : share.kinds)
        faults << QStringLiteral("%1=%2").arg(k).arg(rate);
    test::SimProcess sim;
    out.started = sim.start({"--type", "RVE40", "--cpu", "1.20", "--capacity", "-1K5-2", "--baud", "38400", "--parity",
                             "even", "--protocol", share.protocol == Protocol::Modbus ? "modbus" : "maker", "--timeout-ms",
                             "30", "--seed", QString::number(seed), "--fault", faults.join(QLatin1Char(','))});
    if (!out.started)
        return;
    test::ScriptedPrompter prompter;
    prompter.allowAny();
    AppContext app(test::binDir(), prompter);
    if (!test::LoadDemoModel(app))
        return;
    ParameterStore& store = app.store;
    // 16-bit parameters with different values, so a reply for another number shows.
    QList<int> rows;
    QSet<QString> seen;
    for (int i = 0; i <= store.NormalLastIndex && rows.size() < 24; ++i) {
        if (!store.definition(i).isLongValue() && !seen.contains(store.state(i).Value)) {
            seen.insert(store.state(i).Value);
            rows.append(i);
        }
    }

    test::DemoLink wire(store, prompter, sim.path, share.protocol, 30);
    CommLink& link = wire.link;
    if (!link.openPort())
        return;
    // Writes carry the value the simulator already holds, so every reply stays predictable.
    const int planned = int(faultsPerKind / rate * 1.15) + 50;
    for (int n = 0; n < planned; ++n) {
        const int i = rows.at(n % rows.size());
        const bool write = (n / rows.size()) % 2 == 1;
        const QString& expected = store.state(i).Value;
        const ExchangeResult reply = link.ComTransact(i, expected, write ? QStringLiteral("P") : QStringLiteral("R"));
        ++out.exchanges;
        if (!reply.ok()) {
            ++out.failures;
            continue;
        }
        const QString got = ReplyToValueText(qint32(reply.value), store, i);
        if (got != expected) {
            if (out.wrongButGood++ == 0)
                out.firstWrong = QStringLiteral("%1 %2: %3 instead of %4")
                                     .arg(write ? "write" : "read", store.definition(i).ComNo, got, expected);
        }
    }
    sim.stop();
    for (const QString& k : share.kinds) {
        out.injected[k] = sim.faultCount(k);
        out.injectedTotal += out.injected[k];
    }
}

} // namespace

TEST(Soak, EveryFaultFailsItsOwnExchangeAndNothingElse)
{
    test::ensureCoreApplication();
    const int target = qEnvironmentVariableIntValue("TARVEL_SOAK_FAULTS") > 0
        ? qEnvironmentVariableIntValue("TARVEL_SOAK_FAULTS") : 1000;
    // One kind per simulator, both protocols in play; the exchanges mostly wait, so they run side by side.
    const QList<Share> shares = {
        {Protocol::Maker, {"no-reply"}}, {Protocol::Maker, {"checksum"}},
        {Protocol::Maker, {"comno"}},    {Protocol::Maker, {"garbage"}},
        {Protocol::Modbus, {"late"}},    {Protocol::Modbus, {"station"}},
        {Protocol::Modbus, {"truncated"}}, {Protocol::Modbus, {"exception"}},
    };
    QList<Outcome> outcomes(shares.size());
    std::vector<std::unique_ptr<QThread>> workers;
    for (int w = 0; w < shares.size(); ++w) {
        workers.emplace_back(QThread::create([&, w] { soak(shares.at(w), target, quint64(11 + w), outcomes[w]); }));
        workers.back()->start();
    }
    for (auto& t : workers)
        t->wait();

    QMap<QString, int> perKind;
    for (int w = 0; w < shares.size(); ++w) {
        const Outcome& o = outcomes.at(w);
        ASSERT_TRUE(o.started) << "simulator " << w;
        EXPECT_EQ(o.wrongButGood, 0) << "simulator " << w << ": " << o.firstWrong.toStdString();
        if (shares.at(w).kinds == QStringList{"late"}) {
            // A late reply is late by the simulator's clock, counted from the request it saw; on a
            // loaded machine our own wait may start a little later and still see it in time. It is
            // then a correct reply in time (the values above prove it), never a wrong one.
            EXPECT_LE(o.failures, o.injectedTotal) << "simulator " << w;
            EXPECT_GE(o.failures, o.injectedTotal - o.injectedTotal / 100) << "simulator " << w;
        } else {
            EXPECT_EQ(o.failures, o.injectedTotal) << "simulator " << w << ": every fault fails one exchange, no good one fails";
        }
        for (auto it = o.injected.cbegin(); it != o.injected.cend(); ++it)
            perKind[it.key()] += it.value();
        std::printf("simulator %d: %d exchanges, %d failed, injected %d\n", w, o.exchanges, o.failures, o.injectedTotal);
    }
    for (const char* kind : {"no-reply", "truncated", "checksum", "garbage", "exception", "late", "station", "comno"})
        EXPECT_GE(perKind.value(QLatin1String(kind)), target) << kind;
}
