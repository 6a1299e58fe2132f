// Monitor files in both layouts, the CSV export with and without the
// decimal comma, and the file name rules.

#include "MonitorFixture.h"

#include "jobs/monitor/MonitorCsv.h"
#include "jobs/monitor/MonitorFile.h"
#include "jobs/monitor/MonitorFileNames.h"
#include "settings/FolderMemory.h"
#include "text/TextFile.h"

#include <QTemporaryDir>

using namespace tarvel;
using namespace tarvel::test;

// Adds a temporary folder, removed with the fixture, and helpers that record a sweep and read a
// written file back.
class MonitorFileTest : public MonitorFixture {
protected:
    // A full sweep of FD00 (a ramp) and FD03 (0.7 x), the way the window leaves it.
    void recordTwoChannels()
    {
        useChannels({"FD00", "FD03"});
        // Position 7 gives CH2 a multiplier of 0.7, and with the offset of 25 both travel in the
        // Data lines.
        setup.channels[1].multiplierPosition = 7;
        setup.channels[1].offset = 25;
        // The callback gets the sample number n: FD00 reads 7n and FD03 reads 5000 - n, so sample
        // 1 shows 0.07 and 49.99.
        inverter.follow(0xFD00, [](int n) { return quint16(n * 7); });
        inverter.follow(0xFD03, [](int n) { return quint16(5000 - n); });
        (void)recorder().RunSweep(100);
    }

    QStringList lines(const QString& path)
    {
        // Reads in the application's codec; a failed read fails the test but still returns
        // whatever lines it has.
        const TextReadResult r = readTextLines(path, app.codec);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.lines;
    }

    QTemporaryDir dir;
};

TEST_F(MonitorFileTest, AFullTwoChannelSweepSavesAndLoadsBack)
{
    recordTwoChannels();
    const QString path = dir.filePath("sweep.mon");
    // "0.5" is the time caption and 0 is the communication error count stored in the file.
    const MonitorFileContent content = MonitorFileFromRecording(app.selection, setup, traces, "0.5", 0);
    ASSERT_TRUE(WriteMonitorFile(path, content, app.codec).ok);
    const QStringList l = lines(path);
    // Fifteen heading lines and the four Data lines come before the 626 sample rows of the sweep.
    ASSERT_EQ(l.size(), 19 + 626);
    // The heading starts with the marker, type, capacity and CPU version, and its ninth line holds
    // the time caption.
    EXPECT_EQ(l.mid(0, 15), QStringList({"###", "RVE40", "-1K5-2", "1.20", "0", "0", "0", "100", "0.5", "0", "0", "0",
                                         "0", "0", "0"}));
    // Data1 to Data4 hold, per channel, the item index, the multiplier position, the offset and
    // the enabled flag; unticked channels keep their defaults.
    EXPECT_EQ(l[15], "Data1,0,2,2,3,4,5,6,7,8,9");
    EXPECT_EQ(l[16], "Data2,10,7,10,10,10,10,10,10,10,10");
    EXPECT_EQ(l[17], "Data3,0,25,0,0,0,0,0,0,0,0");
    EXPECT_EQ(l[18], "Data4,1,1,0,0,0,0,0,0,0,0");
    // Each row is the sample time and one value per channel; CH2's 50.000000 is 5000 read at
    // sample 0.
    EXPECT_EQ(l[19], "0,0.000000,50.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000");
    // 49.990002 is 4999 / 100 held as a float.
    EXPECT_EQ(l[20].left(26), "100,0.070000,49.990002,0.0") << "single precision, six decimals";

    // Into a fresh window: the set-up and the traces come back.
    MonitorSetup loaded = DefaultMonitorSetup();
    MonitorTraces back;
    MonitorFileView view;
    // Loads into a default set-up, as a freshly opened window would have.
    ASSERT_EQ(OpenMonitorFile(app, path, loaded, catalog, back, view), MonitorOpenResult::Loaded);
    EXPECT_TRUE(loaded.channels[0].enabled);
    EXPECT_TRUE(loaded.channels[1].enabled);
    EXPECT_FALSE(loaded.channels[2].enabled);
    EXPECT_EQ(loaded.channels[1].item, catalog.itemIndex("FD03"));
    // The expected value is 7 × 0.1 in double arithmetic rather than the literal 0.7.
    EXPECT_DOUBLE_EQ(loaded.channels[1].multiplier(), 0.7000000000000001) << "position 7";
    EXPECT_EQ(loaded.channels[1].multiplierPosition, 7);
    EXPECT_EQ(loaded.channels[1].offset, 25);
    EXPECT_EQ(back.sampleCount(), 626);
    ASSERT_EQ(back.size(0), 626);
    ASSERT_EQ(back.size(1), 626);
    // Every sample must match: the time exactly, and the base value and the chart height within
    // float precision.
    for (int j = 0; j < 626; ++j) {
        ASSERT_EQ(back.sampleTime(j), traces.sampleTime(j));
        ASSERT_FLOAT_EQ(float(back.point(0, j).value), float(traces.point(0, j).value));
        ASSERT_FLOAT_EQ(float(back.y(1, j)), float(traces.y(1, j))) << "the same heights on the chart";
    }
    EXPECT_EQ(view.timeCaption, "0.5");
    // The caption joins the path with the type and capacity names.
    EXPECT_EQ(view.windowCaption, "Monitoring File: " + path + " (RVE40-1K5-2)");
}

