/*
 * Builds the main window's menu bar and tool bar from one command table, connects each command to
 * a handler here or on the parameter table, and runs start-up, document, link and transfer
 * commands against the shared AppContext and LinkJobs. The constructor creates the actions, icons,
 * bars and signal connections; normalStart or startWithFile loads a model or file, and
 * createWindows then builds the dialogs, the table and the monitor and forwards the table
 * commands. Work on the port is posted to m_jobs and runs on the link thread, with a continuation
 * that runs back here. m_paraTableAct records whether the parameter table was the last window
 * activated, and the selected import, selected export and help commands act only while it is set.
 * showEvent and event together open the table once, after the first paint.
 */
#include "windows/MainWindow.h"

#include "GuiPrompter.h"
#include "app/AppContext.h"
#include "interaction/Messenger.h"
#include "app/StartupSequence.h"
#include "jobs/TransferCommands.h"
#include "catalog/Catalog.h"
#include "catalog/MainWindowCaptions.h"
#include "app/LinkJobs.h"
#include "app/StartWindowSteps.h"
#include "interaction/ThreadedPrompter.h"
#include "link/CommLink.h"
#include "link/PortDiscovery.h"
#include "dialogs/AboutBox.h"
#include "dialogs/LinkSettingsDialog.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/StartDialog.h"
#include "monitor/InverterInfoJob.h"
#include "monitor/MonitorWindow.h"
#include "document/DocumentCommands.h"
#include "app/StartWithFile.h"
#include "document/ParameterFile.h"
#include "print/PrintCommands.h"
#include "table/ParameterTable.h"
#include "table/ParameterTableWindow.h"
#include "widgets/DialogPlacement.h"
#include "widgets/ToolIcons.h"
#include "windows/BufferTableWindow.h"
#include "windows/TransferProgressDialog.h"
#include "windows/TransferResultWindow.h"
#include "windows/TransferWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QScreen>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

