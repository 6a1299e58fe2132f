#pragma once

#include "app/AppContext.h"
#include "jobs/TransferResult.h"

#include <QDateTime>
#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tarvel::gui {

// The result of an import, export, comparison or inverter information: the
// text with "Print", "Save" and "Copy".
class TransferResultWindow : public QDialog {
    Q_OBJECT
public:
    TransferResultWindow(AppContext& app, TransferMode mode, const TransferResult& result, bool printEnabled,
                 QWidget* mainWindow = nullptr);

    // Where "Save" asks for a name; by default the save dialog.
    using SaveChooser = std::function<std::optional<QString>(const FileRequest& request)>;
    void setSaveChooser(SaveChooser chooser) { m_chooser = std::move(chooser); }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    void print();
    // "Save": the path written, empty when nothing was written.
    QString save();
    void copySelection();

    QPlainTextEdit* resultText = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* saveButton = nullptr;

Q_SIGNALS:
    void windowActivated();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString writeTo(const QString& path);

    AppContext& m_app;
    TransferMode m_mode;
    TransferResult m_result;
    QWidget* m_mainWindow;
    QLabel* m_status;
    SaveChooser m_chooser;
    std::function<QDateTime()> m_clock;
};

} // namespace tarvel::gui
