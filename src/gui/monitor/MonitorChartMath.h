#pragma once

#include <QString>

namespace tarvel::gui {

// The time axis of the chart in samples: five samples make one division and
// the full view is 100 samples wide.
struct AxisRange {
    double min = 0;
    double max = 100;
    double width() const { return max - min; }
    bool operator==(const AxisRange&) const = default;
};

// While recording: once the newest point (at `lastX`) comes within 5 samples
// of the right edge, the view moves so that it stays 5 samples left of the
// edge, keeping a width of 100.
AxisRange ScrollForPoint(const AxisRange& current, double lastX);
// "Zoom" (scope) in per cent that shows 100 samples of `fullRange`.
int ScopeForFullRange(int fullRange);

// The scope entry: `percent` of `fullRange` wide from the current minimum,
// moved left where it would pass the end of the recording.
AxisRange ApplyScope(const AxisRange& current, int percent, int fullRange);
// A click on the chart background with click zoom on: the clicked point moves
// to the centre while the width becomes `percent` of `fullRange`.
AxisRange ClickZoom(const AxisRange& current, int percent, int fullRange, double clickPixel, double centrePixel,
                    double widthPixels);
// "Zoom In" / "Zoom Out": the same without the shift.
AxisRange ZoomAroundCentre(const AxisRange& current, int percent, int fullRange);
// Panning keeps the view within 0..fullRange, its width unchanged.
AxisRange ClampPan(const AxisRange& wanted, int fullRange);
// The mouse wheel: `steps` notches (positive: closer) around the sample under
// the pointer, between 10 % and 100 % of the recording.
AxisRange WheelZoom(const AxisRange& current, double steps, double anchorX, int fullRange);

// The trigger marker, 12 pixels high with its centre 7 pixels below its top,
// on a plot from `top` to `bottom` whose vertical range is 0..maxValue.
int MarkerTopForLevel(int level, int maxValue, int top, int bottom);
// The marker's top dragged to `markerTop` (kept between top - 7 and bottom -
// 7): the level it points at.
int LevelForMarkerTop(int markerTop, int maxValue, int top, int bottom);
int ClampMarkerTop(int markerTop, int top, int bottom);

// Up -> Down -> Both -> Up.
int NextSlope(int slope);
// The next ticked channel after `current` among the first `slotCount`,
// wrapping; `current` when no other is ticked.
int NextTriggerSource(int current, const bool (&ticked)[10], int slotCount);

// The seconds a sample index stands for at `secondsPerDivision`, one decimal.
QString PassedTimeText(int index, double secondsPerDivision);

} // namespace tarvel::gui
