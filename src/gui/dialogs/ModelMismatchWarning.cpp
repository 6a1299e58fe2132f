/*
 * Builds the frameless export warning from the texts of language section "Download_M". It holds a
 * warning icon and a bold title, a rule, six wrapped text lines, and the OK and CANCEL buttons. OK
 * accepts and CANCEL rejects, so the caller reads the choice from the dialog's result. The width
 * is fixed from the settings file. Each show fits the height to the wrapped text and places the
 * window near the top left of the primary screen.
 */
#include "dialogs/ModelMismatchWarning.h"

#include "settings/IniFile.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace tarvel::gui {

namespace {

// Every text line wraps, so a long translation makes the dialog taller rather than wider.
QLabel* wrappedLine(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

ModelMismatchWarning::ModelMismatchWarning(const IniFile& language, const IniFile& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    const QString section = QStringLiteral("Download_M");
    // Index 0 of m_texts is Memo1, the title. Indexes 1 to 6 hold Memo2 to Memo7, each falling
    // back to "-".
    m_texts << language.readString(section, QStringLiteral("Memo1"), QStringLiteral("Warning:"));
    for (int i = 2; i <= 7; ++i)
        m_texts << language.readString(section, QStringLiteral("Memo%1").arg(i), QStringLiteral("-"));
    setObjectName(QStringLiteral("ModelMismatchWarning"));
    setWindowTitle(m_texts.at(0));
    setModal(true);

    // A frameless window still needs an edge to read as a dialog.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::WinPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto* v = new QVBoxLayout(frame);
    v->setContentsMargins(16, 13, 16, 16);
    v->setSpacing(0);

    auto* titleRow = new QHBoxLayout;
    titleRow->addStretch();
    auto* icon = new QLabel(frame);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    titleRow->addWidget(icon);
    titleRow->addSpacing(13);
    auto* title = new QLabel(m_texts.at(0), frame);
    title->setObjectName(QStringLiteral("titleLabel"));
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    title->setFont(big);
    titleRow->addWidget(title);
    titleRow->addStretch();
    v->addLayout(titleRow);
    v->addSpacing(6);
    auto* rule = new QFrame(frame);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    v->addWidget(rule);

    // The order on screen: Memo2, Memo3, Memo4, Memo7, Memo5, the buttons, Memo6.
    const struct {
        int keyNumber;
        int gapBefore;
    } lines[] = {{2, 16}, {3, 16}, {4, 8}, {7, 8}, {5, 16}};
    for (const auto& l : lines) {
        v->addSpacing(l.gapBefore);
        // keyNumber - 1 indexes m_texts, so Memo7 is index 6. The object names carry the key
        // number, for example line7.
        QLabel* label = wrappedLine(m_texts.at(l.keyNumber - 1), frame);
        label->setObjectName(QStringLiteral("line%1").arg(l.keyNumber));
        v->addWidget(label);
    }
    v->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(language.readString(section, QStringLiteral("Button1"), QStringLiteral("OK")), frame);
    auto* cancel = new QPushButton(language.readString(section, QStringLiteral("Button2"), QStringLiteral("CANCEL")), frame);
    ok->setObjectName(QStringLiteral("okButton"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // A mismatch is a reason to stop: CANCEL is what Enter does.
    cancel->setDefault(true);
    buttons->addWidget(ok);
    buttons->addSpacing(26);
    buttons->addWidget(cancel);
    buttons->addStretch();
    v->addLayout(buttons);
    v->addSpacing(16);
    // Index 5 is Memo6, the only line placed below the buttons.
    QLabel* last = wrappedLine(m_texts.at(5), frame);
    last->setObjectName(QStringLiteral("line6"));
    v->addWidget(last);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Read from key EXP of section Msg_W with a default of 290, then held to 200..1600; a stored
    // 100 gives 200.
    const int width = settings.readInteger(QStringLiteral("Msg_W"), QStringLiteral("EXP"), 290);
    setFixedWidth(qBound(200, width, 1600));
}

QString ModelMismatchWarning::titleText() const
{
    return m_texts.at(0);
}

QStringList ModelMismatchWarning::lineTexts() const
{
    return m_texts.mid(1);
}

void ModelMismatchWarning::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The size is adjusted first so the height is known before centring; the width stays fixed.
    adjustSize();
    // Centred in a 640 x 480 area at the top left, never above the top of the screen.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    // With a width of 290, x is the screen's left plus 175, and a window wider than 640 goes to
    // the left edge. Without a primary screen the area starts at 0,0.
    const int x = screen.left() + qMax(0, (640 - width()) / 2);
    const int y = screen.top() + qMax(0, (480 - height()) / 2);
    move(x, y);
}

} // namespace tarvel::gui
