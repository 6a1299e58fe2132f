/*
 * Resolves a language, an inverter type, a CPU version and a capacity into a ModelSelection. Each
 * comes either from the name given or, when that name is empty, from an index stored in section
 * Default of the settings. A given name that is not found is an error listing the known ones,
 * while a stored index out of range falls back to 0. A capacity name that matches no file is still
 * accepted and marked kNotChosen. ListModels lists every type, CPU and capacity combination found
 * on disk.
 */
#include "app/ModelChoice.h"

namespace tarvel {

namespace {

QString modelDir(const QString& programDir, const QString& type, const QString& cpu)
{
    // For program folder /opt/t, type A and CPU 1, this gives /opt/t/dat/A(1).
    return programDir + QStringLiteral("/dat/") + type + QLatin1Char('(') + cpu + QLatin1Char(')');
}

int storedIndex(const AppContext& ctx, const char* key, int def)
{
    return ctx.settings.readInteger(QStringLiteral("Default"), QLatin1String(key), def);
}

} // namespace

ModelChoiceResult ChooseModelByName(const AppContext& ctx, const Catalog& catalog, const QString& language,
                                    const QString& type, const QString& cpu, const QString& capacity)
{
    ModelChoiceResult r;
    ModelSelection& s = r.selection;

    const QStringList languages = ctx.languages();
    if (languages.isEmpty()) {
        r.error = QStringLiteral("No language is listed in section \"Language\" of \"%1\".").arg(ctx.settingsFile());
        return r;
    }
    // indexOf gives -1 for an unknown name, which the range check below turns into an error.
    s.languageIndex = language.isEmpty() ? storedIndex(ctx, "LangNo", 0) : int(languages.indexOf(language));
    if (s.languageIndex < 0 || s.languageIndex >= languages.size()) {
        if (!language.isEmpty()) {
            r.error = QStringLiteral("Unknown language \"%1\" (known: %2).").arg(language, languages.join(QStringLiteral(", ")));
            return r;
        }
        s.languageIndex = 0;
    }
    s.language = languages.at(s.languageIndex);

    const QStringList types = catalog.typeNames();
    if (types.isEmpty()) {
        r.error = QStringLiteral("The catalogue \"%1\" lists no types.").arg(ctx.catalogFile());
        return r;
    }
    s.typeIndex = type.isEmpty() ? storedIndex(ctx, "InvType", 0) : int(types.indexOf(type));
    if (s.typeIndex < 0 || s.typeIndex >= types.size()) {
        if (!type.isEmpty()) {
            r.error = QStringLiteral("Unknown type \"%1\" (known: %2).").arg(type, types.join(QStringLiteral(", ")));
            return r;
        }
        s.typeIndex = 0;
    }
    s.type = types.at(s.typeIndex);

    const QList<CpuVersion> cpus = catalog.cpuVersions(s.type);
    if (cpus.isEmpty()) {
        r.error = QStringLiteral("The catalogue lists no CPU version for type \"%1\".").arg(s.type);
        return r;
    }
    s.cpuIndex = -1;
    if (cpu.isEmpty()) {
        // The stored CPU and capacity indices are used only when the type also came from the
        // settings; a type given by name starts at its first CPU and first capacity.
        s.cpuIndex = type.isEmpty() ? storedIndex(ctx, "InvCpu", 0) : 0;
    } else {
        // When two CPU versions share a name, the last match wins.
        for (int i = 0; i < cpus.size(); ++i)
            if (cpus.at(i).name == cpu)
                s.cpuIndex = i;
    }
    if (s.cpuIndex < 0 || s.cpuIndex >= cpus.size()) {
        if (!cpu.isEmpty()) {
            QStringList names;
            for (const CpuVersion& c : cpus)
                names.append(c.name);
            r.error = QStringLiteral("Unknown CPU version \"%1\" of type \"%2\" (known: %3).")
                          .arg(cpu, s.type, names.join(QStringLiteral(", ")));
            return r;
        }
        s.cpuIndex = 0;
    }
    s.cpu = cpus.at(s.cpuIndex).name;
    s.cpuNumber = cpus.at(s.cpuIndex).number;

    const QStringList capacities = Catalog::capacityNames(modelDir(ctx.programDir(), s.type, s.cpu), s.type);
    // An empty capacity list is an error only when no capacity was named; a named one goes on and,
    // being absent from the empty list, ends as kNotChosen.
    if (capacities.isEmpty() && capacity.isEmpty()) {
        r.error = QStringLiteral("No capacity file for %1 (CPU Ver.%2) in \"%3\".")
                      .arg(s.type, s.cpu, modelDir(ctx.programDir(), s.type, s.cpu));
        return r;
    }
    s.capacityIndex = capacity.isEmpty() ? (type.isEmpty() ? storedIndex(ctx, "InvForm", 0) : 0)
                                         : int(capacities.indexOf(capacity));
    if (s.capacityIndex < 0 || s.capacityIndex >= capacities.size()) {
        if (!capacity.isEmpty()) {
            // Loading will ask for the file; keep the name the caller gave.
            s.capacity = capacity;
            s.capacityIndex = kNotChosen;
            r.ok = true;
            return r;
        }
        s.capacityIndex = 0;
    }
    s.capacity = capacities.at(s.capacityIndex);
    r.ok = true;
    return r;
}

QList<ModelEntry> ListModels(const QString& programDir, const Catalog& catalog)
{
    // A type or CPU version whose folder holds no capacity file adds no entry.
    QList<ModelEntry> out;
    for (const QString& type : catalog.typeNames())
        for (const CpuVersion& cpu : catalog.cpuVersions(type))
            for (const QString& capacity : Catalog::capacityNames(modelDir(programDir, type, cpu.name), type))
                out.append({type, cpu.name, capacity});
    return out;
}

} // namespace tarvel
