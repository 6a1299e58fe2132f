// The search over the serial settings and the identification of what answered.

#include "DetectionFixture.h"

using namespace tarvel;
using namespace tarvel::test;

namespace {

class LinkDetectorTest : public DetectionFixture {};

// ScanTable varies the protocol fastest, then the baud index 3 to 5, then the parity index in the
// order 1, 2, 0, which gives 3 × 3 × 2 = 18 candidates.
TEST(ScanTableTest, EighteenCandidatesInOrder)
{
    const auto& t = ScanTable();
    const int expected[18][3] = {{3, 1, 0}, {3, 1, 1}, {4, 1, 0}, {4, 1, 1}, {5, 1, 0}, {5, 1, 1},
                                 {3, 2, 0}, {3, 2, 1}, {4, 2, 0}, {4, 2, 1}, {5, 2, 0}, {5, 2, 1},
                                 {3, 0, 0}, {3, 0, 1}, {4, 0, 0}, {4, 0, 1}, {5, 0, 0}, {5, 0, 1}};
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(t[size_t(i)].baudIndex, expected[i][0]) << i;
        EXPECT_EQ(t[size_t(i)].parityIndex, expected[i][1]) << i;
        EXPECT_EQ(t[size_t(i)].protocol, expected[i][2]) << i;
    }
}

// ---- Identification of what answered ----------------------------------------

struct IdentCase {
    // Used as the test name by the generator below, so each name must be a unique identifier.
    const char* name;
    // Values set on the inverter before detection; the com numbers in silent get no reply.
    std::vector<std::pair<quint16, quint16>> values;
    std::vector<quint16> silent;
    // Expected indices into the fixture's type, CPU and capacity lists.
    int type, cpu, capacity;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const IdentCase& c, std::ostream* os) { *os << c.name; }

class IdentifyTest : public DetectionFixture, public testing::WithParamInterface<IdentCase> {};

TEST_P(IdentifyTest, SelectsTheCatalogueEntries)
{
    const IdentCase& c = GetParam();
    for (const auto& [comNo, value] : c.values)
        inverter.set(comNo, value);
    for (const quint16 comNo : c.silent)
        inverter.silentOn(comNo);
    inverter.onDevice(kDetectionDevices[0]);
    LinkDetector detector(link, *lists, catalog);
    // Baud index 3 and parity index 1 are those of the first ScanTable entry, and the inverter
    // listens only on the first detection device.
    ASSERT_TRUE(detector.OpenDetectPort("COM1", 3, 1));
    const IdentifiedModel m = detector.IdentifyConnectedModel(0);
    EXPECT_EQ(m.typeIndex, c.type);
    EXPECT_EQ(m.cpuIndex, c.cpu);
    EXPECT_EQ(m.capacityIndex, c.capacity);
    EXPECT_EQ(inverter.value(0xFB91), 762u); // written first
}

// FE08 below 182 keeps type 0 and FE08 at 182 gives type 1; FE08 150 selects CPU 1; FB72 432
// selects the C capacity; FB10 0xFFFF, read as signed, gives the sub-series type 2; a silent FB07
// leads to the same results as code 0; unknown codes fall back to index 0.
const IdentCase identCases[] = {
    {"Fe08Below182IsRve40", {{0xFB07, 1}, {0xFE08, 181}, {0xFB05, 10}}, {}, 0, 0, 0},
    {"Fe08At182IsRve402", {{0xFB07, 2}, {0xFE08, 182}, {0xFB05, 30}}, {}, 1, 0, 0},
    {"CpuVersionByFe08", {{0xFB07, 1}, {0xFE08, 150}, {0xFB05, 10}}, {}, 0, 1, 0},
    {"Fb72Gives075C", {{0xFB07, 1}, {0xFE08, 181}, {0xFB05, 20}, {0xFB72, 432}}, {}, 0, 0, 2},
    {"CapacityWithoutC", {{0xFB07, 1}, {0xFE08, 181}, {0xFB05, 20}, {0xFB72, 431}}, {}, 0, 0, 1},
    {"SubSeriesBySignedIdent", {{0xFB07, 2}, {0xFE08, 190}, {0xFB10, 0xFFFF}, {0xFB05, 30}}, {}, 2, 0, 0},
    {"TypeCode0WithFb05Is65", {{0xFB07, 0}, {0xFE08, 181}, {0xFB05, 65}, {0xFB58, 6}}, {}, 3, 0, 1},
    {"TypeCode0WithOtherFb05", {{0xFB07, 0}, {0xFE08, 181}, {0xFB05, 64}}, {}, 0, 0, 0},
    {"UnknownCapacityKeepsType", {{0xFB07, 1}, {0xFE08, 150}, {0xFB05, 99}}, {}, 0, 1, 0},
    {"UnknownTypeCode", {{0xFB07, 9}, {0xFE08, 181}}, {}, 0, 0, 0},
    {"NoFb07ButFb05Is65", {{0xFE08, 181}, {0xFB05, 65}, {0xFB58, 6}}, {0xFB07}, 3, 0, 1},
    {"NoFb07AndOtherFb05", {{0xFE08, 181}, {0xFB05, 1}}, {0xFB07}, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Detection, IdentifyTest, testing::ValuesIn(identCases),
                         [](const testing::TestParamInfo<IdentCase>& info) { return info.param.name; });

TEST_F(LinkDetectorTest, Fb07IsAskedThreeTimes)
{
    inverter.onDevice(kDetectionDevices[0]);
    // With FB07 silent, each attempt times out, so every request for it is written and can be
    // counted.
    inverter.silentOn(0xFB07);
    LinkDetector detector(link, *lists, catalog);
    ASSERT_TRUE(detector.OpenDetectPort("COM1", 3, 1));
    detector.IdentifyConnectedModel(0);
    int fb07 = 0;
    for (const QByteArray& w : port.writes())
        fb07 += w.mid(2, 2) == hex("FB07");
    EXPECT_EQ(fb07, 3);
}

} // namespace
