/*
 * Checks that DetectionFixture's selection lists follow the chosen type and CPU: choosing a CPU
 * refills the capacities, an out-of-range capacity index falls back to the first entry, and
 * choosing another type resets the CPU index to 0.
 */
#include "DetectionFixture.h"

using namespace tarvel;
using namespace tarvel::test;

namespace {

class StartSelectionTest : public DetectionFixture {};

TEST_F(StartSelectionTest, ListsFollowTheChoice)
{
    lists->select(0, 1, 5);
    EXPECT_EQ(lists->cpuNames(), QStringList({"1.00", "2.00"}));
    EXPECT_EQ(lists->cpuName(), "2.00");
    EXPECT_EQ(lists->capacityNames(), QStringList({"-2S0004"}));
    EXPECT_EQ(lists->capacityIndex(), 0); // out of range: the first entry
    lists->chooseCpu(0);
    EXPECT_EQ(lists->capacityNames(), QStringList({"-2S0004", "0.75", "0.75C"}));
    EXPECT_EQ(lists->capacityCodes(), QStringList({"10", "20", "20"}));
    lists->chooseType(3);
    EXPECT_EQ(lists->capacityNames(), QStringList({"-1A", "-2A"}));
    EXPECT_EQ(lists->cpuIndex(), 0);
}

} // namespace
