/*
 * Holds the simulated inverter's memory and answers reads and writes by communication number.
 * loadParameters fills the parameters from a store and adds fixed numbers as registers; identity
 * numbers and presets are set separately. read looks through live signals, identity, display,
 * panel mode, parameters and registers in that order, so an earlier source hides later ones. The
 * frequency parameter and the panel's command are kept in step both ways:
 * syncFrequencyFromParameter goes from parameter to panel, and the key-code write goes from panel
 * to parameter. setTime should come before each request, so that timed trips fire and live values
 * see the current time.
 */
#include "SimInverter.h"

#include "SimSignals.h"

#include "protocol/Frames.h"
#include "store/ParameterStore.h"

#include <cmath>

namespace tarvel::sim {

namespace {

quint32 widthMask(bool longValue)
{
    return longValue ? 0xFFFFFFFFu : 0xFFFFu;
}

// The integer form is tried first so large whole numbers stay exact; "12.7" gives 12. A negative
// value such as "-3" wraps to 0xFFFFFFFD, and masking later makes it 0xFFFD for a 16-bit
// parameter. Reals beyond ±4294967295 are refused and leave `*value` unchanged.
bool rawFromText(const QString& text, quint32* value)
{
    bool ok = false;
    const qint64 whole = text.trimmed().toLongLong(&ok);
    if (ok) {
        *value = quint32(whole);
        return true;
    }
    const double real = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(real) || std::fabs(real) > 4294967295.0)
        return false;
    *value = quint32(qint64(std::trunc(real)));
    return true;
}

} // namespace

QStringList SimInverter::loadParameters(const ParameterStore& store)
{
    QStringList problems;
    m_parameters.clear();
    for (int i = 0; i < store.count(); ++i) {
        const ParameterDefinition& d = store.definition(i);
        const std::optional<quint16> comNo = ParseComNo(d.ComNo);
        if (!comNo) {
            problems << QStringLiteral("parameter %1 has no valid communication number (\"%2\")").arg(i).arg(d.ComNo);
            continue;
        }
        if (m_parameters.contains(*comNo))
            continue;  // the first of duplicates wins, as in the store
        Parameter p;
        p.longValue = d.isLongValue();
        const QString text = store.state(i).Value;
        // On failure the value stays 0, the problem is reported, and the parameter is still added.
        if (!rawFromText(text, &p.value))
            problems << QStringLiteral("parameter %1 starts at 0: its value \"%2\" is not a number").arg(d.ComNo, text);
        p.value &= widthMask(p.longValue);
        m_parameters.insert(*comNo, p);
    }
    // Numbers every inverter answers even when the model does not list them.
    for (quint16 n : {comno::LinkTest, comno::Maintenance, comno::ExportMode, comno::PanelMode, comno::KeyCode}) {
        if (!m_parameters.contains(n) && !m_registers.contains(n))
            m_registers.insert(n, 0);
    }
    syncFrequencyFromParameter();
    return problems;
}

void SimInverter::preset(quint16 comNo, quint32 value)
{
    // The status word always goes to the identity values, even before setIdentity has set it,
    // which keeps it read-only on the line.
    if (m_identity.contains(comNo) || comNo == comno::Status) {
        m_identity.insert(comNo, value);
    } else if (auto it = m_parameters.find(comNo); it != m_parameters.end()) {
        it->value = value & widthMask(it->longValue);
        syncFrequencyFromParameter();
    } else {
        // Any other number becomes, or is overwritten as, a 16-bit register.
        m_registers.insert(comNo, value & 0xFFFF);
    }
}

void SimInverter::setFrequencyParameter(quint16 comNo, double mul)
{
    m_frequencyComNo = comNo;
    // A non-positive multiplier falls back to 1.0, so the conversion below never divides by zero.
    m_frequencyMul = mul > 0 ? mul : 1.0;
    syncFrequencyFromParameter();
}

void SimInverter::syncFrequencyFromParameter()
{
    if (m_frequencyComNo < 0)
        return;
    const auto it = m_parameters.constFind(quint16(m_frequencyComNo));
    if (it != m_parameters.constEnd())
        m_panel.setCommandCentiHz(int(std::lround(double(it->value) * 100.0 / m_frequencyMul)));
}

bool SimInverter::isLong(quint16 comNo) const
{
    const auto it = m_parameters.constFind(comNo);
    return it != m_parameters.constEnd() && it->longValue;
}

