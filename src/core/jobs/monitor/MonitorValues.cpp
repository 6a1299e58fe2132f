/*
 * Converts monitor readings into base values and texts. It tests bits and builds sixteen-digit
 * binary strings. It decodes a reading's text by scale or by bit. It formats fixed decimals, with
 * the number of places taken from the "Mul" text, and parses decimals written with either
 * separator. It also looks up alarm and trip captions in the catalog.
 */
#include "jobs/monitor/MonitorValues.h"

#include "jobs/monitor/ItemReadSpec.h"
#include "jobs/monitor/MonitorItems.h"

#include <cmath>
#include <cstdio>

namespace tarvel {

// The digits are built least significant first by prepending: n = 5 gives "101", padded to
// "0000000000000101". For 0 the result is sixteen zeros; values above 65535 give more than sixteen
// digits.
QString BitDigits16(quint32 n)
{
    QString digits;
    while (n != 0) {
        digits.prepend(QLatin1Char(n % 2 ? '1' : '0'));
        n /= 2;
    }
    while (digits.size() < 16)
        digits.prepend(QLatin1Char('0'));
    return digits;
}

bool ReadingBitSet(const ItemReadSpec& slot, qint64 reading)
{
    bool ok = false;
    const int bit = slot.bitNumber.trimmed().toInt(&ok);
    const int bits = slot.isLong() ? 32 : 16;
    if (!ok || bit < 0 || bit >= bits)
        return false;
    // The reading is shifted as an unsigned 64-bit value, so a negative reading is tested on its
    // two's complement bits.
    return (quint64(reading) >> bit) & 1;
}

double DecodeSample(const ItemReadSpec& slot, const QString& text, int terminalLevel)
{
    // Text that is no integer converts to 0.
    const qint64 n = text.trimmed().toLongLong();
    if (slot.isBitItem())
        return ReadingBitSet(slot, n) ? terminalLevel : 0;
    return double(n) / slot.scale;
}

namespace {

int decimalsOfMul(const QString& mulText)
{
    // Only exact texts count: " 10" gives 0 decimals.
    if (mulText == QLatin1String("10"))
        return 1;
    if (mulText == QLatin1String("100"))
        return 2;
    if (mulText == QLatin1String("1000"))
        return 3;
    return 0;
}

// Fixed notation with `decimals` places, rounded half away from zero on the
// 15 significant digits of x (so 1.005 shows "1.01", as written, not as stored).
QString fixedText(double x, int decimals)
{
    // A non-finite value shows as zero.
    if (!std::isfinite(x))
        x = 0;
    char buf[40];
    // "%.14e" gives one digit, a point, fourteen digits, then "e" and the signed exponent. So
    // buf[0], buf+2 and buf+17 hold the 15 significant digits and the exponent.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    QByteArray digits;
    digits.append(buf[0]);
    digits.append(buf + 2, 14);
    const int exponent = std::atoi(buf + 17);
    // digits d1..d15 mean 0.d1d2... x 10^(exponent + 1).
    int intDigits = exponent + 1;
    const int keep = intDigits + decimals;
    // A negative keep means the value lies below the last shown place, as with 0.0004 at 2
    // decimals, which shows "0.00".
    if (keep < 0) {
        digits.clear();
    } else if (keep < digits.size()) {
        const bool up = digits.at(keep) >= '5';
        digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[i] == '9') {
                    digits[i] = '0';
                } else {
                    ++digits[i];
                    break;
                }
            }
            // The carry ran past the first digit, as with 9.996 at 2 decimals, which becomes
            // "10.00". With keep 0 the same path turns 0.006 into "0.01".
            if (i < 0) {
                digits.prepend('1');
                ++intDigits;
            }
        }
    }
    // Place the point: pad with zeros on either side as needed.
    QByteArray whole, fraction;
    for (int i = 0; i < intDigits; ++i)
        whole.append(i < digits.size() ? digits.at(i) : '0');
    for (int i = 0; i < decimals; ++i) {
        const int at = intDigits + i;
        fraction.append(at >= 0 && at < digits.size() ? digits.at(at) : '0');
    }
    while (whole.size() > 1 && whole.at(0) == '0')
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = "0";
    const QByteArray all = whole + fraction;
    // A minus sign is kept only when some digit is nonzero, so -0.001 at 2 decimals shows "0.00",
    // not "-0.00".
    const bool zero = all.count('0') == all.size();
    QString text = QString::fromLatin1(whole);
    if (decimals > 0)
        text += QLatin1Char('.') + QString::fromLatin1(fraction);
    if (x < 0 && !zero)
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace

QString FormatMonitorValue(const QString& mulText, double x, bool decimalComma)
{
    QString text = fixedText(x, decimalsOfMul(mulText));
    if (decimalComma) {
        // Fixed text holds at most one point, so replacing the first is enough.
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        if (point >= 0)
            text[point] = QLatin1Char(',');
    }
    return text;
}

QString ShortestDecimalText(double x, bool decimalComma)
{
    // Very large or very small values come out in exponent form, such as "1e+20".
    QString text = QString::number(x, 'g', 15);
    if (decimalComma)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

std::optional<double> ParseDecimalText(const QString& text)
{
    QString t = text.trimmed();
    // Either separator reads as a point: "1,5" gives 1.5. A text holding both, such as "1,234.5",
    // becomes "1.234.5" and is rejected.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString ShowAlarmBits(qint64 alarmWord, const MonitorCatalog& catalog)
{
    QString text;
    // Only bits 0..15 are looked at; a bit without a name in the catalog shows "-". A word of 5
    // gives the names of bits 0 and 2, each followed by ",".
    if (alarmWord <= 0)
        return text;
    for (int bit = 0; bit < 16; ++bit) {
        if ((alarmWord >> bit) & 1)
            text += catalog.fc91Buff.value(bit, QStringLiteral("-")) + QLatin1Char(',');
    }
    return text;
}

TripCodeText ShowTripCode(qint64 tripCode, const MonitorCatalog& catalog)
{
    TripCodeText t;
    if (tripCode <= 0)
        return t;
    t.tripped = true;
    // A match at index 0 or no match leaves the caption empty while tripped stays true.
    const qsizetype at = catalog.fc90BuffNo.indexOf(QString::number(tripCode));
    if (at > 0)
        t.caption = catalog.fc90Buff.value(at);
    return t;
}

} // namespace tarvel
