// "Environment Options": defaults, the entry checks with their fallbacks, the
// refused close, the dependency rules between the boxes, what a close saves,
// and the two switches that act at once.

#include "GuiFixture.h"

#include "app/FileTypeRegistration.h"
#include "dialogs/OptionsDialog.h"
#include "settings/IniFile.h"
#include "widgets/UpDown.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace tarvel;
using namespace tarvel::gui;
using tarvel::test::GuiFixture;

namespace {

// One row of the table: the entry, the text typed, the refusal expected, the text left in the
// entry and the value then held in the live options record.
struct EntryCase {
    OptionsDialog::Entry entry;
    const char* typed;
    const char* message; // nullptr: accepted
    const char* shown;
    int value;
};

class OptionEntries : public testing::TestWithParam<EntryCase> {};

// Maps each entry to its field of EnvironmentOptions, so a test can read what a check stored. -1
// is returned only for a value the switch does not name.
int fieldValue(const EnvironmentOptions& o, OptionsDialog::Entry e)
{
    switch (e) {
    case OptionsDialog::UndoLimit: return o.UndoMaxSet;
    case OptionsDialog::SignalLevel: return o.TBValSet;
    case OptionsDialog::CheckTimes: return o.ComChkTimes;
    case OptionsDialog::RecordTime: return o.CntMonTime;
    case OptionsDialog::SamplingTime: return o.CntMonSmp;
    case OptionsDialog::LedTimer: return o.LedDispTime;
    case OptionsDialog::SpeedMargin: return o.ComSpMarg;
    case OptionsDialog::Multiplier: return o.ValMulti;
    }
    return -1;
}

} // namespace

TEST_P(OptionEntries, BoundsAndFallbackTexts)
{
    const EntryCase c = GetParam();
    GuiFixture f;
    OptionsDialog window(*f.app, *f.link, nullptr);
    if (c.message)
        f.prompter.expect(QLatin1String(c.message));
    window.entry(c.entry)->setText(QLatin1String(c.typed));
    EXPECT_EQ(window.checkEntry(c.entry), c.message == nullptr);
    EXPECT_EQ(window.entry(c.entry)->text(), QLatin1String(c.shown));
    // The options record is read right after the check, so every check is expected to store its
    // value at once, including the fallback after a refusal.
    EXPECT_EQ(fieldValue(f.app->options, c.entry), c.value);
    EXPECT_EQ(window.invalidEntry(), c.message != nullptr);
}

// The multiplier is stored in hundredths: 1.5 gives 150, while 0 falls back to 0.01 (1) and 250 to
// 200.00 (20000). Record time is held between 30 and 1440, sampling time at most 300, the LED
// timer at least 0 and check times at least 1. 99.9 for the undo limit is accepted and left as
// typed, but stored as 99. Letters in the signal level are refused and left in the entry, and the
// stored value is 15.
INSTANTIATE_TEST_SUITE_P(
    OptionsDialog, OptionEntries,
    testing::Values(EntryCase{OptionsDialog::Multiplier, "0", "out of range", "0.01", 1},
                    EntryCase{OptionsDialog::Multiplier, "250", "out of range", "200.00", 20000},
                    EntryCase{OptionsDialog::Multiplier, "1.5", nullptr, "1.5", 150},
                    EntryCase{OptionsDialog::RecordTime, "2000", "out of range", "1440", 1440},
                    EntryCase{OptionsDialog::RecordTime, "15", "out of range", "30", 30},
                    EntryCase{OptionsDialog::SamplingTime, "301", "out of range", "300", 300},
                    EntryCase{OptionsDialog::LedTimer, "-5", "out of range", "0", 0},
                    EntryCase{OptionsDialog::UndoLimit, "99.9", nullptr, "99.9", 99},
                    EntryCase{OptionsDialog::SignalLevel, "ab", "Data is incorrect", "ab", 15},
                    EntryCase{OptionsDialog::CheckTimes, "0", "out of range", "1", 1}));