namespace tarvel::gui {

namespace {

// One entry per command: applyLanguage walks these to set each action's caption and hint, and the
// constructor walks them to create the action in the named member.
struct Command {
    // Pointer to the MainWindow member that receives the QAction, so one loop can fill every
    // member through this->*action.
    QAction* MainWindow::*action;
    const char* captionKey; // empty: the English caption always
    // The action's text from construction until applyLanguage runs, and the default handed to
    // captionText with the caption key.
    const char* english;
    const char* hintKey;    // the tool button's hint, empty without a tool button
};

// Every command of the menu and tool bar: one action serves a menu item and its tool button.
const Command kCommands[] = {
    {&MainWindow::checkLinkAction, "", "Communication Check", "ToolB1"},
    {&MainWindow::newAction, "Menu11", "New", "ToolB2"},
    {&MainWindow::openAction, "Menu12", "Open", "ToolB3"},
    {&MainWindow::saveAction, "Menu13", "Save", "ToolB4"},
    {&MainWindow::saveAsAction, "Menu14", "Save As", "ToolB5"},
    {&MainWindow::printerSetupAction, "", "Printer Setup", ""},
    {&MainWindow::pageSetupAction, "Menu16", "Page Setup", "ToolB6"},
    {&MainWindow::printAction, "Menu17", "Print", "ToolB7"},
    {&MainWindow::linkSettingsAction, "Menu18", "RS-232C Setup", "ToolB8"},
    {&MainWindow::exitAction, "Menu19", "Exit", ""},
    {&MainWindow::parameterTableAction, "Menu21", "Parameter Table", "ToolB9"},
    {&MainWindow::undoAction, "Menu22", "Undo", "ToolB10"},
    {&MainWindow::redoAction, "Menu23", "Redo", "ToolB11"},
    {&MainWindow::copyAction, "Menu24", "Copy", ""},
    {&MainWindow::importAction, "Menu25", "Parameter Import", "ToolB12"},
    {&MainWindow::exportAction, "Menu26", "Parameter Export", "ToolB13"},
    {&MainWindow::importSelectedAction, "Menu27", "Selected Parameter Import", "ToolB14"},
    {&MainWindow::exportSelectedAction, "Menu28", "Selected Parameter Export", "ToolB15"},
    {&MainWindow::compareAction, "Menu2j", "Parameter Comparison", "ToolB21"},
    {&MainWindow::changedOnlyAction, "Menu29", "'Changed' Only", ""},
    {&MainWindow::quickAction, "Menu2k", "Quick", "ToolB23"},
    {&MainWindow::selectAction, "Menu2a", "Select", ""},
    {&MainWindow::selectClearAction, "Menu2b", "Select Clear", ""},
    {&MainWindow::blindAction, "Menu2c", "Blind", ""},
    {&MainWindow::allParametersAction, "Menu2d", "All Parameters", ""},
    {&MainWindow::hexAction, "Menu2e", "Hex.", ""},
    {&MainWindow::decAction, "Menu2f", "Dec.", ""},
    {&MainWindow::shipmentAction, "Menu2g", "Shipment", ""},
    {&MainWindow::parameterHelpAction, "Menu2h", "Show Parameter Help", ""},
    {&MainWindow::findAction, "Menu2i", "Find", "ToolB16"},
    {&MainWindow::keyPadAction, "Menu3", "Key Pad", "ToolB17"},
    {&MainWindow::inverterInfoAction, "Menu41", "Inverter Info.", "ToolB22"},
    {&MainWindow::monitorAction, "Menu42", "Monitor", "ToolB18"},
    {&MainWindow::optionsAction, "Menu51", "Environment Options", "ToolB19"},
    {&MainWindow::maintenanceAction, "Menu52", "Maintenance Mode", ""},
    {&MainWindow::helpAction, "Menu61", "Contents", "ToolB20"},
    {&MainWindow::aboutAction, "Menu62", "About", ""},
};

// Tool-bar icons by action. Commands not listed here show no picture, except checkLinkAction,
// which gets a link icon in the constructor and later from onLinkImage.
const struct {
    QAction* MainWindow::*action;
    ToolIcon icon;
} kIcons[] = {
    {&MainWindow::newAction, ToolIcon::New},
    {&MainWindow::openAction, ToolIcon::Open},
    {&MainWindow::saveAction, ToolIcon::Save},
    {&MainWindow::saveAsAction, ToolIcon::SaveAs},
    {&MainWindow::pageSetupAction, ToolIcon::PageSetup},
    {&MainWindow::printAction, ToolIcon::Print},
    {&MainWindow::linkSettingsAction, ToolIcon::Rs232c},
    {&MainWindow::parameterTableAction, ToolIcon::Table},
    {&MainWindow::undoAction, ToolIcon::Undo},
    {&MainWindow::redoAction, ToolIcon::Redo},
    {&MainWindow::importAction, ToolIcon::Import},
    {&MainWindow::exportAction, ToolIcon::Export},
    {&MainWindow::importSelectedAction, ToolIcon::SelectedImport},
    {&MainWindow::exportSelectedAction, ToolIcon::SelectedExport},
    {&MainWindow::compareAction, ToolIcon::Compare},
    {&MainWindow::findAction, ToolIcon::Find},
    {&MainWindow::quickAction, ToolIcon::Quick},
    {&MainWindow::keyPadAction, ToolIcon::KeyPad},
    {&MainWindow::inverterInfoAction, ToolIcon::InverterInfo},
    {&MainWindow::monitorAction, ToolIcon::Monitor},
    {&MainWindow::optionsAction, ToolIcon::Options},
    {&MainWindow::helpAction, ToolIcon::Help},
};

} // namespace

// The order matters: the actions must exist before the icon, menu, tool bar and connect steps
// dereference them, and applyLanguage runs last so it can replace the English texts.
MainWindow::MainWindow(AppContext& app, LinkJobs& jobs, const Catalog& catalog, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_jobs(jobs), m_catalog(catalog)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Tarvel"));
    // Each action is parented to this window, so Qt deletes it with the window; the English text
    // holds until applyLanguage.
    for (const Command& c : kCommands)
        this->*c.action = new QAction(QLatin1String(c.english), this);
    newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
    copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    importSelectedAction->setShortcut(QKeySequence(Qt::Key_F3));
    exportSelectedAction->setShortcut(QKeySequence(Qt::Key_F2));
    selectAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    selectClearAction->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    parameterHelpAction->setShortcut(QKeySequence(Qt::Key_F10));
    findAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // These three show a check mark whose state onTableState sets from the table.
    for (QAction* a : {changedOnlyAction, quickAction, blindAction}) {
        a->setCheckable(true);
        // A check mark says more than a picture in a menu.
        a->setIconVisibleInMenu(false);
    }
    // Hidden but still in the File menu; checkPrinters can still change its enabled state.
    printerSetupAction->setVisible(false);
    // These stay disabled until onTableState enables undo, redo and all parameters, or
    // updateDocumentState enables Save.
    for (QAction* a : {allParametersAction, undoAction, redoAction, saveAction})
        a->setEnabled(false);

    for (const auto& i : kIcons)
        (this->*i.action)->setIcon(toolIcon(i.icon));
    // The no-link picture until the link indicator reports a state through onLinkImage.
    checkLinkAction->setIcon(linkIcon(LinkIndicator::NoLink));

    // The menus and the tool bar share the same QAction objects, so enabling, checking or hiding
    // one action changes both places.
    buildMenus();
    buildToolBar();

    connect(checkLinkAction, &QAction::triggered, this, &MainWindow::checkLink);
    connect(newAction, &QAction::triggered, this, &MainWindow::newDocument);
    connect(openAction, &QAction::triggered, this, &MainWindow::openFile);
    connect(saveAction, &QAction::triggered, this, &MainWindow::save);
    connect(saveAsAction, &QAction::triggered, this, &MainWindow::saveAs);
    connect(linkSettingsAction, &QAction::triggered, this, &MainWindow::openLinkSettings);
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    connect(importAction, &QAction::triggered, this, &MainWindow::importAll);
    connect(exportAction, &QAction::triggered, this, &MainWindow::exportAll);
    connect(compareAction, &QAction::triggered, this, &MainWindow::compareAll);
    connect(importSelectedAction, &QAction::triggered, this, &MainWindow::importSelected);
    connect(exportSelectedAction, &QAction::triggered, this, &MainWindow::exportSelected);
    connect(parameterHelpAction, &QAction::triggered, this, &MainWindow::showParameterHelp);
    connect(inverterInfoAction, &QAction::triggered, this, &MainWindow::showInverterInfo);
    connect(optionsAction, &QAction::triggered, this, &MainWindow::openOptions);
    connect(maintenanceAction, &QAction::triggered, this, &MainWindow::openMaintenance);
    connect(helpAction, &QAction::triggered, this, &MainWindow::showHelp);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
    connect(monitorAction, &QAction::triggered, this, &MainWindow::openMonitor);
    // Commands whose windows come with later versions.
    for (QAction* a : {keyPadAction})
        connect(a, &QAction::triggered, this, [this, a] { notYetAvailable(a->text()); });

    // The link emits on the link thread: these arrive queued.
    CommLink& link = m_jobs.link();
    connect(&link, &CommLink::SetInverterCommandsEnabled, this, &MainWindow::SetInverterCommandsEnabled);
    // Goes straight to the action; SetInverterCommandsEnabled also switches this same action.
    connect(&link, &CommLink::inverterInfoEnabled, inverterInfoAction, &QAction::setEnabled);
    connect(&link, &CommLink::LockMainWhileMonitoring, this, &MainWindow::LockMainWhileMonitoring);
    connect(&link.indicator(), &LinkIndicator::imageChanged, this, &MainWindow::onLinkImage);

    // fitToBars must follow buildToolBar, since it asks findChild for the tool bar's size.
    applyLanguage();
    fitToBars();
}

MainWindow::~MainWindow() = default;

void MainWindow::fitToBars()
{
    // Only its menu and tool bar, 639 pixels wide at the top left. The height is
    // what the two bars need: 77 pixels was the whole window with its title bar
    // and borders, which the window manager adds here.
    const int height = menuBar()->sizeHint().height() + findChild<QToolBar*>()->sizeHint().height();
    // Keeps the window from being resized shorter than the two bars.
    setMinimumHeight(height);
    // Without a primary screen the empty QRect puts the window at (0, 0).
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    resize(639, height);
    move(screen.topLeft()); // the frame's corner, title bar included

}

// Every menu starts with an empty title; applyLanguage sets the titles later from the keys saved
// in m_menus, so a menu added here gets its caption only once applyLanguage runs.
void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    // A null entry is a separator.
    const auto menu = [&](const char* name, const char* captionKey, std::initializer_list<QAction*> actions) {
        QMenu* m = bar->addMenu(QString());
        m->setObjectName(QLatin1String(name));
        for (QAction* a : actions) {
            if (a)
                m->addAction(a);
            else
                m->addSeparator();
        }
        // Saved with its caption key so applyLanguage can retitle the menu when the language
        // changes.
        m_menus.append({m, captionKey});
    };
    menu("fileMenu", "Menu1",
         {newAction, openAction, saveAction, saveAsAction, nullptr, printerSetupAction, pageSetupAction, printAction,
          nullptr, linkSettingsAction, nullptr, exitAction});
    menu("parameterMenu", "Menu2",
         {parameterTableAction, nullptr, undoAction, redoAction, copyAction, nullptr, importAction, exportAction,
          importSelectedAction, exportSelectedAction, compareAction, nullptr, changedOnlyAction, quickAction,
          selectAction, selectClearAction, blindAction, allParametersAction, nullptr, hexAction, decAction,
          shipmentAction, nullptr, parameterHelpAction, findAction});
    // "Key Pad" is a command right on the menu bar, shown as text there.
    auto* keyPad = bar->addAction(keyPadAction->text());
    // The bar entry is a separate action so it can appear as plain text on the menu bar; the next
    // connections keep it in step with keyPadAction.
    keyPad->setObjectName(QStringLiteral("keyPadMenuAction"));
    keyPad->setEnabled(keyPadAction->isEnabled());
    // Triggering the bar entry triggers keyPadAction, so both routes reach the same handler.
    connect(keyPad, &QAction::triggered, keyPadAction, &QAction::trigger);
    connect(keyPadAction, &QAction::enabledChanged, keyPad, &QAction::setEnabled);
    // changed fires when applyLanguage sets a new text on keyPadAction, so the bar entry takes the
    // translated caption too.
    connect(keyPadAction, &QAction::changed, keyPad, [this, keyPad] { keyPad->setText(keyPadAction->text()); });
    // The bar reads File, Parameter, Key Pad, Monitor, Tools, Help, in the order of these calls.
    menu("monitorMenu", "Menu4", {inverterInfoAction, monitorAction});
    menu("toolsMenu", "Menu5", {optionsAction, maintenanceAction});
    menu("helpMenu", "Menu6", {helpAction, nullptr, aboutAction});
}

