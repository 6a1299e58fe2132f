/*
 * Draws the monitor traces on a QCustomPlot and handles the view: panning, wheel and click zoom,
 * plot captions, a draggable trigger marker and two measuring cursors. Observer callbacks arrive
 * on the recording's thread and only set atomic flags and queue one sync on the chart's thread.
 * Sync copies only new points into each graph, rebuilds a trace from all its points when it is
 * flagged or has shrunk, then scrolls the view to follow the scroll channel. clampPan keeps user
 * pans inside 0..fullRange, and setTimeRange bypasses it through m_clampingPan. While recording,
 * mouse input is swallowed and nothing is dragged or picked.
 */
#include "monitor/MonitorChart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace tarvel::gui {

namespace {

// Every label of the time axis is a caret under its grid line: the axis
// counts samples, which mean nothing to the reader; the time per division does.
class CaretTicker : public QCPAxisTickerFixed {
protected:
    // The tick value, locale and precision are ignored, so every tick shows the same caret.
    QString getTickLabel(double, const QLocale&, QChar, int) override { return QStringLiteral("^"); }
};

const QColor kGrid(192, 192, 192);
constexpr int kClickSlop = 3;   // pixels a click may move and stay a click
constexpr int kPickPixels = 6;  // how near a trace point a click must be

} // namespace

