/*
 * Unit tests of CommLink, run against a FakeSerialPort and a ManualClock so that every wait shows
 * up as exact clock time. The LinkTest fixture builds a five-row ParameterStore, opens the port
 * with a chosen protocol, addressing, baud index and time-out, and builds the request frame
 * CommLink would send, so replyTo can make the matching reply. Replies are queued on the port with
 * a delay, or come from an InProcessInverter once it is attached. The tests cover opening, the
 * link check, exact reply lengths, error kinds, the FrameGap pause after MODBUS replies, draining
 * of late replies, the indicator's timer, identification, detection and display reads.
 */
#include "FakeSerialPort.h"
#include "InProcessInverter.h"
#include "ManualClock.h"
#include "ReplyBytes.h"
#include "ScriptedPrompter.h"
#include "link/CommLink.h"
#include "store/ParameterStore.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvel;
using namespace tarvel::test;

namespace {

// SetUp maps the port entry to this device, and the opening tests expect it in the port trace and
// as the device name.
const char* kDevice = "/dev/ttyS0";

class LinkTest : public testing::Test {
protected:
    // Rows 0000, FE08, FC10 and 1234 are two bytes wide and FB91 is four. rebuildComNoIndex comes
    // after the appends so FindComNoRow sees them. The messages give the prompt caption and, at
    // index 2, the open-failure text the tests expect.
    void SetUp() override
    {
        for (const char* comNo : {"0000", "FE08", "FC10", "1234"})
            addRow(comNo, "2");
        addRow("FB91", "4");
        store.rebuildComNoIndex();
        store.messages.Messages = {"Tarvel", "m1", "Cannot open the port."};
        link.setPortDevices({QString::fromLatin1(kDevice)});
        use(Protocol::Maker);
    }

    void addRow(const char* comNo, const char* byteWidth)
    {
        ParameterDefinition r;
        r.ComNo = QString::fromLatin1(comNo);
        r.Byte = QString::fromLatin1(byteWidth);
        store.appendDefinition(r);
    }

    int row(const char* comNo) const { return store.FindComNoRow(QString::fromLatin1(comNo)); }

    // Settings for the next exchanges, with the port opened on them.
    void use(Protocol protocol, Addressing a = {}, int baudIndex = 4, int timeoutMs = 200)
    {
        CommSettings s;
        s.protocol = int(protocol);
        s.appendNo = a.setNumber;
        s.broadcast = a.broadcast;
        s.inverterNumber = a.number;
        s.baudRate = baudIndex;
        s.timeoutMs = timeoutMs;
        link.setSettings(s);
        ASSERT_TRUE(link.openPort());
        port.clearTrace();
    }

    // frameFor builds the request for a row exactly as CommLink frames it. Tests use it to derive
    // matching replies and to compare what was written.
    Frame frameFor(const char* comNo, const char* command = "R", const char* value = "") const
    {
        const int r = row(comNo);
        return BuildFrame(link.settings().linkProtocol(),
                          {store.definition(r).ComNo, store.definition(r).isLongValue(), QString::fromLatin1(value),
                           QString::fromLatin1(command)},
                          link.settings().addressing());
    }

    // The value an exchange gave; `last` keeps how it went.
    quint32 keep(ExchangeResult r)
    {
        last = r;
        return r.value;
    }
    quint32 read(const char* comNo) { return keep(link.ComTransact(row(comNo), QString(), QStringLiteral("R"))); }

