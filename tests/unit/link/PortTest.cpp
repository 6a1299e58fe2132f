/*
 * Tests the serial port classes against a pseudo-terminal pair: the port opens the slave side
 * while the test plays the far end on the master fd. The cases cover bytes passing untouched by
 * terminal processing, waitForBytes deadlines and partial data, discardInput, how configure
 * reaches termios, exclusive open, and a latency-timer warning read from a fake sys tree.
 * availableSerialDevices is checked against fake sys and dev trees, SystemSerialPort on choosing
 * the pty implementation, and PtyPair on creating and removing its symbolic link. Timing checks
 * use SystemClock, the same clock the ports are given.
 */
#include "link/PortDiscovery.h"
#include "link/PosixSerialPort.h"
#include "link/PtyPair.h"
#include "link/PtySerialPort.h"
#include "link/SystemSerialPort.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

using namespace tarvel;

namespace {

// What the peer on the master side received within the time limit.
QByteArray readMaster(int fd, int count, int timeoutMs = 1000)
{
    QByteArray got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // A negative remainder means the deadline has passed; the loop stops with whatever has
        // come.
        if (left.count() < 0)
            break;
        pollfd p{fd, POLLIN, 0};
        // The extra millisecond keeps the timeout above 0 when less than 1 ms is left, since poll
        // with 0 returns at once; timeouts and errors loop back to the deadline check.
        if (::poll(&p, 1, int(left.count()) + 1) <= 0)
            continue;
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, qsizetype(n));
    }
    return got;
}

void writeMaster(int fd, const QByteArray& bytes)
{
    // ASSERT only leaves this helper, so the calling test records the failure and carries on.
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
}

Clock& testClock()
{
    // A SystemClock that outlives any single test, for ports built in a test body that take a
    // Clock reference.
    static SystemClock systemClock;
    return systemClock;
}

double cpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    // User and system time are summed so that a busy wait shows up whichever side spends it.
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class PtyPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts with the slave open at 38400 8E1; a later test shows that only the pty
        // port accepts such parity on a pseudo-terminal.
        QString error;
        ASSERT_TRUE(pair.open(&error)) << error.toStdString();
        ASSERT_TRUE(port.open(pair.slavePath())) << port.errorString().toStdString();
        ASSERT_TRUE(port.configure({38400, 8, Parity::Even, 1})) << port.errorString().toStdString();
    }

    PtyPair pair;
    SystemClock clock;
    // port is declared after clock, so it is built with a clock that already exists.
    PtySerialPort port{clock};
};

TEST_F(PtyPortTest, BytesTravelBothWays)
{
    const QByteArray request = QByteArray::fromHex("2f52fe0887");
    ASSERT_TRUE(port.write(request)) << port.errorString().toStdString();
    EXPECT_EQ(readMaster(pair.masterFd(), request.size()), request);

    // Octets a cooked terminal would change or swallow: CR, NL, XON/XOFF, ^C.
    const QByteArray reply = QByteArray::fromHex("0d0a1113037fff");
    writeMaster(pair.masterFd(), reply);
    // The deadline is absolute, taken from the same clock, and the result is the number of bytes
    // the port holds.
    EXPECT_EQ(port.waitForBytes(reply.size(), clock.nowMs() + 1000), reply.size());
    // read takes at most the count asked for and keeps the rest for later reads.
    EXPECT_EQ(port.read(3), reply.left(3));
    EXPECT_EQ(port.bytesAvailable(), reply.size() - 3);
    EXPECT_EQ(port.read(32), reply.mid(3));
    EXPECT_EQ(port.bytesAvailable(), 0);
}

TEST_F(PtyPortTest, WaitEndsAtDeadlineWithThePartialReplyAndWithoutSpinning)
{
    writeMaster(pair.masterFd(), QByteArray::fromHex("2f5200"));
    const qint64 start = clock.nowMs();
    const double cpuStart = cpuSeconds();
    // Seven bytes are asked for but only three arrive, so the wait runs to the deadline and
    // returns the three it has.
    EXPECT_EQ(port.waitForBytes(7, start + 150), 3);
    const qint64 elapsed = clock.nowMs() - start;
    // The lower bound proves the deadline was honoured; the upper bound only catches a hang.
    EXPECT_GE(elapsed, 150);
    EXPECT_LT(elapsed, 1000);
    // Bytes already queued must not make the wait return at once over and over.
    EXPECT_LT(cpuSeconds() - cpuStart, 0.05);
    // Bytes taken in during the wait stay readable afterwards.
    EXPECT_EQ(port.read(32), QByteArray::fromHex("2f5200"));
}

