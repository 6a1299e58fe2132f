#include "windows/MainWindow.h"

#include "GuiPrompter.h"
#include "app/AppContext.h"
#include "interaction/Messenger.h"
#include "app/StartupSequence.h"
#include "jobs/TransferCommands.h"
#include "catalog/Catalog.h"
#include "catalog/MainWindowCaptions.h"
#include "link/CommLink.h"
#include "link/PortDiscovery.h"
#include "dialogs/AboutBox.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/LinkSettingsDialog.h"
#include "document/DocumentCommands.h"
#include "app/StartWithFile.h"
#include "document/ParameterFile.h"
#include "widgets/DialogPlacement.h"
#include "widgets/ToolIcons.h"
#include "windows/BufferTableWindow.h"
#include "windows/PlaceholderTable.h"
#include "windows/TransferProgressDialog.h"
#include "windows/TransferWindows.h"
#include "dialogs/StartDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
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

struct Command {
    const char* menuName;  // menu item, empty for a tool button only
    const char* toolName;  // tool button, empty for a menu item only
    const char* captionKey;
    const char* english;
    const char* hintKey;
};

// Every command of the menu and tool bar: one action serves a menu item and its tool button.
const Command kCommands[] = {
    {"", "ToolBline", "", "Communication Check", "ToolB1"},
    {"ParaMakeNew", "ToolBnew", "Menu11", "New", "ToolB2"},
    {"ParaOpen", "ToolBopen", "Menu12", "Open", "ToolB3"},
    {"ParaSaveOverWrite", "ToolBsavas", "Menu13", "Save", "ToolB4"},
    {"ParaSaveChangeName", "ToolBsav", "Menu14", "Save As", "ToolB5"},
    {"PrinterSetup", "", "", "Printer Setup", ""},
    {"PrintSetup", "ToolBprinter", "Menu16", "Page Setup", "ToolB6"},
    {"Print", "ToolBprint", "Menu17", "Print", "ToolB7"},
    {"RS232C1", "ToolBrs", "Menu18", "RS-232C Setup", "ToolB8"},
    {"ToolsEnd", "", "Menu19", "Exit", ""},
    {"ParameterEditor", "ToolBTable", "Menu21", "Parameter Table", "ToolB9"},
    {"PopUndo2", "ToolBundo", "Menu22", "Undo", "ToolB10"},
    {"PopRedo2", "ToolBredo", "Menu23", "Redo", "ToolB11"},
    {"PopCopy2", "", "Menu24", "Copy", ""},
    {"DownLoad", "ToolBpr", "Menu25", "Parameter Import", "ToolB12"},
    {"UpLoad", "ToolBpw", "Menu26", "Parameter Export", "ToolB13"},
    {"PopDownLoad2", "ToolBpsr", "Menu27", "Selected Parameter Import", "ToolB14"},
    {"PopUpLoad2", "ToolBpsw", "Menu28", "Selected Parameter Export", "ToolB15"},
    {"PopComp", "ToolBpcp", "Menu2j", "Parameter Comparison", "ToolB21"},
    {"PopChgDisp2", "", "Menu29", "'Changed' Only", ""},
    {"PopQuick2", "ToolBQuick", "Menu2k", "Quick", "ToolB23"},
    {"PopSlct2", "", "Menu2a", "Select", ""},
    {"PopSlctUnlock2", "", "Menu2b", "Select Clear", ""},
    {"PopBlind2", "", "Menu2c", "Blind", ""},
    {"PopDisp2", "", "Menu2d", "All Parameters", ""},
    {"PopHexDisp2", "", "Menu2e", "Hex.", ""},
    {"PopDecDisp2", "", "Menu2f", "Dec.", ""},
    {"PopDef2", "", "Menu2g", "Shipment", ""},
    {"PopParaHelp2", "", "Menu2h", "Show Parameter Help", ""},
    {"PopFind2", "ToolBfind", "Menu2i", "Find", "ToolB16"},
    {"InvRun", "ToolBpanel", "Menu3", "Key Pad", "ToolB17"},
    {"MonInvInfo", "ToolBInvInfo", "Menu41", "Inverter Info.", "ToolB22"},
    {"MonChart", "ToolBmon", "Menu42", "Monitor", "ToolB18"},
    {"MMItoolsSetting", "ToolBop", "Menu51", "Environment Options", "ToolB19"},
    {"MMIMt", "", "Menu52", "Maintenance Mode", ""},
    {"MMItoolsHelp", "ToolBhelp", "Menu61", "Contents", "ToolB20"},
    {"Version", "", "Menu62", "About", ""},
};

