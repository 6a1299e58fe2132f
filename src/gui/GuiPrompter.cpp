/*
 * Answers Prompter requests with Qt dialogs. ask turns a message's icon and button set into a
 * QMessageBox and turns the clicked button back into an Answer. The file choosers convert a filter
 * string of '|'-separated label and pattern pairs into Qt filters, and convert the chosen filter
 * back into an index. Each dialog gets its parent from dialogParent, and the context set later
 * lets ask swap one known export warning for its own dialog.
 */
#include "GuiPrompter.h"

#include "app/AppContext.h"
#include "dialogs/ModelMismatchWarning.h"
#include "widgets/DialogPlacement.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace tarvel::gui {

QWidget* GuiPrompter::dialogParent() const
{
    // A box asked for while a modal window runs belongs over that window.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return m_parent;
}

bool GuiPrompter::isExportWarning(const PromptMessage& m) const
{
    if (!m_app || m.buttons != MessageButtons::OkCancel)
        return false;
    // The export warning is recognised only by its OK/Cancel buttons and a caption equal to the
    // translated Download_M/Memo1 string, so without a context nothing matches.
    return m.caption == m_app->language.readString(QStringLiteral("Download_M"), QStringLiteral("Memo1"), QStringLiteral("Warning:"));
}

Answer GuiPrompter::ask(const PromptMessage& m)
{
    if (isExportWarning(m)) {
        ModelMismatchWarning warning(m_app->language, m_app->settings, dialogParent());
        return warning.exec() == QDialog::Accepted ? Answer::Ok : Answer::Cancel;
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (m.icon) {
    case MessageIcon::None: icon = QMessageBox::NoIcon; break;
    case MessageIcon::Information: icon = QMessageBox::Information; break;
    case MessageIcon::Warning: icon = QMessageBox::Warning; break;
    case MessageIcon::Stop: icon = QMessageBox::Critical; break;
    case MessageIcon::Question: icon = QMessageBox::Question; break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (m.buttons) {
    case MessageButtons::Ok: buttons = QMessageBox::Ok; break;
    case MessageButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MessageButtons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case MessageButtons::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MessageButtons::AbortRetryIgnore: buttons = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    case MessageButtons::SaveDiscardCancel: buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel; break;
    }
    QWidget* parent = dialogParent();
    QMessageBox box(icon, m.caption, m.text, buttons, parent);
    // keepBelow is applied only over the main window, not over a modal window that took its place.
    if (parent && parent == m_parent)
        DialogPlacement::keepBelow(&box, parent);
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Ignore: return Answer::Ignore;
    case QMessageBox::Save: return Answer::Save;
    case QMessageBox::Discard: return Answer::Discard;
    // The Cancel button itself also lands here and gives Cancel.
    default:
        // Closing the box without a button: the answer that changes least.
        if (m.buttons == MessageButtons::AbortRetryIgnore)
            return Answer::Abort;
        return Answer::Cancel;
    }
}

QStringList GuiPrompter::qtFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Entries come in label and pattern pairs, and a trailing unpaired part is dropped: "Parameter
    // (*.kvd)|*.kvd;*.KVD|All|*.*" gives "Parameter (*.kvd *.KVD)" and "All (*.*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString label = parts.at(i);
        const qsizetype paren = label.indexOf(QLatin1Char('('));
        // A pattern list already written in the label is cut off, so it is not shown twice once
        // the patterns are added in parentheses.
        if (paren >= 0)
            label = label.left(paren).trimmed();
        out.append(label + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out;
}

std::optional<QString> GuiPrompter::chooseOpenFile(const FileRequest& r)
{
    const QStringList filters = qtFilters(r.filter);
    // filterIndex counts from 1; a value out of range leaves no filter preselected.
    QString selected = r.filterIndex >= 1 && r.filterIndex <= filters.size() ? filters.at(r.filterIndex - 1) : QString();
    const QString path = QFileDialog::getOpenFileName(dialogParent(), r.caption, r.folder, filters.join(QStringLiteral(";;")), &selected);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<GuiPrompter::SaveChoice> GuiPrompter::chooseSaveFile(QWidget* parent, const FileRequest& r)
{
    const QStringList filters = qtFilters(r.filter);
    QString selected = r.filterIndex >= 1 && r.filterIndex <= filters.size() ? filters.at(r.filterIndex - 1) : QString();
    const QString path = QFileDialog::getSaveFileName(parent, r.caption, r.folder, filters.join(QStringLiteral(";;")), &selected);
    if (path.isEmpty())
        return std::nullopt;
    SaveChoice c;
    c.path = path;
    // The chosen filter is returned as a 1-based index; if it is not among the built filters,
    // indexOf gives -1 and the index falls back to 1.
    c.filterIndex = qMax(1, int(filters.indexOf(selected)) + 1);
    return c;
}

} // namespace tarvel::gui
