/*
 * Turns waveform descriptions into raw register values computed from elapsed seconds, and freezes
 * the trip registers once a trip happens. Waveform::parse checks one comma-separated description,
 * addWave binds it to a communication number, and loadFile feeds addWave line by line. read
 * evaluates the stored waveform at a given time. Each noise number advances its own generator
 * state on every read, so the number and order of reads decide which noise values come out. trip
 * sets a latch that makes read answer the trip code and history numbers from stored values instead
 * of their waveforms.
 */
#include "SimSignals.h"

#include "protocol/Frames.h"

#include <QFile>
#include <cmath>

namespace tarvel::sim {

namespace {

constexpr quint16 kTripCode = 0xFC90;
constexpr quint16 kTripHistory = 0xFE10; // FE10..FE14

bool number(const QString& text, double* v)
{
    bool ok = false;
    *v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(*v);
}

// splitmix64: a small generator whose sequence depends only on its seed.
quint64 nextRandom(quint64& state)
{
    // Each call adds a fixed odd increment to the state and mixes the sum, so one seed always
    // yields the same sequence of draws.
    quint64 z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Places the low bits of counter, lowest first, into the set bits of mask; with mask 0x0A and
// counter 2, bit 1 gets 0 and bit 3 gets 1, giving 0x08. Counter bits beyond the mask's set bits
// are dropped, so the pattern repeats after 2^(set bits) steps.
quint32 spreadOverMask(quint64 counter, quint32 mask)
{
    quint32 out = 0;
    for (int bit = 0; bit < 32 && counter; ++bit) {
        if (mask & (1u << bit)) {
            if (counter & 1)
                out |= 1u << bit;
            counter >>= 1;
        }
    }
    return out;
}

} // namespace

std::optional<Waveform> Waveform::parse(const QString& text, QString* error)
{
    const QStringList f = text.split(QLatin1Char(','));
    const QString kind = f.value(0).trimmed().toLower();
    Waveform w;
    // Checks the exact field count including the kind: "ramp,0,10000,8" splits into 4 fields,
    // which is count 3.
    const auto need = [&](int count, const char* form) {
        if (f.size() != count + 1) {
            *error = QStringLiteral("\"%1\": %2 takes %3").arg(text, kind, QLatin1String(form));
            return false;
        }
        return true;
    };
    double v[3] = {0, 0, 0};
    const auto numbers = [&](int count) {
        for (int i = 0; i < count; ++i) {
            if (!number(f.value(i + 1), &v[i])) {
                *error = QStringLiteral("\"%1\": \"%2\" is no number").arg(text, f.value(i + 1));
                return false;
            }
        }
        return true;
    };
    if (kind == QLatin1String("const")) {
        if (!need(1, "VALUE") || !numbers(1))
            return std::nullopt;
        w.kind = Constant;
    } else if (kind == QLatin1String("ramp") || kind == QLatin1String("sine") || kind == QLatin1String("square")) {
        if (!need(3, kind == QLatin1String("sine") ? "CENTRE,AMPLITUDE,PERIOD" : "LOW,HIGH,PERIOD") || !numbers(3))
            return std::nullopt;
        w.kind = kind == QLatin1String("ramp") ? Ramp : kind == QLatin1String("sine") ? Sine : Square;
    } else if (kind == QLatin1String("noise")) {
        // Noise needs three fields but converts only two as doubles; the seed is parsed below as
        // an unsigned integer so all 64 bits survive.
        if (!need(3, "CENTRE,AMPLITUDE,SEED") || !numbers(2))
            return std::nullopt;
        bool ok = false;
        w.seed = f.value(3).trimmed().toULongLong(&ok);
        if (!ok) {
            *error = QStringLiteral("\"%1\": the seed is no number").arg(text);
            return std::nullopt;
        }
        w.kind = Noise;
    } else if (kind == QLatin1String("bits")) {
        if (!need(2, "MASK,PERIOD"))
            return std::nullopt;
        bool ok = false;
        const QString m = f.value(1).trimmed();
        // A "0x" prefix, in either case, selects hexadecimal, so "0x0A" and "10" give the same
        // mask.
        w.mask = quint32(m.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? m.mid(2).toUInt(&ok, 16) : m.toUInt(&ok));
        if (!ok || !number(f.value(2), &v[1])) {
            *error = QStringLiteral("\"%1\": bits takes MASK,PERIOD").arg(text);
            return std::nullopt;
        }
        w.kind = Bits;
        w.period = v[1];
    } else {
        *error = QStringLiteral("\"%1\": the kind is one of const, ramp, sine, square, noise, bits").arg(text);
        return std::nullopt;
    }
    // Bits has stored its own fields; the others take the first two numbers, and const and noise
    // keep the default period of 1, which read does not use for them.
    if (w.kind != Bits) {
        w.a = v[0];
        w.b = v[1];
        if (w.kind == Ramp || w.kind == Sine || w.kind == Square)
            w.period = v[2];
    }
    // Rejects zero and negative periods, since read divides the time by the period for these
    // kinds.
    if ((w.kind == Ramp || w.kind == Sine || w.kind == Square || w.kind == Bits) && !(w.period > 0)) {
        *error = QStringLiteral("\"%1\": the period must be above 0").arg(text);
        return std::nullopt;
    }
    return w;
}

bool SimSignals::addWave(const QString& wave, QString* error)
{
    const qsizetype eq = wave.indexOf(QLatin1Char('='));
    // Everything before the first "=" is the communication number, upper-cased before ParseComNo
    // sees it; a line with no "=" fails here.
    const std::optional<quint16> comNo = eq < 0 ? std::nullopt : ParseComNo(wave.left(eq).trimmed().toUpper());
    if (!comNo) {
        *error = QStringLiteral("\"%1\": a waveform is COMNO=KIND,...").arg(wave);
        return false;
    }
    const std::optional<Waveform> w = Waveform::parse(wave.mid(eq + 1), error);
    if (!w)
        return false;
    // A later wave on the same number replaces the earlier one and resets its noise generator to
    // the new seed.
    m_waves.insert(*comNo, *w);
    m_noiseState.insert(*comNo, w->seed);
    return true;
}

bool SimSignals::loadFile(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("Cannot read \"%1\": %2").arg(path, f.errorString());
        return false;
    }
    int lineNo = 0;
    while (!f.atEnd()) {
        // Blank and comment lines are counted too, so an error names the file's real line.
        ++lineNo;
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (!addWave(line, error)) {
            *error = QStringLiteral("%1 line %2: %3").arg(path).arg(lineNo).arg(*error);
            return false;
        }
    }
    return true;
}

std::optional<quint32> SimSignals::read(quint16 comNo, double seconds)
{
    // Once tripped, FC90 and FE10..FE14 answer from the latch even when no waveform is set for
    // them; before a trip they follow their waveforms, if any.
    if (m_tripped) {
        if (comNo == kTripCode)
            return m_tripCode;
        if (comNo >= kTripHistory && comNo < kTripHistory + 5)
            return m_history[size_t(comNo - kTripHistory)];
    }
    const auto it = m_waves.constFind(comNo);
    if (it == m_waves.constEnd())
        return std::nullopt;
    const Waveform& w = *it;
    double v = 0;
    switch (w.kind) {
    case Waveform::Constant:
        v = w.a;
        break;
    case Waveform::Ramp: {
        // The fraction of the current period: for ramp,0,10000,8 at 10 s, 10/8 = 1.25 leaves 0.25,
        // giving 2500.
        const double phase = seconds / w.period - std::floor(seconds / w.period);
        v = w.a + (w.b - w.a) * phase;
        break;
    }
    case Waveform::Sine:
        v = w.a + w.b * std::sin(2 * M_PI * seconds / w.period);
        break;
    case Waveform::Square: {
        const double phase = seconds / w.period - std::floor(seconds / w.period);
        v = phase < 0.5 ? w.a : w.b;
        break;
    }
    case Waveform::Noise: {
        quint64& state = m_noiseState[comNo];
        // The top 53 bits divided by 2^53 give a unit in [0, 1); with CENTRE 100 and AMPLITUDE 20
        // the value falls in [80, 120).
        const double unit = double(nextRandom(state) >> 11) / double(1ull << 53); // [0, 1)
        v = w.a + w.b * (2 * unit - 1);
        break;
    }
    case Waveform::Bits:
        // Whole steps elapsed since start, with negative times held at step 0; bits,0x3,2 at 5 s
        // is step 2, giving 0x2.
        return spreadOverMask(quint64(std::max(0.0, seconds) / w.period), w.mask);
    }
    // Negative values go out as two's complement, as a signed register holds them.
    return quint32(qint64(std::llround(v)));
}

void SimSignals::trip(quint32 code, const std::array<quint32, 5>& history)
{
    // The first trip wins; later calls leave the code and history unchanged.
    if (m_tripped)
        return;
    m_tripped = true;
    m_tripCode = code;
    // The code becomes the newest entry, the old FE10..FE12 move down one place, the old FE13
    // drops out and FE14 keeps its old value.
    m_history = {code, history[0], history[1], history[2], history[4]};
}

} // namespace tarvel::sim
