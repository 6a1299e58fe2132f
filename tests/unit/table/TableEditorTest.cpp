/*
 * Tests TableEditor, the editing layer over the parameter table, on the seven-parameter model that
 * TableFixture provides. It covers typing into the value column, committing, clamping, hex input,
 * undo and redo, the changed-only, quick and blind views, row marking with Select, copy, find,
 * dropped files and the command lock. It also tests the CellLook drawing rules on their own. The
 * fixture helpers take a parameter number. chosen records each cell the editor asks the view to
 * show, with its row, column and scroll hint. Prompter texts read "M<n>." for message n.
 */
#include "TableFixture.h"

#include "settings/EnvironmentOptions.h"
#include "document/ParameterFile.h"
#include "table/CellLook.h"

using namespace tarvel;
using namespace tarvel::test;

namespace {

struct TableEditorTest : TableFixture {};

// ---- Typing ------------------------------------------------------------------

struct TypingCase {
    // Keys typed in order; buffer is the edit text expected afterwards.
    const char* keys;
    const char* buffer;
};
// Lets gtest name a failing case by its keys and expected buffer.
void PrintTo(const TypingCase& c, std::ostream* os)
{
    *os << '"' << c.keys << "\" -> \"" << c.buffer << '"';
}

struct TypingRules : TableFixture, testing::WithParamInterface<TypingCase> {};

TEST_P(TypingRules, OnlyValueCharactersAreTaken)
{
    const TypingCase c = GetParam();
    editor->setEditRow(row("0000"));
    type(QString::fromLatin1(c.keys));
    EXPECT_EQ(editor->EditBuffer(), QString::fromLatin1(c.buffer));
    EXPECT_EQ(editor->EditLength(), int(qstrlen(c.buffer)));
    EXPECT_EQ(cell("0000", 3), QString::fromLatin1(c.buffer)) << "the cell shows what was typed";
    // SavedCellText keeps the pre-typing cell text (0000 at raw 500 shows 50.0), and Escape puts
    // it back.
    EXPECT_EQ(editor->SavedCellText(), "    50.0");

    editor->abandonTyping(); // Escape
    EXPECT_FALSE(editor->Editing());
    EXPECT_EQ(editor->EditLength(), 0);
    EXPECT_EQ(cell("0000", 3), "    50.0");
    EXPECT_EQ(value("0000"), "500");
}

// Only digits, sign, point, comma and a leading h or H are taken. An h after a digit, a second h,
// and letters other than h are dropped. The buffer stops at 12 characters, a leading h counting as
// one.
INSTANTIATE_TEST_SUITE_P(Keys, TypingRules,
                         testing::Values(TypingCase{"123", "123"}, TypingCase{"h1f4", "h1f4"},
                                         TypingCase{"H1F4", "H1F4"}, TypingCase{"1h2", "12"},
                                         TypingCase{"hhh", "h"}, TypingCase{"x-1.5,g+", "-1.5,"},
                                         TypingCase{"1234567890123", "123456789012"},
                                         TypingCase{"h12345678901F", "h12345678901"}));

TEST_F(TableEditorTest, KeysOutsideTheValueSetAreNotTaken)
{
    editor->setEditRow(row("0000"));
    EXPECT_FALSE(editor->typeCharacter(QLatin1Char('x')));
    EXPECT_FALSE(editor->Editing()) << "an ignored key does not start typing";
    EXPECT_TRUE(editor->typeCharacter(QLatin1Char('h')));
    EXPECT_FALSE(editor->typeCharacter(QLatin1Char('h'))) << "\"h\" only as the first character";
}

TEST_F(TableEditorTest, BackspaceToEmptyAllowsHAgainAndEnterThenRefuses)
{
    editor->setEditRow(row("0000"));
    type("1");
    // Backspacing to an empty buffer keeps typing active, and the empty buffer takes h again as a
    // first character.
    editor->typeBackspace();
    EXPECT_EQ(editor->EditBuffer(), "");
    EXPECT_TRUE(editor->Editing());
    type("h");
    EXPECT_EQ(editor->EditBuffer(), "h");
    // An h with no digits counts as empty input: message 40, no value change and no undo record.
    prompter.expect("M40.");
    editor->commitTyping(); // "h" alone
    EXPECT_EQ(cell("0000", 3), "    50.0");
    EXPECT_EQ(value("0000"), "500");
    EXPECT_EQ(editor->UndoCount(), 0);
}

TEST_F(TableEditorTest, ClickingAnotherRowAbandonsTyping)
{
    editor->setEditRow(row("0000"));
    type("77");
    // Moving the edit row drops the typed 77 and restores 0000's cell before the new row takes
    // keys.
    editor->setEditRow(row("0001"));
    EXPECT_EQ(cell("0000", 3), "    50.0");
    EXPECT_EQ(editor->EditRow(), row("0001"));
    type("2");
    EXPECT_EQ(cell("0001", 3), "2");
}

// ---- Enter, hex input, limits -----------------------------------------------------

TEST_F(TableEditorTest, HexInputShowsHexUntilADecimalValueIsTyped)
{
    enter("0000", "h1f4");
    EXPECT_EQ(value("0000"), "500") << "hex digits are the raw value, whatever Mul is";
    EXPECT_TRUE(u("0000").HexIndex);
    EXPECT_EQ(cell("0000", 3), "h1F4");
    editor->FillTable();
    EXPECT_EQ(cell("0000", 3), "h1F4") << "kept for later displays";

    // A decimal entry is scaled, so 60 becomes raw 600, and the hex mark is cleared.
    enter("0000", "60");
    EXPECT_EQ(value("0000"), "600");
    EXPECT_FALSE(u("0000").HexIndex);
    EXPECT_EQ(cell("0000", 3), "    60.0");
}

TEST_F(TableEditorTest, HexOfASignedParameter)
{
    // 0002 has a negative lower limit, so all 32 bits set reads as -1.
    enter("0002", "hFFFFFFFF");
    EXPECT_EQ(value("0002"), "-1");
    EXPECT_EQ(cell("0002", 3), "hFFFFFFFF");
    prompter.expect("M41.");
    enter("0002", "hFFFF"); // 65535 is above the upper limit 100
    EXPECT_EQ(value("0002"), "100");
    // The clamped value 100 keeps the hex display, as h64.
    EXPECT_EQ(cell("0002", 3), "h64");
}

TEST_F(TableEditorTest, EnterClampsToTheNearerLimitAndMarksTheRow)
{
    prompter.expect("M41.");
    // 9999 scales to 99990, above 0000's upper limit 4000. The value becomes 4000 with message 41,
    // is marked for writing, and shows as changed.
    enter("0000", "9999");
    EXPECT_EQ(value("0000"), "4000");
    EXPECT_EQ(cell("0000", 3), "   400.0");
    EXPECT_TRUE(u("0000").WriteIndex);
    EXPECT_EQ(cell("0000", 7), "Chg");
    EXPECT_TRUE(editor->ClampedFlag());

    prompter.expect("M41.");
    // 1 scales to 10, below the lower limit, so the lower limit 300 is taken.
    enter("0000", "1");
    EXPECT_EQ(value("0000"), "300");

    enter("0000", "400"); // exactly the upper limit: no message
    EXPECT_EQ(value("0000"), "4000");
    EXPECT_FALSE(editor->ClampedFlag());
}

TEST_F(TableEditorTest, TextThatIsNoNumberIsRefused)
{
    prompter.expect("M42.");
    // 1-2 passes the typing filter but is not a number, so message 42 is shown and neither the
    // value, the write mark nor the undo history changes.
    enter("0001", "1-2");
    EXPECT_EQ(value("0001"), "100");
    EXPECT_EQ(cell("0001", 3), "    1.00");
    EXPECT_FALSE(u("0001").WriteIndex);
    EXPECT_EQ(editor->UndoCount(), 0);
}

TEST_F(TableEditorTest, DecimalCommaIsTypedAndShown)
{
    // DecimalComma changes how values are shown and read; FillTable redraws the cells with it.
    app->DecimalComma = true;
    editor->FillTable();
    EXPECT_EQ(cell("0001", 3), "    1,00");
    // 1,5 is read as 1.5 and scaled by 100 to raw 150.
    enter("0001", "1,5");
    EXPECT_EQ(value("0001"), "150");
    EXPECT_EQ(cell("0001", 3), "    1,50");
}

TEST_F(TableEditorTest, SameValueDoesNotMarkForWritingButIsRecorded)
{
    // 5 equals 0003's current value, so the row is not marked for writing, but an undo record is
    // still made.
    enter("0003", "5");
    EXPECT_FALSE(u("0003").WriteIndex);
    EXPECT_EQ(editor->UndoCount(), 1);
    enter("0003", "6");
    EXPECT_TRUE(u("0003").WriteIndex);
    EXPECT_TRUE(u("0003").ChangeIndex);
}

TEST_F(TableEditorTest, EnterMovesDownUnlessOnTheLastRowOrSwitchedOff)
{
    // Enter moves the edit row down and asks the view to show the value cell of the next row.
    enter("0003", "6");
    EXPECT_EQ(editor->EditRow(), row("0004"));
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].row, row("0004"));
    EXPECT_EQ(chosen[0].column, 3);
    EXPECT_EQ(chosen[0].hint, ScrollHint::EnsureVisible);

    enter("0006", "3"); // the last row
    EXPECT_EQ(editor->EditRow(), row("0006"));

    // With ParaEnt off, the edit row stays where it is after Enter.
    app->options.ParaEnt = false;
    enter("0003", "7");
    EXPECT_EQ(editor->EditRow(), row("0003"));
}