TEST(OptionsDialog, MissingOptionsSectionGivesTheDefaults)
{
    GuiFixture f;
    OptionsDialog window(*f.app, *f.link, nullptr);
    EXPECT_EQ(window.entry(OptionsDialog::UndoLimit)->text(), "10");
    EXPECT_EQ(window.entry(OptionsDialog::LedTimer)->text(), "260");
    EXPECT_EQ(window.entry(OptionsDialog::RecordTime)->text(), "120");
    EXPECT_EQ(window.entry(OptionsDialog::SamplingTime)->text(), "10");
    EXPECT_EQ(window.entry(OptionsDialog::Multiplier)->text(), "1.00");
    // The colours are expected to be set in the options record even though the window has no entry
    // for them.
    EXPECT_EQ(f.app->options.PCellC, 0xFFFFFF);
    EXPECT_EQ(f.app->options.PBackC, 0xE0FFFF);
    EXPECT_TRUE(window.box("TypCapChk")->isChecked());
    EXPECT_FALSE(window.box("TypCapChk")->isEnabled());
    // Only three pages show until setMastersPageVisible adds the Master's page.
    EXPECT_EQ(window.pages()->count(), 3) << "the Master's page starts hidden";
    EXPECT_EQ(window.pages()->tabText(1), "File/Parameter");
}

TEST(OptionsDialog, LettersRefuseTheCloseAndARightCloseSavesEverything)
{
    // The file turns the identity check and the maintenance switch off, so the test can see what
    // the close writes over them.
    GuiFixture f("[Options]\r\nCheckInvTyp=0\r\nMainte=0\r\n");
    OptionsDialog window(*f.app, *f.link, nullptr);
    window.show();
    // Page 0 is chosen first, so the jump to the page holding the wrong entry can be seen.
    window.pages()->setCurrentIndex(0);
    window.entry(OptionsDialog::RecordTime)->setText("abc");
    f.prompter.expect("Data is incorrect");
    // Closing runs every entry check. The letters are refused and the window stays open.
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.invalidEntry());
    EXPECT_EQ(window.pages()->currentIndex(), 2) << "the page of the wrong entry comes up";

    window.entry(OptionsDialog::RecordTime)->setText("600");
    window.entry(OptionsDialog::UndoLimit)->setText("55");
    // EEPWriteEnable starts checked, so this click turns it off. It is saved as Eeprom 0 and is
    // already false in the live record.
    window.box("EEPWriteEnable")->click();
    window.close();
    EXPECT_FALSE(window.isVisible());
    const IniFile saved = IniFile::load(f.app->settingsFile(), f.app->codec);
    EXPECT_EQ(saved.readInteger("Options", "MonMode3T", -1), 600);
    EXPECT_EQ(saved.readInteger("Options", "UndoMax", -1), 55);
    EXPECT_EQ(saved.readInteger("Options", "Eeprom", -1), 0);
    // The 0 from the file is replaced on save.
    EXPECT_EQ(saved.readInteger("Options", "CheckInvTyp", -1), 1) << "the identity check is always on";
    EXPECT_EQ(saved.readInteger("Options", "MCC", -1), 0xFFFFFF);
    EXPECT_FALSE(f.app->options.EEPWriteEnable) << "the record is live while the window is open";
}

TEST(OptionsDialog, ComparisonDisplaysAndResultSavingDependOnEachOther)
{
    GuiFixture f;
    OptionsDialog window(*f.app, *f.link, nullptr);
    window.show();
    QCheckBox* result = window.box("ParaResult");
    QCheckBox* compResult = window.box("CompResult");
    QCheckBox* compMsg = window.box("CompMsgDisp");
    QCheckBox* skipSave = window.box("ParaSkipSave");
    // Both result displays start checked, so automatic saving has nothing to skip and stays
    // disabled.
    ASSERT_TRUE(result->isChecked() && compResult->isChecked());
    EXPECT_FALSE(skipSave->isEnabled()) << "both results shown: nothing to save automatically";

    // Unchecking either comparison display checks the other, so one of them is always on. Saving
    // is selectable while either display is off.
    compResult->click();
    EXPECT_TRUE(compMsg->isChecked()) << "one comparison display stays on";
    EXPECT_TRUE(skipSave->isEnabled());
    compMsg->click();
    EXPECT_TRUE(compResult->isChecked()) << "unchecking the message brings the result back";
    EXPECT_FALSE(skipSave->isEnabled());
    result->click();
    EXPECT_TRUE(skipSave->isEnabled());
    // Each click writes straight into the live options record.
    EXPECT_FALSE(f.app->options.ParaResult);
}