TEST_F(MonitorFileTest, StatusSlotsAndTriggerTravelWithTheFile)
{
    // The display options are set one way for saving and flipped before loading, so the asserts
    // below show that the file restores them.
    app.options.MonAlrmDisp = true;
    app.options.MonTripDisp = true;
    app.options.MonTripDataDisp = false;
    useChannels({"FD00"});
    // The trigger is in use on slope Both at level 120 with a 25 percent delay; these values and
    // maxValue 300 are saved and must come back.
    setup.trigger = {true, 0, TriggerSetting::Both, 120, 25};
    setup.maxValue = 300;
    (void)recorder().RunSweep(100);
    const QString path = dir.filePath("status.mon");
    // The error count of 3 comes back as view.errorCount.
    ASSERT_TRUE(WriteMonitorFile(path, MonitorFileFromRecording(app.selection, setup, traces, "1.0", 3), app.codec).ok);

    app.options.MonAlrmDisp = false;
    app.options.MonTripDisp = false;
    app.options.MonTripDataDisp = true;
    MonitorSetup loaded = DefaultMonitorSetup();
    MonitorTraces back;
    MonitorFileView view;
    ASSERT_EQ(OpenMonitorFile(app, path, loaded, catalog, back, view), MonitorOpenResult::Loaded);
    EXPECT_TRUE(app.options.MonAlrmDisp);
    EXPECT_TRUE(app.options.MonTripDisp);
    EXPECT_FALSE(app.options.MonTripDataDisp);
    // The alarm and trip checks follow the restored options, while channel 10's row stays hidden.
    EXPECT_TRUE(loaded.AlarmChk && loaded.TripChk);
    EXPECT_FALSE(loaded.channels[9].rowShown);
    EXPECT_TRUE(loaded.trigger.use);
    EXPECT_EQ(loaded.trigger.slope, TriggerSetting::Both);
    EXPECT_EQ(loaded.trigger.level, 120);
    EXPECT_EQ(loaded.trigger.delayPercent, 25);
    EXPECT_EQ(loaded.maxValue, 300);
    EXPECT_EQ(view.errorCount, 3);
}

TEST_F(MonitorFileTest, AnotherTypeIsRefusedAndAnotherCpuVersionAsked)
{
    recordTwoChannels();
    MonitorFileContent content = MonitorFileFromRecording(app.selection, setup, traces, "0.5", 0);
    const QString path = dir.filePath("other.mon");
    MonitorSetup loaded = DefaultMonitorSetup();
    MonitorTraces back;
    MonitorFileView view;

    // A file of another type is refused with WrongType after the message.
    content.type = "QLM3";
    ASSERT_TRUE(WriteMonitorFile(path, content, app.codec).ok);
    prompter.expect("The inverter type does not match.\nQLM3-1K5-2 (1.20) is data of another inverter type.");
    EXPECT_EQ(OpenMonitorFile(app, path, loaded, catalog, back, view), MonitorOpenResult::WrongType);

    content.type = "RVE40";
    content.cpu = "1.50";
    ASSERT_TRUE(WriteMonitorFile(path, content, app.codec).ok);
    // A different CPU version asks first: Cancel returns Cancelled and leaves the traces and
    // set-up as they were, while OK loads all 626 samples.
    prompter.expect("* RVE40-1K5-2 (1.50) is the model of this data.", Answer::Cancel);
    EXPECT_EQ(OpenMonitorFile(app, path, loaded, catalog, back, view), MonitorOpenResult::Cancelled);
    EXPECT_EQ(back.size(0), 0);
    EXPECT_EQ(loaded.channels[2].enabled, true) << "nothing changed";

    prompter.expect("The CPU version of the data differs", Answer::Ok);
    EXPECT_EQ(OpenMonitorFile(app, path, loaded, catalog, back, view), MonitorOpenResult::Loaded);
    EXPECT_EQ(back.size(0), 626);
}

