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

const QString kSection = QStringLiteral("RS232C");

QString baudText(int index)
{
    // Spaces stand in for the width of the missing digit in a proportional font.
    static const char* const texts[kBaudRateCount] = {"   1,200", "   2,400", "   4,800", "   9,600", " 19,200", " 38,400"};
    return QLatin1String(texts[qBound(0, index, kBaudRateCount - 1)]);
}

QString normalisedItem(QString text)
{
    return text.remove(QLatin1Char(',')).trimmed().toLower();
}

} // namespace

TRSset::TRSset(AppContext& app, CommLink& link, QWidget* parent)
    : QDialog(parent), m_app(app), m_link(link), m_checks(new FieldCheckFilter(this))
{
    setObjectName(QStringLiteral("RSset"));
    setModal(true);

    auto* protocolBox = new QGroupBox(this);
    protocolBox->setObjectName(QStringLiteral("Label5"));
    protocolMaker = new QRadioButton(protocolBox);
    protocolModbus = new QRadioButton(protocolBox);
    auto* protocolGroup = new QButtonGroup(this);
    protocolGroup->addButton(protocolMaker, 0);
    protocolGroup->addButton(protocolModbus, 1);
    auto* pv = new QVBoxLayout(protocolBox);
    pv->addWidget(protocolMaker);
    pv->addWidget(protocolModbus);

    auto* numberBox = new QGroupBox(this);
    numberBox->setObjectName(QStringLiteral("Label1"));
    IdNmb = new QLineEdit(numberBox);
    IdNmb->setObjectName(QStringLiteral("IdNmb"));
    IdNmb->setMaximumWidth(60);
    UpDown1 = new UpDown(IdNmb, 0, kMaxInverterNumber, 1, numberBox);
    AppendNo = new QCheckBox(numberBox);
    Douhou = new QCheckBox(numberBox);
    auto* ng = new QGridLayout(numberBox);
    auto* idRow = new QHBoxLayout;
    idRow->setSpacing(2);
    idRow->addWidget(IdNmb);
    idRow->addWidget(UpDown1);
    idRow->addStretch();
    ng->addLayout(idRow, 0, 0);
    ng->addWidget(AppendNo, 0, 1);
    ng->addWidget(Douhou, 1, 1);

    auto* portBox = new QGroupBox(this);
    portBox->setObjectName(QStringLiteral("Label2"));
    ComboBox1 = new QComboBox(portBox);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 0; i < kPortEntryCount; ++i)
        ComboBox1->addItem(ComPortName(i));
    m_portDevice = new QLabel(portBox);
    m_portDevice->setObjectName(QStringLiteral("portDevice"));
    m_portDevice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* portRow = new QHBoxLayout(portBox);
    portRow->addWidget(ComboBox1);
    portRow->addWidget(m_portDevice, 1);

    auto* timeoutBox = new QGroupBox(this);
    timeoutBox->setObjectName(QStringLiteral("Label3"));
    Edit1 = new QLineEdit(timeoutBox);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(70);
    UpDown2 = new UpDown(Edit1, kMinComTimeout, kMaxComTimeout, 10, timeoutBox);
    auto* timeoutRow = new QHBoxLayout(timeoutBox);
    timeoutRow->setSpacing(2);
    timeoutRow->addWidget(Edit1);
    timeoutRow->addWidget(UpDown2);
    timeoutRow->addWidget(new QLabel(QStringLiteral(" ms"), timeoutBox));
    timeoutRow->addStretch();

    auto* lineBox = new QGroupBox(this);
    lineBox->setObjectName(QStringLiteral("Label4"));
    CommSpeed = new QComboBox(lineBox);
    CommSpeed->setObjectName(QStringLiteral("CommSpeed"));
    CommSpeed->setEditable(true);
    CommSpeed->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 0; i < kBaudRateCount; ++i)
        CommSpeed->addItem(baudText(i));
    CommParity = new QComboBox(lineBox);
    CommParity->setObjectName(QStringLiteral("CommParity"));
    CommParity->setEditable(true);
    CommParity->setInsertPolicy(QComboBox::NoInsert);
    CommParity->addItems({QString(), QString(), QString()});
    auto* lg = new QGridLayout(lineBox);
    auto* baudLabel = new QLabel(lineBox);
    baudLabel->setObjectName(QStringLiteral("Label41"));
    auto* parityLabel = new QLabel(lineBox);
    parityLabel->setObjectName(QStringLiteral("Label42"));
    lg->addWidget(baudLabel, 0, 0);
    lg->addWidget(CommSpeed, 0, 1);
    lg->addWidget(parityLabel, 1, 0);
    lg->addWidget(CommParity, 1, 1);
    m_labels << baudLabel << parityLabel;

    OkBtn = new QPushButton(this);
    CancelBtn = new QPushButton(this);
    OkBtn->setObjectName(QStringLiteral("Button1"));
    CancelBtn->setObjectName(QStringLiteral("Button2"));
    OkBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);

    auto* grid = new QGridLayout;
    grid->addWidget(protocolBox, 0, 0);
    grid->addWidget(portBox, 0, 1);
    grid->addWidget(numberBox, 1, 0);
    grid->addWidget(timeoutBox, 1, 1);
    grid->addWidget(lineBox, 2, 0, 1, 2);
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

    connect(OkBtn, &QPushButton::clicked, this, &TRSset::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TRSset::CancelBtnClick);
    connect(AppendNo, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            Douhou->setChecked(false);
        applySetNumberRule();
    });
    connect(Douhou, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            AppendNo->setChecked(false);
        applySetNumberRule();
    });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TRSset::updatePortDevice);

    m_checks->watch(IdNmb, [this] { return IdNmbExit(); });
    m_checks->watch(ComboBox1, [this] { return ComboBox1Exit(); });
    m_checks->watch(Edit1, [this] { return Edit1Exit(); });
    m_checks->watch(CommSpeed, [this] { return CommSpeedExit(); });
    m_checks->watch(CommParity, [this] { return CommParityExit(); });

    applyLanguage();
    LoadCommSettings();
    resize(480, 300);
}

