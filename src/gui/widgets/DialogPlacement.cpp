/*
 * Keeps a dialog from covering an anchor window. The filter is parented to the dialog and waits
 * for the dialog's Show event. If the dialog's top would sit at or above the anchor's bottom edge,
 * it centres the dialog on the anchor and moves it 24 pixels below.
 */
#include "widgets/DialogPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tarvel::gui {

DialogPlacement::DialogPlacement(QWidget* dialog, QWidget* anchor) : QObject(dialog), m_anchor(anchor)
{
    dialog->installEventFilter(this);
}

void DialogPlacement::keepBelow(QWidget* dialog, QWidget* anchor)
{
    if (dialog && anchor)
        new DialogPlacement(dialog, anchor);
}

bool DialogPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && m_anchor && m_anchor->isVisible()) {
        auto* dialog = static_cast<QWidget*>(watched);
        const QRect a = m_anchor->frameGeometry();
        const QRect d = dialog->frameGeometry();
        if (d.top() <= a.bottom()) {
            QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
            int x = a.left() + (a.width() - d.width()) / 2;
            // qMax keeps the upper bound at the screen's left edge when the dialog is wider than
            // the screen, so qBound always gets a valid range.
            if (screen.isValid())
                x = qBound(screen.left(), x, qMax(screen.left(), screen.right() - d.width()));
            dialog->move(x, a.bottom() + 24);
        }
    }
    return false;
}

} // namespace tarvel::gui
