#pragma once

#include "jobs/monitor/MonitorTraces.h"
#include "monitor/MonitorChartMath.h"

#include "monitor/QCustomPlotInclude.h"

#include <array>
#include <atomic>
#include <functional>

namespace tarvel::gui {

class TriggerMarker;

// The monitoring window's chart: ten line graphs over the traces, the time
// axis in samples with a caret under every grid line, the captions drawn on
// the plot, the trigger marker on its left edge and two optional cursors.
//
// It observes the traces: the recording appends on the link thread, the
// chart takes the new points on its own thread in one batch and draws them
// without rebuilding what it already has; a rescale or a point inserted
// before others (the pre-trigger history) rebuilds that trace only.
class MonitorChart : public QCustomPlot, private MonitorTraces::Observer {
    Q_OBJECT
public:
    explicit MonitorChart(MonitorTraces& traces, QWidget* parent = nullptr);
    ~MonitorChart() override;

    MonitorTraces& traces() const { return m_traces; }
    QCPGraph* trace(int channel) const { return m_graphs[size_t(channel)]; }

    void setMaxValue(int maxValue);
    int maxValue() const { return m_maxValue; }
    AxisRange timeRange() const;
    void setTimeRange(const AxisRange& range);
    // The time axis maximum after the last scroll: the end of the recording.
    int fullRange() const { return m_fullRange; }
    void setFullRange(int fullRange) { m_fullRange = qMax(1, fullRange); }
    // 0..fullRange: the whole recording in view.
    void showWholeRecording();

    // The channel whose new points scroll the view.
    void setScrollChannel(int channel) { m_scrollChannel = channel; }
    int scrollChannel() const { return m_scrollChannel; }
    // While recording every mouse press on the chart is ignored.
    void setRecording(bool recording);
    bool recording() const { return m_recording; }
    void setClickZoom(bool on);
    bool clickZoom() const { return m_clickZoom; }

    void setChannelColour(int channel, const QColor& colour);
    void setChannelShown(int channel, bool shown);

    // Captions on the plot.
    void setAlarmText(const QString& text);
    void setTripText(const QString& text);
    void setWaitingText(const QString& text, bool shown);
    void setErrorCount(int count);
    int errorCount() const { return m_errorCount; }
    void setTimeCaption(const QString& value, const QString& unit);
    QString timeCaption() const { return m_timeValue; }
    void setColours(const QColor& background, const QColor& waiting, const QColor& time, const QColor& error);
    QCPItemText* alarmCaption() const { return m_alarm; }
    QCPItemText* tripCaption() const { return m_trip; }
    QCPItemText* waitingCaption() const { return m_waiting; }
    QCPItemText* errorCaption() const { return m_error; }
    QCPItemText* timeCaptionItem() const { return m_time; }

    // The trigger marker: shown while `shown` and its place is on the plot.
    void setTriggerMarker(bool shown, int level);
    TriggerMarker* marker() const { return m_marker; }

    // Two vertical cursors with the time between them and each shown trace's
    // value at both, in a box on the plot; `seconds per division` converts.
    void setCursorsShown(bool shown);
    bool cursorsShown() const { return m_cursorsShown; }
    void setCursorPositions(double first, double second);
    void setSecondsPerDivision(double s) { m_secondsPerDivision = s; updateCursorBox(); }
    // How the cursor box shows a base value of a channel.
    void setValueFormat(std::function<QString(int channel, double value)> format) { m_valueFormat = std::move(format); }
    QString cursorText() const;
    std::array<double, 2> cursorPositions() const { return m_cursorX; }

    // Takes whatever the traces reported since the last call (queued on its
    // own after every change; tests and benchmarks call it directly).
    void sync();
    // The point nearest to a pixel of the plot within a few pixels: its
    // channel and index, or -1.
    int pointAt(const QPoint& pixel, int* channel) const;
    // How often a trace was drawn anew from all its points.
    int rebuilds() const { return m_rebuilds; }

Q_SIGNALS:
    // A click on the background with click zoom on (right button: wider).
    void zoomClicked(bool wider, double pixelX);
    // A click on a trace's point with click zoom off.
    void pointClicked(int channel, int index);
    // The view's width changed by a scroll or the wheel: the scope in per cent.
    void scopeFollowed(int percent);
    // The marker moved (`released`: the drag ended) to a level.
    void markerLevel(int level, bool released);
    void synced();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void tracesCleared() override;
    void pointsAdded(int channel, int first, int count) override;
    void pointsDropped(int channel, int count) override;
    void traceRescaled(int channel) override;
    void scheduleSync();
    void rebuild(int channel);
    void clampPan(const QCPRange& range);
    void placeMarker();
    void updateCursorBox();
    void updateCursorLines();
    QCPItemText* caption(Qt::Alignment align, double rx, double ry, const QMargins& padding);

    MonitorTraces& m_traces;
    std::array<QCPGraph*, MonitorTraces::kChannels> m_graphs{};
    // Set on the recording's thread, taken on the chart's.
    std::array<std::atomic<bool>, MonitorTraces::kChannels> m_rebuild{};
    std::atomic<bool> m_cleared{false};
    std::atomic<bool> m_syncQueued{false};

    int m_rebuilds = 0;
    int m_maxValue = 100;
    int m_fullRange = 100;
    int m_scrollChannel = 0;
    bool m_recording = false;
    bool m_clickZoom = false;
    bool m_clampingPan = false;
    QPoint m_pressPos;
    bool m_pressed = false;

    QCPItemText* m_alarm = nullptr;
    QCPItemText* m_trip = nullptr;
    QCPItemText* m_waiting = nullptr;
    QCPItemText* m_error = nullptr;
    QCPItemText* m_time = nullptr;
    QString m_timeValue;
    QString m_timeUnit;
    int m_errorCount = 0;

    TriggerMarker* m_marker = nullptr;
    bool m_markerShown = false;
    int m_markerLevel = 0;

    bool m_cursorsShown = false;
    std::array<double, 2> m_cursorX{25, 75};
    std::array<QCPItemStraightLine*, 2> m_cursorLines{};
    QCPItemText* m_cursorBox = nullptr;
    int m_draggedCursor = -1;
    double m_secondsPerDivision = 25;
    std::function<QString(int, double)> m_valueFormat;
};

// The marker on the chart's left edge: dragged up and down it sets the level.
class TriggerMarker : public QWidget {
    Q_OBJECT
public:
    explicit TriggerMarker(QWidget* parent = nullptr);

Q_SIGNALS:
    void dragged(int top, bool released);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_grabOffset = -1;
};

} // namespace tarvel::gui