    ManualClock clock;
    FakeSerialPort port{clock};
    InProcessInverter inverter{clock}; // answers only where a test attaches it
    ParameterStore store;
    ScriptedPrompter prompter;
    // Members are constructed in declaration order, so port, clock, store and prompter already
    // exist when link takes them.
    CommLink link{port, clock, store, prompter};
    ExchangeResult last;
};

// ---- Opening and the link check -------------------------------------------

TEST_F(LinkTest, OpenPortConfiguresTheLine)
{
    // Baud index 3, parity 0 and stopBits 2 show up in the trace as "configure 9600 8N2". The
    // trace starts with "close", so opening first closes the port.
    CommSettings s;
    s.baudRate = 3;
    s.parity = 0;
    s.stopBits = 2;
    link.setSettings(s);
    EXPECT_TRUE(link.openPort());
    EXPECT_TRUE(link.isPortOpen());
    EXPECT_EQ(link.deviceName(), kDevice);
    EXPECT_EQ(port.trace(), QStringList({"close", QStringLiteral("open ") + kDevice, "configure 9600 8N2"}));
}

TEST_F(LinkTest, OpenPortFailuresShowMessage2)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool openAfter;
    };
    // Each case makes openPort fail at a different step. Only the refused configure leaves the
    // port open afterwards.
    const Case cases[] = {
        {"unmapped entry", [&] { link.setPortDevices({}); }, false},
        {"open refused", [&] { port.setOpenResult(QString::fromLatin1(kDevice), false); }, false},
        {"settings refused", [&] { port.injectError(FakeSerialPort::Operation::Configure); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.setPortDevices({QString::fromLatin1(kDevice)});
        port.setOpenResult(QString::fromLatin1(kDevice), true);
        use(Protocol::Maker);
        // Advancing 1000 ms puts the last case's drain behind. The good read then starts the
        // indicator's timer, which each failure must stop.
        clock.advance(1000);
        port.queueReply(replyTo(frameFor("0000"), 1), 2);
        read("0000"); // leaves the indicator's timer running
        ASSERT_TRUE(link.indicator().timerActive());
        c.arrange();
        prompter.expect("Cannot open the port.");
        EXPECT_FALSE(link.openPort());
        EXPECT_EQ(link.isPortOpen(), c.openAfter);
        EXPECT_EQ(link.indicator().image(), LinkIndicator::NoLink);
        EXPECT_FALSE(link.indicator().timerActive());
        EXPECT_EQ(prompter.asked().back().caption, "Tarvel");
    }
}

TEST_F(LinkTest, CheckComLinkReadsComNo0000AndSwitchesTheCommands)
{
    std::vector<bool> enabled, info;
    QObject::connect(&link, &CommLink::SetInverterCommandsEnabled, [&](bool on) { enabled.push_back(on); });
    QObject::connect(&link, &CommLink::inverterInfoEnabled, [&](bool on) { info.push_back(on); });

    // With the inverter attached and 0000 answered, the check succeeds. The request is checked
    // only by the bytes the written data ends with.
    inverter.set(0x0000, 7);
    inverter.attach(port);
    EXPECT_TRUE(link.CheckComLink());
    EXPECT_TRUE(port.writtenData().endsWith(hex("2F52000081"))) << port.writtenData().toHex().constData();

    // A silent 0000 fails the check. The refused open after it also prompts. Each of the three
    // checks emits both signals once, giving true, false, false.
    inverter.silentOn(0x0000);
    EXPECT_FALSE(link.CheckComLink());

    port.setOpenResult(false);
    prompter.expect("Cannot open the port.");
    EXPECT_FALSE(link.CheckComLink());
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(info, enabled);
}

TEST_F(LinkTest, CheckComLinkRefusedWhileMonitoring)
{
    std::vector<bool> locks;
    int commandSignals = 0;
    QObject::connect(&link, &CommLink::LockMainWhileMonitoring, [&](bool on) { locks.push_back(on); });
    QObject::connect(&link, &CommLink::SetInverterCommandsEnabled, [&](bool) { ++commandSignals; });
    // While monitoring is active, CheckComLink returns false without touching the port or emitting
    // the command signal. Switching monitoring on and off emits the lock signal with true, then
    // false.
    link.setMonitoringActive(true);
    EXPECT_FALSE(link.CheckComLink());
    EXPECT_TRUE(port.trace().isEmpty()); // not even reopened
    EXPECT_EQ(commandSignals, 0);
    link.setMonitoringActive(false);
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));
}

// ---- The transaction --------------------------------------------------------

TEST_F(LinkTest, ReadTakesTheReplyTheMomentItIsComplete)
{
    // The byte that arrived before the request is thrown away by "discard in", so it never becomes
    // part of the reply.
    port.feedReceived(hex("AA"), clock.nowMs()); // stale byte from before the request
    // The reply comes in two parts, at 4 ms and 11 ms. The read ends at 11 ms, when the last
    // expected byte lands, not at the time-out.
    port.queueReply({{4, replyTo(frameFor("FE08"), 0).left(3)}, {11, replyTo(frameFor("FE08"), 118).mid(3)}});
    const qint64 start = clock.nowMs();
    EXPECT_EQ(read("FE08"), 118u);
    EXPECT_TRUE(last.ok());
    EXPECT_EQ(clock.nowMs(), start + 11);
    EXPECT_TRUE(clock.sleeps().empty()); // no pause after a maker's reply
    // The order is: both buffers discarded, RTS raised, request written, reply read, RTS lowered.
    EXPECT_EQ(port.trace(), QStringList({"discard out", "discard in", "rts on", "write 2F 52 FE 08 87",
                                         "read " + HexBytes(replyTo(frameFor("FE08"), 118)), "rts off"}));
}