TEST(OptionsDialog, ModelOption1KeepsResultSavingSelectable)
{
    GuiFixture f;
    // With option1 set, ParaSkipSave stays enabled even though both result displays start checked.
    f.app->setup.option1 = 1;
    OptionsDialog window(*f.app, *f.link, nullptr);
    EXPECT_TRUE(window.box("ParaSkipSave")->isEnabled());
}

TEST(OptionsDialog, MonitoringBoxesFollowTheirSwitchesAndTheModel)
{
    GuiFixture f;
    OptionsDialog window(*f.app, *f.link, nullptr);
    window.show();
    // The demo model has both alarm (FC91) and trip (FC90) words.
    EXPECT_TRUE(window.box("MonAlrmDisp")->isEnabled());
    EXPECT_TRUE(window.box("MonTripDataDisp")->isEnabled());
    // Turning the trip display off disables the trip data box that depends on it.
    window.box("MonTripDisp")->click();
    EXPECT_FALSE(window.box("MonTripDataDisp")->isEnabled());

    // The multiplier is enabled only with FreeUnitMon checked. One arrow step adds 0.10: 1.00
    // becomes 1.10, stored as 110.
    EXPECT_FALSE(window.entry(OptionsDialog::Multiplier)->isEnabled());
    window.box("FreeUnitMon")->click();
    EXPECT_TRUE(window.entry(OptionsDialog::Multiplier)->isEnabled());
    EXPECT_TRUE(window.upDown(OptionsDialog::Multiplier)->isEnabled());
    window.upDown(OptionsDialog::Multiplier)->stepBy(1);
    EXPECT_EQ(window.entry(OptionsDialog::Multiplier)->text(), "1.10");
    EXPECT_EQ(f.app->options.ValMulti, 110);

    EXPECT_TRUE(window.box("MonInvDrive")->isEnabled());
    EXPECT_FALSE(window.entry(OptionsDialog::RecordTime)->isEnabled());
    // Continuous monitoring enables the record time entry and its label, and disables the run/stop
    // box.
    window.box("CntMon")->click();
    EXPECT_TRUE(window.entry(OptionsDialog::RecordTime)->isEnabled());
    EXPECT_TRUE(window.label("Label92")->isEnabled());
    EXPECT_FALSE(window.box("MonInvDrive")->isEnabled()) << "run/stop is off during continuous monitoring";

    // With continuous monitoring off again, checking run/stop shows LabelA1 and unchecking it
    // hides the label.
    window.box("CntMon")->click();
    window.box("MonInvDrive")->click();
    EXPECT_FALSE(window.label("LabelA1")->isHidden());
    window.box("MonInvDrive")->click();
    EXPECT_TRUE(window.label("LabelA1")->isHidden());
}

TEST(OptionsDialog, Option2TiesRunStopToMaintenanceMode)
{
    GuiFixture f;
    // With option2 set, the run/stop box needs super maintenance mode. refreshForModel is called
    // so the window applies the rules again after the store changes.
    f.app->setup.option2 = 1;
    OptionsDialog window(*f.app, *f.link, nullptr);
    EXPECT_FALSE(window.box("MonInvDrive")->isEnabled());
    f.app->store.superMaintenanceMode = true;
    window.refreshForModel();
    EXPECT_TRUE(window.box("MonInvDrive")->isEnabled());
}

