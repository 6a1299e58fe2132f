/*
 * Puts the simulator's request scanner, responder and memory behind a FakeSerialPort: attach
 * installs respond as the port's responder, respond filters by device and line settings and splits
 * each written block into requests, and handle logs each request, applies read scripts and
 * silences, then asks the current SimResponder for an answer. Scripts and per-read silences key on
 * the read counts in m_reads, so restartReads resets both together. Each answered request becomes
 * one reply chunk, delayed by the reply delay plus any extra delay for that read.
 */
#include "InProcessInverter.h"

#include "SimFrames.h"

#include "link/Clock.h"
#include "store/ParameterStore.h"

namespace tarvel::test {

QString InProcessInverter::Request::text() const
{
    // Four upper-case hex digits, zero-padded: comNo 0xfb91 gives "FB91" and 3 gives "0003".
    const QString number = QStringLiteral("%1").arg(comNo, 4, 16, QLatin1Char('0')).toUpper();
    if (!isWrite())
        return QStringLiteral("R ") + number;
    // A long value is shown signed, so 0xFFFFFFFF reads "-1"; a 16-bit value 0xFFFF stays "65535".
    const qint64 shown = longValue ? qint64(qint32(value)) : qint64(value);
    return QStringLiteral("%1 %2=%3").arg(QLatin1Char(command)).arg(number).arg(shown);
}

InProcessInverter::InProcessInverter(const Clock& clock)
    : m_clock(clock), m_responder(std::make_unique<sim::SimResponder>(m_memory, 0, false))
{
    // The numbers every inverter answers, even without a model.
    (void)m_memory.loadParameters(ParameterStore());
}

InProcessInverter::~InProcessInverter() = default;

void InProcessInverter::attach(FakeSerialPort& port)
{
    // The lambda captures this, so the inverter must outlive any write made through the port.
    port.setResponder([this](const QByteArray& bytes, const LineSettings& line, const QString& device) {
        return respond(bytes, line, device);
    });
}

void InProcessInverter::onLine(int baudRate, Parity parity)
{
    m_baudRate = baudRate;
    m_parity = parity;
}

void InProcessInverter::speaks(Protocol protocol)
{
    // Naming one protocol switches the other off; both start on.
    m_maker = protocol == Protocol::Maker;
    m_modbus = protocol == Protocol::Modbus;
}

void InProcessInverter::setNumber(int number, bool station1)
{
    // Only the responder is replaced; memory, scripts, silences and logs stay as they were.
    m_responder = std::make_unique<sim::SimResponder>(m_memory, number, station1);
}

QStringList InProcessInverter::loadParameters(const ParameterStore& store)
{
    return m_memory.loadParameters(store);
}

void InProcessInverter::set(quint16 comNo, quint32 value)
{
    // Drops any follow or sequence script, which would otherwise overwrite this value on the next
    // read.
    m_scripts.remove(comNo);
    m_memory.preset(comNo, value);
}

void InProcessInverter::setIdentity(quint16 comNo, quint32 value)
{
    m_scripts.remove(comNo);
    m_memory.setIdentity(comNo, value);
}

void InProcessInverter::follow(quint16 comNo, ValueOfRead value)
{
    m_scripts.insert(comNo, std::move(value));
}

void InProcessInverter::sequence(quint16 comNo, QList<quint32> values)
{
    if (values.isEmpty())
        return;
    // Read n gets values[n], held at the last one: {5, 6, 7} gives 5, 6, 7, 7, 7. An empty list
    // leaves any earlier script in place.
    follow(comNo, [values](int n) { return values.at(qMin(n, int(values.size()) - 1)); });
}

std::optional<quint32> InProcessInverter::value(quint16 comNo) const
{
    // Reads memory directly, so it neither counts as a read nor runs a script.
    const sim::SimInverter::Result r = m_memory.read(comNo);
    if (r.access != sim::SimInverter::Access::Ok)
        return std::nullopt;
    return r.value;
}

void InProcessInverter::clearSilence()
{
    m_silent.clear();
    m_silentReads.clear();
}

QStringList InProcessInverter::log() const
{
    QStringList out;
    for (const Request& r : m_requests)
        out << r.text();
    return out;
}

QStringList InProcessInverter::writes() const
{
    QStringList out;
    for (const Request& r : m_requests) {
        if (r.isWrite())
            out << r.text().mid(2);
    }
    return out;
}

FakeSerialPort::Reply InProcessInverter::respond(const QByteArray& bytes, const LineSettings& line,
                                                 const QString& device)
{
    // With no device set every device is heard; a write to another device is not counted in
    // received().
    if (!m_device.isEmpty() && device != m_device)
        return {};
    ++m_received;
    // Counted before this check, so writes on wrong line settings still show in received(). A baud
    // rate of 0 or an unset parity accepts any line.
    if ((m_baudRate > 0 && line.baudRate != m_baudRate) || (m_parity && line.parity != *m_parity))
        return {};
    FakeSerialPort::Reply reply;
    QByteArrayView rest(bytes);
    // One write may hold several frames, each scan consuming s.length bytes; a partial frame at
    // the end is dropped, not kept for the next write, and any other kind is skipped by its length
    // without a reply.
    while (!rest.isEmpty()) {
        const sim::ScanResult s = sim::scanRequest(rest, m_maker, m_modbus);
        if (s.kind == sim::ScanResult::NeedMore)
            break;
        if (s.kind == sim::ScanResult::Request) {
            qint64 delayMs = 0;
            const QByteArray answer = handle(s.request, &delayMs);
            // A request without an answer adds no chunk, so a write holding only unknown numbers
            // gets the same empty reply as silence.
            if (!answer.isEmpty())
                reply.append({delayMs, answer});
        }
        rest = rest.sliced(s.length);
    }
    return reply;
}

QByteArray InProcessInverter::handle(const sim::SimRequest& q, qint64* delayMs)
{
    Request logged;
    logged.protocol = q.protocol;
    logged.command = q.protocol == Protocol::Maker ? char(q.command) : q.isWrite() ? 'W' : 'R';
    logged.comNo = q.comNo;
    logged.value = q.value;
    logged.longValue = q.longValue;
    logged.atMs = m_clock.nowMs();

    // Stays -1 for writes, so per-read silences and extra delays never apply to them.
    int readIndex = -1;
    if (!q.isWrite()) {
        // A MODBUS-RTU read of several registers reads each of them once.
        for (int i = 0; i < q.count; ++i) {
            // A MODBUS-RTU read of 3 registers at 0x0003 counts and scripts 0003, 0004 and 0005,
            // but readIndex and the silence checks use only the first register.
            const quint16 reg = quint16(q.comNo + i);
            const int n = m_reads[reg]++;
            if (i == 0)
                readIndex = n;
            // Runs before the answer is built so the responder reads the scripted value; n is the
            // number of earlier reads, 0 for the first.
            if (const auto script = m_scripts.constFind(reg); script != m_scripts.constEnd())
                m_memory.preset(reg, (*script)(n));
        }
    }
    // Checked after counting, so a silenced read still advances its read index and sequence; it is
    // logged with answered left false.
    if (m_silent.count(q.comNo) || (readIndex >= 0 && m_silentReads.count({q.comNo, readIndex}))) {
        m_requests.push_back(logged);
        return {};
    }
    sim::ReplyShape shape;
    QString silence;
    const QByteArray answer = m_responder->answer(q, &shape, &silence);
    logged.answered = !answer.isEmpty();
    m_requests.push_back(logged);
    if (answer.isEmpty())
        return {};
    ++m_answered;
    *delayMs = m_replyDelayMs + (readIndex >= 0 && m_extraDelay ? m_extraDelay(q.comNo, readIndex) : 0);
    return answer;
}

} // namespace tarvel::test