MonitorChart::MonitorChart(MonitorTraces& traces, QWidget* parent) : QCustomPlot(parent), m_traces(traces)
{
    setObjectName(QStringLiteral("monitorChart"));
    // Starts with no trace marked for rebuilding, before the observer registration at the end lets
    // callbacks set these flags.
    for (auto& f : m_rebuild)
        f = false;
    legend->setVisible(false);
    xAxis2->setVisible(false);
    yAxis2->setVisible(false);
    auto ticker = QSharedPointer<CaretTicker>::create();
    ticker->setTickStep(5);
    ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
    xAxis->setTicker(ticker);
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->grid()->setPen(QPen(kGrid, 0, Qt::SolidLine));
        axis->grid()->setZeroLinePen(QPen(kGrid, 0, Qt::SolidLine));
    }
    // The initial view 0..100 matches the initial m_fullRange, and the y range matches m_maxValue.
    xAxis->setRange(0, 100);
    yAxis->setRange(0, m_maxValue);
    // Only horizontal drag is left to the plot; its own zoom is off in both directions because
    // wheelEvent zooms through WheelZoom.
    setInteractions(QCP::iRangeDrag);
    axisRect()->setRangeDrag(Qt::Horizontal);
    axisRect()->setRangeZoom(Qt::Orientations());
    // Long traces draw faster without smoothing; the picture stays the same shape.
    setNotAntialiasedElements(QCP::aePlottables);
    setPlottingHint(QCP::phFastPolylines, true);

    for (int c = 0; c < MonitorTraces::kChannels; ++c) {
        QCPGraph* g = addGraph();
        g->setName(QStringLiteral("CH%1").arg(c + 1));
        // Graphs cannot be selected, so a click on a point reaches pointAt in mouseReleaseEvent
        // instead of changing a selection.
        g->setSelectable(QCP::stNone);
        g->removeFromLegend();
        // m_graphs is indexed by channel, and the names run CH1, CH2 and so on.
        m_graphs[size_t(c)] = g;
    }

    // Coordinates are fractions of the plot area and the margins are pixel padding, so the trip
    // caption sits 17 pixels below the alarm at the top left.
    m_alarm = caption(Qt::AlignLeft | Qt::AlignTop, 0, 0, QMargins(5, 5, 0, 0));
    m_alarm->setColor(Qt::red);
    m_trip = caption(Qt::AlignLeft | Qt::AlignTop, 0, 0, QMargins(5, 22, 0, 0));
    m_trip->setColor(Qt::red);
    QFont bold = font();
    bold.setBold(true);
    m_trip->setFont(bold);
    m_waiting = caption(Qt::AlignHCenter | Qt::AlignTop, 0.5, 0, QMargins(0, 5, 0, 0));
    QFont italic = font();
    italic.setItalic(true);
    m_waiting->setFont(italic);
    m_waiting->setVisible(false);
    m_error = caption(Qt::AlignRight | Qt::AlignTop, 1, 0, QMargins(0, 5, 5, 0));
    m_error->setVisible(false);
    m_time = caption(Qt::AlignRight | Qt::AlignBottom, 1, 1, QMargins(0, 0, 5, 4));

    // Two dashed vertical cursor lines, hidden until setCursorsShown.
    for (int i = 0; i < 2; ++i) {
        auto* line = new QCPItemStraightLine(this);
        line->setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
        line->setVisible(false);
        m_cursorLines[size_t(i)] = line;
    }
    m_cursorBox = caption(Qt::AlignLeft | Qt::AlignTop, 0, 0, QMargins(6, 4, 6, 4));
    // 2% in from the left and 12% down, below the alarm and trip captions.
    m_cursorBox->position->setCoords(0.02, 0.12);
    m_cursorBox->setBrush(QBrush(QColor(255, 255, 255, 225)));
    m_cursorBox->setPen(QPen(QColor(120, 120, 120)));
    m_cursorBox->setTextAlignment(Qt::AlignLeft);
    m_cursorBox->setVisible(false);

    // The marker is a child widget, not a plot item, so placeMarker moves it in widget pixels.
    m_marker = new TriggerMarker(this);
    m_marker->hide();
    // During a drag the top is clamped to the plot's span, only the vertical position changes, and
    // the level under the arrow tip is emitted, with released set once at the end.
    connect(m_marker, &TriggerMarker::dragged, this, [this](int top, bool released) {
        const QRect plot = axisRect()->rect();
        const int t = ClampMarkerTop(top, plot.top(), plot.bottom());
        m_marker->move(m_marker->x(), t);
        const int level = LevelForMarkerTop(t, m_maxValue, plot.top(), plot.bottom());
        m_marker->setToolTip(QString::number(level));
        Q_EMIT markerLevel(level, released);
    });
    // clampPan may call setRange again, which emits rangeChanged again; m_clampingPan stops that
    // second call from clamping.
    connect(xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, &MonitorChart::clampPan);
    // After each layout pass the plot area may have moved, so the marker is placed again.
    connect(this, &QCustomPlot::afterLayout, this, &MonitorChart::placeMarker);
    connect(xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this] { updateCursorBox(); });

    // Registered only after every graph exists, because any callback can queue a sync that reads
    // them.
    m_traces.addObserver(this);
}

MonitorChart::~MonitorChart()
{
    // Unregistering here stops the traces from calling into a destroyed chart.
    m_traces.removeObserver(this);
}

// A text item placed at a fraction of the plot area, with (0,0) at the top left and (1,1) at the
// bottom right; the alignment picks which corner of the text sits there, and it starts empty and
// clipped to the plot.
QCPItemText* MonitorChart::caption(Qt::Alignment align, double rx, double ry, const QMargins& padding)
{
    auto* text = new QCPItemText(this);
    text->position->setType(QCPItemPosition::ptAxisRectRatio);
    text->position->setCoords(rx, ry);
    text->setPositionAlignment(align);
    text->setPadding(padding);
    text->setClipToAxisRect(true);
    text->setText(QString());
    return text;
}

// Observer: the recording's thread -------------------------------------------

void MonitorChart::scheduleSync()
{
    // exchange returns the previous value, so only the first report after a sync queues one; for
    // example 50 pointsAdded calls before the chart's thread runs give a single sync.
    if (!m_syncQueued.exchange(true))
        QMetaObject::invokeMethod(this, &MonitorChart::sync, Qt::QueuedConnection);
}

