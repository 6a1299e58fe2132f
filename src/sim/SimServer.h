#pragma once

#include "FaultPlan.h"
#include "SimFrames.h"
#include "SimInverter.h"
#include "SimResponder.h"

#include "link/SerialPort.h"

#include <QMap>
#include <QString>
#include <deque>
#include <vector>

namespace tarvel::sim {

struct ServerSetup {
    int fd = -1;             // the line: a pty master or the served device
    bool checkBaud = false;  // pty: the requester's baud rate shows on the master
    bool pace = false;       // pty: play the wire time of every byte here
    LineSettings line;
    bool maker = true;
    bool modbus = true;
    int number = 0;
    bool station1 = false;
    int delayMs = 0;
    int timeoutMs = 200;
    bool trace = false;
    QString stateFile;
};

// The single-threaded loop of the virtual inverter: it blocks in ppoll on the
// line and a signal descriptor, with a deadline for the next byte to send.
class SimServer {
public:
    SimServer(ServerSetup setup, SimInverter& inverter, FaultPlan faults);

    // Serves until a signal arrives on signalFd or the line fails; the result
    // is the process exit status.
    int run(int signalFd);
    // Counts for the closing report.
    QString summary() const;

private:
    struct Outgoing {
        QByteArray bytes;
        qint64 startNs = 0;
        int sent = 0;
    };

    bool receive(qint64 nowNs);
    void scanReceived(bool flush);
    void handle(const SimRequest& request, qint64 firstNs, qint64 lastNs);
    bool transmit(qint64 nowNs);
    qint64 dueNs(const Outgoing& o, int index) const;
    bool saveState();
    void trace(const QString& text);
    void ignore(const QByteArray& bytes, const QString& reason);
    int requesterBaud() const;

    ServerSetup m_setup;
    SimInverter& m_inverter;
    SimResponder m_responder;
    FaultPlan m_faults;
    qint64 m_charNs = 0;
    qint64 m_startNs = 0;

    QByteArray m_rx;
    std::vector<qint64> m_rxTimes;  // arrival of each byte of m_rx
    QByteArray m_skipped;           // bytes that started no request, traced together
    std::deque<Outgoing> m_tx;
    qint64 m_wireFreeNs = 0;
    bool m_txBlocked = false;

    qint64 m_saveDueNs = -1;

    int m_requests = 0;
    int m_replies = 0;
    int m_ignored = 0;
    QMap<QString, int> m_faultCounts;
};

} // namespace tarvel::sim
