/*
 * Builds the environment options dialog as three tabs, plus a hidden page that
 * setMastersPageVisible can add as a fourth. Every check box click copies all flags into the
 * shared EnvironmentOptions record through controlsToRecord. Colour samples and arrow steps write
 * their own fields at once, and text entries are written when checkEntry accepts or corrects them.
 * applyDependencyRules then enables, forces or hides controls based on the record and the
 * parameter store. Every close runs checkAllEntries and saves the record to the settings file only
 * when all checks pass.
 */
#include "dialogs/OptionsDialog.h"

#include "app/AppContext.h"
#include "app/FileTypeRegistration.h"
#include "interaction/Messenger.h"
#include "link/CommLink.h"
#include "widgets/ColorSample.h"
#include "widgets/FieldCheckFilter.h"
#include "widgets/UpDown.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvel::gui {

namespace {

// Language file section that every translated caption is read from.
const QString kSection = QStringLiteral("Options");

// Each flag of the record, by the name of its check box.
struct FlagField {
    const char* field;
    bool EnvironmentOptions::*member;
};
// Each name here must match the object name of a box made by addBox. recordToControls and
// controlsToRecord look the boxes up by that name and use the result without a null check.
const FlagField kFlags[] = {
    {"StartLang", &EnvironmentOptions::StartLang},
    {"StartInv", &EnvironmentOptions::StartInv},
    {"PrinterChk", &EnvironmentOptions::PrinterChk},
    {"TypCapChk", &EnvironmentOptions::TypCapChk},
    {"EEPWriteEnable", &EnvironmentOptions::EEPWriteEnable},
    {"WriteNotChgPara", &EnvironmentOptions::WriteNotChgPara},
    {"ParaErrDisp", &EnvironmentOptions::ParaErrDisp},
    {"ParaResult", &EnvironmentOptions::ParaResult},
    {"CompMsgDisp", &EnvironmentOptions::CompMsgDisp},
    {"CompResult", &EnvironmentOptions::CompResult},
    {"SUMode", &EnvironmentOptions::SUMode},
    {"SaveNotChgPara", &EnvironmentOptions::SaveNotChgPara},
    {"ParaSkipSave", &EnvironmentOptions::ParaSkipSave},
    {"FileRegist", &EnvironmentOptions::FileRegist},
    {"ParaEnt", &EnvironmentOptions::ParaEnt},
    {"FreeUnitMon", &EnvironmentOptions::FreeUnitMon},
    {"CntMon", &EnvironmentOptions::CntMon},
    {"MonInvDrive", &EnvironmentOptions::MonInvDrive},
    {"MonAlrmDisp", &EnvironmentOptions::MonAlrmDisp},
    {"MonTripDisp", &EnvironmentOptions::MonTripDisp},
    {"MonTripDataDisp", &EnvironmentOptions::MonTripDataDisp},
    {"MonKeep", &EnvironmentOptions::MonKeep},
    {"MainteClear", &EnvironmentOptions::MainteClear},
    {"DispBuffer", &EnvironmentOptions::DispBuffer},
};

struct ColorField {
    const char* field;
    int EnvironmentOptions::*member;
};
// MonCB sits in the monitoring group and the other five on the hidden page. Each name must have a
// sample in m_colors.
const ColorField kColors[] = {
    {"MonCB", &EnvironmentOptions::MonCB},     {"PCellC", &EnvironmentOptions::PCellC},
    {"PBackC", &EnvironmentOptions::PBackC},   {"WaitMsgC", &EnvironmentOptions::WaitMsgC},
    {"CTimeC", &EnvironmentOptions::CTimeC},   {"CErrC", &EnvironmentOptions::CErrC},
};

// These are the limits checkEntry uses through rangeOf. The UpDown limits passed in buildPages
// repeat them, and the two must agree.
const OptionRange kUndo{0, 100, "0", "100"};
const OptionRange kSignal{0, 100, "0", "100"};
const OptionRange kRecord{30, 1440, "30", "1440"};
const OptionRange kSampling{10, 300, "10", "300"};
const OptionRange kLed{0, 1000, "0", "1000"};
// The multiplier is held in hundredths, so the stored limits 1 and 20000 read as 0.01 and 200.00.
const OptionRange kMultiplier{1, 20000, "0.01", "200.00", 100};
const OptionRange kMargin{0, 100, "0", "100"};
const OptionRange kCheckTimes{1, 100, "1", "100"};

// Shows a value in hundredths with two decimals: 150 gives "1.50" and 20000 gives "200.00".
QString multiplierText(int value)
{
    return QString::number(value * 0.01, 'f', 2);
}


} // namespace

