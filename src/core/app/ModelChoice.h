#pragma once

#include "app/AppContext.h"
#include "catalog/Catalog.h"

namespace tarvel {

struct ModelChoiceResult {
    bool ok = false;
    QString error;
    ModelSelection selection;
};

// A selection from names, checked against the catalogue and the files on disk.
// Empty names take the settings file's last choice (or the first entry).
ModelChoiceResult ChooseModelByName(const AppContext& ctx, const Catalog& catalog, const QString& language,
                                    const QString& type, const QString& cpu, const QString& capacity);

struct ModelEntry {
    QString type, cpu, capacity;
};
// Every type, CPU version and capacity the catalogue and the model folders offer.
QList<ModelEntry> ListModels(const QString& programDir, const Catalog& catalog);

} // namespace tarvel
