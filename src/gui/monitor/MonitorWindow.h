#pragma once

#include "jobs/monitor/MonitorItems.h"
#include "jobs/monitor/MonitorSetup.h"
#include "jobs/monitor/MonitorSink.h"
#include "jobs/monitor/MonitorTraces.h"
#include "jobs/monitor/RecordingControl.h"
#include "link/Clock.h"
#include "interaction/Prompter.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTabWidget;

namespace tarvel {
class AppContext;
class Catalog;
class LinkJobs;
struct MonitorRun;
}

namespace tarvel::gui {

class ColorSample;
class FieldCheckFilter;
class MonitorChart;
class MonitorReportPreview;
class PageSetupDialog;
class UpDown;

// "Monitoring": records up to ten quantities of the inverter on a chart. The
// display page holds the chart, the value boxes and the recording's controls;
// the setting page the channel rows and the trigger setting. A recording is a
// job on the link thread; the window follows it through the traces and the
// samples it reports, and stays usable meanwhile: "Stop" ends it at once,
// while everything that sets a recording up is locked.
class MonitorWindow : public QWidget {
    Q_OBJECT
public:
    // `pageSetup` and `printer`: the main window's; without them the window
    // has its own (tests).
    MonitorWindow(AppContext& app, LinkJobs& jobs, const Catalog& catalog, PageSetupDialog* pageSetup = nullptr,
                  QPrinter* printer = nullptr, QWidget* mainWindow = nullptr);
    ~MonitorWindow() override;

    // The catalogue of the model and the stored set-up, after a link check
    // (a job); again after "New".
    void loadModel();
    const MonitorSetup& setup() const { return m_setup; }
    const MonitorCatalog& catalog() const { return m_catalog; }
    MonitorTraces& traces() { return m_traces; }
    MonitorChart* chart() const { return m_chart; }
    bool recording() const { return m_recording; }
    bool linkUp() const { return m_linkUp; }
    bool InputInvalid() const { return m_inputInvalid; }

    // The handlers.
    void start();
    void stop();
    void openFile();
    void saveAs();
    void print();
    void runInverter(bool run);

    // The entry checks: false when refused (the message was shown).
    bool checkMax();
    bool checkTime();
    bool checkScope();
    bool checkLevel();
    bool checkDelay();
    bool checkMultiplier(int channel);
    bool checkOffset(int channel);
    void cycleSlope();
    void nextTriggerSource();
    void chooseTriggerSource(int channel);

    // Where "Open", "Save As", the log and the colour come from; dialogs by default.
    struct SaveChoice {
        QString path;
        int filterIndex = 1;
    };
    using SaveChooser = std::function<std::optional<SaveChoice>(const FileRequest&)>;
    void setSaveChooser(SaveChooser chooser) { m_saveChooser = std::move(chooser); }
    void setColourChooser(std::function<std::optional<int>(int)> chooser) { m_colourChooser = std::move(chooser); }
    MonitorReportPreview* reportPreview() const { return m_preview; }