// Widgets come first, then captions, then values. applyLanguage and loadOptions look up the
// widgets that buildPages registers, and loading runs the dependency rules on them.
OptionsDialog::OptionsDialog(AppContext& app, CommLink& link, FileTypeRegistration* registration, QWidget* parent)
    : QDialog(parent), m_app(app), m_link(link), m_registration(registration), m_checks(new FieldCheckFilter(this))
{
    setObjectName(QStringLiteral("OptionsDialog"));
    setModal(true);
    buildPages();
    applyLanguage();
    loadOptions();
    m_pages->setCurrentIndex(0);
}

// Registers the group under its language key so that applyLanguage can set its title.
QGroupBox* OptionsDialog::addGroup(QWidget* page, QVBoxLayout* pageLayout, const QString& name, const QString& key)
{
    auto* g = new QGroupBox(page);
    g->setObjectName(name);
    pageLayout->addWidget(g);
    m_groupsByKey.insert(key, g);
    return g;
}

// An empty key leaves the box untranslated: with no languageKey property, applyLanguage skips it.
// Only user clicks reach onBoxClicked, because setChecked from code does not emit clicked.
QCheckBox* OptionsDialog::addBox(QWidget* page, const QString& field, const QString& key, const char* english)
{
    auto* b = new QCheckBox(page);
    b->setObjectName(field);
    m_boxes.insert(field, b);
    if (!key.isEmpty()) {
        m_englishByKey.insert(key, QLatin1String(english));
        b->setProperty("languageKey", key);
    }
    b->setText(QLatin1String(english));
    connect(b, &QCheckBox::clicked, this, [this, field] { onBoxClicked(field); });
    return b;
}

// The English text is kept by key as the fallback; applyLanguage retranslates every label
// registered here.
QLabel* OptionsDialog::addLabel(QWidget* page, const QString& key, const char* english)
{
    auto* l = new QLabel(QLatin1String(english), page);
    l->setObjectName(key);
    m_labelsByKey.insert(key, l);
    m_englishByKey.insert(key, QLatin1String(english));
    return l;
}

QLineEdit* OptionsDialog::addEntry(Entry e, int minimum, int maximum, int step, QWidget* page)
{
    auto* edit = new QLineEdit(page);
    // The array is indexed by e, so its order follows the Entry values.
    static const char* names[] = {"undoLimitEdit",    "signalLevelEdit", "checkTimesEdit",  "recordTimeEdit",
                                  "samplingTimeEdit", "ledTimerEdit",    "speedMarginEdit", "multiplierEdit"};
    edit->setObjectName(QLatin1String(names[e]));
    edit->setMaximumWidth(70);
    auto* ud = new UpDown(edit, minimum, maximum, step, page);
    m_entries.insert(e, edit);
    m_upDowns.insert(e, ud);
    // An arrow step writes its position straight into the options field and clears the invalid
    // flag, with no check.
    connect(ud, &UpDown::stepped, this, [this, e](int position) {
        fieldOf(e) = position;
        m_invalidEntry = false;
    });
    m_checks->watch(edit, [this, e] { return checkEntry(e); });
    return edit;
}

