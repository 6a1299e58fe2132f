/*
 * Tests ParameterStore lookups, cell access and value-table setup on stores that fillStore builds
 * from definition lines. The second field of a line picks how its default is read: 0 takes the
 * third field as it stands, and 1 treats it as the number of another parameter whose default is
 * followed, possibly through several hops. Failed references are reported through a Messenger over
 * a ScriptedPrompter and resolve to the text Error.
 */
#include "store/ParameterStore.h"

#include "ScriptedPrompter.h"
#include "StoreFixture.h"
#include "interaction/Messenger.h"

#include <gtest/gtest.h>

using namespace tarvel;
using tarvel::test::fillStore;

TEST(ParameterStore, FindComNoRowMatchesWholeNumbersOnly)
{
    ParameterStore s;
    // The duplicate 0001 at index 3 does not shadow the first, so the lookup still returns index
    // 1.
    fillStore(s, {"0000,0,1,a,a,,2,0,0,9,0,0,#,1,-,0", "0001,0,1,b,b,,2,0,0,9,0,0,#,1,-,0",
                  "FA10,0,1,c,c,,2,0,0,9,0,0,#,1,-,0", "0001,0,2,dup,dup,,2,0,0,9,0,0,#,1,-,0"});
    struct Case { const char* comNo; int index; };
    const Case cases[] = {
        {"FA10", 2}, {"0002", -1}, {"0000", 0}, {"0001", 1},
        // A substring search would find these inside "0000,0001,FA10,".
        {"1", -1}, {"00", -1}, {"0,00", -1}, {"1,FA", -1}, {"fa10", -1}, {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.FindComNoRow(QLatin1String(c.comNo)), c.index) << c.comNo;
}

TEST(ParameterStore, CellsFollowTheRowRule)
{
    ParameterStore s;
    fillStore(s, {"0000,0,1,a,Title,,2,0,0,9,0,0,#,1,-,0"});
    // One definition gives two rows: row 0 holds the column names and row 1 the parameter, so
    // state row r maps to parameter r-1.
    EXPECT_EQ(s.rowCount(), 2);
    EXPECT_EQ(s.definitionCell(0, 0), "ComNo");
    EXPECT_EQ(s.definitionCell(ParameterDefinition::ColFTitle, 1), "Title");
    EXPECT_EQ(s.stateCell(ParameterState::ColCommErrIndex, 0), "CommErrIndex");
    s.setStateCell(ParameterState::ColSelectIndex, 1, "1");
    EXPECT_TRUE(s.state(0).SelectIndex);
    EXPECT_EQ(s.stateCell(ParameterState::ColSelectIndex, 1), "1");
    EXPECT_EQ(s.stateCell(0, 5), "") << "rows past the table are empty, not a crash";
}

TEST(ParameterStore, InitValueTableResolvesDefaultsAndLimits)
{
    ParameterStore s;
    // 0001 takes its default from 0003 (-7), its upper limit from 0000 (500), and its lower limit
    // as the negation of 0003 (7). 0002 reaches -7 through 0001, and its lower limit 500 comes
    // from 0000.
    fillStore(s, {
        "0000,0,500,a,a,,2,0,0,600,0,0,#,1,-,0",
        "0001,1,0003,b,b,,2,0,1,0000,-1,0003,#,1,-,0",   // default and limits by reference
        "0002,1,0001,c,c,,2,0,0,9,1,0000,#,1,-,0",       // a chain of two references
        "0003,0,-7,d,d,,2,0,0,9,0,0,#,1,-,0",
    });
    EXPECT_EQ(s.state(1).Value, "-7");
    EXPECT_EQ(s.state(1).HValue, "500");
    EXPECT_EQ(s.state(1).LValue, "7") << "the negative of -7 is 7, not --7";
    EXPECT_EQ(s.state(2).Value, "-7");
    EXPECT_EQ(s.state(2).LValue, "500");
    for (int i = 0; i < s.count(); ++i) {
        const ParameterState& u = s.state(i);
        EXPECT_FALSE(u.ChangeIndex || u.WriteIndex || u.HexIndex || u.BlindIndex || u.SelectIndex || u.OneSelectIndex
                     || u.CommErrIndex);
        EXPECT_EQ(QString::number(u.No), s.definition(i).No);
    }
}

TEST(ParameterStore, ReferenceCyclesAndBadReferencesGiveErrorWithMessage32)
{
    ParameterStore s;
    // 0000 and 0001 point at each other, 0002 points at itself, 0003 names a number that does not
    // exist, and 0004 uses mode 7. Init is skipped so each lookup can be checked on its own.
    fillStore(s, {
        "0000,1,0001,a,a,,2,0,0,9,0,0,#,1,-,0",
        "0001,1,0000,b,b,,2,0,0,9,0,0,#,1,-,0",
        "0002,1,0002,c,c,,2,0,0,9,0,0,#,1,-,0",
        "0003,1,0999,d,d,,2,0,0,9,0,0,#,1,-,0",
        "0004,7,1,e,e,,2,0,0,9,0,0,#,1,-,0",
    }, false);
    test::ScriptedPrompter p;
    const Messenger messenger(p, s.messages);
    // Each lookup, the unknown 0999 included, shows message 32 once and returns Error.
    for (const char* comNo : {"0000", "0002", "0003", "0004", "0999"}) {
        p.expect("msg 32");
        EXPECT_EQ(s.ResolveDefault(QLatin1String(comNo), &messenger), "Error.") << comNo;
    }
}

TEST(ParameterStore, NonIntegerDIndexStopsInitWithMessage67)
{
    ParameterStore s;
    fillStore(s, {"0000,0,1,a,a,,2,0,0,9,0,0,#,1,-,0", "0001,x,1,b,b,,2,0,0,9,0,0,#,1,-,0"}, false);
    test::ScriptedPrompter p;
    const Messenger messenger(p, s.messages);
    p.expect("msg 67");
    // A mode that is not an integer stops init at once with a stop-icon message rather than
    // returning a partial table.
    EXPECT_EQ(s.InitValueTable(&messenger), InitResult::BadDIndex);
    EXPECT_EQ(p.asked().at(0).icon, MessageIcon::Stop);
}
