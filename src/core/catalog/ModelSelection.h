#pragma once

#include <QString>

namespace tarvel {

constexpr int kNotChosen = 999;

// The language and inverter the program works with.
struct ModelSelection {
    QString language;
    QString type, capacity, cpu;
    int languageIndex = 0;
    int typeIndex = kNotChosen, capacityIndex = kNotChosen, cpuIndex = kNotChosen;
    QString cpuNumber; // as the catalogue lists it for the chosen CPU version

    QString langPrefix() const { return language.left(3); }
};

// "Tarvel RVE40-2S0004 (CPU Ver.1.00)"
inline QString TitleText(const ModelSelection& s)
{
    return QStringLiteral("Tarvel ") + s.type + s.capacity + QStringLiteral(" (CPU Ver.") + s.cpu + QLatin1Char(')');
}

} // namespace tarvel
