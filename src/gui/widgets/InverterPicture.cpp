/*
 * Paints the front of an inverter on a fixed 230 by 330 design grid, scaled evenly to fit the
 * widget and centred in it. The LED display turns m_display into four seven-segment digits, and a
 * dot in the text lights the decimal point of the digit before it. setDisplayText stores the text
 * and schedules a repaint; nothing else on the picture changes.
 */
#include "widgets/InverterPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tarvel::gui {

namespace {

// Segments a..g of a seven-segment digit, as on/off bits.
quint8 segmentsOf(QChar c)
{
    // toUpper lets lower-case letters match. Any character not listed, including the spaces used
    // for padding, gives 0, so all its bars are drawn dark.
    switch (c.toUpper().unicode()) {
    case '0': return 0x3F;
    case '1': return 0x06;
    case '2': return 0x5B;
    case '3': return 0x4F;
    case '4': return 0x66;
    case '5': return 0x6D;
    case '6': return 0x7D;
    case '7': return 0x07;
    case '8': return 0x7F;
    case '9': return 0x6F;
    case 'A': return 0x77;
    case 'C': return 0x39;
    case 'E': return 0x79;
    case 'F': return 0x71;
    case 'H': return 0x76;
    case 'L': return 0x38;
    case 'P': return 0x73;
    case 'R': return 0x50;
    case 'U': return 0x3E;
    case 'V': return 0x3E;
    case '-': return 0x40;
    default: return 0x00;
    }
}

void drawDigit(QPainter& p, const QRectF& r, quint8 on, bool dot)
{
    // Bar thickness t is 18% of the digit's width: a 20 wide digit gets t = 3.6. The bars array
    // runs a to g, and bit i of on lights bars[i].
    const qreal w = r.width(), h = r.height(), t = w * 0.18;
    const QColor lit(255, 64, 40), dark(70, 18, 14);
    const QRectF bars[7] = {
        {r.left() + t, r.top(), w - 2 * t, t},                   // a
        {r.right() - t, r.top() + t * 0.6, t, h / 2 - t * 0.9},   // b
        {r.right() - t, r.top() + h / 2 + t * 0.3, t, h / 2 - t * 0.9}, // c
        {r.left() + t, r.bottom() - t, w - 2 * t, t},             // d
        {r.left(), r.top() + h / 2 + t * 0.3, t, h / 2 - t * 0.9}, // e
        {r.left(), r.top() + t * 0.6, t, h / 2 - t * 0.9},        // f
        {r.left() + t, r.top() + h / 2 - t / 2, w - 2 * t, t},    // g
    };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        // Unlit bars are still drawn in a dark red, so every digit shows its full outline the way
        // a real LED display does.
        p.setBrush((on >> i) & 1 ? lit : dark);
        p.drawRoundedRect(bars[i], t / 3, t / 3);
    }
    p.setBrush(dot ? lit : dark);
    // The decimal point sits just outside the digit box, 0.9 t right of it, so each digit needs
    // room to its right.
    p.drawEllipse(QPointF(r.right() + t * 0.9, r.bottom() - t / 2), t / 2, t / 2);
}

// Keys are shaded from a lighter top to a darker bottom. The label's pixel size is 36% of the key
// height: a 28 high key gets int(10.08) = 10. The font is left set on the painter for the next
// call.
void key(QPainter& p, const QRectF& r, const QColor& face, const QString& text, const QColor& ink = Qt::white)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, face.lighter(125));
    g.setColorAt(1, face.darker(115));
    p.setPen(QPen(QColor(30, 34, 40), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 4, 4);
    QFont f = p.font();
    f.setPixelSize(int(r.height() * 0.36));
    f.setBold(true);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(r, Qt::AlignCenter, text);
}

} // namespace

InverterPicture::InverterPicture(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(170, 250);
}

void InverterPicture::setDisplayText(const QString& text)
{
    m_display = text;
    update();
}

void InverterPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal W = width(), H = height();
    // Taking the smaller ratio keeps the aspect ratio. For a 170 by 250 widget, 170/230 = 0.739
    // beats 250/330 = 0.758, so the picture is 170 wide and about 244 tall, shifted down about 3
    // to centre it.
    const qreal s = qMin(W / 230.0, H / 330.0);
    p.translate((W - 230 * s) / 2, (H - 330 * s) / 2);
    p.scale(s, s);

    // Housing with cooling fins at the top and bottom.
    QLinearGradient body(0, 0, 230, 0);
    body.setColorAt(0, QColor(176, 184, 194));
    body.setColorAt(0.5, QColor(222, 227, 233));
    body.setColorAt(1, QColor(168, 176, 186));
    p.setPen(QPen(QColor(60, 66, 76), 2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(15, 8, 200, 314), 10, 10);
    p.setPen(QPen(QColor(120, 128, 138), 2));
    // Nine fin pairs run from x = 45 to x = 185 in steps of 17.5, at the top and bottom of the
    // housing.
    for (int i = 0; i < 9; ++i) {
        const qreal x = 45 + i * 17.5;
        p.drawLine(QPointF(x, 18), QPointF(x, 34));
        p.drawLine(QPointF(x, 296), QPointF(x, 312));
    }

    // Name plate.
    QFont f = font();
    f.setPixelSize(13);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(f);
    p.setPen(QColor(40, 60, 110));
    p.drawText(QRectF(15, 38, 200, 18), Qt::AlignCenter, QStringLiteral("TARVEL"));

    // Operation panel.
    QPainterPath panel;
    panel.addRoundedRect(QRectF(35, 60, 160, 226), 8, 8);
    p.setPen(QPen(QColor(40, 44, 52), 1.5));
    p.setBrush(QColor(52, 58, 68));
    p.drawPath(panel);

    // LED display.
    p.setBrush(QColor(22, 10, 8));
    p.drawRoundedRect(QRectF(47, 72, 136, 48), 4, 4);
    QString shown;
    QList<bool> dots;
    // A '.' marks the last kept character instead of taking a cell; a leading '.' has no character
    // before it, so it becomes a blank digit. After four characters, further characters are
    // dropped, but a dot can still mark the fourth. For "50.00" this gives "5000" with the dot on
    // the second digit.
    for (const QChar c : m_display) {
        if (c == QLatin1Char('.') && !dots.isEmpty())
            dots.last() = true;
        else if (shown.size() < 4) {
            shown += c;
            dots << false;
        }
    }
    // Shorter text is right-aligned by padding with spaces on the left, so "F1" shows as two blank
    // digits and then F and 1.
    while (shown.size() < 4) {
        shown.prepend(QLatin1Char(' '));
        dots.prepend(false);
    }
    // Digits are 20 by 32 at a pitch of 31 from x = 57, which leaves room for each one's decimal
    // point.
    for (int i = 0; i < 4; ++i)
        drawDigit(p, QRectF(57 + i * 31, 80, 20, 32), segmentsOf(shown.at(i)), dots.at(i));

    // Status lamps.
    f.setPixelSize(8);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    p.setFont(f);
    const struct {
        const char* name;
        QColor color;
    } lamps[] = {{"RUN", QColor(60, 230, 90)}, {"FWD", QColor(60, 230, 90)}, {"REV", QColor(70, 80, 70)}, {"Hz", QColor(255, 170, 40)}};
    for (int i = 0; i < 4; ++i) {
        const qreal x = 56 + i * 34;
        p.setPen(Qt::NoPen);
        p.setBrush(lamps[i].color);
        p.drawEllipse(QPointF(x, 131), 3.5, 3.5);
        p.setPen(QColor(200, 205, 212));
        p.drawText(QRectF(x + 5, 125, 26, 12), Qt::AlignLeft | Qt::AlignVCenter, QLatin1String(lamps[i].name));
    }

    // Keys.
    const QColor grey(112, 120, 132);
    // The keys and the knob are only drawn; the widget takes no input from them.
    key(p, QRectF(47, 148, 40, 28), grey, QStringLiteral("PRG"));
    key(p, QRectF(95, 148, 40, 28), grey, QStringLiteral("\u25B2"));
    key(p, QRectF(143, 148, 40, 28), grey, QStringLiteral("FUNC"));
    key(p, QRectF(47, 184, 40, 28), grey, QStringLiteral("\u25C0"));
    key(p, QRectF(95, 184, 40, 28), grey, QStringLiteral("\u25BC"));
    key(p, QRectF(143, 184, 40, 28), grey, QStringLiteral("\u25B6"));
    key(p, QRectF(47, 224, 64, 34), QColor(40, 150, 70), QStringLiteral("RUN"));
    key(p, QRectF(119, 224, 64, 34), QColor(200, 45, 35), QStringLiteral("STOP"));

    // Frequency knob.
    p.setPen(QPen(QColor(30, 34, 40), 1.5));
    p.setBrush(QColor(80, 86, 96));
    p.drawEllipse(QPointF(115, 273), 8, 8);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(115, 273), QPointF(120, 267));
}

} // namespace tarvel::gui
