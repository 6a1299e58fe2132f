// "Page Setup": the defaults without a "Page" section, the entry checks and
// the refused close, what a close stores, the comment field and its colour,
// and the paper codes the pages are printed with.

#include "GuiFixture.h"

#include "print/PageSetupDialog.h"
#include "print/PagePicture.h"
#include "print/ReportPage.h"
#include "settings/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QRadioButton>

using namespace tarvel;
using namespace tarvel::gui;
using tarvel::test::GuiFixture;

// With no "Page" section in the settings, the dialog starts from built-in values: date, model and
// page number on; time, comment and default column off; portrait A4; 10 on each margin; cell
// height 15; and 8 point type.
TEST(PageSetupDialog, WithoutAPageSectionShowsTheDefaults)
{
    GuiFixture f;
    PageSetupDialog window(*f.app);
    EXPECT_TRUE(window.dateBox->isChecked());
    EXPECT_FALSE(window.timeBox->isChecked());
    EXPECT_TRUE(window.modelBox->isChecked());
    EXPECT_TRUE(window.pageNumberBox->isChecked());
    EXPECT_FALSE(window.commentBox->isChecked());
    EXPECT_FALSE(window.defaultBox->isChecked());
    EXPECT_TRUE(window.portraitButton->isChecked());
    EXPECT_EQ(window.paperBox->currentText(), "A4");
    for (QLineEdit* e : {window.topMarginEdit, window.bottomMarginEdit, window.leftMarginEdit, window.rightMarginEdit})
        EXPECT_EQ(e->text(), "10");
    EXPECT_EQ(window.cellHeightEdit->text(), "15");
    EXPECT_EQ(window.fontSizeBox->currentText(), "8");
    // "Arial", or what the system sets in its place when it is not installed.
    const QString font = window.fontBox->currentText();
    // The font box must show exactly what DefaultReportFont picks for English from the installed
    // families, and that name must itself be one of them.
    EXPECT_EQ(font, DefaultReportFont(QStringLiteral("English"), QFontDatabase::families()));
    EXPECT_TRUE(QFontDatabase::families().contains(font)) << font.toStdString();
    EXPECT_EQ(window.windowTitle(), "Page Setup");
    EXPECT_TRUE(window.checkAllFields()) << "the defaults pass every check";
}

TEST(PageSetupDialog, EntryChecksAndTheRefusedClose)
{
    GuiFixture f;
    PageSetupDialog window(*f.app);
    // The window is shown so that close() runs its close handling and isVisible() tells whether
    // the close was refused.
    window.show();

    // Each expect() names a piece of the message the next check must raise. 31 is above the top
    // margin's bound, so checkField answers false, writes the bound 30 back into the edit, and
    // passes 30 on to the settings and the page picture.
    f.prompter.expect("out of range");
    window.topMarginEdit->setText("31");
    EXPECT_FALSE(window.checkField(PageSetupDialog::TopMargin));
    EXPECT_EQ(window.topMarginEdit->text(), "30");
    EXPECT_EQ(window.settings().topMargin, "30");
    EXPECT_EQ(window.pagePicture->margins().top(), 30);

    f.prompter.expect("Data is incorrect");
    // A text that is no number is not clamped: the close is refused, invalidField() reports it,
    // and the stored left margin stays at the default 10.
    window.leftMarginEdit->setText("abc");
    window.close();
    EXPECT_TRUE(window.isVisible()) << "a margin that is no number keeps the window open";
    EXPECT_TRUE(window.invalidField());
    EXPECT_EQ(window.settings().leftMargin, "10");

    // Each case types a text into an edit or a combo box, runs that field's check, and compares
    // the result and the text left shown. A case with a message must fail with that message; a
    // case without one must pass silently.
    struct Case {
        QWidget* field;
        PageSetupDialog::Field check;
        const char* typed;
        const char* message;
        const char* shown;
    };
    // Cell height is clamped up from 9 to 10 and font size down from 23 to 22. The failing paper
    // and font cases keep the typed text, so only an accepted choice changes the settings.
    const Case cases[] = {
        {window.leftMarginEdit, PageSetupDialog::LeftMargin, "2.5", nullptr, "2.5"},
        {window.cellHeightEdit, PageSetupDialog::CellHeight, "9", "out of range", "10"},
        {window.cellHeightEdit, PageSetupDialog::CellHeight, "20", nullptr, "20"},
        {window.fontSizeBox, PageSetupDialog::FontSize, "23", "out of range", "22"},
        {window.fontSizeBox, PageSetupDialog::FontSize, "13", nullptr, "13"},
        {window.paperBox, PageSetupDialog::Paper, "Letter", "paper size is not available", "Letter"},
        {window.paperBox, PageSetupDialog::Paper, "B4", nullptr, "B4"},
        {window.fontBox, PageSetupDialog::Font, "No Such Font 9", "font is not installed", "No Such Font 9"},
    };
    for (const Case& c : cases) {
        if (c.message)
            f.prompter.expect(QLatin1String(c.message));
        // qobject_cast gives null for the combo boxes, which sends the typed text through
        // setCurrentText instead.
        auto* edit = qobject_cast<QLineEdit*>(c.field);
        if (edit)
            edit->setText(QLatin1String(c.typed));
        else
            qobject_cast<QComboBox*>(c.field)->setCurrentText(QLatin1String(c.typed));
        EXPECT_EQ(window.checkField(c.check), c.message == nullptr) << c.typed;
        EXPECT_EQ(edit ? edit->text() : qobject_cast<QComboBox*>(c.field)->currentText(), QLatin1String(c.shown));
    }
    // Only passing entries reach the settings: cell height 20, font size 13, and paper 3, the
    // index under which "B4" was accepted.
    EXPECT_EQ(window.settings().cellHeight, "20");
    EXPECT_EQ(window.settings().fontSize, 13);
    EXPECT_EQ(window.settings().paper, 3);

    // The font box still holds the uninstalled name, so the close check repeats the complaint and
    // keeps the window open. Choosing entry 0 replaces the name, and the next close goes through.
    f.prompter.expect("font is not installed");
    window.close();
    EXPECT_TRUE(window.isVisible()) << "a font that is not installed keeps the window open";
    window.fontBox->setCurrentIndex(0);
    window.close();
    EXPECT_FALSE(window.isVisible());
}

