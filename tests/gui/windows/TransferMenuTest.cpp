// "Parameter Import", "Parameter Comparison" and "Parameter Export" from the
// main window against tarvel-sim on a pseudo-terminal: the batch window, the
// result window and the table's values.

#include "GuiTestSupport.h"
#include "ScriptedPrompter.h"
#include "SimProcess.h"

#include "app/AppContext.h"
#include "catalog/Catalog.h"
#include "link/Clock.h"
#include "link/CommLink.h"
#include "link/CommSettings.h"
#include "link/SystemSerialPort.h"
#include "dialogs/StartDialog.h"
#include "table/ParameterTable.h"
#include "table/ParameterTableModel.h"
#include "table/ParameterTableWindow.h"
#include "windows/MainWindow.h"
#include "windows/TransferProgressDialog.h"
#include "windows/TransferResultWindow.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tarvel;
using namespace tarvel::gui;
using tarvel::test::ModalDriver;

namespace {

// Fixture that starts the simulator, writes a program folder whose [Ports] entry maps COM1 to the
// simulator's pseudo-terminal, builds the application context, catalog, link and main window on
// it, and runs the normal start with the StartDialog accepted.
struct SimProgram {
    SimProgram()
    {
        // The simulator starts with 0009 at 250. Before any import the table shows "10.0", and
        // afterwards it shows "25.0".
        started = sim.start({"--type", "RVE40", "--cpu", "1.20", "--capacity", "-1K5-2", "--baud", "38400", "--parity",
                             "even", "--set", "0009=250"});
        // On a failed start the pointers stay null, so every test asserts started before it
        // touches app or window.
        if (!started)
            return;
        // The settings text keeps CR LF line ends, and the COM1 entry is the simulator's path, so
        // MapPortEntries hands the link that pseudo-terminal.
        folder = std::make_unique<tarvel::test::ProgramFolder>(
            "[Default]\r\nInvType=0\r\nInvForm=0\r\nInvCpu=0\r\n[Options]\r\nCheckInv=1\r\nRegistFile=0\r\n"
            "[Comms]\r\nCommport=0\r\nBaudrate=5\r\nParity=1\r\nPrtocol=1\r\n[Ports]\r\nCOM1="
            + sim.path + "\r\n");
        app = std::make_unique<AppContext>(folder->path(), prompter);
        catalog = Catalog::load(app->catalogFile(), app->codec);
        link = std::make_unique<CommLink>(port, clock, app->store, prompter);
        // The link takes its comm settings and port mapping from the same settings file before the
        // main window is built on top of it.
        link->setSettings(LoadCommSettings(app->settings));
        link->setPortDevices(MapPortEntries(app->settings, {}));
        window = std::make_unique<MainWindow>(*app, *link, catalog);
        // The first modal that opens during normalStart is handed to this handler, which casts it
        // to StartDialog and accepts it.
        ModalDriver driver;
        driver.next([](QWidget* modal) { qobject_cast<StartDialog*>(modal)->accept(); });
        // started is overwritten with normalStart's result, so a start that fails also stops the
        // tests at their first assertion.
        started = window->normalStart();
        // Builds the table window that shown() reads from.
        window->createWindows(nullptr);
    }
    ~SimProgram()
    {
        // The window goes first, while the link and context it refers to still exist, and the
        // simulator is stopped only after that.
        window.reset();
        if (started)
            sim.stop();
    }

    // Store row of a communication number; value(), shown() and the tests all address parameters
    // through it.
    int index(const char* comNo) const { return app->store.FindComNoRow(QLatin1String(comNo)); }
    // The stored text in raw units, e.g. "250" where the table shows "25.0".
    QString value(const char* comNo) const { return app->store.state(index(comNo)).Value; }
    // The value as the table window shows it.
    QString shown(const char* comNo) const
    {
        // The editor's row for a parameter can differ from its store row, so the store index is
        // mapped through RowOfParam first.
        ParameterTableWindow* table = window->table()->parameterWindow();
        const int row = table->editor().RowOfParam(index(comNo));
        // The cell text is trimmed so that any padding in the display does not take part in the
        // comparisons.
        return table->model()->index(row, TableEditor::kValueColumn).data().toString().trimmed();
    }

