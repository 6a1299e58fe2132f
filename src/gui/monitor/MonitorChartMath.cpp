/*
 * Stateless arithmetic for the monitor chart's time axis and trigger marker: following new points,
 * turning widths into scope per cents, zooming by scope, click or wheel, keeping a pan inside
 * 0..fullRange, turning marker pixels into levels and back, and cycling slope and trigger-source
 * choices.
 */
#include "monitor/MonitorChartMath.h"

#include <QtGlobal>

#include <cmath>

namespace tarvel::gui {

AxisRange ScrollForPoint(const AxisRange& current, double lastX)
{
    // Example: view 0..100 with last point 97 gives 2..102.
    if (lastX <= current.max - 5)
        return current;
    AxisRange r;
    r.max = lastX + 5;
    r.min = r.max - 100;
    return r;
}

int ScopeForFullRange(int fullRange)
{
    if (fullRange <= 0)
        return 100;
    return qRound(100.0 / fullRange * 100);
}

AxisRange ApplyScope(const AxisRange& current, int percent, int fullRange)
{
    // Integer width from the left edge, slid back at the end: 50% of 200 from 150 gives 100..200.
    const int w = percent * fullRange / 100;
    AxisRange r{current.min, current.min + w};
    if (r.max > fullRange) {
        r.max = fullRange;
        r.min = r.max - w;
    }
    return r;
}

namespace {

AxisRange zoomed(const AxisRange& current, int percent, int fullRange, int shift)
{
    const int wOld = int(current.width());
    AxisRange r = current;
    r.max += shift;
    const int w = percent * fullRange / 100;
    // Half the width change goes on each side: old width 100, new 60 gives h = -20, so 0..100
    // becomes 20..80.
    const int h = (w - wOld) / 2; // truncated toward zero
    r.max += h;
    if (fullRange >= r.max) {
        r.min += shift;
        r.min -= h;
        if (r.min < 0) {
            r.min = 0;
            r.max = w;
        }
    } else {
        r.max = fullRange;
        r.min = r.max - w;
    }
    return r;
}

} // namespace

AxisRange ClickZoom(const AxisRange& current, int percent, int fullRange, double clickPixel, double centrePixel,
                    double widthPixels)
{
    const int wOld = int(current.width());
    // Example: width 100 with a click 50 pixels right of centre on a 400-pixel plot gives shift
    // int(12.5) = 12.
    const int shift = widthPixels > 0 ? int(wOld * (clickPixel - centrePixel) / widthPixels) : 0;
    return zoomed(current, percent, fullRange, shift);
}

AxisRange ZoomAroundCentre(const AxisRange& current, int percent, int fullRange)
{
    return zoomed(current, percent, fullRange, 0);
}

AxisRange ClampPan(const AxisRange& wanted, int fullRange)
{
    AxisRange r = wanted;
    // Example: -10..40 with full range 200 gives 0..50.
    const double w = qMin(wanted.width(), double(qMax(fullRange, 1)));
    if (r.min < 0) {
        r.min = 0;
        r.max = w;
    }
    if (r.max > fullRange) {
        r.max = fullRange;
        r.min = qMax(0.0, r.max - w);
    }
    return r;
}

AxisRange WheelZoom(const AxisRange& current, double steps, double anchorX, int fullRange)
{
    const double full = qMax(fullRange, 1);
    const double w = qBound(full * 0.1, current.width() * std::pow(0.85, steps), full);
    // Share keeps the anchor at the same fraction of the view, and the width stays within 10% to
    // 100% of the full range.
    const double share = current.width() > 0 ? (anchorX - current.min) / current.width() : 0.5;
    AxisRange r;
    r.min = anchorX - share * w;
    r.max = r.min + w;
    return ClampPan(r, fullRange);
}

int MarkerTopForLevel(int level, int maxValue, int top, int bottom)
{
    const int height = bottom - top;
    const int m = qMax(maxValue, 1);
    // Level 0 puts the tip, 7 pixels below the top, on the bottom line.
    const int markerTop = bottom - int(double(level) / m * height) - 7;
    return qMin(markerTop, bottom - 7);
}

int ClampMarkerTop(int markerTop, int top, int bottom)
{
    return qBound(top - 7, markerTop, bottom - 7);
}

int LevelForMarkerTop(int markerTop, int maxValue, int top, int bottom)
{
    const int t = ClampMarkerTop(markerTop, top, bottom);
    const int halfHeight = qMax((bottom - top) / 2, 1);
    const int centre = top + (bottom - top) / 2;
    const int halfMax = maxValue / 2;
    // Example: plot 0..200, maximum 100, tip at 50 gives 50 - (50 - 100) * 50 / 100 = 75.
    const int level = halfMax - (t + 7 - centre) * halfMax / halfHeight;
    return qBound(0, level, maxValue);
}

int NextSlope(int slope)
{
    return (qBound(0, slope, 2) + 1) % 3;
}

int NextTriggerSource(int current, const bool (&ticked)[10], int slotCount)
{
    const int n = qBound(1, slotCount, 10);
    for (int step = 1; step <= n; ++step) {
        // The next ticked slot after current, wrapping around; current is tried last and is
        // returned if none is ticked.
        const int c = (current + step) % n;
        if (ticked[c])
            return c;
    }
    return current;
}

QString PassedTimeText(int index, double secondsPerDivision)
{
    return QString::number(index * secondsPerDivision * 0.2, 'f', 1);
}

} // namespace tarvel::gui
