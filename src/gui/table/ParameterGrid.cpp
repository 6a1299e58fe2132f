/*
 * Shows the parameter table as a grid with one contiguous selection and no built-in editing. Key
 * presses go to the TableEditor first, and Delete and copy are raised as signals. The eight
 * columns are sized from fixed fractions of the viewport width on each resize of the view or its
 * viewport. The header grows to two lines when a header text no longer fits.
 */
#include "table/ParameterGrid.h"

#include "table/TableEditor.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

namespace tarvel::gui {

ParameterGrid::ParameterGrid(TableEditor& editor, QWidget* parent) : QTableView(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("ParameterGrid"));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Cells are never edited in place; the TableEditor takes the typed values.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    verticalHeader()->hide();
    // Fixed row heights keep a 2000-row table cheap to lay out and scroll.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setMinimumSectionSize(8);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Horizontal scrolling moves by pixel, vertical scrolling by whole rows.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

GridSelection ParameterGrid::gridSelection() const
{
    GridSelection s;
    if (!selectionModel())
        return s;
    const QItemSelection sel = selectionModel()->selection();
    // The first range that makes s valid starts the rectangle and later ranges widen it. For
    // example, rows 2 to 4 in column 1 and rows 6 to 7 in column 3 give rows 2 to 7 and columns 1
    // to 3.
    for (const QItemSelectionRange& r : sel) {
        if (!r.isValid())
            continue;
        if (!s.isValid()) {
            s = {r.top(), r.bottom(), r.left(), r.right()};
            continue;
        }
        s.top = qMin(s.top, r.top());
        s.bottom = qMax(s.bottom, r.bottom());
        s.left = qMin(s.left, r.left());
        s.right = qMax(s.right, r.right());
    }
    // With nothing selected, the current cell stands for the selection. With no current cell
    // either, s is returned as built.
    if (!s.isValid()) {
        const QModelIndex c = currentIndex();
        if (c.isValid())
            s = GridSelection::cell(c.row(), c.column());
    }
    return s;
}

void ParameterGrid::applyColumnRatios()
{
    const int width = viewport()->width();
    QHeaderView* header = horizontalHeader();
    const QFontMetrics fm(header->font());
    bool wrapped = false;
    // Widths are cut to whole pixels. With a viewport 1000 pixels wide, column 2 gets 354 and
    // column 0 gets 88. The fractions add up to 0.9908, so a little under 1 per cent of the width
    // stays free.
    for (int c = 0; c < 8; ++c) {
        const int w = int(width * kColumnRatios[c]);
        setColumnWidth(c, w);
        if (model() && c < model()->columnCount())
            wrapped = wrapped || fm.horizontalAdvance(model()->headerData(c, Qt::Horizontal).toString()) > w - 8;
    }
    const int lines = wrapped ? 2 : 1;
    // One or two text lines plus 8 pixels.
    header->setMinimumHeight(lines * fm.lineSpacing() + 8);
}

void ParameterGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    applyColumnRatios();
}

bool ParameterGrid::viewportEvent(QEvent* event)
{
    // The vertical scroll bar coming or going changes the client width too.
    if (event->type() == QEvent::Resize) {
        const bool r = QTableView::viewportEvent(event);
        applyColumnRatios();
        return r;
    }
    return QTableView::viewportEvent(event);
}

void ParameterGrid::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The keypad flag is dropped, so keypad Enter and keypad digits count as unmodified keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Tested before anything else, so the copy shortcut never reaches the editor or the view.
    if (event->matches(QKeySequence::Copy)) {
        Q_EMIT copyPressed();
        return;
    }
    // Shift is allowed, so capitals and shifted symbols are typed too. Keys held with Ctrl or Alt
    // skip the editor.
    if (mods == Qt::NoModifier || mods == Qt::ShiftModifier) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_editor.commitTyping();
            return;
        case Qt::Key_Backspace:
            m_editor.typeBackspace();
            return;
        case Qt::Key_Escape:
            m_editor.abandonTyping();
            return;
        case Qt::Key_Delete:
            Q_EMIT deletePressed();
            return;
        default:
            break;
        }
        const QString text = event->text();
        if (text.size() == 1 && text.at(0).isPrint()) {
            // Any printable key is the editor's: a key it does not take is ignored,
            // never used to jump to a row by its text.
            m_editor.typeCharacter(text.at(0));
            return;
        }
    }
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Leaving the cell by keyboard drops the unfinished value first; the view then moves as
        // usual.
        m_editor.abandonTyping();
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

} // namespace tarvel::gui
