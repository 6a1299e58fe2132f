/*
 * Implements the transfer jobs' user-interface hooks over one shared batch window. The batch run
 * and its progress and status go to that dialog, and each result opens a fresh modal result
 * window. Automatic saving writes the result stamped with the current time. The main window may
 * fill three optional hooks, and each is checked before use.
 */
#include "windows/TransferWindows.h"

#include "windows/TransferResultWindow.h"
#include "windows/TransferProgressDialog.h"

#include <QCoreApplication>
#include <QDateTime>

namespace tarvel::gui {

TransferWindows::TransferWindows(AppContext& app, TransferProgressDialog& progress, QWidget* mainWindow)
    : m_app(app), m_progress(progress), m_mainWindow(mainWindow)
{
}

void TransferWindows::showBatchWindow(BatchTransfer& batch)
{
    m_progress.runModal(batch);
}

void TransferWindows::showResult(const TransferResult& result)
{
    // With no printEnabled hook, printing counts as on.
    TransferResultWindow window(m_app, m_app.flags.mode, result, printEnabled ? printEnabled() : true, m_mainWindow);
    if (onResultActivated)
        QObject::connect(&window, &TransferResultWindow::windowActivated, &window, [this] { onResultActivated(); });
    // Blocks until the window closes. The window lives on the stack, so its connection ends with
    // it.
    window.exec();
}

void TransferWindows::resetTable()
{
    if (onResetTable)
        onResetTable();
}

void TransferWindows::saveResult(const TransferResult& result)
{
    const WriteResult w = SaveResultAutomatically(m_app, result, QDateTime::currentDateTime());
    // A failed automatic save only warns; the result is not shown again.
    if (!w.ok)
        m_app.prompter().tell(m_app.store.messages.caption(), w.error, MessageIcon::Warning);
}

void TransferWindows::batchProgress(int percent)
{
    m_progress.setProgress(percent);
}

void TransferWindows::batchStatus(int messageNo)
{
    m_progress.setStatus(messageNo);
}

void TransferWindows::pumpEvents()
{
    // The progress bar repaints and the window stays responsive; user input to
    // other windows is blocked by the modal batch window.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace tarvel::gui