// Tab texts stay empty until applyLanguage sets them. The Master's page is built as a child of the
// dialog but is not added as a tab.
void OptionsDialog::buildPages()
{
    m_pages = new QTabWidget(this);
    m_pages->setUsesScrollButtons(false); // every page name readable at once
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_pages);

    // Builds one grid row: label, entry, UpDown and an optional unit. An empty labelKey gives a
    // plain label that applyLanguage never retranslates, as on the Master's page.
    const auto entryRow = [this](QGridLayout* grid, int row, const QString& labelKey, const char* english, Entry e,
                                 int minimum, int maximum, int step, QWidget* page, const QString& unit = QString()) {
        QLabel* l = labelKey.isEmpty() ? new QLabel(QLatin1String(english), page) : addLabel(page, labelKey, english);
        QLineEdit* edit = addEntry(e, minimum, maximum, step, page);
        auto* h = new QHBoxLayout;
        h->setSpacing(2);
        h->addWidget(edit);
        h->addWidget(m_upDowns.value(e));
        if (!unit.isEmpty())
            h->addWidget(new QLabel(unit, page));
        h->addStretch();
        grid->addWidget(l, row, 0);
        grid->addLayout(h, row, 1);
        return l;
    };

    // Startup/Comm.
    auto* p1 = new QWidget;
    auto* v1 = new QVBoxLayout(p1);
    QGroupBox* startup = addGroup(p1, v1, QStringLiteral("startupGroup"), QStringLiteral("Label1"));
    auto* s1 = new QVBoxLayout(startup);
    s1->addWidget(addBox(startup, QStringLiteral("StartLang"), QStringLiteral("Check11"), "Display last selected Language"));
    s1->addWidget(addBox(startup, QStringLiteral("StartInv"), QStringLiteral("Check12"), "Display last selected Inverter"));
    s1->addWidget(addBox(startup, QStringLiteral("PrinterChk"), QStringLiteral("Check13"), "Check Printer Connection"));
    s1->addWidget(addBox(startup, QStringLiteral("TypCapChk"), QStringLiteral("Check14"), "Check Inverter Type-Form"));
    QGroupBox* comm = addGroup(p1, v1, QStringLiteral("commGroup"), QStringLiteral("Label2"));
    auto* c1 = new QVBoxLayout(comm);
    c1->addWidget(addBox(comm, QStringLiteral("EEPWriteEnable"), QStringLiteral("Check21"), "Export to EEPROM"));
    c1->addWidget(addBox(comm, QStringLiteral("WriteNotChgPara"), QStringLiteral("Check22"), "Export 'Change' Parameters only"));
    c1->addWidget(addBox(comm, QStringLiteral("ParaErrDisp"), QStringLiteral("Check23"), "Display Communication Error"));
    c1->addWidget(addBox(comm, QStringLiteral("ParaResult"), QStringLiteral("Check24"), "Display Communication Result"));
    c1->addWidget(addBox(comm, QStringLiteral("CompMsgDisp"), QStringLiteral("Check25"), "Display Comparison Message"));
    c1->addWidget(addBox(comm, QStringLiteral("CompResult"), QStringLiteral("Check26"), "Display Comparison Result"));
    c1->addWidget(addBox(comm, QStringLiteral("SUMode"), QStringLiteral("Check27"), "Use Maintenance Mode"));
    c1->addWidget(addLabel(comm, QStringLiteral("Label21"), "* Using the Maintenance Mode related to the inverter control."));
    c1->addWidget(addLabel(comm, QStringLiteral("Label22"), "  Please do not check except for the case of being required."));
    c1->addWidget(addLabel(comm, QStringLiteral("Label23"), ""));
    c1->addWidget(addLabel(comm, QStringLiteral("Label24"), ""));
    // The four notes under Use Maintenance Mode wrap and are drawn in red.
    for (const char* key : {"Label21", "Label22", "Label23", "Label24"}) {
        QLabel* l = m_labelsByKey.value(QLatin1String(key));
        l->setWordWrap(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, QColor(170, 30, 20));
        l->setPalette(pal);
    }
    v1->addStretch();
    m_pages->addTab(p1, QString());

    // File/Parameter.
    auto* p2 = new QWidget;
    auto* v2 = new QVBoxLayout(p2);
    QGroupBox* file = addGroup(p2, v2, QStringLiteral("fileGroup"), QStringLiteral("Label3"));
    auto* f2 = new QVBoxLayout(file);
    f2->addWidget(addBox(file, QStringLiteral("SaveNotChgPara"), QStringLiteral("Check31"), "Save 'Change' Parameters only"));
    f2->addWidget(addBox(file, QStringLiteral("ParaSkipSave"), QStringLiteral("Check32"), "Save Comm./Comp. Result"));
    f2->addWidget(addBox(file, QStringLiteral("FileRegist"), QStringLiteral("Check33"), "Regist file-type"));
    QGroupBox* table = addGroup(p2, v2, QStringLiteral("tableGroup"), QStringLiteral("Label4"));
    auto* t2 = new QVBoxLayout(table);
    t2->addWidget(addBox(table, QStringLiteral("ParaEnt"), QStringLiteral("Check41"), "Move to Cell on Enter Key"));
    auto* undoGrid = new QGridLayout;
    entryRow(undoGrid, 0, QStringLiteral("Label41"), "Times of Undo Max.", UndoLimit, 0, 100, 1, table);
    t2->addLayout(undoGrid);
    v2->addStretch();
    m_pages->addTab(p2, QString());

    // Key Pad/Monitoring.
    auto* p3 = new QWidget;
    auto* v3 = new QVBoxLayout(p3);
    QGroupBox* keypad = addGroup(p3, v3, QStringLiteral("keyPadGroup"), QStringLiteral("Label5"));
    auto* k3 = new QGridLayout(keypad);
    entryRow(k3, 0, QStringLiteral("Label51"), "LED Display Timer", LedTimer, 0, 1000, 5, keypad, QStringLiteral("ms"));
    QGroupBox* monitor = addGroup(p3, v3, QStringLiteral("monitorGroup"), QStringLiteral("Label6"));
    auto* m3 = new QGridLayout(monitor);
    m3->addWidget(addLabel(monitor, QStringLiteral("Label61"), "Back Color"), 0, 0);
    auto* back = new ColorSample(monitor);
    back->setObjectName(QStringLiteral("MonCB"));
    m_colors.insert(QStringLiteral("MonCB"), back);
    m3->addWidget(back, 0, 1);
    entryRow(m3, 1, QStringLiteral("Label7"), "Terminal Signal Level", SignalLevel, 0, 100, 1, monitor);
    m3->addWidget(addBox(monitor, QStringLiteral("FreeUnitMon"), QStringLiteral("Check8"), "Use Free Unit"), 2, 0);
    // The multiplier entry is placed by hand because the Use Free Unit box serves as its label.
    // Its UpDown shows values through multiplierText.
    QLineEdit* multi = addEntry(Multiplier, 1, 20000, 10, monitor);
    m_upDowns.value(Multiplier)->setFormatter(multiplierText);
    auto* mh = new QHBoxLayout;
    mh->setSpacing(2);
    mh->addWidget(multi);
    mh->addWidget(m_upDowns.value(Multiplier));
    mh->addStretch();
    m3->addLayout(mh, 2, 1);
    m3->addWidget(addBox(monitor, QStringLiteral("CntMon"), QStringLiteral("Check9"), "Continuous Monitoring"), 3, 0, 1, 2);
    entryRow(m3, 4, QStringLiteral("Label91"), "Record Time", RecordTime, 30, 1440, 10, monitor, QStringLiteral("min"));
    entryRow(m3, 5, QStringLiteral("Label92"), "Sampling Time", SamplingTime, 10, 300, 5, monitor, QStringLiteral("s"));
    m3->addWidget(addBox(monitor, QStringLiteral("MonInvDrive"), QStringLiteral("CheckA"), "Inverter RUN/STOP contorl"), 6, 0);
    auto* keys = new QHBoxLayout;
    keys->addWidget(addLabel(monitor, QStringLiteral("LabelA1"), "RUN:[Alt]+[D]"));
    keys->addWidget(addLabel(monitor, QStringLiteral("LabelA2"), "STOP:[Alt]+[T]"));
    keys->addStretch();
    m3->addLayout(keys, 6, 1);
    m3->addWidget(addBox(monitor, QStringLiteral("MonAlrmDisp"), QStringLiteral("CheckB"), "Display Alarm"), 7, 0, 1, 2);
    m3->addWidget(addBox(monitor, QStringLiteral("MonTripDisp"), QStringLiteral("CheckC"), "Display Trip"), 8, 0, 1, 2);
    m3->addWidget(addBox(monitor, QStringLiteral("MonTripDataDisp"), QStringLiteral("CheckD"), "Display Datas at Trip"), 9, 0, 1, 2);
    m3->addWidget(addBox(monitor, QStringLiteral("MonKeep"), QStringLiteral("CheckE"), "Keep Monitor Setup"), 10, 0, 1, 2);
    v3->addStretch();
    m_pages->addTab(p3, QString());

    // Master's: its captions are not translated.
    m_masters = new QWidget(this);
    m_masters->hide();
    auto* v4 = new QVBoxLayout(m_masters);
    v4->addWidget(addBox(m_masters, QStringLiteral("MainteClear"), QString(), "Maintenance mode release at \"New\"."));
    v4->addWidget(addBox(m_masters, QStringLiteral("DispBuffer"), QString(), "Display the Buffer Table."));
    auto* g4 = new QGridLayout;
    const struct {
        const char* field;
        const char* caption;
    } colours[] = {{"PCellC", "Setting Value Color."},
                   {"PBackC", "Except Setting Value Color."},
                   {"WaitMsgC", "\"Waiting for Trigger\" Color."},
                   {"CTimeC", "Time Value Color on Chart."},
                   {"CErrC", "Error Counter Color on Chart."}};
    int row = 0;
    for (const auto& c : colours) {
        auto* sample = new ColorSample(m_masters);
        sample->setObjectName(QLatin1String(c.field));
        m_colors.insert(QLatin1String(c.field), sample);
        g4->addWidget(new QLabel(QLatin1String(c.caption), m_masters), row, 0);
        g4->addWidget(sample, row++, 1);
    }
    // These two entries are checked only while this page is a tab.
    entryRow(g4, row++, QString(), "Communication Speed Margins (ms).", SpeedMargin, 0, 100, 1, m_masters);
    entryRow(g4, row++, QString(), "Communication Check Times.", CheckTimes, 1, 100, 1, m_masters);
    v4->addLayout(g4);
    v4->addStretch();

    // Each sample writes a new colour straight into the options field whose name matches in
    // kColors.
    for (auto it = m_colors.begin(); it != m_colors.end(); ++it) {
        const QString field = it.key();
        connect(it.value(), &ColorSample::valueChanged, this, [this, field](int bgr) {
            for (const ColorField& c : kColors)
                if (field == QLatin1String(c.field))
                    m_app.options.*c.member = bgr;
        });
    }
}

