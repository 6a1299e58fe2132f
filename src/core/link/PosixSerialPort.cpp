/*
 * Drives a Linux serial device through a nonblocking descriptor: open() takes the device
 * exclusively and records its current line settings, configure() sets raw mode and checks what the
 * driver accepted, and write() and waitForBytes() wait with poll against deadlines taken from the
 * Clock. drainDriver() moves received bytes into m_pending; bytesAvailable(), read() and
 * waitForBytes() call it first, so bytes come out in arrival order. The character time from
 * m_settings sizes the write deadlines. Errors are kept as text in m_error, which most calls clear
 * first.
 */
#include "link/PosixSerialPort.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace tarvel {

namespace {

// Bytes taken from the driver but not yet read are capped so that a device
// that floods the line cannot grow the buffer without bound.
constexpr qint64 kMaxPending = 64 * 1024;
// Besides the wire time of its bytes, a write may take this long before it
// counts as stuck.
constexpr qint64 kWriteGraceMs = 1000;

struct BaudCode {
    int rate;
    speed_t code;
};

// Only rates in this table can be configured; speedRate maps a code back and yields 0 for one not
// listed.
constexpr BaudCode kBaudCodes[] = {
    {50, B50}, {75, B75}, {110, B110}, {134, B134}, {150, B150}, {200, B200}, {300, B300},
    {600, B600}, {1200, B1200}, {1800, B1800}, {2400, B2400}, {4800, B4800}, {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
    {460800, B460800}, {500000, B500000}, {576000, B576000}, {921600, B921600},
    {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000}, {2000000, B2000000},
};

// Returns false and leaves code untouched when the rate is not in the table, e.g. 14400.
bool speedCode(int rate, speed_t* code)
{
    for (const BaudCode& b : kBaudCodes) {
        if (b.rate == rate) {
            *code = b.code;
            return true;
        }
    }
    return false;
}

int speedRate(speed_t code)
{
    for (const BaudCode& b : kBaudCodes) {
        if (b.code == code)
            return b.rate;
    }
    return 0;
}

// Values outside 5..8 would give CS8, but configure() rejects them before calling this.
tcflag_t sizeFlag(int dataBits)
{
    switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

// At most 64 bytes are read; a file that cannot be opened gives an empty string.
QString readSysValue(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.read(64)).trimmed();
}

} // namespace

PosixSerialPort::PosixSerialPort(Clock& clock, QString sysRoot) : m_clock(clock), m_sysRoot(std::move(sysRoot)) {}

PosixSerialPort::~PosixSerialPort()
{
    close();
}

// Time of one character on the wire. Example: 9600 bit/s, 8 data bits, even parity, 1 stop bit
// gives 1 + 8 + 1 + 1 = 11 bits, 11e6 / 9600 ≈ 1145.8 µs. A baud rate of 0, as open() stores for
// an unlisted speed, gives 0.
double PosixSerialPort::characterMicroseconds(const LineSettings& settings)
{
    if (settings.baudRate <= 0)
        return 0.0;
    // Stop bits 3 stand for one and a half.
    const double stop = settings.stopBits == 3 ? 1.5 : settings.stopBits;
    const double bits = 1 + settings.dataBits + (settings.parity == Parity::None ? 0 : 1) + stop;
    return bits * 1e6 / settings.baudRate;
}

// Always returns false so callers can write return fail(...); err is passed in because a close()
// in between may change errno.
bool PosixSerialPort::fail(const QString& what, int err)
{
    m_error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
    return false;
}

bool PosixSerialPort::open(const QString& device)
{
    // Reopening releases the previous device first, with its lock and pending bytes.
    close();
    m_error.clear();
    m_device = device;
    if (device.isEmpty()) {
        m_error = QStringLiteral("No serial device given");
        return false;
    }

    const QByteArray path = QFile::encodeName(device);
    // Nonblocking so no read or write can hang; every wait goes through poll with a deadline.
    // O_NOCTTY keeps the device from becoming the controlling terminal.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(QStringLiteral("Cannot open %1").arg(device), errno);
    if (!::isatty(fd)) {
        ::close(fd);
        m_error = QStringLiteral("%1 is not a serial device").arg(device);
        return false;
    }
    // The lock keeps out other instances of this program, TIOCEXCL any other
    // program that opens the device after us.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        // EWOULDBLOCK from a nonblocking flock means another holder, so it is reported as busy.
        return fail(QStringLiteral("Cannot open %1").arg(device), err == EWOULDBLOCK ? EBUSY : err);
    }
    if (::ioctl(fd, TIOCEXCL) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(QStringLiteral("Cannot open %1 exclusively").arg(device), err);
    }
    m_fd = fd;
    m_pending.clear();

