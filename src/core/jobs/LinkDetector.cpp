/*
 * Finds an inverter on the serial ports and identifies what answered, on the detection link of
 * `m_link`. SearchLink tries port and line settings through probe, which opens the port and sends
 * a read of parameter 0000, and it can be called off through a shared atomic flag between probes.
 * IdentifyConnectedModel then reads the type, CPU version and capacity codes and matches them
 * against the start window's lists in `m_lists`, reloading those lists as it goes. Every read goes
 * through DetectTransact, which sends one pending header-less frame when ProbeHeaderless is set.
 */
#include "jobs/LinkDetector.h"

#include "document/Workspace.h"
#include "catalog/Catalog.h"
#include "link/PortDiscovery.h"

namespace tarvel {

namespace {

LinkSearchResult cancelledSearch()
{
    LinkSearchResult r;
    r.cancelled = true;
    return r;
}

} // namespace

const std::array<ScanCandidate, 18>& ScanTable()
{
    // Parity outermost (even, odd, none), then 9600, 19200, 38400, each in both protocols.
    static const std::array<ScanCandidate, 18> table = [] {
        // Filled once on first use; entry 0 is {baud 3, even, protocol 0}, entry 1 the same in
        // protocol 1, and entry 17 is {baud 5, none, protocol 1}.
        std::array<ScanCandidate, 18> t{};
        size_t i = 0;
        for (int parity : {1, 2, 0})
            for (int baud : {3, 4, 5})
                for (int protocol : {0, 1})
                    t[i++] = {baud, parity, protocol};
        return t;
    }();
    return table;
}

LinkDetector::LinkDetector(CommLink& link, StartSelection& lists, const Catalog& catalog)
    : m_link(link), m_lists(lists), m_catalog(catalog)
{
}

QStringList LinkDetector::ListPorts(Prompter& prompter, const QString& noPortText, const QString& caption)
{
    m_link.closePort();
    QStringList usable;
    // Ports are tried by number 0..6, so the list keeps that order and its indexes are what
    // SearchLink returns.
    for (int i = 0; i < kSearchedPorts; ++i)
        if (m_link.canOpenDevice(m_link.deviceForPort(i)))
            usable << ComPortName(i);
    if (usable.isEmpty())
        prompter.tell(caption, noPortText, MessageIcon::Warning);
    return usable;
}

bool LinkDetector::OpenDetectPort(const QString& portName, int baudIndex, int parityIndex)
{
    return m_link.OpenDetectPort(m_link.deviceForPort(ComPortIndex(portName)), baudIndex, parityIndex);
}

ExchangeResult LinkDetector::DetectTransact(const QString& comNo, const QString& valueText,
                                                    const QString& command, int protocol)
{
    // The flag is consumed by this single exchange, so a header-less frame is sent at most once
    // per setting of it.
    const bool headerless = ProbeHeaderless;
    ProbeHeaderless = false;
    return m_link.DetectTransact(comNo, valueText, command, ProtocolForIndex(protocol), headerless);
}

bool LinkDetector::probe(const QString& portName, int baud, int parity, int protocol)
{
    if (!OpenDetectPort(portName, baud, parity))
        return false;
    // Any answer to the read of 0000 counts as a live link; its value is not checked.
    if (DetectTransact(QStringLiteral("0000"), QString(), QStringLiteral("R"), protocol).ok())
        return true;
    // A receiver that lost step may need a frame without its first byte to find it again.
    ProbeHeaderless = true;
    (void)DetectTransact(QStringLiteral("0000"), QString(), QStringLiteral("R"), protocol);
    // The header-less frame's answer is ignored: it only resynchronises the receiver for the next
    // candidate.
    return false;
}

LinkSearchResult LinkDetector::SearchLink(const StartLink& stored, const QStringList& usablePorts)
{
    if (stored.port != kNoStoredPort) {
        const QString storedPort = ComPortName(stored.port);
        const int index = int(usablePorts.indexOf(storedPort));
        // A stored port that is no longer usable skips straight to the full scan.
        if (index >= 0) {
            // Cancellation is not checked before this first probe, only before scan-table probes.
            if (probe(storedPort, stored.baudIndex, stored.parityIndex, stored.protocol))
                return {index, stored.baudIndex, stored.parityIndex, stored.protocol};
            for (const ScanCandidate& c : ScanTable()) {
                if (cancelRequested())
                    return cancelledSearch();
                if (probe(storedPort, c.baudIndex, c.parityIndex, c.protocol))
                    return {index, c.baudIndex, c.parityIndex, c.protocol};
            }
        }
    }
    // The full scan tries the stored port again along with every other usable port, in list order.
    for (int index = 0; index < usablePorts.size(); ++index)
        for (const ScanCandidate& c : ScanTable()) {
            if (cancelRequested())
                return cancelledSearch();
            if (probe(usablePorts.at(index), c.baudIndex, c.parityIndex, c.protocol))
                return {index, c.baudIndex, c.parityIndex, c.protocol};
        }
    // All fields stay 99, so found() is false because the port index is not below 8.
    return {};
}

quint16 LinkDetector::read(const QString& comNo, bool* error)
{
    const ExchangeResult r = DetectTransact(comNo, QString(), QStringLiteral("R"), m_protocol);
    if (error)
        *error = !r.ok();
    // Only the low 16 bits of the answer are kept; a failed exchange still returns whatever value
    // it carried.
    return quint16(r.value);
}

IdentifiedModel LinkDetector::IdentifyConnectedModel(int protocol)
{
    m_protocol = protocol;
    IdentifiedModel m;
    (void)DetectTransact(kUnlockComNo, kUnlockValue, QStringLiteral("P"), m_protocol);

    bool error = true;
    quint16 typeCode = 0;
    // Up to three reads of FB07, stopping at the first that succeeds.
    for (int attempt = 0; attempt < 3 && error; ++attempt)
        typeCode = read(QStringLiteral("FB07"), &error);

    if (!error) {
        const int type = MatchTypeName(typeCode);
        // An unknown type gives the all-zero model, the first entry of each list.
        if (type < 0)
            return {};
        m.typeIndex = type;
        // An unlisted CPU version falls back to the first entry.
        m.cpuIndex = qMax(0, MatchCpuVersion(type));
        const int capacity = MatchCapacity(type, QStringLiteral("FB05"), m.cpuIndex);
        if (capacity >= 0) {
            m.capacityIndex = capacity;
            return m;
        }
        // A known non-zero type whose capacity was not matched keeps capacity index 0.
        if (typeCode != 0)
            return m;
        // Older models report type code 0 here and their real type in FB05.
        if (read(QStringLiteral("FB05")) != 65)
            return {};
        // The type becomes the catalogue entry with code "65" (the first when none), the CPU index
        // is kept from the earlier type, and the capacity is read from FB58.
        m.typeIndex = qMax(0, int(m_lists.typeCodes().indexOf(QStringLiteral("65"))));
        m.capacityIndex = qMax(0, MatchCapacity(m.typeIndex, QStringLiteral("FB58"), m.cpuIndex));
        return m;
    }

    // When FB07 never answered, only an FB05 value of 65 is identified; anything else gives the
    // all-zero model.
    const quint16 older = read(QStringLiteral("FB05"));
    if (older != 65)
        return {};
    m.typeIndex = qMax(0, int(m_lists.typeCodes().indexOf(QString::number(older))));
    m.cpuIndex = qMax(0, MatchCpuVersion(m.typeIndex));
    m.capacityIndex = qMax(0, MatchCapacity(m.typeIndex, QStringLiteral("FB58"), m.cpuIndex));
    return m;
}

int LinkDetector::MatchTypeName(quint16 typeCode)
{
    const QString code = QString::number(typeCode);
    if (!m_lists.typeCodes().contains(code))
        return -1;
    const quint16 series = read(QStringLiteral("FE08"));
    const QString name = (series < 182 ? QStringLiteral("RVE40") : QStringLiteral("RVE402")) + TypeIdentSuffix(code);
    // Returns -1 when the built name, such as "RVE402" plus a suffix, is not in the type list.
    return int(m_lists.typeNames().indexOf(name));
}

QString LinkDetector::TypeIdentSuffix(const QString& typeCode)
{
    const QString ident = m_catalog.typeIdentNumber(typeCode);
    if (ident == QLatin1String("-"))
        return QString();
    // The sub-series value is taken as signed 16-bit before the catalogue maps it to a suffix.
    const qint16 value = qint16(read(ident));
    return m_catalog.typeIdentSuffix(typeCode, value);
}

int LinkDetector::MatchCpuVersion(int typeIndex)
{
    // Reloads the CPU list for the type, replacing whatever it held, before the match.
    m_lists.loadCpuList(typeIndex);
    const qint16 version = qint16(read(QStringLiteral("FE08")));
    return int(m_lists.cpuNumbers().indexOf(QString::number(version)));
}

int LinkDetector::MatchCapacity(int typeIndex, const QString& comNo, int cpuIndex)
{
    m_lists.loadLists(typeIndex, cpuIndex);
    const quint16 code = read(comNo);
    const int k = int(m_lists.capacityCodes().indexOf(QString::number(code)));
    if (k < 0)
        return -1;
    // Example: code found at k with name "5.5", suffix "C": the result is the index of "5.5C", or
    // -1 if that name is not listed.
    return int(m_lists.capacityNames().indexOf(m_lists.capacityNames().at(k) + CapacitySuffix()));
}

QString LinkDetector::CapacitySuffix()
{
    return read(QStringLiteral("FB72")) == 432 ? QStringLiteral("C") : QString();
}


} // namespace tarvel
