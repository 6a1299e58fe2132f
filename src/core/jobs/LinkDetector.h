#pragma once

#include "link/CommLink.h"
#include "jobs/StartSelection.h"

#include <QStringList>
#include <array>
#include <atomic>
#include <functional>

namespace tarvel {

class Workspace;
class Catalog;
class Prompter;

constexpr int kNotFound = 99;
constexpr int kSearchedPorts = 7; // "COM1".."COM7"

struct ScanCandidate {
    int baudIndex;
    int parityIndex; // 0 none, 1 even, 2 odd
    int protocol;    // 0 maker's protocol, 1 MODBUS-RTU
};
// The 18 line settings a search tries on each port, in order.
const std::array<ScanCandidate, 18>& ScanTable();

struct LinkSearchResult {
    int portIndex = kNotFound; // into the usable ports
    int baudIndex = kNotFound;
    int parityIndex = kNotFound;
    int protocol = kNotFound;
    bool cancelled = false;  // the search was called off before anything answered
    bool found() const
    {
        return portIndex >= 0 && portIndex < 8 && DescribeCommKey(CommField::BaudRate).setting.allows(baudIndex)
            && DescribeCommKey(CommField::Parity).setting.allows(parityIndex)
            && DescribeCommKey(CommField::Protocol).setting.allows(protocol);
    }
};

struct IdentifiedModel {
    int typeIndex = 0;
    int cpuIndex = 0;
    int capacityIndex = 0;
};

// The start window's search for an inverter on the serial ports and the
// identification of what answered, on the detection link of `link`. Reads of
// the inverter go through DetectTransact; the catalogue codes come from `lists`.
class LinkDetector {
public:
    LinkDetector(CommLink& link, StartSelection& lists, const Catalog& catalog);

    // The entries "COM1".."COM7" whose device can be opened; none: the warning
    // with `noPortText` and `caption`.
    QStringList ListPorts(Prompter& prompter, const QString& noPortText, const QString& caption);
    bool OpenDetectPort(const QString& portName, int baudIndex, int parityIndex);
    // One exchange on the detection link; a pending header-less probe goes out
    // in its place (and is then cleared).
    ExchangeResult DetectTransact(const QString& comNo, const QString& valueText, const QString& command,
                                          int protocol);

    // The stored port on its stored settings first, then the scan table on the
    // stored port, then the scan table on every usable port.
    LinkSearchResult SearchLink(const StartLink& stored, const QStringList& usablePorts);

    // Type, CPU version and capacity of the inverter on the found link, speaking `protocol`.
    IdentifiedModel IdentifyConnectedModel(int protocol);
    int MatchTypeName(quint16 typeCode);
    QString TypeIdentSuffix(const QString& typeCode);
    int MatchCpuVersion(int typeIndex);
    int MatchCapacity(int typeIndex, const QString& comNo, int cpuIndex);
    QString CapacitySuffix();

    bool ProbeHeaderless = false;

    // A flag another thread may set to call the search off between two probes.
    void setCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }
    bool cancelRequested() const { return m_cancel && *m_cancel; }

private:
    bool probe(const QString& portName, int baud, int parity, int protocol);
    quint16 read(const QString& comNo, bool* error = nullptr);

    CommLink& m_link;
    StartSelection& m_lists;
    const Catalog& m_catalog;
    int m_protocol = 0;
    const std::atomic<bool>* m_cancel = nullptr;
};

// The serial devices of the machine, in a stable order.
using DeviceLister = std::function<QStringList()>;

} // namespace tarvel