void MonitorChart::tracesCleared()
{
    m_cleared = true;
    scheduleSync();
}

void MonitorChart::pointsAdded(int channel, int first, int count)
{
    (void)count;
    // A point before the ones drawn shifts them: that trace is drawn anew.
    if (first < m_traces.size(channel) - 1)
        m_rebuild[size_t(channel)] = true;
    scheduleSync();
}

void MonitorChart::pointsDropped(int channel, int count)
{
    (void)count;
    // Any drop marks the trace for a full rebuild instead of removing points from the graph.
    m_rebuild[size_t(channel)] = true;
    scheduleSync();
}

void MonitorChart::traceRescaled(int channel)
{
    // Rescaled values change every point's y, so the whole trace is redrawn.
    m_rebuild[size_t(channel)] = true;
    scheduleSync();
}

// The chart's thread ----------------------------------------------------------

void MonitorChart::rebuild(int channel)
{
    ++m_rebuilds;
    // Fetches all of the trace's points and replaces the graph data; the true flag tells
    // QCustomPlot the keys are already sorted, so it does not sort them again.
    const QList<QPointF> points = m_traces.chartPoints(channel, 0, m_traces.size(channel));
    QVector<double> keys, values;
    keys.reserve(points.size());
    values.reserve(points.size());
    for (const QPointF& p : points) {
        keys.append(p.x());
        values.append(p.y());
    }
    m_graphs[size_t(channel)]->setData(keys, values, true);
}

void MonitorChart::sync()
{
    // Cleared first, so a change reported while this sync runs queues another sync instead of
    // being lost.
    m_syncQueued = false;
    // After the graphs are emptied, the loop below sees zero drawn points and copies everything
    // the traces now hold.
    if (m_cleared.exchange(false)) {
        for (QCPGraph* g : m_graphs)
            g->data()->clear();
    }
    // The key of the scroll channel's last drawn point before this batch (channel clamped to
    // 0..9), or -1 when its graph is empty; the view scrolls only if a new point lies beyond it.
    const double lastBefore = m_graphs[size_t(qBound(0, m_scrollChannel, 9))]->data()->isEmpty()
        ? -1
        : (m_graphs[size_t(qBound(0, m_scrollChannel, 9))]->data()->constEnd() - 1)->key;
    for (int c = 0; c < MonitorTraces::kChannels; ++c) {
        QCPGraph* g = m_graphs[size_t(c)];
        // A flagged trace is rebuilt, and continue skips the count comparison.
        if (m_rebuild[size_t(c)].exchange(false)) {
            rebuild(c);
            continue;
        }
        const int have = g->data()->size();
        const int now = m_traces.size(c);
        // The drawn points are taken as a prefix of the trace: fewer in the trace means a rebuild,
        // more means only the tail from index `have` is copied, for example 40 drawn and 43 now
        // gives chartPoints(c, 40, 3).
        if (now < have) {
            rebuild(c);
        } else if (now > have) {
            const QList<QPointF> points = m_traces.chartPoints(c, have, now - have);
            QVector<double> keys, values;
            keys.reserve(points.size());
            values.reserve(points.size());
            for (const QPointF& p : points) {
                keys.append(p.x());
                values.append(p.y());
            }
            g->addData(keys, values, true);
        }
    }
    const int sc = qBound(0, m_scrollChannel, 9);
    const double last = m_traces.lastX(sc);
    // Example: view 0..100 and last point 96 give 1..101, so m_fullRange becomes 101 and
    // scopeFollowed reports qRound(100 / 101 * 100) = 99.
    if (last > lastBefore && last >= 0) {
        const AxisRange r = ScrollForPoint(timeRange(), last);
        if (!(r == timeRange())) {
            m_fullRange = qMax(1, int(r.max));
            setTimeRange(r);
            Q_EMIT scopeFollowed(ScopeForFullRange(m_fullRange));
        }
    }
    updateCursorBox();
    // While recording, the replot is queued, so several syncs before the next event-loop pass are
    // drawn once.
    replot(m_recording ? QCustomPlot::rpQueuedReplot : QCustomPlot::rpRefreshHint);
    Q_EMIT synced();
}