// Lays the shared actions out as tool buttons, and records the separator before Quick and the link
// check button for later use.
void MainWindow::buildToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("Tools"));
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    // With both policies set, right-clicking the bar or the window opens no menu to hide the tool
    // bar.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; } QToolButton { padding: 2px; }"));
    setContextMenuPolicy(Qt::NoContextMenu);
    // A null entry is a separator.
    const auto add = [&](std::initializer_list<QAction*> actions) {
        for (QAction* a : actions) {
            if (a)
                bar->addAction(a);
            else
                bar->addSeparator();
        }
    };
    add({checkLinkAction, nullptr, newAction, openAction, saveAction, saveAsAction, nullptr, pageSetupAction,
         printAction, linkSettingsAction, nullptr, parameterTableAction, undoAction, redoAction, nullptr, importAction,
         exportAction, importSelectedAction, exportSelectedAction, compareAction, findAction});
    // Kept so applyModelFeatures can hide this separator together with quickAction when the model
    // has no Quick view.
    m_quickSeparator = bar->addSeparator();
    add({quickAction, nullptr, keyPadAction, inverterInfoAction, monitorAction, nullptr, optionsAction, helpAction});
    // widgetForAction gives the button made for the action; if it is not a QToolButton the cast
    // yields null and linkButton returns null.
    m_linkButton = qobject_cast<QToolButton*>(bar->widgetForAction(checkLinkAction));
    if (m_linkButton)
        m_linkButton->setObjectName(QStringLiteral("linkButton"));
}

