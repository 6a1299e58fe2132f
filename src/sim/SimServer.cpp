/*
 * Runs the simulated inverter on one serial file descriptor as a single-threaded ppoll loop that
 * also watches a signalfd. Incoming bytes are buffered with one arrival time each and cut into
 * requests by scanRequest. Each request is answered through SimResponder, passed through the
 * FaultPlan, and queued with a start time that follows the wire timing of the configured line.
 * transmit writes each queued byte once its time has come. Kept values are saved to the state file
 * after a delay and again on exit; SIGUSR1 raises a trip, and any other signal ends the loop.
 */
#include "SimServer.h"

#include "SimState.h"

#include "link/PosixSerialPort.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <csignal>
#include <poll.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace tarvel::sim {

namespace {

// A partial frame older than this (and at least four characters) is dropped:
// the requester has given up on it long ago.
constexpr qint64 kPartialFrameNs = 20'000'000;
// Written values are saved once the line has been quiet this long, so that a
// batch export does not rewrite the state file per parameter.
constexpr qint64 kSaveDelayNs = 200'000'000;
// Cap on the receive buffer; past it the oldest bytes are dropped and reported as ignored.
constexpr qsizetype kMaxReceived = 4096;
constexpr qint64 kDeliveryGroupNs = 1'000'000;

// Monotonic clock in nanoseconds, the time base of every ...Ns value here.
qint64 monotonicNs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Maps a termios speed code to bit/s; any code not listed gives 0, which matches no rate that
// --baud accepts.
int rateOf(speed_t code)
{
    static const std::pair<speed_t, int> rates[] = {
        {B1200, 1200},   {B2400, 2400},   {B4800, 4800},   {B9600, 9600},
        {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200},
    };
    for (const auto& [c, r] : rates) {
        if (c == code)
            return r;
    }
    return 0;
}

} // namespace

SimServer::SimServer(ServerSetup setup, SimInverter& inverter, FaultPlan faults)
    : m_setup(std::move(setup)), m_inverter(inverter), m_responder(inverter, m_setup.number, m_setup.station1),
      m_faults(std::move(faults))
{
    // Nanoseconds one character takes on the configured line; all pacing below counts in this
    // unit.
    m_charNs = qint64(std::llround(PosixSerialPort::characterMicroseconds(m_setup.line) * 1000.0));
    m_startNs = monotonicNs();
}

void SimServer::trace(const QString& text)
{
    if (!m_setup.trace)
        return;
    const double t = double(monotonicNs() - m_startNs) / 1e9;
    std::fprintf(stderr, "%10.4f %s\n", t, text.toLocal8Bit().constData());
}

void SimServer::ignore(const QByteArray& bytes, const QString& reason)
{
    ++m_ignored;
    trace(QStringLiteral("ignored %1 (%2)").arg(HexBytes(bytes), reason));
}

int SimServer::requesterBaud() const
{
    termios t{};
    // Reads the speed set on the descriptor; if that fails the result is 0, which counts as a
    // mismatch when checkBaud is on.
    if (::tcgetattr(m_setup.fd, &t) != 0)
        return 0;
    return rateOf(::cfgetospeed(&t));
}

QString SimServer::summary() const
{
    QString text = QStringLiteral("%1 requests, %2 replies, %3 ignored").arg(m_requests).arg(m_replies).arg(m_ignored);
    if (!m_faultCounts.isEmpty()) {
        QStringList parts;
        for (auto it = m_faultCounts.cbegin(); it != m_faultCounts.cend(); ++it)
            parts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        text += QStringLiteral("; faults: ") + parts.join(QStringLiteral(", "));
    }
    return text;
}

