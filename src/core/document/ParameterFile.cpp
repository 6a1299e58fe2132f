#include "document/ParameterFile.h"

#include "app/Messenger.h"
#include "catalog/SplitCsvLine.h"
#include "store/ValueEncoding.h"

#include <QFileInfo>
#include <QSet>

namespace tarvel {

namespace {

const QString kNoComments = QStringLiteral("No Comments.");
// Parameter lines never go past this file line.
constexpr int kMaxFileLines = 2000;

QString lineAt(const QStringList& lines, int i)
{
    return i < lines.size() ? lines.at(i) : QString();
}

bool isNumber(const QString& text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

// The flag columns of a file line: anything but "1" counts as "0".
bool flagField(const QStringList& fields, int i)
{
    return i < fields.size() && fields.at(i) == QLatin1String("1");
}

void applyLine(ParameterStore& store, int index, const QStringList& fields)
{
    UParaRow& u = store.uPara(index);
    u.Value = fields.at(1);
    u.SelectIndex = flagField(fields, 2);
    u.BlindIndex = flagField(fields, 3);
    u.WriteIndex = u.HexIndex = u.OneSelectIndex = u.CommErrIndex = false;
    UpdateChangeIndex(store, store.paraDat(index).ComNo, NumberOf(fields.at(1)));
}

} // namespace

ParameterFileHeader ParameterFileHeader::parse(const QStringList& lines)
{
    ParameterFileHeader h;
    const QString first = lineAt(lines, 0);
    h.type = lineAt(lines, 1);
    h.capacity = lineAt(lines, 2);
    if (first == QLatin1String("###")) {
        h.variant = V3;
        h.cpu = lineAt(lines, 3);
        h.language = lineAt(lines, 4);
        h.comment = lineAt(lines, 5);
        h.blindMode = IniFile::parseProfileInteger(lineAt(lines, 6)) != 0;
        h.blindCount = IniFile::parseProfileInteger(lineAt(lines, 7));
        h.hasBlind = true;
        h.firstParameterLine = 8;
    } else if (first == QLatin1String("##")) {
        h.variant = V2;
        h.comment = lineAt(lines, 3);
        h.blindMode = IniFile::parseProfileInteger(lineAt(lines, 4)) != 0;
        h.blindCount = IniFile::parseProfileInteger(lineAt(lines, 5));
        h.hasBlind = true;
        h.firstParameterLine = 6;
    } else if (first == QLatin1String("#")) {
        h.variant = V1;
        h.comment = lineAt(lines, 3);
        h.firstParameterLine = 4;
    }
    if (h.comment == kNoComments)
        h.comment.clear();
    return h;
}

QString DocumentTitle(const AppContext& ctx, const QString& fileName, const QString& suffix)
{
    return TitleText(ctx.selection) + QLatin1Char(' ') + ctx.store.messages.text(1) + fileName + suffix;
}

LoadFileResult LoadParameterFile(AppContext& ctx, const QString& path)
{
    ParameterStore& store = ctx.store;
    const Messenger messenger(ctx.prompter, store.messages);
    const TextReadResult read = readTextLines(path, ctx.codec);
    if (!read.ok) {
        ctx.prompter.tell(store.messages.caption(), read.error, MessageIcon::Stop);
        return LoadFileResult::Refused;
    }
    const QStringList& lines = read.lines;
    const ParameterFileHeader h = ParameterFileHeader::parse(lines);
    if (h.variant == ParameterFileHeader::Invalid) {
        messenger.show(67);
        return LoadFileResult::Refused;
    }
    const QString fileModel = h.type + h.capacity
        + (h.variant == ParameterFileHeader::V3 ? QStringLiteral(" (") + h.cpu + QStringLiteral(") ") : QStringLiteral(" "));
    const MessageList& m = store.messages;
    if (h.type != ctx.selection.type) {
        ctx.prompter.ask({m.caption(), m.text(9) + QLatin1Char('\n') + fileModel + m.text(86), MessageIcon::Warning,
                          MessageButtons::Ok});
        return LoadFileResult::Refused;
    }
    bool skipCapacityValues = false;
    if (h.variant != ParameterFileHeader::V1 && h.capacity != ctx.selection.capacity) {
        const Answer a = ctx.prompter.ask(
            {m.caption(),
             m.text(10) + QStringLiteral("\n* ") + fileModel + m.text(87) + QStringLiteral("\n\n") + m.text(11)
                 + QLatin1Char('\n') + m.text(12) + QLatin1Char('\n') + m.text(13),
             MessageIcon::Warning, MessageButtons::YesNoCancel});
        if (a == Answer::Cancel)
            return LoadFileResult::Refused;
        skipCapacityValues = a == Answer::No;
    }
    if (h.variant == ParameterFileHeader::V3 && h.cpu != ctx.selection.cpu) {
        const Answer a = ctx.prompter.ask({m.caption(), m.text(14) + QStringLiteral("\n* ") + fileModel + m.text(87),
                                           MessageIcon::Warning, MessageButtons::OkCancel});
        if (a != Answer::Ok)
            return LoadFileResult::Refused;
    }

    ctx.document.comment = h.comment;
    if (h.hasBlind) {
        ctx.BlindMode = h.blindMode;
        ctx.BlindCount = h.blindCount;
    }
    store.InitValueTable();

    QSet<QString> skip;
    if (skipCapacityValues) {
        skip = QSet<QString>(store.CapacityParams.cbegin(), store.CapacityParams.cend());
        for (const QString& c : store.CapacityLinkedParams)
            skip.insert(c);
    }
    const int end = int(qMin<qsizetype>(lines.size(), kMaxFileLines));
    for (int i = h.firstParameterLine; i < end && !lines.at(i).isEmpty(); ++i) {
        const QStringList fields = SplitCsvLine(lines.at(i), QuoteRule::ParameterFile);
        if (skip.contains(fields.first()))
            continue;
        const int index = store.FindComNoRow(fields.first());
        // A line without a value, or with one that is no number, is as unusable as an unknown parameter.
        const bool valueOk = fields.size() >= 2 && isNumber(fields.at(1));
        if (index < 0 || !valueOk) {
            const QString what = index < 0 ? m.text(80) + QLatin1Char(' ') + fields.first()
                                           : fields.first() + QStringLiteral(": \"") + (fields.size() >= 2 ? fields.at(1) : QString()) + QLatin1Char('"');
            const Answer a = ctx.prompter.ask({m.caption(),
                                               m.text(67) + QLatin1Char('\n') + what + QStringLiteral("\n\n") + m.text(81)
                                                   + QLatin1Char('\n') + m.text(82),
                                               MessageIcon::Warning, MessageButtons::OkCancel});
            if (a != Answer::Ok)
                return LoadFileResult::Stopped;
            continue;
        }
        applyLine(store, index, fields);
    }

    const QFileInfo info(path);
    ctx.document.folder = info.absolutePath();
    ctx.document.fileName = info.fileName();
    ctx.title = DocumentTitle(ctx, info.fileName(), QStringLiteral(" (") + h.type + h.capacity + QLatin1Char(')'));
    ctx.saveEnabled = true;
    return LoadFileResult::Loaded;
}

bool ApplyStartFileLines(AppContext& ctx, const QStringList& lines, const ParameterFileHeader& header)
{
    ParameterStore& store = ctx.store;
    const int end = int(qMin<qsizetype>(lines.size(), kMaxFileLines));
    for (int i = header.firstParameterLine; i < end && !lines.at(i).isEmpty(); ++i) {
        const QStringList fields = SplitCsvLine(lines.at(i), QuoteRule::ParameterFile);
        const int index = store.FindComNoRow(fields.first());
        if (index < 0 || fields.size() < 2 || !isNumber(fields.at(1))) {
            Messenger(ctx.prompter, store.messages).show(67);
            return false;
        }
        applyLine(store, index, fields);
    }
    return true;
}

QStringList ParameterFileLines(const AppContext& ctx, bool changedOnly)
{
    const ParameterStore& store = ctx.store;
    // The comment is one line of the file; a line break inside it would shift every line after it.
    QString comment = ctx.document.comment;
    comment.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QStringList lines;
    lines.reserve(store.count() + 8);
    lines << QStringLiteral("###") << ctx.selection.type << ctx.selection.capacity << ctx.selection.cpu
          << ctx.selection.language << (comment.isEmpty() ? kNoComments : comment)
          << (ctx.BlindMode ? QStringLiteral("1") : QStringLiteral("0")) << QString::number(ctx.BlindCount);
    for (int i = 0; i < store.count(); ++i) {
        const UParaRow& u = store.uPara(i);
        if (changedOnly && !u.BlindIndex && !u.ChangeIndex)
            continue;
        lines << store.paraDat(i).ComNo + QLatin1Char(',') + u.Value + QLatin1Char(',')
                + (u.SelectIndex ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char(',')
                + (u.BlindIndex ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return lines;
}

WriteResult WriteParameterFile(const AppContext& ctx, const QString& path, bool changedOnly)
{
    return writeTextLines(path, ParameterFileLines(ctx, changedOnly), ctx.codec);
}

} // namespace tarvel