TEST(PageSetupDialog, EveryCloseStoresTheSettings)
{
    GuiFixture f;
    {
        // The window lives in its own block, so it is destroyed before the settings file is read
        // back.
        PageSetupDialog window(*f.app);
        window.show();
        window.timeBox->setChecked(true);
        window.dateBox->setChecked(false);
        window.defaultBox->setChecked(true);
        window.landscapeButton->setChecked(true);
        window.paperBox->setCurrentText("A3");
        window.topMarginEdit->setText("12.5");
        window.cellHeightEdit->setText("20");
        window.fontSizeBox->setCurrentText("14");
        window.setValueColor(0xFF0000); // blue
        window.close();
        EXPECT_FALSE(window.isVisible());
    }
    // The stored keys hold plain texts, the top margin exactly as typed ("12.5") and the value
    // colour as its decimal number.
    const QString text = f.folder.readSettings();
    EXPECT_TRUE(text.contains("[Page]")) << text.toStdString();
    const IniFile stored = IniFile::fromText(text);
    EXPECT_EQ(stored.readString("Page", "Item1"), "0");
    EXPECT_EQ(stored.readString("Page", "Item2"), "1");
    EXPECT_EQ(stored.readString("Page", "Item6"), "1");
    EXPECT_EQ(stored.readString("Page", "PSet1"), "0");
    EXPECT_EQ(stored.readString("Page", "PSet3"), "0");
    EXPECT_EQ(stored.readString("Page", "PSetT"), "12.5");
    EXPECT_EQ(stored.readString("Page", "PSet4"), "20");
    EXPECT_EQ(stored.readString("Page", "PSet5"), "8");
    EXPECT_EQ(stored.readString("Page", "ValCol"), QString::number(0xFF0000));

    // Reloading makes the second dialog read what the close wrote, so landscape, A3, 12.5, 14 and
    // the value colour come back from the file. The page picture is then wider than it is high.
    f.app->reloadSettings();
    PageSetupDialog again(*f.app);
    EXPECT_TRUE(again.landscapeButton->isChecked());
    EXPECT_EQ(again.paperBox->currentText(), "A3");
    EXPECT_EQ(again.topMarginEdit->text(), "12.5");
    EXPECT_EQ(again.fontSizeBox->currentText(), "14");
    EXPECT_EQ(again.settings().valueColor, 0xFF0000);
    EXPECT_GT(again.pagePicture->paper().width(), again.pagePicture->paper().height()) << "landscape";
}

TEST(PageSetupDialog, CommentFieldTakesTheDocumentsCommentAndGreysWhileOff)
{
    GuiFixture f;
    PageSetupDialog window(*f.app);
    // The comment is 7 + 100 = 107 characters long, so every read of it is cut to its first 90.
    f.app->document.comment = QStringLiteral("Pump 3 ") + QString(100, QLatin1Char('x'));
    // Before the window has been shown, reportComment() gives the document's comment.
    EXPECT_EQ(window.reportComment(), f.app->document.comment.left(90)) << "not shown yet: the document's";
    window.show();
    EXPECT_EQ(window.commentEdit->text(), f.app->document.comment.left(90));
    window.commentEdit->setText(QStringLiteral("typed for this print"));
    // A typed comment wins until the document's comment changes; the new document comment is then
    // taken over again.
    EXPECT_EQ(window.reportComment(), "typed for this print");
    f.app->document.comment = QStringLiteral("another file");
    EXPECT_EQ(window.reportComment(), "another file") << "a document opened since takes over";

    // The comment edit's text colour follows the comment box: gray while it is unchecked, the
    // window's own text colour once it is checked.
    const auto textColor = [&] { return window.commentEdit->palette().color(QPalette::Text); };
    EXPECT_EQ(textColor(), QColor(Qt::gray));
    window.commentBox->setChecked(true);
    EXPECT_EQ(textColor(), window.palette().color(QPalette::WindowText));
    window.close();
}

TEST(PageSetupDialog, PapersGoToThePrinterWithTheirCodes)
{
    // Each paper index must reach the printer with the same code PageSettings keeps for it; index
    // 3, B4, is also pinned to 12 on its own.
    for (int i = 0; i < PageSettings::paperNames().size(); ++i)
        EXPECT_EQ(ReportPaperSize(i).windowsId(), PageSettings::paperCode(i)) << PageSettings::paperNames().at(i).toStdString();
    EXPECT_EQ(ReportPaperSize(3).windowsId(), 12) << "B4";
    PageSettings page;
    page.paper = 3;
    page.portrait = false;
    // A layout built from default settings, changed only to B4 and landscape, carries that code,
    // landscape orientation and the default 10 mm on every side.
    const QPageLayout layout = ReportPageLayout(page);
    EXPECT_EQ(layout.pageSize().windowsId(), 12);
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(layout.margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
}
