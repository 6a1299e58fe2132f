#pragma once

#include "settings/PageSettings.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvel {
class AppContext;
}

namespace tarvel::gui {

class FieldCheckFilter;
class PagePicture;

// "Page Setup": the page settings of the printed reports. The record is read
// from the settings file when the window is made and written on every close;
// the close is refused while an entry is wrong.
class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    // `installedFonts`: the font families to offer (empty: the system's).
    explicit PageSetupDialog(AppContext& app, QWidget* parent = nullptr, QStringList installedFonts = {});

    const PageSettings& settings() const { return m_settings; }
    // The family the reports are printed in.
    QString fontFamily() const;
    // The comment the reports print: the comment field, or the document's
    // comment when the document changed since the window last took it.
    QString reportComment() const;

    void loadSettings();
    void saveSettings();
    void applyLanguage();
    void setValueColor(int bgr);

    // The checked entries, in the order a close checks them.
    enum Field { Paper, TopMargin, BottomMargin, LeftMargin, RightMargin, CellHeight, Font, FontSize };
    // False when the entry was refused (its message was shown and it has the focus).
    bool checkField(Field field);
    bool checkAllFields();
    bool invalidField() const { return m_invalidField; }

    QComboBox* paperBox = nullptr;
    QRadioButton* portraitButton = nullptr;
    QRadioButton* landscapeButton = nullptr;
    PagePicture* pagePicture = nullptr;
    QCheckBox* dateBox = nullptr;
    QCheckBox* timeBox = nullptr;
    QCheckBox* modelBox = nullptr;
    QCheckBox* pageNumberBox = nullptr;
    QCheckBox* commentBox = nullptr;
    QLineEdit* commentEdit = nullptr;
    QCheckBox* defaultBox = nullptr;
    QPushButton* valueColorButton = nullptr;
    QLabel* valueSample = nullptr;
    QLineEdit* topMarginEdit = nullptr;
    QLineEdit* bottomMarginEdit = nullptr;
    QLineEdit* leftMarginEdit = nullptr;
    QLineEdit* rightMarginEdit = nullptr;
    QLineEdit* cellHeightEdit = nullptr;
    QComboBox* fontBox = nullptr;
    QComboBox* fontSizeBox = nullptr;
    QPushButton* okButton = nullptr;

Q_SIGNALS:
    void windowActivated();

public Q_SLOTS:
    void reject() override; // Esc closes like the close box

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildControls();
    void recordToControls();
    void chooseValueColor();
    void updateCommentColor();
    void updatePicture();
    QWidget* fieldWidget(Field field) const;

    AppContext& m_app;
    PageSettings m_settings;
    QStringList m_fonts;
    FieldCheckFilter* m_checks;
    QString m_commentSource; // the document comment the field last took
    bool m_invalidField = false;
    struct Caption {
        std::function<void(const QString&)> set;
        const char* key; // section "PrintSet"
        const char* english;
    };
    QList<Caption> m_captions;
};

} // namespace tarvel::gui
