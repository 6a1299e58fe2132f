#include "windows/TransferProgressDialog.h"

#include "jobs/BatchTransfer.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvel::gui {

TWorkBar::TWorkBar(AppContext& app, QWidget* mainWindow) : QDialog(mainWindow), m_app(app), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("WorkBar"));
    setModal(true);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    StBtn = new QPushButton(this);
    StBtn->setObjectName(QStringLiteral("StBtn"));
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    StBtn->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(StBtn);
    buttons->addWidget(Button1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(Label2);
    v->addWidget(ProgressBar1);
    v->addLayout(buttons);
    setMinimumWidth(380);

    connect(StBtn, &QPushButton::clicked, this, &TWorkBar::StBtnClick);
    connect(Button1, &QPushButton::clicked, this, &TWorkBar::Button1Click);
}

void TWorkBar::runModal(BatchTransfer& batch)
{
    m_batch = &batch;
    exec();
    m_batch = nullptr;
}

void TWorkBar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const IniFile& l = m_app.language;
    const QString section = QStringLiteral("Working");
    const TransferMode mode = m_app.flags.mode;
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
    StBtn->setText(l.readString(section, QStringLiteral("Button1"), QStringLiteral("Start")));
    Button1->setText(l.readString(section, QStringLiteral("Button2"), QStringLiteral("Cancel")));
    Label1->setText(m_app.store.messages.text(message));
    const bool changedOnly = mode == TransferMode::Export && m_app.options.WriteNotChgPara;
    Label2->setText(m_app.store.messages.Messages.size() > 83 ? m_app.store.messages.text(83)
                                                               : QStringLiteral("* Export 'Change' Parameters only"));
    Label2->setVisible(changedOnly);
    StBtn->setEnabled(true);
    Button1->setEnabled(true);
    ProgressBar1->setValue(0);
    adjustSize();
    if (m_mainWindow) {
        const QRect m = m_mainWindow->frameGeometry();
        move(m.left() + (m.width() - width()) / 2, m.bottom() + 120);
    }
    StBtn->setFocus();
}

void TWorkBar::setProgress(int percent)
{
    ProgressBar1->setValue(qBound(0, percent, 100));
}

void TWorkBar::setStatus(int messageNo)
{
    Label1->setText(m_app.store.messages.text(messageNo));
}

void TWorkBar::StBtnClick()
{
    if (!m_batch || m_running)
        return;
    m_running = true;
    StBtn->setEnabled(false);
    Button1->setEnabled(false);
    m_batch->run();
    m_running = false;
    StBtn->setEnabled(true);
    Button1->setEnabled(true);
    done(QDialog::Accepted);
}

void TWorkBar::Button1Click()
{
    if (m_running)
        return;
    if (m_batch)
        m_batch->cancel();
    done(QDialog::Rejected);
}

void TWorkBar::reject()
{
    // Esc or the close box: refused while the batch runs, else the window just closes.
    if (!m_running)
        QDialog::reject();
}

void TWorkBar::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool TWorkBar::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Q_EMIT windowActivated();
    return QDialog::event(event);
}

} // namespace tarvel::gui
