// The main window: the normal start through the start window, "New" and its
// maintenance rules, captions from the language file, commands enabled by the
// link and by the table.

#include "GuiFixture.h"
#include "LinkRig.h"

#include "dialogs/LinkSettingsDialog.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/StartDialog.h"
#include "document/ParameterFile.h"
#include "settings/IniFile.h"
#include "table/ParameterGrid.h"
#include "table/ParameterTable.h"
#include "table/ParameterTableModel.h"
#include "table/ParameterTableWindow.h"
#include "windows/BufferTableWindow.h"
#include "windows/MainWindow.h"

#include "monitor/MonitorWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QTableView>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

using namespace tarvel;
using namespace tarvel::gui;
using tarvel::test::ModalDriver;
using tarvel::test::ProgramFolder;
using tarvel::test::ScriptedPrompter;

namespace {

// Stored model RVE40 (1.20) -1K5-2 and no search of the ports.
const char* const kStored = "[Default]\r\nLangNo=0\r\nInvType=0\r\nInvForm=0\r\nInvCpu=0\r\n"
                            "[Options]\r\nCheckLang=1\r\nCheckInv=1\r\nRegistFile=0\r\n";

// Holds a whole program in one object: settings folder, context, catalog, a link rig on a fake
// serial port run by a manual clock, and the main window. Members are built in declaration order,
// so the clock exists before the port that takes it, and the window, declared last, is destroyed
// first.
struct Program {
    explicit Program(const QString& settings = QLatin1String(kStored)) : folder(settings)
    {
        // The application object must exist before any widget is made.
        tarvel::test::ensureGuiApplication();
        app = std::make_unique<AppContext>(folder.path(), prompter);
        catalog = Catalog::load(app->catalogFile(), app->codec);
        // The rig ties together port, clock, context and prompter; the main window gets its job
        // queue.
        rig = std::make_unique<tarvel::test::LinkRig>(port, clock, *app, prompter);
        link = &rig->link;
        // The link is offered one fake device name.
        link->setPortDevices({QStringLiteral("/dev/ttyFAKE0")});
        window = std::make_unique<MainWindow>(*app, rig->jobs, catalog);
        // The window's own device lister always returns an empty list.
        window->setDeviceLister([] { return QStringList(); });
    }
    // The normal start, the start window closed with `step`, then the other windows.
    bool start(ModalDriver::Step step)
    {
        // The driver runs `step` on the modal start window while normalStart blocks in it; done()
        // checks that the step was used.
        ModalDriver driver;
        driver.next(std::move(step));
        const bool ok = window->normalStart();
        EXPECT_TRUE(driver.done());
        // The other windows are created only after a successful start. Waiting for an idle link
        // afterwards finishes the link checks made at creation before any assertion.
        if (ok)
            window->createWindows(nullptr);
        EXPECT_TRUE(rig->waitIdle());
        return ok;
    }
    ParameterTableWindow* table() const { return window->table()->parameterWindow(); }
    // Maps a communication number through the store row and the table row to the value column of
    // the table window.
    QModelIndex valueCell(const char* comNo) const
    {
        const int row = table()->editor().RowOfParam(app->store.FindComNoRow(QLatin1String(comNo)));
        return table()->model()->index(row, TableEditor::kValueColumn);
    }

    tarvel::test::ManualClock clock;
    tarvel::test::FakeSerialPort port{clock};
    ScriptedPrompter prompter;
    ProgramFolder folder;
    std::unique_ptr<AppContext> app;
    Catalog catalog;
    std::unique_ptr<tarvel::test::LinkRig> rig;
    CommLink* link = nullptr;
    std::unique_ptr<MainWindow> window;
};

// Returns the modal as a start window. For any other window it returns null, and the failed
// expectation describes what was shown.
StartDialog* startWindow(QWidget* modal)
{
    auto* t = qobject_cast<StartDialog*>(modal);
    EXPECT_NE(t, nullptr) << tarvel::test::describe(modal).toStdString();
    return t;
}

} // namespace