void SimInverter::setTime(double seconds)
{
    m_seconds = seconds;
    // Fires once, because tripped() is then true; a negative trip time never fires.
    if (m_tripAtSeconds >= 0 && seconds >= m_tripAtSeconds && !tripped())
        raiseTrip();
}

bool SimInverter::tripped() const
{
    return m_signals && m_signals->tripped();
}

void SimInverter::raiseTrip()
{
    if (!m_signals || m_signals->tripped())
        return;
    std::array<quint32, 5> history{};
    // The history is read through read(), before the trip changes any state, so it matches what a
    // request would have seen.
    for (quint16 i = 0; i < 5; ++i)
        history[i] = read(quint16(0xFE10 + i)).value;
    m_signals->trip(m_tripCode, history);
    m_panel.trip();
}

SimInverter::Result SimInverter::read(quint16 comNo) const
{
    // The stored base is combined with the running and tripped bits; a base of 0 while running and
    // not tripped gives 0x0400.
    if (comNo == comno::Status)
        return {Access::Ok, m_identity.value(comno::Status, 0) | (m_panel.running() ? kStatusRunning : 0)
                                | (tripped() ? kStatusTripped : 0)};
    if (m_signals) {
        if (const std::optional<quint32> live = m_signals->read(comNo, m_seconds))
            return {Access::Ok, *live};
    }
    if (const auto it = m_identity.constFind(comNo); it != m_identity.constEnd())
        return {Access::Ok, *it};
    if (comNo == comno::Display) {
        const DisplayData d = m_panel.display();
        // The first two display bytes form one word, display[0] as the high byte.
        return {Access::Ok, quint32(d.display[0]) << 8 | d.display[1]};
    }
    if (comNo == comno::PanelMode)
        return {Access::Ok, m_panel.panelMode()};
    if (const auto it = m_parameters.constFind(comNo); it != m_parameters.constEnd())
        return {Access::Ok, it->value};
    if (const auto it = m_registers.constFind(comNo); it != m_registers.constEnd())
        return {Access::Ok, *it};
    // An unknown number gives Access::Unknown with value 0.
    return {};
}

SimInverter::Result SimInverter::write(quint16 comNo, quint32 value, bool keep)
{
    // The identification numbers, the status word and the display are
    // read-only: a write is answered with what they hold.
    if (comNo == comno::Status || comNo == comno::Display || m_identity.contains(comNo))
        return read(comNo);
    // The mode is applied and the write goes on; reads of this number come from the panel, not
    // from its register.
    if (comNo == comno::PanelMode)
        m_panel.setPanelMode(value);
    // A tripped inverter does not start.
    const quint32 keyCode = comNo == comno::KeyCode && tripped() ? value & ~quint32(SimPanel::Run) : value;
    // When the panel's key handling returns true, the frequency parameter is rewritten from the
    // panel's command, the reverse of syncFrequencyFromParameter: 5000 centi-hertz with mul 100
    // gives raw 5000.
    if (comNo == comno::KeyCode && m_panel.key(keyCode) && m_frequencyComNo >= 0) {
        const auto it = m_parameters.find(quint16(m_frequencyComNo));
        if (it != m_parameters.end())
            it->value = quint32(std::lround(m_panel.commandCentiHz() * m_frequencyMul / 100.0)) & widthMask(it->longValue);
    }
    if (auto it = m_parameters.find(comNo); it != m_parameters.end()) {
        it->value = value & widthMask(it->longValue);
        // Only kept writes are recorded in m_kept and raise the revision.
        if (keep) {
            m_kept.insert(comNo, it->value);
            ++m_keptRevision;
        }
        if (comNo == m_frequencyComNo)
            syncFrequencyFromParameter();
        return {Access::Ok, it->value};
    }
    if (auto it = m_registers.find(comNo); it != m_registers.end()) {
        *it = value & 0xFFFF;
        return {Access::Ok, *it};
    }
    return {};
}

// The revision is not raised here. Unknown numbers come back in ascending order, because a QMap is
// walked in key order.
QList<quint16> SimInverter::restoreKept(const QMap<quint16, quint32>& values)
{
    QList<quint16> unknown;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        auto p = m_parameters.find(it.key());
        if (p == m_parameters.end()) {
            unknown << it.key();
            continue;
        }
        p->value = it.value() & widthMask(p->longValue);
        m_kept.insert(it.key(), p->value);
    }
    syncFrequencyFromParameter();
    return unknown;
}

} // namespace tarvel::sim
