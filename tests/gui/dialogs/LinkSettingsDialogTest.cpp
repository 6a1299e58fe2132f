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
#include <QPushButton>
#include <QRadioButton>

using namespace tarvel;
using namespace tarvel::gui;
using tarvel::test::GuiFixture;

namespace {

// The texts the field checks raise. The scripted prompter is told to expect one before a failing
// check runs.
const char* const kOutOfRange = "out of range";   // message 41
const char* const kIncorrect = "Data is incorrect"; // message 67

// One value for each checked entry. type, check and shown map each value to its widget and check
// method, so a single table drives all five fields.
enum class Field { InverterNumber, Timeout, Port, BaudRate, Parity };

// One row of the table. The shown text is read after the check, so it records the fallback the
// check writes back into the entry.
struct FieldCase {
    Field field;
    const char* typed;
    const char* message; // nullptr: the check passes
    const char* shown;   // the entry's text afterwards
};

void type(LinkSettingsDialog& d, Field f, const QString& text)
{
    switch (f) {
    case Field::InverterNumber: d.inverterNumberEdit->setText(text); break;
    case Field::Timeout: d.timeoutEdit->setText(text); break;
    // The combo boxes take edit text, so the check sees typed text rather than a choice from the
    // list.
    case Field::Port: d.portBox->setEditText(text); break;
    case Field::BaudRate: d.baudRateBox->setEditText(text); break;
    case Field::Parity: d.parityBox->setEditText(text); break;
    }
}

bool check(LinkSettingsDialog& d, Field f)
{
    switch (f) {
    case Field::InverterNumber: return d.checkInverterNumber();
    case Field::Timeout: return d.checkTimeout();
    case Field::Port: return d.checkPort();
    case Field::BaudRate: return d.checkBaudRate();
    case Field::Parity: return d.checkParity();
    }
    return false;
}

QString shown(LinkSettingsDialog& d, Field f)
{
    switch (f) {
    case Field::InverterNumber: return d.inverterNumberEdit->text();
    case Field::Timeout: return d.timeoutEdit->text();
    case Field::Port: return d.portBox->currentText();
    case Field::BaudRate: return d.baudRateBox->currentText();
    case Field::Parity: return d.parityBox->currentText();
    }
    return {};
}

class FieldChecks : public testing::TestWithParam<FieldCase> {};

} // namespace

TEST_P(FieldChecks, BoundsFallbacksAndMatches)
{
    // The refusal is expected before typing because the check asks its question at once through
    // the scripted prompter. The check must return true only when no message is expected.
    const FieldCase c = GetParam();
    GuiFixture f;
    LinkSettingsDialog dialog(*f.app, *f.link);
    if (c.message)
        f.prompter.expect(QLatin1String(c.message));
    type(dialog, c.field, QLatin1String(c.typed));
    EXPECT_EQ(check(dialog, c.field), c.message == nullptr);
    EXPECT_EQ(shown(dialog, c.field), QLatin1String(c.shown));
    if (c.message) {
        // Every refusal is expected to use the Stop icon.
        EXPECT_EQ(f.prompter.asked().back().icon, MessageIcon::Stop);
    }
}

// An out-of-range number is clamped to the nearer bound: 64 becomes 63, -1 becomes 0, and the
// time-outs 20 and 6000 become 30 and 5000. 7.9 is accepted as 7 and spaces are trimmed, while
// text that does not parse is refused and left as typed. "com12" is upper-cased, but COM16 is
// refused. An accepted baud rate is shown as its list entry, with separators and leading spaces. A
// parity is matched whatever its case.
INSTANTIATE_TEST_SUITE_P(
    LinkSettingsDialog, FieldChecks,
    testing::Values(FieldCase{Field::InverterNumber, "64", kOutOfRange, "63"}, FieldCase{Field::InverterNumber, "-1", kOutOfRange, "0"},
                    FieldCase{Field::InverterNumber, "7.9", nullptr, "7"}, FieldCase{Field::InverterNumber, "", kIncorrect, ""},
                    FieldCase{Field::InverterNumber, "12a", kIncorrect, "12a"}, FieldCase{Field::Timeout, "20", kOutOfRange, "30"},
                    FieldCase{Field::Timeout, "6000", kOutOfRange, "5000"}, FieldCase{Field::Timeout, " 250 ", nullptr, "250"},
                    FieldCase{Field::Port, "com12", nullptr, "COM12"}, FieldCase{Field::Port, "COM16", kIncorrect, "COM16"},
                    FieldCase{Field::Port, "", kIncorrect, ""}, FieldCase{Field::BaudRate, "9,600", nullptr, "   9,600"},
                    FieldCase{Field::BaudRate, "38400", nullptr, " 38,400"}, FieldCase{Field::BaudRate, "1234", kIncorrect, "1234"},
                    FieldCase{Field::Parity, "ODD", nullptr, "Odd"}, FieldCase{Field::Parity, "none", kIncorrect, "none"}));

TEST(LinkSettingsDialog, MissingSettingsGiveTheDefaults)
{
    GuiFixture f;
    LinkSettingsDialog dialog(*f.app, *f.link);
    // These are the values expected when the settings have no Comms section. The link itself must
    // hold a default CommSettings.
    EXPECT_TRUE(dialog.protocolModbus->isChecked());
    EXPECT_EQ(dialog.portBox->currentText(), "COM1");
    EXPECT_EQ(dialog.baudRateBox->currentText(), " 19,200");
    EXPECT_EQ(dialog.parityBox->currentText(), "Even");
    EXPECT_EQ(dialog.inverterNumberEdit->text(), "0");
    EXPECT_FALSE(dialog.inverterNumberEdit->isEnabled());
    EXPECT_EQ(dialog.timeoutEdit->text(), "200");
    EXPECT_EQ(f.link->settings(), CommSettings());
}

