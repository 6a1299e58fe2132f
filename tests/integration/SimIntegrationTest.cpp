// Real bytes over a pseudo-terminal against tarvel-sim.

#include "ScriptedPrompter.h"
#include "SimProcess.h"
#include "TestPaths.h"

#include "link/Clock.h"
#include "link/CommLink.h"
#include "protocol/Frames.h"
#include "link/PtyPair.h"
#include "link/SystemSerialPort.h"
#include "store/ParameterStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

#include <poll.h>
#include <unistd.h>

using namespace tarvel;

namespace {

using test::SimProcess;

// The program's own link over the simulator's pty.
class Link {
public:
    // baudIndex indexes the link's rate table: 3 is 9600, 4 is 19200 and 5 is 38400, as the tests
    // below bear out.
    Link(const QString& device, Protocol protocol, int baudIndex, int timeoutMs = 200)
    {
        CommSettings s;
        // Modbus maps to protocol 1, the maker's protocol to 0.
        s.protocol = protocol == Protocol::Modbus ? 1 : 0;
        s.baudRate = baudIndex;
        s.timeoutMs = timeoutMs;
        link.setSettings(s);
        link.setPortDevices({device});
    }

    // The value an exchange gave; `last` keeps how it went.
    quint32 keep(ExchangeResult r)
    {
        last = r;
        return r.value;
    }
    quint32 read(const QString& comNo, bool longValue = false)
    {
        // Reads with command R and no value; longValue asks for a 32-bit read.
        return keep(link.transactRequest({comNo, longValue, QString(), QStringLiteral("R")}));
    }
    quint32 write(const QString& comNo, const QString& value, const QString& command = QStringLiteral("P"))
    {
        // Command P is a RAM write, lost on restart; W is kept, as the state-file test shows.
        return keep(link.transactRequest({comNo, false, value, command}));
    }

