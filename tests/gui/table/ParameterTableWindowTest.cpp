// The parameter table window offscreen: keys, mouse, menu, drawing, clipboard,
// find dialog, dropped files and the main window's side of it.

#include "MiniModel.h"
#include "ScriptedPrompter.h"

#include "app/ModelChoice.h"
#include "app/StartupSequence.h"
#include "document/ParameterFile.h"
#include "table/FindDialog.h"
#include "table/ParameterGrid.h"
#include "table/ParameterTable.h"
#include "table/ParameterTableModel.h"
#include "table/ParameterTableWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tarvel;
using namespace tarvel::gui;
using namespace tarvel::test;

namespace {

// Builds the one QApplication the tests share, on first use only; any later SetUp finds the
// instance and returns at once.
void application()
{
    if (QApplication::instance())
        return;
    // These are static because QApplication keeps using argc and argv after it is constructed, so
    // they must outlive it.
    static int argc = 1;
    static char name[] = "gui_table_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics (the test's pointing device) may be gone before it.
    new QApplication(argc, argv);
}

class ParameterTableWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        application();
        // Three German captions are appended to the English messages: the form title, the popup's
        // close item and the copy item. The tests can then tell a caption read from the language
        // file from a built-in one.
        model.setLanguage(MiniModel::englishMessages()
                          + "[Parameter]\r\nForm=Parametertabelle\r\nPopMenu1=Schliessen\r\n[Main]\r\nMenu24=Kopieren\r\n");
        // The model files are on disk before the context is built over model.dir() and reads its
        // catalog from there.
        model.write();
        ctx = std::make_unique<AppContext>(model.dir(), prompter);
        const ModelChoiceResult c =
            ChooseModelByName(*ctx, Catalog::load(ctx->catalogFile(), ctx->codec), "English", "MINI", "", "");
        // A failed choice stops the test with its error text, before any window is made.
        ASSERT_TRUE(c.ok) << c.error.toStdString();
        ctx->applySelection(c.selection);
        ASSERT_EQ(LoadSelectedModel(*ctx), LoadOutcome::Loaded);
        // The window is built only after the model is loaded, over the same context. It is shown
        // and exposed so that visual rectangles, grabs and clicks work on real geometry.
        window = std::make_unique<ParameterTableWindow>(*ctx, nullptr, nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        grid = window->grid();
    }

    // Turns a communication number into a grid row: first the store row, then the editor's table
    // row. The two differ whenever the view hides parameters, as the quick view does when it shows
    // 2 of 6 rows.
    int rowOf(const char* comNo) const { return window->editor().RowOfParam(ctx->store.FindComNoRow(comNo)); }
    QModelIndex at(const char* comNo, int column) const { return window->model()->index(rowOf(comNo), column); }
    QString shown(const char* comNo, int column) const { return at(comNo, column).data().toString(); }
    // Returns a reference into the store, so tests can set marks or values directly; the table
    // shows them only after FillTable.
    ParameterState& u(const char* comNo) { return ctx->store.state(ctx->store.FindComNoRow(comNo)); }
    // Scrolls first, because visualRect gives an empty rectangle for a cell outside the viewport
    // and the click would miss.
    void click(const char* comNo, int column)
    {
        const QModelIndex idx = at(comNo, column);
        grid->scrollTo(idx);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(idx).center());
    }
    void selectBlock(const char* fromComNo, const char* toComNo, int left, int right)
    {
        // ClearAndSelect replaces any earlier selection with exactly the rectangle from (from,
        // left) to (to, right).
        grid->selectionModel()->select(QItemSelection(at(fromComNo, left), at(toComNo, right)),
                                       QItemSelectionModel::ClearAndSelect);
    }
    // visualRect is in viewport coordinates, while grab() pictures the whole grid with its frame,
    // so the viewport's offset is added. The 2-pixel inset keeps the sample off the grid lines.
    QColor pixelIn(const char* comNo, int column, const QImage& image) const
    {
        return image.pixelColor(grid->visualRect(at(comNo, column)).topLeft() + QPoint(2, 2) + grid->viewport()->pos());
    }

    MiniModel model;
    ScriptedPrompter prompter;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<ParameterTableWindow> window;
    ParameterGrid* grid = nullptr;
};

