#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <random>

namespace tarvel::sim {

enum class FaultKind {
    NoReply,       // "no-reply": the request is left unanswered
    Truncated,     // "truncated": only the first bytes of the reply go out
    BadCheck,      // "checksum": the checksum or CRC is wrong
    Garbage,       // "garbage": stray bytes before the reply
    Exception,     // "exception": a MODBUS-RTU exception reply instead
    Late,          // "late": the reply ends after the requester's time-out
    OtherStation,  // "station": a reply from another station or inverter number
    OtherComNo,    // "comno": a reply for another communication number
};

struct FaultRate {
    FaultKind kind;
    double rate;  // 0..1, the share of replies that get this fault
};

QString faultName(FaultKind kind);
// "late=0.1,garbage=0.05" -> rates; false with a message on a bad list.
bool parseFaultList(const QString& text, QList<FaultRate>* rates, QString* error);

// What the reply will look like, as the wire sees it.
struct ReplyShape {
    bool isModbus = false;
    int addressOffset = -1;  // the maker's address byte or the MODBUS-RTU station, or -1
    int comNoOffset = -1;    // where the communication number or register sits, or -1
};

struct FaultOutcome {
    FaultKind kind;
    bool applied = false;
    QByteArray bytes;        // what to send (empty: nothing)
    qint64 extraDelayUs = 0; // added before the reply starts
    QString note;            // for the trace
};

// Draws at most one fault per reply from the configured rates (the rates of
// all kinds add up to at most 1) with a seeded generator, so that a run can be
// repeated exactly.
class FaultPlan {
public:
    FaultPlan() = default;
    FaultPlan(QList<FaultRate> rates, quint64 seed) : m_rates(std::move(rates)), m_random(seed) {}

    bool isEmpty() const { return m_rates.isEmpty(); }

    // Applies the drawn fault to a good reply. A kind that cannot be shown in
    // this reply (an exception in the maker's protocol, another communication
    // number in a MODBUS-RTU read reply) leaves it unchanged and not applied.
    // `normalUs` is how long after the request the undisturbed reply would
    // end (request and reply wire time, response delay); `timeoutMs` the
    // requester's time-out.
    FaultOutcome apply(const QByteArray& reply, const ReplyShape& shape, quint8 modbusFunction, qint64 normalUs,
                       int timeoutMs);

private:
    quint32 pick(quint32 low, quint32 high);  // uniform in [low, high]

    QList<FaultRate> m_rates;
    std::mt19937_64 m_random{1};
};

} // namespace tarvel::sim
