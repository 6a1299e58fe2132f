#pragma once

// The virtual inverter's own protocol core (tarvel-sim's request scanner,
// responder and memory) behind the fake port, for unit tests:
//
//   ManualClock clock;
//   FakeSerialPort port(clock);
//   InProcessInverter inverter(clock);
//   inverter.attach(port);
//   inverter.loadParameters(app.store);           // the model's numbers, in their widths
//   inverter.set(0xFD00, 1234);                   // a value (a number it did not know becomes known)
//   inverter.setIdentity(0xFB07, 1);              // read-only, as on the line
//   inverter.follow(0xFD00, [](int n) { return n * 10; }); // by the number of earlier reads
//   inverter.sequence(0xFD03, {5, 6, 7});         // successive reads; the last one repeats
//   inverter.silentOn(0xFB07);                    // never answers
//   inverter.silentOn(0xFD00, 3);                 // its fourth read gets no answer
//   inverter.onDevice("/dev/ttyS2");              // hears nothing on other devices,
//   inverter.onLine(19200, Parity::Even);         // on other line settings
//   inverter.speaks(Protocol::Modbus);            // or in the other protocol
//   inverter.setReplyDelay(8);                    // ms of the manual clock after the request
//   ... run the code under test ...
//   inverter.log():    "R 0003", "W 0003=9", "P FB91=762"
//   inverter.writes(): "FB91=762"; inverter.readsOf(0xFD00); received(); answered()
//
// What it answers is the simulator's: a number it does not know gets no reply
// in the maker's protocol and exception 2 in MODBUS-RTU. It answers at once on
// the manual clock and injects no faults; queue bytes on the port for those.

#include "FakeSerialPort.h"

#include "SimInverter.h"
#include "SimResponder.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace tarvel {
class Clock;
class ParameterStore;
}

namespace tarvel::test {

class InProcessInverter {
public:
    struct Request {
        Protocol protocol = Protocol::Maker;
        // The maker's letter; a MODBUS-RTU read is 'R', a write 'W' (it is kept).
        char command = 'R';
        quint16 comNo = 0;
        quint32 value = 0;     // of a write
        bool longValue = false;
        qint64 atMs = 0;
        bool answered = false;

        bool isWrite() const { return command != 'R'; }
        // "R 0003", "W 0003=9" (a 32-bit value signed, a 16-bit one as sent).
        QString text() const;
    };
    using ValueOfRead = std::function<quint32(int readIndex)>;

    explicit InProcessInverter(const Clock& clock);
    ~InProcessInverter();

    // Makes it the port's responder.
    void attach(FakeSerialPort& port);
    FakeSerialPort::Reply respond(const QByteArray& bytes, const LineSettings& line, const QString& device);

    // Where it listens: every device, line and protocol unless told otherwise.
    void onDevice(const QString& device) { m_device = device; }
    void onLine(int baudRate, Parity parity);
    void speaks(Protocol protocol);
    // The inverter number of addressed maker frames and its MODBUS-RTU station
    // (it always answers the broadcast and the unnumbered station too).
    void setNumber(int number, bool station1 = false);

    // Memory. A parameter keeps its width: 32-bit ones answer 'L' frames whole.
    QStringList loadParameters(const ParameterStore& store);
    void set(quint16 comNo, quint32 value);
    void setIdentity(quint16 comNo, quint32 value);
    void follow(quint16 comNo, ValueOfRead value);
    void sequence(quint16 comNo, QList<quint32> values);
    // What a read would give now; nothing for a number it does not know.
    std::optional<quint32> value(quint16 comNo) const;
    sim::SimInverter& memory() { return m_memory; }

    void silentOn(quint16 comNo) { m_silent.insert(comNo); }
    void silentOn(quint16 comNo, int readIndex) { m_silentReads.insert({comNo, readIndex}); }
    void clearSilence();

    void setReplyDelay(int ms) { m_replyDelayMs = ms; }
    // Extra time before the reply to a particular read.
    void setExtraDelay(std::function<int(quint16 comNo, int readIndex)> extra) { m_extraDelay = std::move(extra); }

    // Record.
    int received() const { return m_received; }  // writes on its device, whatever they held
    int answered() const { return m_answered; }
    const std::vector<Request>& requests() const { return m_requests; }
    QStringList log() const;
    QStringList writes() const;  // "FA10=1", in order
    int readsOf(quint16 comNo) const { return m_reads.value(comNo); }
    void clearLog() { m_requests.clear(); }
    // Sequences and read indexes start again from the first read.
    void restartReads() { m_reads.clear(); }

private:
    QByteArray handle(const sim::SimRequest& request, qint64* delayMs);

    const Clock& m_clock;
    sim::SimInverter m_memory;
    std::unique_ptr<sim::SimResponder> m_responder;

    QString m_device;
    int m_baudRate = 0;
    std::optional<Parity> m_parity;
    bool m_maker = true;
    bool m_modbus = true;

    QHash<quint16, ValueOfRead> m_scripts;
    std::set<quint16> m_silent;
    std::set<std::pair<quint16, int>> m_silentReads;
    int m_replyDelayMs = 5;
    std::function<int(quint16, int)> m_extraDelay;

    int m_received = 0;
    int m_answered = 0;
    QHash<quint16, int> m_reads;
    std::vector<Request> m_requests;
};

} // namespace tarvel::test