    // Runs a transfer command: "Start" in the batch window, then the result
    // window's text (empty when it did not show).
    QString run(QAction* command, bool resultShown = true)
    {
        QString text;
        // Handlers run in the order they are queued: first the batch window, then the result
        // window if one is expected.
        ModalDriver driver;
        driver.next([](QWidget* modal) {
            auto* progress = qobject_cast<TransferProgressDialog*>(modal);
            // A failing ASSERT inside the lambda returns only from the handler; the driver.done()
            // check below still reports that the sequence did not finish.
            ASSERT_NE(progress, nullptr) << tarvel::test::describe(modal).toStdString();
            EXPECT_EQ(progress->progressBar->value(), 0);
            progress->startButton->click();
        });
        // With resultShown false only one handler is queued, so text stays empty.
        if (resultShown)
            driver.next([&text](QWidget* modal) {
                auto* result = qobject_cast<TransferResultWindow*>(modal);
                ASSERT_NE(result, nullptr) << tarvel::test::describe(modal).toStdString();
                text = result->resultText->toPlainText();
                result->accept();
            });
        command->trigger();
        // done() is true only when every queued handler ran, i.e. every expected modal really
        // appeared.
        EXPECT_TRUE(driver.done()) << command->text().toStdString();
        return text;
    }

    // Before the simulator's process object, which would make a plain core application.
    struct GuiFirst {
        GuiFirst() { tarvel::test::ensureGuiApplication(); }
    } guiFirst;
    tarvel::test::SimProcess sim;
    bool started = false;
    std::unique_ptr<tarvel::test::ProgramFolder> folder;
    tarvel::test::ScriptedPrompter prompter;
    SystemClock clock;
    SystemSerialPort port{clock};
    std::unique_ptr<AppContext> app;
    Catalog catalog;
    std::unique_ptr<CommLink> link;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST(TransferMenu, ImportCompareAndExportAgainstTheVirtualInverter)
{
    // Declared as a local, so its destructor stops the simulator at the end of each test.
    SimProgram p;
    ASSERT_TRUE(p.started) << p.sim.errors().toStdString();
    ASSERT_TRUE(p.window->importAction->isEnabled()) << "the options window's link check found the inverter";
    EXPECT_EQ(p.shown("0009"), "10.0");

    // The import reads 250 for 0009, marks it changed, refreshes the table and reports no
    // communication errors.
    const QString imported = p.run(p.window->importAction);
    EXPECT_EQ(imported, "* Communication Error Parameters\nNo Item.");
    EXPECT_EQ(p.value("0009"), "250");
    EXPECT_TRUE(p.app->store.state(p.index("0009")).ChangeIndex);
    EXPECT_EQ(p.shown("0009"), "25.0") << "the table shows the imported values";
    EXPECT_FALSE(p.app->flags.ResultPending);

    // A changed table value is the one difference a comparison lists.
    p.app->store.state(p.index("0009")).Value = "300";
    const QString compared = p.run(p.window->compareAction);
    EXPECT_TRUE(compared.startsWith("* Different Value Parameters\n")) << compared.toStdString();
    EXPECT_TRUE(compared.contains("(Acceleration time 1)")) << compared.toStdString();
    EXPECT_TRUE(compared.contains("25.0")) << "the inverter's value, shown in its display format";
    EXPECT_TRUE(compared.contains("* Communication Error Parameters\nNo Item."));
    EXPECT_EQ(p.shown("0009"), "25.0") << "a comparison leaves the table as it is";

    // The export writes the table's values, including 300, to the simulator. A comparison right
    // after it finds nothing, and its column header pads "Inverter" to 10 characters.
    p.run(p.window->exportAction);
    EXPECT_EQ(p.run(p.window->compareAction), "* Different Value Parameters\n      " + QString("Inverter").rightJustified(10)
                                    + "     KVD470X  Title\nNo Item.\n\n* Communication Error Parameters\nNo Item.");
}

TEST(TransferMenu, CancelBeforeStartEndsTheCommandWithoutResult)
{
    SimProgram p;
    ASSERT_TRUE(p.started) << p.sim.errors().toStdString();
    // Only the batch window is expected, because a cancelled command shows no result window.
    ModalDriver driver;
    driver.next([](QWidget* modal) {
        auto* progress = qobject_cast<TransferProgressDialog*>(modal);
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(progress->statusLabel->text().contains("export")) << progress->statusLabel->text().toStdString();
        progress->cancelButton->click();
    });
    p.window->exportAction->trigger();
    EXPECT_TRUE(driver.done());
    EXPECT_FALSE(p.app->flags.ResultPending);
    EXPECT_FALSE(p.app->flags.TransferActive);
    // 0009 keeps the document's own "100" instead of the simulator's 250.
    EXPECT_EQ(p.value("0009"), "100") << "nothing was read";
}
