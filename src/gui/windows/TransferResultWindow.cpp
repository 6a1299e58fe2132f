#include "windows/TransferResultWindow.h"

#include "GuiPrompter.h"
#include "text/TextFile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvel::gui {

TResultForm1::TResultForm1(AppContext& app, TransferMode mode, const TransferResult& result, bool printEnabled,
                           QWidget* mainWindow)
    : QDialog(mainWindow), m_app(app), m_mode(mode), m_result(result), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("ResultForm1"));
    setModal(true);
    const QString section = QStringLiteral("WorkingRep");
    setWindowTitle(ResultCaption(app, mode));

    ResultDisp = new QPlainTextEdit(this);
    ResultDisp->setObjectName(QStringLiteral("ResultDisp"));
    ResultDisp->setReadOnly(true);
    ResultDisp->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    ResultDisp->setFont(mono);
    ResultDisp->setPlainText(result.ResultDisp.join(QLatin1Char('\n')));
    ResultDisp->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction(QStringLiteral("Copy"), ResultDisp);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ResultDisp->addAction(copy);
    connect(copy, &QAction::triggered, this, &TResultForm1::copySelection);

    Button1 = new QPushButton(app.language.readString(section, QStringLiteral("Button1"), QStringLiteral("Print")), this);
    Button2 = new QPushButton(app.language.readString(section, QStringLiteral("Button2"), QStringLiteral("Save")), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1->setEnabled(printEnabled);
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(ResultDisp, 1);
    v->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TResultForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    m_clock = [] { return QDateTime::currentDateTime(); };
    m_chooser = [this](const FileRequest& request) -> std::optional<QString> {
        const auto choice = GuiPrompter::chooseSaveFile(this, request);
        if (!choice)
            return std::nullopt;
        return choice->path;
    };
    resize(560, 420);
}

void TResultForm1::Button1Click()
{
    QPrinter printer;
    printer.setDocName(m_app.language.readString(QStringLiteral("WorkingRep"), QStringLiteral("Title"), QStringLiteral("KVD470X")));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        ResultDisp->print(&printer);
}

QString TResultForm1::writeTo(const QString& path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const WriteResult w = writeTextLines(path, m_result.ResultDisp, m_app.codec);
    QApplication::restoreOverrideCursor();
    if (!w.ok) {
        m_app.prompter().tell(m_app.store.messages.caption(), w.error, MessageIcon::Warning);
        return {};
    }
    m_status->setText(path);
    return path;
}

QString TResultForm1::Button2Click()
{
    if (ResultSavedAutomatically(m_app) && m_mode != TransferMode::Info)
        return writeTo(m_app.programDir() + QLatin1Char('/') + AutoResultFileName(m_clock()));
    FileRequest request;
    request.caption = windowTitle();
    request.folder = m_app.programDir();
    request.filter = ResultSaveFilter(m_app, m_mode);
    const std::optional<QString> path = m_chooser(request);
    if (!path || path->isEmpty())
        return {};
    return writeTo(*path);
}

void TResultForm1::copySelection()
{
    const QString selected = ResultDisp->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (!selected.isEmpty())
        QApplication::clipboard()->setText(selected);
}

void TResultForm1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_mainWindow) {
        // Right under the main window (whose whole height was 77 pixels).
        const QRect m = m_mainWindow->frameGeometry();
        move(m.left(), m.bottom() + 1);
    }
    QTextCursor c = ResultDisp->textCursor();
    c.movePosition(QTextCursor::Start);
    ResultDisp->setTextCursor(c);
    ResultDisp->setFocus();
}

bool TResultForm1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Q_EMIT windowActivated();
    return QDialog::event(event);
}

} // namespace tarvel::gui
