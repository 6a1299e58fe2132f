/*
 * Draws every tool bar and link icon in code. Each draw function paints on a 16 by 16 grid using
 * the shared colours and helpers such as page, pen, arrow, inverter and floppy. render runs a draw
 * function onto transparent pixmaps of several sizes and gathers them into one QIcon. toolIcon
 * maps each ToolIcon value to its drawing, using small lambdas to pass flags where one drawing
 * serves several icons, and linkIcon does the same for the link state. Icons are built anew on
 * each call and nothing is cached.
 */
#include "widgets/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace tarvel::gui {

namespace {

using Draw = std::function<void(QPainter&)>;

// The shared palette: kInk draws outlines, kPaper fills pages, and the other colours are accents
// reused across icons so they look alike.
const QColor kInk(40, 48, 60);
const QColor kPaper(250, 250, 246);
const QColor kBlue(38, 110, 200);
const QColor kGreen(40, 150, 70);
const QColor kRed(200, 50, 40);
const QColor kAmber(235, 160, 20);
const QColor kSteel(150, 160, 172);

// Every picture is drawn on a 16 x 16 grid and rendered at 16 and 32 pixels.
QIcon render(const Draw& draw)
{
    QIcon icon;
    // Renders at 16, 24 and 32 pixels. Scaling by size / 16 maps the grid onto each pixmap, so at
    // 24 pixels one grid unit is 1.5 pixels.
    for (int size : {16, 24, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        draw(p);
        // The painter is ended before the pixmap is handed to the icon, so all drawing is finished
        // first.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// Round joins and caps soften line ends and corners, which matter at these sizes.
QPen pen(const QColor& c, qreal w = 1.0)
{
    QPen p(c, w);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// A page outline with its top-right corner cut off by fold = 3 units; the two extra lines draw the
// folded flap. For QRectF(3.5, 1.5, 9, 13) the cut runs from (9.5, 1.5) to (12.5, 4.5).
void page(QPainter& p, const QRectF& r, const QColor& fill = kPaper)
{
    QPainterPath path;
    const qreal fold = 3;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(pen(kInk));
    p.setBrush(fill);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Draws count horizontal lines two grid units apart, starting at top, to suggest text.
void textLines(QPainter& p, qreal left, qreal right, qreal top, int count, const QColor& c = kSteel)
{
    p.setPen(pen(c));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + 2 * i), QPointF(right, top + 2 * i));
}

// The head sits at to. The line is taken from to back towards from, and two 3.6 long strokes are
// turned 35 degrees either side of it.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, qreal w = 1.8)
{
    p.setPen(pen(c, w));
    p.drawLine(from, to);
    const QLineF line(to, from);
    QLineF a = line;
    a.setLength(3.6);
    a.setAngle(line.angle() + 35);
    QLineF b = line;
    b.setLength(3.6);
    b.setAngle(line.angle() - 35);
    p.drawLine(a);
    p.drawLine(b);
}

// A small inverter: housing, display and a key.
void inverter(QPainter& p, const QRectF& r)
{
    // A light housing with a dark display strip 2.5 units tall, inset 1.5, and a green lamp near
    // the bottom centre.
    p.setPen(pen(kInk));
    p.setBrush(QColor(210, 216, 224));
    p.drawRoundedRect(r, 1.2, 1.2);
    p.setBrush(QColor(30, 40, 36));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(r.left() + 1.5, r.top() + 1.5, r.width() - 3, 2.5));
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(r.center().x() - 1, r.bottom() - 3.2, 2, 2));
}

// A blue disk with a paper shutter over the top 38% of its height and a grey label over the bottom
// 42%.
void floppy(QPainter& p, const QRectF& r)
{
    p.setPen(pen(kInk));
    p.setBrush(kBlue);
    p.drawRoundedRect(r, 1, 1);
    p.setBrush(kPaper);
    p.drawRect(QRectF(r.left() + 2.5, r.top(), r.width() - 5, r.height() * 0.38));
    p.setBrush(QColor(220, 224, 230));
    p.drawRect(QRectF(r.left() + 3, r.bottom() - r.height() * 0.42, r.width() - 6, r.height() * 0.42));
}

void drawNew(QPainter& p)
{
    // A page with a three-stroke amber spark at its lower right.
    page(p, QRectF(3.5, 1.5, 9, 13));
    p.setPen(pen(kAmber, 1.4));
    p.drawLine(QPointF(11, 9), QPointF(15, 13));
    p.drawLine(QPointF(15, 9), QPointF(11, 13));
    p.drawLine(QPointF(13, 8.5), QPointF(13, 13.5));
}

void drawOpen(QPainter& p)
{
    // The back of the folder carries the tab; the front flap is skewed to the right so the folder
    // looks open.
    p.setPen(pen(kInk));
    p.setBrush(QColor(230, 190, 90));
    QPainterPath back;
    back.moveTo(1.5, 13.5);
    back.lineTo(1.5, 3.5);
    back.lineTo(5.5, 3.5);
    back.lineTo(7, 5);
    back.lineTo(12.5, 5);
    back.lineTo(12.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(248, 214, 120));
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(4, 7.5);
    front.lineTo(15, 7.5);
    front.lineTo(12.5, 13.5);
    front.closeSubpath();
    p.drawPath(front);
}

void drawSave(QPainter& p)
{
    floppy(p, QRectF(2, 2, 12, 12));
}

void drawSaveAs(QPainter& p)
{
    // A smaller floppy in the top-left corner leaves room for the pencil at the lower right.
    floppy(p, QRectF(1, 1, 11, 11));
    p.setPen(pen(kInk, 1.0));
    p.setBrush(kAmber);
    QPainterPath pencil;
    pencil.moveTo(9, 15);
    pencil.lineTo(9.6, 12.6);
    pencil.lineTo(14.4, 7.8);
    pencil.lineTo(16, 9.4);
    pencil.lineTo(11.2, 14.2);
    pencil.closeSubpath();
    p.drawPath(pencil);
}

void drawPageSetup(QPainter& p)
{
    page(p, QRectF(2.5, 1.5, 11, 13));
    // The dashed blue rectangle marks the page margins around a few lines of text.
    p.setPen(QPen(kBlue, 0.8, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4.5, 4, 7, 8.5));
    textLines(p, 5.5, 10.5, 6, 3, kInk);
}

void drawPrint(QPainter& p)
{
    // Paper goes in at the top, then the printer body, then the printed sheet with two lines of
    // text, and a green lamp on the body.
    page(p, QRectF(4.5, 1.5, 7, 6));
    p.setPen(pen(kInk));
    p.setBrush(kSteel);
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    textLines(p, 5.5, 10.5, 12, 2, kInk);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(11.8, 7.8, 1.6, 1.6));
}

void drawRs232c(QPainter& p)
{
    // A 9-pin D connector face.
    QPainterPath shell;
    shell.moveTo(1, 4.5);
    shell.lineTo(15, 4.5);
    shell.lineTo(13, 11.5);
    shell.lineTo(3, 11.5);
    shell.closeSubpath();
    p.setPen(pen(kInk));
    p.setBrush(kSteel);
    p.drawPath(shell);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // Five pins in the top row and four below. The bottom row is offset by 1.1, half the 2.2
    // pitch, so each lower pin sits between two upper ones.
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(3.6 + 2.2 * i, 6.7), 0.75, 0.75);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(4.7 + 2.2 * i, 9.3), 0.75, 0.75);
}

