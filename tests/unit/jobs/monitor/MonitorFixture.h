#pragma once

// The demo model (RVE40 1.20 -1K5-2, English) with a scripted inverter
// behind the fake port on a manual clock, for the monitoring tests:
//
//   struct MyTest : MonitorFixture {};
//   TEST_F(MyTest, X) {
//       useChannels({"FD00", "FD03"});           // CH1, CH2; the others off
//       inverter.sequence(0xFD00, {100, 200});   // successive readings
//       inverter.silentOn(0xFD03, 2);            // its third read gets no reply
//       const RecordingOutcome r = recorder().RunSweep(100);
//   }
//
// Every exchange takes `inverter.exchangeMs` of the manual clock (5 ms unless
// a test says otherwise); a read without a reply takes the time-out and the
// drain after it.

#include "DemoLink.h"
#include "FakeSerialPort.h"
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
#include <set>
#include <vector>

namespace tarvel::test {

// An inverter that speaks the maker's protocol (no inverter number): reads
// give scripted values, writes are echoed and kept.
struct MonitorInverter {
    struct Request {
        quint16 comNo = 0;
        char command = 'R';
        quint16 value = 0;
        qint64 atMs = 0;
    };

    ManualClock* clock = nullptr;
    int exchangeMs = 5;
    QHash<quint16, std::function<quint16(int)>> values; // by the number of earlier reads
    QHash<quint16, quint16> written;
    QHash<quint16, int> reads;
    std::set<std::pair<quint16, int>> silent; // (number, read index) without a reply
    // Extra time a particular read takes before its reply (comNo, read index) -> ms.
    std::function<int(quint16, int)> extraMs;
    std::vector<Request> requests;

    void set(quint16 comNo, quint16 v) { values[comNo] = [v](int) { return v; }; }
    void sequence(quint16 comNo, QList<quint16> vs)
    {
        values[comNo] = [vs](int n) { return vs.value(qMin(n, int(vs.size()) - 1)); };
    }
    void silentOn(quint16 comNo, int readIndex) { silent.insert({comNo, readIndex}); }
    int readsOf(quint16 comNo) const { return reads.value(comNo); }
    // The writes, in order, as "FA10=1".
    QStringList writes() const
    {
        QStringList out;
        for (const Request& r : requests)
            if (r.command != 'R')
                out << QStringLiteral("%1=%2").arg(r.comNo, 4, 16, QLatin1Char('0')).toUpper().arg(r.value);
        return out;
    }

    FakeSerialPort::Reply respond(const QByteArray& q)
    {
        const auto u = [&q](int i) { return quint8(q.at(i)); };
        if (q.size() < 5 || u(0) != kFrameHeader || Checksum8(q.left(q.size() - 1)) != u(q.size() - 1))
            return {};
        const char command = char(u(1));
        const quint16 comNo = quint16(u(2) << 8 | u(3));
        Request req{comNo, command, 0, clock ? clock->nowMs() : 0};
        quint16 v = 0;
        int extra = 0;
        if (command == 'R') {
            const int n = reads[comNo]++;
            req.value = 0;
            requests.push_back(req);
            if (silent.count({comNo, n}))
                return {};
            if (extraMs)
                extra = extraMs(comNo, n);
            v = values.contains(comNo) ? values[comNo](n) : written.value(comNo);
        } else {
            v = quint16(u(4) << 8 | u(5));
            req.value = v;
            requests.push_back(req);
            written[comNo] = v;
        }
        QByteArray reply;
        reply.append(char(kFrameHeader));
        reply.append(command);
        reply.append(char(comNo >> 8));
        reply.append(char(comNo & 0xFF));
        reply.append(char(v >> 8));
        reply.append(char(v & 0xFF));
        reply.append(char(Checksum8(reply)));
        return {{exchangeMs + extra, reply}};
    }
};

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
        inverter.clock = &clock;
        port.setResponder([this](const QByteArray& q, const LineSettings&, const QString&) { return inverter.respond(q); });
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
    MonitorInverter inverter;
    MonitorCatalog catalog;
    MonitorSetup setup;
    MonitorTraces traces;
    RecordingControl control;
    RecordingLog log;
};

} // namespace tarvel::test
