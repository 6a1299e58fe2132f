// "RS-232C Setup": the five field checks, the refused close, the rule between
// "Set number" and "Broadcast", and what a close writes.

#include "GuiFixture.h"

#include "dialogs/LinkSettingsDialog.h"
#include "settings/IniFile.h"
#include "widgets/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace tarvel;
using namespace tarvel::gui;
using tarvel::test::GuiFixture;

namespace {

const char* const kOutOfRange = "out of range";   // message 41
const char* const kIncorrect = "Data is incorrect"; // message 67

enum class Field { IdNmb, Edit1, ComboBox1, CommSpeed, CommParity };

struct FieldCase {
    Field field;
    const char* typed;
    const char* message; // nullptr: the check passes
    const char* shown;   // the entry's text afterwards
};

void type(TRSset& d, Field f, const QString& text)
{
    switch (f) {
    case Field::IdNmb: d.IdNmb->setText(text); break;
    case Field::Edit1: d.Edit1->setText(text); break;
    case Field::ComboBox1: d.ComboBox1->setEditText(text); break;
    case Field::CommSpeed: d.CommSpeed->setEditText(text); break;
    case Field::CommParity: d.CommParity->setEditText(text); break;
    }
}

bool check(TRSset& d, Field f)
{
    switch (f) {
    case Field::IdNmb: return d.IdNmbExit();
    case Field::Edit1: return d.Edit1Exit();
    case Field::ComboBox1: return d.ComboBox1Exit();
    case Field::CommSpeed: return d.CommSpeedExit();
    case Field::CommParity: return d.CommParityExit();
    }
    return false;
}

QString shown(TRSset& d, Field f)
{
    switch (f) {
    case Field::IdNmb: return d.IdNmb->text();
    case Field::Edit1: return d.Edit1->text();
    case Field::ComboBox1: return d.ComboBox1->currentText();
    case Field::CommSpeed: return d.CommSpeed->currentText();
    case Field::CommParity: return d.CommParity->currentText();
    }
    return {};
}

class FieldChecks : public testing::TestWithParam<FieldCase> {};

} // namespace

TEST_P(FieldChecks, BoundsFallbacksAndMatches)
{
    const FieldCase c = GetParam();
    GuiFixture f;
    TRSset dialog(*f.app, *f.link);
    if (c.message)
        f.prompter.expect(QLatin1String(c.message));
    type(dialog, c.field, QLatin1String(c.typed));
    EXPECT_EQ(check(dialog, c.field), c.message == nullptr);
    EXPECT_EQ(shown(dialog, c.field), QLatin1String(c.shown));
    if (c.message) {
        EXPECT_EQ(f.prompter.asked().back().icon, MessageIcon::Stop);
    }
}

INSTANTIATE_TEST_SUITE_P(
    TRSset, FieldChecks,
    testing::Values(FieldCase{Field::IdNmb, "64", kOutOfRange, "63"}, FieldCase{Field::IdNmb, "-1", kOutOfRange, "0"},
                    FieldCase{Field::IdNmb, "7.9", nullptr, "7"}, FieldCase{Field::IdNmb, "", kIncorrect, ""},
                    FieldCase{Field::IdNmb, "12a", kIncorrect, "12a"}, FieldCase{Field::Edit1, "20", kOutOfRange, "30"},
                    FieldCase{Field::Edit1, "6000", kOutOfRange, "5000"}, FieldCase{Field::Edit1, " 250 ", nullptr, "250"},
                    FieldCase{Field::ComboBox1, "com12", nullptr, "COM12"}, FieldCase{Field::ComboBox1, "COM16", kIncorrect, "COM16"},
                    FieldCase{Field::ComboBox1, "", kIncorrect, ""}, FieldCase{Field::CommSpeed, "9,600", nullptr, "   9,600"},
                    FieldCase{Field::CommSpeed, "38400", nullptr, " 38,400"}, FieldCase{Field::CommSpeed, "1234", kIncorrect, "1234"},
                    FieldCase{Field::CommParity, "ODD", nullptr, "Odd"}, FieldCase{Field::CommParity, "none", kIncorrect, "none"}));

