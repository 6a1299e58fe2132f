// The main window: the normal start through the start window, "New" and its
// maintenance rules, captions from the language file, commands enabled by the
// link and by the table.

#include "GuiFixture.h"

#include "dialogs/OptionsDialog.h"
#include "dialogs/LinkSettingsDialog.h"
#include "document/ParameterFile.h"
#include "settings/IniFile.h"
#include "windows/BufferTableWindow.h"
#include "windows/MainWindow.h"
#include "windows/PlaceholderTable.h"
#include "dialogs/StartDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QTableView>
#include <QListWidget>
#include <QMenuBar>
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

struct Program {
    explicit Program(const QString& settings = QLatin1String(kStored)) : folder(settings)
    {
        tarvel::test::ensureGuiApplication();
        app = std::make_unique<AppContext>(folder.path(), prompter);
        catalog = Catalog::load(app->catalogFile(), app->codec);
        link = std::make_unique<CommLink>(port, clock, app->store, prompter);
        link->setPortDevices({QStringLiteral("/dev/ttyFAKE0")});
        window = std::make_unique<MainWindow>(*app, *link, catalog);
        window->setDeviceLister([] { return QStringList(); });
    }
    // The normal start, the start window closed with `step`, then the other windows.
    bool start(ModalDriver::Step step)
    {
        ModalDriver driver;
        driver.next(std::move(step));
        const bool ok = window->normalStart();
        EXPECT_TRUE(driver.done());
        if (ok)
            window->createWindows({}, nullptr);
        return ok;
    }
    PlaceholderTable& table() { return *static_cast<PlaceholderTable*>(window->table()); }

    tarvel::test::ManualClock clock;
    tarvel::test::FakeSerialPort port{clock};
    ScriptedPrompter prompter;
    ProgramFolder folder;
    std::unique_ptr<AppContext> app;
    Catalog catalog;
    std::unique_ptr<CommLink> link;
    std::unique_ptr<MainWindow> window;
};

Ttype* startWindow(QWidget* modal)
{
    auto* t = qobject_cast<Ttype*>(modal);
    EXPECT_NE(t, nullptr) << tarvel::test::describe(modal).toStdString();
    return t;
}

} // namespace

TEST(MainWindow, NormalStartTakesTheStartWindowsChoice)
{
    Program p;
    ASSERT_TRUE(p.start([](QWidget* modal) {
        Ttype* t = startWindow(modal);
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->LangForm->isEnabled());
        EXPECT_EQ(t->I_TypeForm->currentRow(), 0);
        t->I_CapaForm->setCurrentRow(3);
        t->okClick();
    }));
    EXPECT_EQ(p.app->selection.capacity, "-K75-2");
    EXPECT_EQ(p.window->windowTitle(), "Tarvel RVE40-K75-2 (CPU Ver.1.20)");
    EXPECT_FALSE(p.window->action("ParaSaveOverWrite")->isEnabled());
    EXPECT_EQ(IniFile::load(p.app->settingsFile(), p.app->codec).readInteger("Default", "InvForm", -1), 3);

    p.window->show();
    EXPECT_EQ(p.window->frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(p.window->width(), 639);
    EXPECT_EQ(p.window->height(), p.window->menuBar()->height() + p.window->findChild<QToolBar*>()->height())
        << "nothing but the menu and tool bar";
    QCoreApplication::processEvents();
    EXPECT_TRUE(p.table().isTableOpen()) << "the table opens with the main window";
    EXPECT_TRUE(p.window->action("PopQuick2")->isVisible()) << "the demo model has a quick list";
    EXPECT_TRUE(p.table().quickAvailable);
    EXPECT_FALSE(p.window->action("PopParaHelp2")->isEnabled()) << "no parameter help file";
}

TEST(MainWindow, CaptionsComeFromTheLanguageFile)
{
    Program p(QString::fromLatin1(kStored).replace("LangNo=0", "LangNo=1"));
    ASSERT_TRUE(p.start([](QWidget* modal) { startWindow(modal)->okClick(); }));
    p.window->show();
    EXPECT_EQ(p.app->selection.language, "German");
    const IniFile german = IniFile::load(p.folder.file("lng/German.ini"), p.app->codec);
    EXPECT_EQ(p.window->action("ParaMakeNew")->text(), german.readString("Main", "Menu11"));
    EXPECT_EQ(p.window->action("ToolBnew")->toolTip(), german.readString("Main", "ToolB2"));
    EXPECT_EQ(p.window->menuBar()->actions().first()->text(), german.readString("Main", "Menu1"));
    EXPECT_EQ(p.window->rsSet()->windowTitle(), german.readString("RS232C", "Form"));
}

