#pragma once

#include "SimPanel.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tarvel {
class ParameterStore;
}

namespace tarvel::sim {

class SimSignals;

// Communication numbers the inverter answers beyond its parameter list.
namespace comno {
constexpr quint16 LinkTest = 0x0000;
constexpr quint16 TypeCode = 0xFB07;
constexpr quint16 CapacityCode = 0xFB05;
constexpr quint16 OldCapacityCode = 0xFB58;
constexpr quint16 RatingVariant = 0xFB72;
constexpr quint16 CpuNumber = 0xFE08;
constexpr quint16 Status = 0xFD01;
constexpr quint16 Maintenance = 0xFB91;
constexpr quint16 ExportMode = 0xFA86;
constexpr quint16 Display = 0xFC10;
constexpr quint16 PanelMode = 0xFA10;
constexpr quint16 KeyCode = 0xFA11;
} // namespace comno

// FD01 bit set while the motor runs.
constexpr quint32 kStatusRunning = 0x0400;
// FD01 bit set while the inverter is tripped.
constexpr quint32 kStatusTripped = 0x0001;
// FB72 value of a "C" capacity variant.
constexpr quint32 kRatingVariantC = 432;

// The inverter's memory: every parameter of the model, the identification
// numbers (read-only), the status word, and the panel.
class SimInverter {
public:
    enum class Access { Ok, Unknown };
    struct Result {
        Access access = Access::Unknown;
        quint32 value = 0;
    };

    // Every parameter at its value in the store's value table. Values that are
    // not numbers (an unresolvable default) start at 0 and are reported.
    QStringList loadParameters(const ParameterStore& store);
    // An identification number or the status word; read-only on the line.
    void setIdentity(quint16 comNo, quint32 value) { m_identity.insert(comNo, value); }
    // A register of its own (or a new value for a parameter).
    void preset(quint16 comNo, quint32 value);
    // The parameter that holds the panel's frequency command, in raw units of
    // `mul` per hertz.
    void setFrequencyParameter(quint16 comNo, double mul);

    bool isParameter(quint16 comNo) const { return m_parameters.contains(comNo); }
    bool isLong(quint16 comNo) const;

    Result read(quint16 comNo) const;

    // Live values and the trip (see SimSignals); the time is in seconds since
    // the simulator started, set before each request is answered.
    void setSignals(SimSignals* live) { m_signals = live; }
    void setTime(double seconds);
    // A trip at a time (seconds since the start), and the code a trip reports.
    void setTimedTrip(double seconds) { m_tripAtSeconds = seconds; }
    void setTripCode(quint32 code) { m_tripCode = code; }
    // Trips now: the motor stops, the trip code and history are set and hold still.
    void raiseTrip();
    bool tripped() const;
    // Stores a written value; the result is what a read would now give.
    // `keep` marks a write that survives a restart ("W").
    Result write(quint16 comNo, quint32 value, bool keep);

    DisplayData display() const { return m_panel.display(); }
    const SimPanel& panel() const { return m_panel; }

    // Values written to keep, for the state file.
    const QMap<quint16, quint32>& kept() const { return m_kept; }
    // Grows with every kept write, so that a change is cheap to notice.
    int keptRevision() const { return m_keptRevision; }
    // Applies a state file's values; numbers that are no parameter are returned.
    QList<quint16> restoreKept(const QMap<quint16, quint32>& values);

private:
    struct Parameter {
        quint32 value = 0;
        bool longValue = false;
    };
    void syncFrequencyFromParameter();

    QHash<quint16, Parameter> m_parameters;
    QHash<quint16, quint32> m_registers;  // the numbers beyond the parameter list
    QHash<quint16, quint32> m_identity;
    QMap<quint16, quint32> m_kept;
    int m_keptRevision = 0;
    SimPanel m_panel;
    int m_frequencyComNo = -1;
    SimSignals* m_signals = nullptr;
    double m_seconds = 0;
    double m_tripAtSeconds = -1;
    quint32 m_tripCode = 16;
    double m_frequencyMul = 100.0;
};

} // namespace tarvel::sim
