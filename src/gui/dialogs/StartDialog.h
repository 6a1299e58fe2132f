#pragma once

#include "jobs/LinkDetector.h"
#include "jobs/StartSelection.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tarvel {
class AppContext;
class Catalog;
class CommLink;
}

namespace tarvel::gui {

class InverterPicture;

// The start window: language, inverter type, capacity and CPU version,
// preselected from the settings or found on the serial ports before it shows.
// However it closes, the choice is stored.
class StartDialog : public QDialog {
    Q_OBJECT
public:
    StartDialog(AppContext& app, CommLink& link, const Catalog& catalog, bool languageEnabled, QWidget* parent = nullptr);

    // The window's creation: lists filled, detection run when the settings ask
    // for it (without showing anything; the caller shows the busy cursor).
    void prepare(const DeviceLister& listDevices = {});
    const StartWindowResult& result() const { return m_result; }
    // Closing: the choice becomes the model selection and is written to the settings.
    ModelSelection storeChoice();
    bool closed() const { return m_closed; }

    void typeChosen(int row);
    void cpuChosen(int row);
    void capacityChosen(int row);

    QComboBox* languageBox = nullptr;
    QListWidget* typeList = nullptr;
    QListWidget* capacityList = nullptr;
    QListWidget* cpuList = nullptr;
    QPushButton* okButton = nullptr;

public Q_SLOTS:
    void done(int result) override;

private:
    void showLists();

    AppContext& m_app;
    CommLink& m_link;
    const Catalog& m_catalog;
    StartSelection m_lists;
    StartWindowResult m_result;
    InverterPicture* m_picture;
    bool m_filling = false;
    bool m_closed = false;
};

} // namespace tarvel::gui