// View -------------------------------------------------------------------------

void MonitorChart::setMaxValue(int maxValue)
{
    m_maxValue = maxValue;
    yAxis->setRange(0, maxValue);
    // The marker's pixel position depends on the maximum, so it is placed again.
    placeMarker();
    replot();
}

AxisRange MonitorChart::timeRange() const
{
    return {xAxis->range().lower, xAxis->range().upper};
}

void MonitorChart::setTimeRange(const AxisRange& range)
{
    // The guard makes clampPan return at once, so the range given here is applied as it is.
    m_clampingPan = true;
    xAxis->setRange(range.min, range.max);
    m_clampingPan = false;
    replot(QCustomPlot::rpQueuedReplot);
}

void MonitorChart::showWholeRecording()
{
    setTimeRange({0, double(m_fullRange)});
}

void MonitorChart::clampPan(const QCPRange& range)
{
    // Re-entered from the setRange below and from setTimeRange; both set the guard.
    if (m_clampingPan)
        return;
    const AxisRange wanted{range.lower, range.upper};
    // The width is kept and the range is moved back inside 0..fullRange (see ClampPan).
    const AxisRange allowed = ClampPan(wanted, m_fullRange);
    if (!(allowed == wanted)) {
        m_clampingPan = true;
        xAxis->setRange(allowed.min, allowed.max);
        m_clampingPan = false;
    }
}

void MonitorChart::setRecording(bool recording)
{
    m_recording = recording;
    // Dragging is off while recording, and clearing m_pressed makes a later release without a new
    // press be ignored.
    setInteraction(QCP::iRangeDrag, !recording);
    if (recording)
        m_pressed = false;
}

void MonitorChart::setClickZoom(bool on)
{
    m_clickZoom = on;
    if (!on) {
        // Click zoom off brings back the inherited cursor.
        unsetCursor();
        return;
    }
    // A magnifier: the click zooms around where it points.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(255, 255, 255, 180));
    p.drawEllipse(QRectF(2, 2, 13, 13));
    p.drawLine(QPointF(13, 13), QPointF(21, 21));
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(5.5, 8.5), QPointF(11.5, 8.5));
    p.drawLine(QPointF(8.5, 5.5), QPointF(8.5, 11.5));
    p.end();
    // The hotspot (8, 8) lies at the centre of the lens circle, so the zoom point is where the
    // lens points.
    setCursor(QCursor(pm, 8, 8));
}

void MonitorChart::setChannelColour(int channel, const QColor& colour)
{
    m_graphs[size_t(channel)]->setPen(QPen(colour, 1));
    replot(QCustomPlot::rpQueuedReplot);
}

void MonitorChart::setChannelShown(int channel, bool shown)
{
    // A hidden graph is also skipped by cursorText and pointAt.
    m_graphs[size_t(channel)]->setVisible(shown);
    updateCursorBox();
    replot(QCustomPlot::rpQueuedReplot);
}

// Captions -----------------------------------------------------------------------

void MonitorChart::setAlarmText(const QString& text)
{
    m_alarm->setText(text);
    replot(QCustomPlot::rpQueuedReplot);
}

void MonitorChart::setTripText(const QString& text)
{
    m_trip->setText(text);
    replot(QCustomPlot::rpQueuedReplot);
}

void MonitorChart::setWaitingText(const QString& text, bool shown)
{
    m_waiting->setText(text);
    m_waiting->setVisible(shown);
    replot(QCustomPlot::rpQueuedReplot);
}

void MonitorChart::setErrorCount(int count)
{
    m_errorCount = count;
    m_error->setText(QStringLiteral("Err.:") + QString::number(count));
    // The error caption appears only once the count is above zero.
    m_error->setVisible(count > 0);
    replot(QCustomPlot::rpQueuedReplot);
}