QToolButton* MainWindow::linkButton() const
{
    return m_linkButton;
}

// Texts come from the "Main" section of the language file; a command with an empty caption key
// always shows its English text, e.g. "Communication Check" and "Printer Setup".
void MainWindow::applyLanguage()
{
    const IniFile& l = m_app.language;
    for (const Command& c : kCommands) {
        QAction* a = this->*c.action;
        const QString english = QLatin1String(c.english);
        // The first character tests for an empty key: "" fails and falls back to the English text.
        a->setText(*c.captionKey ? captionText(l, QStringLiteral("Main"), QLatin1String(c.captionKey), english) : english);
        // Actions without a hint key have no tool button and keep whatever tool tip they had.
        if (*c.hintKey)
            a->setToolTip(mainCaption(l, c.hintKey));
    }
    // Titles each menu recorded by buildMenus from its key.
    for (const auto& [menu, captionKey] : std::as_const(m_menus))
        menu->setTitle(mainCaption(l, captionKey));
}

// Start-up -----------------------------------------------------------------

void MainWindow::runStartWindow(bool languageEnabled)
{
    // At start-up the main window is not yet shown, so the dialog has no parent then; at "New" it
    // is parented to this window.
    StartDialog window(m_app, m_catalog, languageEnabled, isVisible() ? this : nullptr);
    // Shown only while the ports are searched, which can take a while; Cancel
    // ends the search with the stored choice.
    QWidget notice(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    notice.setObjectName(QStringLiteral("searchNotice"));
    notice.setWindowTitle(QStringLiteral("Tarvel"));
    auto* note = new QLabel(QStringLiteral("Searching the serial ports for an inverter..."), &notice);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &notice);
    cancel->setObjectName(QStringLiteral("searchCancelButton"));
    auto* row = new QHBoxLayout(&notice);
    row->setContentsMargins(16, 16, 16, 16);
    row->addWidget(note);
    row->addSpacing(12);
    row->addWidget(cancel);
    // Written by the Cancel button on the GUI thread and read by the search on the link thread,
    // hence the atomic; the shared_ptr keeps it alive for every holder.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    connect(cancel, &QPushButton::clicked, &notice, [stop, cancel] {
        *stop = true;
        cancel->setEnabled(false);
    });
    ThreadedPrompter& windows = m_jobs.prompter();
    // A copy of m_deviceLister, so the lister running on the link thread reads no member of this;
    // an empty one falls back to availableSerialDevices.
    const DeviceLister devices = m_deviceLister;
    QWidget* noticeWindow = &notice;
    // Called on the link thread when a search begins.
    const DeviceLister lister = [&windows, devices, noticeWindow] {
        (void)windows.callOnHome<bool>(
            [noticeWindow] {
                // Centres the notice on the screen and sets the busy cursor; it is shown and the
                // cursor set together, which the isVisible check below relies on.
                noticeWindow->adjustSize();
                if (const QScreen* s = QGuiApplication::primaryScreen())
                    noticeWindow->move(s->availableGeometry().center() - noticeWindow->rect().center());
                noticeWindow->show();
                QApplication::setOverrideCursor(Qt::BusyCursor);
                return true;
            },
            false);
        return devices ? devices() : availableSerialDevices();
    };
    // If prepare reports completion before returning, ready is already true and exec is skipped;
    // quit called before exec would not stop a loop that starts afterwards.
    QEventLoop searching;
    bool ready = false;
    window.prepare(m_jobs, m_jobs.prompter(), lister, stop, [&] {
        ready = true;
        searching.quit();
    });
    if (!ready)
        searching.exec();
    // The cursor is restored only when the notice was shown, pairing each restore with the
    // override set in the lister.
    if (notice.isVisible()) {
        QApplication::restoreOverrideCursor();
        notice.hide();
    }
    // Centred on the screen, at start as at "New".
    if (const QScreen* s = QGuiApplication::primaryScreen())
        window.move(s->availableGeometry().center() - window.rect().center());
    // A zero-delay accept runs once exec has started its loop, so the dialog closes at once with
    // its current choices; an accept before exec would not end it.
    if (m_acceptStartWindow)
        QTimer::singleShot(0, &window, &QDialog::accept);
    window.exec();
}

