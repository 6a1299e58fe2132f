/*
 * Shows a finished transfer's result lines in a read-only, unwrapped monospace view with Print,
 * Save and Copy. The result is stored in the window at construction. Save writes those stored
 * lines, while Print uses the view's text. The save-file chooser and the clock are replaceable
 * function members that the constructor sets to the save dialog and the current time, so save()
 * can also run without any dialog. After a successful write, the path appears in the status label
 * beside the buttons.
 */
#include "windows/TransferResultWindow.h"

#include "GuiPrompter.h"
#include "print/TextPrinting.h"
#include "text/TextFile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvel::gui {

TransferResultWindow::TransferResultWindow(AppContext& app, TransferMode mode, const TransferResult& result, bool printEnabled,
                                           QWidget* mainWindow)
    : QDialog(mainWindow), m_app(app), m_mode(mode), m_result(result), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("TransferResultWindow"));
    setModal(true);
    const QString section = QStringLiteral("WorkingRep");
    setWindowTitle(ResultCaption(app, mode));

    resultText = new QPlainTextEdit(this);
    resultText->setObjectName(QStringLiteral("resultText"));
    resultText->setReadOnly(true);
    resultText->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    resultText->setFont(mono);
    // Each result line becomes one line of the view.
    resultText->setPlainText(result.ResultDisp.join(QLatin1Char('\n')));
    resultText->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction(QStringLiteral("Copy"), resultText);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // Ctrl+C acts only while the text view or its children have focus.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    resultText->addAction(copy);
    connect(copy, &QAction::triggered, this, &TransferResultWindow::copySelection);

    printButton = new QPushButton(app.language.readString(section, QStringLiteral("Button1"), QStringLiteral("Print")), this);
    saveButton = new QPushButton(app.language.readString(section, QStringLiteral("Button2"), QStringLiteral("Save")), this);
    printButton->setObjectName(QStringLiteral("printButton"));
    saveButton->setObjectName(QStringLiteral("saveButton"));
    printButton->setEnabled(printEnabled);
    // Without auto-default, pressing Enter in the dialog does not trigger Print or Save.
    printButton->setAutoDefault(false);
    saveButton->setAutoDefault(false);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(printButton);
    buttons->addWidget(saveButton);
    auto* v = new QVBoxLayout(this);
    v->addWidget(resultText, 1);
    v->addLayout(buttons);

    connect(printButton, &QPushButton::clicked, this, &TransferResultWindow::print);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });

    m_clock = [] { return QDateTime::currentDateTime(); };
    // Returns nullopt when the save dialog is cancelled, otherwise the chosen path.
    m_chooser = [this](const FileRequest& request) -> std::optional<QString> {
        const auto choice = GuiPrompter::chooseSaveFile(this, request);
        if (!choice)
            return std::nullopt;
        return choice->path;
    };
    resize(560, 420);
}

void TransferResultWindow::print()
{
    const QString title = m_app.language.readString(QStringLiteral("WorkingRep"), QStringLiteral("Title"), QStringLiteral("KVD470X"));
    // Prints the text as shown and hands over the same chooser that Save uses.
    PrintPlainText(m_app, this, resultText->toPlainText(), title, m_chooser);
}

QString TransferResultWindow::writeTo(const QString& path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const WriteResult w = writeTextLines(path, m_result.ResultDisp, m_app.codec);
    // The wait cursor is restored before any warning box opens.
    QApplication::restoreOverrideCursor();
    if (!w.ok) {
        m_app.prompter().tell(m_app.store.messages.caption(), w.error, MessageIcon::Warning);
        // On failure a warning is shown, the status label keeps its old text and an empty string
        // is returned.
        return {};
    }
    m_status->setText(path);
    return path;
}

QString TransferResultWindow::save()
{
    // With automatic saving on, every mode except Info writes straight into the program folder
    // under a name built from the clock, with no dialog. Info always asks for a name.
    if (ResultSavedAutomatically(m_app) && m_mode != TransferMode::Info)
        return writeTo(m_app.programDir() + QLatin1Char('/') + AutoResultFileName(m_clock()));
    FileRequest request;
    request.caption = windowTitle();
    request.folder = m_app.programDir();
    request.filter = ResultSaveFilter(m_app, m_mode);
    const std::optional<QString> path = m_chooser(request);
    // A cancelled dialog or an empty name writes nothing and returns empty.
    if (!path || path->isEmpty())
        return {};
    return writeTo(*path);
}

void TransferResultWindow::copySelection()
{
    // selectedText separates lines with U+2029; turning those into '\n' gives the clipboard
    // ordinary line breaks. An empty selection leaves the clipboard untouched.
    const QString selected = resultText->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (!selected.isEmpty())
        QApplication::clipboard()->setText(selected);
}

void TransferResultWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_mainWindow) {
        // Right under the main window (whose whole height was 77 pixels).
        const QRect m = m_mainWindow->frameGeometry();
        move(m.left(), m.bottom() + 1);
    }
    QTextCursor c = resultText->textCursor();
    // The view opens at the first line of the result, whatever was selected before.
    c.movePosition(QTextCursor::Start);
    resultText->setTextCursor(c);
    resultText->setFocus();
}

bool TransferResultWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Q_EMIT windowActivated();
    return QDialog::event(event);
}

} // namespace tarvel::gui
