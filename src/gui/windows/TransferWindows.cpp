#include "windows/TransferWindows.h"

#include "interaction/ThreadedPrompter.h"
#include "windows/TransferProgressDialog.h"

#include <QDateTime>

namespace tarvel::gui {

TransferWindows::TransferWindows(Workspace& job, ThreadedPrompter& windows, TransferProgressDialog& progress)
    : m_job(job), m_windows(windows), m_progress(progress)
{
}

void TransferWindows::showBatchWindow(BatchTransfer& batch)
{
    TransferProgressDialog* dialog = &m_progress;
    const TransferMode mode = m_job.flags.mode;
    const bool changedOnly = m_job.options.WriteNotChgPara;
    BatchTransfer* running = &batch;
    const bool start = m_windows.awaitOnHome<bool>(
        [dialog, running, mode, changedOnly](std::function<void(bool)> answer) {
            dialog->begin(*running, mode, changedOnly, std::move(answer));
        },
        false);
    if (!start) {
        batch.cancel();
        return;
    }
    (void)batch.run();
    // The window lets go of the batch before it ends here.
    (void)m_windows.callOnHome<bool>(
        [dialog] {
            dialog->finish();
            return true;
        },
        true);
}

void TransferWindows::saveResult(const TransferResult& result)
{
    const WriteResult w = SaveResultAutomatically(m_job, result, QDateTime::currentDateTime());
    if (!w.ok)
        m_job.prompter().tell(m_job.store.messages.caption(), w.error, MessageIcon::Warning);
}

void TransferWindows::batchProgress(int percent)
{
    // Queued to the window's thread; dropped if the window is gone by then.
    TransferProgressDialog* dialog = &m_progress;
    QMetaObject::invokeMethod(dialog, [dialog, percent] { dialog->setProgress(percent); }, Qt::QueuedConnection);
}

void TransferWindows::batchStatus(int messageNo)
{
    TransferProgressDialog* dialog = &m_progress;
    QMetaObject::invokeMethod(dialog, [dialog, messageNo] { dialog->setStatus(messageNo); }, Qt::QueuedConnection);
}

} // namespace tarvel::gui