// The chooser ignores its arguments, runs the start window with language choice enabled and always
// reports success; failure comes from RunModelSelection or from StartupFailed.
bool MainWindow::normalStart()
{
    EnsureLanguageList(m_app);
    const ModelChooser chooser = [this](AppContext&, bool) {
        runStartWindow(true);
        return true;
    };
    const bool ok = RunModelSelection(m_app, chooser);
    // Title and Save follow whatever the model selection left in m_app.
    updateDocumentState();
    return ok && !m_app.StartupFailed;
}

// Any outcome other than Failed counts as a start, provided StartupFailed stays unset.
bool MainWindow::startWithFile(const QString& path)
{
    const StartFileOutcome outcome = StartWithFile(m_app, path);
    updateDocumentState();
    return outcome != StartFileOutcome::Failed && !m_app.StartupFailed;
}

// The dialogs are parented to this window and deleted with it; the table is held in a unique_ptr.
// connectTable must come after m_table exists, since its handlers call the table.
void MainWindow::createWindows(FileTypeRegistration* registration)
{
    // The order the windows are created in: RS-232C, options, table, then the batch window.
    m_linkSettings = new LinkSettingsDialog(m_app, m_jobs, this);
    m_options = new OptionsDialog(m_app, m_jobs, registration, this);
    m_table = std::make_unique<ParameterTable>(m_app, &m_jobs, this);
    // A file dropped on the table changes the document: title and "Save" follow.
    connect(m_table->parameterWindow(), &ParameterTableWindow::documentLoaded, this, &MainWindow::updateDocumentState);
    m_progress = new TransferProgressDialog(m_app, this);
    // The monitor prints through the same page setup and printer the print commands use.
    PrintCommands* print = PrintCommands::attachTo(*this, m_app);
    m_monitor = new MonitorWindow(m_app, m_jobs, m_catalog, print->pageSetup(), &print->printer(), this);
    connect(m_monitor, &MonitorWindow::commandEnabled, monitorAction, &QAction::setEnabled);
    // Activating any other window clears m_paraTableAct, so the selected import, selected export
    // and help commands stop acting until the table is activated again.
    connect(m_monitor, &MonitorWindow::windowActivated, this, [this] { m_paraTableAct = false; });
    m_monitor->loadModel();

    const auto clearTableAct = [this] { m_paraTableAct = false; };
    connect(m_linkSettings, &LinkSettingsDialog::windowActivated, this, clearTableAct);
    connect(m_options, &OptionsDialog::windowActivated, this, clearTableAct);
    connect(m_progress, &TransferProgressDialog::windowActivated, this, clearTableAct);
    connect(m_options, &OptionsDialog::bufferTableRequested, this, &MainWindow::showBufferTable);
    connectTable();
}

// Each forward calls one TableCommands member on the table through a pointer to member; only undo
// and redo return focus to the table afterwards.
void MainWindow::connectTable()
{
    // The table reports its state through this callback, which keeps the shared actions' enabled
    // and checked states in step.
    m_table->setStateCallback([this](const TableCommandState& s) { onTableState(s); });
    m_table->setActivationCallback([this](bool active) { m_paraTableAct = active; });
    const auto forward = [this](QAction* action, void (TableCommands::*command)(), bool refocus) {
        connect(action, &QAction::triggered, this, [this, command, refocus] {
            (m_table.get()->*command)();
            if (refocus)
                afterTableCommand();
        });
    };
    forward(parameterTableAction, &TableCommands::showTable, false);
    forward(undoAction, &TableCommands::undo, true);
    forward(redoAction, &TableCommands::redo, true);
    forward(copyAction, &TableCommands::copy, false);
    forward(changedOnlyAction, &TableCommands::changedOnly, false);
    forward(quickAction, &TableCommands::quick, false);
    forward(selectAction, &TableCommands::select, false);
    forward(selectClearAction, &TableCommands::selectClear, false);
    forward(blindAction, &TableCommands::blind, false);
    forward(allParametersAction, &TableCommands::showAll, false);
    forward(hexAction, &TableCommands::hex, false);
    forward(decAction, &TableCommands::dec, false);
    forward(shipmentAction, &TableCommands::shipment, false);
    forward(findAction, &TableCommands::find, false);
}

// setChecked emits toggled, not triggered, so updating the check marks here does not send the
// command back to the table.
void MainWindow::onTableState(const TableCommandState& s)
{
    undoAction->setEnabled(s.undoEnabled);
    redoAction->setEnabled(s.redoEnabled);
    allParametersAction->setEnabled(s.allParametersEnabled);
    changedOnlyAction->setChecked(s.changedOnly);
    quickAction->setChecked(s.quick);
    blindAction->setChecked(s.blind);
    findAction->setEnabled(s.findEnabled);
}

// Spontaneous show events come from the window system, such as restoring a minimised window; only
// a show() call reapplies captions, size, printers and model features and opens the table.
void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    applyLanguage();
    fitToBars();
    checkPrinters();
    applyModelFeatures();
    maintenanceAction->setVisible(true);
    // event() opens the table after the first paint, when the frame and its bottom edge exist.
    m_tablePending = true;
    // Without a window system (tests) nothing paints: the table opens at once.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        showTableBelow();
}

