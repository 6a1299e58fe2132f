#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tarvel::gui {

// The find dialog of the parameter table: a search text, "Match whole word
// only" and "Match case"; searches always run downwards.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

    void setFindText(const QString& text);
    QString findText() const;
    bool matchCase() const;
    bool wholeWord() const;

    QLineEdit* textEdit() const { return m_text; }
    QPushButton* findButton() const { return m_find; }

Q_SIGNALS:
    void findRequested(const QString& text, bool matchCase, bool wholeWord);
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QLineEdit* m_text;
    QCheckBox* m_wholeWord;
    QCheckBox* m_case;
    QPushButton* m_find;
};

} // namespace tarvel::gui
