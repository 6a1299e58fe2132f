#include "windows/TransferProgressDialog.h"

#include "jobs/BatchTransfer.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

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

void TransferProgressDialog::begin(BatchTransfer& batch, TransferMode mode, bool changedOnly,
                                   std::function<void(bool)> startAnswer)
{
    m_batch = &batch;
    m_mode = mode;
    m_changedOnly = changedOnly;
    m_startAnswer = std::move(startAnswer);
    m_running = false;
    show();
}

void TransferProgressDialog::finish()
{
    m_batch = nullptr;
    m_running = false;
    done(QDialog::Accepted);
}

void TransferProgressDialog::answerStart(bool start)
{
    if (m_startAnswer)
        std::exchange(m_startAnswer, {})(start);
}

void TransferProgressDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const IniFile& l = m_app.language;
    const QString section = QStringLiteral("Working");
    const TransferMode mode = m_mode;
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
    const bool changedOnly = mode == TransferMode::Export && m_changedOnly;
    changedOnlyLabel->setText(m_app.store.messages.Messages.size() > 83 ? m_app.store.messages.text(83)
                                                               : QStringLiteral("* Export 'Change' Parameters only"));
    changedOnlyLabel->setVisible(changedOnly);
    startButton->setEnabled(true);
    cancelButton->setEnabled(true);
    progressBar->setValue(0);
    adjustSize();
    if (m_mainWindow) {
        const QRect m = m_mainWindow->frameGeometry();
        move(m.left() + (m.width() - width()) / 2, m.bottom() + 120);
    }
    startButton->setFocus();
}

void TransferProgressDialog::setProgress(int percent)
{
    progressBar->setValue(qBound(0, percent, 100));
}

void TransferProgressDialog::setStatus(int messageNo)
{
    statusLabel->setText(m_app.store.messages.text(messageNo));
}

void TransferProgressDialog::start()
{
    if (!m_batch || m_running)
        return;
    m_running = true;
    startButton->setEnabled(false);
    answerStart(true);
}

void TransferProgressDialog::cancel()
{
    if (m_running) {
        // Stops the batch after the exchange in progress; the window closes when it has.
        if (m_batch)
            m_batch->requestCancel();
        cancelButton->setEnabled(false);
        return;
    }
    answerStart(false);
    done(QDialog::Rejected);
}

void TransferProgressDialog::reject()
{
    // Esc or the close box: refused while the batch runs; before the start, as Cancel.
    if (!m_running)
        cancel();
}

void TransferProgressDialog::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    answerStart(false);
    QDialog::closeEvent(event);
}

bool TransferProgressDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Q_EMIT windowActivated();
    return QDialog::event(event);
}

} // namespace tarvel::gui
