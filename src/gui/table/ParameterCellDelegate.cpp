/*
 * Paints each parameter-table cell from a CellLook worked out by DataCellLook. The look comes from
 * the row's parameter definition and marks, the column, the selection and the options. It supplies
 * the background, the text colour, the bold type and the alignment. The text is the table editor's
 * cell text on one line, elided when it is too wide.
 */
#include "table/ParameterCellDelegate.h"

#include "app/AppContext.h"
#include "table/CellLook.h"
#include "table/TableEditor.h"

#include <QPainter>

namespace tarvel::gui {

ParameterCellDelegate::ParameterCellDelegate(TableEditor& editor, QObject* parent)
    : QStyledItemDelegate(parent), m_editor(editor)
{
}

void ParameterCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    const int p = m_editor.paramOfRow(index.row());
    // Rows with no parameter are left unpainted.
    if (p < 0)
        return;
    const Workspace& app = m_editor.app();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // Only the editor's current rows take their parameter's definition and marks. Other rows are
    // looked up with these empty defaults, built once and shared by all paint calls.
    static const ParameterDefinition noDefinition;
    static const ParameterState noMarks;
    const bool current = m_editor.rowIsCurrent(index.row());
    const CellLook look = DataCellLook(current ? app.store.definition(p) : noDefinition,
                                       current ? app.store.state(p) : noMarks, index.column(), selected, app.options);
    const QPalette& pal = option.palette;

    // Without a colour of its own, the cell takes the palette's button colour.
    const QColor background = look.background == CellLook::Background::Colour ? QColor::fromRgb(look.backgroundRgb)
                                                                              : pal.color(QPalette::Button);
    QColor text = pal.color(QPalette::Text);
    if (look.text == CellLook::Text::Colour)
        text = QColor::fromRgb(look.textRgb);
    else if (look.text == CellLook::Text::HighlightedText)
        text = pal.color(QPalette::HighlightedText);

    // The painter is saved and restored, so the font, pen and fills do not reach the next cell.
    painter->save();
    painter->fillRect(option.rect, background);
    QFont font = option.font;
    font.setBold(look.bold);
    painter->setFont(font);
    painter->setPen(text);
    int align = Qt::AlignVCenter | Qt::TextSingleLine;
    switch (look.align) {
    case CellLook::Align::Left: align |= Qt::AlignLeft; break;
    case CellLook::Align::Right: align |= Qt::AlignRight; break;
    case CellLook::Align::Centre: align |= Qt::AlignHCenter; break;
    }
    // Three pixels of padding on both sides.
    const QRect r = option.rect.adjusted(3, 0, -3, 0);
    // One line. The padding blanks of a number go first when the column is
    // narrow; what still does not fit ends in an ellipsis instead of being cut.
    const QFontMetrics fm(font);
    QString shown = m_editor.cellText(index.row(), index.column());
    // Only text wider than the padded cell is trimmed and then elided, so "   12.5" becomes "12.5"
    // and is shortened only if it still does not fit.
    if (fm.horizontalAdvance(shown) > r.width())
        shown = fm.elidedText(shown.trimmed(), Qt::ElideRight, r.width());
    painter->drawText(r, align, shown);
    painter->restore();
}

} // namespace tarvel::gui