    // Member order matters: port takes the clock, and link takes port, clock, store and prompter,
    // so each is built before its user.
    SystemClock clock;
    SystemSerialPort port{clock};
    ParameterStore store;
    test::ScriptedPrompter prompter;
    CommLink link{port, clock, store, prompter};
    ExchangeResult last;
};

// Index 4 of the link settings is 19200 bit/s, the simulator's default.
constexpr int kBaud19200 = 4;

// Values of the default model, RVE40(1.20) with capacity -1K5-2.
constexpr quint32 kCpuNumber = 120;  // FE08
constexpr quint32 kTypeCode = 47;    // FB07
constexpr quint32 kTerminalS4 = 16;  // 0116

TEST(SimIntegration, AnswersTheTransactionInBothProtocols)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start({})) << sim.errors().toStdString();
    // Both protocols go to one simulator started without --protocol, which answers either at its
    // default 19200 bit/s.
    for (Protocol protocol : {Protocol::Maker, Protocol::Modbus}) {
        SCOPED_TRACE(protocol == Protocol::Maker ? "maker" : "modbus");
        Link l(sim.path, protocol, kBaud19200);
        ASSERT_TRUE(l.link.CheckComLink()) << l.link.portErrorString().toStdString();
        EXPECT_EQ(l.read(QStringLiteral("FE08")), kCpuNumber);
        EXPECT_EQ(l.read(QStringLiteral("0116")), kTerminalS4);
        EXPECT_EQ(l.read(QStringLiteral("0131"), true), 10000u);  // 32-bit in the maker's protocol
        EXPECT_TRUE(l.last.ok());
        // A write returns the value written; the read after it shows it took.
        EXPECT_EQ(l.write(QStringLiteral("0003"), QStringLiteral("2")), 2u);
        EXPECT_EQ(l.read(QStringLiteral("0003")), 2u);
        // The third argument tells the call whether the link speaks Modbus.
        EXPECT_EQ(l.keep(l.link.ComTransactByNumber(QStringLiteral("FB07"), QString(), protocol == Protocol::Modbus,
                                                    QStringLiteral("R"))),
                  kTypeCode);
        EXPECT_TRUE(l.last.ok());

        // A number the inverter does not know fails: silence in the maker's protocol; in
        // MODBUS-RTU a five-byte exception, taken as such rather than waited out.
        l.read(QStringLiteral("ABCD"));
        EXPECT_EQ(l.last.error, protocol == Protocol::Modbus ? FrameError::Exception : FrameError::Timeout)
            << frameErrorText(l.last.error).toStdString();
        l.write(QStringLiteral("ABCD"), QStringLiteral("1"));
        EXPECT_EQ(l.last.error, protocol == Protocol::Modbus ? FrameError::Exception : FrameError::Timeout);
        // A good read right after the two failures shows neither left a reply behind or the link
        // out of step.
        EXPECT_EQ(l.read(QStringLiteral("FE08")), kCpuNumber);

        // The panel: 50.00 Hz commanded, RUN pressed in panel mode.
        l.write(QStringLiteral("FA01"), QStringLiteral("5000"));
        l.write(QStringLiteral("FA10"), QStringLiteral("1"));
        l.write(QStringLiteral("FA11"), QStringLiteral("1"));
        l.write(QStringLiteral("FA10"), QStringLiteral("0"));
        // 0x0400 is bit 10 of FD01, set while the motor runs.
        EXPECT_EQ(l.read(QStringLiteral("FD01")) & 0x0400, 0x0400u);
        const std::optional<DisplayData> shown = l.link.DisplayRead();
        ASSERT_TRUE(shown.has_value());
        // Phase A reads D2 D1 D4 D3: "5", "0.", "0", "0".
        EXPECT_EQ(shown->display[1], 0x6D);
        EXPECT_EQ(shown->display[0], 0xBF);
        EXPECT_EQ(shown->display[3], 0x3F);
        EXPECT_EQ(shown->display[2], 0x3F);
        EXPECT_EQ(shown->status[1] & 0x01, 0x01);  // FRUN
        // Back in panel mode, key code 2 stops the motor and the bit clears.
        l.write(QStringLiteral("FA10"), QStringLiteral("1"));
        l.write(QStringLiteral("FA11"), QStringLiteral("2"));  // STOP
        EXPECT_EQ(l.read(QStringLiteral("FD01")) & 0x0400, 0u);
        l.link.closePort();
    }
    EXPECT_EQ(sim.stop(), 0);
    EXPECT_TRUE(sim.errors().contains(QStringLiteral("requests"))) << sim.errors().toStdString();
}

// Raw frames: who answers what.
TEST(SimIntegration, AnswersItsNumberTheBroadcastAndHeaderlessRequests)
{
    SimProcess sim;
    // Station number 5 at 38400 bit/s, and in MODBUS-RTU station 1 is answered as well.
    ASSERT_TRUE(sim.start({QStringLiteral("--number"), QStringLiteral("5"), QStringLiteral("--baud"),
                           QStringLiteral("38400"), QStringLiteral("--modbus-station-1")}))
        << sim.errors().toStdString();
    SystemClock clock;
    SystemSerialPort port(clock);
    ASSERT_TRUE(port.open(sim.path));
    ASSERT_TRUE(port.configure({38400, 8, Parity::Even, 1}));

    auto exchange = [&](const Frame& frame) -> std::optional<quint32> {
        // Input is discarded first so bytes from an earlier case can't be parsed as this reply.
        port.discardInput();
        EXPECT_TRUE(port.write(frame.bytes));
        // Fewer than replyLength bytes within 150 ms counts as no answer; short replies are never
        // parsed.
        if (port.waitForBytes(frame.replyLength, clock.nowMs() + 150) < frame.replyLength)
            return std::nullopt;
        const ReplyResult r = ParseReply(port.read(32), frame);
        EXPECT_TRUE(r.ok()) << frameErrorText(r.error).toStdString();
        return r.value;
    };

    struct Case {
        Protocol protocol;
        Addressing addressing;
        bool answered;
    };
    // Station 5 must answer and 6 must not, in both protocols; the two cases with no number,
    // broadcast and headerless, are answered too.
    const Case cases[] = {
        {Protocol::Maker, {true, false, 5}, true},   {Protocol::Maker, {true, false, 6}, false},
        {Protocol::Maker, {false, true, 0}, true},   {Protocol::Maker, {false, false, 0}, true},
        {Protocol::Modbus, {true, false, 5}, true},  {Protocol::Modbus, {true, false, 6}, false},
        {Protocol::Modbus, {false, true, 0}, true},  {Protocol::Modbus, {false, false, 0}, true},
        // Station 1 is answered for MODBUS-RTU tools that cannot address 0xFB.
        {Protocol::Modbus, {true, false, 1}, true},  {Protocol::Maker, {true, false, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 number %2 broadcast %3")
                         .arg(c.protocol == Protocol::Maker ? "maker" : "modbus")
                         .arg(c.addressing.setNumber ? c.addressing.number : -1)
                         .arg(c.addressing.broadcast)
                         .toStdString());
        // Every case reads FE08 with that case's addressing and, when answered, must get the CPU
        // number.
        const Frame frame = BuildFrame(c.protocol, {QStringLiteral("FE08"), false, QString(), QStringLiteral("R")},
                                       c.addressing);
        const std::optional<quint32> value = exchange(frame);
        EXPECT_EQ(value.has_value(), c.answered);
        if (value) {
            EXPECT_EQ(*value, kCpuNumber);
        }
    }
    for (Protocol protocol : {Protocol::Maker, Protocol::Modbus}) {
        // The identification frame for FB07 must bring the type code in both protocols.
        const std::optional<quint32> value =
            exchange(BuildIdentFrame(protocol, QStringLiteral("FB07"), QString(), QStringLiteral("R"), true));
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, kTypeCode);
    }
    EXPECT_EQ(sim.stop(), 0);
}