void OptionsDialog::applyLanguage()
{
    const IniFile& l = m_app.language;
    const auto text = [&](const QString& key, const QString& english) { return l.readString(kSection, key, english); };
    setWindowTitle(text(QStringLiteral("Form"), QStringLiteral("Environment Options")));
    m_pages->setTabText(0, text(QStringLiteral("Tab1"), QStringLiteral("Startup/Comm.")));
    m_pages->setTabText(1, text(QStringLiteral("Tab2"), QStringLiteral("File/Parameter")));
    m_pages->setTabText(2, text(QStringLiteral("Tab3"), QStringLiteral("Key Pad/Monitoring")));
    // Index 3 is correct because setMastersPageVisible appends the Master's page after the three
    // other tabs.
    if (mastersPageVisible())
        m_pages->setTabText(3, QStringLiteral("Master's"));
    const struct {
        const char* key;
        const char* english;
    } groups[] = {{"Label1", "Startup Option"}, {"Label2", "Communication Options"}, {"Label3", "File Options"},
                  {"Label4", "Parameter Table Options"}, {"Label5", "Key Pad Options"}, {"Label6", "Monitoring Options"}};
    for (const auto& g : groups)
        if (QGroupBox* box = m_groupsByKey.value(QLatin1String(g.key)))
            box->setTitle(text(QLatin1String(g.key), QLatin1String(g.english)));
    // Only boxes that carry a languageKey are retranslated.
    for (QCheckBox* b : std::as_const(m_boxes)) {
        const QString key = b->property("languageKey").toString();
        if (!key.isEmpty())
            b->setText(text(key, m_englishByKey.value(key)));
    }
    for (auto it = m_labelsByKey.cbegin(); it != m_labelsByKey.cend(); ++it)
        it.value()->setText(text(it.key(), m_englishByKey.value(it.key())));
    // Label23 and Label24 have no English text, so they show only when the language file gives
    // them one.
    for (const char* key : {"Label23", "Label24"})
        m_labelsByKey.value(QLatin1String(key))->setVisible(!m_labelsByKey.value(QLatin1String(key))->text().isEmpty());
}