    // Records the driver's present settings so write() can size its deadline before configure()
    // runs; if tcgetattr fails, m_settings keeps its earlier value.
    termios t{};
    if (::tcgetattr(m_fd, &t) == 0) {
        // An output speed missing from the table gives 0, and with it a character time of 0.
        m_settings.baudRate = speedRate(::cfgetospeed(&t));
        switch (t.c_cflag & CSIZE) {
        case CS5: m_settings.dataBits = 5; break;
        case CS6: m_settings.dataBits = 6; break;
        case CS7: m_settings.dataBits = 7; break;
        default: m_settings.dataBits = 8; break;
        }
        m_settings.parity = !(t.c_cflag & PARENB) ? Parity::None : (t.c_cflag & PARODD) ? Parity::Odd : Parity::Even;
        m_settings.stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
    }

    // Neither step can make open() fail: one only tries to shorten reply delays, the other may add
    // a warning.
    setLowLatency();
    checkLatencyTimer();
    return true;
}

void PosixSerialPort::close()
{
    if (m_fd < 0)
        return;
    // An exclusive flag left behind would keep the device busy for the next
    // open while another process still holds it (the simulator holds its pty).
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
    // Bytes already taken from the closed device are dropped with it.
    m_pending.clear();
}

bool PosixSerialPort::configure(const LineSettings& settings)
{
    m_error.clear();
    if (!isOpen()) {
        m_error = QStringLiteral("The port is not open");
        return false;
    }
    speed_t speed;
    if (!speedCode(settings.baudRate, &speed)) {
        m_error = QStringLiteral("Unsupported baud rate %1").arg(settings.baudRate);
        return false;
    }
    if (settings.dataBits < 5 || settings.dataBits > 8) {
        m_error = QStringLiteral("Unsupported number of data bits %1").arg(settings.dataBits);
        return false;
    }

    termios t{};
    if (::tcgetattr(m_fd, &t) != 0)
        return fail(QStringLiteral("Cannot read the line settings of %1").arg(m_device), errno);

    // Raw mode: no input translation, flow control, parity checking, output processing, echo, line
    // editing or signals, so every byte passes unchanged.
    t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    // CREAD enables the receiver; CLOCAL ignores the modem control lines.
    t.c_cflag |= CREAD | CLOCAL | sizeFlag(settings.dataBits);
    if (settings.parity != Parity::None)
        t.c_cflag |= PARENB | (settings.parity == Parity::Odd ? PARODD : 0);
    // POSIX knows one or two stop bits; 1.5 is what two means at 5 data bits.
    if (settings.stopBits != 1)
        t.c_cflag |= CSTOPB;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);

    // On a pty the kernel silently drops parity and forces 8 data bits, and the
    // C library reports that as EINVAL after the rest has been applied; the
    // read-back below still checks everything else.
    if (::tcsetattr(m_fd, TCSANOW, &t) != 0 && !(errno == EINVAL && toleratesFramingRefusal()))
        return fail(QStringLiteral("Cannot write the line settings of %1").arg(m_device), errno);

    // tcsetattr succeeds when any part of the request was taken; only the
    // settings read back tell what the driver really did.
    termios back{};
    if (::tcgetattr(m_fd, &back) != 0)
        return fail(QStringLiteral("Cannot read the line settings of %1").arg(m_device), errno);
    const bool speedOk = ::cfgetispeed(&back) == speed && ::cfgetospeed(&back) == speed;
    // Only the CSTOPB bit is compared, so stop bits 2 and 3 both match once it is set.
    const bool stopOk = (back.c_cflag & CSTOPB) == (t.c_cflag & CSTOPB);
    const tcflag_t framing = CSIZE | PARENB | PARODD;
    // The second alternative accepts a driver that changed only PARODD while parity is off, where
    // that bit has no effect.
    const bool framingOk = (back.c_cflag & framing) == (t.c_cflag & framing)
        || (!(back.c_cflag & PARENB) && !(t.c_cflag & PARENB) && (back.c_cflag & CSIZE) == (t.c_cflag & CSIZE));
    // Speed and stop bits must always match; a framing mismatch passes only when
    // toleratesFramingRefusal() allows it.
    if (!speedOk || !stopOk || (!framingOk && !toleratesFramingRefusal())) {
        m_error = QStringLiteral("%1 refused the line settings (%2 bit/s, %3 data bits, parity %4, %5 stop bits)")
                      .arg(m_device)
                      .arg(settings.baudRate)
                      .arg(settings.dataBits)
                      .arg(settings.parity == Parity::None ? QStringLiteral("none")
                               : settings.parity == Parity::Even ? QStringLiteral("even")
                                                                  : QStringLiteral("odd"))
                      .arg(settings.stopBits);
        return false;
    }
    // Stored only after the read-back agrees, so the character time follows the line as it was
    // accepted.
    m_settings = settings;
    return true;
}