// "h1f4" is a hex entry: 0x1F4 = 256 + 240 + 4 = 500. It is stored as "500" and shown again in
// upper case as "h1F4". Return commits the edit, moves the cursor one row down in the same column
// and enables Undo.
TEST_F(ParameterTableWindowTest, TypedKeysCommitOnEnterAndTheCursorMovesDown)
{
    click("0000", 3);
    QTest::keyClicks(grid, "h1f4");
    EXPECT_EQ(shown("0000", 3), "h1f4");
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(u("0000").Value, "500");
    EXPECT_EQ(shown("0000", 3), "h1F4");
    EXPECT_EQ(grid->currentIndex(), at("0001", 3));
    EXPECT_TRUE(window->undoAction->isEnabled());
}

// Down while typing drops the typed "77", so 0001 keeps its "100". Letters must not start the item
// view's keyboard search, so "zzq" leaves the cursor on 0002. The "5" and Enter that follow commit
// 5 there.
TEST_F(ParameterTableWindowTest, ArrowsAbandonTypingAndLettersNeverJumpToRows)
{
    click("0001", 3);
    const QString before = shown("0001", 3);
    QTest::keyClicks(grid, "77");
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(shown("0001", 3), before);
    EXPECT_EQ(grid->currentIndex(), at("0002", 3));
    QTest::keyClicks(grid, "zzq");
    EXPECT_EQ(grid->currentIndex(), at("0002", 3)) << "letters are no row search";
    QTest::keyClicks(grid, "5");
    QTest::keyClick(grid, Qt::Key_Enter);
    EXPECT_EQ(u("0002").Value, "5");
    EXPECT_EQ(u("0001").Value, "100");
}

TEST_F(ParameterTableWindowTest, EscapeRestoresTheCellAndDeleteSetsTheDefault)
{
    // The store is changed directly and FillTable copies it into the table. Escape restores the
    // shown "       9", right-aligned to eight characters (seven spaces and the digit). Delete
    // then writes the default 8 and sets the write mark.
    u("0003").Value = "9";
    window->editor().FillTable();
    click("0003", 3);
    QTest::keyClicks(grid, "12");
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(shown("0003", 3), "       9");
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(u("0003").Value, "8") << "the capacity's default";
    EXPECT_TRUE(u("0003").WriteIndex);
}

