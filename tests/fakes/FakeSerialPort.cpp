/*
 * A serial port double that runs on a fake clock in milliseconds. Each write is logged and may
 * schedule reply chunks, taken first from queued replies and then from the responder callback, as
 * timed arrivals. deliver moves arrivals that are due into the receive buffer, and waitForBytes
 * advances the clock from arrival to arrival instead of sleeping. Errors injected per operation
 * fail that operation once, and every call is recorded in a trace.
 */
#include "FakeSerialPort.h"

#include "protocol/Frames.h"

namespace tarvel::test {

void FakeSerialPort::injectError(Operation operation, const QString& message)
{
    m_injected.insert(int(operation), message);
}

// An injected error is used once: it becomes the error string and is removed, so the next call of
// that operation succeeds again.
bool FakeSerialPort::takeInjected(Operation operation)
{
    const auto it = m_injected.find(int(operation));
    if (it == m_injected.end())
        return false;
    m_error = it.value();
    m_injected.erase(it);
    return true;
}

void FakeSerialPort::feedReceived(const QByteArray& bytes, qint64 atMs)
{
    // A negative time means the bytes arrive at the current clock time.
    m_arrivals.emplace(atMs < 0 ? m_clock.nowMs() : atMs, bytes);
}

QByteArray FakeSerialPort::writtenData() const
{
    QByteArray all;
    for (const QByteArray& w : m_writes)
        all += w;
    return all;
}

qint64 FakeSerialPort::pendingBytes() const
{
    qint64 n = 0;
    for (const auto& [at, bytes] : m_arrivals)
        if (at > m_clock.nowMs())
            n += bytes.size();
    return n;
}

QString FakeSerialPort::describe(const LineSettings& line)
{
    const char parity = line.parity == Parity::None ? 'N' : line.parity == Parity::Even ? 'E' : 'O';
    return QStringLiteral("%1 %2%3%4").arg(line.baudRate).arg(line.dataBits).arg(QLatin1Char(parity)).arg(line.stopBits);
}

bool FakeSerialPort::open(const QString& device)
{
    if (m_open)
        close();
    m_trace << QStringLiteral("open ") + device;
    // The device is traced before the check, so failed opens show in the trace too; a per-device
    // result overrides the default.
    if (takeInjected(Operation::Open) || !m_openResults.value(device, m_openDefault)) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("cannot open ") + device;
        return false;
    }
    m_open = true;
    m_device = device;
    m_opened << device;
    m_error.clear();
    return true;
}

void FakeSerialPort::close()
{
    if (!m_open)
        return;
    m_trace << QStringLiteral("close");
    m_open = false;
    m_rts = false;
    m_rx.clear();
    // Pending arrivals are dropped so replies to one session never show up after a reopen.
    m_arrivals.clear();
}

bool FakeSerialPort::configure(const LineSettings& settings)
{
    m_trace << QStringLiteral("configure ") + describe(settings);
    if (!m_open || takeInjected(Operation::Configure) || !m_configureOk)
        return false;
    m_line = settings;
    m_configurations << settings;
    return true;
}

bool FakeSerialPort::setRts(bool on)
{
    m_trace << (on ? QStringLiteral("rts on") : QStringLiteral("rts off"));
    if (!m_open || takeInjected(Operation::SetRts))
        return false;
    m_rts = on;
    m_rtsLog.append({m_clock.nowMs(), on});
    return true;
}

void FakeSerialPort::discardInput()
{
    m_trace << QStringLiteral("discard in");
    // Bytes already due are delivered first and discarded with the rest; later arrivals still come
    // in.
    deliver();
    m_rx.clear();
}

void FakeSerialPort::discardOutput()
{
    m_trace << QStringLiteral("discard out");
}

bool FakeSerialPort::write(const QByteArray& bytes)
{
    m_trace << QStringLiteral("write ") + HexBytes(bytes);
    if (!m_open || takeInjected(Operation::Write))
        return false;
    m_writes << bytes;
    Reply reply;
    if (!m_replies.isEmpty())
        reply = m_replies.takeFirst();
    else if (m_responder)
        reply = m_responder(bytes, m_line, m_device);
    const qint64 now = m_clock.nowMs();
    // Chunk delays are relative to the write time; chunks of 3 and 7 ms after a write at 100 ms
    // arrive at 103 and 107.
    for (const Chunk& c : reply)
        m_arrivals.emplace(now + c.delayMs, c.bytes);
    return true;
}

void FakeSerialPort::deliver()
{
    const qint64 now = m_clock.nowMs();
    while (!m_arrivals.empty() && m_arrivals.begin()->first <= now) {
        m_rx += m_arrivals.begin()->second;
        m_arrivals.erase(m_arrivals.begin());
    }
}

qint64 FakeSerialPort::waitForBytes(qint64 count, qint64 deadlineMs)
{
    if (!m_open)
        return 0;
    for (;;) {
        deliver();
        if (m_rx.size() >= count)
            return m_rx.size();
        if (m_arrivals.empty() || m_arrivals.begin()->first > deadlineMs)
            break;
        // Jumps the clock to the next arrival; with 3 bytes due at 10 ms, more at 50 ms, a count
        // of 5 and a deadline of 30, the loop stops at 10 and the clock is set to 31, returning 3.
        m_clock.setNow(m_arrivals.begin()->first);
    }
    // Bytes due after the deadline are not seen by this wait.
    m_clock.setNow(deadlineMs + 1);
    return m_rx.size();
}

qint64 FakeSerialPort::bytesAvailable()
{
    deliver();
    return m_rx.size();
}

QByteArray FakeSerialPort::read(qint64 maxBytes)
{
    deliver();
    const QByteArray taken = m_rx.left(maxBytes);
    m_rx.remove(0, taken.size());
    if (!taken.isEmpty())
        m_trace << QStringLiteral("read ") + HexBytes(taken);
    return taken;
}

} // namespace tarvel::test
