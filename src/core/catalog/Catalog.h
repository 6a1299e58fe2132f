#pragma once

#include "settings/IniFile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvel {

struct CatalogType {
    QString name;
    QString code; // what the inverter reports as its type
};

struct CpuVersion {
    QString name;
    QString number; // what the inverter reports as its CPU version
};

// "Inverter.ini" in the "dat" folder: types, CPU versions, capacity codes and
// the sub-series tables. Capacity names come from the capacity files on disk.
class Catalog {
public:
    Catalog() = default;
    explicit Catalog(IniFile ini) : m_ini(std::move(ini)) {}
    static Catalog load(const QString& catalogFile, const SingleByteCodec& codec, QString* error = nullptr);

    QList<CatalogType> types() const;
    QStringList typeNames() const;
    QList<CpuVersion> cpuVersions(const QString& type) const;
    QString capacityCode(const QString& type, const QString& capacity) const;
    // Communication number that tells the sub-series of a type code apart, or "-".
    QString typeIdentNumber(const QString& typeCode) const;
    QString typeIdentSuffix(const QString& typeCode, int value) const;
    // Communication number of the key pad's direct frequency entry, or "-".
    QString freqCommNo(const QString& type) const;

    // The capacity names of a model folder: every "*.cap" file, type name taken
    // off its front and ".cap" off its end, sorted.
    static QStringList capacityNames(const QString& modelDir, const QString& type);

    const IniFile& ini() const { return m_ini; }

private:
    IniFile m_ini;
};

} // namespace tarvel
