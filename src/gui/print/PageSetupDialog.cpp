/*
 * A modal dialog that edits page settings held in m_settings, a working copy loaded from the
 * application settings. The constructor builds the controls, sets their captions from the language
 * file and then fills them from the stored settings, in that order. Check boxes and the
 * orientation write into m_settings as soon as they change. Typed entries reach it only through
 * checkField, which runs when the field filter reports a watched entry or a list choice is made.
 * Every way of closing goes through closeEvent: it checks all fields, keeps the dialog open on a
 * failure, and otherwise saves and finishes it as accepted.
 */
#include "print/PageSetupDialog.h"

#include "app/AppContext.h"
#include "catalog/MainWindowCaptions.h"
#include "interaction/Messenger.h"
#include "jobs/report/ReportFrame.h"
#include "print/PagePicture.h"
#include "print/ReportPage.h"
#include "widgets/FieldCheckFilter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvel::gui {

PageSetupDialog::PageSetupDialog(AppContext& app, QWidget* parent, QStringList installedFonts)
    : QDialog(parent), m_app(app), m_fonts(std::move(installedFonts)), m_checks(new FieldCheckFilter(this))
{
    setObjectName(QStringLiteral("PageSetupDialog"));
    setModal(true);
    // An empty font list from the caller falls back to every family the font database knows.
    if (m_fonts.isEmpty())
        m_fonts = QFontDatabase::families();
    buildControls();
    applyLanguage();
    loadSettings();
}