TEST_F(MonitorFileTest, AMalformedFileChangesNothing)
{
    recordTwoChannels();
    // The lines are built in memory so that each case below can damage one of them.
    QStringList l = MonitorFileLines(MonitorFileFromRecording(app.selection, setup, traces, "0.5", 0));
    const QString path = dir.filePath("bad.mon");
    MonitorSetup loaded = DefaultMonitorSetup();
    MonitorTraces back;
    MonitorFileView view;
    // line indexes the file's lines, text replaces that line, and why is both the expected message
    // fragment and the failure label.
    struct Case { int line; QString text; const char* why; };
    // Sample 40 with a non-numeric CH1 value, sample 2 with a non-numeric time, and a Data1 line
    // naming item 99, which the catalog lacks.
    const Case cases[] = {
        {19 + 40, "4000,abc,1,0,0,0,0,0,0,0,0", "sample 40, CH1"},
        {19 + 2, "x,1,1,0,0,0,0,0,0,0,0", "sample 2: the time"},
        {15, "Data1,0,99,2,3,4,5,6,7,8,9", "CH2: item 99"},
    };
    for (const Case& c : cases) {
        // Starts from the good lines each time, so only one line is bad.
        QStringList bad = l;
        bad[c.line] = c.text;
        ASSERT_TRUE(writeTextLines(path, bad, app.codec).ok);
        prompter.expect(QString::fromLatin1(c.why));
        EXPECT_EQ(OpenMonitorFile(app, path, loaded, catalog, back, view), MonitorOpenResult::Unreadable);
        EXPECT_EQ(back.size(0), 0) << c.why;
        // CH5 is enabled in the default set-up, so finding it still enabled shows that the set-up
        // was left untouched.
        EXPECT_TRUE(loaded.channels[4].enabled) << c.why;
    }
    // A missing file gives the same Unreadable result after a Cannot open message.
    prompter.expect("Cannot open");
    EXPECT_EQ(OpenMonitorFile(app, dir.filePath("missing.mon"), loaded, catalog, back, view),
              MonitorOpenResult::Unreadable);

    // Lines after the first empty one are not read; rows past the sample store's 1251 neither.
    QStringList cut = l.mid(0, 19 + 10);
    // This row after the empty line would be an eleventh sample if it were read.
    cut << "" << "9999,1,1,0,0,0,0,0,0,0,0";
    ASSERT_TRUE(writeTextLines(path, cut, app.codec).ok);
    ASSERT_EQ(OpenMonitorFile(app, path, loaded, catalog, back, view), MonitorOpenResult::Loaded);
    EXPECT_EQ(back.sampleCount(), 10);
    QStringList many = l.mid(0, 19);
    for (int j = 0; j < 1400; ++j)
        many << QStringLiteral("%1,1,2,0,0,0,0,0,0,0,0").arg(j * 10);
    ASSERT_TRUE(writeTextLines(path, many, app.codec).ok);
    ASSERT_EQ(OpenMonitorFile(app, path, loaded, catalog, back, view), MonitorOpenResult::Loaded);
    EXPECT_EQ(back.sampleCount(), 1251);
}