void MonitorChart::setTimeCaption(const QString& value, const QString& unit)
{
    m_timeValue = value;
    m_timeUnit = unit;
    // An empty value clears the caption whatever the unit.
    m_time->setText(value.isEmpty() ? QString() : value + QLatin1Char(' ') + unit);
    replot(QCustomPlot::rpQueuedReplot);
}

void MonitorChart::setColours(const QColor& background, const QColor& waiting, const QColor& time,
                              const QColor& error)
{
    setBackground(QBrush(background));
    axisRect()->setBackground(QBrush(background));
    m_waiting->setColor(waiting);
    m_time->setColor(time);
    m_error->setColor(error);
    replot(QCustomPlot::rpQueuedReplot);
}

// Trigger marker --------------------------------------------------------------------

void MonitorChart::setTriggerMarker(bool shown, int level)
{
    m_markerShown = shown;
    m_markerLevel = level;
    m_marker->setToolTip(QString::number(level));
    placeMarker();
}

void MonitorChart::placeMarker()
{
    const QRect plot = axisRect()->rect();
    // The plot area can have zero height before the first layout; then the marker is hidden.
    if (plot.height() <= 0) {
        m_marker->hide();
        return;
    }
    const int top = MarkerTopForLevel(m_markerLevel, m_maxValue, plot.top(), plot.bottom());
    // The marker is placed just left of the plot area but never left of the widget's edge.
    m_marker->move(qMax(0, plot.left() - m_marker->width()), top);
    // The arrow tip is 7 pixels below the marker's top, so a level above the maximum puts the tip
    // above the plot and hides the marker.
    m_marker->setVisible(m_markerShown && top >= plot.top() - 7);
}

void MonitorChart::resizeEvent(QResizeEvent* event)
{
    // The base class lays the plot out anew first, so the marker is placed from the new plot area.
    QCustomPlot::resizeEvent(event);
    placeMarker();
}

// Cursors ---------------------------------------------------------------------------

void MonitorChart::setCursorsShown(bool shown)
{
    m_cursorsShown = shown;
    if (shown) {
        const AxisRange r = timeRange();
        // Shown cursors start at the thirds of the view: view 0..90 puts them at 30 and 60.
        setCursorPositions(r.min + r.width() / 3, r.min + r.width() * 2 / 3);
    }
    for (QCPItemStraightLine* l : m_cursorLines)
        l->setVisible(shown);
    m_cursorBox->setVisible(shown);
    updateCursorBox();
    replot(QCustomPlot::rpQueuedReplot);
}

void MonitorChart::setCursorPositions(double first, double second)
{
    // Rounded to whole samples, so cursorText's exact key search can hit a point.
    m_cursorX = {std::round(first), std::round(second)};
    updateCursorLines();
    updateCursorBox();
    replot(QCustomPlot::rpQueuedReplot);
}

void MonitorChart::updateCursorLines()
{
    for (int i = 0; i < 2; ++i) {
        // Two points at the same x give an endless vertical line; y 0 and 1 only need to differ.
        m_cursorLines[size_t(i)]->point1->setCoords(m_cursorX[size_t(i)], 0);
        m_cursorLines[size_t(i)]->point2->setCoords(m_cursorX[size_t(i)], 1);
    }
}