TEST_F(PtyPortTest, WaitReturnsAsSoonAsTheLastPieceArrives)
{
    const int master = pair.masterFd();
    writeMaster(master, QByteArray::fromHex("2f5200"));
    // The rest arrives 30 ms later from another thread, long before the five-second deadline.
    std::thread late([master] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const QByteArray rest = QByteArray::fromHex("01000081");
        (void)!::write(master, rest.constData(), size_t(rest.size()));
    });
    const qint64 start = clock.nowMs();
    const qint64 got = port.waitForBytes(7, start + 5000);
    const qint64 elapsed = clock.nowMs() - start;
    late.join();
    EXPECT_EQ(got, 7);
    // Far below the deadline: the wait must wake when the last bytes arrive instead of sleeping
    // until the deadline.
    EXPECT_LT(elapsed, 2000);
    EXPECT_EQ(port.read(32), QByteArray::fromHex("2f520001000081"));
}

TEST_F(PtyPortTest, DiscardInputDropsQueuedAndAlreadyTakenBytes)
{
    writeMaster(pair.masterFd(), QByteArray::fromHex("aabbcc"));
    EXPECT_EQ(port.waitForBytes(3, clock.nowMs() + 1000), 3); // now held by the port itself
    writeMaster(pair.masterFd(), QByteArray::fromHex("dd"));
    EXPECT_EQ(port.waitForBytes(4, clock.nowMs() + 1000), 4);
    // Both the bytes the port already holds and any still queued in the kernel must go.
    port.discardInput();
    EXPECT_EQ(port.bytesAvailable(), 0);
    // Only bytes written after the discard are seen.
    writeMaster(pair.masterFd(), QByteArray::fromHex("0102"));
    EXPECT_EQ(port.waitForBytes(2, clock.nowMs() + 1000), 2);
    EXPECT_EQ(port.read(32), QByteArray::fromHex("0102"));
}

TEST_F(PtyPortTest, LineSettingsReachTheOtherEnd)
{
    struct Case {
        LineSettings settings;
        speed_t speed;
    };
    const Case cases[] = {
        {{1200, 8, Parity::None, 1}, B1200},
        {{9600, 7, Parity::Even, 1}, B9600},
        {{19200, 8, Parity::Odd, 2}, B19200},
        {{38400, 8, Parity::Even, 1}, B38400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.baudRate);
        // For each case the settings are read back through the master fd, and lineSettings must
        // report what configure was given.
        ASSERT_TRUE(port.configure(c.settings)) << port.errorString().toStdString();
        // Through the master the simulator sees the slave's settings.
        termios t{};
        ASSERT_EQ(::tcgetattr(pair.masterFd(), &t), 0);
        EXPECT_EQ(::cfgetospeed(&t), c.speed);
        EXPECT_EQ(bool(t.c_cflag & CSTOPB), c.settings.stopBits == 2);
        // Raw mode: no line editing, echo or signal characters, and no software flow control or CR
        // translation on input.
        EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
        EXPECT_FALSE(t.c_iflag & (IXON | ICRNL));
        const LineSettings now = port.lineSettings();
        EXPECT_EQ(now.baudRate, c.settings.baudRate);
        EXPECT_EQ(now.dataBits, c.settings.dataBits);
        EXPECT_EQ(now.parity, c.settings.parity);
    }
    // A rate with no termios constant fails, and the error names the rate.
    EXPECT_FALSE(port.configure({12345, 8, Parity::None, 1}));
    EXPECT_TRUE(port.errorString().contains(QStringLiteral("12345")));
}

