/*
 * Converts between the stored texts of parameter values, the numbers they hold, and what the table
 * shows or the user types. Raw values are kept as 15-digit general-format text, and shown values
 * are the raw value divided by the parameter's Mul. Typed input goes through ParseValueInput and
 * then ClampToLimits, which checks it against fixed limits or limits taken from other parameters.
 * UpdateChangeIndexAt then compares the result with the store's resolved default to set the
 * changed mark. ReplyToValueText turns a 32-bit transaction reply into stored text by width and
 * sign.
 */
#include "store/ValueEncoding.h"

#include "interaction/Messenger.h"

#include <charconv>
#include <cmath>

namespace tarvel {

QString GeneralText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // no "-0"
    return QString::number(value, 'g', 15);
}

double NumberOf(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Texts such as "inf" or "nan" parse but are not finite, so they also give 0.
    return ok && std::isfinite(v) ? v : 0.0;
}

double MulOf(const ParameterDefinition& def)
{
    bool ok = false;
    const double m = def.Mul.toDouble(&ok);
    // A Mul of "0", "-5" or "abc" gives a divisor of 1, so no division by zero or sign flip can
    // happen.
    return ok && std::isfinite(m) && m > 0 ? m : 1.0;
}

bool IsSignedParam(const ParameterState& value)
{
    // Signedness is judged from the current lower-limit text: a negative lower limit makes the
    // parameter signed.
    return NumberOf(value.LValue) < 0;
}

QString FormatParamValue(const ParameterStore& store, int index, double shown, bool decimalComma)
{
    const QString& tmul = store.definition(index).TMul;
    int decimals = 0;
    // Any TMul other than the listed patterns, an empty one included, gives zero decimals.
    if (tmul == QLatin1String("#.#") || tmul == QLatin1String("#.x"))
        decimals = 1;
    else if (tmul == QLatin1String("#.##") || tmul == QLatin1String("#.xx") || tmul == QLatin1String("#.#x"))
        decimals = 2;
    else if (tmul == QLatin1String("#.###") || tmul == QLatin1String("#.xxx") || tmul == QLatin1String("#.#xx")
             || tmul == QLatin1String("#.##x"))
        decimals = 3;
    // printf's "%8.Nf" with the C library's rounding (exact binary halves go to
    // even), which Qt's own formatter does not share, and never the process's
    // locale: only the language decides the decimal separator.
    char buffer[352];
    // For example, 0.125 with two decimals gives "0.12" (an exact half rounded to even), which is
    // then padded to "    0.12". If the conversion fails, the text falls back to "0".
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::fixed, decimals);
    QString text = r.ec == std::errc() ? QString::fromLatin1(buffer, r.ptr - buffer) : QStringLiteral("0");
    // The text is padded on the left to eight characters; longer texts are kept whole.
    if (text.size() < 8)
        text.prepend(QString(8 - text.size(), QLatin1Char(' ')));
    if (decimalComma) {
        // Fixed-format output has at most one dot, so only that one is replaced.
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            text[dot] = QLatin1Char(',');
    }
    return text;
}

QString HexText(double value)
{
    // Through the same 15-digit text the value is stored as, then 32 bits.
    const double rounded = GeneralText(value).toDouble();
    // The value is truncated toward zero and then cut to 32 bits: -1 becomes 0xFFFFFFFF, shown as
    // "FFFFFFFF".
    quint32 bits = quint32(qint64(std::trunc(rounded)));
    if (bits == 0)
        return QStringLiteral("0");
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    // The low nibble is emitted first and prepended, so there are no leading zeros: 4096 gives
    // "1000".
    while (bits != 0) {
        out.prepend(QLatin1Char(digits[bits & 0xF]));
        bits >>= 4;
    }
    return out;
}

std::optional<double> ParseHexInput(const QString& digits, const ParameterStore& store, int index)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint64 acc = 0;
    // Both letter cases are accepted; any other character, a space or sign included, refuses the
    // whole input.
    for (const QChar c : digits) {
        int d = -1;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d = c.unicode() - '0';
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            d = c.unicode() - 'a' + 10;
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            d = c.unicode() - 'A' + 10;
        if (d < 0)
            return std::nullopt;
        acc = acc * 16 + quint64(d);
        // The bound is checked after each digit, so the accumulator can never overflow. Leading
        // zeros are harmless ("000000001" parses), but any value above 0xFFFFFFFF is refused.
        if (acc > 0xFFFFFFFFull)
            return std::nullopt;
    }
    const quint32 bits = quint32(acc);
    // For a signed parameter the 32 bits are read as two's complement: "FFFFFFFF" gives -1, and
    // 4294967295 otherwise.
    if (IsSignedParam(store.state(index)))
        return double(qint32(bits));
    return double(bits);
}

