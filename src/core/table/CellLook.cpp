/*
 * Decides the background, text colour, weight and alignment of a table cell from the parameter's
 * Flag, its state marks and the colour options, leaving all drawing to the view. Rules are applied
 * in sequence, so a later rule overrides an earlier one.
 */
#include "table/CellLook.h"

#include "settings/EnvironmentOptions.h"
#include "store/ParameterRows.h"

namespace tarvel {

quint32 RgbOfStoredColour(int stored)
{
    const quint32 v = quint32(stored) & 0xFFFFFF;
    // The red and blue bytes are swapped and any bits above 24 are dropped: a stored 0x0000FF
    // (red) becomes 0xFF0000.
    return (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF);
}

CellLook::Align ColumnAlignment(int column)
{
    switch (column) {
    // Following the row text order: the name is left-aligned, the limits and unit are
    // right-aligned, and every other column is centred.
    case 2: return CellLook::Align::Left;
    case 4:
    case 5:
    case 6: return CellLook::Align::Right;
    default: return CellLook::Align::Centre;
    }
}

CellLook HeaderCellLook()
{
    return CellLook{};
}

CellLook DataCellLook(const ParameterDefinition& def, const ParameterState& value, int column, bool selected,
                      const EnvironmentOptions& options)
{
    CellLook look;
    look.align = ColumnAlignment(column);
    // Column 0, the title, keeps the fixed background; the value column uses the cell colour, or
    // the select colour when marked.
    if (column == 3) {
        look.background = CellLook::Background::Colour;
        look.backgroundRgb = value.SelectIndex ? kSelectValueRgb : RgbOfStoredColour(options.PCellC);
    } else if (column > 0) {
        look.background = CellLook::Background::Colour;
        look.backgroundRgb = RgbOfStoredColour(options.PBackC);
    }
    if (column > 0) {
        // Only Flag "1" (red) and "2" (silver) change the text colour; any other Flag keeps the
        // default.
        if (def.Flag == QLatin1String("1")) {
            look.text = CellLook::Text::Colour;
            look.textRgb = kFlagNeverExportRgb;
        } else if (def.Flag == QLatin1String("2")) {
            look.text = CellLook::Text::Colour;
            look.textRgb = kSilverRgb;
        }
    }
    if (column == 3) {
        look.bold = value.WriteIndex;
        // Later rules win: a failed transfer shows over the flag colour, the select mark over both.
        if (value.CommErrIndex) {
            look.text = CellLook::Text::Colour;
            look.textRgb = kSilverRgb;
        }
        if (value.SelectIndex) {
            look.text = CellLook::Text::Colour;
            look.textRgb = kWhiteRgb;
        }
    }
    // A selected cell overrides background and text colour, but keeps bold and alignment.
    if (selected) {
        look.background = CellLook::Background::Colour;
        look.backgroundRgb = kSelectedCellRgb;
        look.text = CellLook::Text::HighlightedText;
    }
    return look;
}

} // namespace tarvel