const OptionRange& OptionsDialog::rangeOf(Entry e) const
{
    switch (e) {
    case UndoLimit: return kUndo;
    case SignalLevel: return kSignal;
    case CheckTimes: return kCheckTimes;
    case RecordTime: return kRecord;
    case SamplingTime: return kSampling;
    case LedTimer: return kLed;
    case SpeedMargin: return kMargin;
    case Multiplier: return kMultiplier;
    }
    // Reached only for a value outside the enum; the undo range is the fallback.
    return kUndo;
}

// Returns a reference into the shared record, so writes through it change the options directly.
int& OptionsDialog::fieldOf(Entry e)
{
    EnvironmentOptions& o = m_app.options;
    switch (e) {
    case UndoLimit: return o.UndoMaxSet;
    case SignalLevel: return o.TBValSet;
    case CheckTimes: return o.ComChkTimes;
    case RecordTime: return o.CntMonTime;
    case SamplingTime: return o.CntMonSmp;
    case LedTimer: return o.LedDispTime;
    case SpeedMargin: return o.ComSpMarg;
    case Multiplier: return o.ValMulti;
    }
    return o.UndoMaxSet;
}

void OptionsDialog::recordToControls()
{
    const EnvironmentOptions& o = m_app.options;
    for (const FlagField& f : kFlags)
        m_boxes.value(QLatin1String(f.field))->setChecked(o.*f.member);
    for (const ColorField& c : kColors)
        m_colors.value(QLatin1String(c.field))->setValue(o.*c.member);
    // The multiplier shows as a decimal and every other entry as an integer; a stored 250 shows
    // "2.50".
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        const Entry e = Entry(it.key());
        const int value = fieldOf(e);
        m_upDowns.value(e)->setPosition(value);
        it.value()->setText(e == Multiplier ? multiplierText(value) : QString::number(value));
    }
}

