#pragma once

#include "link/CommSettings.h"
#include "protocol/Frames.h"
#include "link/LinkIndicator.h"

#include <QObject>
#include <QStringList>
#include <atomic>
#include <optional>

namespace tarvel {

class Clock;
class ParameterStore;
class Prompter;
class SerialPort;

// What one exchange gave: the value its reply carries (for a write, the value
// echoed), or why it failed (the value is then 0).
struct [[nodiscard]] ExchangeResult {
    quint32 value = 0;
    FrameError error = FrameError::None;
    bool ok() const { return error == FrameError::None; }
};

// The write that unlocks the inverter for the program: "762" to "FB91" with "P".
inline const QString kUnlockComNo = QStringLiteral("FB91");
inline const QString kUnlockValue = QStringLiteral("762");

// The one link to the inverter: the port, its settings, the shared error flag
// and the link indicator, and every exchange made on them. Everything runs on
// the caller's thread and blocks until the reply is complete or its time-out
// has passed; no exchange ever overlaps another.
//
// A failed exchange leaves the line to fall quiet before the next request: a
// reply that comes late (up to one time-out) is drained then, so it is never
// taken for the answer to a later request.
class CommLink : public QObject {
    Q_OBJECT
public:
    // How long a drain waits for a reply still trickling in to end.
    static constexpr int kQuietMs = 20;
    static constexpr int kDetectTimeoutMs = 200;

    CommLink(SerialPort& port, Clock& clock, const ParameterStore& store, Prompter& prompter,
             QObject* parent = nullptr);

    const CommSettings& settings() const { return m_settings; }
    // Takes new settings; the port keeps its state until openPort.
    void setSettings(const CommSettings& settings) { m_settings = settings; }
    // The device behind each port entry ("COM1".."COM15"), e.g. from MapPortEntries.
    void setPortDevices(const QStringList& devices) { m_portDevices = devices; }
    const QStringList& portDevices() const { return m_portDevices; }
    // The device of a port entry; empty when nothing is mapped to it.
    QString deviceForPort(int portIndex) const;
    // The device openPort opened last (or tried to).
    QString deviceName() const { return m_deviceName; }
    bool isPortOpen() const;
    void closePort();
    // Whether the device opens; it is closed again at once.
    bool canOpenDevice(const QString& device);
    // Notes about the line worth showing once (e.g. a slow USB latency timer).
    QStringList portWarnings() const;
    QString portErrorString() const;

    // Closes and reopens the port of the settings with their line settings.
    // False when that failed (message 2 shown, indicator 0).
    [[nodiscard]] bool openPort();
    // Opens the port and reads communication number "0000"; true when the link
    // answered. Refused (false, nothing touched) while monitoring runs.
    bool CheckComLink();

    bool monitoringActive() const { return m_monitoringActive; }
    void setMonitoringActive(bool active);

    // One request and its reply for parameter `row` of the store.
    ExchangeResult ComTransact(int row, const QString& valueText, const QString& command);
    // The same for a request not tied to a row.
    ExchangeResult transactRequest(const FrameRequest& request);
    // The parameter of that number when the model has it, otherwise a 16-bit request.
    ExchangeResult transactComNo(const QString& comNo, const QString& valueText, const QString& command);
    // "762" to "FB91" with "P", before transfers, identification and the options' writes.
    ExchangeResult writeUnlock() { return transactComNo(kUnlockComNo, kUnlockValue, QStringLiteral("P")); }
    // The identification exchange: 16-bit, no inverter number, station 0xFB.
    // A failed write shows "Timeout Error (WriteFile)." and closes the port.
    ExchangeResult ComTransactByNumber(const QString& comNo, const QString& valueText, bool modbus,
                                       const QString& command);
    // The key pad's display read of "FC10".
    std::optional<DisplayData> DisplayRead();

    // The start window's detection: the port entry's device opened with the
    // given baud-rate and parity indexes, 8 data bits and 1 stop bit.
    bool OpenDetectPort(const QString& device, int baudIndex, int parityIndex);
    // One identification exchange on the detection line with its fixed
    // 200 ms time-out; no message boxes, the indicator untouched.
    ExchangeResult DetectTransact(const QString& comNo, const QString& valueText, const QString& command,
                                Protocol protocol, bool headerless = false);

    LinkIndicator& indicator() { return m_indicator; }
    const LinkIndicator& indicator() const { return m_indicator; }

Q_SIGNALS:
    void SetInverterCommandsEnabled(bool enabled);
    // The inverter information command follows the last link check.
    void inverterInfoEnabled(bool enabled);
    // While monitoring runs the main window and the table's pop-up menu are locked.
    void LockMainWhileMonitoring(bool monitoringActive);

private:
    struct RawReply {
        FrameError error = FrameError::None; // PortClosed, WriteFailed, Timeout or Exception
        QByteArray bytes;                    // everything read (at most 32 bytes)
        bool traffic = false;                // a request went out
    };
    // Sends the request and takes its reply: as soon as a MODBUS-RTU exception
    // is complete, otherwise once frame.replyLength bytes are in, or nothing
    // after the time-out.
    RawReply exchange(const Frame& frame, int timeoutMs, int frameGapMs, bool settle = true);
    // The reply checked against its request; a failure arms the drain.
    ReplyResult takeReply(const Frame& frame, const RawReply& raw, int timeoutMs);
    void settleLine();
    // After a failure that put traffic on the line. `replyCame`: bytes of the
    // failed request's reply are in already, so the line is quiet once no more come.
    void armDrain(int timeoutMs, bool replyCame);
    ExchangeResult fail(FrameError error);
    ExchangeResult identExchange(const Frame& frame, int timeoutMs, int frameGapMs, bool settle = true);

    SerialPort& m_port;
    Clock& m_clock;
    const ParameterStore& m_store;
    Prompter& m_prompter;
    LinkIndicator m_indicator;
    CommSettings m_settings;
    QStringList m_portDevices;
    QString m_deviceName;
    int m_detectBaudIndex = 3;
    // Read by the windows while a recording on the link thread sets it.
    std::atomic<bool> m_monitoringActive{false};

    bool m_drainPending = false;
    qint64 m_drainUntilMs = 0;
    qint64 m_drainLimitMs = 0;
    bool m_drainReplyCame = false;
};

} // namespace tarvel