TEST_F(LinkTest, WriteSendsTheValueAndReturnsTheEcho)
{
    // The write of -1 to the four-byte FB91 goes out with the numbered addressing. The echoed
    // value is returned as it was received.
    use(Protocol::Maker, {true, false, 1});
    port.queueReply(replyTo(frameFor("FB91", "P", "-1"), 0x7FFFFFFF), 3);
    EXPECT_EQ(keep(link.ComTransact(row("FB91"), "-1", "P")), 0x7FFFFFFFu);
    EXPECT_EQ(port.writes().front(), hex("2F014C50FB91FFFFFFFF54"));
    EXPECT_TRUE(last.ok());
}

TEST_F(LinkTest, NoReplyTimesOutJustAfterComTimeout)
{
    const qint64 start = clock.nowMs();
    EXPECT_EQ(read("FE08"), 0u);
    EXPECT_FALSE(last.ok());
    EXPECT_EQ(last.error, FrameError::Timeout);
    // Nothing answers, so the exchange ends 201 ms after it began, one past the 200 ms time-out.
    // It leaves the indicator at NoLink with its timer stopped and RTS low.
    EXPECT_EQ(clock.nowMs(), start + 201);
    EXPECT_EQ(link.indicator().image(), LinkIndicator::NoLink);
    EXPECT_FALSE(link.indicator().timerActive());
    EXPECT_EQ(port.trace().back(), "rts off");
    EXPECT_FALSE(port.rts());
}

// Each case fixes protocol, addressing, row and command together with the length the reply to that
// request must have.
struct LengthCase {
    const char* name;
    Protocol protocol;
    Addressing addressing;
    const char* comNo;
    const char* command;
    int expected;
};

// PrintTo makes gtest print a failing case by its name rather than its bytes.
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class ReplyLengthTest : public LinkTest, public testing::WithParamInterface<LengthCase> {};

// A reply one byte short is never taken; the full length is taken when its last byte lands.
TEST_P(ReplyLengthTest, WaitsForExactlyTheExpectedBytes)
{
    const LengthCase& c = GetParam();
    use(c.protocol, c.addressing);
    const Frame f = frameFor(c.comNo, c.command, "1");
    const QByteArray good = replyTo(f, 1);
    // This first checks that replyTo builds a reply of the listed length, so the link is then
    // tested against the same count.
    ASSERT_EQ(good.size(), c.expected);

    // A reply one byte short is never taken as complete, so the exchange times out at 201 ms.
    port.queueReply(good.left(c.expected - 1), 5);
    const qint64 start = clock.nowMs();
    keep(link.ComTransact(row(c.comNo), "1", QString::fromLatin1(c.command)));
    EXPECT_EQ(last.error, FrameError::Timeout);
    EXPECT_EQ(clock.nowMs(), start + 201);

    clock.advance(1000); // past any drain
    // All but the last byte arrive at 5 ms and the last at 30 ms. The result is taken at 30 ms,
    // plus FrameGap for MODBUS.
    port.queueReply({{5, good.left(c.expected - 1)}, {30, good.right(1)}});
    const qint64 second = clock.nowMs();
    EXPECT_EQ(keep(link.ComTransact(row(c.comNo), "1", QString::fromLatin1(c.command))), 1u);
    EXPECT_TRUE(last.ok()) << frameErrorText(last.error).toStdString();
    const int gap = c.protocol == Protocol::Modbus ? link.settings().FrameGap() : 0;
    EXPECT_EQ(clock.nowMs(), second + 30 + gap);
}

// A maker's 16-bit reply is 7 bytes and a 32-bit one is 10. A numbered maker's reply adds one byte
// and a broadcast one adds another. An FC10 read is 15 bytes, numbered or not, and an FC10 write
// is 7. MODBUS reads 7 bytes even for the four-byte row, and a numbered MODBUS write is 8.
const LengthCase lengthCases[] = {
    {"MakerRead16", Protocol::Maker, {}, "FE08", "R", 7},
    {"MakerWrite16", Protocol::Maker, {}, "FE08", "P", 7},
    {"MakerRead32", Protocol::Maker, {}, "FB91", "R", 10},
    {"MakerWrite32Eeprom", Protocol::Maker, {}, "FB91", "W", 10},
    {"MakerRead16Numbered", Protocol::Maker, {true, false, 5}, "FE08", "R", 8},
    {"MakerRead32Broadcast", Protocol::Maker, {false, true, 0}, "FB91", "R", 11},
    {"MakerFc10Read", Protocol::Maker, {}, "FC10", "R", 15},
    {"MakerFc10ReadNumbered", Protocol::Maker, {true, false, 5}, "FC10", "R", 15},
    {"MakerFc10Write", Protocol::Maker, {}, "FC10", "P", 7},
    {"ModbusRead", Protocol::Modbus, {}, "FE08", "R", 7},
    {"ModbusRead32RowIsOneRegister", Protocol::Modbus, {}, "FB91", "R", 7},
    {"ModbusWrite", Protocol::Modbus, {true, false, 9}, "FE08", "P", 8},
};