// Copies only the flags; entries and colours write their own fields as they change.
void OptionsDialog::controlsToRecord()
{
    for (const FlagField& f : kFlags)
        m_app.options.*f.member = m_boxes.value(QLatin1String(f.field))->isChecked();
}

void OptionsDialog::loadOptions()
{
    m_loading = true;
    // Only the stored keys come from the file; MainteClear, DispBuffer and
    // ComChkTimes live as long as the program runs.
    EnvironmentOptions& o = m_app.options;
    // These three values are copied before the load and put back after it, so loading the file
    // cannot change them.
    const bool mainteClear = o.MainteClear, dispBuffer = o.DispBuffer;
    const int checkTimes = o.ComChkTimes;
    o.load(m_app.settings);
    o.MainteClear = mainteClear;
    o.DispBuffer = dispBuffer;
    o.ComChkTimes = checkTimes;
    // The type-form check is always on: it is forced in the record, and its box is ticked and
    // disabled.
    o.TypCapChk = true;
    recordToControls();
    QCheckBox* typCap = m_boxes.value(QStringLiteral("TypCapChk"));
    typCap->setChecked(true);
    typCap->setEnabled(false);
    // Whether option2 is set decides the RUN/STOP rule in applyDependencyRules.
    m_option2Chk = m_app.setup.option2 != 0;
    applyDependencyRules();
    // The loaded SUMode and FileRegist take effect at once, as if their boxes had been clicked.
    runMaintenanceSwitch();
    runFileRegistration();
    ParameterStore& store = m_app.store;
    // This runs after runMaintenanceSwitch, so TransferLastIndex ends up following maintenanceMode
    // rather than SUMode. With maintenance mode both indexes become LastParamIndex; without it
    // they become NormalLastIndex.
    store.ShownLastIndex = store.TransferLastIndex = store.maintenanceMode ? store.LastParamIndex : store.NormalLastIndex;
    m_loading = false;
}

// For a newly selected model: reads option2 again and re-applies the rules without reloading the
// file.
void OptionsDialog::refreshForModel()
{
    m_option2Chk = m_app.setup.option2 != 0;
    applyDependencyRules();
}

