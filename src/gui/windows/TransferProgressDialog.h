#pragma once

#include "app/AppContext.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tarvel {
class BatchTransfer;
}

namespace tarvel::gui {

// The batch window: import, export or comparison of the whole table with a
// progress bar. "Start" runs the batch and closes the window at its end;
// "Cancel" calls an export off before it starts. It cannot be closed while
// the batch runs.
class TransferProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit TransferProgressDialog(AppContext& app, QWidget* mainWindow = nullptr);

    // Shows the window modally for one batch.
    void runModal(BatchTransfer& batch);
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
    AppContext& m_app;
    QWidget* m_mainWindow;
    BatchTransfer* m_batch = nullptr;
    bool m_running = false;
};

} // namespace tarvel::gui
