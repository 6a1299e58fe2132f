#include "link/CommLink.h"

#include "interaction/Messenger.h"
#include "link/Clock.h"
#include "link/SerialPort.h"
#include "store/ParameterStore.h"

#include <algorithm>

namespace tarvel {

namespace {

// Whether bytes of the failed request's own reply came in, so that the line is
// quiet once no more follow: a reply that ended (bad CRC, an exception) or one
// cut short by the time-out. A reply that answers another request may be a late
// one of an earlier request, with ours still on its way.
bool replyCame(const QByteArray& bytes, FrameError error)
{
    switch (error) {
    case FrameError::Checksum:
    case FrameError::Exception:
        return true;
    case FrameError::Timeout:
        return !bytes.isEmpty();
    default:
        return false;
    }
}

} // namespace

CommLink::CommLink(SerialPort& port, Clock& clock, const ParameterStore& store, Prompter& prompter, QObject* parent)
    : QObject(parent), m_port(port), m_clock(clock), m_store(store), m_prompter(prompter), m_indicator(clock, this)
{
}

QString CommLink::deviceForPort(int portIndex) const
{
    return portIndex >= 0 && portIndex < m_portDevices.size() ? m_portDevices.at(portIndex) : QString();
}

bool CommLink::isPortOpen() const
{
    return m_port.isOpen();
}

void CommLink::closePort()
{
    if (m_port.isOpen())
        m_port.close();
    m_drainPending = false;
}

bool CommLink::canOpenDevice(const QString& device)
{
    closePort();
    if (device.isEmpty() || !m_port.open(device))
        return false;
    m_port.close();
    return true;
}

QStringList CommLink::portWarnings() const
{
    return m_port.warnings();
}

QString CommLink::portErrorString() const
{
    return m_port.errorString();
}

bool CommLink::openPort()
{
    closePort();
    m_deviceName = deviceForPort(m_settings.port);
    bool ok = !m_deviceName.isEmpty() && m_port.open(m_deviceName);
    if (ok) {
        // A port whose line settings were refused stays open, as the driver left it.
        ok = m_port.configure(m_settings.lineSettings());
    }
    if (!ok) {
        Messenger(m_prompter, m_store.messages).show(2, MessageIcon::None);
        m_indicator.showNoLink();
        return false;
    }
    return true;
}

bool CommLink::CheckComLink()
{
    if (m_monitoringActive)
        return false;
    const bool ok = openPort() && transactComNo(QStringLiteral("0000"), QString(), QStringLiteral("R")).ok();
    Q_EMIT SetInverterCommandsEnabled(ok);
    Q_EMIT inverterInfoEnabled(ok);
    return ok;
}

void CommLink::setMonitoringActive(bool active)
{
    m_monitoringActive = active;
    Q_EMIT LockMainWhileMonitoring(active);
}

ExchangeResult CommLink::fail(FrameError error)
{
    m_indicator.exchangeFailed();
    return {0, error};
}

ExchangeResult CommLink::ComTransact(int row, const QString& valueText, const QString& command)
{
    if (!m_store.isValidIndex(row)) {
        // No parameter, nothing to address; still an exchange that failed.
        m_indicator.beginExchange();
        return fail(FrameError::BadComNo);
    }
    const ParameterDefinition& def = m_store.definition(row);
    return transactRequest({def.ComNo, def.isLongValue(), valueText, command});
}

ExchangeResult CommLink::transactRequest(const FrameRequest& request)
{
    m_indicator.beginExchange();

    const Frame frame = BuildFrame(m_settings.linkProtocol(), request, m_settings.addressing());
    if (!frame.isValid())
        return fail(frame.error);
    const bool modbus = frame.protocol == Protocol::Modbus;
    const ReplyResult result =
        takeReply(frame, exchange(frame, m_settings.timeoutMs, modbus ? m_settings.FrameGap() : 0), m_settings.timeoutMs);
    if (!result.ok())
        return fail(result.error);
    return {result.value, FrameError::None};
}

ExchangeResult CommLink::transactComNo(const QString& comNo, const QString& valueText, const QString& command)
{
    const int row = m_store.FindComNoRow(comNo);
    if (row >= 0)
        return ComTransact(row, valueText, command);
    return transactRequest({comNo, false, valueText, command});
}

ExchangeResult CommLink::identExchange(const Frame& frame, int timeoutMs, int frameGapMs, bool settle)
{
    if (!frame.isValid())
        return {0, frame.error};
    const ReplyResult result = takeReply(frame, exchange(frame, timeoutMs, frameGapMs, settle), timeoutMs);
    if (!result.ok())
        return {0, result.error};
    return {quint16(result.value), FrameError::None};
}

ReplyResult CommLink::takeReply(const Frame& frame, const RawReply& raw, int timeoutMs)
{
    const ReplyResult result = raw.error == FrameError::None ? ParseReply(raw.bytes, frame) : ReplyResult{raw.error, 0};
    if (!result.ok() && raw.traffic)
        armDrain(timeoutMs, replyCame(raw.bytes, result.error));
    return result;
}

ExchangeResult CommLink::ComTransactByNumber(const QString& comNo, const QString& valueText, bool modbus,
                                             const QString& command)
{
    const Frame frame = BuildIdentFrame(modbus ? Protocol::Modbus : Protocol::Maker, comNo, valueText, command);
    const ExchangeResult r = identExchange(frame, m_settings.timeoutMs, modbus ? m_settings.FrameGap() : 0);
    if (r.error == FrameError::WriteFailed || r.error == FrameError::PortClosed) {
        m_prompter.tell(m_store.messages.caption(), QStringLiteral("Timeout Error (WriteFile)."), MessageIcon::None);
        closePort();
    }
    return r;
}

std::optional<DisplayData> CommLink::DisplayRead()
{
    m_indicator.showExchanging();
    const Frame frame = BuildDisplayReadFrame(m_settings.linkProtocol(), m_settings.addressing());
    const bool modbus = frame.protocol == Protocol::Modbus;
    // The maker's display reply is long; it gets twice the time-out.
    const int timeout = modbus ? m_settings.timeoutMs : 2 * m_settings.timeoutMs;
    const RawReply raw = exchange(frame, timeout, modbus ? m_settings.FrameGap() : 0);
    FrameError error = raw.error;
    DisplayReply reply;
    if (error == FrameError::None) {
        reply = ParseDisplayReply(raw.bytes, frame);
        error = reply.error;
    }
    if (error != FrameError::None) {
        if (raw.traffic)
            armDrain(timeout, replyCame(raw.bytes, error));
        (void)fail(error);
        return std::nullopt;
    }
    m_indicator.showGood();
    return reply.data;
}

bool CommLink::OpenDetectPort(const QString& device, int baudIndex, int parityIndex)
{
    closePort();
    m_deviceName = device;
    m_detectBaudIndex = baudIndex;
    if (device.isEmpty() || !m_port.open(device))
        return false;
    return m_port.configure(LineSettingsFor(baudIndex, parityIndex));
}

ExchangeResult CommLink::DetectTransact(const QString& comNo, const QString& valueText,
                                                const QString& command, Protocol protocol, bool headerless)
{
    const Frame frame = BuildIdentFrame(protocol, comNo, valueText, command, headerless);
    // The pause belongs to the line being probed, so it follows the probe's baud rate.
    const int gap = protocol == Protocol::Modbus ? FrameGapForBaudIndex(m_detectBaudIndex) : 0;
    // The header-less probe only nudges a receiver back into step; its answer is
    // never used, so it does not wait for the line to settle first.
    return identExchange(frame, kDetectTimeoutMs, gap, !headerless);
}

CommLink::RawReply CommLink::exchange(const Frame& frame, int timeoutMs, int frameGapMs, bool settle)
{
    RawReply raw;
    if (!m_port.isOpen()) {
        raw.error = FrameError::PortClosed;
        return raw;
    }
    if (settle)
        settleLine();

    m_port.discardOutput();
    m_port.discardInput();
    // A line that refuses RTS (an adapter pulled out, say) cannot carry the request.
    if (!m_port.setRts(true)) {
        raw.error = FrameError::WriteFailed;
        return raw;
    }
    raw.traffic = true;
    if (!m_port.write(frame.bytes)) {
        (void)m_port.setRts(false);
        raw.error = FrameError::WriteFailed;
        return raw;
    }

    // The wait goes on while no more than timeoutMs have passed.
    const qint64 deadline = m_clock.nowMs() + timeoutMs;
    const int firstWait = FirstReplyWait(frame);
    if (m_port.waitForBytes(firstWait, deadline) >= firstWait) {
        raw.bytes = m_port.read(kFrameBufferSize);
        if (IsModbusExceptionReply(raw.bytes, frame)) {
            raw.error = FrameError::Exception;
        } else if (raw.bytes.size() < frame.replyLength) {
            const qint64 missing = frame.replyLength - raw.bytes.size();
            if (m_port.waitForBytes(missing, deadline) >= missing)
                raw.bytes += m_port.read(kFrameBufferSize - raw.bytes.size());
            else
                raw.error = FrameError::Timeout;
        }
    } else {
        raw.error = FrameError::Timeout;
    }
    // MODBUS-RTU needs its silence between frames after every reply that
    // ended, a bad one or an exception too.
    if (raw.error != FrameError::Timeout && frameGapMs > 0)
        m_clock.sleepMs(frameGapMs);
    // The reply is in (or not); a refused RTS drop changes nothing about it.
    (void)m_port.setRts(false);
    return raw;
}

void CommLink::armDrain(int timeoutMs, bool replyCame)
{
    m_drainPending = true;
    m_drainUntilMs = m_clock.nowMs() + timeoutMs;
    m_drainLimitMs = m_drainUntilMs + timeoutMs;
    m_drainReplyCame = replyCame;
}

void CommLink::settleLine()
{
    if (!m_drainPending)
        return;
    m_drainPending = false;
    // Once bytes have come, the late reply is over when the line stays quiet a little.
    bool sawBytes = m_drainReplyCame;
    const int quietMs = kQuietMs + m_settings.FrameGap();
    for (;;) {
        const qint64 queued = m_port.bytesAvailable();
        if (queued > 0) {
            m_port.read(queued);
            sawBytes = true;
        }
        const qint64 now = m_clock.nowMs();
        // A reply that began inside the window is drained to its end, however
        // late its last bytes come; a line that never falls quiet is given up
        // on one time-out later.
        if ((!sawBytes && now > m_drainUntilMs) || now > m_drainLimitMs)
            return;
        const qint64 deadline = sawBytes ? std::min(m_drainLimitMs, now + quietMs) : m_drainUntilMs;
        if (m_port.waitForBytes(1, deadline) == 0)
            return;
    }
}

} // namespace tarvel
