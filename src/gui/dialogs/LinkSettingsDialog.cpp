/*
 * Builds the serial link settings dialog and moves values between its controls, the stored
 * settings and the CommLink. LoadCommSettings fills the controls from the settings file and hands
 * the values to the link. shownSettings reads the controls back over m_hidden, so fields without a
 * control keep their stored values. Every close passes through closeEvent, which runs the five
 * field checks in order; only when all of them pass does it save, reopen the port and end the
 * dialog. A failed check shows a message and returns focus to its field.
 */
#include "dialogs/LinkSettingsDialog.h"

#include "app/AppContext.h"
#include "settings/EnvironmentOptions.h"
#include "interaction/Messenger.h"
#include "link/CommLink.h"
#include "widgets/FieldCheckFilter.h"
#include "widgets/UpDown.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tarvel::gui {

namespace {

// Language file section that every caption of this dialog is read from.
const QString kSection = QStringLiteral("RS232C");

// Maps a baud rate index to its list text. An index outside the table is clamped, so -1 gives the
// first text and a too-large index gives the last.
QString baudText(int index)
{
    // Spaces stand in for the width of the missing digit in a proportional font.
    static const char* const texts[kBaudRateCount] = {"   1,200", "   2,400", "   4,800", "   9,600", " 19,200", " 38,400"};
    return QLatin1String(texts[qBound(0, index, kBaudRateCount - 1)]);
}

// Makes typed text and list texts comparable: " 19,200" and "19200 " both become "19200", and
// "EVEN" becomes "even".
QString normalisedItem(QString text)
{
    return text.remove(QLatin1Char(',')).trimmed().toLower();
}

} // namespace

