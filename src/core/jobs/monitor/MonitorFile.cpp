#include "jobs/monitor/MonitorFile.h"

#include "catalog/ModelSelection.h"
#include "catalog/SplitCsvLine.h"
#include "document/Workspace.h"
#include "interaction/Messenger.h"
#include "jobs/monitor/MonitorEntries.h"
#include "jobs/monitor/MonitorItems.h"
#include "jobs/monitor/MonitorTraces.h"
#include "jobs/monitor/MonitorValues.h"

#include <cmath>
#include <optional>

namespace tarvel {

namespace {

const QString kCurrentMark = QStringLiteral("###");

// The fields of the set-up and sample lines: field 0 of every line, and the
// channel fields, as the lists the window reads them into.
struct FileColumns {
    QStringList times;
    std::array<QStringList, kMonitorChannels> channels;
};

// Collection stops at the end of the file or at the first blank line. Missing fields read as
// empty, so "Data1,3,5" gives CH1 "3", CH2 "5" and empty text for the rest.
FileColumns collectColumns(const QStringList& lines, int first, int last, int channels)
{
    FileColumns cols;
    for (int i = first; i <= last && i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            break; // everything after the first empty line is ignored
        const QStringList f = SplitCsvLine(lines.at(i), QuoteRule::DataFile);
        cols.times << f.value(0);
        for (int c = 0; c < channels; ++c)
            cols.channels[size_t(c)] << f.value(c + 1);
    }
    return cols;
}

std::optional<int> integerOf(const QString& text)
{
    bool ok = false;
    // Only whole integers pass, so "1.5" or "" gives nothing.
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// What a file's set-up says about one channel, checked before anything is applied.
struct ChannelPlan {
    int item = 0;
    std::optional<int> multiplierPosition; // nothing: the channel keeps its multiplier
    QString offsetText;
    bool hasOffset = false;
    bool enabled = false;
};

class Loader {
public:
    // The messenger shows the messages raised by validated while entries are applied.
    Loader(Workspace& ws, MonitorSetup& setup, const MonitorCatalog& catalog)
        : m_ws(ws), m_setup(setup), m_catalog(catalog), m_messenger(ws.prompter(), ws.store.messages)
    {
    }

    QString problem; // why the file is refused

    // Fills only the plan and reads the setup just for the channel's current tick, so a refusal
    // leaves everything as it was.
    bool planChannel(const FileColumns& cols, int c, bool withMultiplier, ChannelPlan* plan)
    {
        const QStringList& col = cols.channels[size_t(c)];
        const QString itemText = col.value(0).trimmed();
        int item = 0;
        if (!itemText.isEmpty()) {
            const std::optional<int> v = integerOf(itemText);
            if (!v)
                return fail(QStringLiteral("CH%1: the item \"%2\" is no number").arg(c + 1).arg(itemText));
            // An empty item field means item 0, and a negative item counts as 0.
            item = qMax(0, *v);
        }
        // The item must be a valid index; with 40 items in the catalog, 40 is refused.
        if (item >= m_catalog.itemCount())
            return fail(QStringLiteral("CH%1: item %2 is not in this model's list").arg(c + 1).arg(item));
        plan->item = item;
        if (withMultiplier) {
            const QString t = col.value(1).trimmed();
            // An empty field gives position 10, which is a multiplier of 1.0 in tenths. Values are
            // clamped, so 250 becomes 100.
            int position = 10;
            if (!t.isEmpty()) {
                const std::optional<int> v = integerOf(t);
                if (!v)
                    return fail(QStringLiteral("CH%1: the multiplier \"%2\" is no number").arg(c + 1).arg(t));
                position = qBound(1, *v, 100);
            }
            plan->multiplierPosition = position;
        }
        // The offset stays text here and is only checked when applied, so a bad offset shows a
        // message instead of refusing the file.
        plan->offsetText = col.value(2).trimmed();
        plan->hasOffset = true;
        // "0" unticks; another text ticks when it is a number other than 0, and leaves the box otherwise.
        const QString e = col.value(3).trimmed();
        plan->enabled = m_setup.channels[size_t(c)].enabled;
        if (e == QLatin1String("0"))
            plan->enabled = false;
        else if (integerOf(e).value_or(0) != 0)
            plan->enabled = true;
        return true;
    }

    // The sample rows: time stamps from row 4 of the columns on, values of the ticked channels.
    bool planSamples(const FileColumns& cols, const std::array<ChannelPlan, kMonitorChannels>& plans, int channels,
                     std::vector<qint32>* times, std::array<std::vector<double>, kMonitorChannels>* values)
    {
        // At most kSampleSlots rows are read, and the first empty time field ends the samples.
        for (int j = 0; j < MonitorTraces::kSampleSlots; ++j) {
            const QString t = cols.times.value(j + 4).trimmed();
            if (t.isEmpty())
                break;
            const std::optional<int> ms = integerOf(t);
            if (!ms)
                return fail(QStringLiteral("sample %1: the time \"%2\" is no number").arg(j).arg(t));
            times->push_back(*ms);
            for (int c = 0; c < channels; ++c) {
                // Fields of unticked channels are never parsed, so any text there is accepted.
                if (!plans[size_t(c)].enabled)
                    continue;
                const QString text = cols.channels[size_t(c)].value(j + 4);
                std::optional<double> v;
                if (m_ws.DecimalComma) {
                    v = ParseDecimalText(text);
                } else {
                    bool ok = false;
                    const double d = text.trimmed().toDouble(&ok);
                    if (ok && std::isfinite(d))
                        v = d;
                }
                if (!v)
                    return fail(QStringLiteral("sample %1, CH%2: \"%3\" is no number").arg(j).arg(c + 1).arg(text));
                (*values)[size_t(c)].push_back(*v);
            }
        }
        return true;
    }

    void applyChannel(int c, const ChannelPlan& plan)
    {
        MonitorChannel& ch = m_setup.channels[size_t(c)];
        // The item is stored before ApplyItemChoice, which works from channel c as it now stands.
        ch.item = plan.item;
        ApplyItemChoice(m_setup, m_catalog, m_ws.store, c);
        if (plan.multiplierPosition)
            ch.multiplierPosition = *plan.multiplierPosition;
        // An empty offset counts as "0". The range is 0 to 500, an out-of-range value takes its
        // bound, and text that is not a number keeps the old offset.
        const MonitorEntry offset = validated(plan.offsetText.isEmpty() ? QStringLiteral("0") : plan.offsetText,
                                              0, 500, true);
        if (offset.check != MonitorEntry::NotNumber)
            ch.offset = offset.value;
        ch.enabled = plan.enabled;
    }

    // The window's validation of a loaded entry: messages 67 and 41 as when typed.
    MonitorEntry validated(const QString& text, int minimum, int maximum, bool showValue = false)
    {
        const MonitorEntry e = ValidateIntegerEntry(text, minimum, maximum, showValue);
        if (!e.ok())
            m_messenger.show(e.message(), MessageIcon::Stop);
        return e;
    }

    void fillTraces(MonitorTraces& traces, const std::vector<qint32>& times,
                    const std::array<std::vector<double>, kMonitorChannels>& values)
    {
        // Scales come from the already applied setup, so fillTraces must run after applyChannel.
        traces.clear();
        for (int c = 0; c < kMonitorChannels; ++c)
            traces.setScale(c, m_setup.channels[size_t(c)].multiplier(), m_setup.channels[size_t(c)].offset);
        for (size_t j = 0; j < times.size(); ++j) {
            traces.setSampleTime(int(j), times[j]);
            for (int c = 0; c < kMonitorChannels; ++c)
                if (m_setup.channels[size_t(c)].enabled && j < values[size_t(c)].size())
                    traces.append(c, double(j), values[size_t(c)][j]);
        }
        // The sample count is set after every time and point is in place.
        traces.setSampleCount(int(times.size()));
    }

    bool fail(const QString& why)
    {
        problem = why;
        return false;
    }

    Workspace& m_ws;
    MonitorSetup& m_setup;
    const MonitorCatalog& m_catalog;
    Messenger m_messenger;
};

QString fixed(const char* format, double v)
{
    return QString::asprintf(format, v);
}

} // namespace

MonitorFileContent MonitorFileFromRecording(const ModelSelection& selection, const MonitorSetup& setup,
                                            const MonitorTraces& traces, const QString& timeCaption, int errorCount)
{
    MonitorFileContent f;
    f.type = selection.type;
    f.capacity = selection.capacity;
    f.cpu = selection.cpu;
    f.AlarmChk = setup.AlarmChk;
    f.TripChk = setup.TripChk;
    f.TripDatas = setup.TripDatas;
    // Numeric settings are stored as text, the same fields the loader validates on opening.
    f.maxText = QString::number(setup.maxValue);
    f.timeCaption = timeCaption;
    f.triggerChannel = setup.trigger.channel;
    f.triggerSlope = setup.trigger.slope;
    f.levelText = QString::number(setup.trigger.level);
    f.delayText = QString::number(setup.trigger.delayPercent);
    f.useTrigger = setup.trigger.use;
    f.errorCountText = QString::number(errorCount);
    for (int c = 0; c < kMonitorChannels; ++c) {
        const MonitorChannel& ch = setup.channels[size_t(c)];
        f.items[size_t(c)] = QString::number(ch.item);
        f.multiplierPositions[size_t(c)] = ch.multiplierPosition;
        f.offsets[size_t(c)] = QString::number(ch.offset);
        f.enabled[size_t(c)] = ch.enabled;
    }
    const int samples = traces.sampleCount();
    f.times.reserve(size_t(samples));
    for (int j = 0; j < samples; ++j)
        f.times.push_back(traces.sampleTime(j));
    for (int c = 0; c < kMonitorChannels; ++c) {
        std::vector<double>& column = f.values[size_t(c)];
        // Every column holds one value per sample. Unticked channels stay zero, and a ticked
        // channel with fewer points is padded with zeros.
        column.assign(size_t(samples), 0.0);
        if (!f.enabled[size_t(c)])
            continue;
        const int n = qMin(samples, traces.size(c));
        for (int j = 0; j < n; ++j)
            column[size_t(j)] = traces.point(c, j).value;
    }
    return f;
}

QStringList MonitorFileLines(const MonitorFileContent& f)
{
    QStringList lines;
    lines << kCurrentMark << f.type << f.capacity << f.cpu;
    lines << QString::number(f.AlarmChk ? 1 : 0) << QString::number(f.TripChk ? 1 : 0)
          << QString::number(f.TripDatas ? 1 : 0);
    lines << f.maxText << f.timeCaption << QString::number(f.triggerChannel) << QString::number(f.triggerSlope)
          << f.levelText << f.delayText << QString::number(f.useTrigger ? 1 : 0) << f.errorCountText;
    QStringList data1{QStringLiteral("Data1")}, data2{QStringLiteral("Data2")}, data3{QStringLiteral("Data3")},
        data4{QStringLiteral("Data4")};
    for (int c = 0; c < kMonitorChannels; ++c) {
        data1 << f.items[size_t(c)];
        data2 << QString::number(qint16(f.multiplierPositions[size_t(c)]));
        data3 << f.offsets[size_t(c)];
        data4 << QString::number(f.enabled[size_t(c)] ? 1 : 0);
    }
    lines << data1.join(QLatin1Char(',')) << data2.join(QLatin1Char(',')) << data3.join(QLatin1Char(','))
          << data4.join(QLatin1Char(','));
    for (size_t j = 0; j < f.times.size(); ++j) {
        QString row = QString::number(f.times[j]);
        for (int c = 0; c < kMonitorChannels; ++c) {
            const std::vector<double>& column = f.values[size_t(c)];
            // Single precision, as the file has always held its values.
            const float v = f.enabled[size_t(c)] && j < column.size() ? float(column[j]) : 0.0f;
            // For example, 1.1 passes through single precision and "%f" to become "1.100000". The
            // point and the commas are written whatever the decimal comma setting.
            row += QLatin1Char(',') + fixed("%f", double(v));
        }
        lines << row;
    }
    return lines;
}

WriteResult WriteMonitorFile(const QString& path, const MonitorFileContent& content, const SingleByteCodec& codec)
{
    return writeTextLines(path, MonitorFileLines(content), codec);
}

MonitorOpenResult OpenMonitorFile(Workspace& ws, const QString& path, MonitorSetup& setup,
                                  const MonitorCatalog& catalog, MonitorTraces& traces, MonitorFileView& view)
{
    const Messenger messenger(ws.prompter(), ws.store.messages);
    const MessageList& messages = ws.store.messages;
    const TextReadResult read = readTextLines(path, ws.codec);
    if (!read.ok) {
        ws.prompter().tell(messages.caption(), read.error, MessageIcon::Warning);
        return MonitorOpenResult::Unreadable;
    }
    const QStringList& lines = read.lines;
    Loader loader(ws, setup, catalog);
    // A refusal shows message 35 followed by the loader's problem text.
    const auto refuse = [&]() {
        ws.prompter().tell(messages.caption(), messages.text(35) + QLatin1Char('\n') + loader.problem,
                           MessageIcon::Warning);
        return MonitorOpenResult::Unreadable;
    };
    const QString baseCaption = ws.language.readString(QStringLiteral("Monitor"), QStringLiteral("Form"),
                                                       QStringLiteral("Monitoring"));

    if (lines.value(0) == kCurrentMark) {
        const QString type = lines.value(1), capacity = lines.value(2), cpu = lines.value(3);
        const QString model = type + capacity + QStringLiteral(" (") + cpu + QStringLiteral(") ");
        // Types are compared after normalisation, so only a real type difference refuses the file.
        if (NormaliseTypeName(type) != NormaliseTypeName(ws.selection.type)) {
            ws.prompter().tell(messages.caption(), messages.text(9) + QLatin1Char('\n') + model + messages.text(86),
                               MessageIcon::Warning);
            return MonitorOpenResult::WrongType;
        }
        // A different CPU version only asks. Any answer but OK stops the load.
        if (cpu != ws.selection.cpu) {
            const Answer a = ws.prompter().ask({messages.caption(),
                                                messages.text(14) + QLatin1Char('\n') + QStringLiteral("* ") + model
                                                    + messages.text(87),
                                                MessageIcon::Warning, MessageButtons::OkCancel});
            if (a != Answer::Ok)
                return MonitorOpenResult::Cancelled;
        }
        const FileColumns cols = collectColumns(lines, 15, kCurrentLayoutLastLine, kMonitorChannels);
        std::array<ChannelPlan, kMonitorChannels> plans;
        // All ten channels are planned before anything changes.
        for (int c = 0; c < kMonitorChannels; ++c)
            if (!loader.planChannel(cols, c, true, &plans[size_t(c)]))
                return refuse();
        const std::optional<int> source = integerOf(lines.value(9));
        const std::optional<int> slope = integerOf(lines.value(10));
        if (!source || !slope) {
            loader.problem = QStringLiteral("the trigger source or slope is no number");
            return refuse();
        }
        std::vector<qint32> times;
        std::array<std::vector<double>, kMonitorChannels> values;
        if (!loader.planSamples(cols, plans, kMonitorChannels, &times, &values))
            return refuse();

        // From here on the file is accepted and the workspace and setup change.
        ws.options.MonAlrmDisp = integerOf(lines.value(4)).value_or(0) != 0;
        ws.options.MonTripDisp = integerOf(lines.value(5)).value_or(0) != 0;
        ws.options.MonTripDataDisp = integerOf(lines.value(6)).value_or(0) != 0;
        // Status slots are reassigned because they depend on the display options just read.
        AssignStatusSlots(setup, catalog, ws.store, ws.options);
        // "Max." must lie within 100 to 500. An out-of-range value takes its bound after message
        // 41, and text that is not a number keeps the old value after message 67.
        const MonitorEntry max = loader.validated(lines.value(7), 100, 500);
        if (max.check != MonitorEntry::NotNumber)
            setup.maxValue = max.value;
        // The source is clamped to a channel index and the slope to 0 to 2, so a source of 12
        // becomes 9.
        setup.trigger.channel = qBound(0, *source, kMonitorChannels - 1);
        setup.trigger.slope = qBound(0, *slope, 2);
        const MonitorEntry level = loader.validated(lines.value(11), 0, 500);
        if (level.check != MonitorEntry::NotNumber)
            setup.trigger.level = level.value;
        const MonitorEntry delay = loader.validated(lines.value(12), 0, 100);
        if (delay.check != MonitorEntry::NotNumber)
            setup.trigger.delayPercent = delay.value;
        setup.trigger.use = integerOf(lines.value(13)).value_or(0) != 0;
        for (int c = 0; c < kMonitorChannels; ++c)
            loader.applyChannel(c, plans[size_t(c)]);
        // Channels are recounted after all ten have been applied.
        RecountChannels(setup);
        view.timeCaption = lines.value(8);
        // A negative or non-numeric error count becomes 0.
        view.errorCount = qMax(0, integerOf(lines.value(14)).value_or(0));
        loader.fillTraces(traces, times, values);
        view.windowCaption = baseCaption + QLatin1Char(' ') + messages.text(1) + path + QStringLiteral(" (") + type
            + capacity + QLatin1Char(')');
        return MonitorOpenResult::Loaded;
    }

    // The older layout: five channels, no CPU version.
    const QString type = lines.value(0), capacity = lines.value(1);
    // In this layout the type is compared as written, without normalisation.
    if (type != ws.selection.type) {
        ws.prompter().tell(messages.caption(),
                           messages.text(9) + QLatin1Char('\n') + type + capacity + QLatin1Char(' ') + messages.text(86),
                           MessageIcon::Warning);
        return MonitorOpenResult::WrongType;
    }
    constexpr int kOlderChannels = 5;
    const FileColumns cols = collectColumns(lines, 2, kOlderLayoutLastLine, kOlderChannels);
    std::array<ChannelPlan, kMonitorChannels> plans;
    // CH6 to CH10 keep their ticks, since the older layout has no data for them.
    for (int c = 0; c < kMonitorChannels; ++c)
        plans[size_t(c)].enabled = setup.channels[size_t(c)].enabled;
    // Only the five stored channels are planned, and a refusal still comes before any change.
    for (int c = 0; c < kOlderChannels; ++c)
        if (!loader.planChannel(cols, c, c > 0, &plans[size_t(c)]))
            return refuse();
    // CH1's multiplier field holds "Max." instead.
    plans[0].multiplierPosition = 10;
    // The time per division is field 0 of the fourth set-up row. When it is empty the sweep
    // settings stay as they are.
    const QString timeText = cols.times.value(3).trimmed();
    const std::optional<int> timeMs = timeText.isEmpty() ? std::optional<int>() : integerOf(timeText);
    if (!timeText.isEmpty() && !timeMs) {
        loader.problem = QStringLiteral("the time per division \"%1\" is no number").arg(timeText);
        return refuse();
    }
    std::vector<qint32> times;
    std::array<std::vector<double>, kMonitorChannels> values;
    if (!loader.planSamples(cols, plans, kOlderChannels, &times, &values))
        return refuse();

    for (int c = 0; c < kOlderChannels; ++c)
        loader.applyChannel(c, plans[size_t(c)]);
    const MonitorEntry max = loader.validated(cols.channels[0].value(1), 100, 500);
    if (max.check != MonitorEntry::NotNumber)
        setup.maxValue = max.value;
    if (timeMs) {
        // The time is clamped without a message, so 45000 ms becomes 30000 and is shown as "30.0".
        setup.sweepPositionMs = qBound(setup.sweepMinimumMs, *timeMs, kMaxSweepMs);
        setup.sweepText = QString::number(setup.sweepPositionMs / 1000.0, 'f', 1);
    }
    RecountChannels(setup);
    loader.fillTraces(traces, times, values);
    view.windowCaption = baseCaption + QLatin1Char(' ') + messages.text(1) + path + QStringLiteral(" (") + type
        + capacity + QLatin1Char(')');
    return MonitorOpenResult::Loaded;
}

} // namespace tarvel