// The same device through both classes: the pty port lets the kernel's
// refusals of parity, data bits and modem lines pass, the real port does not.
TEST_F(PtyPortTest, OnlyThePtyPortToleratesTheKernelsRefusals)
{
    EXPECT_TRUE(port.setRts(true)) << port.errorString().toStdString();
    EXPECT_TRUE(port.setRts(false));
    // The pty port is closed first, because open is exclusive.
    port.close();

    PosixSerialPort real(clock);
    ASSERT_TRUE(real.open(pair.slavePath())) << real.errorString().toStdString();
    EXPECT_TRUE(real.configure({9600, 8, Parity::None, 1})) << real.errorString().toStdString();
    // Where the pty port lets the kernel's refusal pass, PosixSerialPort fails and names the
    // device path.
    EXPECT_FALSE(real.configure({9600, 8, Parity::Even, 1}));
    EXPECT_TRUE(real.errorString().contains(pair.slavePath()));
    EXPECT_FALSE(real.configure({9600, 7, Parity::None, 1}));
    EXPECT_FALSE(real.setRts(true));
}

TEST_F(PtyPortTest, OpenIsExclusiveUntilClosed)
{
    PtySerialPort second(clock);
    // While port holds the slave, a second open fails, stays closed and leaves a message.
    EXPECT_FALSE(second.open(pair.slavePath()));
    EXPECT_FALSE(second.isOpen());
    EXPECT_FALSE(second.errorString().isEmpty());
    port.close();
    EXPECT_TRUE(second.open(pair.slavePath())) << second.errorString().toStdString();
}