void drawTable(QPainter& p)
{
    p.setPen(pen(kInk));
    p.setBrush(kPaper);
    // A grid with a tinted header band 2.75 units tall, two row lines and two column lines.
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(QColor(190, 210, 235));
    p.drawRect(QRectF(1.5, 2.5, 13, 2.75));
    p.setPen(pen(kSteel));
    for (qreal y : {7.75, 10.5})
        p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
    for (qreal x : {5.5, 10.0})
        p.drawLine(QPointF(x, 5.25), QPointF(x, 13.5));
}

void drawTurn(QPainter& p, bool back)
{
    // The path is drawn as an undo arrow pointing left. For redo, translating by 16 and scaling x
    // by -1 mirrors it across the grid's centre line, so x becomes 16 - x. save and restore keep
    // the mirror from reaching later drawing on the same painter.
    p.save();
    if (!back) {
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    p.setPen(pen(kBlue, 1.8));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(4, 6);
    path.cubicTo(8, 2.5, 14.5, 4, 13.5, 9.5);
    path.cubicTo(13, 12, 10.5, 13, 8, 13);
    p.drawPath(path);
    p.setBrush(kBlue);
    p.setPen(pen(kBlue, 1));
    QPolygonF head;
    head << QPointF(1.5, 3.5) << QPointF(6.5, 3.8) << QPointF(3.2, 8.2);
    p.drawPolygon(head);
    p.restore();
}

void drawTransfer(QPainter& p, bool toProgram, bool selected)
{
    // The inverter sits on the left and a page on the right. The arrow above them points to the
    // page in green when toProgram, otherwise back to the inverter in red. selected adds an amber
    // bar across the page.
    inverter(p, QRectF(1.5, 1.5, 6, 13));
    page(p, QRectF(10, 5.5, 5, 8.5));
    if (selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(kAmber);
        p.drawRect(QRectF(10.8, 9, 3.4, 1.8));
    }
    const QColor c = toProgram ? kGreen : kRed;
    if (toProgram)
        arrow(p, QPointF(7.5, 3.5), QPointF(13.5, 3.5), c);
    else
        arrow(p, QPointF(13.5, 3.5), QPointF(7.5, 3.5), c);
}

void drawCompare(QPainter& p)
{
    // Two pages side by side with an equals sign bridging the gap between them.
    page(p, QRectF(1.5, 2.5, 6, 11));
    page(p, QRectF(8.5, 2.5, 6, 11));
    p.setPen(pen(kBlue, 1.6));
    p.drawLine(QPointF(6, 7), QPointF(10, 7));
    p.drawLine(QPointF(6, 9.5), QPointF(10, 9.5));
}

void drawFind(QPainter& p)
{
    p.setPen(pen(kInk, 1.6));
    p.setBrush(QColor(215, 232, 250));
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    p.setPen(pen(kInk, 2.6));
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
}

void drawQuick(QPainter& p)
{
    QPolygonF bolt;
    // One closed polygon forms the lightning bolt, from the upper point down to the lower tip and
    // back.
    bolt << QPointF(9.5, 0.8) << QPointF(3, 9) << QPointF(7.5, 9) << QPointF(6, 15.2) << QPointF(13, 6.5)
         << QPointF(8.5, 6.5) << QPointF(10.5, 0.8);
    p.setPen(pen(kInk, 0.9));
    p.setBrush(kAmber);
    p.drawPolygon(bolt);
}

void drawKeyPad(QPainter& p)
{
    // A keypad with a display showing three red digits and a three by three grid of keys below it.
    p.setPen(pen(kInk));
    p.setBrush(QColor(210, 216, 224));
    p.drawRoundedRect(QRectF(2, 0.5, 12, 15), 1.5, 1.5);
    p.setBrush(QColor(30, 40, 36));
    p.drawRect(QRectF(3.5, 2, 9, 3.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 70, 50));
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(4.5 + 2.6 * i, 2.8, 1.8, 1.9));
    p.setBrush(kInk);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRoundedRect(QRectF(3.8 + 3 * c, 7 + 2.8 * r, 2.4, 1.8), 0.5, 0.5);
}

