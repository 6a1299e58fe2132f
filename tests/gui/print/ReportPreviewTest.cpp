// "Preview and Print": pages and their navigation, the scale box, "Print"
// without a printer offering a PDF file, "Export PDF..."; the main window's
// commands that open it; the result window's "Print".

#include "GuiFixture.h"
#include "LinkRig.h"
#include "PdfText.h"

#include "jobs/report/ParameterReport.h"
#include "print/PageSetupDialog.h"
#include "print/ParameterReportPreview.h"
#include "print/PrintCommands.h"
#include "print/ReportPage.h"
#include "store/TableViewRows.h"
#include "store/ValueEncoding.h"
#include "windows/MainWindow.h"
#include "windows/TransferResultWindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace tarvel;
using namespace tarvel::gui;
using tarvel::test::GuiFixture;
using tarvel::test::ModalDriver;
using tarvel::test::PdfText;

namespace {

// The members are built in the order declared, so the fixture and the printer exist before the
// window that takes them. The printer check answers printerInstalled, which is false unless a test
// sets it. The save chooser records each request and returns answer, where an empty answer acts as
// a cancel.
struct Preview {
    Preview() : window(*f.app, printer)
    {
        window.setPrinterCheck([this] { return printerInstalled; });
        window.setSaveChooser([this](const FileRequest& r) -> std::optional<QString> {
            requests.push_back(r);
            return answer;
        });
    }
    void prepare(TableView view = TableView::AllParameters)
    {
        // prepare passes an empty comment and gives DefaultReportFont an empty family list.
        window.prepare(page, view, QString(), DefaultReportFont(QStringLiteral("English"), {}));
    }

    GuiFixture f;
    QPrinter printer;
    ParameterReportPreview window;
    PageSettings page;
    bool printerInstalled = false;
    std::optional<QString> answer;
    std::vector<FileRequest> requests;
    QTemporaryDir dir;
};

} // namespace

TEST(ReportPreview, PagesAndTheirNavigation)
{
    Preview p;
    p.prepare();
    p.window.show();
    // Rows 0 to ShownLastIndex make up the AllParameters report, which must fill more than two
    // pages.
    const int rows = p.f.app->store.ShownLastIndex + 1;
    ASSERT_EQ(p.window.report()->lines.size(), rows);
    ASSERT_GT(p.window.pageCount(), 2);
    EXPECT_EQ(p.window.windowTitle(), "Preview and Print");
    // Page labels count from 1; on page 1 the Back button is disabled.
    EXPECT_EQ(p.window.pageLabel->text(), "1");
    EXPECT_EQ(p.window.pageCountLabel->text(), QString::number(p.window.pageCount()));
    EXPECT_FALSE(p.window.backButton->isEnabled());
    // Two Next clicks reach page 3 and one Back click returns to page 2. Showing the last page
    // disables Next.
    p.window.nextButton->click();
    p.window.nextButton->click();
    EXPECT_EQ(p.window.pageLabel->text(), "3");
    EXPECT_TRUE(p.window.backButton->isEnabled());
    p.window.backButton->click();
    EXPECT_EQ(p.window.currentPage(), 2);
    p.window.showPage(p.window.pageCount());
    EXPECT_FALSE(p.window.nextButton->isEnabled());
    EXPECT_EQ(p.window.scaleBox->currentText(), "100") << "the zoom stays as it was on every page";

    // Prepared again: page 1, with the view the table has now.
    p.f.app->store.state(9).Value = QStringLiteral("1");
    // Row 9 gets a value and a change index, so the ChangedOnly report holds that single row on
    // one page.
    UpdateChangeIndexAt(p.f.app->store, 9, 1);
    p.prepare(TableView::ChangedOnly);
    EXPECT_EQ(p.window.report()->lines.size(), 1);
    EXPECT_EQ(p.window.pageCount(), 1);
    EXPECT_EQ(p.window.pageLabel->text(), "1");
    p.window.close();
}

