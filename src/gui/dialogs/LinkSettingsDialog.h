#pragma once

#include "link/CommSettings.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvel {
class AppContext;
class CommLink;
}

namespace tarvel::gui {

class FieldCheckFilter;
class UpDown;

// "RS-232C Setup": the link settings of section "Comms". Closing it (OK,
// Cancel or the close box) first checks the five entries and stays open while
// one is wrong; a close saves the settings and reopens the port with them.
class TRSset : public QDialog {
    Q_OBJECT
public:
    TRSset(AppContext& app, CommLink& link, QWidget* parent = nullptr);

    // Settings file to controls and link (creation, Cancel, "New").
    void LoadCommSettings();
    // Controls to settings file and link, then the port is reopened.
    void SaveCommSettings();
    // The settings the controls show (after their checks).
    CommSettings shownSettings() const;
    void applyLanguage();

    // Field checks: false when the entry was wrong (the message was shown).
    bool IdNmbExit();
    bool ComboBox1Exit();
    bool Edit1Exit();
    bool CommSpeedExit();
    bool CommParityExit();
    bool FormCloseQuery();

    void OkBtnClick();
    void CancelBtnClick();

    // The controls, for the main window's tests and the field checks.
    QLineEdit* IdNmb = nullptr;
    QLineEdit* Edit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* CommSpeed = nullptr;
    QComboBox* CommParity = nullptr;
    QCheckBox* AppendNo = nullptr;
    QCheckBox* Douhou = nullptr;
    QRadioButton* protocolMaker = nullptr;
    QRadioButton* protocolModbus = nullptr;
    UpDown* UpDown1 = nullptr;
    UpDown* UpDown2 = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

Q_SIGNALS:
    void windowActivated();

public Q_SLOTS:
    void reject() override; // Esc is Cancel

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applySetNumberRule();
    void updatePortDevice();
    bool failField(QWidget* field, int message);
    bool checkNumber(QLineEdit* edit, UpDown* upDown, int minimum, int maximum);
    bool checkList(QComboBox* combo);

    AppContext& m_app;
    CommLink& m_link;
    FieldCheckFilter* m_checks;
    CommSettings m_hidden; // stop bits and data bits have no control
    QLabel* m_portDevice = nullptr;
    QLabel* m_lineNotes = nullptr;
    QList<QLabel*> m_labels;
};

} // namespace tarvel::gui