const char* const kTableCommands[] = {"PopUndo2", "PopRedo2", "PopCopy2", "PopDownLoad2", "PopUpLoad2", "PopChgDisp2",
                                      "PopQuick2", "PopSlct2", "PopSlctUnlock2", "PopBlind2", "PopDisp2",
                                      "PopHexDisp2", "PopDecDisp2", "PopDef2", "PopParaHelp2", "PopFind2"};

} // namespace

MainWindow::MainWindow(AppContext& app, CommLink& link, const Catalog& catalog, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_link(link), m_catalog(catalog)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Tarvel"));
    for (const Command& c : kCommands)
        addCommand(QLatin1String(*c.menuName ? c.menuName : c.toolName), c.captionKey, c.english);
    for (const Command& c : kCommands) {
        QAction* a = m_actions.value(QLatin1String(*c.menuName ? c.menuName : c.toolName));
        if (*c.toolName)
            m_actions.insert(QLatin1String(c.toolName), a);
        if (*c.hintKey)
            m_hintKeys.insert(a->objectName(), QLatin1String(c.hintKey));
    }
    const auto shortcut = [this](const char* name, QKeySequence keys) { action(QLatin1String(name))->setShortcut(keys); };
    shortcut("ParaMakeNew", QKeySequence(Qt::CTRL | Qt::Key_N));
    shortcut("ParaOpen", QKeySequence(Qt::CTRL | Qt::Key_O));
    shortcut("PopUndo2", QKeySequence(Qt::CTRL | Qt::Key_Z));
    shortcut("PopRedo2", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
    shortcut("PopCopy2", QKeySequence(Qt::CTRL | Qt::Key_C));
    shortcut("PopDownLoad2", QKeySequence(Qt::Key_F3));
    shortcut("PopUpLoad2", QKeySequence(Qt::Key_F2));
    shortcut("PopSlct2", QKeySequence(Qt::CTRL | Qt::Key_S));
    shortcut("PopSlctUnlock2", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    shortcut("PopParaHelp2", QKeySequence(Qt::Key_F10));
    shortcut("PopFind2", QKeySequence(Qt::CTRL | Qt::Key_F));
    for (const char* name : {"PopChgDisp2", "PopQuick2", "PopBlind2"}) {
        action(QLatin1String(name))->setCheckable(true);
        // A check mark says more than a picture in a menu.
        action(QLatin1String(name))->setIconVisibleInMenu(false);
    }
    action(QStringLiteral("PrinterSetup"))->setVisible(false);
    for (const char* name : {"PopDisp2", "PopUndo2", "PopRedo2", "ParaSaveOverWrite"})
        action(QLatin1String(name))->setEnabled(false);

    const QHash<QString, ToolIcon> icons = {
        {QStringLiteral("ParaMakeNew"), ToolIcon::New},       {QStringLiteral("ParaOpen"), ToolIcon::Open},
        {QStringLiteral("ParaSaveOverWrite"), ToolIcon::Save}, {QStringLiteral("ParaSaveChangeName"), ToolIcon::SaveAs},
        {QStringLiteral("PrintSetup"), ToolIcon::PageSetup},  {QStringLiteral("Print"), ToolIcon::Print},
        {QStringLiteral("RS232C1"), ToolIcon::Rs232c},        {QStringLiteral("ParameterEditor"), ToolIcon::Table},
        {QStringLiteral("PopUndo2"), ToolIcon::Undo},         {QStringLiteral("PopRedo2"), ToolIcon::Redo},
        {QStringLiteral("DownLoad"), ToolIcon::Import},       {QStringLiteral("UpLoad"), ToolIcon::Export},
        {QStringLiteral("PopDownLoad2"), ToolIcon::SelectedImport},
        {QStringLiteral("PopUpLoad2"), ToolIcon::SelectedExport},
        {QStringLiteral("PopComp"), ToolIcon::Compare},       {QStringLiteral("PopFind2"), ToolIcon::Find},
        {QStringLiteral("PopQuick2"), ToolIcon::Quick},       {QStringLiteral("InvRun"), ToolIcon::KeyPad},
        {QStringLiteral("MonInvInfo"), ToolIcon::InverterInfo}, {QStringLiteral("MonChart"), ToolIcon::Monitor},
        {QStringLiteral("MMItoolsSetting"), ToolIcon::Options}, {QStringLiteral("MMItoolsHelp"), ToolIcon::Help},
    };
    for (auto it = icons.cbegin(); it != icons.cend(); ++it)
        action(it.key())->setIcon(toolIcon(it.value()));
    action(QStringLiteral("ToolBline"))->setIcon(linkIcon(m_link.indicator().image()));

    buildMenus();
    buildToolBar();

    const auto on = [this](const char* name, auto slot) { connect(action(QLatin1String(name)), &QAction::triggered, this, slot); };
    on("ToolBline", &MainWindow::ToolBlineClick);
    on("ParaMakeNew", &MainWindow::ParaMakeNewClick);
    on("ParaOpen", &MainWindow::ParaOpenClick);
    on("ParaSaveOverWrite", &MainWindow::ParaSaveOverWriteClick);
    on("ParaSaveChangeName", &MainWindow::ParaSaveChangeNameClick);
    on("RS232C1", &MainWindow::RS232C1Click);
    on("ToolsEnd", &QWidget::close);
    on("DownLoad", &MainWindow::DownLoadClick);
    on("UpLoad", &MainWindow::UpLoadClick);
    on("PopComp", &MainWindow::PopCompClick);
    on("PopDownLoad2", &MainWindow::PopDownLoad2Click);
    on("PopUpLoad2", &MainWindow::PopUpLoad2Click);
    on("PopParaHelp2", &MainWindow::PopParaHelp2Click);
    on("MonInvInfo", &MainWindow::MonInvInfoClick);
    on("MMItoolsSetting", &MainWindow::MMItoolsSettingClick);
    on("MMIMt", &MainWindow::MMIMtClick);
    on("MMItoolsHelp", &MainWindow::MMItoolsHelpClick);
    on("Version", &MainWindow::VersionClick);
    // Commands whose windows come with later versions.
    for (const char* name : {"PrinterSetup", "PrintSetup", "Print", "InvRun", "MonChart"}) {
        QAction* a = action(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, a] { notYetAvailable(a->text()); });
    }

    connect(&m_link, &CommLink::SetInverterCommandsEnabled, this, &MainWindow::SetInverterCommandsEnabled);
    connect(&m_link, &CommLink::inverterInfoEnabled, action(QStringLiteral("MonInvInfo")), &QAction::setEnabled);
    connect(&m_link, &CommLink::LockMainWhileMonitoring, this, &MainWindow::LockMainWhileMonitoring);
    connect(&m_link.indicator(), &LinkIndicator::imageChanged, this, &MainWindow::onLinkImage);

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
    setMinimumHeight(height);
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    resize(639, height);
    move(screen.topLeft()); // the frame's corner, title bar included

}

QAction* MainWindow::addCommand(const QString& name, const char* captionKey, const char* english)
{
    auto* a = new QAction(QLatin1String(english), this);
    a->setObjectName(name);
    a->setProperty("captionKey", QLatin1String(captionKey));
    a->setProperty("english", QLatin1String(english));
    m_actions.insert(name, a);
    return a;
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    const auto menu = [&](const char* key, std::initializer_list<const char*> names) {
        QMenu* m = bar->addMenu(QString());
        m->setObjectName(QLatin1String(key));
        for (const char* n : names) {
            if (*n == '-')
                m->addSeparator();
            else
                m->addAction(action(QLatin1String(n)));
        }
        return m;
    };
    menu("Menu1", {"ParaMakeNew", "ParaOpen", "ParaSaveOverWrite", "ParaSaveChangeName", "-", "PrinterSetup",
                   "PrintSetup", "Print", "-", "RS232C1", "-", "ToolsEnd"});
    menu("Menu2", {"ParameterEditor", "-", "PopUndo2", "PopRedo2", "PopCopy2", "-", "DownLoad", "UpLoad", "PopDownLoad2",
                   "PopUpLoad2", "PopComp", "-", "PopChgDisp2", "PopQuick2", "PopSlct2", "PopSlctUnlock2", "PopBlind2",
                   "PopDisp2", "-", "PopHexDisp2", "PopDecDisp2", "PopDef2", "-", "PopParaHelp2", "PopFind2"});
    // "Key Pad" is a command right on the menu bar, shown as text there.
    QAction* tool = action(QStringLiteral("InvRun"));
    auto* keyPad = bar->addAction(tool->text());
    keyPad->setObjectName(QStringLiteral("InvRunMenu"));
    keyPad->setEnabled(tool->isEnabled());
    connect(keyPad, &QAction::triggered, tool, &QAction::trigger);
    connect(tool, &QAction::enabledChanged, keyPad, &QAction::setEnabled);
    connect(tool, &QAction::changed, keyPad, [keyPad, tool] { keyPad->setText(tool->text()); });
    menu("Menu4", {"MonInvInfo", "MonChart"});
    menu("Menu5", {"MMItoolsSetting", "MMIMt"});
    menu("Menu6", {"MMItoolsHelp", "-", "Version"});
}

void MainWindow::buildToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("Tools"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; } QToolButton { padding: 2px; }"));
    setContextMenuPolicy(Qt::NoContextMenu);
    const auto add = [&](std::initializer_list<const char*> names) {
        for (const char* n : names) {
            if (*n == '-')
                bar->addSeparator();
            else
                bar->addAction(action(QLatin1String(n)));
        }
    };
    add({"ToolBline", "-", "ToolBnew", "ToolBopen", "ToolBsavas", "ToolBsav", "-", "ToolBprinter", "ToolBprint",
         "ToolBrs", "-", "ToolBTable", "ToolBundo", "ToolBredo", "-", "ToolBpr", "ToolBpw", "ToolBpsr", "ToolBpsw",
         "ToolBpcp", "ToolBfind"});
    m_quickSeparator = bar->addSeparator();
    add({"ToolBQuick", "-", "ToolBpanel", "ToolBInvInfo", "ToolBmon", "-", "ToolBop", "ToolBhelp"});
    m_linkButton = qobject_cast<QToolButton*>(bar->widgetForAction(action(QStringLiteral("ToolBline"))));
    if (m_linkButton)
        m_linkButton->setObjectName(QStringLiteral("ToolBline"));
}