TEST_F(TableEditorTest, EnterWithoutTypingOnlyMovesOn)
{
    app->options.UndoMaxSet = 5;
    editor->ResetTable();
    enter("0003", "6");
    editor->Undo();
    ASSERT_EQ(editor->RedoCount(), 1);
    editor->setEditRow(row("0001"));
    // Nothing was typed in 0001, so the commit only moves the edit row on to 0002.
    editor->commitTyping();
    EXPECT_EQ(editor->EditRow(), row("0002"));
    EXPECT_EQ(editor->RedoCount(), 1) << "no edit happened, the redo history stays";
    EXPECT_EQ(editor->UndoCount(), 0);
}

TEST_F(TableEditorTest, LimitsNamingAParameterFollowItsValue)
{
    // 0005's upper limit names 0003, so it shows 0003's value and is redrawn when 0003 changes.
    EXPECT_EQ(cell("0005", 5), "       5");
    enter("0003", "9");
    EXPECT_EQ(u("0005").HValue, "9");
    EXPECT_EQ(cell("0005", 5), "       9");
    // The lower limit of 0002 is the negated value of 0000.
    enter("0000", "100");
    EXPECT_EQ(u("0002").LValue, "-1000");
    EXPECT_EQ(cell("0002", 4), "   -1000");
}

