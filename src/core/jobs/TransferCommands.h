#pragma once

#include "document/Workspace.h"
#include "jobs/BatchTransfer.h"

namespace tarvel {

class Catalog;
class CommLink;

// What the import, export and comparison commands need from the windows.
class TransferUi {
public:
    virtual ~TransferUi() = default;
    // The batch window, modal: its "Start" runs batch.run(), its "Cancel" batch.cancel().
    virtual void showBatchWindow(BatchTransfer& batch) = 0;
    // The result window, modal.
    virtual void showResult(const TransferResult& result) = 0;
    // The parameter table shows the store anew.
    virtual void resetTable() = 0;
    // The result window's "Save" when it saves without asking.
    virtual void saveResult(const TransferResult& result);
    // While the batch runs: its progress (0..100), the window's label (a message
    // number) and the events that keep the window alive between exchanges.
    virtual void batchProgress(int percent);
    virtual void batchStatus(int messageNo);
    virtual void pumpEvents();
};

enum class TransferOutcome {
    NoLink,    // message 3: nothing happened
    Refused,   // a preparation step stopped the command
    Done,      // the batch ran to its end
    Aborted,   // the batch was aborted, or cancelled before it started
    Cancelled, // Cancel stopped the running batch; the result says after how many parameters
};

struct TransferCommandResult {
    TransferOutcome outcome = TransferOutcome::NoLink;
    TransferResult result;
    int errors = 0;
    int differences = 0;
};

// "Parameter Import", "Parameter Export" and "Parameter Comparison" of the main
// window: link check, preparation writes, identity check, the batch, the result.
TransferCommandResult RunTransferCommand(Workspace& ctx, CommLink& link, const Catalog& catalog, TransferUi& ui,
                                         TransferMode mode);

} // namespace tarvel
