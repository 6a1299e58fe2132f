#pragma once

// A program folder with a small catalogue (capacity files only) and an
// inverter behind the fake port on the third of three devices (9600 bit/s,
// even parity, the maker's protocol unless a test says otherwise):
//
//   struct MyTest : DetectionFixture {};
//   TEST_F(MyTest, X) { inverter.set(0xFB07, 1); LinkDetector d(link, *lists, catalog); ... }

#include "FakeSerialPort.h"
#include "InProcessInverter.h"
#include "ManualClock.h"
#include "MiniModel.h"
#include "ReplyBytes.h"
#include "ScriptedPrompter.h"

#include "catalog/Catalog.h"
#include "jobs/LinkDetector.h"
#include "jobs/StartSelection.h"
#include "link/CommLink.h"
#include "store/ParameterStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tarvel::test {

// Types in catalogue order: RVE40 0, RVE402 1, RVE402(A) 2, OLD 3, ZERO 4.
inline const char* kDetectionCatalog =
    "[Type]\r\nRVE40=1\r\nRVE402=2\r\nRVE402(A)=2\r\nOLD=65\r\nZERO=0\r\n"
    "[RVE40 CPU Ver]\r\n1.00=181\r\n2.00=150\r\n"
    "[RVE402 CPU Ver]\r\n1.00=182\r\n"
    "[RVE402(A) CPU Ver]\r\n1.00=190\r\n"
    "[OLD CPU Ver]\r\n1.00=181\r\n"
    "[ZERO CPU Ver]\r\n1.00=181\r\n"
    "[RVE40]\r\n-2S0004=10\r\n0.75=20\r\n0.75C=20\r\n"
    "[RVE402]\r\n-4T0015=30\r\n"
    "[RVE402(A)]\r\n-4T0015=30\r\n"
    "[OLD]\r\n-1A=5\r\n-2A=6\r\n"
    "[Type_Ident_2]\r\nIdent=FB10\r\nTyp_-1=(A)\r\n";

inline const QStringList kDetectionDevices = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2"};

class DetectionFixture : public testing::Test {
protected:
    void SetUp() override
    {
        const QString dat = dir.path() + "/dat/";
        MiniModel::writeFile(dat + "Inverter.ini", kDetectionCatalog);
        for (const char* file : {"RVE40(1.00)/RVE40-2S0004.cap", "RVE40(1.00)/RVE400.75.cap",
                                 "RVE40(1.00)/RVE400.75C.cap", "RVE40(2.00)/RVE40-2S0004.cap",
                                 "RVE402(1.00)/RVE402-4T0015.cap", "RVE402(A)(1.00)/RVE402(A)-4T0015.cap",
                                 "OLD(1.00)/OLD-1A.cap", "OLD(1.00)/OLD-2A.cap", "ZERO(1.00)/ZERO-1.cap"})
            MiniModel::writeFile(dat + file, "0000,x\r\n");
        loadLists(SingleByteCodec::windows1252());
        link.setPortDevices(kDetectionDevices);
        inverter.onDevice(kDetectionDevices[2]);
        inverter.onLine(9600, Parity::Even);
        inverter.speaks(Protocol::Maker);
        inverter.setReplyDelay(8);
        // Every inverter answers these about itself, read-only; tests give the values.
        for (const quint16 comNo : {0xFB07, 0xFB05, 0xFB58, 0xFB72, 0xFE08})
            inverter.setIdentity(comNo, 0);
        inverter.attach(port);
    }

    void loadLists(const SingleByteCodec& codec)
    {
        catalog = Catalog::load(dir.path() + "/dat/Inverter.ini", codec);
        lists.reset(new StartSelection(catalog, dir.path()));
    }

    static QString describe(const ScanCandidate& c)
    {
        LineSettings line;
        line.baudRate = BaudRateForIndex(c.baudIndex);
        line.parity = c.parityIndex == 0 ? Parity::None : c.parityIndex == 2 ? Parity::Odd : Parity::Even;
        return "configure " + FakeSerialPort::describe(line);
    }

    QTemporaryDir dir;
    ManualClock clock;
    FakeSerialPort port{clock};
    InProcessInverter inverter{clock};
    ParameterStore store;
    ScriptedPrompter prompter;
    CommLink link{port, clock, store, prompter};
    Catalog catalog;
    std::unique_ptr<StartSelection> lists;
};

} // namespace tarvel::test