// ---- Undo and Redo ---------------------------------------------------------------

TEST_F(TableEditorTest, UndoKeepsUndoMaxRecordsAndSwitchesItsCommands)
{
    // With three undo slots, four edits push out the oldest record. UndoVal holds the value before
    // each kept edit: 6, 7 and 8, not the starting 5.
    app->options.UndoMaxSet = 3;
    editor->ResetTable();
    for (const char* v : {"6", "7", "8", "9"})
        enter("0003", QString::fromLatin1(v));
    EXPECT_EQ(editor->UndoCount(), 3);
    EXPECT_EQ(app->store.UndoVal, QStringList({"6", "7", "8"}));
    EXPECT_EQ(app->store.UndoEdit(), "3");
    EXPECT_TRUE(editor->actionStates().undoEnabled);
    EXPECT_FALSE(editor->actionStates().redoEnabled);

    for (int i = 0; i < 3; ++i)
        editor->Undo();
    EXPECT_EQ(value("0003"), "6");
    EXPECT_FALSE(editor->actionStates().undoEnabled);
    EXPECT_TRUE(editor->actionStates().redoEnabled);
    EXPECT_EQ(editor->RedoCount(), 3);
    editor->Undo(); // disabled: nothing
    EXPECT_EQ(value("0003"), "6");

    editor->Redo();
    EXPECT_EQ(value("0003"), "7");
    EXPECT_TRUE(editor->actionStates().undoEnabled);

    // A new edit after an undo clears the redo history.
    enter("0003", "12");
    EXPECT_EQ(editor->RedoCount(), 0);
    EXPECT_FALSE(editor->actionStates().redoEnabled);
}

TEST_F(TableEditorTest, UndoMaxZeroEditsWithoutHistory)
{
    // UndoMaxSet 0 turns history off, but edits still apply.
    app->options.UndoMaxSet = 0;
    editor->ResetTable();
    enter("0003", "6");
    enter("0003", "7");
    EXPECT_EQ(value("0003"), "7");
    EXPECT_EQ(editor->UndoCount(), 0);
    EXPECT_FALSE(editor->actionStates().undoEnabled);
}

TEST_F(TableEditorTest, ASmallerUndoMaxTrimsTheListsThemselves)
{
    for (const char* v : {"6", "7", "8", "9", "10"})
        enter("0003", QString::fromLatin1(v));
    // After activate picks up the smaller size, the next edit leaves only the newest two records,
    // 9 and 10.
    app->options.UndoMaxSet = 2;
    editor->activate();
    enter("0003", "11");
    EXPECT_EQ(app->store.UndoVal, QStringList({"9", "10"}));
}