TEST(LinkSettingsDialog, CloseIsRefusedWhileAnEntryIsWrongAndSavesOnceRight)
{
    GuiFixture f;
    LinkSettingsDialog dialog(*f.app, *f.link);
    dialog.show();
    // Checking "Set number" enables the number entry, so the 5 typed next is saved.
    dialog.setNumberBox->click();
    dialog.inverterNumberEdit->setText("5");
    dialog.timeoutEdit->setText("abc");
    f.prompter.expect(kIncorrect);
    // OK runs the checks. The wrong time-out is refused, and the window stays open with no Comms
    // section written.
    dialog.okButton->click();
    EXPECT_TRUE(dialog.isVisible()) << "a wrong time-out keeps the window open";
    EXPECT_FALSE(f.app->settings.hasSection("Comms")) << "nothing is saved before the close";

    dialog.timeoutEdit->setText("900");
    dialog.parityBox->setEditText("odd");
    dialog.protocolMaker->setChecked(true);
    dialog.okButton->click();
    EXPECT_FALSE(dialog.isVisible());
    // The file is read back from disk to prove the close wrote it. The expected values are ID 5,
    // AppendNo 1 for the checked set number, Delay 900, Parity 2 for the "odd" typed and Prtocol 0
    // for the maker protocol.
    const IniFile saved = IniFile::load(f.app->settingsFile(), f.app->codec);
    EXPECT_EQ(saved.readInteger("Comms", "ID", -1), 5);
    EXPECT_EQ(saved.readInteger("Comms", "AppendNo", -1), 1);
    EXPECT_EQ(saved.readInteger("Comms", "Delay", -1), 900);
    EXPECT_EQ(saved.readInteger("Comms", "Parity", -1), 2);
    EXPECT_EQ(saved.readInteger("Comms", "Prtocol", -1), 0);
    EXPECT_EQ(f.link->settings().timeoutMs, 900);
    // /dev/ttyFAKE0 is the only device the fixture gives the link, so it is the one the close must
    // open.
    EXPECT_TRUE(f.port.openedDevices().contains("/dev/ttyFAKE0")) << "the close reopens the port";
}

TEST(LinkSettingsDialog, CancelDiscardsTheEditsAndEscIsCancel)
{
    // Saved values that differ from the defaults, so the test can tell a reload apart from a
    // reset.
    GuiFixture f("[Comms]\r\nBaudrate=2\r\nDelay=1500\r\n");
    LinkSettingsDialog dialog(*f.app, *f.link);
    dialog.show();
    dialog.baudRateBox->setCurrentIndex(5);
    dialog.timeoutEdit->setText("7000"); // wrong, but Cancel reloads before the checks run
    // reject is the path that both Cancel and Esc take. Afterwards the link keeps baud index 2 and
    // the 1500 ms time-out, and the entry shows 1500 again instead of 7000.
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(f.link->settings().baudRate, 2);
    EXPECT_EQ(f.link->settings().timeoutMs, 1500);
    EXPECT_EQ(dialog.timeoutEdit->text(), "1500");
}

TEST(LinkSettingsDialog, SetNumberAndBroadcastExcludeEachOther)
{
    GuiFixture f;
    LinkSettingsDialog dialog(*f.app, *f.link);
    dialog.show();
    // Checking either box unchecks the other. The number entry and its arrows are enabled only
    // while "Set number" is checked.
    dialog.setNumberBox->click();
    EXPECT_TRUE(dialog.inverterNumberEdit->isEnabled());
    EXPECT_TRUE(dialog.inverterNumberUpDown->isEnabled());
    dialog.broadcastBox->click();
    EXPECT_TRUE(dialog.broadcastBox->isChecked());
    EXPECT_FALSE(dialog.setNumberBox->isChecked());
    EXPECT_FALSE(dialog.inverterNumberEdit->isEnabled());
    dialog.setNumberBox->click();
    EXPECT_FALSE(dialog.broadcastBox->isChecked());
    EXPECT_TRUE(dialog.inverterNumberEdit->isEnabled());

    // The arrows step within the range and write the entry.
    dialog.inverterNumberEdit->setText("63");
    ASSERT_TRUE(dialog.checkInverterNumber());
    // 63 is the upper bound, so stepping up leaves it unchanged. Stepping down by two gives 61,
    // and shownSettings reads that value back from the entry.
    dialog.inverterNumberUpDown->stepBy(1);
    EXPECT_EQ(dialog.inverterNumberEdit->text(), "63");
    dialog.inverterNumberUpDown->stepBy(-2);
    EXPECT_EQ(dialog.inverterNumberEdit->text(), "61");
    EXPECT_EQ(dialog.shownSettings().inverterNumber, 61);
}

TEST(LinkSettingsDialog, ShowsNotesAboutTheLine)
{
    GuiFixture f;
    LinkSettingsDialog quiet(*f.app, *f.link);
    quiet.show();
    // With no port warnings the notes label stays hidden.
    EXPECT_FALSE(quiet.findChild<QLabel*>("lineNotes")->isVisible());
    quiet.hide();

    // A new dialog is built after the warnings are set, and it shows the fake port's warning text
    // in lineNotes.
    f.port.setWarnings({"The latency timer of the USB adapter is 16 ms."});
    LinkSettingsDialog dialog(*f.app, *f.link);
    dialog.show();
    const QLabel* notes = dialog.findChild<QLabel*>("lineNotes");
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->isVisible());
    EXPECT_EQ(notes->text(), "The latency timer of the USB adapter is 16 ms.");
}