TEST(PosixSerialPortTest, RefusesWhatIsNotASerialDevice)
{
    SystemClock clock;
    PosixSerialPort port(clock);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A regular file is refused as not a serial device, and a missing path fails as well.
    EXPECT_FALSE(port.open(file));
    EXPECT_TRUE(port.errorString().contains(QStringLiteral("not a serial device")));
    EXPECT_FALSE(port.open(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(port.isOpen());
    // A port that never opened refuses writes, and waitForBytes returns 0.
    EXPECT_FALSE(port.write("x"));
    EXPECT_EQ(port.waitForBytes(1, clock.nowMs() + 1000), 0);
}

void writeFile(const QString& path, const QByteArray& text)
{
    // Parent directories are made first so a fake sys or dev tree can be laid down one file at a
    // time.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(PosixSerialPortTest, WarnsOnceAboutASlowUsbLatencyTimer)
{
    PtyPair pair;
    ASSERT_TRUE(pair.open());
    const QString name = QFileInfo(pair.slavePath()).fileName();
    // Each pass lays down a fresh sys tree with one timer value: 16 must give a warning that
    // mentions 16 ms, and 1 must give none.
    for (const auto& [timer, warned] : {std::pair{QByteArray("16\n"), true}, std::pair{QByteArray("1\n"), false}}) {
        QTemporaryDir sys;
        writeFile(sys.filePath(QStringLiteral("class/tty/") + name + QStringLiteral("/device/latency_timer")), timer);
        SystemClock clock;
        // The second argument points the port at this fake sys root for its latency-timer lookup.
        PtySerialPort port(clock, sys.path());
        ASSERT_TRUE(port.open(pair.slavePath()));
        port.close();
        // After two opens there must still be exactly one warning.
        ASSERT_TRUE(port.open(pair.slavePath()));
        ASSERT_EQ(port.warnings().size(), warned ? 1 : 0);
        if (warned) {
            EXPECT_TRUE(port.warnings().first().contains(QStringLiteral("16 ms")));
        }
    }
}

TEST(PortDiscoveryTest, ListsRealSerialDevicesInAStableOrder)
{
    QTemporaryDir root;
    const QString sys = root.filePath(QStringLiteral("sys"));
    const QString dev = root.filePath(QStringLiteral("dev"));
    struct Entry {
        const char* name;
        bool device;
        const char* uartType; // nullptr: no "type" file
        bool node;
    };
    // A device counts only if it has a device directory and a dev node, a serial name rather than
    // a console one such as tty1, and either no type file or a type other than 0.
    const Entry entries[] = {
        {"ttyUSB1", true, nullptr, true}, {"ttyS10", true, "4", true}, {"ttyACM0", true, nullptr, true},
        {"ttyS1", true, "0", true},       // placeholder without a UART
        {"ttyS0", true, "4", true},       {"ttyUSB0", true, nullptr, true},
        {"tty1", true, nullptr, true},    // a console, not a serial port
        {"ttyS2", false, "4", true},      // no device behind it
        {"ttyUSB7", true, nullptr, false}, // no node in /dev
    };
    for (const Entry& e : entries) {
        const QString dir = sys + QStringLiteral("/class/tty/") + QLatin1String(e.name);
        QDir().mkpath(dir);
        if (e.device)
            QDir().mkpath(dir + QStringLiteral("/device"));
        if (e.uartType)
            writeFile(dir + QStringLiteral("/type"), e.uartType);
        if (e.node)
            writeFile(dev + QLatin1Char('/') + QLatin1String(e.name), {});
    }
    // ttyS comes first, then ttyUSB, then ttyACM, each in numeric order, so ttyS10 follows ttyS0
    // and ttyUSB1 follows ttyUSB0.
    const QStringList expected = {dev + "/ttyS0", dev + "/ttyS10", dev + "/ttyUSB0", dev + "/ttyUSB1", dev + "/ttyACM0"};
    EXPECT_EQ(availableSerialDevices(sys, dev), expected);
    // A sys root that does not exist gives an empty list, not an error.
    EXPECT_TRUE(availableSerialDevices(root.filePath(QStringLiteral("nothing")), dev).isEmpty());
}

TEST(SystemSerialPortTest, TakesThePtyPortOnlyForAPseudoTerminal)
{
    PtyPair pair;
    ASSERT_TRUE(pair.open());
    EXPECT_TRUE(PtySerialPort::isPseudoTerminal(pair.slavePath()));
    EXPECT_FALSE(PtySerialPort::isPseudoTerminal(QStringLiteral("/dev/null")));

    // On a pseudo-terminal SystemSerialPort uses the pty implementation, so parity and RTS succeed
    // here.
    SystemSerialPort port(testClock());
    ASSERT_TRUE(port.open(pair.slavePath())) << port.errorString().toStdString();
    EXPECT_TRUE(port.isPseudoTerminal());
    EXPECT_TRUE(port.configure({9600, 8, Parity::Odd, 1})) << port.errorString().toStdString();
    EXPECT_TRUE(port.setRts(true));
    EXPECT_TRUE(port.write("ok"));
    EXPECT_EQ(readMaster(pair.masterFd(), 2), "ok");

    // A failed open on the same object leaves it closed and no longer flagged as a
    // pseudo-terminal.
    EXPECT_FALSE(port.open(QStringLiteral("/dev/null")));
    EXPECT_FALSE(port.isPseudoTerminal());
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(port.errorString().contains(QStringLiteral("not a serial device")));
}

TEST(PtyPairTest, LinksTheSlaveAndRemovesOnlyItsOwnLink)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("inverter"));
    const QString plain = dir.filePath(QStringLiteral("plain"));
    writeFile(plain, "keep");
    {
        PtyPair pair;
        ASSERT_TRUE(pair.open());
        QString error;
        // linkSlave makes a symbolic link that resolves to the slave, and the link itself passes
        // isPseudoTerminal.
        ASSERT_TRUE(pair.linkSlave(link, &error)) << error.toStdString();
        EXPECT_EQ(QFileInfo(link).canonicalFilePath(), QFileInfo(pair.slavePath()).canonicalFilePath());
        EXPECT_TRUE(PtySerialPort::isPseudoTerminal(link));
        // An existing regular file is never replaced; linkSlave fails and says why.
        EXPECT_FALSE(pair.linkSlave(plain, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("not a symbolic link")));

        // A second pair takes the link over; the first must then leave it be.
        PtyPair other;
        ASSERT_TRUE(other.open());
        ASSERT_TRUE(other.linkSlave(link));
        // Closing the first pair leaves the link alone, because it now points to the other pair's
        // slave.
        pair.close();
        EXPECT_EQ(QFileInfo(link).canonicalFilePath(), QFileInfo(other.slavePath()).canonicalFilePath());
    }
    // Leaving the scope destroys both pairs; the pair that owns the link removes it, and the plain
    // file keeps its contents.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "keep");
}

} // namespace