// The name generator gives each instantiated test its case's name.
INSTANTIATE_TEST_SUITE_P(Link, ReplyLengthTest, testing::ValuesIn(lengthCases),
                         [](const testing::TestParamInfo<LengthCase>& info) { return info.param.name; });

TEST_F(LinkTest, ExtraBytesAreIgnored)
{
    use(Protocol::Maker, {true, false, 1});
    // The reply is complete at its expected length, so the trailing byte neither delays nor fails
    // the exchange.
    port.queueReply(replyTo(frameFor("FE08"), 0x203) + hex("99"), 2);
    EXPECT_EQ(read("FE08"), 0x203u);
    EXPECT_TRUE(last.ok());
}

TEST_F(LinkTest, BadRepliesFailTheExchange)
{
    struct Case {
        const char* name;
        Protocol protocol;
        Addressing addressing;
        std::function<QByteArray(const Frame&)> reply;
        FrameError error;
    };
    // An exception from a station other than the addressed one is not taken as this exchange's
    // reply, so that case ends in Timeout instead of Exception.
    const Case cases[] = {
        {"checksum", Protocol::Maker, {}, [](const Frame& f) { return corrupt(replyTo(f, 5)); }, FrameError::Checksum},
        {"crc", Protocol::Modbus, {}, [](const Frame& f) { return corrupt(replyTo(f, 5)); }, FrameError::Checksum},
        {"exception", Protocol::Modbus, {}, [](const Frame&) { return withCrc(hex("FB83020000")); },
         FrameError::Exception},
        {"other comNo", Protocol::Maker, {},
         [](const Frame&) { return withSum(hex("2F52FE090005")); }, FrameError::Mismatch},
        {"other station", Protocol::Modbus, {true, false, 3},
         [](const Frame&) { return withCrc(hex("0403020005")); }, FrameError::Mismatch},
        {"five-byte exception", Protocol::Modbus, {}, [](const Frame&) { return withCrc(hex("FB8302")); },
         FrameError::Exception},
        {"exception of another station", Protocol::Modbus, {true, false, 3},
         [](const Frame&) { return withCrc(hex("048302")); }, FrameError::Timeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use(c.protocol, c.addressing);
        // A good read before each bad one leaves the indicator running, so every failure must
        // switch it to NoLink and stop the timer.
        clock.advance(1000);
        port.queueReply(replyTo(frameFor("0000"), 1), 2);
        read("0000"); // a good link before
        port.queueReply(c.reply(frameFor("FE08")), 4);
        EXPECT_EQ(read("FE08"), 0u);
        EXPECT_FALSE(last.ok());
        EXPECT_EQ(last.error, c.error);
        EXPECT_EQ(link.indicator().image(), LinkIndicator::NoLink);
        EXPECT_FALSE(link.indicator().timerActive());
        EXPECT_EQ(port.trace().back(), "rts off");
    }
}

// A MODBUS-RTU exception reply ends at five bytes: every kind of exchange
// fails the moment they are in, pauses FrameGap, and leaves no long drain.
TEST_F(LinkTest, AModbusExceptionFailsTheExchangeAtOnce)
{
    struct Case {
        const char* name;
        Addressing addressing;
        const char* exception; // station, function | 0x80, code
        int gap;               // the pause after it
        std::function<bool()> exchange; // true when it failed with an exception
    };
    // failedWithException records the result through keep, so last also holds it after the case.
    const auto failedWithException = [this](ExchangeResult r) {
        keep(r);
        return r.error == FrameError::Exception;
    };
    // Every case pauses 24 ms at 1200 bit/s, except detection. Detection opens its own line at
    // 9600 bit/s and pauses 3 ms.
    const Case cases[] = {
        {"read", {}, "FB8302", 24, [&] { return failedWithException(link.ComTransact(row("FE08"), {}, "R")); }},
        {"write", {}, "FB8602", 24, [&] { return failedWithException(link.ComTransact(row("1234"), "7", "P")); }},
        {"numbered read", {true, false, 3}, "038302", 24,
         [&] { return failedWithException(link.ComTransact(row("FE08"), {}, "R")); }},
        {"identification", {}, "FB8302", 24,
         [&] { return failedWithException(link.ComTransactByNumber("FB07", {}, true, "R")); }},
        {"display read", {}, "FB8302", 24, [&] { return !link.DisplayRead(); }},
        {"detection at 9600 bit/s", {}, "FB8302", 3, [&] {
             EXPECT_TRUE(link.OpenDetectPort(kDevice, 3, 1));
             return failedWithException(link.DetectTransact("FB07", {}, "R", Protocol::Modbus));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use(Protocol::Modbus, c.addressing, 0); // 1200 bit/s: FrameGap 24 ms
        clock.advance(1000);
        const std::vector<int> sleepsBefore = clock.sleeps();
        port.queueReply(withCrc(hex(c.exception)), 6);
        const qint64 start = clock.nowMs();
        EXPECT_TRUE(c.exchange());
        // The five-byte exception is in at 6 ms, and the exchange ends right after its gap.
        EXPECT_EQ(clock.nowMs(), start + 6 + c.gap) << "no time-out waited";
        ASSERT_EQ(clock.sleeps().size(), sleepsBefore.size() + 1);
        EXPECT_EQ(clock.sleeps().back(), c.gap);
        EXPECT_FALSE(port.rts());

        // The exception has ended: the next exchange waits only for a quiet line.
        const qint64 failedAt = clock.nowMs();
        port.queueReply(withCrc(hex("FB03020041")), 5);
        EXPECT_EQ(keep(link.ComTransactByNumber("FB07", {}, true, "R")), 65u);
        // The next exchange raises RTS only after kQuietMs plus FrameGap plus 1 ms of quiet since
        // the failure. The second-last entry of the RTS log is that raise.
        const int quiet = CommLink::kQuietMs + link.settings().FrameGap() + 1;
        EXPECT_EQ(port.rtsLog().at(port.rtsLog().size() - 2), qMakePair(failedAt + quiet, true));
    }
}

TEST_F(LinkTest, AReplyCutShortIsDrainedUntilQuietNotForAWholeTimeOut)
{
    for (Protocol protocol : {Protocol::Maker, Protocol::Modbus}) {
        SCOPED_TRACE(int(protocol));
        use(protocol);
        clock.advance(1000);
        // Six of the seven bytes arrive, so the read times out. The next read waits only for the
        // quiet time from that failure, then 10 ms for its reply, then the MODBUS gap if any.
        port.queueReply(replyTo(frameFor("FE08"), 1).left(6), 5);
        read("FE08");
        EXPECT_EQ(last.error, FrameError::Timeout);
        const qint64 failedAt = clock.nowMs();
        port.queueReply(replyTo(frameFor("0000"), 7), 10);
        EXPECT_EQ(read("0000"), 7u);
        const int gap = protocol == Protocol::Modbus ? link.settings().FrameGap() : 0;
        EXPECT_EQ(clock.nowMs(), failedAt + CommLink::kQuietMs + link.settings().FrameGap() + 1 + 10 + gap);
    }
}

TEST_F(LinkTest, Fc10ToleratesChecksumAndCrc)
{
    // The FC10 reply is accepted with its value even though its checksum was corrupted.
    port.queueReply(corrupt(replyTo(frameFor("FC10"), 0x3F06)), 8);
    EXPECT_EQ(read("FC10"), 0x3F06u);
    EXPECT_TRUE(last.ok());

    use(Protocol::Modbus);
    // The display register answers in its long form even to a one-register read.
    port.queueReply(withCrc(hex("FB030A3F06DB5B000000008102")), 8);
    EXPECT_EQ(read("FC10"), 0x3F06u);
    EXPECT_TRUE(last.ok());
}

TEST_F(LinkTest, FrameGapFollowsEveryCompleteModbusReply)
{
    use(Protocol::Modbus, {}, 0); // 1200 bit/s
    port.queueReply(replyTo(frameFor("FE08"), 1), 10);
    const qint64 start = clock.nowMs();
    read("FE08");
    // RTS stays up through the pause.
    EXPECT_EQ(port.rtsLog().last(), qMakePair(start + 10 + 24, false));
    // A complete reply with a bad CRC still gets the pause. The read with no reply does not, which
    // leaves two sleeps of 24 ms.
    port.queueReply(corrupt(replyTo(frameFor("1234", "P", "7"), 7)), 10);
    keep(link.ComTransact(row("1234"), "7", "P"));
    EXPECT_EQ(last.error, FrameError::Checksum);
    clock.advance(1000);
    read("FE08"); // no reply: no pause
    EXPECT_EQ(clock.sleeps(), (std::vector<int>{24, 24}));
}

TEST_F(LinkTest, WriteFailureEndsTheExchangeAtOnce)
{
    // A failed write ends the exchange with WriteFailed before any time passes and with RTS low.
    port.injectError(FakeSerialPort::Operation::Write);
    const qint64 start = clock.nowMs();
    EXPECT_EQ(read("FE08"), 0u);
    EXPECT_EQ(last.error, FrameError::WriteFailed);
    EXPECT_EQ(clock.nowMs(), start);
    EXPECT_FALSE(port.rts());
}

TEST_F(LinkTest, UnframeableRequestsSendNothing)
{
    // Row -1 and a ComNo that is not hexadecimal both fail before anything is written.
    EXPECT_EQ(keep(link.ComTransact(-1, QString(), "R")), 0u);
    EXPECT_FALSE(last.ok());
    store.definition(row("1234")).ComNo = "12G4";
    EXPECT_EQ(keep(link.ComTransact(store.FindComNoRow("1234"), QString(), "R")), 0u);
    EXPECT_EQ(last.error, FrameError::BadComNo);
    EXPECT_TRUE(port.writes().isEmpty());
    // After closePort, a read fails with PortClosed.
    link.closePort();
    EXPECT_EQ(read("FE08"), 0u);
    EXPECT_EQ(last.error, FrameError::PortClosed);
}

// ---- Late replies ------------------------------------------------------------

TEST_F(LinkTest, LateReplyIsNeverTakenForTheNextRequest)
{
    for (Protocol protocol : {Protocol::Maker, Protocol::Modbus}) {
        SCOPED_TRACE(int(protocol));
        use(protocol);
        clock.advance(1000);
        // FE08 answers 150 ms too late; 0000 answers in time right after.
        port.queueReply(replyTo(frameFor("FE08"), 111), 350);
        port.queueReply(replyTo(frameFor("0000"), 7), 10);
        EXPECT_EQ(read("FE08"), 0u);
        EXPECT_FALSE(last.ok());
        EXPECT_EQ(read("0000"), 7u);
        EXPECT_TRUE(last.ok()) << frameErrorText(last.error).toStdString();
        EXPECT_EQ(port.queuedBytes() + port.pendingBytes(), 0);
    }
}

TEST_F(LinkTest, LateReplyOfTheSameNumberIsNotTakenEither)
{
    // Even a late answer that would pass every check belongs to the old request.
    port.queueReply(replyTo(frameFor("FE08"), 111), 205);
    // This reply lands at 205 ms, just past the time-out, and matches FE08 in every field. The
    // second read must still return 222, not 111.
    port.queueReply(replyTo(frameFor("FE08"), 222), 10);
    read("FE08");
    EXPECT_EQ(read("FE08"), 222u);
}

TEST_F(LinkTest, DrainIsBoundedByOneTimeOut)
{
    // The drain after a silent failure lasts at most 201 ms, so the next read finishes 201 ms plus
    // its own 10 ms later.
    read("FE08"); // nothing ever comes
    const qint64 failedAt = clock.nowMs();
    port.queueReply(replyTo(frameFor("0000"), 7), 10);
    EXPECT_EQ(read("0000"), 7u);
    EXPECT_EQ(clock.nowMs(), failedAt + 201 + 10);

    // A caller that comes back later than that does not wait at all.
    read("FE08");
    clock.advance(500);
    const qint64 later = clock.nowMs();
    port.queueReply(replyTo(frameFor("0000"), 7), 10);
    EXPECT_EQ(read("0000"), 7u);
    EXPECT_EQ(clock.nowMs(), later + 10);
}

TEST_F(LinkTest, DrainEndsWhenAnEndedReplyIsFollowedBySilence)
{
    // The corrupt reply has ended by 5 ms, so the drain stops after the quiet time rather than a
    // whole time-out.
    port.queueReply(corrupt(replyTo(frameFor("FE08"), 1)), 5);
    read("FE08");
    const qint64 failedAt = clock.nowMs();
    port.queueReply(replyTo(frameFor("0000"), 7), 10);
    EXPECT_EQ(read("0000"), 7u);
    // Only the quiet time (20 ms plus FrameGap 0 for the maker's link) was spent.
    EXPECT_EQ(clock.nowMs(), failedAt + CommLink::kQuietMs + link.settings().FrameGap() + 1 + 10);
}

TEST_F(LinkTest, GarbageTrailingALateReplyIsDrainedUntilQuiet)
{
    read("FE08");
    const qint64 failedAt = clock.nowMs();
    // Garbage arrives at 40 ms and 55 ms after the failure, and the drain lasts until a quiet time
    // has passed since the last byte at 55 ms.
    port.feedReceived(hex("0102030405"), failedAt + 40);
    port.feedReceived(hex("0607"), failedAt + 55);
    port.queueReply(replyTo(frameFor("0000"), 7), 10);
    EXPECT_EQ(read("0000"), 7u);
    EXPECT_EQ(clock.nowMs(), failedAt + 55 + CommLink::kQuietMs + link.settings().FrameGap() + 1 + 10);
}

TEST_F(LinkTest, AReplyBegunInsideTheDrainWindowIsDrainedToItsEnd)
{
    // The late reply starts just before the window closes and ends after it.
    read("FE08");
    const qint64 failedAt = clock.nowMs();
    const QByteArray late = replyTo(frameFor("FE08"), 111);
    // The late reply starts at 198 ms, inside the 201 ms window, and ends at 212 ms. The drain
    // follows it to its end and then waits the quiet time.
    port.feedReceived(late.left(3), failedAt + 198);
    port.feedReceived(late.mid(3), failedAt + 212);
    port.queueReply(replyTo(frameFor("0000"), 7), 10);
    EXPECT_EQ(read("0000"), 7u);
    EXPECT_TRUE(last.ok()) << frameErrorText(last.error).toStdString();
    EXPECT_EQ(clock.nowMs(), failedAt + 212 + CommLink::kQuietMs + link.settings().FrameGap() + 1 + 10);
}

// ---- The indicator ---------------------------------------------------------

TEST_F(LinkTest, IndicatorShowsExchangingUntilTheTimerFires)
{
    std::vector<int> images;
    // The recorded images are Exchanging, Good, Exchanging, NoLink, which shows up as 2, 1, 2, 0.
    QObject::connect(&link.indicator(), &LinkIndicator::imageChanged, [&](int i) { images.push_back(i); });
    const qint64 start = clock.nowMs();
    port.queueReply(replyTo(frameFor("FE08"), 1), 20);
    read("FE08");
    EXPECT_EQ(link.indicator().image(), LinkIndicator::Exchanging);
    EXPECT_TRUE(link.indicator().timerActive());
    // The timer is due 300 ms after the exchange began. At 299 ms, onTimer returns false and
    // changes nothing. At 300 ms, it shows Good and stops.
    clock.setNow(start + 299);
    EXPECT_FALSE(link.indicator().onTimer());
    EXPECT_EQ(link.indicator().image(), LinkIndicator::Exchanging);
    clock.setNow(start + 300);
    EXPECT_TRUE(link.indicator().onTimer());
    EXPECT_EQ(link.indicator().image(), LinkIndicator::Good);
    EXPECT_FALSE(link.indicator().timerActive());

    // Each exchange restarts the timer from its own beginning.
    port.queueReply(replyTo(frameFor("FE08"), 1), 20);
    const qint64 second = clock.nowMs();
    read("FE08");
    EXPECT_EQ(link.indicator().timerDueMs(), second + 300);

    // The failed read sets NoLink and stops the timer, so a later onTimer returns false and leaves
    // NoLink.
    read("FE08"); // fails
    clock.advance(1000);
    EXPECT_FALSE(link.indicator().onTimer());
    EXPECT_EQ(link.indicator().image(), LinkIndicator::NoLink);
    EXPECT_EQ(images, (std::vector<int>{2, 1, 2, 0}));
}

// ---- Identification and display read ----------------------------------------

TEST_F(LinkTest, ComTransactByNumberUsesTheIdentificationFrames)
{
    // ComTransactByNumber takes a ComNo string rather than a row. It leaves the indicator as it
    // was.
    use(Protocol::Maker, {true, false, 4}); // the inverter number is never sent here
    port.queueReply(withSum(hex("2F52FB070041")), 6);
    EXPECT_EQ(keep(link.ComTransactByNumber("FB07", QString(), false, "R")), 65u);
    EXPECT_EQ(port.writes().last(), hex("2F52FB0783"));
    EXPECT_EQ(link.indicator().image(), LinkIndicator::NoLink); // untouched

    // Baud index 3 gives the 3 ms pause after the MODBUS reply.
    use(Protocol::Modbus, {}, 3);
    port.queueReply(withCrc(hex("FB030201B0")), 6);
    EXPECT_EQ(keep(link.ComTransactByNumber("FB72", QString(), true, "R")), 432u);
    EXPECT_EQ(clock.sleeps(), std::vector<int>{3});

    clock.advance(1000);
    port.queueReply(withCrc(hex("FB030201B0")), 6);
    // The full reply queued first answers FB72. The reply one byte short answers FB05, which then
    // times out.
    port.queueReply(withCrc(hex("FB0302FFFF")).left(6), 6); // one byte short
    EXPECT_EQ(keep(link.ComTransactByNumber("FB72", QString(), true, "R")), 432u);
    EXPECT_EQ(keep(link.ComTransactByNumber("FB05", QString(), true, "R")), 0u);
    EXPECT_FALSE(last.ok());
    EXPECT_EQ(last.error, FrameError::Timeout);
}

TEST_F(LinkTest, ComTransactByNumberWriteFailureClosesThePort)
{
    // Unlike ComTransact, a write failure here prompts with the write time-out text and closes the
    // port.
    port.injectError(FakeSerialPort::Operation::Write);
    prompter.expect("Timeout Error (WriteFile).");
    EXPECT_EQ(keep(link.ComTransactByNumber("FB91", "762", false, "P")), 0u);
    EXPECT_FALSE(last.ok());
    EXPECT_FALSE(link.isPortOpen());
    EXPECT_EQ(prompter.asked().back().caption, "Tarvel");
}

TEST_F(LinkTest, DetectTransactOnItsOwnLine)
{
    use(Protocol::Maker, {true, false, 7}); // the stored number plays no part in detection
    // OpenDetectPort opens its own line at baud index 3, which is configured as 9600 8N1.
    ASSERT_TRUE(link.OpenDetectPort("/dev/ttyS0", 3, 0));
    EXPECT_EQ(FakeSerialPort::describe(port.lineSettings()), "9600 8N1");
    port.queueReply(withSum(hex("2F52FE080102")), 150);
    ExchangeResult r = link.DetectTransact("FE08", QString(), "R", Protocol::Maker);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.value, 0x0102u);
    EXPECT_EQ(port.writes().last(), hex("2F52FE0887"));

    // The fixed 200 ms, and the pause of the probed line's baud rate (9600: 3 ms).
    port.queueReply(withCrc(hex("FB03020005")), 199);
    r = link.DetectTransact("FE08", QString(), "R", Protocol::Modbus);
    EXPECT_EQ(r.value, 5u);
    EXPECT_EQ(clock.sleeps(), std::vector<int>{3});
    port.queueReply(withCrc(hex("FB03020005")), 201);
    EXPECT_FALSE(link.DetectTransact("FE08", QString(), "R", Protocol::Modbus).ok());

    // The header-less twin goes out at once, without waiting for the line to settle.
    const qint64 before = clock.nowMs();
    // The extra true sends the header-less frame. RTS is raised at the very moment of the call,
    // with no quiet wait.
    keep(link.DetectTransact("0000", QString(), "R", Protocol::Modbus, true));
    EXPECT_EQ(port.writes().last(), hex("030000000101B8"));
    EXPECT_EQ(port.rtsLog().at(port.rtsLog().size() - 2), qMakePair(before, true));
}

TEST_F(LinkTest, DisplayReadBothProtocols)
{
    use(Protocol::Maker, {true, false, 2});
    // The long maker's reply may take up to twice the time-out.
    port.queueReply(withSum(hex("2F0252FC103F06DB5B000000008102")), 390);
    std::optional<DisplayData> d = link.DisplayRead();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->display[0], 0x3F);
    EXPECT_EQ(d->status[0], 0x81);
    EXPECT_EQ(link.indicator().image(), LinkIndicator::Good);

    use(Protocol::Modbus);
    port.queueReply(withCrc(hex("FB030A3F06DB5B000000008102")), 390);
    // The same 390 ms delay that the maker's long reply is allowed fails the MODBUS display read
    // and leaves the indicator at NoLink.
    EXPECT_FALSE(link.DisplayRead());
    EXPECT_EQ(link.indicator().image(), LinkIndicator::NoLink);
}

} // namespace
