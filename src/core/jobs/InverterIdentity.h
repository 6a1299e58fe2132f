#pragma once

#include <QString>

namespace tarvel {

class Catalog;
class CommLink;
class IniFile;
class ParameterStore;
class Prompter;

struct IdentityCheckResult {
    bool IdentityConfirmed = false;
    QString typeName;      // as identified, "Err" when the type code is unknown
    QString capacityName;  // as identified, "Err" when the capacity code is unknown
    int firstComplaint = 0;  // message number (74..77), 0 when none
    int secondComplaint = 0;
};

// Whether the inverter on the line is the model and rating selected: its type,
// capacity and series codes are read and named through the catalogue.
class InverterIdentity {
public:
    InverterIdentity(CommLink& link, ParameterStore& store, const Catalog& catalog, Prompter& prompter);

    // The whole check before an import, export or comparison. A mismatch is
    // shown: during an export (transferMode 1) as the export warning, whose OK
    // confirms the identity anyway; otherwise as a warning with message 78.
    // `language` supplies the export warning's texts (section "Download_M").
    IdentityCheckResult CheckInverterIdentity(const QString& selectedType, const QString& selectedCapacity,
                                              int transferMode, const IniFile& language);

    // Type name of a type code (decimal text), or "Err"; `extendedName` adds the
    // sub-series suffix (the inverter information report asks for it).
    QString IdentifyInverterType(const QString& typeCode, bool extendedName = false);
    QString ReadTypeIdent(const QString& typeCode);
    QString IdentifyCapacity(const QString& typeName, const QString& capacityCode);
    QString ReadCapacitySuffix();

    // "RVE402(...)" names compare without their parenthesised suffix.
    static QString normaliseTypeName(QString name);

private:
    quint32 read(const QString& comNo);

    CommLink& m_link;
    ParameterStore& m_store;
    const Catalog& m_catalog;
    Prompter& m_prompter;
};

} // namespace tarvel