void drawInfo(QPainter& p)
{
    p.setPen(pen(kInk));
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(8, 8), 6.8, 6.8);
    p.setPen(pen(Qt::white, 2.0));
    p.drawLine(QPointF(8, 7), QPointF(8, 12));
    // With a 2-unit round-capped pen, drawPoint paints a round dot above the stroke, completing
    // the letter i.
    p.drawPoint(QPointF(8, 4.4));
}

void drawMonitor(QPainter& p)
{
    p.setPen(pen(kInk));
    p.setBrush(QColor(20, 30, 28));
    p.drawRoundedRect(QRectF(1, 2, 14, 12), 1.2, 1.2);
    p.setPen(pen(QColor(50, 90, 70), 0.6));
    for (qreal x : {4.5, 8.0, 11.5})
        p.drawLine(QPointF(x, 3), QPointF(x, 13));
    p.setPen(pen(QColor(80, 230, 120), 1.3));
    QPainterPath trace;
    trace.moveTo(2, 10);
    trace.cubicTo(4, 3, 6, 3, 8, 8);
    trace.cubicTo(10, 13, 12, 12, 14, 5);
    p.setBrush(Qt::NoBrush);
    p.drawPath(trace);
}

void drawOptions(QPainter& p)
{
    // A gear: eight teeth around a ring.
    p.setPen(pen(kInk, 0.8));
    p.setBrush(kSteel);
    QPainterPath gear;
    const QPointF c(8, 8);
    // Sixteen steps alternate between radius 7.2 (teeth) and 5.4 (gaps), giving eight teeth. Each
    // step adds points at angle and angle + 22.5, so every tooth and gap has a flat top. Starting
    // at -11.25 centres the first tooth on 0 degrees.
    for (int i = 0; i < 16; ++i) {
        const qreal angle = i * 22.5 - 11.25;
        const qreal r = (i % 2 == 0) ? 7.2 : 5.4;
        QLineF spoke(c, c + QPointF(r, 0));
        spoke.setAngle(angle);
        QLineF spoke2(c, c + QPointF(r, 0));
        spoke2.setAngle(angle + 22.5);
        if (i == 0)
            gear.moveTo(spoke.p2());
        else
            gear.lineTo(spoke.p2());
        gear.lineTo(spoke2.p2());
    }
    gear.closeSubpath();
    gear.addEllipse(c, 2.2, 2.2);
    // The centre circle is added to the same path, and the odd-even fill rule leaves it as a hole.
    gear.setFillRule(Qt::OddEvenFill);
    p.drawPath(gear);
}