TEST(SimIntegration, ServesAnExistingDevice)
{
    PtyPair pair;
    ASSERT_TRUE(pair.open());
    SimProcess sim;
    // The simulator opens the slave side; the test writes and reads the master side with raw
    // system calls, no serial-port class in between.
    ASSERT_TRUE(sim.start({QStringLiteral("--device"), pair.slavePath(), QStringLiteral("--protocol"),
                           QStringLiteral("maker")}))
        << sim.errors().toStdString();
    EXPECT_EQ(sim.path, pair.slavePath());
    const Frame frame = BuildMakerFrame({QStringLiteral("FE08"), false, QString(), QStringLiteral("R")}, {});
    // The whole frame must go out in one write call.
    ASSERT_EQ(::write(pair.masterFd(), frame.bytes.constData(), size_t(frame.bytes.size())), frame.bytes.size());
    QByteArray reply;
    QElapsedTimer timer;
    timer.start();
    // Polls in 100 ms steps until a full reply is in or 2 s have passed; a short reply then fails
    // to parse.
    while (reply.size() < frame.replyLength && timer.elapsed() < 2000) {
        pollfd p{pair.masterFd(), POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            char buffer[64];
            const ssize_t n = ::read(pair.masterFd(), buffer, sizeof buffer);
            if (n > 0)
                reply.append(buffer, qsizetype(n));
        }
    }
    EXPECT_EQ(ParseReply(reply, frame).value, kCpuNumber) << HexBytes(reply).toStdString();
    EXPECT_EQ(sim.stop(), 0);
}

TEST(SimIntegration, AnswersOnlyItsOwnBaudRateAndProtocol)
{
    SimProcess sim;
    // The simulator speaks only the maker's protocol at 9600 bit/s with no parity.
    ASSERT_TRUE(sim.start({QStringLiteral("--protocol"), QStringLiteral("maker"), QStringLiteral("--baud"),
                           QStringLiteral("9600"), QStringLiteral("--parity"), QStringLiteral("none")}))
        << sim.errors().toStdString();
    struct Case {
        int baudIndex;
        Protocol protocol;
        bool answered;
    };
    // 19200 bit/s gets no answer, 9600 in the maker's protocol does, and 9600 in Modbus does not.
    for (const Case& c : {Case{kBaud19200, Protocol::Maker, false}, Case{3, Protocol::Maker, true},
                          Case{3, Protocol::Modbus, false}}) {
        // A 100 ms time-out keeps the two unanswered cases short.
        Link l(sim.path, c.protocol, c.baudIndex, 100);
        ASSERT_TRUE(l.link.openPort());
        const quint32 value = l.read(QStringLiteral("FE08"));
        EXPECT_EQ(l.last.ok(), c.answered) << c.baudIndex;
        // A failed read gives 0.
        EXPECT_EQ(value, c.answered ? kCpuNumber : 0u);
        l.link.closePort();
    }
    EXPECT_EQ(sim.stop(), 0);
}

