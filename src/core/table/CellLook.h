#pragma once

#include <QtGlobal>

namespace tarvel {

struct EnvironmentOptions;
struct ParameterDefinition;
struct ParameterState;

// How one cell of the parameter table is drawn, without any drawing library:
// colours are 0xRRGGBB, or a role the view takes from its own palette.
struct CellLook {
    enum class Background { Fixed, Colour };
    enum class Text { Default, Colour, HighlightedText };
    enum class Align { Left, Centre, Right };

    Background background = Background::Fixed;
    quint32 backgroundRgb = 0;
    Text text = Text::Default;
    quint32 textRgb = 0;
    bool bold = false;
    Align align = Align::Centre;
};

constexpr quint32 kSelectedCellRgb = 0x0000A0; // dark blue
constexpr quint32 kSelectValueRgb = 0x0000FF;  // a value marked by Select
constexpr quint32 kFlagNeverExportRgb = 0xFF0000;
constexpr quint32 kSilverRgb = 0xC0C0C0;
constexpr quint32 kWhiteRgb = 0xFFFFFF;

// Options keep colours as blue * 65536 + green * 256 + red.
quint32 RgbOfStoredColour(int stored);

// The look of data cell (column, selected) of the parameter with these rows.
CellLook DataCellLook(const ParameterDefinition& def, const ParameterState& value, int column, bool selected,
                      const EnvironmentOptions& options);
// Header cells and the alignment of each column.
CellLook HeaderCellLook();
CellLook::Align ColumnAlignment(int column);

} // namespace tarvel
