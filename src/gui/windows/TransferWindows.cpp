#include "windows/TransferWindows.h"

#include "windows/TransferResultWindow.h"
#include "windows/TransferProgressDialog.h"

#include <QCoreApplication>
#include <QDateTime>

namespace tarvel::gui {

TransferWindows::TransferWindows(AppContext& app, TWorkBar& workBar, QWidget* mainWindow)
    : m_app(app), m_workBar(workBar), m_mainWindow(mainWindow)
{
}

void TransferWindows::showBatchWindow(BatchTransfer& batch)
{
    m_workBar.runModal(batch);
}

void TransferWindows::showResult(const TransferResult& result)
{
    TResultForm1 form(m_app, m_app.flags.mode, result, printEnabled ? printEnabled() : true, m_mainWindow);
    if (onResultActivated)
        QObject::connect(&form, &TResultForm1::windowActivated, &form, [this] { onResultActivated(); });
    form.exec();
}

void TransferWindows::resetTable()
{
    if (onResetTable)
        onResetTable();
}

void TransferWindows::saveResult(const TransferResult& result)
{
    const WriteResult w = SaveResultAutomatically(m_app, result, QDateTime::currentDateTime());
    if (!w.ok)
        m_app.prompter().tell(m_app.store.messages.caption(), w.error, MessageIcon::Warning);
}

void TransferWindows::batchProgress(int percent)
{
    m_workBar.setProgress(percent);
}

void TransferWindows::batchStatus(int messageNo)
{
    m_workBar.setStatus(messageNo);
}

void TransferWindows::pumpEvents()
{
    // The progress bar repaints and the window stays responsive; user input to
    // other windows is blocked by the modal batch window.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace tarvel::gui