// Builds the groups and buttons, wires them and registers each entry's check. Captions and stored
// values are set last, because applyLanguage and LoadCommSettings need every control to exist.
LinkSettingsDialog::LinkSettingsDialog(AppContext& app, CommLink& link, QWidget* parent)
    : QDialog(parent), m_app(app), m_link(link), m_checks(new FieldCheckFilter(this))
{
    setObjectName(QStringLiteral("LinkSettingsDialog"));
    setModal(true);

    m_protocolGroup = new QGroupBox(this);
    m_protocolGroup->setObjectName(QStringLiteral("protocolGroup"));
    protocolMaker = new QRadioButton(m_protocolGroup);
    protocolModbus = new QRadioButton(m_protocolGroup);
    // The button group makes the two protocol buttons exclusive; its ids 0 and 1 follow the stored
    // protocol value that LoadCommSettings and shownSettings use.
    auto* protocolGroup = new QButtonGroup(this);
    protocolGroup->addButton(protocolMaker, 0);
    protocolGroup->addButton(protocolModbus, 1);
    auto* pv = new QVBoxLayout(m_protocolGroup);
    pv->addWidget(protocolMaker);
    pv->addWidget(protocolModbus);

    m_numberGroup = new QGroupBox(this);
    m_numberGroup->setObjectName(QStringLiteral("numberGroup"));
    inverterNumberEdit = new QLineEdit(m_numberGroup);
    inverterNumberEdit->setObjectName(QStringLiteral("inverterNumberEdit"));
    inverterNumberEdit->setMaximumWidth(60);
    // Steps of 1 between 0 and kMaxInverterNumber, the same limits that checkInverterNumber
    // applies.
    inverterNumberUpDown = new UpDown(inverterNumberEdit, 0, kMaxInverterNumber, 1, m_numberGroup);
    setNumberBox = new QCheckBox(m_numberGroup);
    broadcastBox = new QCheckBox(m_numberGroup);
    auto* ng = new QGridLayout(m_numberGroup);
    auto* idRow = new QHBoxLayout;
    idRow->setSpacing(2);
    idRow->addWidget(inverterNumberEdit);
    idRow->addWidget(inverterNumberUpDown);
    idRow->addStretch();
    ng->addLayout(idRow, 0, 0);
    ng->addWidget(setNumberBox, 0, 1);
    ng->addWidget(broadcastBox, 1, 1);

    m_portGroup = new QGroupBox(this);
    m_portGroup->setObjectName(QStringLiteral("portGroup"));
    portBox = new QComboBox(m_portGroup);
    portBox->setObjectName(QStringLiteral("portBox"));
    // The box is editable so a port name can be typed. NoInsert keeps typed text out of the list,
    // and checkList later maps that text onto an existing item.
    portBox->setEditable(true);
    portBox->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 0; i < kPortEntryCount; ++i)
        portBox->addItem(ComPortName(i));
    m_portDevice = new QLabel(m_portGroup);
    m_portDevice->setObjectName(QStringLiteral("portDevice"));
    m_portDevice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* portRow = new QHBoxLayout(m_portGroup);
    portRow->addWidget(portBox);
    portRow->addWidget(m_portDevice, 1);

    m_timeoutGroup = new QGroupBox(this);
    m_timeoutGroup->setObjectName(QStringLiteral("timeoutGroup"));
    timeoutEdit = new QLineEdit(m_timeoutGroup);
    timeoutEdit->setObjectName(QStringLiteral("timeoutEdit"));
    timeoutEdit->setMaximumWidth(70);
    // Steps of 10 between kMinComTimeout and kMaxComTimeout, the same limits that checkTimeout
    // applies.
    timeoutUpDown = new UpDown(timeoutEdit, kMinComTimeout, kMaxComTimeout, 10, m_timeoutGroup);
    auto* timeoutRow = new QHBoxLayout(m_timeoutGroup);
    timeoutRow->setSpacing(2);
    timeoutRow->addWidget(timeoutEdit);
    timeoutRow->addWidget(timeoutUpDown);
    timeoutRow->addWidget(new QLabel(QStringLiteral(" ms"), m_timeoutGroup));
    timeoutRow->addStretch();

    m_lineGroup = new QGroupBox(this);
    m_lineGroup->setObjectName(QStringLiteral("lineGroup"));
    baudRateBox = new QComboBox(m_lineGroup);
    baudRateBox->setObjectName(QStringLiteral("baudRateBox"));
    baudRateBox->setEditable(true);
    baudRateBox->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 0; i < kBaudRateCount; ++i)
        baudRateBox->addItem(baudText(i));
    parityBox = new QComboBox(m_lineGroup);
    parityBox->setObjectName(QStringLiteral("parityBox"));
    parityBox->setEditable(true);
    parityBox->setInsertPolicy(QComboBox::NoInsert);
    // Three empty items whose texts applyLanguage fills in, in the order of the stored parity
    // index.
    parityBox->addItems({QString(), QString(), QString()});
    auto* lg = new QGridLayout(m_lineGroup);
    m_baudRateLabel = new QLabel(m_lineGroup);
    m_parityLabel = new QLabel(m_lineGroup);
    lg->addWidget(m_baudRateLabel, 0, 0);
    lg->addWidget(baudRateBox, 0, 1);
    lg->addWidget(m_parityLabel, 1, 0);
    lg->addWidget(parityBox, 1, 1);

    okButton = new QPushButton(this);
    cancelButton = new QPushButton(this);
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Neither button becomes the default through auto-default, so Enter in a field does not press
    // OK or Cancel.
    okButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto* grid = new QGridLayout;
    grid->addWidget(m_protocolGroup, 0, 0);
    grid->addWidget(m_portGroup, 0, 1);
    grid->addWidget(m_numberGroup, 1, 0);
    grid->addWidget(m_timeoutGroup, 1, 1);
    grid->addWidget(m_lineGroup, 2, 0, 1, 2);
    // Notes about the line, such as a USB adapter's slow latency timer.
    m_lineNotes = new QLabel(this);
    m_lineNotes->setObjectName(QStringLiteral("lineNotes"));
    m_lineNotes->setWordWrap(true);
    m_lineNotes->setVisible(false);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addWidget(m_lineNotes);
    v->addStretch();
    v->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &LinkSettingsDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &LinkSettingsDialog::reject);
    // Set number and Broadcast exclude each other: ticking one clears the other. The number entry
    // and its arrows are enabled only while Set number is ticked.
    connect(setNumberBox, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            broadcastBox->setChecked(false);
        applySetNumberRule();
    });
    connect(broadcastBox, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            setNumberBox->setChecked(false);
        applySetNumberRule();
    });
    // Choosing another port refreshes the device name shown beside it.
    connect(portBox, &QComboBox::currentIndexChanged, this, &LinkSettingsDialog::updatePortDevice);

    // Each entry is registered with the filter together with its own check.
    m_checks->watch(inverterNumberEdit, [this] { return checkInverterNumber(); });
    m_checks->watch(portBox, [this] { return checkPort(); });
    m_checks->watch(timeoutEdit, [this] { return checkTimeout(); });
    m_checks->watch(baudRateBox, [this] { return checkBaudRate(); });
    m_checks->watch(parityBox, [this] { return checkParity(); });

    // Captions come before values, because LoadCommSettings copies the parity item text into the
    // edit line by index.
    applyLanguage();
    LoadCommSettings();
    resize(480, 300);
}

