#pragma once

#include "app/AppContext.h"
#include "jobs/TransferCommands.h"

#include <functional>

class QWidget;

namespace tarvel::gui {

class TransferProgressDialog;

// The windows of the import, export and comparison commands: the batch window
// while the batch runs, the result window after it.
class TransferWindows : public TransferUi {
public:
    TransferWindows(AppContext& app, TransferProgressDialog& progress, QWidget* mainWindow);

    // What the main window adds: the table's redraw, whether printing is on,
    // and a window-activation hook for the result window.
    std::function<void()> onResetTable;
    std::function<bool()> printEnabled;
    std::function<void()> onResultActivated;

    void showBatchWindow(BatchTransfer& batch) override;
    void showResult(const TransferResult& result) override;
    void resetTable() override;
    void saveResult(const TransferResult& result) override;
    void batchProgress(int percent) override;
    void batchStatus(int messageNo) override;
    void pumpEvents() override;

private:
    AppContext& m_app;
    TransferProgressDialog& m_progress;
    QWidget* m_mainWindow;
};

} // namespace tarvel::gui