// The rules read the record, not the boxes, so callers must update the record first.
void OptionsDialog::applyDependencyRules()
{
    EnvironmentOptions& o = m_app.options;
    const ParameterStore& store = m_app.store;
    const auto box = [this](const char* field) { return m_boxes.value(QLatin1String(field)); };

    // Display Alarm needs a row FC91 in the parameter store and the two trip displays need FC90.
    // Trip data also needs Display Trip to be on.
    const bool fc91 = store.FindComNoRow(QStringLiteral("FC91")) >= 0;
    const bool fc90 = store.FindComNoRow(QStringLiteral("FC90")) >= 0;
    box("MonAlrmDisp")->setEnabled(fc91);
    box("MonTripDisp")->setEnabled(fc90);
    box("MonTripDataDisp")->setEnabled(fc90 && o.MonTripDisp);

    // At least one of the two comparison displays stays on.
    if (!o.CompResult) {
        // Turning off the comparison result display forces the message display back on, in both
        // the record and the box.
        o.CompMsgDisp = true;
        box("CompMsgDisp")->setChecked(true);
    }
    // Save Comm./Comp. Result is disabled only when both result displays are on and option1 is 0.
    box("ParaSkipSave")->setEnabled(!(o.ParaResult && o.CompResult) || m_app.setup.option1 != 0);

    const bool multiplier = o.FreeUnitMon;
    m_entries.value(Multiplier)->setEnabled(multiplier);
    m_upDowns.value(Multiplier)->setEnabled(multiplier);
    for (Entry e : {RecordTime, SamplingTime}) {
        m_entries.value(e)->setEnabled(o.CntMon);
        m_upDowns.value(e)->setEnabled(o.CntMon);
    }
    label(QStringLiteral("Label91"))->setEnabled(o.CntMon);
    label(QStringLiteral("Label92"))->setEnabled(o.CntMon);

    // Without option2, RUN/STOP control is allowed whenever Continuous Monitoring is off. With
    // option2, maintenance or super maintenance mode is also needed, so option2 set, CntMon off
    // and neither mode gives false.
    const bool drive = m_option2Chk ? (!o.CntMon && (store.maintenanceMode || store.superMaintenanceMode)) : !o.CntMon;
    box("MonInvDrive")->setEnabled(drive);
    label(QStringLiteral("LabelA1"))->setEnabled(drive);
    label(QStringLiteral("LabelA2"))->setEnabled(drive);
    // The key hints show only while RUN/STOP control is ticked, whether or not its box is enabled.
    label(QStringLiteral("LabelA1"))->setVisible(o.MonInvDrive);
    label(QStringLiteral("LabelA2"))->setVisible(o.MonInvDrive);
}

void OptionsDialog::onBoxClicked(const QString& field)
{
    EnvironmentOptions& o = m_app.options;
    // All flags are copied first so that the rules below see the click.
    controlsToRecord();
    // Clearing the message display while the result display is off ticks the result display again.
    // This mirrors the rule in applyDependencyRules, so one of the two always stays on.
    if (field == QLatin1String("CompMsgDisp") && !o.CompMsgDisp && !o.CompResult) {
        o.CompResult = true;
        m_boxes.value(QStringLiteral("CompResult"))->setChecked(true);
    }
    applyDependencyRules();
    // Only the clicked box triggers its side effect: the maintenance switch, file-type
    // registration, or the buffer table signal.
    if (field == QLatin1String("SUMode"))
        runMaintenanceSwitch();
    else if (field == QLatin1String("FileRegist"))
        runFileRegistration();
    else if (field == QLatin1String("DispBuffer"))
        Q_EMIT bufferTableRequested(o.DispBuffer);
}

void OptionsDialog::runMaintenanceSwitch()
{
    // Nothing is sent while the link check fails, and the transfer index is left unchanged.
    if (!m_link.CheckComLink())
        return;
    ParameterStore& store = m_app.store;
    // With SUMode, the link is unlocked and transfers run up to LastParamIndex. Without it, 0 is
    // written to kUnlockComNo and transfers stop at NormalLastIndex. Neither link result is
    // checked.
    if (m_app.options.SUMode) {
        (void)m_link.writeUnlock();
        store.TransferLastIndex = store.LastParamIndex;
    } else {
        (void)m_link.transactComNo(kUnlockComNo, QStringLiteral("0"), QStringLiteral("P"));
        store.TransferLastIndex = store.NormalLastIndex;
    }
}

void OptionsDialog::runFileRegistration()
{
    // Without a registration object, the box only changes the record.
    if (m_registration)
        m_registration->apply(m_app.options.FileRegist);
}

