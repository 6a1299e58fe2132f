#include "widgets/FieldCheckFilter.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace tarvel::gui {

void FieldCheckFilter::watch(QWidget* field, Check check)
{
    m_checks.insert(field, std::move(check));
    field->installEventFilter(this);
}

bool FieldCheckFilter::run(QObject* field)
{
    return m_busy || runGuarded(m_checks.value(field));
}

bool FieldCheckFilter::runGuarded(const Check& check)
{
    const bool wasBusy = m_busy;
    m_busy = true;
    const bool ok = check();
    m_busy = wasBusy;
    return ok;
}

bool FieldCheckFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_checks.contains(watched))
        return false;
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching windows or opening a pop-up is not leaving the entry.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            run(watched);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            run(watched);
            return true; // Enter checks the entry; it does not press the default button
        }
    }
    return false;
}

} // namespace tarvel::gui