// Each caption is read by key from the language file, with the English text as the fallback.
void LinkSettingsDialog::applyLanguage()
{
    const IniFile& l = m_app.language;
    const auto text = [&](const char* key, const char* english) {
        return l.readString(kSection, QLatin1String(key), QLatin1String(english));
    };
    setWindowTitle(text("Form", "RS-232C Setup"));
    m_protocolGroup->setTitle(text("Label5", "Protocol"));
    protocolMaker->setText(text("ProtocolItems1", "QUARDEL Inverter"));
    protocolModbus->setText(text("ProtocolItems2", "MODBUS-RTU"));
    m_numberGroup->setTitle(text("Label1", "Inverter number"));
    setNumberBox->setText(text("Check11", "Set number"));
    broadcastBox->setText(text("Check12", "Broadcast"));
    m_portGroup->setTitle(text("Label2", "Serial port"));
    m_timeoutGroup->setTitle(text("Label3", "Time out"));
    m_lineGroup->setTitle(text("Label4", "Communication setting"));
    m_baudRateLabel->setText(text("Label41", "Baud rate"));
    m_parityLabel->setText(text("Label42", "Parity"));
    // The selected parity is remembered while the three item texts change, then selected again.
    const int parity = parityBox->currentIndex();
    parityBox->setItemText(0, text("ParityItems1", "Non"));
    parityBox->setItemText(1, text("ParityItems2", "Even"));
    parityBox->setItemText(2, text("ParityItems3", "Odd"));
    parityBox->setCurrentIndex(parity);
    okButton->setText(text("Button1", "OK"));
    cancelButton->setText(text("Button2", "Cancel"));
}

void LinkSettingsDialog::LoadCommSettings()
{
    // The qualified call reaches the free function that reads the settings file; this member has
    // the same name.
    const CommSettings s = tarvel::LoadCommSettings(m_app.settings);
    // The whole record is kept so that shownSettings can start from it.
    m_hidden = s;
    (s.protocol == 0 ? protocolMaker : protocolModbus)->setChecked(true);
    // Index and edit text are set together, so the editable box's edit line shows the item text
    // even when that index was already selected.
    portBox->setCurrentIndex(s.port);
    portBox->setEditText(ComPortName(s.port));
    baudRateBox->setCurrentIndex(s.baudRate);
    baudRateBox->setEditText(baudRateBox->itemText(s.baudRate));
    parityBox->setCurrentIndex(s.parity);
    parityBox->setEditText(parityBox->itemText(s.parity));
    inverterNumberUpDown->setPosition(s.inverterNumber);
    inverterNumberEdit->setText(QString::number(s.inverterNumber));
    timeoutUpDown->setPosition(s.timeoutMs);
    timeoutEdit->setText(QString::number(s.timeoutMs));
    setNumberBox->setChecked(s.appendNo);
    broadcastBox->setChecked(s.broadcast);
    // Matches the number entry to the loaded Set number flag; setChecked does not emit clicked, so
    // the handlers above do not run.
    applySetNumberRule();
    updatePortDevice();
    // The link also gets the loaded settings, so after Cancel it works with the stored values
    // again.
    m_link.setSettings(s);
}

CommSettings LinkSettingsDialog::shownSettings() const
{
    // Starts from the loaded record so fields without a control keep their stored values. A combo
    // with no selection (-1) is stored as 0.
    CommSettings s = m_hidden;
    s.protocol = protocolMaker->isChecked() ? 0 : 1;
    s.port = qMax(0, portBox->currentIndex());
    s.baudRate = qMax(0, baudRateBox->currentIndex());
    s.parity = qMax(0, parityBox->currentIndex());
    s.inverterNumber = inverterNumberUpDown->position();
    s.appendNo = setNumberBox->isChecked();
    s.broadcast = broadcastBox->isChecked();
    s.timeoutMs = timeoutUpDown->position();
    return s;
}

void LinkSettingsDialog::SaveCommSettings()
{
    const CommSettings s = shownSettings();
    tarvel::SaveCommSettings(m_app.settings, s);
    m_app.storeSettings();
    // The link takes the new settings before the port is reopened with them.
    m_link.setSettings(s);
    // The settings stay saved even when the port does not open (message 2 tells why).
    (void)m_link.openPort();
}

void LinkSettingsDialog::applySetNumberRule()
{
    inverterNumberEdit->setEnabled(setNumberBox->isChecked());
    inverterNumberUpDown->setEnabled(setNumberBox->isChecked());
}

void LinkSettingsDialog::updatePortDevice()
{
    const int index = portBox->currentIndex();
    // When there is no selection, or the link gives no device for the port, the label shows "-".
    const QString device = index >= 0 ? m_link.deviceForPort(index) : QString();
    m_portDevice->setText(device.isEmpty() ? QStringLiteral("-") : device);
}