void PageSetupDialog::buildControls()
{
    // Each captioned widget is recorded with a setter, its language key and its English text, so
    // applyLanguage can set every caption again in one pass.
    const auto caption = [this](auto* widget, const char* key, const char* english) {
        m_captions.append({[widget](const QString& text) { widget->setText(text); }, key, english});
    };
    const auto groupCaption = [this](QGroupBox* group, const char* key, const char* english) {
        m_captions.append({[group](const QString& text) { group->setTitle(text); }, key, english});
    };
    const auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };

    // Paper.
    auto* paperGroup = new QGroupBox(this);
    groupCaption(paperGroup, "Label1", "Paper");
    paperBox = new QComboBox(paperGroup);
    named(paperBox, "paperBox");
    // Typed names are never added to the list; checkField matches them against the paper names
    // instead.
    paperBox->setEditable(true);
    paperBox->setInsertPolicy(QComboBox::NoInsert);
    paperBox->addItems(PageSettings::paperNames());
    portraitButton = new QRadioButton(paperGroup);
    named(portraitButton, "portraitButton");
    landscapeButton = new QRadioButton(paperGroup);
    named(landscapeButton, "landscapeButton");
    // The group keeps the two orientation buttons exclusive.
    auto* orientation = new QButtonGroup(this);
    orientation->addButton(portraitButton);
    orientation->addButton(landscapeButton);
    pagePicture = new PagePicture(paperGroup);
    named(pagePicture, "pagePicture");
    auto* sizeLabel = new QLabel(paperGroup);
    caption(sizeLabel, "Label11", "Size");
    sizeLabel->setBuddy(paperBox);
    auto* orientationLabel = new QLabel(paperGroup);
    caption(orientationLabel, "Label12", "Orientation");
    caption(portraitButton, "Radio11", "Portrait");
    caption(landscapeButton, "Radio12", "Landscape");
    auto* paperGrid = new QGridLayout(paperGroup);
    paperGrid->addWidget(sizeLabel, 0, 0);
    paperGrid->addWidget(paperBox, 0, 1);
    paperGrid->addWidget(orientationLabel, 1, 0);
    paperGrid->addWidget(portraitButton, 1, 1);
    paperGrid->addWidget(landscapeButton, 2, 1);
    paperGrid->addWidget(pagePicture, 0, 2, 4, 1);
    paperGrid->setRowStretch(3, 1);
    paperGrid->setColumnStretch(2, 1);

    // Items.
    auto* itemsGroup = new QGroupBox(this);
    groupCaption(itemsGroup, "Label2", "Items");
    dateBox = new QCheckBox(itemsGroup);
    named(dateBox, "dateBox");
    caption(dateBox, "Check21", "Date");
    timeBox = new QCheckBox(itemsGroup);
    named(timeBox, "timeBox");
    caption(timeBox, "Check22", "Time");
    modelBox = new QCheckBox(itemsGroup);
    named(modelBox, "modelBox");
    caption(modelBox, "Check23", "Selected Inverter's Type-Form");
    pageNumberBox = new QCheckBox(itemsGroup);
    named(pageNumberBox, "pageNumberBox");
    caption(pageNumberBox, "Check24", "Page No.");
    commentBox = new QCheckBox(itemsGroup);
    named(commentBox, "commentBox");
    caption(commentBox, "Check25", "Comments");
    commentEdit = new QLineEdit(itemsGroup);
    named(commentEdit, "commentEdit");
    // The same limit cuts the document's comment in reportComment and showEvent.
    commentEdit->setMaxLength(kCommentLength);
    auto* commentNote = new QLabel(itemsGroup);
    caption(commentNote, "Label21", "90 characters max.");
    defaultBox = new QCheckBox(itemsGroup);
    named(defaultBox, "defaultBox");
    caption(defaultBox, "Check26", "Shipment Value");
    valueColorButton = new QPushButton(itemsGroup);
    named(valueColorButton, "valueColorButton");
    // This button is kept from becoming the dialog's default button, so Enter in a field does not
    // press it.
    valueColorButton->setAutoDefault(false);
    caption(valueColorButton, "Button2", "'Value' Color");
    valueSample = new QLabel(itemsGroup);
    named(valueSample, "valueSample");
    caption(valueSample, "Panel2", "Value");
    valueSample->setFrameShape(QFrame::Panel);
    valueSample->setFrameShadow(QFrame::Sunken);
    valueSample->setAlignment(Qt::AlignCenter);
    valueSample->setMinimumWidth(80);
    valueSample->setAutoFillBackground(true);
    auto* itemsGrid = new QGridLayout(itemsGroup);
    itemsGrid->addWidget(dateBox, 0, 0);
    itemsGrid->addWidget(timeBox, 0, 1);
    itemsGrid->addWidget(modelBox, 1, 0, 1, 3);
    itemsGrid->addWidget(pageNumberBox, 2, 0, 1, 3);
    itemsGrid->addWidget(commentBox, 3, 0, 1, 2);
    itemsGrid->addWidget(commentNote, 3, 2, Qt::AlignRight);
    // Room for most of the 90 characters.
    commentEdit->setMinimumWidth(commentEdit->fontMetrics().averageCharWidth() * 48);
    itemsGrid->addWidget(commentEdit, 4, 0, 1, 3);
    itemsGrid->addWidget(defaultBox, 5, 0, 1, 3);
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(valueColorButton);
    colorRow->addWidget(valueSample);
    colorRow->addStretch(1);
    itemsGrid->addLayout(colorRow, 6, 0, 1, 3);
    itemsGrid->setColumnStretch(2, 1);

    // Detail.
    auto* detailGroup = new QGroupBox(this);
    groupCaption(detailGroup, "Label3", "Detail");
    // Builds narrow entries for the four margins and the cell height, all owned by the Detail
    // group.
    const auto entry = [&](const char* name) {
        auto* e = new QLineEdit(detailGroup);
        named(e, name);
        e->setMaximumWidth(64);
        return e;
    };
    topMarginEdit = entry("topMarginEdit");
    bottomMarginEdit = entry("bottomMarginEdit");
    leftMarginEdit = entry("leftMarginEdit");
    rightMarginEdit = entry("rightMarginEdit");
    cellHeightEdit = entry("cellHeightEdit");
    fontBox = new QComboBox(detailGroup);
    named(fontBox, "fontBox");
    fontBox->setEditable(true);
    fontBox->setInsertPolicy(QComboBox::NoInsert);
    fontBox->addItems(m_fonts);
    fontBox->completer()->setCompletionMode(QCompleter::PopupCompletion);
    fontBox->setMinimumContentsLength(16);
    fontSizeBox = new QComboBox(detailGroup);
    named(fontSizeBox, "fontSizeBox");
    fontSizeBox->setEditable(true);
    fontSizeBox->setInsertPolicy(QComboBox::NoInsert);
    fontSizeBox->addItems(PageSettings::fontSizeTexts());
    fontSizeBox->setMaximumWidth(72);
    auto* detailGrid = new QGridLayout(detailGroup);
    // Lays out a caption, its buddy field and an optional unit label; the Font row passes no unit.
    const auto row = [&](int r, int c, const char* key, const char* english, QWidget* field, const char* unit) {
        auto* label = new QLabel(detailGroup);
        caption(label, key, english);
        label->setBuddy(field);
        detailGrid->addWidget(label, r, c);
        auto* withUnit = new QHBoxLayout;
        withUnit->addWidget(field);
        if (unit)
            withUnit->addWidget(new QLabel(QLatin1String(unit), detailGroup));
        withUnit->addStretch(1);
        detailGrid->addLayout(withUnit, r, c + 1);
    };
    row(0, 0, "Label31", "Top margins", topMarginEdit, "mm");
    row(1, 0, "Label32", "Bottom margins", bottomMarginEdit, "mm");
    row(2, 0, "Label33", "Left margins", leftMarginEdit, "mm");
    row(3, 0, "Label34", "Right margins", rightMarginEdit, "mm");
    row(0, 2, "Label35", "Height of Cells", cellHeightEdit, "pt");
    row(1, 2, "Label36", "Font", fontBox, nullptr);
    row(2, 2, "Label37", "Font size", fontSizeBox, "pt");
    detailGrid->setColumnStretch(1, 1);
    detailGrid->setColumnStretch(3, 2);

    okButton = new QPushButton(tr("OK"), this);
    named(okButton, "okButton");
    okButton->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(paperGroup, 1);
    top->addWidget(itemsGroup, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(detailGroup);
    v->addLayout(buttons);

    // Lists each checked field, with the combo boxes watched through their line edits; the
    // callback given to the filter runs checkField for the matching field.
    const struct {
        QWidget* widget;
        Field field;
    } watched[] = {{paperBox->lineEdit(), Paper},         {topMarginEdit, TopMargin},   {bottomMarginEdit, BottomMargin},
                   {leftMarginEdit, LeftMargin},          {rightMarginEdit, RightMargin}, {cellHeightEdit, CellHeight},
                   {fontBox->lineEdit(), Font},           {fontSizeBox->lineEdit(), FontSize}};
    for (const auto& w : watched)
        m_checks->watch(w.widget, [this, f = w.field] { return checkField(f); });
    // A choice from a list is that entry leaving.
    connect(paperBox, &QComboBox::activated, this, [this] { checkField(Paper); });
    connect(fontBox, &QComboBox::activated, this, [this] { checkField(Font); });
    connect(fontSizeBox, &QComboBox::activated, this, [this] { checkField(FontSize); });

    // Only portrait is connected, because checking landscape unchecks portrait and its
    // toggled(false) records the change; either way the picture is redrawn.
    connect(portraitButton, &QRadioButton::toggled, this, [this](bool on) {
        m_settings.portrait = on;
        updatePicture();
    });
    // Binds a check box to a bool member of PageSettings through a member pointer; these flags
    // take effect at once, without any check.
    const auto flag = [this](QCheckBox* box, bool PageSettings::*field) {
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) { m_settings.*field = on; });
    };
    flag(dateBox, &PageSettings::printDate);
    flag(timeBox, &PageSettings::printTime);
    flag(modelBox, &PageSettings::printModel);
    flag(pageNumberBox, &PageSettings::printPageNumber);
    flag(commentBox, &PageSettings::printComment);
    flag(defaultBox, &PageSettings::printDefault);
    connect(commentBox, &QCheckBox::toggled, this, &PageSetupDialog::updateCommentColor);
    connect(valueColorButton, &QPushButton::clicked, this, &PageSetupDialog::chooseValueColor);
    // OK only asks to close; validation and saving happen in closeEvent.
    connect(okButton, &QPushButton::clicked, this, &QWidget::close);
}