TEST(MainWindow, NewLocksTheLanguageAndStartsAFreshDocument)
{
    Program p;
    ASSERT_TRUE(p.start([](QWidget* modal) { startWindow(modal)->okClick(); }));
    p.window->show();
    p.app->saveEnabled = true;
    p.app->document.fileName = "old.kvd";
    p.app->document.comment = "comment";
    p.app->BlindMode = true;
    p.window->options()->setMastersPageVisible(true);
    p.app->store.maintenanceMode = p.app->store.superMaintenanceMode = true;
    p.app->options.MainteClear = true;
    const int resets = p.table().resets;

    ModalDriver driver;
    driver.next([](QWidget* modal) {
        Ttype* t = startWindow(modal);
        ASSERT_TRUE(t);
        EXPECT_FALSE(t->LangForm->isEnabled());
        EXPECT_EQ(t->LangForm->currentText(), "English");
        t->I_TypeForm->setCurrentRow(1);
        EXPECT_EQ(t->I_CpuForm->currentRow(), 0) << "a new type starts at its first CPU version";
        t->reject(); // closing by any means keeps the choice
    });
    p.window->action("ParaMakeNew")->trigger();
    EXPECT_TRUE(driver.done());

    EXPECT_EQ(p.app->selection.type, "RVE402(HV)");
    EXPECT_TRUE(p.window->windowTitle().startsWith("Tarvel RVE402(HV)"));
    EXPECT_FALSE(p.window->action("ParaSaveOverWrite")->isEnabled());
    EXPECT_FALSE(p.app->document.hasFile());
    EXPECT_TRUE(p.app->document.comment.isEmpty());
    EXPECT_FALSE(p.app->BlindMode);
    EXPECT_EQ(p.table().markClears, 1);
    EXPECT_GT(p.table().resets, resets);
    EXPECT_FALSE(p.app->store.maintenanceMode) << "maintenance mode ends at New when MainteClear is on";
    EXPECT_FALSE(p.app->store.superMaintenanceMode);
    EXPECT_FALSE(p.window->options()->mastersPageVisible());
    EXPECT_EQ(p.app->store.ShownLastIndex, p.app->store.NormalLastIndex);
}

TEST(MainWindow, NewKeepsEveryParameterVisibleInMaintenanceMode)
{
    Program p;
    ASSERT_TRUE(p.start([](QWidget* modal) { startWindow(modal)->okClick(); }));
    p.app->store.maintenanceMode = true;
    p.app->options.MainteClear = false;
    ModalDriver driver;
    driver.next([](QWidget* modal) { startWindow(modal)->okClick(); });
    p.window->ParaMakeNewClick();
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(p.app->store.maintenanceMode);
    EXPECT_EQ(p.app->store.ShownLastIndex, p.app->store.LastParamIndex);
    EXPECT_GT(p.app->store.LastParamIndex, p.app->store.NormalLastIndex);
}

TEST(MainWindow, NewReloadsTheLinkSettingsUnlessTheInverterIsKept)
{
    for (bool keep : {false, true}) {
        Program p(QString::fromLatin1(kStored) + QStringLiteral("\r\n[Comms]\r\nBaudrate=1\r\n"));
        ASSERT_TRUE(p.start([](QWidget* modal) { startWindow(modal)->okClick(); }));
        p.app->options.StartInv = keep;
        // The start window of "New" stored another line (as after a search).
        p.app->settings.writeInteger("Comms", "Baudrate", 3);
        ModalDriver driver;
        driver.next([](QWidget* modal) { startWindow(modal)->okClick(); });
        p.window->ParaMakeNewClick();
        EXPECT_EQ(p.link->settings().baudRate, keep ? 1 : 3);
    }
}