// Checks one entry against its range. An accepted or corrected value is also written into the
// options field.
bool OptionsDialog::checkEntry(Entry e)
{
    QLineEdit* edit = m_entries.value(e);
    const EntryResult r = ValidateOptionEntry(edit->text(), rangeOf(e));
    if (r.check == EntryCheck::Ok) {
        fieldOf(e) = r.value;
        m_upDowns.value(e)->setPosition(r.value);
        m_invalidEntry = false;
        return true;
    }
    // For results other than NotNumber, the edit, the field and the UpDown take the validator's
    // text and value before the message shows. Non-numeric text is left as typed for correction.
    if (r.check != EntryCheck::NotNumber) {
        edit->setText(r.shownText);
        fieldOf(e) = r.value;
        m_upDowns.value(e)->setPosition(r.value);
    }
    // The flag stays set until a valid entry, an arrow step or the next show clears it.
    m_invalidEntry = true;
    Messenger(m_app.prompter(), m_app.store.messages).show(r.message(), MessageIcon::Stop);
    // The entry may sit on a page not shown: bring it up so the focus can reach it.
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->widget(i)->isAncestorOf(edit))
            m_pages->setCurrentIndex(i);
    // A disabled entry, such as the multiplier while Use Free Unit is off, is still checked but
    // cannot take the focus.
    if (edit->isEnabled())
        edit->setFocus(Qt::OtherFocusReason);
    return false;
}

bool OptionsDialog::checkAllEntries()
{
    return m_checks->runGuarded([this] {
        // Entries are checked in page order and the loop stops at the first failure, so only one
        // message shows. The Master's entries are checked only while that tab is shown.
        QList<Entry> order{UndoLimit, LedTimer, SignalLevel, RecordTime, SamplingTime, Multiplier};
        if (mastersPageVisible())
            order << SpeedMargin << CheckTimes;
        for (Entry e : order)
            if (!checkEntry(e))
                return false;
        return true;
    });
}

void OptionsDialog::saveOptions()
{
    m_app.options.save(m_app.settings, m_app.store.maintenanceMode);
    m_app.storeSettings();
}

void OptionsDialog::setMastersPageVisible(bool visible)
{
    // A tab is added or removed only when the state differs, so repeated calls do nothing. An
    // added page goes after the last tab.
    const int index = m_pages->indexOf(m_masters);
    if (visible && index < 0)
        m_pages->addTab(m_masters, QStringLiteral("Master's"));
    else if (!visible && index >= 0)
        m_pages->removeTab(index);
}

bool OptionsDialog::mastersPageVisible() const
{
    return m_pages->indexOf(m_masters) >= 0;
}

// Updates the record and the box without emitting bufferTableRequested, because setChecked does
// not emit clicked.
void OptionsDialog::setDispBuffer(bool on)
{
    m_app.options.DispBuffer = on;
    m_boxes.value(QStringLiteral("DispBuffer"))->setChecked(on);
}

// Esc closes like any other close: closeEvent checks the entries and saves the record as edited,
// and nothing is rolled back.
void OptionsDialog::reject()
{
    close();
}

void OptionsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Below the main window, which is only its menu and tool bar.
    if (QWidget* main = parentWidget()) {
        const QRect m = main->frameGeometry();
        // Example: with the main window at left 100 and 800 wide, and the dialog 500 wide, x is
        // 250. The dialog's top sits 24 pixels below the main window's bottom edge.
        move(m.left() + qMax(0, (m.width() - frameGeometry().width()) / 2), m.bottom() + 24);
    }
    // Each show reloads the controls from the record and re-applies the rules, so changes made to
    // the record while the dialog was hidden appear.
    m_invalidEntry = false;
    recordToControls();
    m_boxes.value(QStringLiteral("TypCapChk"))->setChecked(true);
    applyDependencyRules();
}

void OptionsDialog::closeEvent(QCloseEvent* event)
{
    // A failing check keeps the window open; checkEntry has already shown the message and switched
    // to the field's page.
    if (!checkAllEntries()) {
        event->ignore();
        return;
    }
    event->accept();
    // Options are saved only after every entry has passed; done() then sets the Accepted result.
    saveOptions();
    QDialog::done(QDialog::Accepted);
}

bool OptionsDialog::event(QEvent* event)
{
    // Activation is reported through windowActivated, then the event is handled as usual.
    if (event->type() == QEvent::WindowActivate)
        Q_EMIT windowActivated();
    return QDialog::event(event);
}

} // namespace tarvel::gui
