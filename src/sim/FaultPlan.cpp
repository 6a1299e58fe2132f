/*
 * Draws simulated transmission faults and applies them to good replies from the inverter
 * simulator. parseFaultList turns a text list into kind and rate pairs, checked against the same
 * name table that faultName reads. A FaultPlan built from those rates holds a seeded generator.
 * For each reply, apply draws one uniform number, walks the rates cumulatively to choose at most
 * one kind, then rewrites the bytes, the extra delay and the trace note for that kind. Kinds that
 * change an addressed byte reseal the checksum or CRC, so the reply reads as coming from another
 * station or number rather than as a bad check.
 */
#include "FaultPlan.h"

#include "SimFrames.h"

#include "protocol/Frames.h"

#include <algorithm>

namespace tarvel::sim {

namespace {

struct KindName {
    FaultKind kind;
    const char* name;
};

// One table gives both the names parseFaultList accepts and those faultName returns; its order is
// the order listed in the "known" error message.
constexpr KindName kKindNames[] = {
    {FaultKind::NoReply, "no-reply"},    {FaultKind::Truncated, "truncated"}, {FaultKind::BadCheck, "checksum"},
    {FaultKind::Garbage, "garbage"},     {FaultKind::Exception, "exception"}, {FaultKind::Late, "late"},
    {FaultKind::OtherStation, "station"}, {FaultKind::OtherComNo, "comno"},
};

// Recomputes the trailing check after a byte inside the reply was changed. For MODBUS-RTU it is a
// CRC over all but the last two bytes, stored low byte first; for the maker's protocol it is a
// checksum over all but the last byte, stored in the last byte. Frames too short to hold the check
// and at least one covered byte are left as they are.
void resealReply(QByteArray& bytes, bool isModbus)
{
    if (isModbus) {
        if (bytes.size() < 3)
            return;
        const quint16 crc = Crc16Modbus(QByteArrayView(bytes).first(bytes.size() - 2));
        bytes[bytes.size() - 2] = char(crc & 0xFF);
        bytes[bytes.size() - 1] = char(crc >> 8);
    } else if (bytes.size() >= 2) {
        bytes[bytes.size() - 1] = char(Checksum8(QByteArrayView(bytes).first(bytes.size() - 1)));
    }
}

} // namespace

// Linear search of the name table; a kind missing from it gives an empty string.
QString faultName(FaultKind kind)
{
    for (const KindName& k : kKindNames) {
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    }
    return {};
}

// Empty items, as in "late,,garbage" or after a trailing comma, are skipped, so an empty text
// succeeds with no rates. A bare name means a rate of 1. Entries are appended as they pass, so on
// failure `rates` keeps the items accepted before the bad one; duplicates are also checked against
// entries already in `rates` on entry.
bool parseFaultList(const QString& text, QList<FaultRate>* rates, QString* error)
{
    double total = 0;
    for (const QString& rawItem : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString item = rawItem.trimmed();
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        const QString name = (eq < 0 ? item : item.left(eq)).trimmed();
        const auto known = std::find_if(std::begin(kKindNames), std::end(kKindNames),
                                        [&](const KindName& k) { return name == QLatin1String(k.name); });
        if (known == std::end(kKindNames)) {
            QStringList names;
            for (const KindName& k : kKindNames)
                names << QString::fromLatin1(k.name);
            *error = QStringLiteral("Unknown fault \"%1\" (known: %2)").arg(name, names.join(QStringLiteral(", ")));
            return false;
        }
        bool ok = false;
        // Without '=', `ok` stays false, which is why the test below checks `eq >= 0` before
        // `!ok`.
        const double rate = eq < 0 ? 1.0 : item.mid(eq + 1).trimmed().toDouble(&ok);
        // Written as a negated range test, so a NaN, for which both comparisons are false, is also
        // refused.
        if ((eq >= 0 && !ok) || !(rate >= 0.0 && rate <= 1.0)) {
            *error = QStringLiteral("The rate of fault \"%1\" must be a number from 0 to 1").arg(name);
            return false;
        }
        for (const FaultRate& r : *rates) {
            if (r.kind == known->kind) {
                *error = QStringLiteral("Fault \"%1\" is given twice").arg(name);
                return false;
            }
        }
        total += rate;
        rates->append({known->kind, rate});
    }
    // The small tolerance accepts lists such as 0.1, 0.2 and 0.7, whose floating-point sum can
    // land just above 1.
    if (total > 1.0 + 1e-9) {
        *error = QStringLiteral("The fault rates add up to more than 1");
        return false;
    }
    return true;
}

quint32 FaultPlan::pick(quint32 low, quint32 high)
{
    // Both ends are inclusive. Every call consumes the one seeded generator, so the same seed and
    // the same order of replies repeat the same faults.
    return std::uniform_int_distribution<quint32>(low, high)(m_random);
}

FaultOutcome FaultPlan::apply(const QByteArray& reply, const ReplyShape& shape, quint8 modbusFunction,
                              qint64 normalUs, int timeoutMs)
{
    // Returned as it is, with the original bytes, no delay and `applied` false, when no fault is
    // drawn or the drawn kind cannot be shown in this reply.
    FaultOutcome out{FaultKind::NoReply, false, reply, 0, {}};
    if (m_rates.isEmpty())
        return out;
    // One draw per reply picks at most one kind, so each kind keeps its own rate.
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(m_random);
    // Example: with late=0.1 and garbage=0.05, u=0.12 passes 0.1 and stops at 0.15, giving
    // garbage; any u of 0.15 or more gives no fault. The chance of no fault is therefore 1 minus
    // the sum of the rates.
    double cumulative = 0;
    const FaultRate* chosen = nullptr;
    for (const FaultRate& r : m_rates) {
        cumulative += r.rate;
        if (u < cumulative) {
            chosen = &r;
            break;
        }
    }
    if (!chosen)
        return out;
    // The kind is set before the early returns below, so an outcome that is not applied still
    // names the kind that was drawn.
    out.kind = chosen->kind;

    QByteArray bytes = reply;
    switch (chosen->kind) {
    case FaultKind::NoReply:
        bytes.clear();
        out.note = QStringLiteral("no reply");
        break;
    case FaultKind::Truncated: {
        if (bytes.size() < 2)
            return out;
        // Keeps between 1 and size-1 bytes, so at least one byte is always dropped; an 8-byte
        // reply keeps 1 to 7.
        const int keep = int(pick(1, quint32(bytes.size() - 1)));
        out.note = QStringLiteral("truncated to %1 of %2 bytes").arg(keep).arg(bytes.size());
        bytes.truncate(keep);
        break;
    }
    case FaultKind::BadCheck: {
        // MODBUS-RTU alters one of the two CRC bytes, the maker's protocol its single checksum
        // byte. XOR with 1..255 always changes the chosen byte.
        const int at = shape.isModbus ? bytes.size() - int(pick(1, 2)) : bytes.size() - 1;
        bytes[at] = char(quint8(bytes.at(at)) ^ quint8(pick(1, 255)));
        out.note = shape.isModbus ? QStringLiteral("wrong CRC") : QStringLiteral("wrong checksum");
        break;
    }
    case FaultKind::Garbage: {
        QByteArray junk;
        // One to four random bytes are put in front of an otherwise intact reply.
        const int count = int(pick(1, 4));
        for (int i = 0; i < count; ++i)
            junk.append(char(pick(0, 255)));
        out.note = QStringLiteral("garbage %1 before the reply").arg(HexBytes(junk));
        bytes.prepend(junk);
        break;
    }
    case FaultKind::Exception: {
        if (!shape.isModbus || bytes.isEmpty())
            return out;
        const quint8 code = quint8(pick(1, 4));
        // The whole reply is replaced. The station comes from the reply's first byte and the
        // function from the caller.
        bytes = modbusExceptionReply(quint8(reply.at(0)), modbusFunction, code);
        out.note = QStringLiteral("exception %1").arg(code);
        break;
    }
    case FaultKind::Late: {
        // Clearly past the time-out (a tick or two of the requester's clock
        // must not make it count as in time), at most one time-out more, both
        // counted from the request.
        const quint32 low = quint32(std::min(std::max(3, timeoutMs / 10), timeoutMs));
        const qint64 endMs = qint64(timeoutMs) + pick(low, quint32(std::max(timeoutMs, 1)));
        // `normalUs` already covers the wire and response time, so only the difference is added,
        // never a negative amount. An end at 550 ms with normalUs 12000 gives 538000 µs.
        out.extraDelayUs = std::max<qint64>(0, endMs * 1000 - normalUs);
        out.note = QStringLiteral("late, ending %1 ms after the request").arg(endMs);
        break;
    }
    case FaultKind::OtherStation: {
        if (shape.addressOffset < 0)
            return out;
        const quint8 own = quint8(bytes.at(shape.addressOffset));
        quint8 other;
        if (shape.isModbus)
            other = quint8(own + pick(1, 255));
        else
            other = own == 0xFF ? quint8(pick(0, 63)) : quint8((own + pick(1, 63)) % 64);
        bytes[shape.addressOffset] = char(other);
        resealReply(bytes, shape.isModbus);
        out.note = QStringLiteral("reply as station %1").arg(other);
        break;
    }
    case FaultKind::OtherComNo: {
        if (shape.comNoOffset < 0)
            return out;
        // Changes the second, low byte of the two-byte number; the note shows both bytes in hex
        // without spaces.
        bytes[shape.comNoOffset + 1] = char(quint8(bytes.at(shape.comNoOffset + 1)) ^ quint8(pick(1, 255)));
        resealReply(bytes, shape.isModbus);
        out.note = QStringLiteral("reply for %1")
                       .arg(HexBytes(QByteArrayView(bytes).sliced(shape.comNoOffset, 2)).remove(QLatin1Char(' ')));
        break;
    }
    }
    // Only kinds that changed the bytes or the delay reach this point.
    out.applied = true;
    out.bytes = bytes;
    return out;
}

} // namespace tarvel::sim
