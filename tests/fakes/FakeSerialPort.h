#pragma once

// An in-memory serial port for unit tests. It records everything done to it
// and plays scripted replies on a ManualClock: a wait jumps the clock to the
// next scripted arrival or just past its deadline, so no test ever sleeps.
//
//   ManualClock clock;
//   FakeSerialPort port(clock);
//   port.queueReply(replyBytes, 12);          // arrives 12 ms after the next write
//   port.queueSilence();                      // the write after that gets no answer
//   port.queueReply({{5, part1}, {40, part2}}); // a reply in two pieces
//   port.feedReceived(noise, clock.nowMs() + 3); // bytes at an absolute time
//   port.setResponder([](const QByteArray& request, const LineSettings& line, const QString& device) {
//       return FakeSerialPort::Reply{{2, answerFor(request)}}; // used when nothing is queued
//   });
//   (an InProcessInverter attached to the port is such a responder)
//   port.setOpenResult("/dev/ttyS1", false);  // that device cannot be opened
//   port.injectError(FakeSerialPort::Operation::Write); // the next write fails once
//   ... run the code under test ...
//   port.writes(), port.writtenData(), port.configurations(), port.trace():
//   "open /dev/ttyS0", "configure 19200 8E1", "discard out", "discard in",
//   "rts on", "write 2F 52 FE 08 87", "read 2F 52 ...", "rts off", "close".

#include "ManualClock.h"
#include "link/SerialPort.h"

#include <QHash>
#include <QList>
#include <functional>
#include <map>
#include <optional>

namespace tarvel::test {

class FakeSerialPort : public SerialPort {
public:
    struct Chunk {
        qint64 delayMs = 0; // after the write that triggers it
        QByteArray bytes;
    };
    using Reply = QList<Chunk>;
    using Responder = std::function<Reply(const QByteArray& request, const LineSettings& line, const QString& device)>;
    enum class Operation { Open, Configure, SetRts, Write };

    explicit FakeSerialPort(ManualClock& clock) : m_clock(clock) {}

    // Script.
    void setOpenResult(bool ok) { m_openDefault = ok; }
    void setOpenResult(const QString& device, bool ok) { m_openResults.insert(device, ok); }
    void setConfigureResult(bool ok) { m_configureOk = ok; }
    void injectError(Operation operation, const QString& message = QStringLiteral("injected failure"));
    void feedReceived(const QByteArray& bytes, qint64 atMs = -1); // -1: now
    void queueReply(const QByteArray& bytes, qint64 delayMs = 0) { m_replies.push_back(Reply{{delayMs, bytes}}); }
    void queueReply(const Reply& chunks) { m_replies.push_back(chunks); }
    void queueSilence() { m_replies.push_back(Reply{}); }
    void setResponder(Responder responder) { m_responder = std::move(responder); }

    // Record.
    const QStringList& trace() const { return m_trace; }
    void clearTrace() { m_trace.clear(); }
    const QList<QByteArray>& writes() const { return m_writes; }
    QByteArray writtenData() const;
    const QList<LineSettings>& configurations() const { return m_configurations; }
    QStringList openedDevices() const { return m_opened; }
    bool rts() const { return m_rts; }
    // Every RTS change with the clock's time.
    const QList<QPair<qint64, bool>>& rtsLog() const { return m_rtsLog; }
    int queuedReplies() const { return int(m_replies.size()); }
    // Bytes scripted to arrive later than now.
    qint64 pendingBytes() const;
    // Bytes that arrived and sit unread.
    qint64 queuedBytes() const { return m_rx.size(); }

    // SerialPort.
    bool open(const QString& device) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    QString deviceName() const override { return m_device; }
    bool configure(const LineSettings& settings) override;
    LineSettings lineSettings() const override { return m_line; }
    bool setRts(bool on) override;
    void discardInput() override;
    void discardOutput() override;
    bool write(const QByteArray& bytes) override;
    qint64 waitForBytes(qint64 count, qint64 deadlineMs) override;
    qint64 bytesAvailable() override;
    QByteArray read(qint64 maxBytes) override;
    QString errorString() const override { return m_error; }
    QStringList warnings() const override { return m_warnings; }
    void setWarnings(const QStringList& warnings) { m_warnings = warnings; }

    static QString describe(const LineSettings& line); // "19200 8E1"

private:
    bool takeInjected(Operation operation);
    void deliver();

    ManualClock& m_clock;
    bool m_open = false;
    QString m_device;
    LineSettings m_line;
    bool m_rts = false;
    QString m_error;

    bool m_openDefault = true;
    QHash<QString, bool> m_openResults;
    bool m_configureOk = true;
    QHash<int, QString> m_injected;
    QList<Reply> m_replies;
    Responder m_responder;

    std::multimap<qint64, QByteArray> m_arrivals;
    QByteArray m_rx;

    QStringList m_trace;
    QList<QByteArray> m_writes;
    QList<LineSettings> m_configurations;
    QList<QPair<qint64, bool>> m_rtsLog;
    QStringList m_opened;
    QStringList m_warnings;
};

} // namespace tarvel::test