bool PosixSerialPort::setRts(bool on)
{
    m_error.clear();
    if (!isOpen()) {
        m_error = QStringLiteral("The port is not open");
        return false;
    }
    // Read-modify-write keeps the other modem lines as they are.
    int bits = 0;
    if (::ioctl(m_fd, TIOCMGET, &bits) == 0) {
        bits = on ? (bits | TIOCM_RTS) : (bits & ~TIOCM_RTS);
        if (::ioctl(m_fd, TIOCMSET, &bits) == 0)
            return true;
    }
    const int err = errno;
    // errno is that of whichever ioctl failed; when toleratesModemLineRefusal() holds, a device
    // without modem lines counts as success.
    if (toleratesModemLineRefusal() && (err == ENOTTY || err == EINVAL))
        return true;
    return fail(QStringLiteral("Cannot set RTS on %1").arg(m_device), err);
}

void PosixSerialPort::discardInput()
{
    if (isOpen())
        ::tcflush(m_fd, TCIFLUSH);
    // Bytes already taken into m_pending are dropped too, even when the port is closed.
    m_pending.clear();
}

void PosixSerialPort::discardOutput()
{
    if (isOpen())
        ::tcflush(m_fd, TCOFLUSH);
}

bool PosixSerialPort::write(const QByteArray& bytes)
{
    m_error.clear();
    if (!isOpen()) {
        m_error = QStringLiteral("The port is not open");
        return false;
    }
    // Deadline is the wire time plus the grace. Example: 8 bytes at 1145.8 µs each is ceil(9.17) =
    // 10 ms, so the deadline is now + 1010 ms.
    const qint64 wireMs = qint64(std::ceil(characterMicroseconds(m_settings) * bytes.size() / 1000.0));
    const qint64 deadline = m_clock.nowMs() + wireMs + kWriteGraceMs;
    qint64 offset = 0;
    while (offset < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + offset, size_t(bytes.size() - offset));
        if (n > 0) {
            offset += n;
            continue;
        }
        // EAGAIN or a write of 0 bytes means the driver's queue is full: wait for room, bounded by
        // the deadline.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return fail(QStringLiteral("Cannot write to %1").arg(m_device), errno);
        const qint64 remaining = deadline - m_clock.nowMs();
        if (remaining < 0) {
            m_error = QStringLiteral("Writing to %1 timed out").arg(m_device);
            return false;
        }
        pollfd p{m_fd, POLLOUT, 0};
        // The +1 lets poll sleep past the deadline when 0 ms remain, instead of returning at once
        // and looping until the clock moves; an interrupted poll just loops.
        if (::poll(&p, 1, int(std::min<qint64>(remaining + 1, INT_MAX))) < 0 && errno != EINTR)
            return fail(QStringLiteral("Cannot write to %1").arg(m_device), errno);
    }
    // write() returns only once the bytes have left, within the same deadline.
    return waitUntilSent(deadline);
}

bool PosixSerialPort::waitUntilSent(qint64 deadlineMs)
{
    // tcdrain cannot be given a deadline, so it runs only once the output
    // queue is empty and nothing but the UART's last characters remain.
    for (;;) {
        int queued = 0;
        // If TIOCOUTQ fails or reports an empty queue, the loop ends and tcdrain covers the rest.
        if (::ioctl(m_fd, TIOCOUTQ, &queued) != 0 || queued <= 0)
            break;
        const qint64 remaining = deadlineMs - m_clock.nowMs();
        if (remaining < 0) {
            m_error = QStringLiteral("Writing to %1 timed out").arg(m_device);
            return false;
        }
        const qint64 wireMs = qint64(std::ceil(characterMicroseconds(m_settings) * queued / 1000.0));
        // Sleeps about the wire time of what is queued, at least 1 ms and no later than the
        // deadline. Example: 20 bytes at 1145.8 µs sleep ceil(22.9) = 23 ms.
        m_clock.sleepMs(int(std::clamp<qint64>(wireMs, 1, remaining + 1)));
    }
    while (::tcdrain(m_fd) != 0) {
        if (errno != EINTR)
            return fail(QStringLiteral("Cannot write to %1").arg(m_device), errno);
    }
    return true;
}