TEST(SimIntegration, RepliesTakeTheWireTimeOfTheLinePlusTheDelay)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start({QStringLiteral("--baud"), QStringLiteral("2400"), QStringLiteral("--delay-ms"),
                           QStringLiteral("30")}))
        << sim.errors().toStdString();
    SystemClock clock;
    SystemSerialPort port(clock);
    ASSERT_TRUE(port.open(sim.path));
    ASSERT_TRUE(port.configure({2400, 8, Parity::Even, 1}));
    const Frame frame = BuildModbusFrame({QStringLiteral("FE08"), false, QString(), QStringLiteral("R")}, {});
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(port.write(frame.bytes));
    // Seven bytes are the whole reply to this Modbus read.
    ASSERT_EQ(port.waitForBytes(7, clock.nowMs() + 2000), 7);
    // 8 request and 7 reply characters of 11 bits at 2400 bit/s: 68.75 ms.
    const qint64 elapsed = timer.elapsed();
    // 68.75 ms on the wire plus the 30 ms delay is 98.75 ms, so 98 is the floor; 1000 is a loose
    // ceiling.
    EXPECT_GE(elapsed, 98);
    EXPECT_LT(elapsed, 1000);
    EXPECT_EQ(ParseReply(port.read(32), frame).value, kCpuNumber);
    EXPECT_EQ(sim.stop(), 0);
}

// Every injected fault must come back as a failed exchange, and no failed
// exchange may leave a stale reply for the next one: the reads alternate
// between numbers of different values, so a stale reply would show.
struct FaultCase {
    const char* kind;
    Protocol protocol;
};

class SimFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SimFaultTest, EveryInjectedFaultFailsItsExchangeAndNoOther)
{
    const FaultCase c = GetParam();
    constexpr int kTimeoutMs = 100;
    SimProcess sim;
    // Half the replies get the fault; seed 7 makes the sequence repeat on each run, and the
    // simulator's time-out matches the link's 100 ms.
    ASSERT_TRUE(sim.start({QStringLiteral("--fault"), QStringLiteral("%1=0.5").arg(c.kind), QStringLiteral("--seed"),
                           QStringLiteral("7"), QStringLiteral("--timeout-ms"), QString::number(kTimeoutMs), QStringLiteral("--trace"),
                           QStringLiteral("--baud"), QStringLiteral("38400")}))
        << sim.errors().toStdString();
    // Baud index 5 is 38400 bit/s, the rate the simulator was given.
    Link l(sim.path, c.protocol, 5, kTimeoutMs);
    ASSERT_TRUE(l.link.openPort());

