#pragma once

#include <QMainWindow>

namespace tarvel {
class AppContext;
}

namespace tarvel::gui {

// The main window is only its menu and tool bar, at the top left of the screen.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppContext& app, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& m_app;
};

} // namespace tarvel::gui