QToolButton* MainWindow::linkButton() const
{
    return m_linkButton;
}

QList<QAction*> MainWindow::tableActions() const
{
    QList<QAction*> out;
    for (const char* n : kTableCommands)
        out << action(QLatin1String(n));
    return out;
}

void MainWindow::applyLanguage()
{
    const IniFile& l = m_app.language;
    for (QAction* a : std::as_const(m_actions)) {
        const QString key = a->property("captionKey").toString();
        const QString english = a->property("english").toString();
        a->setText(key.isEmpty() ? english : captionText(l, QStringLiteral("Main"), key, english));
        const QString hint = m_hintKeys.value(a->objectName());
        if (!hint.isEmpty())
            a->setToolTip(mainCaption(l, hint.toLatin1().constData()));
    }
    for (QMenu* m : menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        if (!m->objectName().isEmpty())
            m->setTitle(mainCaption(l, m->objectName().toLatin1().constData()));
}

// Start-up -----------------------------------------------------------------

void MainWindow::runStartWindow(bool languageEnabled)
{
    Ttype window(m_app, m_link, m_catalog, languageEnabled, isVisible() ? this : nullptr);
    // The search shows nothing but the busy cursor and this note; it can take a while.
    QLabel notice(QStringLiteral("Searching the serial ports for an inverter..."), nullptr,
                  Qt::SplashScreen | Qt::FramelessWindowHint);
    notice.setObjectName(QStringLiteral("searchNotice"));
    notice.setWindowTitle(QStringLiteral("Tarvel"));
    notice.setMargin(16);
    notice.setFrameShape(QFrame::Box);
    const DeviceLister lister = [this, &notice] {
        notice.adjustSize();
        if (const QScreen* s = QGuiApplication::primaryScreen())
            notice.move(s->availableGeometry().center() - notice.rect().center());
        notice.show();
        // The search blocks the event loop: the note must be on screen before it starts.
        QElapsedTimer waited;
        waited.start();
        QTimer tick; // bounds each wait below
        tick.start(20);
        while (!(notice.windowHandle() && notice.windowHandle()->isExposed()) && waited.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
        notice.repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return m_deviceLister ? m_deviceLister() : availableSerialDevices();
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    window.prepare(lister);
    QApplication::restoreOverrideCursor();
    notice.hide();
    // Centred on the screen, at start as at "New".
    if (const QScreen* s = QGuiApplication::primaryScreen())
        window.move(s->availableGeometry().center() - window.rect().center());
    if (m_acceptStartWindow)
        QTimer::singleShot(0, &window, &Ttype::okClick);
    window.exec();
}

bool MainWindow::normalStart()
{
    EnsureLanguageList(m_app);
    const ModelChooser chooser = [this](AppContext&, bool) {
        runStartWindow(true);
        return true;
    };
    const bool ok = RunModelSelection(m_app, chooser);
    updateDocumentState();
    return ok && !m_app.StartupFailed;
}

bool MainWindow::startWithFile(const QString& path)
{
    const StartFileOutcome outcome = StartWithFile(m_app, path);
    updateDocumentState();
    return outcome != StartFileOutcome::Failed && !m_app.StartupFailed;
}

void MainWindow::createWindows(const TableFactory& tableFactory, FileTypeRegistration* registration)
{
    // The order the windows are created in: RS-232C, options, table, then the batch window.
    m_rsSet = new TRSset(m_app, m_link, this);
    m_options = new TKVDOption(m_app, m_link, registration, this);
    if (tableFactory)
        m_table = tableFactory(m_app, m_link, this);
    if (!m_table)
        m_table = std::make_unique<PlaceholderTable>(this);
    // A file dropped on the table changes the document: title and "Save" follow.
    if (QWidget* w = m_table->window(); w && w->metaObject()->indexOfSignal("documentLoaded()") >= 0)
        connect(w, SIGNAL(documentLoaded()), this, SLOT(updateDocumentState()));
    m_workBar = new TWorkBar(m_app, this);
    m_transfer = std::make_unique<TransferWindows>(m_app, *m_workBar, this);
    m_transfer->onResetTable = [this] { m_table->resetTable(); };
    m_transfer->printEnabled = [this] { return action(QStringLiteral("Print"))->isEnabled(); };
    m_transfer->onResultActivated = [this] { m_paraTableAct = false; };

    const auto clearTableAct = [this] { m_paraTableAct = false; };
    connect(m_rsSet, &TRSset::windowActivated, this, clearTableAct);
    connect(m_options, &TKVDOption::windowActivated, this, clearTableAct);
    connect(m_workBar, &TWorkBar::windowActivated, this, clearTableAct);
    connect(m_options, &TKVDOption::bufferTableRequested, this, &MainWindow::showBufferTable);
    connectTable();
}

void MainWindow::connectTable()
{
    m_table->setStateCallback([this](const TableCommandState& s) { onTableState(s); });
    m_table->setActivationCallback([this](bool active) { m_paraTableAct = active; });
    const auto forward = [this](const char* name, void (TableCommands::*command)(), bool refocus) {
        connect(action(QLatin1String(name)), &QAction::triggered, this, [this, command, refocus] {
            (m_table.get()->*command)();
            if (refocus)
                afterTableCommand();
        });
    };
    forward("ParameterEditor", &TableCommands::showTable, false);
    forward("PopUndo2", &TableCommands::undo, true);
    forward("PopRedo2", &TableCommands::redo, true);
    forward("PopCopy2", &TableCommands::copy, false);
    forward("PopChgDisp2", &TableCommands::changedOnly, false);
    forward("PopQuick2", &TableCommands::quick, false);
    forward("PopSlct2", &TableCommands::select, false);
    forward("PopSlctUnlock2", &TableCommands::selectClear, false);
    forward("PopBlind2", &TableCommands::blind, false);
    forward("PopDisp2", &TableCommands::showAll, false);
    forward("PopHexDisp2", &TableCommands::hex, false);
    forward("PopDecDisp2", &TableCommands::dec, false);
    forward("PopDef2", &TableCommands::shipment, false);
    forward("PopFind2", &TableCommands::find, false);
}

void MainWindow::onTableState(const TableCommandState& s)
{
    action(QStringLiteral("PopUndo2"))->setEnabled(s.undoEnabled);
    action(QStringLiteral("PopRedo2"))->setEnabled(s.redoEnabled);
    action(QStringLiteral("PopDisp2"))->setEnabled(s.allParametersEnabled);
    action(QStringLiteral("PopChgDisp2"))->setChecked(s.changedOnly);
    action(QStringLiteral("PopQuick2"))->setChecked(s.quick);
    action(QStringLiteral("PopBlind2"))->setChecked(s.blind);
    action(QStringLiteral("PopFind2"))->setEnabled(s.findEnabled);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    applyLanguage();
    fitToBars();
    checkPrinters();
    applyModelFeatures();
    action(QStringLiteral("MMIMt"))->setVisible(true);
    m_tablePending = true;
    // Without a window system (tests) nothing paints: the table opens at once.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        showTableBelow();
}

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

void MainWindow::checkPrinters()
{
    if (!m_app.options.PrinterChk)
        return;
    m_printEnabled = !QPrinterInfo::availablePrinterNames().isEmpty();
    for (const char* name : {"PrintSetup", "PrinterSetup", "Print"})
        action(QLatin1String(name))->setEnabled(m_printEnabled);
}

void MainWindow::applyModelFeatures()
{
    const bool quick = m_app.setup.quick > 0;
    action(QStringLiteral("PopQuick2"))->setVisible(quick);
    if (m_quickSeparator)
        m_quickSeparator->setVisible(quick);
    const bool help = QFileInfo::exists(m_app.paths.paramHelpFile());
    action(QStringLiteral("PopParaHelp2"))->setEnabled(help);
    if (m_table)
        m_table->setModelFeatures(quick, help);
}

void MainWindow::updateDocumentState()
{
    setWindowTitle(m_app.title.isEmpty() ? QStringLiteral("Tarvel") : m_app.title);
    action(QStringLiteral("ParaSaveOverWrite"))->setEnabled(m_app.saveEnabled);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_link.monitoringActive()) {
        event->ignore();
        return;
    }
    m_app.folders.SaveFolderSettings(m_app.settings);
    m_app.storeSettings();
    if (m_link.isPortOpen())
        m_link.closePort();
    event->accept();
    // The other windows have no meaning without this one.
    if (m_table && m_table->window())
        m_table->window()->close();
    if (m_bufferWindow)
        m_bufferWindow->close();
    QApplication::quit();
}

// Commands -----------------------------------------------------------------

void MainWindow::notYetAvailable(const QString& command)
{
    QString name = command;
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

void MainWindow::ToolBlineClick()
{
    if (m_link.CheckComLink())
        return;
    if (m_rsSet)
        m_rsSet->exec();
    m_link.CheckComLink();
}

void MainWindow::RS232C1Click()
{
    if (m_rsSet)
        m_rsSet->exec();
    m_link.CheckComLink();
}

void MainWindow::ParaMakeNewClick()
{
    if (m_table)
        m_table->clearViewMarks();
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
    m_app.title = TitleText(m_app.selection);
    m_app.saveEnabled = false;
    m_app.document.clear();
    updateDocumentState();

    ParameterStore& store = m_app.store;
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

    if (!m_app.options.StartInv && m_rsSet)
        m_rsSet->LoadCommSettings();
    applyLanguage();
    if (m_rsSet)
        m_rsSet->applyLanguage();
    if (m_options) {
        m_options->applyLanguage();
        m_options->refreshForModel();
    }
    if (m_table) {
        m_table->resetTable();
        if (!m_table->isTableOpen())
            m_table->showTable();
    }
    applyModelFeatures();
    if (m_bufferWindow)
        m_bufferWindow->refresh();
}

void MainWindow::ParaOpenClick()
{
    FileRequest request;
    request.caption = action(QStringLiteral("ParaOpen"))->text().remove(QLatin1Char('&'));
    request.folder = m_app.folders.openFolder;
    request.filter = mainCaption(m_app.language, "OpenFile1");
    const std::optional<QString> path = m_app.prompter().chooseOpenFile(request);
    if (!path || QFileInfo(*path).fileName().isEmpty())
        return;
    const QFileInfo info(*path);
    m_app.folders.openFolder = info.absolutePath();
    m_app.folders.openFile = info.fileName();
    LoadParameterFile(m_app, info.absoluteFilePath());
    updateDocumentState();
    if (m_table)
        m_table->resetTable();
    afterTableCommand();
}

void MainWindow::ParaSaveOverWriteClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SaveDocument(m_app, m_app.options.SaveNotChgPara);
    QApplication::restoreOverrideCursor();
    updateDocumentState();
    afterTableCommand();
}

void MainWindow::ParaSaveChangeNameClick()
{
    FileRequest request;
    request.caption = action(QStringLiteral("ParaSaveChangeName"))->text().remove(QLatin1Char('&'));
    request.folder = m_app.folders.openFolder;
    request.filter = mainCaption(m_app.language, "SaveFile1");
    request.filterIndex = PreferredSaveFilter(m_app.folders.saveFile);
    const std::optional<GuiPrompter::SaveChoice> choice = GuiPrompter::chooseSaveFile(this, request);
    if (!choice)
        return;
    TableView view = TableView::AllParameters;
    if (action(QStringLiteral("PopChgDisp2"))->isChecked())
        view = TableView::ChangedOnly;
    else if (action(QStringLiteral("PopQuick2"))->isChecked())
        view = TableView::Quick;
    else if (action(QStringLiteral("PopBlind2"))->isChecked())
        view = TableView::Blind;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SaveDocumentAs(m_app, choice->path, choice->filterIndex, m_app.options.SaveNotChgPara, view);
    QApplication::restoreOverrideCursor();
    updateDocumentState();
    afterTableCommand();
}

void MainWindow::runTransfer(TransferMode mode)
{
    if (!m_transfer)
        return;
    RunTransferCommand(m_app, m_link, m_catalog, *m_transfer, mode);
    afterTableCommand();
}

void MainWindow::DownLoadClick()
{
    runTransfer(TransferMode::Import);
}

void MainWindow::UpLoadClick()
{
    runTransfer(TransferMode::Export);
}

void MainWindow::PopCompClick()
{
    runTransfer(TransferMode::Compare);
}

void MainWindow::PopDownLoad2Click()
{
    if (!m_paraTableAct || !m_table)
        return;
    m_table->importSelected();
    afterTableCommand();
}

void MainWindow::PopUpLoad2Click()
{
    if (!m_paraTableAct || !m_table)
        return;
    m_table->exportSelected();
    afterTableCommand();
}

void MainWindow::PopParaHelp2Click()
{
    if (m_paraTableAct && m_table)
        m_table->showParameterHelp();
}

void MainWindow::MonInvInfoClick()
{
    if (!m_link.CheckComLink()) {
        Messenger(m_app.prompter(), m_app.store.messages).show(3);
        return;
    }
    notYetAvailable(action(QStringLiteral("MonInvInfo"))->text());
}

void MainWindow::MMItoolsSettingClick()
{
    if (m_options)
        m_options->exec();
}

void MainWindow::MMIMtClick()
{
    notYetAvailable(action(QStringLiteral("MMIMt"))->text());
    if (m_app.flags.ResultPending && m_table) {
        m_table->clearViewMarks();
        m_table->resetTable();
    }
    m_app.flags.ResultPending = false;
}

void MainWindow::MMItoolsHelpClick()
{
    const QString help = m_app.paths.helpFile();
    if (QFileInfo::exists(help) && QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
        return;
    m_app.prompter().tell(m_app.store.messages.caption(), QStringLiteral("The help file was not found:\n") + help,
                        MessageIcon::Information);
}

void MainWindow::VersionClick()
{
    AboutBox box(m_app.language, m_catalog, this);
    DialogPlacement::keepBelow(&box, this);
    box.exec();
}

void MainWindow::SetInverterCommandsEnabled(bool enabled)
{
    for (const char* name : {"DownLoad", "UpLoad", "InvRun", "PopDownLoad2", "PopUpLoad2", "PopComp", "ToolBInvInfo"})
        action(QLatin1String(name))->setEnabled(enabled);
}

void MainWindow::LockMainWhileMonitoring(bool monitoringActive)
{
    setEnabled(!monitoringActive);
    if (m_table)
        m_table->setPopupMenuLocked(monitoringActive);
}

void MainWindow::onLinkImage(int image)
{
    if (m_linkIcons.isEmpty())
        for (int i = 0; i < 3; ++i)
            m_linkIcons << linkIcon(i);
    action(QStringLiteral("ToolBline"))->setIcon(m_linkIcons.value(image));
    // An exchange blocks the event loop: the picture must be on screen before it starts.
    if (m_linkButton)
        m_linkButton->repaint();
}

void MainWindow::showBufferTable(bool show)
{
    if (!show) {
        if (m_bufferWindow) {
            m_bufferWindow->blockSignals(true);
            m_bufferWindow->close();
            m_bufferWindow->deleteLater();
        }
        return;
    }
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