ValueInput ParseValueInput(const QString& typed, ParameterStore& store, int index, bool decimalComma)
{
    ValueInput r;
    if (typed.isEmpty()) {
        r.status = ValueInput::Empty;
        return r;
    }
    const double mul = MulOf(store.definition(index));
    QString working = typed;
    const bool hex = typed.at(0) == QLatin1Char('h') || typed.at(0) == QLatin1Char('H');
    if (hex) {
        // A bare "h" counts as empty input (message 40), not as a text that is no number.
        const QString digits = typed.mid(1);
        if (digits.isEmpty()) {
            r.status = ValueInput::Empty;
            return r;
        }
        const auto parsed = ParseHexInput(digits, store, index);
        if (!parsed) {
            r.status = ValueInput::NotNumber;
            return r;
        }
        // The hexadecimal digits give the raw value, so it is divided back to a shown value for
        // the shared path below. For example, "h64" with Mul 10 gives raw 100, shown "10", and raw
        // 100 again after the multiply.
        working = GeneralText(*parsed / mul);
    } else if (decimalComma) {
        // Every comma becomes a dot. Without a decimal comma, "1,5" fails to parse and is refused
        // as no number.
        working.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double shown = working.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(shown) || working.trimmed().isEmpty()) {
        r.status = ValueInput::NotNumber;
        return r;
    }
    // The mark changes only with an input that is taken; a refused edit leaves the cell as it was.
    store.state(index).HexIndex = hex;
    // Raw is rounded through its 15-digit text so the number returned equals what gets stored: 0.1
    // × 3 = 0.30000000000000004 becomes "0.3" and 0.3.
    r.raw = shown * mul;
    r.rawText = GeneralText(r.raw);
    r.raw = r.rawText.toDouble();
    return r;
}

namespace {

// When no parameter has that number, the parameter's own stored limit text is used instead.
double referencedValue(const ParameterStore& store, const QString& comNo, const QString& fallback)
{
    const int ref = store.FindComNoRow(comNo);
    return NumberOf(ref >= 0 ? store.state(ref).Value : fallback);
}

} // namespace

ClampResult ClampToLimits(const QString& rawText, const ParameterStore& store, int index)
{
    ClampResult r;
    const ParameterDefinition& d = store.definition(index);
    const ParameterState& u = store.state(index);
    bool ok = false;
    const double x = rawText.trimmed().toDouble(&ok);
    // Text that does not parse leaves the current value, truncated to an integer.
    if (!ok || !std::isfinite(x)) {
        r.notNumber = true;
        r.value = std::trunc(NumberOf(u.Value));
        return r;
    }
    // HIndex "0" means High is a literal number; otherwise High is a parameter number, and that
    // parameter's current Value is the upper limit.
    const double upper = d.HIndex == QLatin1String("0") ? NumberOf(d.High) : referencedValue(store, d.High, u.HValue);
    double lower = 0;
    // With LIndex "-1", the lower limit is minus the referenced value: a referenced "500" gives
    // -500. The fallback is negated twice, so it yields LValue as stored.
    if (d.LIndex == QLatin1String("0"))
        lower = NumberOf(d.Low);
    else if (d.LIndex == QLatin1String("-1"))
        lower = -referencedValue(store, d.Low, negatedText(u.LValue));
    else
        lower = referencedValue(store, d.Low, u.LValue);
    // The upper limit is tested first, so when the limits cross, a value above the upper limit
    // gets the upper limit. A value equal to a limit is not counted as clamped.
    if (x > upper) {
        r.value = upper;
        r.clamped = true;
    } else if (x < lower) {
        r.value = lower;
        r.clamped = true;
    } else {
        r.value = x;
    }
    return r;
}

QString ResolveLimitValue(const ParameterStore& store, const QString& comNo)
{
    const int index = store.FindComNoRow(comNo);
    return index >= 0 ? store.state(index).Value : QString();
}

int UpdateChangeIndex(ParameterStore& store, const QString& comNo, double raw, const Messenger* messenger)
{
    const int index = store.FindComNoRow(comNo);
    return index < 0 ? 0 : UpdateChangeIndexAt(store, index, raw, messenger);
}

int UpdateChangeIndexAt(ParameterStore& store, int index, double raw, const Messenger* messenger)
{
    double def = 0;
    // The cached number is tried first. Only when it says "no number" is the default resolved
    // again as text, which reports message 32 when a messenger is given.
    bool ok = store.defaultNumber(index, &def);
    if (!ok)
        def = store.ResolveDefault(store.definition(index).ComNo, messenger).toDouble(&ok);
    // A default that is no number ("Error.") can never equal a value.
    const bool changed = !ok || raw != def;
    store.state(index).ChangeIndex = changed;
    return changed ? 1 : 0;
}

QString ReplyToValueText(qint32 reply, const ParameterStore& store, int index)
{
    // A long value uses all 32 bits; otherwise only the low 16. For example, reply 0xFFFF gives -1
    // when signed and 65535 when not, and a wide unsigned reply of -1 gives 4294967295.
    const bool wide = store.definition(index).isLongValue();
    const bool sign = IsSignedParam(store.state(index));
    qint64 v = 0;
    if (wide)
        v = sign ? qint64(reply) : qint64(quint32(reply));
    else
        v = sign ? qint64(qint16(quint16(reply & 0xFFFF))) : qint64(quint16(reply & 0xFFFF));
    return QString::number(v);
}

} // namespace tarvel
