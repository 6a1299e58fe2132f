#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QPrinter;

namespace tarvel {
class AppContext;
enum class TableView;
}

namespace tarvel::gui {

class MainWindow;
class PageSetupDialog;
class ParameterReportPreview;

// The main window's "Page Setup", "Print" and "Printer Setup": the page setup
// window, the parameter report's preview and the current printer they share.
class PrintCommands : public QObject {
    Q_OBJECT
public:
    struct Actions {
        QAction* pageSetup = nullptr;
        QAction* print = nullptr;
        QAction* printerSetup = nullptr;
    };
    // `view` tells which parameters the table shows.
    PrintCommands(AppContext& app, Actions actions, std::function<TableView()> view, QWidget* mainWindow);
    ~PrintCommands() override;

    // Made with the main window's other windows, answering its three commands.
    static PrintCommands* attachTo(MainWindow& mainWindow, AppContext& app);

    void openPageSetup();
    void openPreview();
    void openPrinterSetup();

    PageSetupDialog* pageSetup() const { return m_pageSetup; }
    ParameterReportPreview* preview() const { return m_preview; }
    QPrinter& printer() const { return *m_printer; }

private:
    void setCommandsEnabled(bool enabled);

    AppContext& m_app;
    Actions m_actions;
    std::function<TableView()> m_view;
    QWidget* m_mainWindow;
    std::unique_ptr<QPrinter> m_printer;
    PageSetupDialog* m_pageSetup = nullptr;
    ParameterReportPreview* m_preview = nullptr;
};

} // namespace tarvel::gui