// Capacity row 3 is chosen, and the selection, the title and the stored InvForm=3 follow it. Save
// is off for a new document.
TEST(MainWindow, NormalStartTakesTheStartWindowsChoice)
{
    Program p;
    ASSERT_TRUE(p.start([](QWidget* modal) {
        StartDialog* t = startWindow(modal);
        ASSERT_TRUE(t);
        // At a normal start the language can still be changed and the type list starts at its
        // first row.
        EXPECT_TRUE(t->languageBox->isEnabled());
        EXPECT_EQ(t->typeList->currentRow(), 0);
        t->capacityList->setCurrentRow(3);
        t->okButton->click();
    }));
    EXPECT_EQ(p.app->selection.capacity, "-K75-2");
    EXPECT_EQ(p.window->windowTitle(), "Tarvel RVE40-K75-2 (CPU Ver.1.20)");
    EXPECT_FALSE(p.window->saveAction->isEnabled());
    EXPECT_EQ(IniFile::load(p.app->settingsFile(), p.app->codec).readInteger("Default", "InvForm", -1), 3);

    // The main window sits at the top left, 639 pixels wide and exactly as high as its menu bar
    // and tool bar. The table window opens with it, its frame starting one pixel below the main
    // frame's bottom.
    p.window->show();
    EXPECT_EQ(p.window->frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(p.window->width(), 639);
    EXPECT_EQ(p.window->height(), p.window->menuBar()->height() + p.window->findChild<QToolBar*>()->height())
        << "nothing but the menu and tool bar";
    QCoreApplication::processEvents();
    EXPECT_TRUE(p.table()->isVisible()) << "the table opens with the main window";
    EXPECT_EQ(p.table()->frameGeometry().top(), p.window->frameGeometry().bottom() + 1) << "right below it";
    EXPECT_TRUE(p.window->quickAction->isVisible()) << "the demo model has a quick list";
    EXPECT_TRUE(p.table()->quickAction->isVisible());
    EXPECT_FALSE(p.window->parameterHelpAction->isEnabled()) << "no parameter help file";
    EXPECT_FALSE(p.table()->parameterHelpAction->isEnabled());
}

TEST(MainWindow, CaptionsComeFromTheLanguageFile)
{
    // LangNo=1 in the stored settings picks German. Each caption is compared with the entry read
    // from German.ini, so the test holds no German text of its own.
    Program p(QString::fromLatin1(kStored).replace("LangNo=0", "LangNo=1"));
    ASSERT_TRUE(p.start([](QWidget* modal) { startWindow(modal)->accept(); }));
    p.window->show();
    EXPECT_EQ(p.app->selection.language, "German");
    const IniFile german = IniFile::load(p.folder.file("lng/German.ini"), p.app->codec);
    EXPECT_EQ(p.window->newAction->text(), german.readString("Main", "Menu11"));
    EXPECT_EQ(p.window->newAction->toolTip(), german.readString("Main", "ToolB2"));
    EXPECT_EQ(p.window->menuBar()->actions().first()->text(), german.readString("Main", "Menu1"));
    EXPECT_EQ(p.window->linkSettings()->windowTitle(), german.readString("RS232C", "Form"));
    EXPECT_EQ(p.table()->copyAction->text(), german.readString("Main", "Menu24"));
}

TEST(MainWindow, NewLocksTheLanguageAndStartsAFreshDocument)
{
    Program p;
    ASSERT_TRUE(p.start([](QWidget* modal) { startWindow(modal)->accept(); }));
    p.window->show();
    // Everything New should clear is set first: a file name, a comment, Blind mode, the masters
    // page, both maintenance modes with MainteClear on, and the Quick mark.
    p.app->saveEnabled = true;
    p.app->document.fileName = "old.kvd";
    p.app->document.comment = "comment";
    p.app->BlindMode = true;
    p.window->optionsDialog()->setMastersPageVisible(true);
    p.app->store.maintenanceMode = p.app->store.superMaintenanceMode = true;
    p.app->options.MainteClear = true;
    p.window->quickAction->trigger();
    ASSERT_TRUE(p.window->quickAction->isChecked());

    ModalDriver driver;
    // During New the language box is locked. Choosing type row 1 resets the CPU list to row 0, and
    // rejecting the dialog still keeps the type.
    driver.next([](QWidget* modal) {
        StartDialog* t = startWindow(modal);
        ASSERT_TRUE(t);
        EXPECT_FALSE(t->languageBox->isEnabled());
        EXPECT_EQ(t->languageBox->currentText(), "English");
        t->typeList->setCurrentRow(1);
        EXPECT_EQ(t->cpuList->currentRow(), 0) << "a new type starts at its first CPU version";
        t->reject(); // closing by any means keeps the choice
    });
    // Save is enabled, so New first asks about unsaved changes; Discard lets it go on.
    p.prompter.expect("not saved", Answer::Discard);
    p.window->newAction->trigger();
    EXPECT_TRUE(driver.done());

    // After New, the title shows the new type. There is no file, no comment and no Blind mode, and
    // the view marks are cleared in both windows. Maintenance has ended and the shown range is
    // back to the normal last index.
    EXPECT_EQ(p.app->selection.type, "RVE402(HV)");
    EXPECT_TRUE(p.window->windowTitle().startsWith("Tarvel RVE402(HV)"));
    EXPECT_FALSE(p.window->saveAction->isEnabled());
    EXPECT_FALSE(p.app->document.hasFile());
    EXPECT_TRUE(p.app->document.comment.isEmpty());
    EXPECT_FALSE(p.app->BlindMode);
    EXPECT_FALSE(p.window->quickAction->isChecked()) << "the view marks are cleared";
    EXPECT_FALSE(p.table()->quickAction->isChecked());
    EXPECT_TRUE(p.table()->windowTitle().contains("RVE402(HV)")) << "the table shows the new model";
    EXPECT_FALSE(p.app->store.maintenanceMode) << "maintenance mode ends at New when MainteClear is on";
    EXPECT_FALSE(p.app->store.superMaintenanceMode);
    EXPECT_FALSE(p.window->optionsDialog()->mastersPageVisible());
    EXPECT_EQ(p.app->store.ShownLastIndex, p.app->store.NormalLastIndex);
}

TEST(MainWindow, UnsavedChangesAreSavedDiscardedOrKeptBeforeTheyCouldBeLost)
{
    Program p;
    ASSERT_TRUE(p.start([](QWidget* modal) { startWindow(modal)->accept(); }));
    MainWindow& w = *p.window;
    w.show();
    ParameterStore& store = p.app->store;
    const int acc = store.FindComNoRow(QStringLiteral("0009"));
    // An unchanged document goes without a question.
    EXPECT_FALSE(DocumentModified(*p.app));

    // Changing 0009 to 250 makes the document modified.
    store.state(acc).Value = "250";
    ASSERT_TRUE(DocumentModified(*p.app));
    // Cancel: nothing happens, the edit stays.
    p.prompter.expect("not saved", Answer::Cancel).expect("not saved", Answer::Cancel);
    // New and Open each take one Cancel, and closing the window takes a third, so close() returns
    // false and the edit stays.
    w.newAction->trigger();
    w.openAction->trigger();
    p.prompter.expect("not saved", Answer::Cancel);
    EXPECT_FALSE(w.close()) << "the program stays";
    EXPECT_EQ(store.state(acc).Value, "250");

    // Save into the document's own file, then the next question does not come.
    const QString file = p.folder.file("doc.kvd");
    // With a folder and file name set, the Save answer writes the document into doc.kvd. The
    // modified flag then clears and the file holds the line for 0009 with 250.
    p.app->document.folder = QFileInfo(file).absolutePath();
    p.app->document.fileName = QFileInfo(file).fileName();
    p.prompter.expect("not saved", Answer::Save).expectFile(std::nullopt);
    w.openAction->trigger();
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(DocumentModified(*p.app));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("0009,250,")) << "the edit went into the file";

    // Discard lets the program end.
    store.state(acc).Value = "300";
    // With Discard, the close goes through.
    p.prompter.expect("not saved", Answer::Discard);
    EXPECT_TRUE(w.close());
}