void TRSset::applyLanguage()
{
    const IniFile& l = m_app.language;
    const auto text = [&](const char* key, const char* english) {
        return l.readString(kSection, QLatin1String(key), QLatin1String(english));
    };
    setWindowTitle(text("Form", "RS-232C Setup"));
    findChild<QGroupBox*>(QStringLiteral("Label5"))->setTitle(text("Label5", "Protocol"));
    protocolMaker->setText(text("ProtocolItems1", "QUARDEL Inverter"));
    protocolModbus->setText(text("ProtocolItems2", "MODBUS-RTU"));
    findChild<QGroupBox*>(QStringLiteral("Label1"))->setTitle(text("Label1", "Inverter number"));
    AppendNo->setText(text("Check11", "Set number"));
    Douhou->setText(text("Check12", "Broadcast"));
    findChild<QGroupBox*>(QStringLiteral("Label2"))->setTitle(text("Label2", "Serial port"));
    findChild<QGroupBox*>(QStringLiteral("Label3"))->setTitle(text("Label3", "Time out"));
    findChild<QGroupBox*>(QStringLiteral("Label4"))->setTitle(text("Label4", "Communication setting"));
    m_labels.at(0)->setText(text("Label41", "Baud rate"));
    m_labels.at(1)->setText(text("Label42", "Parity"));
    const int parity = CommParity->currentIndex();
    CommParity->setItemText(0, text("ParityItems1", "Non"));
    CommParity->setItemText(1, text("ParityItems2", "Even"));
    CommParity->setItemText(2, text("ParityItems3", "Odd"));
    CommParity->setCurrentIndex(parity);
    OkBtn->setText(text("Button1", "OK"));
    CancelBtn->setText(text("Button2", "Cancel"));
}

void TRSset::LoadCommSettings()
{
    const CommSettings s = tarvel::LoadCommSettings(m_app.settings);
    m_hidden = s;
    (s.protocol == 0 ? protocolMaker : protocolModbus)->setChecked(true);
    ComboBox1->setCurrentIndex(s.port);
    ComboBox1->setEditText(ComPortName(s.port));
    CommSpeed->setCurrentIndex(s.baudRate);
    CommSpeed->setEditText(CommSpeed->itemText(s.baudRate));
    CommParity->setCurrentIndex(s.parity);
    CommParity->setEditText(CommParity->itemText(s.parity));
    UpDown1->setPosition(s.inverterNumber);
    IdNmb->setText(QString::number(s.inverterNumber));
    UpDown2->setPosition(s.timeoutMs);
    Edit1->setText(QString::number(s.timeoutMs));
    AppendNo->setChecked(s.appendNo);
    Douhou->setChecked(s.broadcast);
    applySetNumberRule();
    updatePortDevice();
    m_link.setSettings(s);
}

