#include "windows/PlaceholderTable.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarvel::gui {

PlaceholderTable::PlaceholderTable(QWidget* mainWindow) : m_window(new QWidget(mainWindow, Qt::Window))
{
    m_window->setObjectName(QStringLiteral("Parameter"));
    m_window->setWindowTitle(QStringLiteral("Parameter Table"));
    auto* label = new QLabel(QStringLiteral("The parameter table is not yet available in this version."), m_window);
    label->setAlignment(Qt::AlignCenter);
    auto* v = new QVBoxLayout(m_window);
    v->addWidget(label);
    m_window->resize(639, 400);
}

PlaceholderTable::~PlaceholderTable()
{
    // The window is a child of the main window, so it may already have been deleted with it; the
    // QPointer is then null, and deleting null does nothing.
    delete m_window.data();
}

void PlaceholderTable::showTable()
{
    if (QWidget* main = m_window->parentWidget())
        m_window->move(main->frameGeometry().left(), main->frameGeometry().bottom() + 1);
    m_window->show();
    m_window->raise();
}

bool PlaceholderTable::isTableOpen() const
{
    return m_window->isVisible();
}

void PlaceholderTable::focusTable()
{
    if (m_window->isVisible())
        m_window->activateWindow();
}

void PlaceholderTable::clearViewMarks()
{
    ++markClears;
    // Sends a default state: undo, redo and every filter are off, and Find stays on.
    notifyState({});
}

void PlaceholderTable::setModelFeatures(bool quick, bool help)
{
    quickAvailable = quick;
    parameterHelpAvailable = help;
}

} // namespace tarvel::gui