bool PosixSerialPort::drainDriver()
{
    char buffer[512];
    // Reads until the driver has nothing more (EAGAIN) or m_pending holds kMaxPending; further
    // bytes then stay in the driver.
    while (m_pending.size() < kMaxPending) {
        const qint64 room = std::min<qint64>(qint64(sizeof buffer), kMaxPending - m_pending.size());
        const ssize_t n = ::read(m_fd, buffer, size_t(room));
        if (n > 0) {
            m_pending.append(buffer, qsizetype(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // A read of 0 means the other end hung up; false then ends the caller's wait.
        if (n == 0)
            m_error = QStringLiteral("%1 was closed at the other end").arg(m_device);
        else
            fail(QStringLiteral("Cannot read from %1").arg(m_device), errno);
        return false;
    }
    return true;
}

qint64 PosixSerialPort::waitForBytes(qint64 count, qint64 deadlineMs)
{
    if (!isOpen())
        return 0;
    // Waiting for more than m_pending can hold could never succeed, so the target is capped.
    count = std::min(count, kMaxPending);
    for (;;) {
        // A failed read leaves its reason in m_error; the caller gets whatever arrived before it.
        if (!drainDriver() || m_pending.size() >= count)
            return m_pending.size();
        const qint64 remaining = deadlineMs - m_clock.nowMs();
        if (remaining < 0)
            return m_pending.size();
        // The bytes already there have been taken out of the driver, so poll
        // sleeps until new ones arrive instead of returning at once.
        pollfd p{m_fd, POLLIN, 0};
        const int r = ::poll(&p, 1, int(std::min<qint64>(remaining + 1, INT_MAX)));
        if (r < 0 && errno != EINTR) {
            fail(QStringLiteral("Cannot wait on %1").arg(m_device), errno);
            return m_pending.size();
        }
        // POLLERR, POLLHUP or POLLNVAL without POLLIN means the device went away; with POLLIN the
        // next drainDriver() reads first.
        if (r > 0 && !(p.revents & POLLIN) && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            m_error = QStringLiteral("%1 is no longer there").arg(m_device);
            return m_pending.size();
        }
    }
}

qint64 PosixSerialPort::bytesAvailable()
{
    if (isOpen())
        drainDriver();
    return m_pending.size();
}

QByteArray PosixSerialPort::read(qint64 maxBytes)
{
    if (isOpen())
        drainDriver();
    // Asking for more than is pending returns what there is; a negative maxBytes returns nothing.
    const qint64 n = std::clamp<qint64>(maxBytes, 0, m_pending.size());
    QByteArray out = m_pending.left(qsizetype(n));
    m_pending.remove(0, qsizetype(n));
    return out;
}

void PosixSerialPort::setLowLatency()
{
    // Drivers that know the flag hand each received byte on at once instead of
    // batching; others refuse the request, which changes nothing.
    serial_struct info{};
    // Skipped when the driver cannot report its flags or already has the flag set.
    if (::ioctl(m_fd, TIOCGSERIAL, &info) != 0 || (info.flags & ASYNC_LOW_LATENCY))
        return;
    info.flags |= ASYNC_LOW_LATENCY;
    ::ioctl(m_fd, TIOCSSERIAL, &info);
}

void PosixSerialPort::checkLatencyTimer()
{
    // The canonical path resolves links to the kernel's tty name, which the sysfs path needs.
    const QString name = QFileInfo(QFileInfo(m_device).canonicalFilePath()).fileName();
    if (name.isEmpty() || m_warnedDevices.contains(name))
        return;
    const QString base = m_sysRoot + QStringLiteral("/class/tty/") + name + QStringLiteral("/device");
    // The file sits beside the tty's device link or one level up, depending on the driver.
    for (const QString& path : {base + QStringLiteral("/latency_timer"), base + QStringLiteral("/../latency_timer")}) {
        const QString text = readSysValue(path);
        if (text.isEmpty())
            continue;
        bool ok = false;
        const int ms = text.toInt(&ok);
        // The first readable value decides; each device name is warned about at most once per port
        // object, and 1 or an unparsable value gives no warning.
        if (ok && ms > 1) {
            m_warnedDevices.insert(name);
            m_warnings << QStringLiteral("The latency timer of the USB serial adapter %1 is %2 ms, which holds up "
                                         "every reply by up to that long; set it to 1 ms "
                                         "(echo 1 > /sys/bus/usb-serial/devices/%1/latency_timer).")
                              .arg(name)
                              .arg(ms);
        }
        return;
    }
}

} // namespace tarvel