TEST(MainWindow, InverterCommandsFollowTheLinkAndSelectedTransfersTheTable)
{
    Program p;
    ASSERT_TRUE(p.start([](QWidget* modal) { startWindow(modal)->okClick(); }));
    // The options window's link check at creation found no inverter.
    for (const char* name : {"DownLoad", "ToolBpw", "InvRun", "PopDownLoad2", "PopUpLoad2", "PopComp", "MonInvInfo"})
        EXPECT_FALSE(p.window->action(name)->isEnabled()) << name;
    p.window->SetInverterCommandsEnabled(true);
    EXPECT_TRUE(p.window->action("ToolBpsr")->isEnabled());

    p.window->action("PopDownLoad2")->trigger();
    EXPECT_TRUE(p.table().calls.isEmpty()) << "F3 does nothing unless the table is the active window";
    p.table().setActive(true);
    p.window->action("PopDownLoad2")->trigger();
    p.window->action("PopUndo2")->setEnabled(true);
    p.window->action("PopUndo2")->trigger();
    EXPECT_EQ(p.table().calls, QStringList({"importSelected", "undo"}));

    p.table().setState({true, false, true, true, false, false});
    EXPECT_TRUE(p.window->action("PopUndo2")->isEnabled());
    EXPECT_FALSE(p.window->action("ToolBredo")->isEnabled());
    EXPECT_TRUE(p.window->action("PopDisp2")->isEnabled());
    EXPECT_TRUE(p.window->action("PopChgDisp2")->isChecked());
    EXPECT_TRUE(p.window->action("PopFind2")->isEnabled());
    p.table().setState({false, false, true, true, false, false, false});
    EXPECT_FALSE(p.window->action("PopFind2")->isEnabled()) << "no Find in the 'Changed' Only view";
}

TEST(MainWindow, CommandsOfLaterVersionsSaySo)
{
    Program p;
    ASSERT_TRUE(p.start([](QWidget* modal) { startWindow(modal)->okClick(); }));
    p.prompter.expect("not yet available");
    p.window->action("MonChart")->trigger();
    EXPECT_EQ(p.prompter.asked().back().icon, MessageIcon::Information);
}

TEST(MainWindow, StartWithAParameterFileTakesItsModelAndValues)
{
    QTemporaryDir files;
    const QString path = files.filePath("motor 7.kvd");
    {
        Program first;
        ASSERT_TRUE(first.start([](QWidget* modal) {
            Ttype* t = startWindow(modal);
            t->I_TypeForm->setCurrentRow(1); // RVE402(HV)
            t->okClick();
        }));
        const int acc = first.app->store.FindComNoRow("0009");
        ASSERT_GE(acc, 0);
        first.app->store.state(acc).Value = "250";
        ASSERT_TRUE(WriteParameterFile(*first.app, path, false).ok);
    }
    Program p; // stored model RVE40: the file's model wins
    ASSERT_TRUE(p.window->startWithFile(path));
    EXPECT_EQ(p.app->selection.type, "RVE402(HV)");
    EXPECT_EQ(p.app->store.state(p.app->store.FindComNoRow("0009")).Value, "250");
    EXPECT_TRUE(p.window->windowTitle().contains("motor 7.kvd"));
    EXPECT_TRUE(p.window->action("ParaSaveOverWrite")->isEnabled());
    EXPECT_EQ(p.app->folders.openFolder, files.path());
}

TEST(MainWindow, BufferTableFollowsTheOptionAndSelectsRowsInBothTables)
{
    Program p;
    ASSERT_TRUE(p.start([](QWidget* modal) { startWindow(modal)->okClick(); }));
    p.window->options()->setMastersPageVisible(true);
    p.window->options()->show();
    p.window->options()->box("DispBuffer")->click();
    BufferTableWindow* buffer = p.window->bufferWindow();
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(buffer->isVisible());
    EXPECT_EQ(buffer->paraDatView()->model()->rowCount(), p.app->store.count());
    EXPECT_EQ(buffer->uParaView()->model()->columnCount(), 11);

    const QModelIndex cell = buffer->uParaView()->model()->index(12, 0);
    Q_EMIT buffer->uParaView()->pressed(cell);
    EXPECT_EQ(buffer->paraDatView()->selectionModel()->selectedRows().value(0).row(), 12);
    EXPECT_EQ(buffer->paraDatView()->model()->data(buffer->paraDatView()->model()->index(12, 0)).toString(),
              p.app->store.definition(12).ComNo);

    buffer->close();
    EXPECT_FALSE(p.app->options.DispBuffer) << "closing the window clears the option";
    EXPECT_FALSE(p.window->options()->box("DispBuffer")->isChecked());
    p.window->options()->close();
}
