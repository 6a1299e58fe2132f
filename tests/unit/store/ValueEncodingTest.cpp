/*
 * Tests the conversions between raw parameter values and the texts the table shows or the user
 * types. This covers formatting by TMul code, hex text, parsing of typed input, clamping to
 * literal or referenced limits, the change mark, and reading device replies by byte width and
 * sign.
 */
#include "store/ValueEncoding.h"

#include "StoreFixture.h"

#include <gtest/gtest.h>

using namespace tarvel;
using tarvel::test::fillStore;

namespace {

// One parameter with the given display code and scale.
ParameterStore oneParam(const QString& tmul, const QString& mul, const QString& low = "0", const QString& byte = "2")
{
    // The upper limit of 100000 and Memory "-" are fixed; byte, low limit, TMul and Mul fill the
    // %1 to %4 slots in that order.
    ParameterStore s;
    fillStore(s, {QStringLiteral("0000,0,0,n,t,,%1,0,0,100000,0,%2,%3,%4,-,0").arg(byte, low, tmul, mul)});
    return s;
}

} // namespace

TEST(ValueEncoding, FormatParamValueByDisplayCode)
{
    struct Case { const char* tmul; double shown; bool comma; const char* text; };
    // Text is right-aligned in eight characters. #.# gives one decimal; #.## and #.#x give two;
    // #.###, #.#xx and #.##x give three. # and the empty code give none, and an unknown code such
    // as #.#### falls back to none.
    const Case cases[] = {
        {"#.#", 123.4, false, "   123.4"},
        {"#.####", 123.4, false, "     123"},     // unknown code: no decimals
        {"#.##", 0.05, true, "    0,05"},
        {"#.x", 1.25, false, "     1.2"},         // C rounding of 1.25 (binary 1.25 is exact: round half to even)
        {"#.xx", 1.005, false, "    1.00"},
        {"#.xxx", -2.5, false, "  -2.500"},
        {"#.#x", 3.14159, false, "    3.14"},
        {"#.#xx", 3.14159, false, "   3.142"},
        {"#.##x", 3.14159, false, "   3.142"},
        {"#.###", 123456.789, true, "123456,789"}, // wider than eight: not cut
        {"#", 7.6, false, "       8"},
        {"", 7.4, false, "       7"},
    };
    for (const Case& c : cases) {
        const ParameterStore s = oneParam(QLatin1String(c.tmul), "1");
        EXPECT_EQ(FormatParamValue(s, 0, c.shown, c.comma), QLatin1String(c.text)) << c.tmul << " " << c.shown;
    }
}

TEST(ValueEncoding, HexText)
{
    // Negative values show as their 32-bit two's complement, so -1 and 4294967295 give the same
    // text.
    EXPECT_EQ(HexText(500), "1F4");
    EXPECT_EQ(HexText(0), "0");
    EXPECT_EQ(HexText(-1), "FFFFFFFF");
    EXPECT_EQ(HexText(4294967295.0), "FFFFFFFF");
    EXPECT_EQ(HexText(-32768), "FFFF8000");
}

TEST(ValueEncoding, ParseValueInputDecimalAndHex)
{
    struct Case { const char* typed; const char* mul; const char* low; bool comma; ValueInput::Status status; const char* raw; bool hex; };
    // A leading h or H reads the digits as the raw value in hex and sets HexIndex. Decimal input
    // is multiplied by Mul, e.g. 12.345 × 100 = 1234.5. All 32 bits set reads as -1 when the low
    // limit is negative and as 4294967295 otherwise, while hFFFF stays 65535.
    const Case cases[] = {
        {"h1F4", "100", "0", false, ValueInput::Ok, "500", true},
        {"5", "100", "0", false, ValueInput::Ok, "500", false},
        {"12.345", "100", "0", false, ValueInput::Ok, "1234.5", false},   // the fraction is kept
        {"12,5", "10", "0", true, ValueInput::Ok, "125", false},          // decimal comma language
        {"12,5", "10", "0", false, ValueInput::NotNumber, "", false},
        {"hFFFF", "1", "-100", false, ValueInput::Ok, "65535", true},
        {"hFFFFFFFF", "1", "-100", false, ValueInput::Ok, "-1", true},
        {"hFFFFFFFF", "1", "0", false, ValueInput::Ok, "4294967295", true},
        {"H10", "1", "0", false, ValueInput::Ok, "16", true},
        {"", "1", "0", false, ValueInput::Empty, "", false},
        {"h", "1", "0", false, ValueInput::Empty, "", false},
        {"hXYZ", "1", "0", false, ValueInput::NotNumber, "", false},
        {"h100000000", "1", "0", false, ValueInput::NotNumber, "", false},  // more than 32 bits
        {"abc", "1", "0", false, ValueInput::NotNumber, "", false},
    };
    for (const Case& c : cases) {
        ParameterStore s = oneParam("#", QLatin1String(c.mul), QLatin1String(c.low));
        const ValueInput r = ParseValueInput(QLatin1String(c.typed), s, 0, c.comma);
        EXPECT_EQ(r.status, c.status) << c.typed;
        if (c.status == ValueInput::Ok) {
            EXPECT_EQ(r.rawText, QLatin1String(c.raw)) << c.typed;
            EXPECT_EQ(s.state(0).HexIndex, c.hex) << c.typed;
        } else {
            EXPECT_FALSE(s.state(0).HexIndex) << "a refused input changes nothing: " << c.typed;
            // Empty input maps to message 40; anything that is not a number maps to message 42.
            EXPECT_EQ(r.message(), c.status == ValueInput::Empty ? 40 : 42);
        }
    }
}

