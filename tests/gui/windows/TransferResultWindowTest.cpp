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

TransferResult sampleResult()
{
    TransferResult r;
    r.ResultDisp << "* Communication Error Parameters" << "F001: Base frequency";
    return r;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// "Save Comm./Comp. Result" selectable: the comparison result is not shown.
const char* const kAutoSave = "[Options]\r\nSkipFile=1\r\nResultC=0\r\n";

} // namespace

TEST(TResultForm1, SaveWithoutAskingNamesTheFileAfterDayAndTime)
{
    GuiFixture f(kAutoSave);
    f.app->options.load(f.app->settings);
    TResultForm1 form(*f.app, TransferMode::Import, sampleResult(), true);
    form.setClock([] { return QDateTime(QDate(2026, 12, 3), QTime(9, 5, 7)); });
    int asked = 0;
    form.setSaveChooser([&](const FileRequest&) -> std::optional<QString> {
        ++asked;
        return std::nullopt;
    });
    const QString written = form.Button2Click();
    EXPECT_EQ(written, f.folder.file("3d9h5m7s.txt"));
    EXPECT_EQ(readFile(written), "* Communication Error Parameters\r\nF001: Base frequency\r\n");
    EXPECT_EQ(asked, 0);

    form.setClock([] { return QDateTime(QDate(2026, 1, 31), QTime(23, 59, 0)); });
    EXPECT_EQ(form.Button2Click(), f.folder.file("31d23h59m0s.txt"));
}

TEST(TResultForm1, InverterInformationAndShownResultsAlwaysAsk)
{
    struct Case {
        const char* settings;
        TransferMode mode;
    };
    for (const Case& c : {Case{kAutoSave, TransferMode::Info}, Case{"", TransferMode::Compare}}) {
        GuiFixture f(QLatin1String(c.settings));
        f.app->options.load(f.app->settings);
        TResultForm1 form(*f.app, c.mode, sampleResult(), true);
        QList<FileRequest> requests;
        const QString target = f.folder.file("chosen.txt");
        form.setSaveChooser([&](const FileRequest& r) -> std::optional<QString> {
            requests << r;
            return requests.size() == 1 ? std::optional<QString>(target) : std::nullopt;
        });
        EXPECT_EQ(form.Button2Click(), target);
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].folder, f.app->programDir());
        EXPECT_EQ(requests[0].filter, c.mode == TransferMode::Info ? "Inverter Infomation (*.txt)|*.txt"
                                                                  : "Communication Result (*.txt)|*.txt");
        EXPECT_EQ(readFile(target).left(6), "* Comm");
        EXPECT_TRUE(form.Button2Click().isEmpty()) << "a cancelled dialog writes nothing";
    }
}

TEST(TResultForm1, CaptionPrintAndCopy)
{
    GuiFixture f;
    TResultForm1 form(*f.app, TransferMode::Compare, sampleResult(), false);
    EXPECT_EQ(form.windowTitle(), "Comparison Result");
    EXPECT_FALSE(form.Button1->isEnabled()) << "no printing without the main window's print command";
    EXPECT_TRUE(form.ResultDisp->isReadOnly());
    form.ResultDisp->selectAll();
    form.copySelection();
    EXPECT_EQ(QApplication::clipboard()->text(), "* Communication Error Parameters\nF001: Base frequency");
}
