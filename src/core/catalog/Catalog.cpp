/*
 * Answers catalogue lookups from one IniFile, one section per kind of lookup, with a fixed
 * fallback for each missing key; capacityNames alone reads a model folder instead.
 */
#include "catalog/Catalog.h"

#include <QDir>

namespace tarvel {

Catalog Catalog::load(const QString& catalogFile, const SingleByteCodec& codec, QString* error)
{
    return Catalog(IniFile::load(catalogFile, codec, error));
}

QList<CatalogType> Catalog::types() const
{
    QList<CatalogType> out;
    const QString section = QStringLiteral("Type");
    for (const QString& name : m_ini.keys(section))
        out.append({name, m_ini.readString(section, name, QStringLiteral("99"))});
    return out;
}

QStringList Catalog::typeNames() const
{
    return m_ini.keys(QStringLiteral("Type"));
}

QList<CpuVersion> Catalog::cpuVersions(const QString& type) const
{
    QList<CpuVersion> out;
    // The CPU versions of type "X" are in section "X CPU Ver".
    const QString section = type + QStringLiteral(" CPU Ver");
    for (const QString& name : m_ini.keys(section))
        out.append({name, m_ini.readString(section, name, QStringLiteral("0"))});
    return out;
}

QString Catalog::capacityCode(const QString& type, const QString& capacity) const
{
    // Capacity codes are keyed by capacity name in the section named after the type.
    return m_ini.readString(type, capacity, QStringLiteral("0"));
}

QString Catalog::typeIdentNumber(const QString& typeCode) const
{
    return m_ini.readString(QStringLiteral("Type_Ident_") + typeCode, QStringLiteral("Ident"), QStringLiteral("-"));
}

QString Catalog::typeIdentSuffix(const QString& typeCode, int value) const
{
    // No fallback is passed, so a missing key gives readString's own default.
    return m_ini.readString(QStringLiteral("Type_Ident_") + typeCode, QStringLiteral("Typ_") + QString::number(value));
}

QString Catalog::freqCommNo(const QString& type) const
{
    return m_ini.readString(QStringLiteral("Freq Comm No"), type, QStringLiteral("-"));
}

QStringList Catalog::capacityNames(const QString& modelDir, const QString& type)
{
    QStringList out;
    const QStringList files = QDir(modelDir).entryList({QStringLiteral("*.cap")}, QDir::Files, QDir::Name);
    for (const QString& f : files) {
        // Names not starting with the type, compared case-sensitively, are skipped; type "RVE40-"
        // and file "RVE40-2S0004.cap" give "2S0004".
        if (!f.startsWith(type) || !f.endsWith(QLatin1String(".cap"), Qt::CaseInsensitive))
            continue;
        out.append(f.mid(type.size(), f.size() - type.size() - 4));
    }
    out.sort();
    return out;
}

} // namespace tarvel