// The flag makes the table open once per show, even if several paints each queued a timer.
void MainWindow::showTableBelow()
{
    if (!m_tablePending)
        return;
    m_tablePending = false;
    if (m_table)
        m_table->showTable();
}

bool MainWindow::event(QEvent* event)
{
    // The first paint comes once the window manager has framed this window:
    // only then is there a bottom edge to open the table below.
    if (event->type() == QEvent::Paint && m_tablePending)
        QTimer::singleShot(0, this, &MainWindow::showTableBelow);
    return QMainWindow::event(event);
}

// With PrinterChk off, the print actions and m_printEnabled keep their previous values.
void MainWindow::checkPrinters()
{
    if (!m_app.options.PrinterChk)
        return;
    m_printEnabled = !QPrinterInfo::availablePrinterNames().isEmpty();
    for (QAction* a : {pageSetupAction, printerSetupAction, printAction})
        a->setEnabled(m_printEnabled);
}

void MainWindow::applyModelFeatures()
{
    // A model with a quick value of 0 or less hides Quick and its tool-bar separator.
    const bool quick = m_app.setup.quick > 0;
    quickAction->setVisible(quick);
    if (m_quickSeparator)
        m_quickSeparator->setVisible(quick);
    // Parameter help is offered only when the help file exists; both results go to the table as
    // well.
    const bool help = QFileInfo::exists(m_app.paths.paramHelpFile());
    parameterHelpAction->setEnabled(help);
    if (m_table)
        m_table->setModelFeatures(quick, help);
}

void MainWindow::updateDocumentState()
{
    // An empty title falls back to "Tarvel".
    setWindowTitle(m_app.title.isEmpty() ? QStringLiteral("Tarvel") : m_app.title);
    saveAction->setEnabled(m_app.saveEnabled);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Short-circuiting means the unsaved-changes prompt appears only when no monitoring and no
    // document job is running; any of the three refusals keeps the window open.
    if (m_jobs.monitoringActive() || !documentFree() || !settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    // The folders and settings are stored before the windows close and the application quits.
    m_app.folders.SaveFolderSettings(m_app.settings);
    m_app.storeSettings();
    // The port is closed once the link thread has ended its last job.
    event->accept();
    // The other windows have no meaning without this one.
    if (m_table && m_table->window())
        m_table->window()->close();
    if (m_bufferWindow)
        m_bufferWindow->close();
    if (m_monitor)
        m_monitor->close();
    // Ends the application's event loop even if other top-level windows are still open.
    QApplication::quit();
}

// Commands -----------------------------------------------------------------

void MainWindow::notYetAvailable(const QString& command)
{
    QString name = command;
    // Removes the mnemonic marker, so "&Key Pad" is reported as "Key Pad".
    name.remove(QLatin1Char('&'));
    m_app.prompter().tell(m_app.store.messages.caption(),
                        QStringLiteral("\"%1\" is not yet available in this version of Tarvel.").arg(name),
                        MessageIcon::Information);
}

void MainWindow::afterTableCommand()
{
    if (m_table && m_table->isTableOpen())
        m_table->focusTable();
}

bool MainWindow::documentFree() const
{
    return !m_jobs.documentBusy();
}

// The first check runs on the link thread and its answer reaches the continuation through the
// shared bool; with no answer the RS-232C settings open and the check runs again, with that second
// result ignored.
void MainWindow::checkLink()
{
    auto answered = std::make_shared<bool>(false);
    m_jobs.post([answered](CommLink& link) { *answered = link.CheckComLink(); }, this, [this, answered] {
        if (*answered)
            return;
        if (m_linkSettings)
            m_linkSettings->exec();
        m_jobs.post([](CommLink& link) { (void)link.CheckComLink(); }, this);
    });
}

// The link is checked again after the dialog closes, whatever the dialog returned.
void MainWindow::openLinkSettings()
{
    if (m_linkSettings)
        m_linkSettings->exec();
    m_jobs.post([](CommLink& link) { (void)link.CheckComLink(); }, this);
}

// Returns true when the caller may go on. After a failed start-up or with no changes nothing is
// asked; Save writes to the current file, or runs Save As when there is none; Cancel or any other
// answer returns false.
bool MainWindow::settleUnsavedChanges()
{
    if (m_app.StartupFailed || !DocumentModified(m_app))
        return true;
    const QString text = mainCaption(m_app.language, "Unsaved");
    switch (m_app.prompter().ask({m_app.store.messages.caption(), text, MessageIcon::Warning,
                                  MessageButtons::SaveDiscardCancel})) {
    case Answer::Discard:
        return true;
    case Answer::Save:
        if (m_app.document.hasFile()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const bool saved = SaveDocument(m_app, m_app.options.SaveNotChgPara);
            QApplication::restoreOverrideCursor();
            updateDocumentState();
            return saved;
        }
        return saveDocumentAs();
    default:
        return false;
    }
}

void MainWindow::newDocument()
{
    if (!documentFree() || !settleUnsavedChanges())
        return;
    if (m_table)
        m_table->clearViewMarks();
    // Repeats the start window until a model loads; an outcome that is neither Loaded nor Failed
    // shows the start window again, and blind mode is reset on each attempt.
    for (;;) {
        runStartWindow(false);
        m_app.BlindMode = false;
        m_app.BlindCount = 0;
        const LoadOutcome outcome = LoadSelectedModel(m_app);
        if (outcome == LoadOutcome::Failed) {
            // A model that cannot be loaded leaves nothing to work on.
            m_app.StartupFailed = true;
            close();
            return;
        }
        if (outcome == LoadOutcome::Loaded)
            break;
    }
    // A new document has a model title, no file and Save disabled.
    m_app.title = TitleText(m_app.selection);
    m_app.saveEnabled = false;
    m_app.document.clear();
    updateDocumentState();

    ParameterStore& store = m_app.store;
    // With MainteClear set, leaving maintenance also hides the masters page and the buffer display
    // and closes the buffer window; the shown range then ends at NormalLastIndex, while
    // maintenance mode shows up to LastParamIndex.
    if (store.maintenanceMode && m_app.options.MainteClear) {
        store.maintenanceMode = false;
        store.superMaintenanceMode = false;
        if (m_options) {
            m_options->setMastersPageVisible(false);
            m_options->setDispBuffer(false);
        }
        showBufferTable(false);
        store.ShownLastIndex = store.NormalLastIndex;
    } else if (store.maintenanceMode) {
        store.ShownLastIndex = store.LastParamIndex;
    } else {
        store.ShownLastIndex = store.NormalLastIndex;
    }

    // With StartInv off, the communication settings are loaded again.
    if (!m_app.options.StartInv && m_linkSettings)
        m_linkSettings->LoadCommSettings();
    applyLanguage();
    if (m_linkSettings)
        m_linkSettings->applyLanguage();
    if (m_options) {
        m_options->applyLanguage();
        m_options->refreshForModel();
    }
    // The table is rebuilt for the new model and reopened if it was closed.
    if (m_table) {
        m_table->resetTable();
        if (!m_table->isTableOpen())
            m_table->showTable();
    }
    applyModelFeatures();
    if (m_bufferWindow)
        m_bufferWindow->refresh();
    if (m_monitor)
        m_monitor->loadModel();
}

// The chosen folder and file name are remembered before loading; a path with no file name is
// ignored like a cancel.
void MainWindow::openFile()
{
    if (!documentFree() || !settleUnsavedChanges())
        return;
    FileRequest request;
    request.caption = openAction->text().remove(QLatin1Char('&'));
    request.folder = m_app.folders.openFolder;
    request.filter = mainCaption(m_app.language, "OpenFile1");
    const std::optional<QString> path = m_app.prompter().chooseOpenFile(request);
    if (!path || QFileInfo(*path).fileName().isEmpty())
        return;
    const QFileInfo info(*path);
    m_app.folders.openFolder = info.absolutePath();
    m_app.folders.openFile = info.fileName();
    // The load result is not checked here; title and Save come from whatever state m_app has
    // afterwards.
    LoadParameterFile(m_app, info.absoluteFilePath());
    updateDocumentState();
    if (m_table)
        m_table->resetTable();
    afterTableCommand();
}

void MainWindow::save()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SaveDocument(m_app, m_app.options.SaveNotChgPara);
    QApplication::restoreOverrideCursor();
    updateDocumentState();
    afterTableCommand();
}