TEST(MainWindow, NewKeepsEveryParameterVisibleInMaintenanceMode)
{
    Program p;
    ASSERT_TRUE(p.start([](QWidget* modal) { startWindow(modal)->accept(); }));
    // With MainteClear off, New keeps maintenance mode, so the shown range reaches LastParamIndex,
    // past NormalLastIndex.
    p.app->store.maintenanceMode = true;
    p.app->options.MainteClear = false;
    ModalDriver driver;
    driver.next([](QWidget* modal) { startWindow(modal)->accept(); });
    p.window->newDocument();
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(p.app->store.maintenanceMode);
    EXPECT_EQ(p.app->store.ShownLastIndex, p.app->store.LastParamIndex);
    EXPECT_GT(p.app->store.LastParamIndex, p.app->store.NormalLastIndex);
}

TEST(MainWindow, NewReloadsTheLinkSettingsUnlessTheInverterIsKept)
{
    // Each pass builds a fresh program whose stored link settings say Baudrate=1, then writes 3 as
    // a start window would. After New the link has 3, unless StartInv keeps the inverter, in which
    // case it keeps 1.
    for (bool keep : {false, true}) {
        Program p(QString::fromLatin1(kStored) + QStringLiteral("\r\n[Comms]\r\nBaudrate=1\r\n"));
        ASSERT_TRUE(p.start([](QWidget* modal) { startWindow(modal)->accept(); }));
        p.app->options.StartInv = keep;
        // The start window of "New" stored another line (as after a search).
        p.app->settings.writeInteger("Comms", "Baudrate", 3);
        ModalDriver driver;
        driver.next([](QWidget* modal) { startWindow(modal)->accept(); });
        p.window->newDocument();
        // Waiting for an idle link lets reloaded settings reach the link before they are read.
        ASSERT_TRUE(p.rig->waitIdle());
        EXPECT_EQ(p.link->settings().baudRate, keep ? 1 : 3);
    }
}

