/*
 * Writes monitor recordings as CSV text. A sweep export is first gathered by MakeMonitorCsvExport
 * from language labels, messages and channel settings, then laid out by MonitorCsvLines. A
 * continuous log writes its header once through create and then appends one row per sample. Both
 * paths share MonitorCsvSeparator and MonitorCsvNumber, so the decimal comma setting switches the
 * field separator and the number format together. append fails until create has opened the file.
 */
#include "jobs/monitor/MonitorCsv.h"

#include "document/Workspace.h"
#include "jobs/monitor/MonitorItems.h"
#include "jobs/monitor/MonitorTraces.h"
#include "jobs/monitor/MonitorValues.h"

namespace tarvel {

QString MonitorCsvSeparator(bool decimalComma)
{
    return decimalComma ? QStringLiteral(";") : QStringLiteral(",");
}

QString MonitorCsvNumber(double value, bool decimalComma)
{
    // For example, 1.5 gives "1,5" with the decimal comma and "1.500000" without it.
    return decimalComma ? ShortestDecimalText(value, true) : QString::asprintf("%f", value);
}

std::array<QString, kMonitorChannels> RecordedItemNames(const MonitorSetup& setup, const MonitorCatalog& catalog)
{
    std::array<QString, kMonitorChannels> names;
    for (int c = 0; c < kMonitorChannels; ++c)
        names[size_t(c)] = setup.isActive(c) ? catalog.itemName(setup.channels[size_t(c)].item) : QStringLiteral("-");
    return names;
}

MonitorCsvExport MakeMonitorCsvExport(const Workspace& ws, const MonitorSetup& setup, const MonitorCatalog& catalog,
                                      int errorCount)
{
    MonitorCsvExport csv;
    csv.typeAndCapacity = ws.selection.type + ws.selection.capacity;
    const QString section = QStringLiteral("PrintMon");
    // The member defaults are passed as fallbacks, so a missing language key keeps the English
    // label.
    csv.titleLabel = ws.language.readString(section, QStringLiteral("Label3"), csv.titleLabel);
    csv.multiLabel = ws.language.readString(section, QStringLiteral("Label4"), csv.multiLabel);
    csv.offsetLabel = ws.language.readString(section, QStringLiteral("Label5"), csv.offsetLabel);
    csv.channelLabel = ws.store.messages.text(55);
    csv.errorsLabel = ws.store.messages.text(84);
    csv.itemNames = RecordedItemNames(setup, catalog);
    for (int c = 0; c < kMonitorChannels; ++c) {
        csv.multipliers[size_t(c)] = setup.channels[size_t(c)].multiplier();
        csv.offsets[size_t(c)] = setup.channels[size_t(c)].offset;
        csv.ticked[size_t(c)] = setup.channels[size_t(c)].enabled;
    }
    csv.errorCount = errorCount;
    csv.decimalComma = ws.DecimalComma;
    return csv;
}

QStringList MonitorCsvLines(const MonitorCsvExport& csv, const MonitorTraces& traces)
{
    const QString sep = MonitorCsvSeparator(csv.decimalComma);
    // Each row has a leading field and then one field per channel, produced by the given
    // per-channel function and joined with the separator.
    const auto row = [&](const QString& first, const auto& field) {
        QStringList fields{first};
        for (int c = 0; c < kMonitorChannels; ++c)
            fields << field(c);
        return fields.join(sep);
    };
    QStringList lines;
    lines << csv.typeAndCapacity;
    lines << row(csv.titleLabel, [&](int c) { return csv.itemNames[size_t(c)]; });
    lines << row(csv.multiLabel, [&](int c) {
        // Seven significant digits, so 2.5 gives "2.5", or "2,5" with the decimal comma, where
        // only the point is replaced.
        QString t = QString::number(csv.multipliers[size_t(c)], 'g', 7);
        if (csv.decimalComma)
            t.replace(QLatin1Char('.'), QLatin1Char(','));
        return t;
    });
    lines << row(csv.offsetLabel, [&](int c) { return QString::number(csv.offsets[size_t(c)]); });
    lines << row(csv.channelLabel, [&](int c) { return QStringLiteral("(CH%1)").arg(c + 1); });
    // The error count follows its label directly in a single field, not as a separated column.
    lines << csv.errorsLabel + QString::number(csv.errorCount);
    const int samples = traces.sampleCount();
    for (int j = 0; j < samples; ++j) {
        // There is one line per recorded sample, with the sample time in the first field.
        lines << row(QString::number(traces.sampleTime(j)), [&](int c) {
            // A channel ticked after the recording has fewer points than samples.
            if (!csv.ticked[size_t(c)] || j >= traces.size(c))
                return QStringLiteral("0");
            return MonitorCsvNumber(traces.point(c, j).value, csv.decimalComma);
        });
    }
    return lines;
}

WriteResult WriteMonitorCsv(const QString& path, const MonitorCsvExport& csv, const MonitorTraces& traces,
                            const SingleByteCodec& codec)
{
    return writeTextLines(path, MonitorCsvLines(csv, traces), codec);
}

QStringList ContinuousLogHeader(const QString& typeAndCapacity, int recordMinutes, int sampleSeconds,
                                const QString& channelLabel, const std::array<QString, kMonitorChannels>& itemNames,
                                bool decimalComma)
{
    const QString sep = MonitorCsvSeparator(decimalComma);
    QStringList names{channelLabel};
    QStringList channels{QStringLiteral(" ")};
    for (int c = 0; c < kMonitorChannels; ++c) {
        names << itemNames[size_t(c)];
        channels << QStringLiteral("(CH%1)").arg(c + 1);
    }
    return {typeAndCapacity, QString::number(recordMinutes) + QStringLiteral("(min)"),
            QString::number(sampleSeconds) + QStringLiteral("(s/point)"), names.join(sep), channels.join(sep)};
}

ContinuousLog::ContinuousLog(SingleByteCodec codec, bool decimalComma)
    : m_codec(std::move(codec)), m_decimalComma(decimalComma)
{
}

WriteResult ContinuousLog::create(const QString& path, const QStringList& header)
{
    // Closing and resetting the row count first lets one log object start over on a new path.
    m_file.close();
    m_rows = 0;
    // The header goes through writeTextLines, which replaces the file. The file is then reopened
    // for appending, so the rows follow the header.
    WriteResult r = writeTextLines(path, header, m_codec);
    if (!r.ok)
        return r;
    m_file.setFileName(path);
    // Unbuffered: every row goes to the system the moment it is written.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        // On this failure the header is already on disk but the file is not open, so every later
        // append fails.
        r.ok = false;
        r.error = QStringLiteral("Cannot open \"%1\" to append: %2").arg(path, m_file.errorString());
    }
    return r;
}

QString ContinuousLog::rowText(qint64 elapsedMs, const std::array<double, kMonitorChannels>& values) const
{
    QStringList fields{QString::number(elapsedMs)};
    for (double v : values)
        fields << MonitorCsvNumber(v, m_decimalComma);
    return fields.join(MonitorCsvSeparator(m_decimalComma));
}

WriteResult ContinuousLog::append(qint64 elapsedMs, const std::array<double, kMonitorChannels>& values)
{
    WriteResult r;
    // Each row is encoded with the log's codec and ends in CRLF.
    const QByteArray bytes = m_codec.encode(rowText(elapsedMs, values)) + QByteArrayLiteral("\r\n");
    // A closed file or a short write is reported as failure without counting the row.
    if (!m_file.isOpen() || m_file.write(bytes) != bytes.size()) {
        r.error = QStringLiteral("Cannot append to \"%1\": %2").arg(m_file.fileName(), m_file.errorString());
        return r;
    }
    // The count grows only on a full write, so rows() tells how many rows reached the system.
    ++m_rows;
    r.ok = true;
    return r;
}

} // namespace tarvel