TEST(ValueEncoding, ClampToLimitsWithReferencedLimits)
{
    ParameterStore s;
    fillStore(s, {
        "0000,0,50,ref,t,,2,0,0,1000,0,0,#,1,-,0",
        "0001,0,0,p,t,,2,0,1,0000,-1,0000,#,1,-,0",   // -value(0000) .. value(0000)
        "0002,0,0,q,t,,2,0,0,100,1,0000,#,1,-,0",     // value(0000) .. 100
    });
    struct Case { int index; const char* raw; double value; bool clamped; bool notNumber; };
    const Case cases[] = {
        {1, "50", 50, false, false},   // limits are inclusive
        {1, "-50", -50, false, false},
        {1, "51", 50, true, false},
        {1, "-51", -50, true, false},
        {2, "10", 50, true, false},
        {2, "1e9", 100, true, false},
        {1, "x", 0, false, true},      // not a number: the current value stays
    };
    for (const Case& c : cases) {
        // Limits that name a parameter are looked up at call time, so 0001's range is -50..50
        // while 0000 holds 50.
        const ClampResult r = ClampToLimits(QLatin1String(c.raw), s, c.index);
        EXPECT_EQ(r.value, c.value) << c.raw;
        EXPECT_EQ(r.clamped, c.clamped) << c.raw;
        EXPECT_EQ(r.notNumber, c.notNumber) << c.raw;
    }
    s.state(0).Value = "20"; // the limits follow the referenced parameter's current value
    EXPECT_EQ(ClampToLimits("30", s, 1).value, 20);
    // An unknown parameter number resolves to an empty limit text rather than an error.
    EXPECT_EQ(ResolveLimitValue(s, "0000"), "20");
    EXPECT_EQ(ResolveLimitValue(s, "0999"), "");
}

TEST(ValueEncoding, UpdateChangeIndexAgainstResolvedDefault)
{
    ParameterStore s;
    fillStore(s, {"0000,0,50,a,t,,2,0,0,100,0,0,#,1,-,0", "0001,1,0000,b,t,,2,0,0,100,0,0,#,1,-,0"});
    // 0001's default follows its reference to 0000, so it is 50. An equal value returns 0 and
    // clears ChangeIndex, while 50.5 returns 1 and sets it.
    EXPECT_EQ(UpdateChangeIndex(s, "0001", 50), 0);
    EXPECT_FALSE(s.state(1).ChangeIndex);
    EXPECT_EQ(UpdateChangeIndex(s, "0001", 50.5), 1);
    EXPECT_TRUE(s.state(1).ChangeIndex);
    EXPECT_EQ(UpdateChangeIndex(s, "0999", 1), 0) << "an unknown number changes nothing";
}

TEST(ValueEncoding, ReplyToValueTextByWidthAndSign)
{
    struct Case { const char* byte; const char* low; qint32 reply; const char* text; };
    // A 2-byte parameter keeps only the low 16 bits, e.g. 0x12345678 keeps 0x5678 = 22136. Whether
    // the value is read as signed follows the sign of the low limit, for both widths.
    const Case cases[] = {
        {"2", "-10", 0xFFFF, "-1"},
        {"2", "0", 0xFFFF, "65535"},
        {"2", "0", 0x12345678, "22136"},          // the low 16 bits only
        {"4", "-10", -1, "-1"},
        {"4", "0", -1, "4294967295"},
        {"4", "-10", 0x7FFFFFFF, "2147483647"},
    };
    for (const Case& c : cases) {
        const ParameterStore s = oneParam("#", "1", QLatin1String(c.low), QLatin1String(c.byte));
        EXPECT_EQ(ReplyToValueText(c.reply, s, 0), QLatin1String(c.text)) << c.byte << "/" << c.low << "/" << c.reply;
    }
}