    // The display page.
    QTabWidget* pages = nullptr;
    std::array<QCheckBox*, 10> triggerMarks{};
    std::array<QLineEdit*, 10> valueBoxes{};
    std::array<QLabel*, 10> unitLabels{};
    QLineEdit* maxEdit = nullptr;
    UpDown* maxUpDown = nullptr;
    QLineEdit* timeEdit = nullptr;
    UpDown* timeUpDown = nullptr;
    QLineEdit* continuousTimeEdit = nullptr;
    QLineEdit* scopeEdit = nullptr;
    UpDown* scopeUpDown = nullptr;
    QCheckBox* zoomCheck = nullptr;
    QCheckBox* triggerCheck = nullptr;
    QCheckBox* cursorsCheck = nullptr;
    QLabel* sourceCaption = nullptr;
    QLabel* slopePicture = nullptr;
    QLabel* continuousLabel = nullptr;
    QPushButton* zoomInButton = nullptr;
    QPushButton* zoomOutButton = nullptr;
    QPushButton* startButton = nullptr;
    QPushButton* stopButton = nullptr;
    QPushButton* openButton = nullptr;
    QPushButton* saveAsButton = nullptr;
    QPushButton* printButton = nullptr;
    // The setting page.
    std::array<QCheckBox*, 10> enableBoxes{};
    std::array<QComboBox*, 10> itemBoxes{};
    std::array<QCheckBox*, 10> unitBoxes{};
    std::array<QLineEdit*, 10> multiEdits{};
    std::array<UpDown*, 10> multiUpDowns{};
    std::array<QLineEdit*, 10> offsetEdits{};
    std::array<UpDown*, 10> offsetUpDowns{};
    std::array<ColorSample*, 10> colourSamples{};
    QGroupBox* triggerGroup = nullptr;
    QLineEdit* levelEdit = nullptr;
    UpDown* levelUpDown = nullptr;
    QLineEdit* delayEdit = nullptr;
    UpDown* delayUpDown = nullptr;
    QComboBox* slopeBox = nullptr;
    QAction* runAction = nullptr;
    QAction* haltAction = nullptr;

Q_SIGNALS:
    // The main window's "Monitor" command: off while the window is shown or
    // the model has nothing to monitor.
    void commandEnabled(bool enabled);
    void windowActivated();
    // A model was loaded (tests wait for it).
    void modelLoaded();
    void recordingFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildDisplayPage(QWidget* page);
    void buildSettingPage(QWidget* page);
    void applyLanguage();
    QString caption(const char* key, const char* english) const;
    void showSetup();
    void showChannelRow(int channel);
    void showTrigger();
    void showContinuousMode();
    void setRecordingLocks(bool recording);
    void modelArrived(const MonitorCatalog& catalog, bool linkUp, int linkCycle, int meanExchange);
    void measureLinkCycle();
    void activated();
    void recount();
    // Runs a change that recounts the channels; the time per division moves
    // only when the new minimum is above it.
    void keepingSweepTime(const std::function<void()>& change);
    bool refuse(int message, QLineEdit* edit, const QString& shown);
    void accept(QLineEdit* edit, const QString& shown);
    void applyScale(int channel);
    void pageChanged(int index);
    void showSample(const MonitorSample& sample);
    void showStatus(const MonitorStatus& status);
    void recordingEnded(const MonitorRun& run);
    void chooseColour(int channel);
    std::array<QString, 10> pictureNames() const;
    QString timeText() const;

    AppContext& m_app;
    LinkJobs& m_jobs;
    const Catalog& m_inverterCatalog;
    QWidget* m_mainWindow;
    PageSetupDialog* m_pageSetup;
    QPrinter* m_printer;
    std::unique_ptr<QPrinter> m_ownPrinter;
    MonitorReportPreview* m_preview = nullptr;

    MonitorCatalog m_catalog;
    MonitorSetup m_setup;
    MonitorTraces m_traces;
    RecordingControl m_control;
    SystemClock m_clock;
    std::unique_ptr<MonitorSink> m_sink;
    MonitorChart* m_chart = nullptr;
    FieldCheckFilter* m_checks = nullptr;
    std::array<QLabel*, 12> m_headings{};
    QLabel* m_triggerHeading = nullptr;
    QLabel* m_valueHeading = nullptr;
    QLabel* m_maxLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_timeUnit = nullptr;
    QLabel* m_scopeLabel = nullptr;
    QLabel* m_sourceLabel = nullptr;
    QLabel* m_slopeLabel = nullptr;
    QLabel* m_levelLabel = nullptr;
    QLabel* m_delayLabel = nullptr;
    QLabel* m_slopeBoxLabel = nullptr;

    SaveChooser m_saveChooser;
    std::function<std::optional<int>(int)> m_colourChooser;
    QString m_baseCaption;
    bool m_loaded = false;
    bool m_linkUp = false;
    bool m_recording = false;
    bool m_measuring = false;
    bool m_inputInvalid = false;
    int m_preTriggerCount = 0;
    bool m_triggerSeen = false;
};

} // namespace tarvel::gui