QString MonitorChart::cursorText() const
{
    // Five samples make a division: cursors at 25 and 75 with 25 s per division give 50 * 25 * 0.2
    // = 250, shown as "Δt = 250.00 s".
    const double dt = std::abs(m_cursorX[1] - m_cursorX[0]) * m_secondsPerDivision * 0.2;
    QStringList lines;
    lines << QStringLiteral("\u0394t = %1 s").arg(QString::number(dt, 'f', 2));
    for (int c = 0; c < MonitorTraces::kChannels; ++c) {
        if (!m_graphs[size_t(c)]->visible() || m_traces.size(c) == 0)
            continue;
        QStringList values;
        for (double x : m_cursorX) {
            // The point at that sample; none where the trace has no point there.
            const int n = m_traces.size(c);
            // A binary search that needs the trace's points in ascending x and an exact key match;
            // otherwise the value shows as "-".
            int lo = 0, hi = n - 1, found = -1;
            while (lo <= hi) {
                const int mid = (lo + hi) / 2;
                const double px = m_traces.point(c, mid).x;
                if (px == x) {
                    found = mid;
                    break;
                }
                if (px < x)
                    lo = mid + 1;
                else
                    hi = mid - 1;
            }
            if (found < 0) {
                values << QStringLiteral("-");
                continue;
            }
            const double v = m_traces.point(c, found).value;
            // Without a format set, the raw value is shown to six significant digits.
            values << (m_valueFormat ? m_valueFormat(c, v) : QString::number(v, 'g', 6));
        }
        lines << QStringLiteral("CH%1: %2 / %3").arg(c + 1).arg(values.value(0), values.value(1));
    }
    return lines.join(QLatin1Char('\n'));
}

void MonitorChart::updateCursorBox()
{
    // While the cursors are hidden the text is not built; setCursorsShown refreshes it when they
    // appear.
    if (!m_cursorsShown || !m_cursorBox)
        return;
    m_cursorBox->setText(cursorText());
}

// Mouse -------------------------------------------------------------------------------

int MonitorChart::pointAt(const QPoint& pixel, int* channel) const
{
    // The limit starts just above kPickPixels, so only points within about 6 pixels can win; the
    // nearest over all visible channels is kept.
    double best = kPickPixels + 0.5;
    int bestIndex = -1;
    for (int c = 0; c < MonitorTraces::kChannels; ++c) {
        QCPGraph* g = m_graphs[size_t(c)];
        if (!g->visible() || g->data()->isEmpty())
            continue;
        const double key = xAxis->pixelToCoord(pixel.x());
        // Candidates: the points within the pick distance left and right.
        const double span = std::abs(xAxis->pixelToCoord(pixel.x() + kPickPixels) - key) + 1;
        auto it = g->data()->findBegin(key - span, false);
        const auto end = g->data()->findEnd(key + span, false);
        for (; it != end; ++it) {
            const QPointF p(xAxis->coordToPixel(it->key), yAxis->coordToPixel(it->value));
            const double d = std::hypot(p.x() - pixel.x(), p.y() - pixel.y());
            if (d < best) {
                best = d;
                // The index is the point's position in that graph's data; channel is written only
                // when a nearer point is found, so it stays as given when nothing is picked.
                bestIndex = int(it - g->data()->constBegin());
                if (channel)
                    *channel = c;
            }
        }
    }
    return bestIndex;
}

void MonitorChart::mousePressEvent(QMouseEvent* event)
{
    if (m_recording) {
        // Accepted so the press goes no further, and no drag or click starts.
        event->accept();
        return;
    }
    m_pressed = true;
    m_pressPos = event->pos();
    m_draggedCursor = -1;
    if (m_cursorsShown && event->button() == Qt::LeftButton) {
        for (int i = 0; i < 2; ++i) {
            // A left press within 4 pixels of a cursor line drags that cursor, and the plot's
            // range drag is off until release so the view does not pan as well.
            if (std::abs(xAxis->coordToPixel(m_cursorX[size_t(i)]) - event->pos().x()) <= 4) {
                m_draggedCursor = i;
                setInteraction(QCP::iRangeDrag, false);
                event->accept();
                return;
            }
        }
    }
    // Any other press goes to QCustomPlot, which may start a horizontal range drag.
    QCustomPlot::mousePressEvent(event);
}