bool LinkSettingsDialog::failField(QWidget* field, int message)
{
    Messenger(m_app.prompter(), m_app.store.messages).show(message, MessageIcon::Stop);
    // The check runs even on a disabled entry; only an enabled one can take the focus back.
    if (field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
    return false;
}

bool LinkSettingsDialog::checkNumber(QLineEdit* edit, UpDown* upDown, int minimum, int maximum)
{
    // The limit texts for the message are built from the numbers. The byte arrays live until the
    // end of this method, so the pointers passed to the validator stay valid during the call.
    const QByteArray low = QByteArray::number(minimum), high = QByteArray::number(maximum);
    const EntryResult r = ValidateOptionEntry(edit->text(), {minimum, maximum, low.constData(), high.constData()});
    // A valid entry is rewritten from its parsed value, so the edit shows the number as
    // QString::number formats it and the UpDown sits on it.
    if (r.check == EntryCheck::Ok) {
        upDown->setPosition(r.value);
        edit->setText(QString::number(r.value));
        return true;
    }
    // For any failure other than non-numeric text, the edit and the UpDown take the text and value
    // the validator returns. Non-numeric text is left as typed so it can be corrected.
    if (r.check != EntryCheck::NotNumber) {
        edit->setText(r.shownText);
        upDown->setPosition(r.value);
    }
    return failField(edit, r.message());
}

bool LinkSettingsDialog::checkList(QComboBox* combo)
{
    // An empty entry matches nothing and fails at once. Otherwise the first item that is equal
    // after normalising is selected, and its exact text is put back.
    const QString typed = normalisedItem(combo->currentText());
    for (int i = 0; !typed.isEmpty() && i < combo->count(); ++i) {
        if (normalisedItem(combo->itemText(i)) == typed) {
            combo->setCurrentIndex(i);
            combo->setEditText(combo->itemText(i));
            return true;
        }
    }
    // Message 67 is shown for any entry that matches no list item.
    return failField(combo, 67);
}

bool LinkSettingsDialog::checkInverterNumber()
{
    return checkNumber(inverterNumberEdit, inverterNumberUpDown, 0, kMaxInverterNumber);
}

bool LinkSettingsDialog::checkTimeout()
{
    return checkNumber(timeoutEdit, timeoutUpDown, kMinComTimeout, kMaxComTimeout);
}

bool LinkSettingsDialog::checkPort()
{
    // The device label is refreshed whether or not the check passed, because checkList may have
    // changed the selection.
    const bool ok = checkList(portBox);
    updatePortDevice();
    return ok;
}

bool LinkSettingsDialog::checkBaudRate()
{
    return checkList(baudRateBox);
}

bool LinkSettingsDialog::checkParity()
{
    return checkList(parityBox);
}

bool LinkSettingsDialog::checkAllEntries()
{
    // Each check stops at the first wrong entry, so only one message shows.
    return m_checks->runGuarded(
        [this] { return checkInverterNumber() && checkPort() && checkTimeout() && checkBaudRate() && checkParity(); });
}

// OK only closes the window; the checks, the saving and the dialog result all happen in
// closeEvent.
void LinkSettingsDialog::accept()
{
    close();
}

void LinkSettingsDialog::reject()
{
    // The stored values are restored first, so the close that follows checks and saves the stored
    // settings rather than the edited ones, and reopens the port with them.
    LoadCommSettings();
    close();
}

void LinkSettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The device name and the line notes are read from the link again on each show.
    updatePortDevice();
    const QStringList notes = m_link.portWarnings();
    m_lineNotes->setText(notes.join(QLatin1Char('\n')));
    m_lineNotes->setVisible(!notes.isEmpty());
    okButton->setFocus();
    // Centred on a 480-pixel band, horizontally over the main window.
    if (QWidget* main = parentWidget()) {
        const QRect m = main->frameGeometry();
        // Example: with the main window at left 100 and 800 wide, and the dialog 480 wide and 300
        // high, x is 260 and y is the main window's top plus 90. A dialog taller than 480 sits at
        // the main window's top.
        move(m.left() + (m.width() - width()) / 2, m.top() + qMax(0, (480 - height()) / 2));
    }
}

void LinkSettingsDialog::closeEvent(QCloseEvent* event)
{
    // On a failed check the window stays open; the failing check has already shown its message.
    if (!checkAllEntries()) {
        event->ignore();
        return;
    }
    event->accept();
    // Saving happens only after every check has passed; done() then sets the Accepted result.
    SaveCommSettings();
    QDialog::done(QDialog::Accepted);
}

bool LinkSettingsDialog::event(QEvent* event)
{
    // Activation is reported through windowActivated before the event is handled as usual.
    if (event->type() == QEvent::WindowActivate)
        Q_EMIT windowActivated();
    return QDialog::event(event);
}

} // namespace tarvel::gui
