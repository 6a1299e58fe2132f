/*
 * Checks the header texts and the eight cell texts of a table row in the order the table shows
 * them: title, number, name, value, lower limit, upper limit, unit, change mark.
 */
#include "store/TableRowText.h"

#include "StoreFixture.h"
#include "store/ValueEncoding.h"

#include <gtest/gtest.h>

using namespace tarvel;
using tarvel::test::fillStore;

TEST(TableRowText, EightColumnsAsTheTableShowsThem)
{
    ParameterStore s;
    fillStore(s, {"0000,0,1234,\"Max frequency\",A00,Hz,2,0,0,4000,0,-300,#.#,10,-,0,1"});
    EXPECT_EQ(TableHeaderTexts(s.messages),
              QStringList({"msg 21", "msg 22", "msg 23", "msg 25", "msg 26", "msg 27", "msg 28", ""}));
    // With Mul 10 and #.#, the raw values 1234, -300 and 4000 show as 123.4, -30.0 and 400.0,
    // padded to eight characters. The change column is six spaces because the value still equals
    // the default.
    EXPECT_EQ(TableRowTexts(s, 0, false),
              QStringList({"A00", "0000", "Max frequency", "   123.4", "   -30.0", "   400.0", "Hz", "      "}));
    s.state(0).Value = "500";
    s.state(0).HexIndex = true;
    // 500 differs from the default 1234, so the change column shows message 30, which the fixture
    // sets to Chg; the true argument switches to decimal commas.
    UpdateChangeIndex(s, "0000", 500);
    const QStringList german = TableRowTexts(s, 0, true);
    EXPECT_EQ(german.at(3), "h1F4") << "hexadecimal shows the raw value unscaled";
    EXPECT_EQ(german.at(4), "   -30,0");
    EXPECT_EQ(german.at(7), "Chg");
}