TEST(OptionsDialog, MaintenanceSwitchIsSavedOnlyOutsideMaintenanceMode)
{
    GuiFixture f("[Options]\r\nMainte=0\r\n");
    OptionsDialog window(*f.app, *f.link, nullptr);
    window.show();
    // The switch is changed and then maintenance mode is entered. A close inside maintenance mode
    // leaves the file's 0 in place, and the next close outside it writes the 1.
    window.box("SUMode")->click();
    f.app->store.maintenanceMode = true;
    window.close();
    EXPECT_EQ(IniFile::load(f.app->settingsFile(), f.app->codec).readInteger("Options", "Mainte", -1), 0);

    f.app->store.maintenanceMode = false;
    window.show();
    window.close();
    EXPECT_EQ(IniFile::load(f.app->settingsFile(), f.app->codec).readInteger("Options", "Mainte", -1), 1);
}

TEST(OptionsDialog, MaintenanceSwitchWritesTheInverterOnlyWhenTheLinkAnswers)
{
    GuiFixture f;
    // No reply to anything: the link check fails and nothing else is sent.
    OptionsDialog window(*f.app, *f.link, nullptr);
    // Building the window already sends one frame, the link check, and it gets no reply.
    const int writesAtLoad = int(f.port.writes().size());
    EXPECT_EQ(writesAtLoad, 1) << "only the link check's read of 0000";
    window.box("SUMode")->click();
    // The click sends exactly one more frame. With no reply the box is still not reverted.
    EXPECT_EQ(int(f.port.writes().size()), writesAtLoad + 1);
    EXPECT_TRUE(window.box("SUMode")->isChecked()) << "the box keeps the user's choice";
}

TEST(OptionsDialog, FileTypeRegistrationFollowsTheBox)
{
    GuiFixture f("[Options]\r\nRegistFile=1\r\n");
    QTemporaryDir home;
    // Both registration folders sit under a temporary directory, so the files created and removed
    // here stay out of the real user folders.
    FileTypeRegistration registration({home.filePath("data"), {}, home.filePath("config")}, "/opt/tarvel/tarvel");
    OptionsDialog window(*f.app, *f.link, &registration);
    // RegistFile=1 registers the file types as soon as the window is created. Unchecking removes
    // both the desktop file and the MIME package, and checking again writes them back.
    EXPECT_TRUE(QFileInfo::exists(registration.desktopFile())) << "registered when the window is created";
    window.show();
    window.box("FileRegist")->click();
    EXPECT_FALSE(QFileInfo::exists(registration.desktopFile()));
    EXPECT_FALSE(QFileInfo::exists(registration.mimePackageFile()));
    window.box("FileRegist")->click();
    EXPECT_TRUE(QFileInfo::exists(registration.mimePackageFile()));
}

TEST(OptionsDialog, MastersPageShowsAndBufferTableBoxSignals)
{
    GuiFixture f;
    OptionsDialog window(*f.app, *f.link, nullptr);
    window.show();
    // The Master's page is added as the fourth tab. Hiding it again brings the count back to
    // three.
    window.setMastersPageVisible(true);
    ASSERT_EQ(window.pages()->count(), 4);
    EXPECT_EQ(window.pages()->tabText(3), "Master's");
    QList<bool> requests;
    QObject::connect(&window, &OptionsDialog::bufferTableRequested, [&](bool on) { requests << on; });
    window.pages()->setCurrentIndex(3);
    // One click emits exactly one request, true, and also sets DispBuffer in the live options.
    window.box("DispBuffer")->click();
    EXPECT_EQ(requests, QList<bool>{true});
    EXPECT_TRUE(f.app->options.DispBuffer);
    // setDispBuffer sets the box from outside the window.
    window.setDispBuffer(false);
    EXPECT_FALSE(window.box("DispBuffer")->isChecked());
    window.setMastersPageVisible(false);
    EXPECT_EQ(window.pages()->count(), 3);
}
