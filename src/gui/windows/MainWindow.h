#pragma once

#include "jobs/LinkDetector.h"
#include "windows/BufferTableWindow.h"
#include "windows/TableCommands.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class QMenu;
class QToolButton;

namespace tarvel {
class AppContext;
class Catalog;
class FileTypeRegistration;
class LinkJobs;
struct TransferResult;
enum class TransferMode;
}

namespace tarvel::gui {

class LinkSettingsDialog;
class MonitorWindow;
class OptionsDialog;
class ParameterTable;
class TransferProgressDialog;

// The main window: only a menu bar and a tool bar, 639 x 77 at the top left of
// the screen. It runs the start-up sequence, owns the other windows and
// carries every command of the menu and tool bar. Every exchange with the
// inverter is a job of `jobs` on the link thread; the window only starts jobs
// and shows what they report.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(AppContext& app, LinkJobs& jobs, const Catalog& catalog, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The serial devices the start window's search looks at (tests give their own).
    void setDeviceLister(DeviceLister lister) { m_deviceLister = std::move(lister); }

    // Start-up: the start window and the model (false: the program ends), or a parameter file.
    bool normalStart();
    // The start window takes its preselection at once (start-up benchmark).
    void setAcceptStartWindow(bool on) { m_acceptStartWindow = on; }
    bool startWithFile(const QString& path);
    // The long-lived windows, created in their order once a model is loaded.
    void createWindows(FileTypeRegistration* registration);

    // The start window, modally; the language list is locked for "New".
    void runStartWindow(bool languageEnabled);

    QToolButton* linkButton() const;
    LinkSettingsDialog* linkSettings() const { return m_linkSettings; }
    OptionsDialog* optionsDialog() const { return m_options; }
    TransferProgressDialog* progressDialog() const { return m_progress; }
    ParameterTable* table() const { return m_table.get(); }
    BufferTableWindow* bufferWindow() const { return m_bufferWindow; }
    MonitorWindow* monitorWindow() const { return m_monitor; }
    bool ParaTableAct() const { return m_paraTableAct; }
    void setParaTableAct(bool active) { m_paraTableAct = active; }

    void applyLanguage();

    // The commands of the menu and tool bar; a command with both a menu item
    // and a tool button is one action.
    QAction* checkLinkAction = nullptr;
    QAction* newAction = nullptr;
    QAction* openAction = nullptr;
    QAction* saveAction = nullptr;
    QAction* saveAsAction = nullptr;
    QAction* printerSetupAction = nullptr;
    QAction* pageSetupAction = nullptr;
    QAction* printAction = nullptr;
    QAction* linkSettingsAction = nullptr;
    QAction* exitAction = nullptr;
    QAction* parameterTableAction = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    QAction* copyAction = nullptr;
    QAction* importAction = nullptr;
    QAction* exportAction = nullptr;
    QAction* importSelectedAction = nullptr;
    QAction* exportSelectedAction = nullptr;
    QAction* compareAction = nullptr;
    QAction* changedOnlyAction = nullptr;
    QAction* quickAction = nullptr;
    QAction* selectAction = nullptr;
    QAction* selectClearAction = nullptr;
    QAction* blindAction = nullptr;
    QAction* allParametersAction = nullptr;
    QAction* hexAction = nullptr;
    QAction* decAction = nullptr;
    QAction* shipmentAction = nullptr;
    QAction* parameterHelpAction = nullptr;
    QAction* findAction = nullptr;
    QAction* keyPadAction = nullptr;
    QAction* inverterInfoAction = nullptr;
    QAction* monitorAction = nullptr;
    QAction* optionsAction = nullptr;
    QAction* maintenanceAction = nullptr;
    QAction* helpAction = nullptr;
    QAction* aboutAction = nullptr;

public Q_SLOTS:
    // The command handlers.
    void checkLink();
    void newDocument();
    void openFile();
    void save();
    void saveAs();
    void openLinkSettings();
    void importAll();
    void exportAll();
    void compareAll();
    void importSelected();
    void exportSelected();
    void showParameterHelp();
    void showInverterInfo();
    void openMonitor();
    void openOptions();
    void openMaintenance();
    void showHelp();
    void showAbout();
    void SetInverterCommandsEnabled(bool enabled);
    void LockMainWhileMonitoring(bool monitoringActive);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void fitToBars();
    void showTableBelow();
    void buildMenus();
    void buildToolBar();
    void connectTable();
    void updateDocumentState();
    void applyModelFeatures();
    void checkPrinters();
    void runTransfer(TransferMode mode);
    void showTransferResult(TransferMode mode, const TransferResult& result);
    // Commands that change the document or start exchanges wait while a job on
    // the document runs (the batch window is modal; selected transfers are short).
    bool documentFree() const;
    // Before the document is replaced or the program ends: unsaved changes are
    // saved, discarded or kept (false: the command must not go on).
    bool settleUnsavedChanges();
    // "Save As" with its dialog; false when nothing was saved.
    bool saveDocumentAs();
    void afterTableCommand();
    void notYetAvailable(const QString& command);
    void showBufferTable(bool show);
    void onLinkImage(int image);
    void onTableState(const TableCommandState& state);

    AppContext& m_app;
    LinkJobs& m_jobs;
    const Catalog& m_catalog;
    DeviceLister m_deviceLister;
    QList<QPair<QMenu*, const char*>> m_menus; // with their caption keys
    QAction* m_quickSeparator = nullptr;
    QToolButton* m_linkButton = nullptr;
    QList<QIcon> m_linkIcons;
    LinkSettingsDialog* m_linkSettings = nullptr;
    OptionsDialog* m_options = nullptr;
    TransferProgressDialog* m_progress = nullptr;
    std::unique_ptr<ParameterTable> m_table;
    QPointer<BufferTableWindow> m_bufferWindow;
    MonitorWindow* m_monitor = nullptr;
    bool m_paraTableAct = false;
    bool m_printEnabled = true;
    bool m_tablePending = false;
    bool m_acceptStartWindow = false;
};

} // namespace tarvel::gui