bool SimServer::receive(qint64 nowNs)
{
    char buffer[1024];
    for (;;) {
        // Drains everything readable. A read of 0 means the other end closed; only EAGAIN ends the
        // loop normally.
        const ssize_t n = ::read(m_setup.fd, buffer, sizeof buffer);
        if (n > 0) {
            m_rx.append(buffer, qsizetype(n));
            // One timestamp per byte keeps m_rxTimes the same length as m_rx, which scanReceived
            // and run index into.
            m_rxTimes.insert(m_rxTimes.end(), size_t(n), nowNs);
            // Example: with 4000 bytes held and 200 more read, the oldest 104 are dropped and
            // reported, leaving 4096.
            if (m_rx.size() > kMaxReceived) {
                const qsizetype drop = m_rx.size() - kMaxReceived;
                ignore(m_rx.left(drop), QStringLiteral("too much without a request"));
                m_rx.remove(0, drop);
                m_rxTimes.erase(m_rxTimes.begin(), m_rxTimes.begin() + drop);
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        std::fprintf(stderr, "tarvel-sim: the line failed: %s\n", n == 0 ? "closed" : std::strerror(errno));
        return false;
    }
}

void SimServer::scanReceived(bool flush)
{
    while (!m_rx.isEmpty()) {
        // Each pass removes s.length bytes from the front, either as skipped noise or as one
        // request.
        const ScanResult s = scanRequest(m_rx, m_setup.maker, m_setup.modbus);
        if (s.kind == ScanResult::NeedMore) {
            // Without flush, an incomplete frame waits for more bytes; with flush, when the line
            // has been quiet too long, the rest becomes noise.
            if (!flush)
                return;
            m_skipped += m_rx;
            m_rx.clear();
            m_rxTimes.clear();
            break;
        }
        if (s.kind == ScanResult::Skip) {
            m_skipped += m_rx.left(s.length);
        } else {
            // Noise before a request is reported first, so the trace keeps the line's order.
            if (!m_skipped.isEmpty()) {
                ignore(m_skipped, QStringLiteral("no request"));
                m_skipped.clear();
            }
            // The request's first and last bytes sit at the front and at index length − 1; their
            // times give its arrival span.
            handle(s.request, m_rxTimes.front(), m_rxTimes[size_t(s.length - 1)]);
        }
        m_rx.remove(0, s.length);
        m_rxTimes.erase(m_rxTimes.begin(), m_rxTimes.begin() + s.length);
    }
    // Bytes that started no request are reported once the line is quiet.
    if (!m_skipped.isEmpty() && (flush || m_rx.isEmpty())) {
        ignore(m_skipped, QStringLiteral("no request"));
        m_skipped.clear();
    }
}

void SimServer::handle(const SimRequest& request, qint64 firstNs, qint64 lastNs)
{
    // With checkBaud, a request is ignored, and not counted as a request, when the descriptor's
    // speed differs from the inverter's.
    if (m_setup.checkBaud) {
        const int baud = requesterBaud();
        if (baud != m_setup.line.baudRate) {
            ignore(request.bytes, QStringLiteral("sent at %1 bit/s, the inverter runs at %2").arg(baud).arg(m_setup.line.baudRate));
            return;
        }
    }
    ++m_requests;
    trace(QStringLiteral("rx %1").arg(HexBytes(request.bytes)));

    // Waves are evaluated at the moment the request's last byte arrived, in seconds since start.
    m_inverter.setTime(double(lastNs - m_startNs) / 1e9);
    ReplyShape shape;
    QString silence;
    const int keptBefore = m_inverter.keptRevision();
    const QByteArray reply = m_responder.answer(request, &shape, &silence);
    // A save is scheduled only when none is pending, so it falls kSaveDelayNs after the first kept
    // write since the last save; later writes do not push it back.
    if (!m_setup.stateFile.isEmpty() && m_inverter.keptRevision() != keptBefore && m_saveDueNs < 0)
        m_saveDueNs = lastNs + kSaveDelayNs;
    if (reply.isEmpty()) {
        trace(QStringLiteral("no reply: %1").arg(silence));
        return;
    }

    // Time the request and reply take on the wire when paced. The fault plan gets it in
    // microseconds, together with the requester's time-out.
    const qint64 wireNs = m_setup.pace ? m_charNs * (request.bytes.size() + reply.size()) : 0;
    const qint64 normalNs = wireNs + qint64(m_setup.delayMs) * 1'000'000;
    const FaultOutcome fault = m_faults.apply(reply, shape, request.command, normalNs / 1000, m_setup.timeoutMs);
    if (fault.applied) {
        ++m_faultCounts[faultName(fault.kind)];
        trace(QStringLiteral("fault: %1").arg(fault.note));
    }
    // An empty result means the fault plan withheld the reply; it does not count as a reply.
    if (fault.bytes.isEmpty())
        return;

    // The reply can start once the request's last byte would have crossed the
    // line at our speed, after the response delay, and once the line is free.
    qint64 start = m_setup.pace ? std::max(lastNs, firstNs + m_charNs * request.bytes.size()) : lastNs;
    // Example: at 500 µs per character, an 8-byte request arriving between 0 and 1 ms starts no
    // earlier than 4 ms. A 10 ms delay moves that to 14 ms, and an 8-byte reply then holds the
    // wire until 18 ms.
    start += qint64(m_setup.delayMs) * 1'000'000 + fault.extraDelayUs * 1000;
    // Replies never overlap: each waits for the last character of the one before.
    start = std::max(start, m_wireFreeNs);
    m_tx.push_back({fault.bytes, start, 0});
    m_wireFreeNs = start + (m_setup.pace ? m_charNs * fault.bytes.size() : 0);
    ++m_replies;
    trace(QStringLiteral("tx %1").arg(HexBytes(fault.bytes)));
}

// Byte index i is due (i + 1) character times after the start, so even the first byte waits one
// full character; unpaced replies are due at once.
qint64 SimServer::dueNs(const Outgoing& o, int index) const
{
    // A paced byte is handed over when its stop bit would have arrived.
    return m_setup.pace ? o.startNs + m_charNs * (index + 1) : o.startNs;
}

bool SimServer::transmit(qint64 nowNs)
{
    m_txBlocked = false;
    while (!m_tx.empty()) {
        Outgoing& o = m_tx.front();
        int due = o.sent;
        // Counts how many bytes of the front reply are due; all of them go out in one write.
        while (due < o.bytes.size() && dueNs(o, due) <= nowNs)
            ++due;
        if (due == o.sent)
            return true;
        const ssize_t n = ::write(m_setup.fd, o.bytes.constData() + o.sent, size_t(due - o.sent));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // A full descriptor sets m_txBlocked, so run waits for POLLOUT instead of a timer.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                m_txBlocked = true;
                return true;
            }
            std::fprintf(stderr, "tarvel-sim: cannot write to the line: %s\n", std::strerror(errno));
            return false;
        }
        o.sent += int(n);
        // A short write keeps the rest in place, and later replies wait behind it.
        if (o.sent < o.bytes.size())
            return true;
        m_tx.pop_front();
    }
    return true;
}