TEST_F(TableEditorTest, UndoShowsTheRestoredValueInDecimalAndMovesThere)
{
    // hA and hB set 0003 to 10 and 11; undoing the second restores 10.
    enter("0003", "hA");
    enter("0003", "hB");
    EXPECT_EQ(cell("0003", 3), "hB");
    chosen.clear();
    // The edit row moves away first, so the undo can be seen moving it back to 0003 with the
    // TopWhenHidden hint.
    editor->setEditRow(row("0000"));
    editor->Undo();
    EXPECT_EQ(value("0003"), "10");
    EXPECT_EQ(cell("0003", 3), "      10");
    EXPECT_TRUE(u("0003").HexIndex) << "the mark itself is not changed";
    EXPECT_EQ(editor->EditRow(), row("0003"));
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].hint, ScrollHint::TopWhenHidden);
}

TEST_F(TableEditorTest, UndoOfAParameterTheViewDoesNotShowTouchesNoOtherRow)
{
    enter("0003", "9");
    // The quick view has no row for 0003, so undo restores its value but leaves the visible rows
    // and the edit row alone.
    editor->toggleQuick(); // 0003 is not in the quick list
    const QString before = cell("0006", 3);
    const int editRow = editor->EditRow();
    editor->Undo();
    EXPECT_EQ(value("0003"), "5");
    EXPECT_EQ(editor->cellText(editRow, 3), before);
    EXPECT_EQ(editor->EditRow(), editRow);
}

// ---- Views -------------------------------------------------------------------

TEST_F(TableEditorTest, AllParametersShowsEveryShownParameter)
{
    EXPECT_EQ(editor->rowCount(), 7);
    EXPECT_EQ(editor->view(), TableView::AllParameters);
    EXPECT_EQ(editor->headerTexts(), QStringList({"M21.", "M22.", "M23.", "M25.", "M26.", "M27.", "M28.", ""}));
    EXPECT_EQ(editor->caption(), "M20. MINI-2A01 (CPU Ver.1.00)");
    // Parameters past ShownLastIndex are left out of the All Parameters view once ResetTable runs.
    app->store.ShownLastIndex = 3; // maintenance mode off hides the rest
    editor->ResetTable();
    EXPECT_EQ(comNosShown(), QStringList({"0000", "0001", "0002", "0003"}));
}

TEST_F(TableEditorTest, ChangedOnlyWithoutChangesKeepsTheFullTable)
{
    prompter.expect("M43.");
    // With nothing changed, message 43 is shown and the full view stays.
    editor->toggleChangedOnly();
    EXPECT_EQ(editor->view(), TableView::AllParameters);
    EXPECT_EQ(editor->rowCount(), 7);
}

TEST_F(TableEditorTest, ChangedOnlyShowsChangedRowsAndLocksTheOtherFilters)
{
    enter("0003", "9");
    enter("0001", "2");
    editor->toggleChangedOnly();
    // Rows keep parameter order, not the order in which they were edited.
    EXPECT_EQ(comNosShown(), QStringList({"0001", "0003"}));
    EXPECT_EQ(editor->ChangedCount(), 2);
    const TableActionStates s = editor->actionStates();
    EXPECT_TRUE(s.changedOnlyChecked);
    EXPECT_FALSE(s.quickEnabled);
    EXPECT_FALSE(s.blindEnabled);
    EXPECT_FALSE(s.findEnabled);
    EXPECT_TRUE(s.allParametersEnabled);
    // RowOfParam gives the row in the current view, or -1 when the parameter is not shown there.
    EXPECT_EQ(editor->RowOfParam(index("0003")), 1);
    EXPECT_EQ(editor->RowOfParam(index("0000")), -1);

    editor->toggleChangedOnly();
    EXPECT_EQ(editor->rowCount(), 7);
    EXPECT_FALSE(editor->actionStates().allParametersEnabled);
}

TEST_F(TableEditorTest, QuickShowsTheQuickListAndDisablesSelectAndFind)
{
    editor->toggleQuick();
    // Only the fixture model's quick list is shown: 0000, 0001 and 0006.
    EXPECT_EQ(comNosShown(), QStringList({"0000", "0001", "0006"}));
    const TableActionStates s = editor->actionStates();
    EXPECT_TRUE(s.quickChecked);
    EXPECT_FALSE(s.changedOnlyEnabled);
    EXPECT_FALSE(s.selectEnabled);
    EXPECT_FALSE(s.blindEnabled);
    EXPECT_FALSE(s.findEnabled);
    // Select is disabled in this view, so clicking a value cell marks nothing.
    editor->Select(valueCellOf("0000"));
    EXPECT_FALSE(u("0000").SelectIndex);
    // A value typed in the quick view lands on the parameter of that row.
    enter("0006", "4");
    EXPECT_EQ(value("0006"), "4");
    editor->toggleQuick();
    EXPECT_EQ(editor->rowCount(), 7);
}