void PageSetupDialog::applyLanguage()
{
    const IniFile& l = m_app.language;
    // The window title and every recorded caption come from the PrintSet section, each key passed
    // along with its English text.
    setWindowTitle(captionText(l, QStringLiteral("PrintSet"), QStringLiteral("Form"), QStringLiteral("Page Setup")));
    for (const Caption& c : std::as_const(m_captions))
        c.set(captionText(l, QStringLiteral("PrintSet"), QLatin1String(c.key), QLatin1String(c.english)));
}

void PageSetupDialog::loadSettings()
{
    m_settings.load(m_app.settings);
    // The font as the list now holds it: a stored one no longer installed gives way to the default.
    const QString family = ReportFontFamily(m_settings, m_app.selection.language, m_fonts);
    m_settings.fontName = family;
    // indexOf gives -1 when the family is not in the list.
    m_settings.fontIndex = int(m_fonts.indexOf(family));
    recordToControls();
}

void PageSetupDialog::saveSettings()
{
    m_settings.save(m_app.settings);
    // Writes the working copy into the application settings, then has the application store them.
    m_app.storeSettings();
}

void PageSetupDialog::recordToControls()
{
    // Works from a copy that is written back after all controls are set. Whatever the controls'
    // toggled signals write into m_settings while they are being filled is therefore replaced by
    // the loaded values.
    const PageSettings s = m_settings;
    paperBox->setCurrentIndex(s.paper);
    (s.portrait ? portraitButton : landscapeButton)->setChecked(true);
    dateBox->setChecked(s.printDate);
    timeBox->setChecked(s.printTime);
    modelBox->setChecked(s.printModel);
    pageNumberBox->setChecked(s.printPageNumber);
    commentBox->setChecked(s.printComment);
    defaultBox->setChecked(s.printDefault);
    topMarginEdit->setText(s.topMargin);
    bottomMarginEdit->setText(s.bottomMargin);
    leftMarginEdit->setText(s.leftMargin);
    rightMarginEdit->setText(s.rightMargin);
    cellHeightEdit->setText(s.cellHeight);
    // The font is set as text, so a name not in the list still shows in the editable box.
    fontBox->setCurrentText(s.fontName);
    fontSizeBox->setCurrentText(QString::number(s.fontSize));
    m_settings = s;
    // The derived views follow the settings: the value sample colour, the comment's grey state and
    // the page picture.
    setValueColor(s.valueColor);
    updateCommentColor();
    updatePicture();
}