void drawHelp(QPainter& p)
{
    p.setPen(pen(kInk));
    p.setBrush(QColor(60, 140, 90));
    p.drawEllipse(QPointF(8, 8), 6.8, 6.8);
    // A default font at 11 pixels, bold, is set before the white question mark is drawn inside the
    // green circle.
    QFont f;
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1, 14, 14.5), Qt::AlignCenter, QStringLiteral("?"));
}

void drawLink(QPainter& p, int image)
{
    // A cable plugged into a port, with a lamp telling the state.
    p.setPen(pen(kInk));
    p.setBrush(kSteel);
    p.drawRect(QRectF(1, 5.5, 5, 5));
    p.setPen(pen(kInk, 1.6));
    p.drawLine(QPointF(6, 8), QPointF(9, 8));
    // Image 1 draws a green lamp with a tick, 2 an amber lamp with two arrows, and any other value
    // a red lamp with a cross.
    QColor lamp = image == 1 ? QColor(40, 200, 70) : image == 2 ? kAmber : kRed;
    p.setPen(pen(kInk));
    p.setBrush(lamp);
    p.drawEllipse(QPointF(11.8, 8), 3.4, 3.4);
    p.setPen(pen(Qt::white, 1.0));
    if (image == 2) {
        // Exchanging: two arrows in the lamp.
        p.drawLine(QPointF(10, 6.9), QPointF(13.6, 6.9));
        p.drawLine(QPointF(12.5, 5.9), QPointF(13.6, 6.9));
        p.drawLine(QPointF(10, 9.1), QPointF(13.6, 9.1));
        p.drawLine(QPointF(10, 9.1), QPointF(11.1, 10.1));
    } else if (image == 1) {
        p.drawLine(QPointF(10.2, 8.1), QPointF(11.4, 9.4));
        p.drawLine(QPointF(11.4, 9.4), QPointF(13.5, 6.6));
    } else {
        p.drawLine(QPointF(10.5, 6.7), QPointF(13.1, 9.3));
        p.drawLine(QPointF(13.1, 6.7), QPointF(10.5, 9.3));
    }
}

} // namespace

QIcon toolIcon(ToolIcon kind)
{
    // Each case renders its drawing afresh. The return after the switch is reached only for a
    // value outside the enumerators, and then gives an empty icon.
    switch (kind) {
    case ToolIcon::New: return render(drawNew);
    case ToolIcon::Open: return render(drawOpen);
    case ToolIcon::Save: return render(drawSave);
    case ToolIcon::SaveAs: return render(drawSaveAs);
    case ToolIcon::PageSetup: return render(drawPageSetup);
    case ToolIcon::Print: return render(drawPrint);
    case ToolIcon::Rs232c: return render(drawRs232c);
    case ToolIcon::Table: return render(drawTable);
    case ToolIcon::Undo: return render([](QPainter& p) { drawTurn(p, true); });
    case ToolIcon::Redo: return render([](QPainter& p) { drawTurn(p, false); });
    case ToolIcon::Import: return render([](QPainter& p) { drawTransfer(p, true, false); });
    case ToolIcon::Export: return render([](QPainter& p) { drawTransfer(p, false, false); });
    case ToolIcon::SelectedImport: return render([](QPainter& p) { drawTransfer(p, true, true); });
    case ToolIcon::SelectedExport: return render([](QPainter& p) { drawTransfer(p, false, true); });
    case ToolIcon::Compare: return render(drawCompare);
    case ToolIcon::Find: return render(drawFind);
    case ToolIcon::Quick: return render(drawQuick);
    case ToolIcon::KeyPad: return render(drawKeyPad);
    case ToolIcon::InverterInfo: return render(drawInfo);
    case ToolIcon::Monitor: return render(drawMonitor);
    case ToolIcon::Options: return render(drawOptions);
    case ToolIcon::Help: return render(drawHelp);
    }
    return {};
}

QIcon linkIcon(int image)
{
    // image is captured by value, so the lambda does not depend on the argument's lifetime.
    return render([image](QPainter& p) { drawLink(p, image); });
}

} // namespace tarvel::gui