TEST(TRSset, MissingSettingsGiveTheDefaults)
{
    GuiFixture f;
    TRSset dialog(*f.app, *f.link);
    EXPECT_TRUE(dialog.protocolModbus->isChecked());
    EXPECT_EQ(dialog.ComboBox1->currentText(), "COM1");
    EXPECT_EQ(dialog.CommSpeed->currentText(), " 19,200");
    EXPECT_EQ(dialog.CommParity->currentText(), "Even");
    EXPECT_EQ(dialog.IdNmb->text(), "0");
    EXPECT_FALSE(dialog.IdNmb->isEnabled());
    EXPECT_EQ(dialog.Edit1->text(), "200");
    EXPECT_EQ(f.link->settings(), CommSettings());
}

TEST(TRSset, CloseIsRefusedWhileAnEntryIsWrongAndSavesOnceRight)
{
    GuiFixture f;
    TRSset dialog(*f.app, *f.link);
    dialog.show();
    dialog.AppendNo->click();
    dialog.IdNmb->setText("5");
    dialog.Edit1->setText("abc");
    f.prompter.expect(kIncorrect);
    dialog.OkBtnClick();
    EXPECT_TRUE(dialog.isVisible()) << "a wrong time-out keeps the window open";
    EXPECT_FALSE(f.app->settings.hasSection("Comms")) << "nothing is saved before the close";

    dialog.Edit1->setText("900");
    dialog.CommParity->setEditText("odd");
    dialog.protocolMaker->setChecked(true);
    dialog.OkBtnClick();
    EXPECT_FALSE(dialog.isVisible());
    const IniFile saved = IniFile::load(f.app->settingsFile(), f.app->codec);
    EXPECT_EQ(saved.readInteger("Comms", "ID", -1), 5);
    EXPECT_EQ(saved.readInteger("Comms", "AppendNo", -1), 1);
    EXPECT_EQ(saved.readInteger("Comms", "Delay", -1), 900);
    EXPECT_EQ(saved.readInteger("Comms", "Parity", -1), 2);
    EXPECT_EQ(saved.readInteger("Comms", "Prtocol", -1), 0);
    EXPECT_EQ(f.link->settings().timeoutMs, 900);
    EXPECT_TRUE(f.port.openedDevices().contains("/dev/ttyFAKE0")) << "the close reopens the port";
}

TEST(TRSset, CancelDiscardsTheEditsAndEscIsCancel)
{
    GuiFixture f("[Comms]\r\nBaudrate=2\r\nDelay=1500\r\n");
    TRSset dialog(*f.app, *f.link);
    dialog.show();
    dialog.CommSpeed->setCurrentIndex(5);
    dialog.Edit1->setText("7000"); // wrong, but Cancel reloads before the checks run
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(f.link->settings().baudRate, 2);
    EXPECT_EQ(f.link->settings().timeoutMs, 1500);
    EXPECT_EQ(dialog.Edit1->text(), "1500");
}

TEST(TRSset, SetNumberAndBroadcastExcludeEachOther)
{
    GuiFixture f;
    TRSset dialog(*f.app, *f.link);
    dialog.show();
    dialog.AppendNo->click();
    EXPECT_TRUE(dialog.IdNmb->isEnabled());
    EXPECT_TRUE(dialog.UpDown1->isEnabled());
    dialog.Douhou->click();
    EXPECT_TRUE(dialog.Douhou->isChecked());
    EXPECT_FALSE(dialog.AppendNo->isChecked());
    EXPECT_FALSE(dialog.IdNmb->isEnabled());
    dialog.AppendNo->click();
    EXPECT_FALSE(dialog.Douhou->isChecked());
    EXPECT_TRUE(dialog.IdNmb->isEnabled());

    // The arrows step within the range and write the entry.
    dialog.IdNmb->setText("63");
    ASSERT_TRUE(dialog.IdNmbExit());
    dialog.UpDown1->stepBy(1);
    EXPECT_EQ(dialog.IdNmb->text(), "63");
    dialog.UpDown1->stepBy(-2);
    EXPECT_EQ(dialog.IdNmb->text(), "61");
    EXPECT_EQ(dialog.shownSettings().inverterNumber, 61);
}

TEST(TRSset, ShowsNotesAboutTheLine)
{
    GuiFixture f;
    TRSset quiet(*f.app, *f.link);
    quiet.show();
    EXPECT_FALSE(quiet.findChild<QLabel*>("lineNotes")->isVisible());
    quiet.hide();

    f.port.setWarnings({"The latency timer of the USB adapter is 16 ms."});
    TRSset dialog(*f.app, *f.link);
    dialog.show();
    const QLabel* notes = dialog.findChild<QLabel*>("lineNotes");
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->isVisible());
    EXPECT_EQ(notes->text(), "The latency timer of the USB adapter is 16 ms.");
}
