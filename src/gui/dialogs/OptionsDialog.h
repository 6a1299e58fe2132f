#pragma once

#include "settings/EnvironmentOptions.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QVBoxLayout;

namespace tarvel {
class AppContext;
class CommLink;
class FileTypeRegistration;
}

namespace tarvel::gui {

class ColorSample;
class FieldCheckFilter;
class UpDown;

// "Environment Options": the live options record of the application with its
// four pages. No OK or Cancel: the close box closes it, refused while an entry
// is wrong, and every close saves the options.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    // `registration` may be null: no file-type registration then.
    OptionsDialog(AppContext& app, CommLink& link, FileTypeRegistration* registration, QWidget* parent = nullptr);

    // Settings file to record and controls, with the actions that follow a load.
    void loadOptions();
    // Record to settings file.
    void saveOptions();
    // "New": the rules that depend on the model, for the model just loaded.
    void refreshForModel();
    void applyLanguage();
    void applyDependencyRules();

    // The "Master's" page, shown while super-maintenance access is granted.
    void setMastersPageVisible(bool visible);
    bool mastersPageVisible() const;
    // "Display the Buffer Table." is cleared when its window closes.
    void setDispBuffer(bool on);

    // Entry checks: false when the entry was wrong (the message was shown).
    enum Entry { UndoLimit, SignalLevel, CheckTimes, RecordTime, SamplingTime, LedTimer, SpeedMargin, Multiplier };
    bool checkEntry(Entry entry);
    // Every shown entry in order, stopping at the first wrong one.
    bool checkAllEntries();
    bool invalidEntry() const { return m_invalidEntry; }

    QCheckBox* box(const QString& field) const { return m_boxes.value(field); }
    QLineEdit* entry(Entry e) const { return m_entries.value(e); }
    UpDown* upDown(Entry e) const { return m_upDowns.value(e); }
    QTabWidget* pages() const { return m_pages; }
    QLabel* label(const QString& key) const { return m_labelsByKey.value(key); }

Q_SIGNALS:
    void windowActivated();
    // "Display the Buffer Table." switched.
    void bufferTableRequested(bool show);

public Q_SLOTS:
    void reject() override; // Esc closes like the close box

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QGroupBox* addGroup(QWidget* page, QVBoxLayout* pageLayout, const QString& name, const QString& key);
    QCheckBox* addBox(QWidget* page, const QString& field, const QString& key, const char* english);
    QLabel* addLabel(QWidget* page, const QString& key, const char* english);
    QLineEdit* addEntry(Entry e, int minimum, int maximum, int step, QWidget* page);
    void buildPages();
    void recordToControls();
    void controlsToRecord();
    void onBoxClicked(const QString& field);
    void runMaintenanceSwitch();
    void runFileRegistration();
    const OptionRange& rangeOf(Entry e) const;
    int& fieldOf(Entry e);

    AppContext& m_app;
    CommLink& m_link;
    FileTypeRegistration* m_registration;
    FieldCheckFilter* m_checks;
    QTabWidget* m_pages = nullptr;
    QWidget* m_masters = nullptr;
    QHash<QString, QCheckBox*> m_boxes;
    QHash<QString, QGroupBox*> m_groupsByKey;
    QHash<QString, QLabel*> m_labelsByKey;
    QHash<QString, QString> m_englishByKey;
    QHash<int, QLineEdit*> m_entries;
    QHash<int, UpDown*> m_upDowns;
    QHash<QString, ColorSample*> m_colors;
    bool m_invalidEntry = false;
    bool m_option2Chk = false;
    bool m_loading = false;
};

} // namespace tarvel::gui