void MainWindow::saveAs()
{
    saveDocumentAs();
}

// The saved view follows the check marks in this priority: Changed Only, then Quick, then Blind,
// else all parameters; with Changed Only and Blind both checked the file holds the Changed Only
// view.
bool MainWindow::saveDocumentAs()
{
    FileRequest request;
    request.caption = saveAsAction->text().remove(QLatin1Char('&'));
    request.folder = m_app.folders.openFolder;
    request.filter = mainCaption(m_app.language, "SaveFile1");
    // Preselects the file type from the name of the last saved file.
    request.filterIndex = PreferredSaveFilter(m_app.folders.saveFile);
    const std::optional<GuiPrompter::SaveChoice> choice = GuiPrompter::chooseSaveFile(this, request);
    if (!choice)
        return false;
    TableView view = TableView::AllParameters;
    if (changedOnlyAction->isChecked())
        view = TableView::ChangedOnly;
    else if (quickAction->isChecked())
        view = TableView::Quick;
    else if (blindAction->isChecked())
        view = TableView::Blind;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = SaveDocumentAs(m_app, choice->path, choice->filterIndex, m_app.options.SaveNotChgPara, view);
    QApplication::restoreOverrideCursor();
    updateDocumentState();
    afterTableCommand();
    // A CSV export leaves the document unsaved.
    return written && !DocumentModified(m_app);
}