TEST(MainWindow, InverterCommandsFollowTheLinkAndSelectedTransfersTheTable)
{
    Program p;
    ASSERT_TRUE(p.start([](QWidget* modal) { startWindow(modal)->accept(); }));
    MainWindow& w = *p.window;
    // The options window's link check at creation found no inverter.
    for (QAction* a : {w.importAction, w.exportAction, w.keyPadAction, w.importSelectedAction, w.exportSelectedAction,
                       w.compareAction, w.inverterInfoAction})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    // The commands are turned on by hand, so the effect of F3 can be seen.
    w.SetInverterCommandsEnabled(true);
    EXPECT_TRUE(w.importSelectedAction->isEnabled());

    // Port writes are counted: F3 writes nothing while the table is not the active window.
    const size_t writes = p.port.writes().size();
    w.importSelectedAction->trigger();
    EXPECT_EQ(p.port.writes().size(), writes) << "F3 does nothing unless the table is the active window";
    // Showing the table makes it the active window. Its activation checks the link, which writes
    // to the port, gets no answer and turns the inverter commands off again.
    w.table()->showTable();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.table()));
    EXPECT_TRUE(w.ParaTableAct());
    ASSERT_TRUE(p.rig->waitIdle());
    EXPECT_FALSE(w.importSelectedAction->isEnabled()) << "the table's activation checked the link, which is silent";
    EXPECT_GT(p.port.writes().size(), writes);

    // The commands are turned back on. The selected import checks the link first, and with no
    // answer the store's message 3 is shown.
    w.SetInverterCommandsEnabled(true);
    const size_t checked = p.port.writes().size();
    // The selected import checks the link first; the fake port never answers.
    p.prompter.expect(p.app->store.messages.text(3));
    w.importSelectedAction->trigger();
    ASSERT_TRUE(p.rig->waitIdle());
    EXPECT_GT(p.port.writes().size(), checked);
}

TEST(MainWindow, TableCommandsAndTheirStatesAreMirrored)
{
    Program p;
    ASSERT_TRUE(p.start([](QWidget* modal) { startWindow(modal)->accept(); }));
    MainWindow& w = *p.window;
    // Before any edit, Undo and All Parameters are off.
    EXPECT_FALSE(w.undoAction->isEnabled());
    EXPECT_FALSE(w.allParametersAction->isEnabled());
    const QString before = p.app->store.state(p.app->store.FindComNoRow("0009")).Value;

    ParameterGrid* grid = p.table()->grid();
    // Typing "30" and Return changes 0009 and turns Undo on, while Redo stays off.
    grid->setCurrentIndex(p.valueCell("0009"));
    QTest::keyClicks(grid, "30");
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_NE(p.app->store.state(p.app->store.FindComNoRow("0009")).Value, before);
    EXPECT_TRUE(w.undoAction->isEnabled());
    EXPECT_FALSE(w.redoAction->isEnabled());

    // 'Changed' Only from the main window checks the mark in both windows and leaves one row, the
    // edited 0009. It enables All Parameters and disables Find; All Parameters then undoes both.
    w.changedOnlyAction->trigger();
    EXPECT_TRUE(w.changedOnlyAction->isChecked());
    EXPECT_TRUE(p.table()->changedOnlyAction->isChecked());
    EXPECT_EQ(p.table()->model()->rowCount(), 1);
    EXPECT_TRUE(w.allParametersAction->isEnabled());
    EXPECT_FALSE(w.findAction->isEnabled()) << "no Find in the 'Changed' Only view";
    w.allParametersAction->trigger();
    EXPECT_FALSE(w.changedOnlyAction->isChecked());
    EXPECT_TRUE(w.findAction->isEnabled());

    // Undo from the main window restores the value and turns Redo on.
    w.undoAction->trigger();
    EXPECT_EQ(p.app->store.state(p.app->store.FindComNoRow("0009")).Value, before);
    EXPECT_TRUE(w.redoAction->isEnabled());
}