    const std::pair<QString, quint32> reads[] = {
        {QStringLiteral("FE08"), kCpuNumber}, {QStringLiteral("FB07"), kTypeCode}, {QStringLiteral("0116"), kTerminalS4}};
    constexpr int kExchanges = 24;
    int failures = 0;
    for (int i = 0; i < kExchanges; ++i) {
        // Reads cycle through three numbers of different values, so a stale reply from the
        // exchange before would show as a wrong value.
        const auto& [comNo, expected] = reads[i % 3];
        const quint32 value = l.read(comNo);
        // A failed exchange must give 0, and an exception fault must be reported as an exception,
        // not a time-out.
        if (!l.last.ok()) {
            ++failures;
            EXPECT_EQ(value, 0u);
            if (QLatin1String(c.kind) == QLatin1String("exception")) {
                EXPECT_EQ(l.last.error, FrameError::Exception) << "exchange " << i;
            }
        } else {
            EXPECT_EQ(value, expected) << "exchange " << i << " took a wrong value as good";
        }
    }
    l.link.closePort();
    ASSERT_EQ(sim.stop(), 0);
    const int injected = sim.faultCount(QString::fromLatin1(c.kind));
    // With a rate of 0.5 over 24 exchanges the count must be neither 0 nor all, so both paths run;
    // failures equal to injections means each fault failed its own exchange and no other.
    EXPECT_GT(injected, 0) << sim.errors().toStdString();
    EXPECT_LT(injected, kExchanges);
    EXPECT_EQ(failures, injected) << sim.errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, SimFaultTest,
                         ::testing::Values(FaultCase{"no-reply", Protocol::Maker},
                                           FaultCase{"truncated", Protocol::Modbus},
                                           FaultCase{"checksum", Protocol::Maker},
                                           FaultCase{"checksum", Protocol::Modbus},
                                           FaultCase{"garbage", Protocol::Maker},
                                           FaultCase{"exception", Protocol::Modbus},
                                           FaultCase{"late", Protocol::Maker},
                                           FaultCase{"late", Protocol::Modbus},
                                           FaultCase{"station", Protocol::Modbus},
                                           FaultCase{"comno", Protocol::Maker}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // dash goes: no-reply with Maker becomes noreplyMaker.
                             QString name = QString::fromLatin1(info.param.kind).remove(QLatin1Char('-'));
                             name += info.param.protocol == Protocol::Maker ? QStringLiteral("Maker") : QStringLiteral("Modbus");
                             return name.toStdString();
                         });

TEST(SimIntegration, KeepsEepromWritesAcrossRestartsThroughItsLink)
{
    QTemporaryDir dir;
    const QString state = dir.filePath(QStringLiteral("state.txt"));
    const QString linkPath = dir.filePath(QStringLiteral("inverter"));
    // --link makes a symbolic link at linkPath to the simulator's pty; it must exist while the
    // simulator runs and be gone after it stops.
    const QStringList args = {QStringLiteral("--state"), state, QStringLiteral("--link"), linkPath,
                              QStringLiteral("--protocol"), QStringLiteral("maker")};
    {
        // Each simulator lives in its own block, so it has stopped before the next starts on the
        // same state file.
        SimProcess sim;
        ASSERT_TRUE(sim.start(args)) << sim.errors().toStdString();
        ASSERT_TRUE(QFileInfo(linkPath).isSymLink());
        Link l(linkPath, Protocol::Maker, kBaud19200);
        ASSERT_TRUE(l.link.openPort());
        // W writes 21 to 0116 to be kept; P writes 2 to 0003 in RAM only.
        EXPECT_EQ(l.write(QStringLiteral("0116"), QStringLiteral("21"), QStringLiteral("W")), 21u);
        EXPECT_EQ(l.write(QStringLiteral("0003"), QStringLiteral("2"), QStringLiteral("P")), 2u);
        l.link.closePort();
        ASSERT_EQ(sim.stop(), 0);
        EXPECT_FALSE(QFileInfo(linkPath).isSymLink());
    }
    {
        SimProcess sim;
        ASSERT_TRUE(sim.start(args)) << sim.errors().toStdString();
        Link l(linkPath, Protocol::Maker, kBaud19200);
        ASSERT_TRUE(l.link.openPort());
        EXPECT_EQ(l.read(QStringLiteral("0116")), 21u);
        EXPECT_EQ(l.read(QStringLiteral("0003")), 1u);  // RAM write: back at its default
        l.link.closePort();
        ASSERT_EQ(sim.stop(), 0);
    }
    // A damaged state file stops the start with a clear message.
    QFile f(state);
    // Appending keeps the valid lines, so only the bad value can cause the refusal: exit code 1
    // and a message containing damaged.
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("0116=banana\n");
    f.close();
    SimProcess sim;
    EXPECT_EQ(sim.runToEnd(args), 1);
    EXPECT_TRUE(sim.errors().contains(QStringLiteral("damaged"))) << sim.errors().toStdString();
}

struct IdentCase {
    QStringList args;
    // Command-line options, then pairs of a comm number and the value the simulator must report
    // for it.
    std::vector<std::pair<const char*, quint32>> expected;
};

