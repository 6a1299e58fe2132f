#pragma once

#include "jobs/monitor/MonitorSetup.h"
#include "text/TextFile.h"

#include <QStringList>
#include <array>
#include <vector>

namespace tarvel {

class MonitorTraces;
class Workspace;
struct ModelSelection;
struct MonitorCatalog;

// A monitor file (".mon") in the current layout: a "###" line, the model,
// the status slots, the chart and trigger set-up, the channel set-up in four
// "Data" lines, then one row per sample with its time stamp in ms and the
// base value of every channel (0 for a channel not ticked).
struct MonitorFileContent {
    QString type, capacity, cpu;
    bool AlarmChk = false, TripChk = false, TripDatas = false;
    QString maxText = QStringLiteral("100");
    QString timeCaption;
    int triggerChannel = 0;
    int triggerSlope = 0;
    QString levelText = QStringLiteral("0");
    QString delayText = QStringLiteral("0");
    bool useTrigger = false;
    QString errorCountText = QStringLiteral("0");
    std::array<QString, kMonitorChannels> items;
    std::array<int, kMonitorChannels> multiplierPositions{};
    std::array<QString, kMonitorChannels> offsets;
    std::array<bool, kMonitorChannels> enabled{};
    std::vector<qint32> times;
    std::array<std::vector<double>, kMonitorChannels> values;
};

// The window's recording as a file: the set-up, and for sample j of
// SampleCount the trace's base value at index j of each ticked channel (0
// past the end of a trace).
MonitorFileContent MonitorFileFromRecording(const ModelSelection& selection, const MonitorSetup& setup,
                                            const MonitorTraces& traces, const QString& timeCaption, int errorCount);
QStringList MonitorFileLines(const MonitorFileContent& content);
WriteResult WriteMonitorFile(const QString& path, const MonitorFileContent& content, const SingleByteCodec& codec);

// The window's state a loaded file sets beyond the set-up and the traces.
struct MonitorFileView {
    QString timeCaption;
    int errorCount = 0;
    QString windowCaption;
};

enum class MonitorOpenResult {
    Loaded,
    Cancelled,  // another CPU version, and the user did not want it
    WrongType,  // data of another inverter type (message 9)
    Unreadable, // the file could not be read, or its content is malformed
};

// "Open" of a monitor file in the current or the older five-channel layout.
// Another type is refused (message 9); another CPU version is asked about
// (message 14, OK to load anyway). A malformed file is refused whole
// (message 35) before anything changes. Loading sets the status display
// options, the set-up, the traces and the sample store.
MonitorOpenResult OpenMonitorFile(Workspace& ws, const QString& path, MonitorSetup& setup,
                                  const MonitorCatalog& catalog, MonitorTraces& traces, MonitorFileView& view);

// Lines read of a file: the current layout up to line 1500, the older up to 500.
constexpr int kCurrentLayoutLastLine = 1500;
constexpr int kOlderLayoutLastLine = 500;

} // namespace tarvel
