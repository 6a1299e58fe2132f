#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace tarvel::sim {

// A live value of the virtual inverter: a function of the time since the
// simulator started, in raw register units.
//
//   const,V                 always V
//   ramp,FROM,TO,PERIOD     from FROM to TO over PERIOD seconds, then again
//   sine,CENTRE,AMPLITUDE,PERIOD
//   square,LOW,HIGH,PERIOD  LOW for the first half of each period, HIGH for the second
//   noise,CENTRE,AMPLITUDE,SEED   uniform in CENTRE +- AMPLITUDE, a new draw per read
//   bits,MASK,PERIOD        a counter of PERIOD-second steps spread over the
//                           bits of MASK: the lowest bit toggles every step,
//                           the next every second step, and so on
struct Waveform {
    enum Kind { Constant, Ramp, Sine, Square, Noise, Bits };
    Kind kind = Constant;
    double a = 0, b = 0, period = 1;
    quint32 mask = 0;
    quint64 seed = 1;

    // "ramp,0,10000,8"; false (with the reason) when it is not one.
    static std::optional<Waveform> parse(const QString& text, QString* error);
};

// The monitored values of the virtual inverter: waveforms on communication
// numbers, and the trip. A trip puts its code in "FC90", shifts the trip
// history "FE10".."FE13" (the newest in "FE10") and keeps "FE14" as it was at
// the trip; from then on those numbers hold still, whatever their waveforms.
class SimSignals {
public:
    // "FD00=sine,5000,2000,10"
    bool addWave(const QString& wave, QString* error);
    // One wave per line; blank lines and lines starting with "#" are skipped.
    bool loadFile(const QString& path, QString* error);
    bool isEmpty() const { return m_waves.isEmpty(); }

    // The value of a number at `seconds`, or nothing when it follows no waveform.
    std::optional<quint32> read(quint16 comNo, double seconds);

    // history: the values of FE10..FE14 at the moment of the trip.
    void trip(quint32 code, const std::array<quint32, 5>& history);
    bool tripped() const { return m_tripped; }
    quint32 tripCode() const { return m_tripCode; }

private:
    QHash<quint16, Waveform> m_waves;
    QHash<quint16, quint64> m_noiseState;
    bool m_tripped = false;
    quint32 m_tripCode = 0;
    std::array<quint32, 5> m_history{};
};

} // namespace tarvel::sim
