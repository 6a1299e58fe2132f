#include "windows/MainWindow.h"

#include "app/AppContext.h"

#include <QCloseEvent>

namespace tarvel::gui {

MainWindow::MainWindow(AppContext& app, QWidget* parent) : QMainWindow(parent), m_app(app)
{
    setWindowTitle(app.title.isEmpty() ? QStringLiteral("Tarvel") : app.title);
    setGeometry(0, 0, 639, 77);
    setMinimumHeight(77);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    m_app.folders.SaveFolderSettings(m_app.settings);
    m_app.saveSettings();
    event->accept();
}

} // namespace tarvel::gui
