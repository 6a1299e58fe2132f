#pragma once

#include "jobs/TransferCommands.h"

#include <optional>

namespace tarvel {
class ThreadedPrompter;
}

namespace tarvel::gui {

class TransferProgressDialog;

// The windows of the import, export and comparison as the command sees them
// from the link thread. The batch window is shown and answered on the windows'
// thread while the command waits for "Start"; the batch then runs on the link
// thread and the window follows it. The result window and the table's redraw
// are left for the windows once the command has ended and its document is back.
class TransferWindows : public TransferUi {
public:
    // `job`: the command's own workspace; `windows` asks on the windows' thread.
    TransferWindows(Workspace& job, ThreadedPrompter& windows, TransferProgressDialog& progress);

    void showBatchWindow(BatchTransfer& batch) override;
    void showResult(const TransferResult& result) override { m_result = result; }
    void resetTable() override { m_resetWanted = true; }
    void saveResult(const TransferResult& result) override;
    void batchProgress(int percent) override;
    void batchStatus(int messageNo) override;

    // What the windows do afterwards.
    const std::optional<TransferResult>& result() const { return m_result; }
    bool resetWanted() const { return m_resetWanted; }

private:
    Workspace& m_job;
    ThreadedPrompter& m_windows;
    TransferProgressDialog& m_progress;
    std::optional<TransferResult> m_result;
    bool m_resetWanted = false;
};

} // namespace tarvel::gui