TEST_F(MonitorFileTest, TheOlderLayoutLoadsIntoTheFirstFiveChannels)
{
    // Seven ticked channels, with CH7 at position 33, so the asserts can show that CH6 to CH10 are
    // left alone.
    useChannels({"FD00", "FD02", "FD03", "FD04", "FD05", "FD08", "FD09"});
    setup.channels[6].multiplierPosition = 33;
    const QString path = dir.filePath("old.mon");
    // The older layout has no marker line: type and capacity, then four six-field lines of items,
    // multipliers, offsets and enabled flags whose first field is not a channel, then samples of a
    // time and five values, up to the first empty line.
    ASSERT_TRUE(writeTextLines(path,
                               {"RVE40", "-1K5-2", "0,4,1,0,2,3", "0,250,20,5,10,10", "4000,10,0,3,0,0",
                                "2500,1,1,0,1,0", "0,1.5,2.5,0,3.5,0", "200,1.6,2.6,0,3.6,0", "", "400,9,9,9,9,9"},
                               app.codec)
                    .ok);
    MonitorTraces back;
    MonitorFileView view;
    ASSERT_EQ(OpenMonitorFile(app, path, setup, catalog, back, view), MonitorOpenResult::Loaded);
    // Items 4, 1 and 2 come from the second, third and fifth fields of the item line.
    EXPECT_EQ(setup.channels[0].item, 4);
    EXPECT_EQ(setup.channels[1].item, 1);
    EXPECT_EQ(setup.channels[3].item, 2);
    EXPECT_EQ(setup.maxValue, 250) << "CH1's multiplier field";
    EXPECT_EQ(setup.channels[0].multiplierPosition, 10);
    EXPECT_EQ(setup.channels[1].multiplierPosition, 20);
    EXPECT_EQ(setup.channels[2].multiplierPosition, 5);
    EXPECT_EQ(setup.channels[1].offset, 0);
    EXPECT_EQ(setup.channels[2].offset, 3);
    EXPECT_EQ(setup.channels[0].enabled, true);
    EXPECT_EQ(setup.channels[2].enabled, false);
    EXPECT_EQ(setup.channels[3].enabled, true);
    EXPECT_EQ(setup.channels[4].enabled, false);
    EXPECT_TRUE(setup.channels[5].enabled) << "CH6..CH10 keep their set-up";
    EXPECT_EQ(setup.channels[6].multiplierPosition, 33);
    EXPECT_EQ(back.sampleCount(), 2);
    EXPECT_EQ(back.sampleTime(1), 200);
    ASSERT_EQ(back.size(0), 2);
    EXPECT_DOUBLE_EQ(back.point(0, 1).value, 1.6);
    EXPECT_DOUBLE_EQ(back.point(3, 0).value, 3.5);
    EXPECT_EQ(back.size(1), 2);
    // CH3 is unticked, so its zeros are not kept.
    EXPECT_EQ(back.size(2), 0);

    prompter.expect("RVE402(HV)-2K2-4 is data of another inverter type.");
    // RVE402(HV) is not the demo model's RVE40, so the file is refused.
    ASSERT_TRUE(writeTextLines(path, {"RVE402(HV)", "-2K2-4", "0,0,0,0,0,0"}, app.codec).ok);
    EXPECT_EQ(OpenMonitorFile(app, path, setup, catalog, back, view), MonitorOpenResult::WrongType);
}

TEST_F(MonitorFileTest, CsvExportWithAndWithoutTheDecimalComma)
{
    useChannels({"FD00", "FD03"});
    setup.PointsPerChannel = 2;
    setup.channels[1].multiplierPosition = 7;
    // The readings 150, 250 and 1234 show as 1.5, 2.5 and 12.34 at the times 0, 200 and 400.
    inverter.sequence(0xFD00, {150, 250, 1234});
    inverter.set(0xFD03, 5);
    (void)recorder().RunSweep(200);
    const QString path = dir.filePath("sweep.csv");
    // The last argument is the error count written on the sixth line; without the decimal comma,
    // values are printed with six decimals.
    MonitorCsvExport csv = MakeMonitorCsvExport(app, setup, catalog, 1);
    ASSERT_TRUE(WriteMonitorCsv(path, csv, traces, app.codec).ok);
    EXPECT_EQ(lines(path), QStringList({
                               "RVE40-1K5-2",
                               "Title,Output frequency,Output current,-,-,-,-,-,-,-,-",
                               "Multi.,1,0.7,1,1,1,1,1,1,1,1",
                               "Offset,0,0,0,0,0,0,0,0,0,0",
                               "Channel,(CH1),(CH2),(CH3),(CH4),(CH5),(CH6),(CH7),(CH8),(CH9),(CH10)",
                               "Communication errors: 1",
                               "0,1.500000,0.050000,0,0,0,0,0,0,0,0",
                               "200,2.500000,0.050000,0,0,0,0,0,0,0,0",
                               "400,12.340000,0.050000,0,0,0,0,0,0,0,0",
                           }));
    // With the decimal comma, the separator becomes a semicolon and values drop their trailing
    // zeros, so 0.7 becomes 0,7.
    app.DecimalComma = true;
    csv = MakeMonitorCsvExport(app, setup, catalog, 0);
    ASSERT_TRUE(WriteMonitorCsv(path, csv, traces, app.codec).ok);
    const QStringList comma = lines(path);
    EXPECT_EQ(comma[2], "Multi.;1;0,7;1;1;1;1;1;1;1;1");
    EXPECT_EQ(comma[6], "0;1,5;0,05;0;0;0;0;0;0;0;0");
    EXPECT_EQ(comma[8], "400;12,34;0,05;0;0;0;0;0;0;0;0");

    // The monitor file keeps its point; loading converts it.
    const QString mon = dir.filePath("comma.mon");
    ASSERT_TRUE(WriteMonitorFile(mon, MonitorFileFromRecording(app.selection, setup, traces, "1.0", 0), app.codec).ok);
    EXPECT_EQ(lines(mon)[19].left(10), "0,1.500000");
    MonitorSetup loaded = DefaultMonitorSetup();
    MonitorTraces back;
    MonitorFileView view;
    ASSERT_EQ(OpenMonitorFile(app, mon, loaded, catalog, back, view), MonitorOpenResult::Loaded);
    EXPECT_DOUBLE_EQ(back.point(0, 0).value, 1.5);

    // A channel ticked after the recording has no points: its fields are 0.
    setup.channels[2].enabled = true;
    csv = MakeMonitorCsvExport(app, setup, catalog, 0);
    // CH3 has no trace, so its field prints as 0, like those of the unticked channels.
    EXPECT_EQ(MonitorCsvLines(csv, traces)[6], "0;1,5;0,05;0;0;0;0;0;0;0;0");
}