QString PageSetupDialog::fontFamily() const
{
    return m_settings.fontName;
}

QString PageSetupDialog::reportComment() const
{
    // The document's comment wins when it is non-empty and differs from the one copied in at the
    // last show; otherwise the edited text is kept. A comment copied in as A and then edited to B
    // gives B; if the document then holds C, it gives C.
    const QString& document = m_app.document.comment;
    if (!document.isEmpty() && document != m_commentSource)
        return document.left(commentEdit->maxLength());
    return commentEdit->text();
}

void PageSetupDialog::setValueColor(int bgr)
{
    // Colours are packed as blue, green and red in the low 24 bits, and any higher bits are
    // dropped. The sample shows the colour as text on white.
    m_settings.valueColor = bgr & 0xFFFFFF;
    QPalette p = valueSample->palette();
    p.setColor(QPalette::WindowText, ReportColor(m_settings.valueColor));
    p.setColor(QPalette::Window, Qt::white);
    valueSample->setPalette(p);
}

void PageSetupDialog::chooseValueColor()
{
    const QColor chosen = QColorDialog::getColor(ReportColor(m_settings.valueColor), this);
    // An invalid colour means the colour dialog was cancelled, and nothing changes. Pure red,
    // 255,0,0, packs to 0x0000FF.
    if (chosen.isValid())
        setValueColor((chosen.blue() << 16) | (chosen.green() << 8) | chosen.red());
}

void PageSetupDialog::updateCommentColor()
{
    QPalette p = commentEdit->palette();
    // The comment shows grey while its check box is off, and in the normal text colour while it is
    // on.
    p.setColor(QPalette::Text, commentBox->isChecked() ? palette().color(QPalette::WindowText) : QColor(Qt::gray));
    commentEdit->setPalette(p);
}

void PageSetupDialog::updatePicture()
{
    QPageLayout layout = ReportPageLayout(m_settings);
    // The picture takes the full paper size and the margins in millimetres from the layout built
    // for the current settings, so the orientation is already applied.
    pagePicture->setPage(layout.fullRect(QPageLayout::Millimeter).size(), layout.margins(QPageLayout::Millimeter));
}

QWidget* PageSetupDialog::fieldWidget(Field field) const
{
    // Combo boxes are returned themselves, not their line edits, so focus lands on the whole
    // control.
    switch (field) {
    case Paper: return paperBox;
    case TopMargin: return topMarginEdit;
    case BottomMargin: return bottomMarginEdit;
    case LeftMargin: return leftMarginEdit;
    case RightMargin: return rightMarginEdit;
    case CellHeight: return cellHeightEdit;
    case Font: return fontBox;
    case FontSize: return fontSizeBox;
    }
    // Reached only for a value outside the enumeration.
    return nullptr;
}