void MonitorChart::mouseMoveEvent(QMouseEvent* event)
{
    if (m_recording)
        return;
    if (m_draggedCursor >= 0) {
        std::array<double, 2> x = m_cursorX;
        // The dragged cursor stays within the visible range; setCursorPositions rounds it to a
        // sample.
        x[size_t(m_draggedCursor)] = qBound(timeRange().min, xAxis->pixelToCoord(event->pos().x()), timeRange().max);
        setCursorPositions(x[0], x[1]);
        return;
    }
    QCustomPlot::mouseMoveEvent(event);
}

void MonitorChart::mouseReleaseEvent(QMouseEvent* event)
{
    // A release without a recorded press, for example one pressed while recording, is ignored.
    if (m_recording || !m_pressed) {
        event->accept();
        return;
    }
    m_pressed = false;
    if (m_draggedCursor >= 0) {
        m_draggedCursor = -1;
        // Ending a cursor drag turns range drag back on, and the release never counts as a click.
        setInteraction(QCP::iRangeDrag, true);
        return;
    }
    // A move of at most 3 pixels in Manhattan distance still counts as a click; the base class
    // still gets the release so a range drag ends.
    const bool click = (event->pos() - m_pressPos).manhattanLength() <= kClickSlop;
    QCustomPlot::mouseReleaseEvent(event);
    if (!click || !axisRect()->rect().contains(event->pos()))
        return;
    if (m_clickZoom) {
        // The caller turns the pixel into a new range; the right button asks for a wider view.
        Q_EMIT zoomClicked(event->button() == Qt::RightButton, event->pos().x());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    int channel = -1;
    const int index = pointAt(event->pos(), &channel);
    if (index >= 0)
        Q_EMIT pointClicked(channel, index);
}

void MonitorChart::wheelEvent(QWheelEvent* event)
{
    if (m_recording) {
        event->accept();
        return;
    }
    // One wheel notch is 120 units; a positive step narrows the view by WheelZoom's factor of 0.85
    // per step.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    const double anchor = xAxis->pixelToCoord(event->position().x());
    const AxisRange r = WheelZoom(timeRange(), steps, anchor, m_fullRange);
    setTimeRange(r);
    // The new width as a per cent of the full range, kept in 10..100: width 85 of 200 gives
    // qRound(42.5) = 43.
    Q_EMIT scopeFollowed(qBound(10, qRound(r.width() * 100 / m_fullRange), 100));
    event->accept();
}

// TriggerMarker ---------------------------------------------------------------------

TriggerMarker::TriggerMarker(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("triggerMarker"));
    setFixedSize(18, 12);
    // The vertical split cursor shows that the marker only moves up and down.
    setCursor(Qt::SplitVCursor);
}

void TriggerMarker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 0, 0));
    // An arrow pointing at the level: its tip 7 pixels below the top.
    const QPointF tip(17, 7);
    p.drawPolygon(QPolygonF({QPointF(1, 1.5), tip, QPointF(1, 11.5)}));
}

void TriggerMarker::mousePressEvent(QMouseEvent* event)
{
    // Remembers where within the marker it was grabbed, so dragging keeps that offset; -1 means no
    // drag, and other buttons do not start one.
    if (event->button() == Qt::LeftButton)
        m_grabOffset = event->pos().y();
}

void TriggerMarker::mouseMoveEvent(QMouseEvent* event)
{
    if (m_grabOffset < 0)
        return;
    // The marker top the drag asks for, in the chart's coordinates; the chart clamps it and moves
    // the marker.
    Q_EMIT dragged(mapToParent(event->pos()).y() - m_grabOffset, false);
}

void TriggerMarker::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_grabOffset < 0)
        return;
    const int top = mapToParent(event->pos()).y() - m_grabOffset;
    // Reset before emitting, so later moves without a press do nothing.
    m_grabOffset = -1;
    Q_EMIT dragged(top, true);
}

} // namespace tarvel::gui
