/*
 * Reads and writes parameter files: a header of four, six or eight lines, then one
 * "number,value,select,blind" line per parameter. LoadParameterFile reads the text, parses the
 * header, checks type, capacity and CPU against the selected model while asking the user, resets
 * the value table, then feeds each line through LineFields, fieldNumber and applyLine.
 * ApplyStartFileLines runs the same line loop without questions. ParameterFileBytes always
 * produces the "###" form, and the same bytes serve as the saved snapshot and the comparison, so
 * the document counts as modified exactly when its written form would differ.
 */
#include "document/ParameterFile.h"

#include "interaction/Messenger.h"
#include "catalog/SplitCsvLine.h"
#include "store/ValueEncoding.h"

#include <QFileInfo>
#include <QSet>
#include <QVarLengthArray>

namespace tarvel {

namespace {

// Written in place of an empty comment; parse turns it back into an empty one, so an empty comment
// survives a save and reload.
const QString kNoComments = QStringLiteral("No Comments.");
// Parameter lines never go past this file line.
constexpr int kMaxFileLines = 2000;

// Past the end gives an empty string, so a short file yields empty header fields instead of
// failing; a two-line file has an empty capacity.
QString lineAt(const QStringList& lines, int i)
{
    return i < lines.size() ? lines.at(i) : QString();
}

// The fields of one parameter line. Most lines hold no quote and no blank and
// split at their commas alone; the others take the full splitting rules.
struct LineFields {
    // On the fast path these views point into the line passed in, so that text must outlive the
    // LineFields.
    QVarLengthArray<QStringView, 6> views;
    // Filled only when the line needed full splitting; it keeps the split strings alive for the
    // views.
    QStringList owned;

