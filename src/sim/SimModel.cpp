/*
 * Builds a simulated inverter from the program's data directory. loadSimModel reads the catalogue
 * and picks a type, CPU version and capacity, taking the first offered when none is asked for. It
 * then checks the data files and loads definitions and capacity defaults into a ParameterStore,
 * using a prompter that declines every question. Finally it fills the SimInverter with parameters,
 * identity numbers, the sub-series number, the frequency parameter and the user presets, in that
 * order, so presets override everything set before them. Any failure sets result.error and returns
 * at once.
 */
#include "SimModel.h"

#include "interaction/Prompter.h"
#include "catalog/Catalog.h"
#include "store/ModelLoader.h"
#include "protocol/Frames.h"
#include "store/ParameterStore.h"

#include <QFileInfo>

namespace tarvel::sim {

namespace {

// The loading steps ask the user for a replacement file; here nobody is there
// to answer, so every question is declined and remembered for the error text.
class DecliningPrompter final : public Prompter {
public:
    // Empty or "-" texts are dropped; every other text is kept for the error message built when
    // loading fails.
    Answer ask(const PromptMessage& message) override
    {
        if (!message.text.isEmpty() && message.text != QLatin1String("-"))
            said << message.text;
        return Answer::Cancel;
    }
    std::optional<QString> chooseOpenFile(const FileRequest&) override { return std::nullopt; }
    QStringList said;
};

// An empty wish takes the first offered name; otherwise the name must match an offered one
// exactly.
QString choose(const QString& wanted, const QStringList& offered, const QString& what, QString* error)
{
    if (offered.isEmpty()) {
        *error = QStringLiteral("No %1 to choose from").arg(what);
        return {};
    }
    if (wanted.isEmpty())
        return offered.first();
    if (!offered.contains(wanted)) {
        *error = QStringLiteral("Unknown %1 \"%2\" (offered: %3)").arg(what, wanted, offered.join(QStringLiteral(", ")));
        return {};
    }
    return wanted;
}

// A text that is not a number gives 0; otherwise the low 16 bits are kept, so "70000" gives 4464.
quint32 codeOf(const QString& text)
{
    bool ok = false;
    const uint v = text.trimmed().toUInt(&ok);
    return ok ? quint32(v & 0xFFFF) : 0;
}

} // namespace

SimModelResult loadSimModel(const SimOptions& options, const QString& dataDir, SimInverter& inverter)
{
    SimModelResult result;
    const SingleByteCodec codec = SingleByteCodec::windows1252();
    const QString catalogFile = dataDir + QStringLiteral("/dat/Inverter.ini");
    if (!QFileInfo(catalogFile).isFile()) {
        result.error = QStringLiteral("No catalogue \"%1\"").arg(catalogFile);
        return result;
    }
    QString error;
    const Catalog catalog = Catalog::load(catalogFile, codec, &error);
    if (!error.isEmpty()) {
        result.error = QStringLiteral("Cannot read \"%1\": %2").arg(catalogFile, error);
        return result;
    }

    const QList<CatalogType> types = catalog.types();
    QStringList typeNames;
    for (const CatalogType& t : types)
        typeNames << t.name;
    const QString type = choose(options.type, typeNames, QStringLiteral("type"), &result.error);
    // Each check after choose relies on choose having written result.error when it failed.
    if (!result.ok())
        return result;
    // `type` is one of `typeNames`, so the index is valid; with duplicate names the first one
    // counts.
    const QString typeCode = types.at(typeNames.indexOf(type)).code;

    const QList<CpuVersion> cpus = catalog.cpuVersions(type);
    QStringList cpuNames;
    for (const CpuVersion& c : cpus)
        cpuNames << c.name;
    const QString cpu = choose(options.cpu, cpuNames, QStringLiteral("CPU version of %1").arg(type), &result.error);
    if (!result.ok())
        return result;
    const QString cpuNumber = cpus.at(cpuNames.indexOf(cpu)).number;

    ModelPaths paths;
    paths.programDir = dataDir;
    paths.language = options.language;
    paths.type = type;
    paths.cpu = cpu;
    // Rebuilt before the capacity is chosen, so modelDir reflects the chosen type and CPU.
    paths.rebuild();
    const QString capacity = choose(options.capacity, Catalog::capacityNames(paths.modelDir(), type),
                                    QStringLiteral("capacity of %1(%2)").arg(type, cpu), &result.error);
    if (!result.ok())
        return result;
    paths.capacity = capacity;

    for (const QString& file : {paths.definitionFile(), paths.capacityFile()}) {
        if (!QFileInfo(file).isFile()) {
            result.error = QStringLiteral("No data file \"%1\"").arg(file);
            return result;
        }
    }

    ParameterStore store;
    DecliningPrompter prompter;
    ModelLoadContext ctx{paths, store, prompter, codec, IniFile(codec), ModelSetup()};
    // The capacity defaults are loaded only when the definitions loaded.
    if (!LoadDefinitions(ctx) || !LoadCapacityDefaults(ctx)) {
        result.error = QStringLiteral("Cannot load the model from \"%1\"").arg(paths.definitionDir);
        if (!prompter.said.isEmpty())
            result.error += QStringLiteral(": ") + prompter.said.join(QStringLiteral("; "));
        return result;
    }
    if (store.InitValueTable() != InitResult::Ok) {
        result.error = QStringLiteral("The definition file \"%1\" has a reference column that is not a number")
                           .arg(paths.definitionFile());
        return result;
    }
    // Problems with single parameters become warnings and do not stop the load.
    result.warnings = inverter.loadParameters(store);

    // Identification as the start window reads it: FB07 the type code; FB05
    // the capacity code, except on the older models of type code 65, which
    // report 0 in FB07, their type code in FB05 and the capacity in FB58;
    // FB72 432 for a "C" capacity; FE08 the CPU number.
    QString capacityName = capacity;
    // A capacity ending in 'C' that is not itself a key in the type's section counts as a C
    // variant; its code is looked up under the name without the 'C', so "7C" is looked up as "7".
    const bool cVariant = capacity.endsWith(QLatin1Char('C')) && !catalog.ini().hasKey(type, capacity);
    if (cVariant)
        capacityName.chop(1);
    const quint32 capacityCode = codeOf(catalog.capacityCode(type, capacityName));
    const quint32 code = codeOf(typeCode);
    const bool oldModel = code == 65;
    inverter.setIdentity(comno::TypeCode, options.typeCode.value_or(oldModel ? 0 : code));
    inverter.setIdentity(comno::CapacityCode, options.capacityCode.value_or(oldModel ? 65 : capacityCode));
    // FB58 gets the capacity code for every model, not only the older ones.
    inverter.setIdentity(comno::OldCapacityCode, options.capacityCode.value_or(capacityCode));
    inverter.setIdentity(comno::RatingVariant,
                         options.ratingVariant.value_or(capacity.endsWith(QLatin1Char('C')) ? kRatingVariantC : 0));
    inverter.setIdentity(comno::CpuNumber, options.cpuNumber.value_or(codeOf(cpuNumber)));
    inverter.setIdentity(comno::Status, options.status.value_or(0));

    // A sub-series told apart by one more number: answer the value whose
    // suffix ends the type name.
    const QString identNumber = catalog.typeIdentNumber(typeCode);
    if (const std::optional<quint16> ident = ParseComNo(identNumber)) {
        const QString section = QStringLiteral("Type_Ident_") + typeCode;
        // Keys of the form "Typ_<n>" give the value n. The first key whose text ends the type name
        // wins; empty and "-" texts are skipped. For example, "Typ_3" with text "X" and a type
        // name ending in "X" presets 3.
        for (const QString& key : catalog.ini().keys(section)) {
            if (!key.startsWith(QLatin1String("Typ_"), Qt::CaseInsensitive))
                continue;
            const QString suffix = catalog.ini().readString(section, key);
            bool ok = false;
            const int value = key.mid(4).toInt(&ok);
            if (ok && !suffix.isEmpty() && suffix != QLatin1String("-") && type.endsWith(suffix)) {
                inverter.preset(*ident, quint32(value) & 0xFFFF);
                break;
            }
        }
    }

    const QString freq = catalog.freqCommNo(type);
    if (const std::optional<quint16> freqComNo = ParseComNo(freq)) {
        // Set only when the number is a row of the store. A Mul text that is not a number converts
        // to 0, and setFrequencyParameter then uses 1.0.
        const int row = store.FindComNoRow(freq);
        if (row >= 0)
            inverter.setFrequencyParameter(*freqComNo, store.definition(row).Mul.toDouble());
    }

    for (auto it = options.presets.cbegin(); it != options.presets.cend(); ++it)
        inverter.preset(it.key(), it.value());

    result.type = type;
    result.cpu = cpu;
    result.capacity = capacity;
    // Counts the store's rows, including rows the inverter skipped for an invalid or repeated
    // number.
    result.parameters = store.count();
    return result;
}

} // namespace tarvel::sim
