#pragma once

// The demo model (RVE40 1.20 -1K5-2, English) with an inverter of the same
// model behind the fake port on a manual clock, for the monitoring tests:
//
//   struct MyTest : MonitorFixture {};
//   TEST_F(MyTest, X) {
//       useChannels({"FD00", "FD03"});           // CH1, CH2; the others off
//       inverter.sequence(0xFD00, {100, 200});   // successive readings
//       inverter.silentOn(0xFD03, 2);            // its third read gets no reply
//       const RecordingOutcome r = recorder().RunSweep(100);
//   }
//
// Every exchange takes the inverter's reply delay of the manual clock (5 ms
// unless a test says otherwise); a read without a reply takes the time-out
// and the drain after it.

#include "DemoLink.h"
#include "FakeSerialPort.h"
#include "InProcessInverter.h"
#include "ManualClock.h"
#include "ScriptedPrompter.h"
#include "TestPaths.h"

#include "app/AppContext.h"
#include "jobs/monitor/MonitorItems.h"
#include "jobs/monitor/MonitorRecorder.h"
#include "jobs/monitor/MonitorSetup.h"
#include "jobs/monitor/MonitorSink.h"
#include "jobs/monitor/MonitorTraces.h"
#include "jobs/monitor/RecordingControl.h"
#include "link/CommLink.h"
#include "protocol/Frames.h"
#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tarvel::test {

// Keeps everything a recording reports; `onSample` may act between samples
// (as the window's Stop or run commands would during the wait).
struct RecordingLog : MonitorSink {
    std::vector<MonitorSample> samples;
    std::vector<MonitorStatus> statuses;
    std::vector<RecordingOutcome> ends;
    std::function<void(const MonitorSample&)> onSample;

    void sampleTaken(const MonitorSample& s) override
    {
        samples.push_back(s);
        if (onSample)
            onSample(s);
    }
    void statusChanged(const MonitorStatus& s) override { statuses.push_back(s); }
    void recordingEnded(const RecordingOutcome& o) override { ends.push_back(o); }
};

class MonitorFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadDemoModel(app));
        app.options.MonAlrmDisp = false;
        app.options.MonTripDisp = false;
        app.options.MonTripDataDisp = false;
        ASSERT_TRUE(inverter.loadParameters(app.store).isEmpty());
        inverter.attach(port);
        CommSettings s;
        s.protocol = 0;
        s.baudRate = 5;
        s.timeoutMs = 50;
        link.setSettings(s);
        link.setPortDevices({QStringLiteral("/dev/ttyS0")});
        ASSERT_TRUE(link.openPort());
        catalog = ReadMonitorCatalog(IniFile::load(app.paths.infoFile(), app.codec), app.selection.type,
                                     app.selection.langPrefix());
        ASSERT_TRUE(catalog.hasItems());
        setup = DefaultMonitorSetup();
    }

    // Ticks CH1.. with the items of these keys, unticks the rest, assigns the
    // status slots from the options and recounts.
    void useChannels(const QStringList& keys)
    {
        for (int c = 0; c < kMonitorChannels; ++c) {
            MonitorChannel& ch = setup.channels[size_t(c)];
            ch.enabled = c < keys.size();
            if (ch.enabled) {
                ch.item = catalog.itemIndex(keys.at(c));
                ASSERT_GE(ch.item, 0) << keys.at(c).toStdString();
            }
            ApplyItemChoice(setup, catalog, app.store, c);
        }
        setup.LinkCycleTime = 100;
        AssignStatusSlots(setup, catalog, app.store, app.options);
    }

    MonitorRecorder recorder()
    {
        return MonitorRecorder(RecordingContext{link, clock, control, traces, log, catalog, app.options, app.DecimalComma},
                               setup);
    }

    // The trace's base values, in x order.
    std::vector<double> values(int channel) const
    {
        std::vector<double> out;
        for (int i = 0; i < traces.size(channel); ++i)
            out.push_back(traces.point(channel, i).value);
        return out;
    }
    std::vector<double> xs(int channel) const
    {
        std::vector<double> out;
        for (int i = 0; i < traces.size(channel); ++i)
            out.push_back(traces.point(channel, i).x);
        return out;
    }
    std::vector<qint64> sampleTimes() const
    {
        std::vector<qint64> out;
        for (const MonitorSample& s : log.samples)
            out.push_back(s.elapsedMs);
        return out;
    }

    ScriptedPrompter prompter;
    AppContext app{binDir(), prompter};
    ManualClock clock;
    FakeSerialPort port{clock};
    CommLink link{port, clock, app.store, prompter};
    InProcessInverter inverter{clock};
    MonitorCatalog catalog;
    MonitorSetup setup;
    MonitorTraces traces;
    RecordingControl control;
    RecordingLog log;
};

} // namespace tarvel::test