    explicit LineFields(QStringView line)
    {
        for (const QChar c : line) {
            const char16_t u = c.unicode();
            // A quote, any control character or ASCII blank (code 32 or below), or a non-ASCII
            // white space sends the whole line to SplitCsvLine.
            if (u == '"' || u <= ' ' || (u >= 0x7F && c.isSpace())) {
                owned = SplitCsvLine(line.toString(), QuoteRule::ParameterFile);
                // The views point into owned, which is not changed afterwards.
                for (const QString& f : owned)
                    views.append(f);
                return;
            }
        }
        // Fast path: split at every comma. "0001,5,1,0" gives four fields, and a trailing comma
        // gives an empty last field.
        qsizetype start = 0;
        // The loop runs up to i == size so that the text after the last comma is appended too.
        for (qsizetype i = 0; i <= line.size(); ++i) {
            if (i == line.size() || line.at(i) == QLatin1Char(',')) {
                views.append(line.mid(start, i - start));
                start = i + 1;
            }
        }
    }
    qsizetype size() const { return views.size(); }
    QStringView at(qsizetype i) const { return views.at(i); }
    // The flag columns: anything but "1" counts as "0".
    bool flag(qsizetype i) const { return i < views.size() && views.at(i) == QLatin1String("1"); }
};

// Takes the value text as written and the select and blind flags from columns 2 and 3. It clears
// the other marks, then recomputes the change mark from the parsed number. Callers pass only lines
// whose value parsed, and that needs at least two fields.
void applyLine(ParameterStore& store, int index, const LineFields& fields, double value)
{
    ParameterState& u = store.state(index);
    u.Value = fields.at(1).toString();
    u.SelectIndex = fields.flag(2);
    u.BlindIndex = fields.flag(3);
    u.WriteIndex = u.HexIndex = u.OneSelectIndex = u.CommErrIndex = false;
    UpdateChangeIndexAt(store, index, value);
}

// A value field as a number. Plain integers, nearly every value, are read
// directly; anything else goes through the full conversion.
double fieldNumber(QStringView field, bool* ok)
{
    const qsizetype n = field.size();
    qsizetype i = n > 0 && field.at(0) == QLatin1Char('-') ? 1 : 0;
    if (n > i && n - i <= 15) {
        qint64 v = 0;
        for (qsizetype k = i; k < n; ++k) {
            const char16_t c = field.at(k).unicode();
            if (c < '0' || c > '9')
                return field.toDouble(ok);
            v = v * 10 + (c - '0');
        }
        *ok = true;
        return double(i ? -v : v);
    }
    return field.toDouble(ok);
}

// At most eight lines, the length of the longest header, are copied for parse.
QStringList headerLines(const QList<QStringView>& lines)
{
    QStringList out;
    for (qsizetype i = 0; i < qMin<qsizetype>(lines.size(), 8); ++i)
        out.append(lines.at(i).toString());
    return out;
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
        // Any nonzero number turns blind mode on.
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

// Message 1 is placed directly before the file name, with no separator added.
QString DocumentTitle(const Workspace& ctx, const QString& fileName, const QString& suffix)
{
    return TitleText(ctx.selection) + QLatin1Char(' ') + ctx.store.messages.text(1) + fileName + suffix;
}

LoadFileResult LoadParameterFile(Workspace& ctx, const QString& path)
{
    ParameterStore& store = ctx.store;
    const Messenger messenger(ctx.prompter(), store.messages);
    // A read failure shows the read error and changes nothing.
    const TextContent read = readTextFile(path, ctx.codec);
    if (!read.ok) {
        ctx.prompter().tell(store.messages.caption(), read.error, MessageIcon::Stop);
        return LoadFileResult::Refused;
    }
    const QList<QStringView> lines = textLineViews(read.text);
    const ParameterFileHeader h = ParameterFileHeader::parse(headerLines(lines));
    if (h.variant == ParameterFileHeader::Invalid) {
        messenger.show(67);
        return LoadFileResult::Refused;
    }
    // This is the model named in the questions: type and capacity, plus the CPU in parentheses for
    // "###" files.
    const QString fileModel = h.type + h.capacity
        + (h.variant == ParameterFileHeader::V3 ? QStringLiteral(" (") + h.cpu + QStringLiteral(") ") : QStringLiteral(" "));
    const MessageList& m = store.messages;
    // A type mismatch allows only OK and always refuses.
    if (h.type != ctx.selection.type) {
        ctx.prompter().ask({m.caption(), m.text(9) + QLatin1Char('\n') + fileModel + m.text(86), MessageIcon::Warning,
                          MessageButtons::Ok});
        return LoadFileResult::Refused;
    }
    bool skipCapacityValues = false;
    // Only "##" and "###" files are checked for capacity. Yes loads everything, No loads but skips
    // the capacity parameters, and Cancel refuses.
    if (h.variant != ParameterFileHeader::V1 && h.capacity != ctx.selection.capacity) {
        const Answer a = ctx.prompter().ask(
            {m.caption(),
             m.text(10) + QStringLiteral("\n* ") + fileModel + m.text(87) + QStringLiteral("\n\n") + m.text(11)
                 + QLatin1Char('\n') + m.text(12) + QLatin1Char('\n') + m.text(13),
             MessageIcon::Warning, MessageButtons::YesNoCancel});
        if (a == Answer::Cancel)
            return LoadFileResult::Refused;
        skipCapacityValues = a == Answer::No;
    }
    // Only "###" files name a CPU; any answer but OK refuses.
    if (h.variant == ParameterFileHeader::V3 && h.cpu != ctx.selection.cpu) {
        const Answer a = ctx.prompter().ask({m.caption(), m.text(14) + QStringLiteral("\n* ") + fileModel + m.text(87),
                                           MessageIcon::Warning, MessageButtons::OkCancel});
        if (a != Answer::Ok)
            return LoadFileResult::Refused;
    }

    // From here on the workspace changes; every Refused return above leaves it untouched.
    ctx.document.comment = h.comment;
    if (h.hasBlind) {
        // "#" files carry no blind state, so the current one stays.
        ctx.BlindMode = h.blindMode;
        ctx.BlindCount = h.blindCount;
    }
    // The table is reset first, so parameters the file lacks keep the values the reset gives them.
    store.ResetValueTable();

    QSet<QString> skip;
    if (skipCapacityValues) {
        // Lines are skipped by the exact text of their number field.
        skip = QSet<QString>(store.CapacityParams.cbegin(), store.CapacityParams.cend());
        for (const QString& c : store.CapacityLinkedParams)
            skip.insert(c);
    }
    // Parameter lines end at kMaxFileLines or at the first empty line, whichever comes first.
    const int end = int(qMin<qsizetype>(lines.size(), kMaxFileLines));
    for (int i = h.firstParameterLine; i < end && !lines.at(i).isEmpty(); ++i) {
        const LineFields fields(lines.at(i));
        // Checking isEmpty first avoids building a QString for every line when nothing is skipped.
        if (!skip.isEmpty() && skip.contains(fields.at(0).toString()))
            continue;
        const int index = store.FindComNoRow(fields.at(0));
        // A line without a value, or with one that is no number, is as unusable as an unknown parameter.
        bool valueOk = false;
        const double value = fields.size() >= 2 ? fieldNumber(fields.at(1), &valueOk) : 0.0;
        // OK skips the bad line and goes on. Any other answer stops, with the earlier lines
        // already applied. The file name, title and snapshot are then left as they were, so those
        // values count as modified.
        if (index < 0 || !valueOk) {
            const QString number = fields.at(0).toString();
            const QString what = index < 0 ? m.text(80) + QLatin1Char(' ') + number
                                           : number + QStringLiteral(": \"") + (fields.size() >= 2 ? fields.at(1).toString() : QString()) + QLatin1Char('"');
            const Answer a = ctx.prompter().ask({m.caption(),
                                               m.text(67) + QLatin1Char('\n') + what + QStringLiteral("\n\n") + m.text(81)
                                                   + QLatin1Char('\n') + m.text(82),
                                               MessageIcon::Warning, MessageButtons::OkCancel});
            if (a != Answer::Ok)
                return LoadFileResult::Stopped;
            continue;
        }
        applyLine(store, index, fields, value);
    }

    // These steps run only after every line was handled.
    const QFileInfo info(path);
    ctx.document.folder = info.absolutePath();
    ctx.document.fileName = info.fileName();
    ctx.title = DocumentTitle(ctx, info.fileName(), QStringLiteral(" (") + h.type + h.capacity + QLatin1Char(')'));
    ctx.saveEnabled = true;
    // The snapshot is taken after all values are applied, so the freshly loaded document reads as
    // unmodified.
    MarkDocumentSaved(ctx);
    return LoadFileResult::Loaded;
}

// Uses the caller's header and leaves the comment, blind state and snapshot alone. The first
// unknown parameter or bad value shows message 67 and returns false, and earlier lines stay
// applied.
bool ApplyStartFileLines(Workspace& ctx, const QStringList& lines, const ParameterFileHeader& header)
{
    ParameterStore& store = ctx.store;
    const int end = int(qMin<qsizetype>(lines.size(), kMaxFileLines));
    for (int i = header.firstParameterLine; i < end && !lines.at(i).isEmpty(); ++i) {
        const LineFields fields(lines.at(i));
        const int index = store.FindComNoRow(fields.at(0));
        bool valueOk = false;
        const double value = fields.size() >= 2 ? fieldNumber(fields.at(1), &valueOk) : 0.0;
        if (index < 0 || !valueOk) {
            Messenger(ctx.prompter(), store.messages).show(67);
            return false;
        }
        applyLine(store, index, fields, value);
    }
    return true;
}

QByteArray ParameterFileBytes(const Workspace& ctx, bool changedOnly)
{
    const ParameterStore& store = ctx.store;
    const SingleByteCodec& codec = ctx.codec;
    // The comment is one line of the file; a line break inside it would shift every line after it.
    QString comment = ctx.document.comment;
    comment.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The header always names the current selection, not the header that was read.
    const QStringList header = {QStringLiteral("###"), ctx.selection.type, ctx.selection.capacity, ctx.selection.cpu,
                                ctx.selection.language, comment.isEmpty() ? kNoComments : comment,
                                ctx.BlindMode ? QStringLiteral("1") : QStringLiteral("0"), QString::number(ctx.BlindCount)};
    QByteArray out;
    // The reserve is only an estimate; the array grows past it if needed.
    out.reserve(256 + store.count() * 20);
    for (const QString& line : header) {
        codec.encodeAppend(line, out);
        out.append("\r\n", 2);
    }
    for (int i = 0; i < store.count(); ++i) {
        const ParameterState& u = store.state(i);
        // In changedOnly mode, only lines with a blind or change mark are written.
        if (changedOnly && !u.BlindIndex && !u.ChangeIndex)
            continue;
        // Each line is "number,value,select,blind", with the flags written as 1 or 0 and ending in
        // CRLF.
        codec.encodeAppend(store.definition(i).ComNo, out);
        out.append(',');
        codec.encodeAppend(u.Value, out);
        out.append(u.SelectIndex ? ",1," : ",0,", 3);
        out.append(u.BlindIndex ? "1\r\n" : "0\r\n", 3);
    }
    return out;
}

void MarkDocumentSaved(Workspace& ctx)
{
    // Uses the full form, so the comment, blind mode and count, selection and every mark all count
    // toward modification.
    ctx.savedContent = ParameterFileBytes(ctx, false);
}

bool DocumentModified(const Workspace& ctx)
{
    return ParameterFileBytes(ctx, false) != ctx.savedContent;
}

WriteResult WriteParameterFile(const Workspace& ctx, const QString& path, bool changedOnly)
{
    // Writing goes through writeFileAtomically.
    return writeFileAtomically(path, ParameterFileBytes(ctx, changedOnly));
}

} // namespace tarvel