TEST(MainWindow, CommandsOfLaterVersionsSaySo)
{
    Program p;
    ASSERT_TRUE(p.start([](QWidget* modal) { startWindow(modal)->accept(); }));
    // The maintenance command shows only a "not yet available" message, with the Information icon.
    p.prompter.expect("not yet available");
    p.window->maintenanceAction->trigger();
    ASSERT_FALSE(p.prompter.asked().empty());
    EXPECT_EQ(p.prompter.asked().back().icon, MessageIcon::Information);
}

TEST(MainWindow, MonitorOpensTheMonitoringWindowOnceAndIsOffWhileItIsShown)
{
    Program p;
    ASSERT_TRUE(p.start([](QWidget* modal) { startWindow(modal)->accept(); }));
    MonitorWindow* monitor = p.window->monitorWindow();
    ASSERT_NE(monitor, nullptr);
    // The monitor fills its catalog in the background; the wait allows up to 30 seconds before the
    // command is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->catalog().hasItems(); }, 30000));
    ASSERT_TRUE(p.rig->waitIdle());
    EXPECT_TRUE(p.window->monitorAction->isEnabled());
    p.window->monitorAction->trigger();
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_FALSE(p.window->monitorAction->isEnabled()) << "the command is off while the window is shown";
    // close() succeeds and the command is back on.
    EXPECT_TRUE(monitor->close());
    EXPECT_TRUE(p.window->monitorAction->isEnabled());
    EXPECT_TRUE(p.rig->waitIdle());
}

TEST(MainWindow, StartWithAParameterFileTakesItsModelAndValues)
{
    QTemporaryDir files;
    const QString path = files.filePath("motor 7.kvd");
    {
        // The first program lives only in this block. It picks type row 1 and writes 0009 as 250
        // into a file in a temporary folder outside its own.
        Program first;
        ASSERT_TRUE(first.start([](QWidget* modal) {
            StartDialog* t = startWindow(modal);
            t->typeList->setCurrentRow(1); // RVE402(HV)
            t->accept();
        }));
        const int acc = first.app->store.FindComNoRow("0009");
        ASSERT_GE(acc, 0);
        first.app->store.state(acc).Value = "250";
        ASSERT_TRUE(WriteParameterFile(*first.app, path, false).ok);
    }
    // The second program starts from the file, not the start window. The file's type and value
    // replace the stored ones, the title names the file, Save is on and the open folder becomes
    // the file's folder.
    Program p; // stored model RVE40: the file's model wins
    ASSERT_TRUE(p.window->startWithFile(path));
    EXPECT_EQ(p.app->selection.type, "RVE402(HV)");
    EXPECT_EQ(p.app->store.state(p.app->store.FindComNoRow("0009")).Value, "250");
    EXPECT_TRUE(p.window->windowTitle().contains("motor 7.kvd"));
    EXPECT_TRUE(p.window->saveAction->isEnabled());
    EXPECT_EQ(p.app->folders.openFolder, files.path());
}

TEST(MainWindow, BufferTableFollowsTheOptionAndSelectsRowsInBothTables)
{
    Program p;
    ASSERT_TRUE(p.start([](QWidget* modal) { startWindow(modal)->accept(); }));
    // The masters page must be visible for the DispBuffer box. Clicking the box opens the buffer
    // window, with one definition row per store row and 11 state columns.
    p.window->optionsDialog()->setMastersPageVisible(true);
    p.window->optionsDialog()->show();
    p.window->optionsDialog()->box("DispBuffer")->click();
    BufferTableWindow* buffer = p.window->bufferWindow();
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(buffer->isVisible());
    EXPECT_EQ(buffer->definitionsView()->model()->rowCount(), p.app->store.count());
    EXPECT_EQ(buffer->statesView()->model()->columnCount(), 11);

    // Pressing row 12 in the state view selects row 12 in the definitions view, whose first column
    // holds definition 12's ComNo.
    const QModelIndex cell = buffer->statesView()->model()->index(12, 0);
    Q_EMIT buffer->statesView()->pressed(cell);
    EXPECT_EQ(buffer->definitionsView()->selectionModel()->selectedRows().value(0).row(), 12);
    EXPECT_EQ(buffer->definitionsView()->model()->data(buffer->definitionsView()->model()->index(12, 0)).toString(),
              p.app->store.definition(12).ComNo);

    // Closing the buffer window clears the option and unticks the box.
    buffer->close();
    EXPECT_FALSE(p.app->options.DispBuffer) << "closing the window clears the option";
    EXPECT_FALSE(p.window->optionsDialog()->box("DispBuffer")->isChecked());
    p.window->optionsDialog()->close();
}