TEST_F(TableEditorTest, BlindWithoutSelectionShowsMessage44)
{
    prompter.expect("M44.");
    // Blind with no marked rows shows message 44 and leaves the view and mode unchanged.
    editor->Blind();
    EXPECT_EQ(editor->view(), TableView::AllParameters);
    EXPECT_FALSE(app->BlindMode);
}

TEST_F(TableEditorTest, BlindOfEveryParameterShowsMessage47AndHidesNothing)
{
    // Selecting the value column of all seven rows marks every parameter, and hiding all of them
    // is refused with message 47.
    editor->Select({0, 6, 3, 3});
    prompter.expect("M47.");
    editor->Blind();
    EXPECT_FALSE(app->BlindMode);
    EXPECT_EQ(editor->rowCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(app->store.state(i).BlindIndex);
}

TEST_F(TableEditorTest, BlindHidesSelectedRowsUntilAllParameters)
{
    // The block over rows 0001 and 0002, columns 2 to 4, touches the value column, so both rows
    // are marked and then hidden.
    editor->Select({row("0001"), row("0002"), 2, 4});
    editor->Blind();
    EXPECT_EQ(comNosShown(), QStringList({"0000", "0003", "0004", "0005", "0006"}));
    EXPECT_EQ(app->BlindCount, 2);
    EXPECT_TRUE(app->BlindMode);
    EXPECT_TRUE(editor->actionStates().blindChecked);
    EXPECT_TRUE(editor->actionStates().allParametersEnabled);
    EXPECT_FALSE(editor->actionStates().changedOnlyEnabled);
    EXPECT_EQ(editor->DummyList().count(QLatin1Char('\n')), 5) << "the search list follows the rows";

    editor->ResetTable(); // e.g. a file loaded while the view is on
    EXPECT_EQ(editor->rowCount(), 5);
    EXPECT_TRUE(u("0001").SelectIndex) << "the marks of a blind document stay";

    // AllParameters leaves blind mode, clears the blind marks and count, and shows every row
    // again.
    editor->AllParameters();
    EXPECT_EQ(editor->rowCount(), 7);
    EXPECT_FALSE(app->BlindMode);
    EXPECT_EQ(app->BlindCount, 0);
    EXPECT_FALSE(u("0001").BlindIndex);
    EXPECT_FALSE(editor->actionStates().allParametersEnabled);
}

TEST_F(TableEditorTest, ResetTableClearsMarksOutsideBlindMode)
{
    enter("0003", "hA");
    editor->Select(valueCellOf("0001"));
    // Outside blind mode, ResetTable clears the hex, write and select marks and the undo history.
    // The change mark returns because 0003 still holds 10 against its default 5.
    editor->ResetTable();
    EXPECT_FALSE(u("0003").HexIndex);
    EXPECT_FALSE(u("0003").WriteIndex);
    EXPECT_TRUE(u("0003").ChangeIndex) << "recomputed by the fill";
    EXPECT_FALSE(u("0001").SelectIndex);
    EXPECT_EQ(editor->UndoCount(), 0);
    EXPECT_FALSE(editor->actionStates().undoEnabled);
}

// ---- Select and the marked-row commands -------------------------------------------

struct SelectCase {
    // First and last column of the selected block.
    int left, right;
    // Whether the block marks its rows.
    bool toggles;
};
void PrintTo(const SelectCase& c, std::ostream* os)
{
    *os << "columns " << c.left << ".." << c.right;
}

struct SelectOverValueColumn : TableFixture, testing::WithParamInterface<SelectCase> {};

TEST_P(SelectOverValueColumn, OnlyABlockTouchingTheValueColumnSelects)
{
    const SelectCase c = GetParam();
    // In the full view, rows 1 and 2 are 0001 and 0002.
    editor->Select({1, 2, c.left, c.right});
    EXPECT_EQ(u("0001").SelectIndex, c.toggles);
    EXPECT_EQ(u("0002").SelectIndex, c.toggles);
    EXPECT_FALSE(u("0000").SelectIndex);
    editor->Select({1, 2, c.left, c.right});
    EXPECT_FALSE(u("0001").SelectIndex) << "selecting a marked row again unmarks it";
}

// Only blocks that include the value column, column 3, mark rows.
INSTANTIATE_TEST_SUITE_P(Blocks, SelectOverValueColumn,
                         testing::Values(SelectCase{0, 2, false}, SelectCase{4, 7, false}, SelectCase{3, 3, true},
                                         SelectCase{2, 4, true}, SelectCase{0, 7, true}));

TEST_F(TableEditorTest, SelectClearUnmarksEveryParameter)
{
    editor->Select({0, 6, 3, 3});
    editor->SelectClear();
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(app->store.state(i).SelectIndex);
}

TEST_F(TableEditorTest, HexAndDecActOnMarkedAndSelectedRows)
{
    // 0000 is marked by Select and 0003 is the clicked cell; HexDisplay acts on both, while
    // unmarked 0001 stays decimal.
    editor->Select(valueCellOf("0000"));
    editor->HexDisplay(valueCellOf("0003"));
    EXPECT_EQ(cell("0000", 3), "h1F4");
    EXPECT_EQ(cell("0003", 3), "h5");
    EXPECT_TRUE(u("0003").HexIndex);
    EXPECT_EQ(cell("0001", 3), "    1.00");
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(app->store.state(i).OneSelectIndex) << "temporary marks are cleared";

    editor->HexDisplay(valueCellOf("0003")); // already hex: unchanged
    EXPECT_EQ(cell("0003", 3), "h5");

    editor->setEditRow(row("0006"));
    // DecDisplay acts on marked rows and the clicked cell only, so 0000 returns to decimal while
    // 0003 keeps hex.
    editor->DecDisplay(valueCellOf("0006"));
    EXPECT_EQ(cell("0000", 3), "    50.0") << "marked by Select";
    EXPECT_EQ(cell("0003", 3), "h5") << "neither marked nor selected";
    EXPECT_EQ(value("0000"), "500");
}

TEST_F(TableEditorTest, ShipmentSetsTheDefaultAndMarksOnlyRealChanges)
{
    // Shipment resets a parameter to its default; 0003 already holds 5, so nothing is marked for
    // writing.
    editor->Shipment(valueCellOf("0003")); // already at its default
    EXPECT_FALSE(u("0003").WriteIndex);

    u("0003").Value = "9"; // as a file would load it
    u("0003").HexIndex = true;
    editor->FillTable();
    EXPECT_EQ(cell("0003", 7), "Chg");
    // From 9 back to the default 5, the row is marked for writing and its hex and change marks are
    // cleared. The limit on 0005 that names 0003 is redrawn, and no undo record is made.
    editor->Shipment(valueCellOf("0003"));
    EXPECT_EQ(value("0003"), "5");
    EXPECT_TRUE(u("0003").WriteIndex);
    EXPECT_FALSE(u("0003").ChangeIndex);
    EXPECT_FALSE(u("0003").HexIndex);
    EXPECT_EQ(cell("0003", 3), "       5");
    EXPECT_EQ(cell("0003", 7), "      ");
    EXPECT_EQ(cell("0005", 5), "       5") << "a limit naming it follows";
    EXPECT_EQ(editor->UndoCount(), 0) << "no undo record";
}

TEST_F(TableEditorTest, ShipmentFollowsADefaultReference)
{
    u("0005").Value = "2";
    // 0005's default names 0003, so Shipment takes 0003's default of 5.
    editor->Shipment(valueCellOf("0005"));
    EXPECT_EQ(value("0005"), "5") << "the default of 0003";
}

TEST_F(TableEditorTest, CopyGivesHeadersAndCellsTabSeparated)
{
    // A header line then one line per row, tab-separated with CRLF endings; column 0 always leads,
    // followed by the selected columns.
    const QString text = editor->CopyText({row("0001"), row("0002"), 3, 4});
    EXPECT_EQ(text, "M21.\tM25.\tM26.\r\n"
                    "A01\t    1.00\t    0.01\r\n"
                    "A02\t       0\t    -500\r\n");
    EXPECT_EQ(editor->CopyText({0, 0, 0, 1}), "M21.\tM21.\tM22.\r\nA00\tA00\t0000\r\n")
        << "column 0 first, and again when selected";
}

// ---- Find ----------------------------------------------------------------------

TEST_F(TableEditorTest, FindContinuesAfterEachMatchAndEndsWithMessage45)
{
    // startFind returns the text of the selected name cell to use as the search text.
    EXPECT_EQ(editor->startFind({row("0003"), row("0003"), 2, 2}), "Carrier");
    chosen.clear();
    // The search here ignores case, so carrier matches Carrier. Each hit moves the edit row and
    // asks the view to put the value cell at the top.
    EXPECT_TRUE(editor->findNext("carrier", false, false));
    EXPECT_EQ(editor->EditRow(), row("0003"));
    EXPECT_TRUE(editor->findNext("carrier", false, false));
    EXPECT_EQ(editor->EditRow(), row("0005"));
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[1].column, 3);
    EXPECT_EQ(chosen[1].hint, ScrollHint::Top);

    prompter.expect("M45.");
    // After the last hit, message 45 is shown and the edit row stays put.
    EXPECT_FALSE(editor->findNext("carrier", false, false));
    EXPECT_EQ(editor->EditRow(), row("0005"));
    prompter.expect("M45.");
    EXPECT_FALSE(editor->findNext("carrier", false, false)) << "no wrap to the top";

    editor->startFind({});
    EXPECT_TRUE(editor->findNext("carrier", false, false)) << "reopening starts from the top";
    EXPECT_EQ(editor->EditRow(), row("0003"));
}

