#pragma once

#include "SimInverter.h"
#include "SimOptions.h"

#include <QString>
#include <QStringList>

namespace tarvel::sim {

struct SimModelResult {
    QString error;         // empty when the model was loaded
    QStringList warnings;  // loaded, but worth telling
    QString type, cpu, capacity;
    int parameters = 0;
    bool ok() const { return error.isEmpty(); }
};

// Loads the model named by the options from the data files into the inverter:
// every parameter at its capacity-resolved default, the identification
// numbers from the catalogue, then the command line's overrides and presets.
SimModelResult loadSimModel(const SimOptions& options, const QString& dataDir, SimInverter& inverter);

} // namespace tarvel::sim