bool SimServer::saveState()
{
    // Cleared before the attempt, so a failed save is not tried again until another kept change
    // schedules one.
    m_saveDueNs = -1;
    if (m_setup.stateFile.isEmpty())
        return true;
    QString error;
    if (saveSimState(m_setup.stateFile, m_inverter.kept(), &error))
        return true;
    std::fprintf(stderr, "tarvel-sim: %s\n", error.toLocal8Bit().constData());
    return false;
}

int SimServer::run(int signalFd)
{
    int status = 0;
    for (;;) {
        qint64 now = monotonicNs();
        if (!transmit(now)) {
            status = 1;
            break;
        }
        // A partial frame quiet for max(20 ms, four characters) is scanned with flush, which turns
        // its bytes into ignored noise.
        if (!m_rx.isEmpty() && now - m_rxTimes.back() >= std::max(kPartialFrameNs, 4 * m_charNs))
            scanReceived(true);
        if (m_saveDueNs >= 0 && now >= m_saveDueNs)
            saveState();

        qint64 wake = -1;
        auto wakeAt = [&](qint64 t) { wake = wake < 0 ? t : std::min(wake, t); };
        if (!m_tx.empty() && !m_txBlocked) {
            // Bytes go out in groups of up to a millisecond, like a USB adapter
            // with a 1 ms latency timer: each group leaves when its first byte
            // is that overdue, the reply's last byte always exactly on time.
            const Outgoing& o = m_tx.front();
            // Example: at 500 µs per character with nothing sent yet, byte 0 is due at 0.5 ms, so
            // the wake is at 1.5 ms, when bytes 0 to 2 are due and go out together. The min with
            // the last byte's time keeps the final byte on time.
            wakeAt(std::min(dueNs(o, int(o.bytes.size()) - 1), dueNs(o, o.sent) + kDeliveryGroupNs));
        }
        if (!m_rx.isEmpty())
            wakeAt(m_rxTimes.back() + std::max(kPartialFrameNs, 4 * m_charNs));
        if (m_saveDueNs >= 0)
            wakeAt(m_saveDueNs);

        // POLLOUT is requested only while a write is refused; otherwise the line is watched for
        // input alone, and the timers come from wake.
        pollfd fds[2] = {{m_setup.fd, short(POLLIN | (m_txBlocked ? POLLOUT : 0)), 0}, {signalFd, POLLIN, 0}};
        timespec timeout{};
        timespec* timeoutPtr = nullptr;
        // Without a deadline, ppoll blocks until input, writability or a signal.
        if (wake >= 0) {
            const qint64 wait = std::max<qint64>(0, wake - now);
            timeout.tv_sec = time_t(wait / 1'000'000'000);
            timeout.tv_nsec = long(wait % 1'000'000'000);
            timeoutPtr = &timeout;
        }
        const int r = ::ppoll(fds, 2, timeoutPtr, nullptr);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            std::fprintf(stderr, "tarvel-sim: poll failed: %s\n", std::strerror(errno));
            status = 1;
            break;
        }
        if (fds[1].revents & POLLIN) {
            signalfd_siginfo info{};
            const bool got = ::read(signalFd, &info, sizeof info) > 0;
            // SIGUSR1 trips the inverter and the loop goes on; the line's readiness is taken up on
            // the next pass.
            if (got && info.ssi_signo == SIGUSR1) {
                m_inverter.raiseTrip();
                trace(QStringLiteral("trip raised"));
                continue;
            }
            // Any other signal, or a failed read of signalFd, ends the loop.
            if (got)
                trace(QStringLiteral("signal %1, stopping").arg(info.ssi_signo));
            break;
        }
        // Read again after the wait, so received bytes carry the time they were read.
        now = monotonicNs();
        // Input is handled before any hang-up flag, so bytes still pending are read; receive then
        // reports a closed line itself.
        if (fds[0].revents & POLLIN) {
            if (!receive(now)) {
                status = 1;
                break;
            }
            scanReceived(false);
        } else if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            std::fprintf(stderr, "tarvel-sim: the line is gone\n");
            status = 1;
            break;
        }
    }
    // Values written with "W" must not be lost on the way out.
    if (m_saveDueNs >= 0 && !saveState())
        status = 1;
    return status;
}

} // namespace tarvel::sim