TEST_F(TableEditorTest, FindHonoursCaseAndWholeWords)
{
    editor->startFind({});
    prompter.expect("M45.");
    // A case-sensitive search finds no lower-case carrier.
    EXPECT_FALSE(editor->findNext("carrier", true, false));
    editor->startFind({});
    // Whole-word search finds Accel in 0001 and 0006, while Acc alone matches nothing.
    EXPECT_TRUE(editor->findNext("Accel", false, true));
    EXPECT_EQ(editor->EditRow(), row("0001"));
    EXPECT_TRUE(editor->findNext("Accel", false, true));
    EXPECT_EQ(editor->EditRow(), row("0006"));
    editor->startFind({});
    prompter.expect("M45.");
    EXPECT_FALSE(editor->findNext("Acc", false, true));
    editor->startFind({});
    EXPECT_TRUE(editor->findNext("0004,mo", false, false)) << "number and name are one line";
    EXPECT_EQ(editor->EditRow(), row("0004"));
}

// ---- Dropped files and the monitoring lock ----------------------------------------------

TEST_F(TableEditorTest, DroppedParameterFileIsOpenedAndTheTableReset)
{
    enter("0003", "9");
    // 0003 is saved at 9 and then reset to 5, so the dropped file can be seen restoring 9.
    const QString path = dir.path() + "/saved.KVD";
    ASSERT_TRUE(WriteParameterFile(*app, path, false).ok);
    editor->Shipment(valueCellOf("0003"));
    ASSERT_EQ(value("0003"), "5");
    // Opening a dropped file resets the table, so the undo history is empty and the
    // document-loaded callback has run once.
    EXPECT_EQ(editor->OpenDroppedFile({path}), TableEditor::DropResult::Opened);
    EXPECT_EQ(value("0003"), "9");
    EXPECT_EQ(cell("0003", 3), "       9");
    EXPECT_EQ(editor->UndoCount(), 0) << "ResetTable ran";
    EXPECT_EQ(documentsLoaded, 1);
    EXPECT_EQ(app->document.fileName, "saved.KVD");
}