TEST(SimIntegration, IdentificationFollowsTheModelAndTheOverrides)
{
    const IdentCase cases[] = {
        {{"--type", "RVE40", "--cpu", "1.50", "--capacity", "-K75-2C"},
         {{"FB07", 47}, {"FB05", 3}, {"FB72", 432}, {"FE08", 150}}},
        {{"--type", "RVE40", "--cpu", "1.50", "--capacity", "-K75-2"}, {{"FB05", 3}, {"FB72", 0}}},
        // Older models report type code 0 in FB07, their type code in FB05 and the capacity in FB58.
        {{"--type", "QLM3", "--capacity", "-K75-3"}, {{"FB07", 0}, {"FB05", 65}, {"FB58", 3}, {"FE08", 310}}},
        // The sub-series number tells (HV) from (LV).
        {{"--type", "RVE402(HV)"}, {{"FB07", 48}, {"FE08", 200}, {"FB0E", 1}}},
        {{"--type", "RVE402(LV)"}, {{"FB0E", 0}}},
        {{"--type-code", "99", "--cpu-number", "181", "--status", "4", "--set", "FB91=7,0116=33"},
         {{"FB07", 99}, {"FE08", 181}, {"FD01", 4}, {"FB91", 7}, {"0116", 33}}},
    };
    for (const IdentCase& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        SimProcess sim;
        // Every case runs in Modbus at 19200 bit/s.
        ASSERT_TRUE(sim.start(c.args + QStringList{"--protocol", "modbus"})) << sim.errors().toStdString();
        Link l(sim.path, Protocol::Modbus, kBaud19200);
        ASSERT_TRUE(l.link.openPort());
        for (const auto& [comNo, value] : c.expected) {
            EXPECT_EQ(l.keep(l.link.ComTransactByNumber(QString::fromLatin1(comNo), QString(), true, QStringLiteral("R"))),
                      value)
                << comNo;
            EXPECT_TRUE(l.last.ok()) << comNo;
        }
        l.link.closePort();
        EXPECT_EQ(sim.stop(), 0);
    }
}

TEST(SimIntegration, RefusesABadCommandLineOrModel)
{
    QTemporaryDir broken;
    // A data folder whose catalogue names RVE40, CPU 1.20 and capacity -K75-2, with an empty .cap
    // file but no RVE40(Eng).inv, so the simulator stops naming that file.
    QDir().mkpath(broken.filePath(QStringLiteral("dat/RVE40(1.20)")));
    QFile catalog(broken.filePath(QStringLiteral("dat/Inverter.ini")));
    ASSERT_TRUE(catalog.open(QIODevice::WriteOnly));
    catalog.write("[Type]\r\nRVE40=47\r\n[RVE40 CPU Ver]\r\n1.20=120\r\n[RVE40]\r\n-K75-2=3\r\n");
    catalog.close();
    QFile cap(broken.filePath(QStringLiteral("dat/RVE40(1.20)/RVE40-K75-2.cap")));
    ASSERT_TRUE(cap.open(QIODevice::WriteOnly));
    cap.close();

    struct Case {
        QStringList args;
        int status;
        const char* says;
    };
    // Command-line faults exit 2, model and data faults exit 1: rates of 0.7 and 0.5 add to 1.2,
    // more than every reply; station 64 is refused; a folder with no catalogue gives No catalogue.
    const Case cases[] = {
        {{"--baud", "1234"}, 2, "baud rate"},
        {{"--fault", "late=0.7,garbage=0.5"}, 2, "add up"},
        {{"--fault", "sometimes=0.1"}, 2, "Unknown fault"},
        {{"--number", "64"}, 2, "--number"},
        {{"--frobnicate"}, 2, "Unknown option"},
        {{"--type", "Nope"}, 1, "Unknown type"},
        {{"--data-dir", broken.filePath(QStringLiteral("nothing"))}, 1, "No catalogue"},
        {{"--data-dir", broken.path()}, 1, "RVE40(Eng).inv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        SimProcess sim;
        EXPECT_EQ(sim.runToEnd(c.args), c.status);
        EXPECT_TRUE(sim.errors().contains(QString::fromLatin1(c.says))) << sim.errors().toStdString();
    }
}

} // namespace