bool PageSetupDialog::checkField(Field field)
{
    // Each case fills c with the check's verdict. The four margins only pick their edit and stored
    // string here, and share one margin check after the switch.
    PageEntryCheck c;
    QLineEdit* edit = nullptr;
    QString* margin = nullptr;
    switch (field) {
    case Paper:
        c = CheckListEntry(paperBox->currentText(), PageSettings::paperNames(), 17);
        if (c.accepted)
            m_settings.paper = int(PageSettings::paperNames().indexOf(c.text));
        break;
    case TopMargin: edit = topMarginEdit; margin = &m_settings.topMargin; break;
    case BottomMargin: edit = bottomMarginEdit; margin = &m_settings.bottomMargin; break;
    case LeftMargin: edit = leftMarginEdit; margin = &m_settings.leftMargin; break;
    case RightMargin: edit = rightMarginEdit; margin = &m_settings.rightMargin; break;
    case CellHeight:
        c = CheckCellHeightEntry(cellHeightEdit->text());
        // With message 41, the check's replacement text is stored and written back into the
        // control, yet the field still reports failure and the message is shown.
        if (c.accepted || c.message == 41) {
            m_settings.cellHeight = c.text;
            if (!c.accepted)
                cellHeightEdit->setText(c.text);
        }
        break;
    case Font:
        c = CheckListEntry(fontBox->currentText(), m_fonts, 18);
        if (c.accepted) {
            m_settings.fontName = c.text;
            m_settings.fontIndex = int(m_fonts.indexOf(c.text));
        }
        break;
    case FontSize:
        c = CheckFontSizeEntry(fontSizeBox->currentText());
        if (c.accepted || c.message == 41) {
            m_settings.fontSize = c.text.toInt();
            if (!c.accepted)
                fontSizeBox->setCurrentText(c.text);
        }
        break;
    }
    if (margin) {
        // Margins are checked with the application's DecimalComma setting, and the picture is
        // redrawn whenever a stored margin changes.
        c = CheckMarginEntry(edit->text(), m_app.DecimalComma);
        if (c.accepted || c.message == 41) {
            *margin = c.text;
            if (!c.accepted)
                edit->setText(c.text);
            updatePicture();
        }
    }
    if (c.accepted) {
        m_invalidField = false;
        return true;
    }
    // A bound put in its place is a valid entry again; a text that is no entry is not.
    m_invalidField = c.message != 41;
    // The message is shown with a stop icon, and focus goes back to the failing control.
    Messenger(m_app.prompter(), m_app.store.messages).show(c.message, MessageIcon::Stop);
    if (QWidget* w = fieldWidget(field))
        w->setFocus(Qt::OtherFocusReason);
    return false;
}

bool PageSetupDialog::checkAllFields()
{
    // Fields are checked in dialog order and the first failure stops the run, so only one message
    // appears at a time. The whole run goes through the filter's runGuarded.
    return m_checks->runGuarded([this] {
        for (Field f : {Paper, TopMargin, BottomMargin, LeftMargin, RightMargin, CellHeight, Font, FontSize})
            if (!checkField(f))
                return false;
        return true;
    });
}

void PageSetupDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as those the window system sends on restoring the window, are
    // skipped. Only a show by the application reloads the document's comment.
    if (event->spontaneous())
        return;
    setValueColor(m_settings.valueColor);
    const QString& document = m_app.document.comment;
    // An empty document comment leaves the edited text in place. It is still recorded as the
    // source, so reportComment can tell when it changes later.
    if (!document.isEmpty())
        commentEdit->setText(document.left(commentEdit->maxLength()));
    commentEdit->setCursorPosition(0);
    m_commentSource = document;
    updateCommentColor();
}

void PageSetupDialog::reject()
{
    // Escape closes the way OK does, so it also validates and saves rather than discarding the
    // edits.
    close();
}

void PageSetupDialog::closeEvent(QCloseEvent* event)
{
    // Ignoring the close keeps the dialog open on the failing field. Only after every check passes
    // are the settings saved and the dialog finished as accepted.
    if (!checkAllFields()) {
        event->ignore();
        return;
    }
    event->accept();
    saveSettings();
    QDialog::done(QDialog::Accepted);
}

bool PageSetupDialog::event(QEvent* event)
{
    // Announces each activation of the window before normal event handling.
    if (event->type() == QEvent::WindowActivate)
        Q_EMIT windowActivated();
    return QDialog::event(event);
}

} // namespace tarvel::gui
