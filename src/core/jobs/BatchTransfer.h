#pragma once

#include "document/Workspace.h"
#include "jobs/TransferResult.h"

#include <atomic>
#include <functional>

namespace tarvel {

class CommLink;

// What the batch window (or the command line) sees of a running batch.
struct BatchHooks {
    std::function<void(int percent)> progress;   // after each parameter, 0..100
    std::function<void()> pumpEvents;            // between exchanges: keep the window alive
    std::function<void(int messageNo)> status;   // the window's first label
    std::function<void(const TransferResult&)> saveResult; // the result window's "Save" (automatic save)
};

enum class BatchOutcome { Completed, Aborted, Cancelled };

// Moves the whole parameter table between the program and the inverter, one
// parameter after another: import, export or comparison (ctx.flags.mode),
// over the parameters 0..TransferLastIndex.
class BatchTransfer {
public:
    BatchTransfer(Workspace& ctx, CommLink& link, TransferResult& result, BatchHooks hooks = {});

    // The "Start" button.
    BatchOutcome run();
    // The "Cancel" button before the start: the export is called off on the inverter.
    void cancel();
    // The "Cancel" button while the batch runs, from any thread: the batch stops
    // after the exchange in progress and says after how many parameters.
    void requestCancel() { m_cancelRequested = true; }

    // How the last run() ended; Aborted when it never ran.
    BatchOutcome outcome() const { return m_outcome; }
    int errorCount() const { return m_errors; }
    int differenceCount() const { return m_differences; }

    // "Fb"-titled and untitled parameters are maintenance parameters: named
    // only in maintenance mode.
    QString resultLabel(int index) const;
    QString resultLine(int index) const;
    // The comparison's header line.
    QString comparisonHeader() const;

private:
    BatchOutcome runMode();
    BatchOutcome runImport();
    BatchOutcome runExport();
    BatchOutcome runCompare();
    void step(int index);
    QString readValueText(int index, bool* ok);
    QString wrk(const char* key, const char* english) const;
    void finishSave(bool wanted);
    // Whether Cancel was pressed; if so, the result says after how many of the batch's parameters.
    bool cancelledAt(int index);

    Workspace& m_ctx;
    CommLink& m_link;
    TransferResult& m_result;
    BatchHooks m_hooks;
    int m_errors = 0;
    int m_differences = 0;
    std::atomic<bool> m_cancelRequested{false};
    BatchOutcome m_outcome = BatchOutcome::Aborted;
};

} // namespace tarvel