TEST(MonitorFileNames, ExtensionRulesAndTheNameMemory)
{
    // Save type indices are 1 monitor, 2 CSV, 3 bitmap, 4 JPEG and 5 SVG, matched without regard
    // to case; an unknown or empty name gives 1.
    EXPECT_EQ(MonitorSaveTypeIndex("a.svg"), 5);
    EXPECT_EQ(ApplyMonitorSaveExtension("run.wmf", 5), "run.wmf.svg") << "only the vector picture we write";
    EXPECT_EQ(MonitorFileKindOf("x.SVG"), MonitorFileKind::Vector);
    EXPECT_EQ(MonitorSaveTypeIndex("a.JPG"), 4);
    EXPECT_EQ(MonitorSaveTypeIndex("a.bmp"), 3);
    EXPECT_EQ(MonitorSaveTypeIndex("a.Csv"), 2);
    EXPECT_EQ(MonitorSaveTypeIndex("a.mon"), 1);
    EXPECT_EQ(MonitorSaveTypeIndex(""), 1);
    // A name whose extension is already one of the known save types is kept as it is; otherwise
    // the chosen type's extension is appended, even after another extension such as .txt.
    EXPECT_EQ(ApplyMonitorSaveExtension("run", 2), "run.csv");
    EXPECT_EQ(ApplyMonitorSaveExtension("run.MON", 2), "run.MON") << "kept, and written as a monitor file";
    EXPECT_EQ(MonitorFileKindOf("run.MON"), MonitorFileKind::Monitor);
    EXPECT_EQ(ApplyMonitorSaveExtension("run", 1), "run.mon");
    EXPECT_EQ(ApplyMonitorSaveExtension("run.txt", 4), "run.txt.jpg");
    EXPECT_EQ(MonitorFileKindOf("x.csv"), MonitorFileKind::Csv);
    // A .txt name counts as a monitor file, like .mon.
    EXPECT_EQ(MonitorFileKindOf("x.txt"), MonitorFileKind::Monitor);
    EXPECT_EQ(ContinuousPictureTypeIndex("x.svg"), 3);
    EXPECT_EQ(ApplyContinuousPictureExtension("x", 3), "x.svg");
    EXPECT_EQ(ContinuousPictureTypeIndex("x.csv"), 1);
    EXPECT_EQ(ApplyContinuousPictureExtension("x", 2), "x.jpg");
    EXPECT_EQ(ApplyContinuousPictureExtension("x.BMP", 3), "x.BMP");
    // .csv is appended unless the name already ends in it, in any case.
    EXPECT_EQ(ContinuousLogFileName("log"), "log.csv");
    EXPECT_EQ(ContinuousLogFileName("log.CSV"), "log.CSV");
    FolderMemory folders;
    // The path is split into the folder and the bare file name.
    RememberMonitorFile(folders, "/tmp/a/run.csv");
    EXPECT_EQ(folders.monitorFolder, "/tmp/a");
    EXPECT_EQ(folders.monitorFile, "run.csv");
}
