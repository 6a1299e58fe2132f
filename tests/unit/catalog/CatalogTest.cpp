/*
 * Checks how Catalog reads the catalogue ini: type codes, CPU versions, capacity codes, type ident
 * data and communication numbers, each with the fallback it gives for an unknown key. It then
 * checks how capacity names are listed from the .cap files in a model folder.
 */
#include "catalog/Catalog.h"

#include "MiniModel.h"

#include <gtest/gtest.h>

using namespace tarvel;

TEST(Catalog, ReadsTypesVersionsCodesAndCapacityFiles)
{
    const Catalog c(IniFile::fromText(
        "[Type]\nRVE40=12\nQLM3=\n[RVE40 CPU Ver]\n1.00=100\n2.00=\n[RVE40]\n-2S0004=3\n"
        "[Type_Ident_12]\nIdent=FB66\nTyp_-1=S\n[Freq Comm No]\nRVE40=0001\n"));
    ASSERT_EQ(c.types().size(), 2);
    EXPECT_EQ(c.types().at(0).code, "12");
    EXPECT_EQ(c.types().at(1).code, "") << "an empty value is a value";
    ASSERT_EQ(c.cpuVersions("RVE40").size(), 2);
    EXPECT_EQ(c.cpuVersions("RVE40").at(0).number, "100");
    EXPECT_EQ(c.capacityCode("RVE40", "-2S0004"), "3");
    // An unknown capacity falls back to "0", while unknown ident and comm numbers give "-" and an
    // unknown suffix gives an empty string.
    EXPECT_EQ(c.capacityCode("RVE40", "-9Z"), "0");
    EXPECT_EQ(c.typeIdentNumber("12"), "FB66");
    EXPECT_EQ(c.typeIdentNumber("13"), "-");
    EXPECT_EQ(c.typeIdentSuffix("12", -1), "S");
    EXPECT_EQ(c.typeIdentSuffix("12", 5), "");
    EXPECT_EQ(c.freqCommNo("RVE40"), "0001");
    EXPECT_EQ(c.freqCommNo("QLM3"), "-");

    test::MiniModel m;
    m.write();
    test::MiniModel::writeFile(m.modelDir() + "/MINI-1A00.cap", "x");
    test::MiniModel::writeFile(m.modelDir() + "/OTHER-1.cap", "x");
    // Only files that start with the type name count, and the names come back without the type
    // prefix or the extension; -2A01 comes from the mini model itself.
    EXPECT_EQ(Catalog::capacityNames(m.modelDir(), "MINI"), QStringList({"-1A00", "-2A01"}));
}
