/*
 * Keeps the start window's parallel lists of names and inverter codes for types, CPU versions and
 * capacities, plus the current choice in each. The type lists are filled once from the catalogue;
 * the CPU and capacity lists are rebuilt whenever the type or CPU version changes, so the
 * selection indexes are clamped only after the list they index has been reloaded.
 */
#include "jobs/StartSelection.h"

#include "document/Workspace.h"
#include "catalog/Catalog.h"
#include "link/CommSettings.h"

namespace tarvel {

StartSelection::StartSelection(const Catalog& catalog, const QString& programDir)
    : m_catalog(catalog), m_programDir(programDir)
{
    // Both lists keep the catalogue's order, so one index names the same type in each.
    for (const CatalogType& t : catalog.types()) {
        m_typeNames << t.name;
        m_typeCodes << t.code;
    }
}

void StartSelection::loadCpuList(int typeIndex)
{
    m_cpuNames.clear();
    m_cpuNumbers.clear();
    // An out-of-range type index gives an empty name, and the list then holds whatever the
    // catalogue has for it.
    for (const CpuVersion& c : m_catalog.cpuVersions(m_typeNames.value(typeIndex))) {
        m_cpuNames << c.name;
        m_cpuNumbers << c.number;
    }
}

void StartSelection::loadCapacityList(int typeIndex, const QString& cpuName)
{
    const QString type = m_typeNames.value(typeIndex);
    m_capacityNames.clear();
    m_capacityCodes.clear();
    // Without a type both capacity lists stay empty.
    if (type.isEmpty())
        return;
    // Example: type "RVE40" and CPU "A1" read capacities from "<programDir>/dat/RVE40(A1)".
    const QString modelDir = m_programDir + QStringLiteral("/dat/") + type + QLatin1Char('(') + cpuName + QLatin1Char(')');
    m_capacityNames = Catalog::capacityNames(modelDir, type);
    for (const QString& name : m_capacityNames)
        m_capacityCodes << m_catalog.capacityCode(type, name);
}

void StartSelection::loadLists(int typeIndex, int cpuIndex)
{
    loadCpuList(typeIndex);
    loadCapacityList(typeIndex, m_cpuNames.value(clampIndex(cpuIndex, m_cpuNames)));
}

void StartSelection::select(int typeIndex, int cpuIndex, int capacityIndex)
{
    m_typeIndex = clampIndex(typeIndex, m_typeNames);
    // The type must be clamped first and the lists loaded before the CPU and capacity indexes are
    // clamped, since their lists depend on it.
    loadLists(m_typeIndex, cpuIndex);
    m_cpuIndex = clampIndex(cpuIndex, m_cpuNames);
    m_capacityIndex = clampIndex(capacityIndex, m_capacityNames);
}

void StartSelection::chooseType(int typeIndex)
{
    select(typeIndex, 0, 0);
}

void StartSelection::chooseCpu(int cpuIndex)
{
    m_cpuIndex = clampIndex(cpuIndex, m_cpuNames);
    // Uses the already chosen type; only the capacity lists are rebuilt.
    loadCapacityList(m_typeIndex, cpuName());
    m_capacityIndex = 0;
}


} // namespace tarvel