TEST_F(TableEditorTest, DroppedDatFileIsAParameterFileToo)
{
    u("0006").Value = "3";
    const QString path = dir.path() + "/old.dat";
    // A .dat file is opened just like a .KVD file.
    ASSERT_TRUE(WriteParameterFile(*app, path, false).ok);
    u("0006").Value = "7";
    EXPECT_EQ(editor->OpenDroppedFile({path}), TableEditor::DropResult::Opened);
    EXPECT_EQ(value("0006"), "3");
}

TEST_F(TableEditorTest, RowsOfAModelBeingReloadedAreNotCurrent)
{
    ASSERT_TRUE(editor->rowIsCurrent(row("0006")));
    // Only the first three definitions are parsed, like a load stopped half way. Rows past the new
    // count, and rows with no value table yet, are not current until InitValueTable runs and
    // ShownLastIndex is set.
    ParseDefinitionLines(tableModelLines().mid(0, 3), QStringLiteral("0*"), app->store); // a load half way
    EXPECT_FALSE(editor->rowIsCurrent(6)) << "the parameter is gone";
    EXPECT_FALSE(editor->rowIsCurrent(1)) << "no value table yet";
    app->store.InitValueTable();
    app->store.ShownLastIndex = app->store.LastParamIndex;
    EXPECT_TRUE(editor->rowIsCurrent(1));
    editor->ResetTable();
    EXPECT_EQ(editor->rowCount(), 3);
}

TEST_F(TableEditorTest, DroppedFileOfAnotherExtensionIsRefused)
{
    const QString path = dir.path() + "/values.txt";
    ASSERT_TRUE(WriteParameterFile(*app, path, false).ok);
    // A .txt file is refused with message 67 and opens no document; dropping two files is ignored
    // without any message.
    prompter.expect("M67.");
    EXPECT_EQ(editor->OpenDroppedFile({path}), TableEditor::DropResult::Refused);
    EXPECT_FALSE(app->document.hasFile());
    EXPECT_EQ(editor->OpenDroppedFile({path, path}), TableEditor::DropResult::Ignored) << "two files: nothing, silently";
}

