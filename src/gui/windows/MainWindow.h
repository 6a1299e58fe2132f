#pragma once

#include "jobs/LinkDetector.h"
#include "windows/BufferTableWindow.h"
#include "windows/TableCommands.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class QToolButton;

namespace tarvel {
class AppContext;
class Catalog;
class CommLink;
class FileTypeRegistration;
enum class TransferMode;
}

namespace tarvel::gui {

class TKVDOption;
class TRSset;
class TWorkBar;
class TransferWindows;

// The main window: only a menu bar and a tool bar, 639 x 77 at the top left of
// the screen. It runs the start-up sequence, owns the other windows and
// carries every command of the menu and tool bar.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(AppContext& app, CommLink& link, const Catalog& catalog, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The serial devices the start window's search looks at (tests give their own).
    void setDeviceLister(DeviceLister lister) { m_deviceLister = std::move(lister); }

    // Start-up: the start window and the model (false: the program ends), or a parameter file.
    bool normalStart();
    // The start window takes its preselection at once (start-up benchmark).
    void setAcceptStartWindow(bool on) { m_acceptStartWindow = on; }
    bool startWithFile(const QString& path);
    // The long-lived windows, created in their order once a model is loaded.
    // A null factory puts a placeholder in the table's place.
    void createWindows(const TableFactory& tableFactory, FileTypeRegistration* registration);

    // The start window, modally; the language list is locked for "New".
    void runStartWindow(bool languageEnabled);

    // Menu and tool bar: actions by their menu item or tool button name
    // ("ParaMakeNew", "ToolBline", ...).
    QAction* action(const QString& name) const { return m_actions.value(name); }
    QToolButton* linkButton() const;
    // The commands the table window may take over so their keys work there too.
    QList<QAction*> tableActions() const;

    TRSset* rsSet() const { return m_rsSet; }
    TKVDOption* options() const { return m_options; }
    TWorkBar* workBar() const { return m_workBar; }
    TableCommands* table() const { return m_table.get(); }
    BufferTableWindow* bufferWindow() const { return m_bufferWindow; }
    bool ParaTableAct() const { return m_paraTableAct; }
    void setParaTableAct(bool active) { m_paraTableAct = active; }

    void applyLanguage();

public Q_SLOTS:
    // The command handlers.
    void ToolBlineClick();
    void ParaMakeNewClick();
    void ParaOpenClick();
    void ParaSaveOverWriteClick();
    void ParaSaveChangeNameClick();
    void RS232C1Click();
    void DownLoadClick();
    void UpLoadClick();
    void PopCompClick();
    void PopDownLoad2Click();
    void PopUpLoad2Click();
    void PopParaHelp2Click();
    void MonInvInfoClick();
    void MMItoolsSettingClick();
    void MMIMtClick();
    void MMItoolsHelpClick();
    void VersionClick();
    void SetInverterCommandsEnabled(bool enabled);
    void LockMainWhileMonitoring(bool monitoringActive);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QAction* addCommand(const QString& name, const char* captionKey, const char* english);
    void fitToBars();
    void showTableBelow();
    void buildMenus();
    void buildToolBar();
    void connectTable();
    Q_SLOT void updateDocumentState();
    void applyModelFeatures();
    void checkPrinters();
    void runTransfer(TransferMode mode);
    void afterTableCommand();
    void notYetAvailable(const QString& command);
    void showBufferTable(bool show);
    void onLinkImage(int image);
    void onTableState(const TableCommandState& state);

    AppContext& m_app;
    CommLink& m_link;
    const Catalog& m_catalog;
    DeviceLister m_deviceLister;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QString> m_hintKeys; // action name -> tool hint key
    QAction* m_quickSeparator = nullptr;
    QToolButton* m_linkButton = nullptr;
    QList<QIcon> m_linkIcons;
    TRSset* m_rsSet = nullptr;
    TKVDOption* m_options = nullptr;
    TWorkBar* m_workBar = nullptr;
    std::unique_ptr<TableCommands> m_table;
    std::unique_ptr<TransferWindows> m_transfer;
    QPointer<BufferTableWindow> m_bufferWindow;
    bool m_paraTableAct = false;
    bool m_printEnabled = true;
    bool m_tablePending = false;
    bool m_acceptStartWindow = false;
};

} // namespace tarvel::gui
