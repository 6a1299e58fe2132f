#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tarvel::gui {

// Keeps a dialog clear of the main window: centred over a window that is only
// a menu and a tool bar at the top of the screen, a dialog would cover it and
// lose its own title bar above the screen's edge. Shown, it moves below.
class DialogPlacement : public QObject {
    Q_OBJECT
public:
    // Installs itself on `dialog` and lives as long as it.
    static void keepBelow(QWidget* dialog, QWidget* anchor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DialogPlacement(QWidget* dialog, QWidget* anchor);
    QPointer<QWidget> m_anchor;
};

} // namespace tarvel::gui