TEST_F(TableEditorTest, CommandsAreRefusedWhileLocked)
{
    enter("0003", "9");
    editor->Select(valueCellOf("0001"));
    // While locked, Undo, Blind, HexDisplay and a dropped file do nothing; after unlocking, the
    // kept undo record still works.
    editor->setCommandsLocked(true);
    editor->Undo();
    editor->Blind();
    editor->HexDisplay(valueCellOf("0001"));
    EXPECT_EQ(editor->OpenDroppedFile({dir.path() + "/x.kvd"}), TableEditor::DropResult::Refused);
    EXPECT_EQ(value("0003"), "9");
    EXPECT_FALSE(app->BlindMode);
    EXPECT_FALSE(u("0001").HexIndex);
    editor->setCommandsLocked(false);
    editor->Undo();
    EXPECT_EQ(value("0003"), "5");
}

// ---- Drawing rules ------------------------------------------------------------------------

struct LookCase {
    // flag is the definition's Flag text. write, commErr and select are the state marks. column
    // and selected give the cell and whether the view highlights it. The remaining fields are the
    // expected background, text colour and boldness.
    const char* flag;
    bool write, commErr, select;
    int column;
    bool selected;
    CellLook::Background background;
    quint32 backgroundRgb;
    CellLook::Text text;
    quint32 textRgb;
    bool bold;
};

struct CellLooks : testing::TestWithParam<LookCase> {};

TEST_P(CellLooks, FollowTheMarks)
{
    const LookCase c = GetParam();
    ParameterDefinition d;
    d.Flag = QString::fromLatin1(c.flag);
    ParameterState v;
    v.WriteIndex = c.write;
    v.CommErrIndex = c.commErr;
    v.SelectIndex = c.select;
    EnvironmentOptions o; // value cells white, the others light yellow
    const CellLook look = DataCellLook(d, v, c.column, c.selected, o);
    EXPECT_EQ(look.background, c.background);
    if (c.background == CellLook::Background::Colour) {
        EXPECT_EQ(look.backgroundRgb, c.backgroundRgb);
    }
    EXPECT_EQ(look.text, c.text);
    if (c.text == CellLook::Text::Colour) {
        EXPECT_EQ(look.textRgb, c.textRgb);
    }
    EXPECT_EQ(look.bold, c.bold);
}

using B = CellLook::Background;
using T = CellLook::Text;
// Per these cases, the value column is white and other columns light yellow, and column 0 of a
// flag-1 row uses the fixed background. A write mark makes only the value cell bold. A highlighted
// cell takes the highlight background and text whatever its marks.
INSTANTIATE_TEST_SUITE_P(
    Rules, CellLooks,
    testing::Values(LookCase{"0", false, false, false, 3, false, B::Colour, 0xFFFFFF, T::Default, 0, false},
                    LookCase{"0", false, false, false, 1, false, B::Colour, 0xFFFFE0, T::Default, 0, false},
                    LookCase{"1", false, false, false, 0, false, B::Fixed, 0, T::Default, 0, false},
                    LookCase{"1", false, false, false, 2, false, B::Colour, 0xFFFFE0, T::Colour, 0xFF0000, false},
                    LookCase{"2", false, false, false, 5, false, B::Colour, 0xFFFFE0, T::Colour, 0xC0C0C0, false},
                    LookCase{"0", true, false, false, 3, false, B::Colour, 0xFFFFFF, T::Default, 0, true},
                    LookCase{"0", true, false, false, 4, false, B::Colour, 0xFFFFE0, T::Default, 0, false},
                    LookCase{"1", false, true, false, 3, false, B::Colour, 0xFFFFFF, T::Colour, 0xC0C0C0, false},
                    LookCase{"0", false, true, true, 3, false, B::Colour, 0x0000FF, T::Colour, 0xFFFFFF, false},
                    LookCase{"0", false, false, true, 2, false, B::Colour, 0xFFFFE0, T::Default, 0, false},
                    LookCase{"0", true, false, true, 3, true, B::Colour, 0x0000A0, T::HighlightedText, 0, true},
                    LookCase{"1", false, false, false, 1, true, B::Colour, 0x0000A0, T::HighlightedText, 0, false}));

TEST(CellLook, StoredColoursAreBlueGreenRed)
{
    // Stored colours keep blue in the low byte; the conversion swaps the outer bytes, so 0xE0FFFF
    // becomes 0xFFFFE0.
    EXPECT_EQ(RgbOfStoredColour(0xE0FFFF), 0xFFFFE0u);
    EXPECT_EQ(RgbOfStoredColour(0x0000FF), 0xFF0000u);
    // The name column is left-aligned, the upper limit column right-aligned and the value column
    // centred.
    EXPECT_EQ(ColumnAlignment(2), CellLook::Align::Left);
    EXPECT_EQ(ColumnAlignment(5), CellLook::Align::Right);
    EXPECT_EQ(ColumnAlignment(3), CellLook::Align::Centre);
}

} // namespace
