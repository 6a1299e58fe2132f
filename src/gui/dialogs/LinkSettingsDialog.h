#pragma once

#include "link/CommSettings.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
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
class LinkSettingsDialog : public QDialog {
    Q_OBJECT
public:
    LinkSettingsDialog(AppContext& app, CommLink& link, QWidget* parent = nullptr);

    // Settings file to controls and link (creation, Cancel, "New").
    void LoadCommSettings();
    // Controls to settings file and link, then the port is reopened.
    void SaveCommSettings();
    // The settings the controls show (after their checks).
    CommSettings shownSettings() const;
    void applyLanguage();

    // Field checks: false when the entry was wrong (the message was shown).
    bool checkInverterNumber();
    bool checkPort();
    bool checkTimeout();
    bool checkBaudRate();
    bool checkParity();
    // Every check in order, stopping at the first wrong entry.
    bool checkAllEntries();

    // The controls, for the main window's tests and the field checks.
    QLineEdit* inverterNumberEdit = nullptr;
    QLineEdit* timeoutEdit = nullptr;
    QComboBox* portBox = nullptr;
    QComboBox* baudRateBox = nullptr;
    QComboBox* parityBox = nullptr;
    QCheckBox* setNumberBox = nullptr;
    QCheckBox* broadcastBox = nullptr;
    QRadioButton* protocolMaker = nullptr;
    QRadioButton* protocolModbus = nullptr;
    UpDown* inverterNumberUpDown = nullptr;
    UpDown* timeoutUpDown = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

Q_SIGNALS:
    void windowActivated();

public Q_SLOTS:
    // OK: closes once every entry is right.
    void accept() override;
    // Cancel and Esc: the stored settings come back, then the window closes.
    void reject() override;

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
    QGroupBox* m_protocolGroup = nullptr;
    QGroupBox* m_numberGroup = nullptr;
    QGroupBox* m_portGroup = nullptr;
    QGroupBox* m_timeoutGroup = nullptr;
    QGroupBox* m_lineGroup = nullptr;
    QLabel* m_baudRateLabel = nullptr;
    QLabel* m_parityLabel = nullptr;
    QLabel* m_portDevice = nullptr;
    QLabel* m_lineNotes = nullptr;
};

} // namespace tarvel::gui
