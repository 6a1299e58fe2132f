/*
 * Wires the main window's three print actions to one shared high-resolution printer, one page
 * setup dialog and one preview, both made once as children of the main window. Page Setup runs the
 * dialog modally and then copies its orientation to the printer. Print disables all three actions,
 * prepares the preview from the current page settings, table view, report comment and font, runs
 * it modally, then enables them again. Printer Setup opens the system print dialog on that same
 * printer, or shows a stored message when no printer is installed.
 */
#include "print/PrintCommands.h"

#include "app/AppContext.h"
#include "interaction/Messenger.h"
#include "print/PageSetupDialog.h"
#include "print/ParameterReportPreview.h"
#include "print/PdfExport.h"
#include "store/TableViewRows.h"
#include "widgets/DialogPlacement.h"
#include "windows/MainWindow.h"

#include <QAction>
#include <QPrintDialog>
#include <QPrinter>

namespace tarvel::gui {

PrintCommands::PrintCommands(AppContext& app, Actions actions, std::function<TableView()> view, QWidget* mainWindow)
    : QObject(mainWindow), m_app(app), m_actions(actions), m_view(std::move(view)), m_mainWindow(mainWindow),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // Created once, in the order of the other long-lived windows: preview, then page setup.
    m_preview = new ParameterReportPreview(app, *m_printer, mainWindow);
    m_pageSetup = new PageSetupDialog(app, mainWindow);
    DialogPlacement::keepBelow(m_pageSetup, mainWindow);
    DialogPlacement::keepBelow(m_preview, mainWindow);
    // The printer starts out with the orientation the dialog's settings held when it was made.
    m_printer->setPageOrientation(m_pageSetup->settings().portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    connect(m_actions.pageSetup, &QAction::triggered, this, &PrintCommands::openPageSetup);
    connect(m_actions.print, &QAction::triggered, this, &PrintCommands::openPreview);
    connect(m_actions.printerSetup, &QAction::triggered, this, &PrintCommands::openPrinterSetup);
}

PrintCommands::~PrintCommands() = default;

PrintCommands* PrintCommands::attachTo(MainWindow& w, AppContext& app)
{
    // The view checks run in a fixed order: ChangedOnly wins over Quick, and Quick over Blind;
    // with none checked, all parameters are shown.
    const auto view = [&w] {
        if (w.changedOnlyAction->isChecked())
            return TableView::ChangedOnly;
        if (w.quickAction->isChecked())
            return TableView::Quick;
        if (w.blindAction->isChecked())
            return TableView::Blind;
        return TableView::AllParameters;
    };
    auto* commands = new PrintCommands(app, {w.pageSetupAction, w.printAction, w.printerSetupAction}, view, &w);
    const auto clearTableAct = [&w] { w.setParaTableAct(false); };
    // Activating either window calls setParaTableAct(false) on the main window.
    connect(commands->m_pageSetup, &PageSetupDialog::windowActivated, &w, clearTableAct);
    connect(commands->m_preview, &ReportPreview::windowActivated, &w, clearTableAct);
    return commands;
}

void PrintCommands::setCommandsEnabled(bool enabled)
{
    for (QAction* a : {m_actions.pageSetup, m_actions.print, m_actions.printerSetup})
        a->setEnabled(enabled);
}

void PrintCommands::openPageSetup()
{
    m_pageSetup->exec();
    // Copied after every close, since the dialog writes its settings when it closes.
    m_printer->setPageOrientation(m_pageSetup->settings().portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
}

void PrintCommands::openPreview()
{
    // The actions stay disabled while the preview runs, so none of the three commands can start
    // again until it closes.
    setCommandsEnabled(false);
    m_preview->prepare(m_pageSetup->settings(), m_view(), m_pageSetup->reportComment(), m_pageSetup->fontFamily());
    m_preview->exec();
    setCommandsEnabled(true);
}

void PrintCommands::openPrinterSetup()
{
    if (!PrinterInstalled()) {
        // Shows stored message 19 and returns without opening the print dialog.
        Messenger(m_app.prompter(), m_app.store.messages).show(19);
        return;
    }
    QPrintDialog dialog(m_printer.get(), m_mainWindow);
    dialog.exec();
}

} // namespace tarvel::gui
