#pragma once

#include "catalog/ModelSelection.h"
#include "link/CommSettings.h"

#include <QString>
#include <QStringList>

namespace tarvel {

class Workspace;
class Catalog;
class IniFile;

// The start window's lists, each a visible list of names with a hidden twin of
// the codes the inverter reports: types (I_TypeForm / I_TypeNo), the CPU
// versions of the chosen type (I_CpuForm / I_CpuNo) and the capacities of the
// chosen type and CPU version (I_CapaForm / I_CapaNo, sorted by name).
class StartSelection {
public:
    StartSelection(const Catalog& catalog, const QString& programDir);

    const QStringList& typeNames() const { return m_typeNames; }
    const QStringList& typeCodes() const { return m_typeCodes; }
    const QStringList& cpuNames() const { return m_cpuNames; }
    const QStringList& cpuNumbers() const { return m_cpuNumbers; }
    const QStringList& capacityNames() const { return m_capacityNames; }
    const QStringList& capacityCodes() const { return m_capacityCodes; }

    // The CPU versions of a type, then the capacities of that type and CPU version.
    void loadCpuList(int typeIndex);
    void loadCapacityList(int typeIndex, const QString& cpuName);
    void loadLists(int typeIndex, int cpuIndex);

    // Selects a type, its CPU version and capacity, loading the lists they need.
    // An index outside its list falls back to the first entry.
    void select(int typeIndex, int cpuIndex, int capacityIndex);
    // The user picked a type: its first CPU version and first capacity.
    void chooseType(int typeIndex);
    // The user picked a CPU version: the first capacity of the type with it.
    void chooseCpu(int cpuIndex);

    int typeIndex() const { return m_typeIndex; }
    int cpuIndex() const { return m_cpuIndex; }
    int capacityIndex() const { return m_capacityIndex; }
    void setCapacityIndex(int index) { m_capacityIndex = clampIndex(index, m_capacityNames); }

    QString typeName() const { return m_typeNames.value(m_typeIndex); }
    QString cpuName() const { return m_cpuNames.value(m_cpuIndex); }
    QString cpuNumber() const { return m_cpuNumbers.value(m_cpuIndex); }
    QString capacityName() const { return m_capacityNames.value(m_capacityIndex); }

private:
    static int clampIndex(int index, const QStringList& list)
    {
        return index >= 0 && index < list.size() ? index : 0;
    }

    const Catalog& m_catalog;
    QString m_programDir;
    QStringList m_typeNames, m_typeCodes, m_cpuNames, m_cpuNumbers, m_capacityNames, m_capacityCodes;
    int m_typeIndex = 0, m_cpuIndex = 0, m_capacityIndex = 0;
};

// What the start window found and chose, as closing it stores it.
struct StartWindowResult {
    int languageIndex = 0;
    QStringList languages;
    bool detectionRan = false;   // the serial ports were searched
    QStringList usablePorts;     // "COM1".."COM7" entries that could be opened
    int foundPort = 99;          // index into usablePorts; 99 when nothing answered
    // Nothing found: the start window's own link defaults.
    int baudIndex = StartWindowDefault(CommField::BaudRate);
    int parityIndex = StartWindowDefault(CommField::Parity);
    int protocol = StartWindowDefault(CommField::Protocol);
};

} // namespace tarvel