TEST(ReportPreview, ScaleBoxBoundsAndTypedTexts)
{
    Preview p;
    p.prepare();
    p.window.show();
    QComboBox* box = p.window.scaleBox;
    // The box offers six preset scales from 25 to 200; a typed value is bounded to 2 through 999.
    EXPECT_EQ(box->count(), 6);
    EXPECT_EQ(box->itemText(0), "25");
    EXPECT_EQ(box->itemText(5), "200");

    struct Case {
        const char* typed;
        const char* message;
        int scale;
        const char* shown;
    };
    // Out-of-range entries are pulled to the nearest bound with a message, and checkScale returns
    // false: 1 becomes 2 and 1000 becomes 999. In every case the preview's zoom is the scale over
    // 100, so 37 gives 0.37.
    const Case cases[] = {{"150", nullptr, 150, "150"},      {"1", "out of range", 2, "2"},
                          {"1000", "out of range", 999, "999"}, {"37", nullptr, 37, "37"},
                          {"2", nullptr, 2, "2"},            {"999", nullptr, 999, "999"}};
    for (const Case& c : cases) {
        if (c.message)
            p.f.prompter.expect(QLatin1String(c.message));
        box->setCurrentText(QLatin1String(c.typed));
        EXPECT_EQ(p.window.checkScale(), c.message == nullptr) << c.typed;
        EXPECT_EQ(p.window.scale(), c.scale);
        EXPECT_EQ(box->currentText(), QLatin1String(c.shown));
        EXPECT_DOUBLE_EQ(p.window.previewWidget->zoomFactor(), c.scale / 100.0);
    }

    // A text that is no number refuses the close; a valid 75 lets it through.
    p.f.prompter.expect("Data is incorrect");
    box->setCurrentText("abc");
    p.window.close();
    EXPECT_TRUE(p.window.isVisible()) << "a scale that is no number keeps the window open";
    box->setCurrentText("75");
    p.window.close();
    EXPECT_FALSE(p.window.isVisible());
}

TEST(ReportPreview, PrintWithoutAPrinterOffersAPdfFile)
{
    if (!PdfText::available())
        GTEST_SKIP() << PdfText::missing();
    Preview p;
    p.prepare();
    // With no printer, the window asks whether to write a PDF; answering No returns false without
    // asking for a file.
    p.f.prompter.expect("No printer is installed", Answer::No);
    EXPECT_FALSE(p.window.print());
    EXPECT_TRUE(p.requests.empty());

    // Answering Yes asks once for a file, suggests a name ending in the model with .pdf, offers a
    // *.pdf filter, and writes the preview's pages.
    p.answer = p.dir.filePath("report"); // ".pdf" is added
    p.f.prompter.expect("No printer is installed", Answer::Yes);
    EXPECT_TRUE(p.window.print());
    ASSERT_EQ(p.requests.size(), 1u);
    EXPECT_TRUE(p.requests.front().folder.endsWith("RVE40-1K5-2.pdf")) << p.requests.front().folder.toStdString();
    EXPECT_TRUE(p.requests.front().filter.contains("*.pdf"));
    const PdfText pdf = PdfText::read(p.dir.filePath("report.pdf"));
    EXPECT_EQ(pdf.pages.size(), p.window.pageCount()) << "the pages the preview shows";
    EXPECT_TRUE(pdf.info.contains("KVD470X")) << "the report's title";

    // "Export PDF..." writes the same pages; a file that cannot be written is told.
    p.answer = p.dir.filePath("same.pdf");
    // exportPdf returns the chosen path and writes the same page texts. A path in a folder that
    // does not exist raises the message and returns an empty string, and a cancelled choice also
    // returns an empty string.
    EXPECT_EQ(p.window.exportPdf(), p.answer);
    EXPECT_EQ(PdfText::read(*p.answer).pages, pdf.pages);
    p.answer = p.dir.filePath("no/such/folder/x.pdf");
    p.f.prompter.expect("could not be written");
    EXPECT_EQ(p.window.exportPdf(), QString());
    p.answer.reset();
    EXPECT_EQ(p.window.exportPdf(), QString()) << "cancelled";
}