TEST_F(ParameterTableWindowTest, PopupMenuShowsItsItemsWithTheLanguagesCaptions)
{
    QStringList items;
    // Separators are skipped, so only the captions are compared, in menu order.
    for (QAction* a : window->popupMenu()->actions())
        if (!a->isSeparator())
            items << a->text();
    // "Kopieren" and "Schliessen" come from the captions appended in SetUp; the other captions are
    // the built-in ones.
    EXPECT_EQ(items, QStringList({"Kopieren", "'Changed' Only", "Quick", "Select", "Select Clear", "Blind",
                                  "All Parameters", "Hex.", "Dec.", "Show Parameter Help", "Schliessen"}));
    // Hidden items still work through their keys.
    EXPECT_EQ(window->undoAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(window->exportSelectedAction->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(window->importSelectedAction->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(window->findAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(window->selectClearAction->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    EXPECT_EQ(window->parameterHelpAction->shortcut(), QKeySequence(Qt::Key_F10));
    // Undo is off because nothing has been edited yet.
    EXPECT_FALSE(window->undoAction->isEnabled());
    EXPECT_FALSE(window->allParametersAction->isEnabled());
    EXPECT_FALSE(window->parameterHelpAction->isEnabled()) << "the model has no help file";
    EXPECT_EQ(window->windowTitle(), "msg 20 MINI-2A01 (CPU Ver.1.00)");
}

TEST_F(ParameterTableWindowTest, ViewItemsFollowTheEditorsState)
{
    // Quick shows 2 of the 6 rows and, while it is checked, disables 'Changed' Only and Select. A
    // second trigger brings all 6 rows back.
    window->quickAction->trigger();
    EXPECT_TRUE(window->quickAction->isChecked());
    EXPECT_FALSE(window->changedOnlyAction->isEnabled());
    EXPECT_FALSE(window->selectAction->isEnabled());
    EXPECT_EQ(window->model()->rowCount(), 2);
    window->quickAction->trigger();
    EXPECT_EQ(window->model()->rowCount(), 6);

    // The prompter expects message 43; when 'Changed' Only is refused, its mark must stay off.
    prompter.expect("msg 43");
    window->changedOnlyAction->trigger();
    EXPECT_FALSE(window->changedOnlyAction->isChecked()) << "refused: the mark does not flip";

    // With both model features off, the Quick item is hidden, not just disabled.
    window->setModelFeatures(false, false);
    EXPECT_FALSE(window->quickAction->isVisible());
}

TEST_F(ParameterTableWindowTest, CellsAreDrawnByTheMarks)
{
    // Three marks go on three different rows and the current cell on a fourth, so each colour rule
    // is sampled on a cell of its own.
    u("0002").SelectIndex = true;
    u("0001").WriteIndex = true;
    u("0003").CommErrIndex = true;
    window->editor().FillTable();
    grid->selectionModel()->setCurrentIndex(at("0005", 3), QItemSelectionModel::ClearAndSelect);
    // grab() paints the grid offscreen into a pixmap, so its colours can be read without looking
    // at the screen.
    const QImage image = grid->grab().toImage();
    EXPECT_EQ(pixelIn("0000", 3, image), QColor(255, 255, 255)) << "value cells: option MCC";
    EXPECT_EQ(pixelIn("0000", 1, image), QColor(255, 255, 224)) << "other cells: option MBC";
    EXPECT_EQ(pixelIn("0002", 3, image), QColor(0, 0, 255)) << "a value marked by Select";
    EXPECT_EQ(pixelIn("0002", 2, image), QColor(255, 255, 224)) << "only the value cell";
    EXPECT_EQ(pixelIn("0005", 3, image), QColor(0, 0, 160)) << "the selected cell";
    EXPECT_EQ(pixelIn("0000", 0, image), grid->palette().color(QPalette::Button)) << "the fixed column";

    // The text colours: red for a parameter never exported.
    const QRect name = grid->visualRect(at("0004", 2)).translated(grid->viewport()->pos());
    // Text is antialiased, so the name cell is scanned for any clearly red pixel rather than one
    // exact colour. Both loops stop at the first hit.
    bool red = false;
    for (int y = name.top(); y <= name.bottom() && !red; ++y)
        for (int x = name.left(); x <= name.right() && !red; ++x) {
            const QColor c = image.pixelColor(x, y);
            red = c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    EXPECT_TRUE(red);
    // The write mark on 0001 makes only the value cell bold; column 4 of the same row has no font
    // role at all.
    EXPECT_TRUE(at("0001", 3).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(at("0001", 4).data(Qt::FontRole).isValid());
    // A communication error greys the value text to (192,192,192); the Select mark gives white
    // text on the blue cell.
    EXPECT_EQ(at("0003", 3).data(Qt::ForegroundRole).value<QColor>(), QColor(192, 192, 192));
    EXPECT_EQ(at("0002", 3).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 255, 255));
}

TEST_F(ParameterTableWindowTest, CopyPutsTheBlockOnTheClipboard)
{
    // The block covers rows 0001 to 0002 and columns 3 to 4. CopyText gets the same rows and
    // columns to build the expected text.
    selectBlock("0001", "0002", 3, 4);
    window->copyAction->trigger();
    const QString expected = window->editor().CopyText({rowOf("0001"), rowOf("0002"), 3, 4});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    // The text is tab-separated with CRLF line ends, and a header line comes before the first data
    // row.
    EXPECT_TRUE(expected.startsWith("msg 21\tmsg 25\tmsg 26\r\nA01\t"));
    // Clearing the clipboard first means the Ctrl+C check cannot pass on the text the menu command
    // left there.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

TEST_F(ParameterTableWindowTest, SelectMarksOnlyThroughTheValueColumn)
{
    // Columns 0 to 2 miss the value column 3, so Select marks nothing. Columns 2 to 5 include it,
    // so both rows are marked.
    selectBlock("0001", "0002", 0, 2);
    window->selectAction->trigger();
    EXPECT_FALSE(u("0001").SelectIndex);
    selectBlock("0001", "0002", 2, 5);
    window->selectAction->trigger();
    EXPECT_TRUE(u("0001").SelectIndex);
    EXPECT_TRUE(u("0002").SelectIndex);
    window->selectClearAction->trigger();
    EXPECT_FALSE(u("0001").SelectIndex);
}

TEST_F(ParameterTableWindowTest, ShortcutsReachTheirCommandsFromTheGrid)
{
    // By default an action's shortcut answers only while its window is active, so the window is
    // activated and waited for before any key is sent.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    grid->setFocus();
    click("0001", 3);
    // Ctrl+S selects 0001 and Ctrl+Alt+S clears it again. Then "3" and Return edit the value, and
    // Ctrl+Z brings back "100".
    QTest::keyClick(grid, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(u("0001").SelectIndex);
    QTest::keyClick(grid, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(u("0001").SelectIndex);
    QTest::keyClicks(grid, "3");
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(u("0001").Value, "100") << "Ctrl+Z undid the edit";
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(window->findDialog()->isVisible());
    window->findDialog()->reject();
}

TEST_F(ParameterTableWindowTest, FindDialogContinuesAndEndsWithMessage45)
{
    // Clicking the name cell of 0003 puts its name, "Carrier", into the find dialog. The first
    // search lands on 0003's value cell and the second on 0005's. A third search finds nothing
    // more: message 45 appears with the Stop icon and the cursor stays put.
    click("0003", 2);
    window->findAction->trigger();
    FindDialog* find = window->findDialog();
    ASSERT_TRUE(find->isVisible());
    EXPECT_EQ(find->findText(), "Carrier");
    QTest::mouseClick(find->findButton(), Qt::LeftButton);
    EXPECT_EQ(grid->currentIndex(), at("0003", 3));
    QTest::mouseClick(find->findButton(), Qt::LeftButton);
    EXPECT_EQ(grid->currentIndex(), at("0005", 3));
    prompter.expect("msg 45");
    QTest::mouseClick(find->findButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.asked().back().icon, MessageIcon::Stop);
    EXPECT_EQ(grid->currentIndex(), at("0005", 3));
    find->reject();
    EXPECT_FALSE(find->isVisible());
}

TEST_F(ParameterTableWindowTest, FoundRowBecomesTheTopRow)
{
    // A long table with the match in its middle, so that it can be scrolled to the top.
    QStringList lines = MiniModel::defaultDefinitions();
    QStringList fillers;
    // The sixty fillers get hex numbers from 0100 to 013B (0x100 + 59 = 0x13B), in upper case and
    // padded to four digits; the second argument is the filler's index.
    for (int i = 0; i < 60; ++i)
        fillers << QStringLiteral("%1,0,1,Filler,F%2,,2,0,0,9,0,0,#,1,-,0,0")
                       .arg(QString::number(0x100 + i, 16).toUpper().rightJustified(4, QLatin1Char('0')))
                       .arg(i);
    // The needle, 0180, goes in at position 30 of 61, so there are rows both above and below it.
    fillers.insert(30, "0180,0,1,Needle,N00,,2,0,0,9,0,0,#,1,-,0,0");
    // Each line goes in at 6 + i, which keeps the fillers in order after the first six default
    // lines.
    for (int i = 0; i < fillers.size(); ++i)
        lines.insert(6 + i, fillers.at(i));
    // The old window is dropped before the definitions are rewritten and the model is reloaded. A
    // new window is then built, shown and exposed as in SetUp.
    window.reset();
    model.setDefinitions(lines);
    model.write();
    ASSERT_EQ(LoadSelectedModel(*ctx), LoadOutcome::Loaded);
    window = std::make_unique<ParameterTableWindow>(*ctx, nullptr, nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    grid = window->grid();
    window->editor().startFind({});
    ASSERT_TRUE(window->editor().findNext("Needle", false, false));
    // rowAt(0) is the row at the top of the viewport, so this checks that the match was scrolled
    // to the top and not just into view.
    EXPECT_EQ(grid->rowAt(0), rowOf("0180")) << "scrolled so that the match is the top row";
}

TEST_F(ParameterTableWindowTest, DroppedFilesOpenOnlyAsParameterFiles)
{
    // Sends a drag-enter and, only if the window accepted it, the drop; the result tells whether
    // the drop was accepted. The mime data can live on the lambda's stack because sendEvent
    // delivers each event at once.
    const auto drop = [this](const QStringList& paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &dropped);
        return true;
    };
    // Both files are written while 0003 holds 9, then the store is set back to 5, so a real load
    // shows as 5 turning into 9.
    u("0003").Value = "9";
    const QString kvd = model.dir() + "/values.kvd";
    ASSERT_TRUE(WriteParameterFile(*ctx, kvd, false).ok);
    const QString txt = model.dir() + "/values.txt";
    ASSERT_TRUE(WriteParameterFile(*ctx, txt, false).ok);
    u("0003").Value = "5";

    // The .txt file passes the drag but gets message 67 and is not loaded. Two files at once
    // change nothing, and while the popup menu is locked the drag itself is refused.
    prompter.expect("msg 67");
    EXPECT_TRUE(drop({txt}));
    EXPECT_EQ(u("0003").Value, "5");
    EXPECT_TRUE(drop({kvd, kvd}));
    EXPECT_EQ(u("0003").Value, "5") << "two files: nothing";
    window->setPopupMenuLocked(true);
    EXPECT_FALSE(drop({kvd})) << "refused while a recording runs";
    window->setPopupMenuLocked(false);
    // A single .kvd file loads: 0003 becomes 9 both in the store and on screen, and the document
    // takes the file's name.
    EXPECT_TRUE(drop({kvd}));
    EXPECT_EQ(u("0003").Value, "9");
    EXPECT_EQ(shown("0003", 3), "       9");
    EXPECT_EQ(ctx->document.fileName, "values.kvd");
}

TEST_F(ParameterTableWindowTest, ColumnsTakeTheirShareOfTheWidth)
{
    // processEvents lets the layout reach the new size before the widths are read.
    window->resize(1000, 500);
    QApplication::processEvents();
    const int width = grid->viewport()->width();
    // Each of the 8 columns gets its ratio of the viewport width, truncated. For example, a
    // 980-pixel viewport and a ratio of 0.25 give 245.
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(grid->columnWidth(c), int(width * ParameterGrid::kColumnRatios[c])) << "column " << c;
    EXPECT_EQ(window->minimumSize(), QSize(639, 250));
}

TEST_F(ParameterTableWindowTest, ParameterHelpOpensTheModelsHelpAtTheParameter)
{
    // A help file named after the model goes into the model folder, so Parameter Help has
    // something to open.
    MiniModel::writeFile(model.modelDir() + "/MINI(Eng).html", "<html></html>");
    QList<QUrl> opened;
    // The injected opener records each URL and reports success instead of starting a viewer.
    window->setHelpOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    window->setModelFeatures(true, true);
    // Help opens at the parameter of the current row; the URL's fragment is its communication
    // number.
    click("0003", 1);
    window->parameterHelpAction->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith("/MINI(Eng).html"));
    EXPECT_EQ(opened[0].fragment(), "0003");
    // A double click on a name cell also opens help. The single click first makes 0001 current,
    // and the release ends the mouse sequence.
    const QPoint cell = grid->visualRect(at("0001", 2)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1].fragment(), "0001");
}

TEST_F(ParameterTableWindowTest, MainWindowMirrorsFollowTheTable)
{
    // The fixture's window goes away. This test uses the window owned by a ParameterTable, which
    // reports each command state through the callback.
    window.reset();
    ParameterTable table(*ctx, nullptr, nullptr);
    std::vector<TableCommandState> states;
    table.setStateCallback([&states](const TableCommandState& s) { states.push_back(s); });
    ParameterTableWindow* w = table.parameterWindow();
    table.showTable();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    grid = w->grid();
    // The same mapping as at(), but through this table's window.
    const auto idx = [&](const char* comNo, int column) {
        return w->model()->index(w->editor().RowOfParam(ctx->store.FindComNoRow(comNo)), column);
    };
    grid->setCurrentIndex(idx("0003", 3));
    QTest::keyClicks(grid, "7");
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_FALSE(states.empty());
    EXPECT_TRUE(states.back().undoEnabled);
    // Undo restores the 8 that was there before. In the last reported state it turns Undo off and
    // Redo on.
    table.undo();
    EXPECT_EQ(u("0003").Value, "8");
    EXPECT_FALSE(states.back().undoEnabled);
    EXPECT_TRUE(states.back().redoEnabled);

    // Quick is toggled on and off again, so the full table is back before the hex check.
    table.quick();
    EXPECT_TRUE(states.back().quick);
    table.quick();
    grid->setCurrentIndex(idx("0000", 3));
    // Hex shows 500 as "h1F4". While the popup menu is locked, Dec is refused and the text stays
    // hex.
    table.hex();
    EXPECT_EQ(idx("0000", 3).data().toString(), "h1F4");

    table.setPopupMenuLocked(true);
    table.dec();
    EXPECT_EQ(idx("0000", 3).data().toString(), "h1F4") << "refused while a recording runs";
    table.setPopupMenuLocked(false);

    // Resetting the table brings the decimal view back, where the stored 500 appears as "
    // 50.0", eight characters wide. The table stays open.
    table.resetTable();
    EXPECT_EQ(idx("0000", 3).data().toString(), "    50.0");
    EXPECT_TRUE(table.isTableOpen());
}

} // namespace
