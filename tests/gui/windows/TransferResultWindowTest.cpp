// The result window: "Save" without asking ("3d9h5m7s.txt" in the program
// folder) or with the save dialog, its caption and buttons by mode, "Copy".

#include "GuiFixture.h"

#include "windows/TransferResultWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace tarvel;
using namespace tarvel::gui;
using tarvel::test::GuiFixture;

namespace {

// Two lines of result text, used by every test to check what is saved and copied.
TransferResult sampleResult()
{
    TransferResult r;
    r.ResultDisp << "* Communication Error Parameters" << "F001: Base frequency";
    return r;
}

// If the file cannot be opened this returns "(missing)", so a failed comparison still shows
// readable text.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// "Save Comm./Comp. Result" selectable: the comparison result is not shown.
const char* const kAutoSave = "[Options]\r\nSkipFile=1\r\nResultC=0\r\n";

} // namespace

// The injected clock fixes the file name. Day, hour, minute and second are written unpadded: 3 Dec
// 09:05:07 gives "3d9h5m7s.txt" and 31 Jan 23:59:00 gives "31d23h59m0s.txt"; month and year do not
// appear.
TEST(TransferResultWindow, SaveWithoutAskingNamesTheFileAfterDayAndTime)
{
    GuiFixture f(kAutoSave);
    // The options are loaded from settings so that the kAutoSave values take effect before the
    // window is built.
    f.app->options.load(f.app->settings);
    TransferResultWindow window(*f.app, TransferMode::Import, sampleResult(), true);
    window.setClock([] { return QDateTime(QDate(2026, 12, 3), QTime(9, 5, 7)); });
    int asked = 0;
    // The chooser only counts its calls; asked staying 0 proves the save dialog was never used.
    window.setSaveChooser([&](const FileRequest&) -> std::optional<QString> {
        ++asked;
        return std::nullopt;
    });
    const QString written = window.save();
    EXPECT_EQ(written, f.folder.file("3d9h5m7s.txt"));
    // Each result line is saved with a CR LF ending, including the last one.
    EXPECT_EQ(readFile(written), "* Communication Error Parameters\r\nF001: Base frequency\r\n");
    EXPECT_EQ(asked, 0);

    window.setClock([] { return QDateTime(QDate(2026, 1, 31), QTime(23, 59, 0)); });
    EXPECT_EQ(window.save(), f.folder.file("31d23h59m0s.txt"));
}

// Info mode with the auto-save settings, and Compare mode with empty settings, both go through the
// chooser.
TEST(TransferResultWindow, InverterInformationAndShownResultsAlwaysAsk)
{
    struct Case {
        const char* settings;
        TransferMode mode;
    };
    for (const Case& c : {Case{kAutoSave, TransferMode::Info}, Case{"", TransferMode::Compare}}) {
        GuiFixture f(QLatin1String(c.settings));
        f.app->options.load(f.app->settings);
        TransferResultWindow window(*f.app, c.mode, sampleResult(), true);
        QList<FileRequest> requests;
        const QString target = f.folder.file("chosen.txt");
        window.setSaveChooser([&](const FileRequest& r) -> std::optional<QString> {
            requests << r;
            // The first call returns the target and later calls return nullopt, which lets the
            // second save() act as a cancelled dialog.
            return requests.size() == 1 ? std::optional<QString>(target) : std::nullopt;
        });
        EXPECT_EQ(window.save(), target);
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].folder, f.app->programDir());
        // The dialog filter depends on the mode; the Info text is spelled exactly as the window
        // produces it.
        EXPECT_EQ(requests[0].filter, c.mode == TransferMode::Info ? "Inverter Infomation (*.txt)|*.txt"
                                                                  : "Communication Result (*.txt)|*.txt");
        EXPECT_EQ(readFile(target).left(6), "* Comm");
        EXPECT_TRUE(window.save().isEmpty()) << "a cancelled dialog writes nothing";
    }
}

TEST(TransferResultWindow, CaptionPrintAndCopy)
{
    GuiFixture f;
    // The last constructor argument is false, which the printButton check ties to printing being
    // unavailable.
    TransferResultWindow window(*f.app, TransferMode::Compare, sampleResult(), false);
    EXPECT_EQ(window.windowTitle(), "Comparison Result");
    EXPECT_FALSE(window.printButton->isEnabled()) << "no printing without the main window's print command";
    EXPECT_TRUE(window.resultText->isReadOnly());
    window.resultText->selectAll();
    window.copySelection();
    // The copy joins the lines with "\n" and has no trailing line end, unlike the saved file.
    EXPECT_EQ(QApplication::clipboard()->text(), "* Communication Error Parameters\nF001: Base frequency");
}
