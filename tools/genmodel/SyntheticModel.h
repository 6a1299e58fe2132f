#pragma once

#include "ParamLine.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tarvel::genmodel {

struct SyntheticModelOptions {
    QString type = QStringLiteral("SYN2K");
    QString cpu = QStringLiteral("1.00");
    int typeCode = 90;
    // At or above 118 and below 182, so an export takes the usual road without the old-CPU question.
    int cpuNumber = 150;
};

struct GeneratedFile {
    QString relativePath; // below the program folder, "/" separated
    QByteArray bytes;     // Windows-1252, CR LF line ends
};

// A model of exactly kParameterCount parameters that uses every feature of the data
// files: references in defaults and limits, 32-bit and signed values, every display
// format and scale, RAM and never-exported parameters, quick-list members, lines with
// and without the "Quick" field, empty optional fields, and maintenance parameters.
class SyntheticModel {
public:
    static constexpr int kParameterCount = 2000;
    static constexpr int kMaintenanceCount = 120;

    // Empty when the options can name files and INI sections, else the reason.
    static QString checkOptions(const SyntheticModelOptions& options);

    explicit SyntheticModel(SyntheticModelOptions options);

    const QList<ParamLine>& parameters() const { return m_params; }
    int quickCount() const;
    QString modelDir() const; // "dat/<type>(<cpu>)"

    // Inverter.ini, Info.ini, the definition file and the capacity files.
    QList<GeneratedFile> dataFiles() const;

private:
    struct Capacity {
        QString name;
        int code;
        int ratedCurrent; // 0.1 A
        int ratedVoltage; // V
    };

    void buildNormal(int count);
    void buildMaintenance();
    QByteArray catalogFile() const;
    QByteArray infoFile() const;
    QByteArray definitionFile() const;
    QByteArray capacityFile(int capacityIndex) const;
    QList<QPair<QString, int>> capacityDefaults(int capacityIndex) const;

    SyntheticModelOptions m_options;
    QList<Capacity> m_capacities;
    QList<ParamLine> m_params;
    QStringList m_capacityParams; // normal parameters whose defaults the capacity files set
};

QByteArray toCrLfBytes(const QStringList& lines);

} // namespace tarvel::genmodel
