/*
 * Shows the modal batch window for one BatchTransfer. runModal stores the batch for the length of
 * exec(). "Start" runs the whole batch synchronously inside the click handler and closes with
 * Accepted, while "Cancel" tells the batch to cancel and closes with Rejected. While m_running is
 * set, Cancel, Esc and the close box are all refused. Captions and texts are read again from the
 * language file on every show, and the batch reports back through setProgress and setStatus.
 */
#include "windows/TransferProgressDialog.h"

#include "jobs/BatchTransfer.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvel::gui {

TransferProgressDialog::TransferProgressDialog(AppContext& app, QWidget* mainWindow) : QDialog(mainWindow), m_app(app), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("TransferProgressDialog"));
    setModal(true);
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setWordWrap(true);
    changedOnlyLabel = new QLabel(this);
    changedOnlyLabel->setObjectName(QStringLiteral("changedOnlyLabel"));
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setRange(0, 100);
    startButton = new QPushButton(this);
    startButton->setObjectName(QStringLiteral("startButton"));
    cancelButton = new QPushButton(this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    startButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(startButton);
    buttons->addWidget(cancelButton);
    auto* v = new QVBoxLayout(this);
    v->addWidget(statusLabel);
    v->addWidget(changedOnlyLabel);
    v->addWidget(progressBar);
    v->addLayout(buttons);
    setMinimumWidth(380);

    connect(startButton, &QPushButton::clicked, this, &TransferProgressDialog::start);
    connect(cancelButton, &QPushButton::clicked, this, &TransferProgressDialog::cancel);
}

void TransferProgressDialog::runModal(BatchTransfer& batch)
{
    m_batch = &batch;
    exec();
    // Cleared after the window closes, so a later Start or Cancel finds no batch and does nothing
    // to it.
    m_batch = nullptr;
}

void TransferProgressDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const IniFile& l = m_app.language;
    const QString section = QStringLiteral("Working");
    const TransferMode mode = m_app.flags.mode;
    // The message is chosen by mode: 62 for export, 63 for comparison, and 61 for import or any
    // other mode.
    int message = 61;
    if (mode == TransferMode::Export) {
        setWindowTitle(l.readString(section, QStringLiteral("FormEx"), QStringLiteral("Parameter Export")));
        message = 62;
    } else if (mode == TransferMode::Compare) {
        setWindowTitle(l.readString(section, QStringLiteral("FormComp"), QStringLiteral("Parameter Comparison")));
        message = 63;
    } else {
        setWindowTitle(l.readString(section, QStringLiteral("FormIm"), QStringLiteral("Parameter Import")));
    }
    startButton->setText(l.readString(section, QStringLiteral("Button1"), QStringLiteral("Start")));
    cancelButton->setText(l.readString(section, QStringLiteral("Button2"), QStringLiteral("Cancel")));
    statusLabel->setText(m_app.store.messages.text(message));
    // The note shows only for an export with WriteNotChgPara set. Its text falls back to the
    // built-in English when the message list has no entry 83 (size 83 or less).
    const bool changedOnly = mode == TransferMode::Export && m_app.options.WriteNotChgPara;
    changedOnlyLabel->setText(m_app.store.messages.Messages.size() > 83 ? m_app.store.messages.text(83)
                                                               : QStringLiteral("* Export 'Change' Parameters only"));
    changedOnlyLabel->setVisible(changedOnly);
    startButton->setEnabled(true);
    cancelButton->setEnabled(true);
    progressBar->setValue(0);
    adjustSize();
    if (m_mainWindow) {
        const QRect m = m_mainWindow->frameGeometry();
        // Centred horizontally on the main window, 120 pixels below its frame. For example, a
        // frame at left 0 and width 639 with a dialog 380 wide gives x = 0 + (639 - 380) / 2 =
        // 129.
        move(m.left() + (m.width() - width()) / 2, m.bottom() + 120);
    }
    startButton->setFocus();
}

void TransferProgressDialog::setProgress(int percent)
{
    // Clamped to the bar's range: 130 shows 100, and -5 shows 0.
    progressBar->setValue(qBound(0, percent, 100));
}

void TransferProgressDialog::setStatus(int messageNo)
{
    statusLabel->setText(m_app.store.messages.text(messageNo));
}

void TransferProgressDialog::start()
{
    // Start does nothing when no batch is attached or one is already running.
    if (!m_batch || m_running)
        return;
    m_running = true;
    startButton->setEnabled(false);
    cancelButton->setEnabled(false);
    // Blocks until the batch ends. Both buttons stay disabled meanwhile, and m_running keeps the
    // window from closing.
    m_batch->run();
    m_running = false;
    startButton->setEnabled(true);
    cancelButton->setEnabled(true);
    done(QDialog::Accepted);
}

void TransferProgressDialog::cancel()
{
    if (m_running)
        return;
    // Cancel is only reachable before a run. The batch, if any, is told to cancel before the
    // window closes.
    if (m_batch)
        m_batch->cancel();
    done(QDialog::Rejected);
}

void TransferProgressDialog::reject()
{
    // Esc or the close box: refused while the batch runs, else the window just closes.
    if (!m_running)
        QDialog::reject();
}

void TransferProgressDialog::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool TransferProgressDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Q_EMIT windowActivated();
    return QDialog::event(event);
}

} // namespace tarvel::gui