TEST(ReportPreview, MainWindowCommandsOpenThePreviewOfTheTablesView)
{
    GuiFixture f;
    QWidget main;
    QAction pageSetup(&main), print(&main), printerSetup(&main);
    TableView view = TableView::ChangedOnly;
    // The view callback tells PrintCommands which TableView the table has; here it is ChangedOnly,
    // with row 9 changed.
    PrintCommands commands(*f.app, {&pageSetup, &print, &printerSetup}, [&] { return view; }, &main);
    f.app->store.state(9).Value = QStringLiteral("1");
    UpdateChangeIndexAt(f.app->store, 9, 1);

    ModalDriver driver;
    bool disabledWhileOpen = false;
    int lines = -1;
    // ModalDriver runs the handler when the next modal window opens. The handler checks that all
    // three actions are disabled while the preview is up, reads the line count, and cancels.
    driver.next([&](QWidget* modal) {
        auto* preview = qobject_cast<ParameterReportPreview*>(modal);
        ASSERT_NE(preview, nullptr) << modal->metaObject()->className();
        disabledWhileOpen = !pageSetup.isEnabled() && !print.isEnabled() && !printerSetup.isEnabled();
        lines = int(preview->report()->lines.size());
        preview->cancelButton->click();
    });
    print.trigger();
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(disabledWhileOpen);
    EXPECT_EQ(lines, 1) << "'Changed' Only: the one changed parameter";
    EXPECT_TRUE(pageSetup.isEnabled() && print.isEnabled() && printerSetup.isEnabled());

    // "Page Setup": the window modally, then the printer takes its orientation.
    driver.next([&](QWidget* modal) {
        auto* setup = qobject_cast<PageSetupDialog*>(modal);
        ASSERT_NE(setup, nullptr) << modal->metaObject()->className();
        setup->landscapeButton->setChecked(true);
        setup->okButton->click();
    });
    // Page Setup also opens modally; choosing landscape and OK makes the commands' printer take
    // landscape orientation.
    pageSetup.trigger();
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(commands.printer().pageLayout().orientation(), QPageLayout::Landscape);
}

TEST(ReportPreview, MainWindowsPrintTakesTheViewOfItsTableCommands)
{
    GuiFixture f;
    // The main window is built over a link with one port device, and the test waits until the
    // link's jobs are idle before printing.
    tarvel::test::LinkRig rig(f.port, f.clock, *f.app, f.prompter);
    rig.link.setPortDevices({QStringLiteral("/dev/ttyFAKE0")});
    MainWindow w(*f.app, rig.jobs, f.catalog);
    w.createWindows(nullptr);
    ASSERT_TRUE(rig.waitIdle());
    // Row 9 is marked blind and the Blind command is checked, so Print must build its report from
    // that view: ShownLastIndex lines, one fewer than the number of rows.
    f.app->store.state(9).BlindIndex = true;
    w.blindAction->setChecked(true);
    ModalDriver driver;
    int lines = -1;
    driver.next([&](QWidget* modal) {
        auto* preview = qobject_cast<ParameterReportPreview*>(modal);
        ASSERT_NE(preview, nullptr) << modal->metaObject()->className();
        lines = int(preview->report()->lines.size());
        preview->close();
    });
    w.printAction->trigger();
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(lines, f.app->store.ShownLastIndex) << "every parameter but the one hidden by Blind";
}

TEST(ReportPreview, ResultWindowPrintsItsTextIntoAPdfWithoutAPrinter)
{
    if (!PdfText::available())
        GTEST_SKIP() << PdfText::missing();
    // The answer Yes below only comes into play when PrinterInstalled() reports no printer, so the
    // test skips otherwise.
    if (PrinterInstalled())
        GTEST_SKIP() << "a printer is installed: the print dialog would open";
    GuiFixture f;
    TransferResult result;
    result.ResultDisp << "* Communication Error Parameters" << "F001: Base frequency" << "F002: Upper limit";
    TransferResultWindow window(*f.app, TransferMode::Import, result, true);
    QTemporaryDir dir;
    // The save chooser always answers result.pdf; the three result lines must all land on that
    // file's one page.
    window.setSaveChooser([&](const FileRequest&) -> std::optional<QString> { return dir.filePath("result.pdf"); });
    f.prompter.expect("No printer is installed", Answer::Yes);
    window.print();
    const PdfText pdf = PdfText::read(dir.filePath("result.pdf"));
    EXPECT_EQ(pdf.pages.size(), 1);
    for (const QString& line : result.ResultDisp)
        EXPECT_TRUE(pdf.all().contains(line)) << line.toStdString() << "\n" << pdf.all().toStdString();
    EXPECT_TRUE(pdf.info.contains("KVD470X")) << pdf.info.toStdString();
}
