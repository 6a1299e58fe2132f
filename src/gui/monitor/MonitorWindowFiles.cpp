// The monitoring window's files: "Open", "Save As" with its pictures, and "Print".

#include "monitor/MonitorWindow.h"

#include "app/AppContext.h"
#include "jobs/monitor/MonitorCsv.h"
#include "jobs/monitor/MonitorFile.h"
#include "jobs/monitor/MonitorFileNames.h"
#include "jobs/report/MonitorReport.h"
#include "monitor/MonitorChart.h"
#include "monitor/MonitorPictures.h"
#include "print/MonitorReportPreview.h"
#include "print/PageSetupDialog.h"
#include "print/PdfExport.h"
#include "widgets/UpDown.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace tarvel::gui {

// Gives one name per channel, in channel order, so the picture writer can label each trace;
// inactive channels keep an empty name.
std::array<QString, 10> MonitorWindow::pictureNames() const
{
    std::array<QString, 10> names;
    for (int c = 0; c < 10; ++c)
        if (m_setup.isActive(c))
            names[size_t(c)] = m_catalog.itemName(m_setup.channels[size_t(c)].item);
    return names;
}

void MonitorWindow::openFile()
{
    // Refused during a recording and before modelArrived has set m_loaded, so a file never
    // replaces the set-up of a running job or a catalogue still being loaded.
    if (m_recording || !m_loaded)
        return;
    FileRequest request;
    request.caption = openButton->text();
    request.folder = m_app.folders.monitorFolder;
    request.filter = caption("OpenFile1", "Monitor Datas(*.mon)|*.mon");
    const std::optional<QString> path = m_app.prompter().chooseOpenFile(request);
    // A cancelled dialog, or a path with no file name part (for example one ending in a
    // separator), counts as no choice.
    if (!path || QFileInfo(*path).fileName().isEmpty())
        return;
    // The chart is set to 0..100 before the file is read, so it is left at that range when the
    // load fails as well.
    RememberMonitorFile(m_app.folders, *path);
    m_chart->setFullRange(100);
    m_chart->setTimeRange({0, 100});
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MonitorFileView view;
    // OpenMonitorFile fills m_setup, m_catalog and m_traces and writes captions and the error
    // count into view; the wait cursor is restored before the result is checked, so every path
    // restores it.
    const MonitorOpenResult r = OpenMonitorFile(m_app, *path, m_setup, m_catalog, m_traces, view);
    QApplication::restoreOverrideCursor();
    // Any result other than Loaded returns without refreshing the fields.
    if (r != MonitorOpenResult::Loaded)
        return;
    // All ten channels are rescaled and shown, active or not, and only then is the chart synced
    // and widened to the whole recording.
    for (int c = 0; c < 10; ++c) {
        applyScale(c);
        m_chart->setChannelShown(c, true);
    }
    m_chart->sync();
    m_chart->showWholeRecording();
    // The zoom entry and its up-down are put back to 100 to match the whole-recording view.
    scopeEdit->setText(QStringLiteral("100"));
    scopeUpDown->setPosition(100);
    m_chart->setTimeCaption(view.timeCaption, caption("Label23", "(s/div)"));
    m_chart->setErrorCount(view.errorCount);
    // The value boxes only show live readings during a recording, so a loaded file clears them to
    // "0".
    for (QLineEdit* box : valueBoxes)
        box->setText(QStringLiteral("0"));
    setWindowTitle(view.windowCaption);
    // The loaded set-up replaces whatever was typed, so any earlier invalid entry no longer
    // applies before showSetup rewrites the fields.
    m_inputInvalid = false;
    showSetup();
}

void MonitorWindow::saveAs()
{
    if (m_recording || !m_loaded)
        return;
    // In continuous mode only the bitmap type is offered; otherwise the filter index starts at the
    // type of the last remembered file.
    const bool continuous = m_app.options.CntMon;
    FileRequest request;
    request.caption = saveAsButton->text();
    request.folder = m_app.folders.monitorFolder;
    if (continuous) {
        request.filter = caption("SaveFile3", "Monitor Picture(*.bmp)|*.bmp");
        request.filterIndex = ContinuousPictureTypeIndex(m_app.folders.monitorFile);
    } else {
        request.filter = caption("SaveFile1", "Monitor Datas(*.mon)|*.mon|Monitor Datas(*.csv)|*.csv|Monitor "
                                              "Picture(*.bmp)|*.bmp|Monitor Picture(*.jpg)|*.jpg");
        request.filterIndex = MonitorSaveTypeIndex(m_app.folders.monitorFile);
    }
    // With no chooser set, nothing is saved.
    const std::optional<SaveChoice> choice = m_saveChooser ? m_saveChooser(request) : std::nullopt;
    if (!choice || QFileInfo(choice->path).fileName().isEmpty())
        return;
    // The extension follows the chosen filter index, and the writer below is chosen from the
    // resulting path, not from the index.
    const QString path = continuous ? ApplyContinuousPictureExtension(choice->path, choice->filterIndex)
                                    : ApplyMonitorSaveExtension(choice->path, choice->filterIndex);
    RememberMonitorFile(m_app.folders, path);
    const MonitorFileKind kind = MonitorFileKindOf(path);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WriteResult w;
    switch (kind) {
    case MonitorFileKind::Monitor:
        w = WriteMonitorFile(path,
                             MonitorFileFromRecording(m_app.selection, m_setup, m_traces, m_chart->timeCaption(),
                                                      m_chart->errorCount()),
                             m_app.codec);
        // Only a .mon save renames the window: base caption, a space, message 1, then the file
        // name.
        if (w.ok)
            setWindowTitle(m_baseCaption + QLatin1Char(' ') + m_app.store.messages.text(1) + QFileInfo(path).fileName());
        break;
    case MonitorFileKind::Csv:
        w = WriteMonitorCsv(path, MakeMonitorCsvExport(m_app, m_setup, m_catalog, m_chart->errorCount()), m_traces,
                            m_app.codec);
        break;
    // Every other kind is a picture of the chart, labelled with the active channels' item names.
    default:
        w = WriteChartPicture(*m_chart, path, kind, pictureNames());
        break;
    }
    QApplication::restoreOverrideCursor();
    // One warning covers a failure of any of the three writers.
    if (!w.ok)
        m_app.prompter().tell(m_app.store.messages.caption(), w.error, MessageIcon::Warning);
}

void MonitorWindow::print()
{
    // Unlike "Open" and "Save As", printing does not wait for a loaded model; only a running
    // recording blocks it.
    if (m_recording)
        return;
    MonitorReportView view;
    view.timeText = timeText();
    view.zoomText = scopeEdit->text();
    // The level comes from the stored set-up, while the other texts are copied from the entries as
    // shown.
    view.levelText = QString::number(m_setup.trigger.level);
    view.delayText = delayEdit->text();
    for (int c = 0; c < 10; ++c) {
        view.multiplierTexts[size_t(c)] = multiEdits[size_t(c)]->text();
        view.offsetTexts[size_t(c)] = offsetEdits[size_t(c)]->text();
    }
    view.pointCount = m_traces.sampleCount();
    const MonitorReport report =
        BuildMonitorReport(m_app, m_pageSetup->settings(), m_pageSetup->reportComment(), QDateTime::currentDateTime(),
                           m_setup, m_catalog, m_traces, view);
    // The chart is drawn at its on-screen size, and the preview then runs modally.
    const QImage picture = m_chart->toPixmap(m_chart->width(), m_chart->height()).toImage();
    m_preview->prepare(report, picture, m_pageSetup->fontFamily());
    m_preview->exec();
}

} // namespace tarvel::gui
