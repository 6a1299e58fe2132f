#pragma once

#include "app/AppContext.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tarvel {
class BatchTransfer;
}

namespace tarvel::gui {

// The batch window: import, export or comparison of the whole table with a
// progress bar. The batch itself runs on the link thread: "Start" lets it
// begin, the window follows its progress and closes at its end. "Cancel" calls
// the batch off before it starts, and stops it after the exchange in progress
// while it runs. The window cannot be closed while the batch runs.
class TransferProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit TransferProgressDialog(AppContext& app, QWidget* mainWindow = nullptr);

    // Shows the window, modal to the whole program, for one batch of `mode`.
    // `startAnswer` gets true on "Start"; false on "Cancel" or a close before it.
    void begin(BatchTransfer& batch, TransferMode mode, bool changedOnly, std::function<void(bool)> startAnswer);
    // The batch has ended: the window closes.
    void finish();
    bool running() const { return m_running; }

    // The batch's hooks.
    void setProgress(int percent);
    void setStatus(int messageNo);

    void start();  // "Start"
    void cancel(); // "Cancel"

    QPushButton* startButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* changedOnlyLabel = nullptr;
    QProgressBar* progressBar = nullptr;

Q_SIGNALS:
    void windowActivated();

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void answerStart(bool start);

    AppContext& m_app;
    QWidget* m_mainWindow;
    BatchTransfer* m_batch = nullptr;
    std::function<void(bool)> m_startAnswer;
    TransferMode m_mode = TransferMode::Import;
    bool m_changedOnly = false;
    bool m_running = false;
};

} // namespace tarvel::gui
