/*
 * Runs a non-modal find dialog whose Find Next button stays disabled while the text is empty. Each
 * click emits findRequested with the text and both check boxes. Hiding the dialog in any way, by
 * Cancel or the close box, emits closed.
 */
#include "table/FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvel::gui {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);
    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    m_text = new QLineEdit(this);
    // About 28 average characters wide in the dialog's font.
    m_text->setMinimumWidth(fontMetrics().averageCharWidth() * 28);
    label->setBuddy(m_text);
    m_wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    m_case = new QCheckBox(QStringLiteral("Match &case"), this);
    m_find = new QPushButton(QStringLiteral("&Find Next"), this);
    // Default, so Enter in the text field runs Find Next.
    m_find->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_text, 0, 1);
    grid->addWidget(m_wholeWord, 1, 0, 1, 2);
    grid->addWidget(m_case, 2, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_find);
    buttons->addWidget(cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 3, 1);

    connect(m_find, &QPushButton::clicked, this, [this] {
        // Checked again here, since the click can reach this handler with empty text while the
        // button is enabled.
        if (!m_text->text().isEmpty())
            Q_EMIT findRequested(m_text->text(), matchCase(), wholeWord());
    });
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString& t) { m_find->setEnabled(!t.isEmpty()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_find->setEnabled(false);
}

void FindDialog::setFindText(const QString& text)
{
    m_text->setText(text);
    // Selected, so typing replaces the text that was put in.
    m_text->selectAll();
}

QString FindDialog::findText() const
{
    return m_text->text();
}

bool FindDialog::matchCase() const
{
    return m_case->isChecked();
}

bool FindDialog::wholeWord() const
{
    return m_wholeWord->isChecked();
}

void FindDialog::hideEvent(QHideEvent* event)
{
    // The hide is handled first, so the dialog is already hidden when closed is emitted.
    QDialog::hideEvent(event);
    Q_EMIT closed();
}

} // namespace tarvel::gui
