/*
 * Checks that the inverter on the line is the model and rating chosen in the program, by reading
 * its type, capacity and series codes over `m_link` and naming them through the catalogue's INI
 * data. CheckInverterIdentity drives the other methods: it reads the codes, names the type with
 * IdentifyInverterType and the capacity with IdentifyCapacity, and keeps one complaint for the
 * type and one for the capacity. It then either returns confirmed or shows the mismatch through
 * `m_prompter`, as the export warning or as message 78.
 */
#include "jobs/InverterIdentity.h"

#include "interaction/Messenger.h"
#include "catalog/Catalog.h"
#include "link/CommLink.h"
#include "settings/IniFile.h"
#include "store/ParameterStore.h"

namespace tarvel {

namespace {
// Returned in place of a name whenever a code has no catalogue entry; callers compare against it.
const QString kErr = QStringLiteral("Err");
} // namespace

InverterIdentity::InverterIdentity(CommLink& link, ParameterStore& store, const Catalog& catalog, Prompter& prompter)
    : m_link(link), m_store(store), m_catalog(catalog), m_prompter(prompter)
{
}

quint32 InverterIdentity::read(const QString& comNo)
{
    // A failed read counts as 0, which names no type or capacity.
    return m_link.transactComNo(comNo, QString(), QStringLiteral("R")).value;
}

QString InverterIdentity::normaliseTypeName(QString name)
{
    // The cut starts at index 6, the '(' of "RVE402(": "RVE402(AB)" loses ten characters from
    // there and becomes "RVE402".
    if (name.contains(QLatin1String("RVE402(")))
        name.remove(6, 10);
    return name;
}

QString InverterIdentity::IdentifyInverterType(const QString& typeCode, bool extendedName)
{
    bool known = false;
    // Only checks that the code is in the catalogue; the base name itself comes from the series
    // value read next.
    for (const CatalogType& t : m_catalog.types())
        known = known || t.code == typeCode;
    if (!known)
        return kErr;
    const quint16 series = quint16(read(QStringLiteral("FE08")));
    // Example: a series value of 150 gives "RVE40", 182 or more gives "RVE402".
    QString name = series < 182 ? QStringLiteral("RVE40") : QStringLiteral("RVE402");
    if (extendedName)
        name += ReadTypeIdent(typeCode);
    return name;
}

QString InverterIdentity::ReadTypeIdent(const QString& typeCode)
{
    const QString ident = m_catalog.typeIdentNumber(typeCode);
    // "-" in the catalogue means the type has no sub-series parameter, so nothing is read.
    if (ident == QLatin1String("-"))
        return QString();
    const bool modbus = m_link.settings().linkProtocol() == Protocol::Modbus;
    const quint32 value = m_link.ComTransactByNumber(ident, QString(), modbus, QStringLiteral("R")).value;
    // The read value picks the key "Typ_<value>" in section "Type_Ident_<code>"; an unlisted value
    // yields "-".
    return m_catalog.ini().readString(QStringLiteral("Type_Ident_") + typeCode,
                                      QStringLiteral("Typ_") + QString::number(value), QStringLiteral("-"));
}

QString InverterIdentity::IdentifyCapacity(const QString& typeName, const QString& capacityCode)
{
    const IniFile& ini = m_catalog.ini();
    // Each key of the type's section is a capacity name whose value is its code; the first key
    // whose code matches wins.
    for (const QString& name : ini.keys(typeName))
        if (ini.readString(typeName, name, QStringLiteral("0")) == capacityCode)
            return name + ReadCapacitySuffix();
    return kErr;
}

QString InverterIdentity::ReadCapacitySuffix()
{
    const bool modbus = m_link.settings().linkProtocol() == Protocol::Modbus;
    // Only the value 432 adds the "C" suffix; any other value, or a failed read, adds nothing.
    return m_link.ComTransactByNumber(QStringLiteral("FB72"), QString(), modbus, QStringLiteral("R")).value == 432
        ? QStringLiteral("C")
        : QString();
}

IdentityCheckResult InverterIdentity::CheckInverterIdentity(const QString& selectedType,
                                                            const QString& selectedCapacity, int transferMode,
                                                            const IniFile& language)
{
    IdentityCheckResult r;
    (void)m_link.writeUnlock();

    quint32 typeCode = 0, capacityCode = 0;
    // A code is read only when the store holds that parameter; otherwise it stays 0.
    if (m_store.FindComNoRow(QStringLiteral("FB07")) >= 0)
        typeCode = read(QStringLiteral("FB07"));
    if (m_store.FindComNoRow(QStringLiteral("FB05")) >= 0)
        capacityCode = read(QStringLiteral("FB05"));

    r.typeName = IdentifyInverterType(QString::number(typeCode));
    // At most two complaints: one from the type branch and one from the capacity branch, in that
    // order.
    int complaints[2] = {0, 0};
    int count = 0;
    if (r.typeName == kErr)
        complaints[count++] = 76;
    else if (normaliseTypeName(r.typeName) != normaliseTypeName(selectedType))
        complaints[count++] = 74;

    // Looked up under the identified type name, so a type of "Err" is searched as a section named
    // "Err".
    r.capacityName = IdentifyCapacity(r.typeName, QString::number(capacityCode));
    if (r.capacityName == kErr)
        complaints[count++] = 77;
    else if (r.capacityName != selectedCapacity)
        complaints[count++] = 75;
    r.firstComplaint = complaints[0];
    r.secondComplaint = complaints[1];

    if (count == 0) {
        r.IdentityConfirmed = true;
        return r;
    }
    const MessageList& messages = m_store.messages;
    // In an export the complaints are kept in the result but not shown; the user's OK alone
    // decides the confirmation.
    if (transferMode == 1) {
        // The export warning: a title and six lines, confirmed with OK or refused with CANCEL.
        const QString section = QStringLiteral("Download_M");
        QStringList lines;
        for (int i = 2; i <= 7; ++i)
            lines << language.readString(section, QStringLiteral("Memo%1").arg(i), QStringLiteral("-"));
        const Answer a = m_prompter.ask({language.readString(section, QStringLiteral("Memo1"), QStringLiteral("Warning:")),
                                         lines.join(QLatin1Char('\n')), MessageIcon::Warning,
                                         MessageButtons::OkCancel});
        r.IdentityConfirmed = a == Answer::Ok;
        return r;
    }
    // Example: type and capacity both unknown gives message 78, the two names, then messages 76
    // and 77 on separate lines; IdentityConfirmed stays false.
    QString text = messages.text(78) + r.typeName + r.capacityName + QStringLiteral("\n\n") + messages.text(complaints[0]);
    if (count > 1)
        text += QLatin1Char('\n') + messages.text(complaints[1]);
    m_prompter.tell(messages.caption(), text, MessageIcon::Warning);
    return r;
}

} // namespace tarvel
