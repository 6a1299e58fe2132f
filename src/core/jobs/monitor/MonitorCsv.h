#pragma once

#include "jobs/monitor/MonitorSetup.h"
#include "text/TextFile.h"

#include <QFile>
#include <array>

namespace tarvel {

class MonitorTraces;
struct MonitorCatalog;
class Workspace;

// Numbers in monitor CSV files: with the decimal comma ";" between fields
// and the shortest decimal text with ","; otherwise "," and "%f".
QString MonitorCsvSeparator(bool decimalComma);
QString MonitorCsvNumber(double value, bool decimalComma);

// Channel names of the CSV files: the item name of a channel that is ticked
// and whose row is shown, else "-".
std::array<QString, kMonitorChannels> RecordedItemNames(const MonitorSetup& setup, const MonitorCatalog& catalog);

// The CSV export of a sweep recording.
struct MonitorCsvExport {
    QString typeAndCapacity;
    QString titleLabel = QStringLiteral("Monitoring"); // "PrintMon" "Label3"
    QString multiLabel = QStringLiteral("Multi.");     // "PrintMon" "Label4"
    QString offsetLabel = QStringLiteral("Offset");    // "PrintMon" "Label5"
    QString channelLabel;                              // message 55
    QString errorsLabel;                               // message 84
    std::array<QString, kMonitorChannels> itemNames;
    std::array<double, kMonitorChannels> multipliers{};
    std::array<int, kMonitorChannels> offsets{};
    std::array<bool, kMonitorChannels> ticked{};
    int errorCount = 0;
    bool decimalComma = false;
};
MonitorCsvExport MakeMonitorCsvExport(const Workspace& ws, const MonitorSetup& setup, const MonitorCatalog& catalog,
                                      int errorCount);
QStringList MonitorCsvLines(const MonitorCsvExport& csv, const MonitorTraces& traces);
WriteResult WriteMonitorCsv(const QString& path, const MonitorCsvExport& csv, const MonitorTraces& traces,
                            const SingleByteCodec& codec);

// The header of a continuous log: type and capacity, the record and sample
// times, the channel names and "(CH1)".."(CH10)".
QStringList ContinuousLogHeader(const QString& typeAndCapacity, int recordMinutes, int sampleSeconds,
                                const QString& channelLabel, const std::array<QString, kMonitorChannels>& itemNames,
                                bool decimalComma);

// The log of a continuous recording: the header is written whole when the
// log is created, then one row per sample is appended and handed to the
// system at once, so an interrupted recording keeps every row written.
class ContinuousLog {
public:
    ContinuousLog(SingleByteCodec codec, bool decimalComma);
    ContinuousLog(const ContinuousLog&) = delete;
    ContinuousLog& operator=(const ContinuousLog&) = delete;

    // Replaces any file of that name.
    WriteResult create(const QString& path, const QStringList& header);
    // Elapsed ms and the ten current base values of one sample.
    WriteResult append(qint64 elapsedMs, const std::array<double, kMonitorChannels>& values);
    QString rowText(qint64 elapsedMs, const std::array<double, kMonitorChannels>& values) const;
    void close() { m_file.close(); }

    QString path() const { return m_file.fileName(); }
    qint64 rows() const { return m_rows; }

private:
    SingleByteCodec m_codec;
    bool m_decimalComma;
    QFile m_file;
    qint64 m_rows = 0;
};

} // namespace tarvel