CommSettings TRSset::shownSettings() const
{
    CommSettings s = m_hidden;
    s.protocol = protocolMaker->isChecked() ? 0 : 1;
    s.port = qMax(0, ComboBox1->currentIndex());
    s.baudRate = qMax(0, CommSpeed->currentIndex());
    s.parity = qMax(0, CommParity->currentIndex());
    s.inverterNumber = UpDown1->position();
    s.appendNo = AppendNo->isChecked();
    s.broadcast = Douhou->isChecked();
    s.timeoutMs = UpDown2->position();
    return s;
}

void TRSset::SaveCommSettings()
{
    const CommSettings s = shownSettings();
    tarvel::SaveCommSettings(m_app.settings, s);
    m_app.storeSettings();
    m_link.setSettings(s);
    // The settings stay saved even when the port does not open (message 2 tells why).
    (void)m_link.openPort();
}

void TRSset::applySetNumberRule()
{
    IdNmb->setEnabled(AppendNo->isChecked());
    UpDown1->setEnabled(AppendNo->isChecked());
}

void TRSset::updatePortDevice()
{
    const int index = ComboBox1->currentIndex();
    const QString device = index >= 0 ? m_link.deviceForPort(index) : QString();
    m_portDevice->setText(device.isEmpty() ? QStringLiteral("-") : device);
}

bool TRSset::failField(QWidget* field, int message)
{
    Messenger(m_app.prompter(), m_app.store.messages).show(message, MessageIcon::Stop);
    // The check runs even on a disabled entry; only an enabled one can take the focus back.
    if (field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TRSset::checkNumber(QLineEdit* edit, UpDown* upDown, int minimum, int maximum)
{
    const QByteArray low = QByteArray::number(minimum), high = QByteArray::number(maximum);
    const EntryResult r = ValidateOptionEntry(edit->text(), {minimum, maximum, low.constData(), high.constData()});
    if (r.check == EntryCheck::Ok) {
        upDown->setPosition(r.value);
        edit->setText(QString::number(r.value));
        return true;
    }
    if (r.check != EntryCheck::NotNumber) {
        edit->setText(r.shownText);
        upDown->setPosition(r.value);
    }
    return failField(edit, r.message());
}

bool TRSset::checkList(QComboBox* combo)
{
    const QString typed = normalisedItem(combo->currentText());
    for (int i = 0; !typed.isEmpty() && i < combo->count(); ++i) {
        if (normalisedItem(combo->itemText(i)) == typed) {
            combo->setCurrentIndex(i);
            combo->setEditText(combo->itemText(i));
            return true;
        }
    }
    return failField(combo, 67);
}

bool TRSset::IdNmbExit()
{
    return checkNumber(IdNmb, UpDown1, 0, kMaxInverterNumber);
}

bool TRSset::Edit1Exit()
{
    return checkNumber(Edit1, UpDown2, kMinComTimeout, kMaxComTimeout);
}

bool TRSset::ComboBox1Exit()
{
    const bool ok = checkList(ComboBox1);
    updatePortDevice();
    return ok;
}

bool TRSset::CommSpeedExit()
{
    return checkList(CommSpeed);
}

bool TRSset::CommParityExit()
{
    return checkList(CommParity);
}

bool TRSset::FormCloseQuery()
{
    // Each check stops at the first wrong entry, so only one message shows.
    return m_checks->runGuarded(
        [this] { return IdNmbExit() && ComboBox1Exit() && Edit1Exit() && CommSpeedExit() && CommParityExit(); });
}

void TRSset::OkBtnClick()
{
    close();
}

void TRSset::CancelBtnClick()
{
    LoadCommSettings();
    close();
}

void TRSset::reject()
{
    CancelBtnClick();
}

void TRSset::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    updatePortDevice();
    const QStringList notes = m_link.portWarnings();
    m_lineNotes->setText(notes.join(QLatin1Char('\n')));
    m_lineNotes->setVisible(!notes.isEmpty());
    OkBtn->setFocus();
    // Centred on a 480-pixel band, horizontally over the main window.
    if (QWidget* main = parentWidget()) {
        const QRect m = main->frameGeometry();
        move(m.left() + (m.width() - width()) / 2, m.top() + qMax(0, (480 - height()) / 2));
    }
}

void TRSset::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    SaveCommSettings();
    QDialog::done(QDialog::Accepted);
}

bool TRSset::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Q_EMIT windowActivated();
    return QDialog::event(event);
}

} // namespace tarvel::gui