// The command runs on the link thread on a Workspace; it shares only the dialog, prompter and
// catalog pointers and the Ended record, and the continuation back here reads the result and the
// reset request from that record.
void MainWindow::runTransfer(TransferMode mode)
{
    if (!m_progress || !documentFree())
        return;
    struct Ended {
        std::optional<TransferResult> result;
        bool resetWanted = false;
    };
    auto ended = std::make_shared<Ended>();
    TransferProgressDialog* progress = m_progress;
    ThreadedPrompter* windows = &m_jobs.prompter();
    const Catalog* catalog = &m_catalog;
    m_jobs.postOnCopy(
        [progress, windows, catalog, ended, mode](Workspace& job, CommLink& link) {
            TransferWindows ui(job, *windows, *progress);
            (void)RunTransferCommand(job, link, *catalog, ui, mode);
            // These are copied out before the job ends because ui lives only inside this lambda.
            ended->result = ui.result();
            ended->resetWanted = ui.resetWanted();
        },
        this,
        [this, ended, mode](Workspace&) {
            // A transfer that produced no result shows no result window.
            if (ended->result)
                showTransferResult(mode, *ended->result);
            if (ended->resetWanted && m_table)
                m_table->resetTable();
            afterTableCommand();
        });
}

void MainWindow::showTransferResult(TransferMode mode, const TransferResult& result)
{
    // The result window offers printing only when the Print action is enabled.
    TransferResultWindow window(m_app, mode, result, printAction->isEnabled(), this);
    connect(&window, &TransferResultWindow::windowActivated, this, [this] { m_paraTableAct = false; });
    window.exec();
}

void MainWindow::importAll()
{
    runTransfer(TransferMode::Import);
}

void MainWindow::exportAll()
{
    runTransfer(TransferMode::Export);
}

void MainWindow::compareAll()
{
    runTransfer(TransferMode::Compare);
}

// Acts only while the table was the last window activated; otherwise the command does nothing.
void MainWindow::importSelected()
{
    if (!m_paraTableAct || !m_table)
        return;
    m_table->importSelected();
    afterTableCommand();
}

void MainWindow::exportSelected()
{
    if (!m_paraTableAct || !m_table)
        return;
    m_table->exportSelected();
    afterTableCommand();
}

void MainWindow::showParameterHelp()
{
    if (m_paraTableAct && m_table)
        m_table->showParameterHelp();
}

// The inverter information is shown in the same result window as a transfer, in Info mode.
void MainWindow::showInverterInfo()
{
    RunInverterInfo(m_app, m_jobs, m_catalog, this,
                    [this](const TransferResult& result) { showTransferResult(TransferMode::Info, result); });
}

void MainWindow::openMonitor()
{
    // The monitor's commandEnabled signal drives monitorAction, so a disabled action refuses the
    // monitor even from another route.
    if (!m_monitor || !monitorAction->isEnabled())
        return;
    m_monitor->show();
    m_monitor->raise();
    m_monitor->activateWindow();
}

void MainWindow::openOptions()
{
    if (m_options)
        m_options->exec();
}

// Any pending result clears the table's marks and rebuilds the table; the flag is cleared either
// way.
void MainWindow::openMaintenance()
{
    notYetAvailable(maintenanceAction->text());
    if (m_app.flags.ResultPending && m_table) {
        m_table->clearViewMarks();
        m_table->resetTable();
    }
    m_app.flags.ResultPending = false;
}

void MainWindow::showHelp()
{
    const QString help = m_app.paths.helpFile();
    // A missing file, or a file the desktop cannot open, leads to the message naming its path.
    if (QFileInfo::exists(help) && QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
        return;
    m_app.prompter().tell(m_app.store.messages.caption(), QStringLiteral("The help file was not found:\n") + help,
                        MessageIcon::Information);
}

void MainWindow::showAbout()
{
    AboutBox box(m_app.language, m_catalog, this);
    DialogPlacement::keepBelow(&box, this);
    box.exec();
}

void MainWindow::SetInverterCommandsEnabled(bool enabled)
{
    // inverterInfoAction is also switched on its own by the link's inverterInfoEnabled signal.
    for (QAction* a : {importAction, exportAction, keyPadAction, importSelectedAction, exportSelectedAction, compareAction,
                       inverterInfoAction})
        a->setEnabled(enabled);
}

void MainWindow::LockMainWhileMonitoring(bool monitoringActive)
{
    // Disabling the main window also blocks its menus and tool bar while monitoring runs.
    setEnabled(!monitoringActive);
    if (m_table)
        m_table->setPopupMenuLocked(monitoringActive);
}

void MainWindow::onLinkImage(int image)
{
    // The three link pictures are built on the first call; an image outside 0 to 2 gives an empty
    // icon from value().
    if (m_linkIcons.isEmpty())
        for (int i = 0; i < 3; ++i)
            m_linkIcons << linkIcon(i);
    checkLinkAction->setIcon(m_linkIcons.value(image));
}

void MainWindow::showBufferTable(bool show)
{
    // Signals are blocked first so the closed signal does not reach the handler that clears the
    // options dialog's buffer display.
    if (!show) {
        if (m_bufferWindow) {
            m_bufferWindow->blockSignals(true);
            m_bufferWindow->close();
            m_bufferWindow->deleteLater();
        }
        return;
    }
    // Created once and reused; each request refreshes it from the store before it is shown.
    if (!m_bufferWindow) {
        m_bufferWindow = new BufferTableWindow(m_app.store, this);
        m_bufferWindow->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_bufferWindow, &BufferTableWindow::closed, this, [this] {
            if (m_options)
                m_options->setDispBuffer(false);
        });
    }
    m_bufferWindow->refresh();
    m_bufferWindow->show();
    m_bufferWindow->raise();
}

} // namespace tarvel::gui
