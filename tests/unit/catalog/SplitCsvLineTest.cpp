/*
 * Table-driven checks of SplitCsvLine under both quote rules: each case gives a line, the rule and
 * the exact fields expected, and the line is printed when a case fails.
 */
#include "catalog/SplitCsvLine.h"

#include <gtest/gtest.h>

using namespace tarvel;

struct SplitCase {
    const char* line;
    QuoteRule rule;
    QStringList fields;
};

class SplitCsvLineTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCsvLineTest, Splits)
{
    EXPECT_EQ(SplitCsvLine(QString::fromLatin1(GetParam().line), GetParam().rule), GetParam().fields)
        << GetParam().line;
}

// The DataFile cases are explained by their own notes; the ParameterFile quote case shows a line
// whose quotes never close coming back as a single field with its comma kept.
INSTANTIATE_TEST_SUITE_P(Cases, SplitCsvLineTest, testing::Values(
    SplitCase{"0000,0,500", QuoteRule::DataFile, {"0000", "0", "500"}},
    SplitCase{"a, b ,c,", QuoteRule::DataFile, {"a", "b", "c", ""}},            // blanks dropped, empty last field
    SplitCase{"", QuoteRule::DataFile, {""}},
    SplitCase{"\"Max, freq\",x", QuoteRule::DataFile, {"Max, freq", "x"}},      // comma inside quotes
    SplitCase{"\" a b \",c", QuoteRule::DataFile, {" a b ", "c"}},              // blanks kept inside quotes
    SplitCase{"Motor\"\"s,x", QuoteRule::DataFile, {"Motor's,x"}},              // pair gives ', its second quote then opens quotes
    SplitCase{"\"say \"\"hi\"\"\",x", QuoteRule::ParameterFile, {"say \"hi\"\",x"}},
    SplitCase{"\"unclosed,x", QuoteRule::DataFile, {"unclosed,x"}},
    SplitCase{"1,500", QuoteRule::ParameterFile, {"1", "500"}}));
