/*
 * Loading steps for a model: the language file's messages, the definition table and the capacity
 * defaults, each reading and updating one shared ModelLoadContext. The later steps show numbered
 * messages from the list LoadLanguageMessages fills, and they take their file filter from its
 * language file. LoadDefinitions fills the store and its ComNo index, which LoadCapacityDefaults
 * then searches. When a file cannot be read, a step asks the user for another one through the
 * prompter and updates the paths in place. Declining, or a second failed read, ends the step with
 * false.
 */
#include "store/ModelLoader.h"

#include "interaction/Messenger.h"
#include "catalog/SplitCsvLine.h"

#include <QFileInfo>
#include <QSet>

namespace tarvel {

namespace {

const QString kConfirmation = QStringLiteral("Confirmation");
const QString kClosed = QStringLiteral("Tarvel is closed.");
const QString kDataFileFilter = QStringLiteral("Inv Type Datas (*.inv)|*.inv|Inv Capa Datas (*.cap)|*.cap");

// The filter comes from the language file's Main/OpenFile2 when that key is present, otherwise
// from the built-in text; each filter is a "|"-separated pair of description and pattern.
QString dataFileFilter(const ModelLoadContext& ctx)
{
    return ctx.language.readString(QStringLiteral("Main"), QStringLiteral("OpenFile2"), kDataFileFilter);
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// A definition line shorter than this ends the table.
constexpr int kMinDefinitionLine = 7;

// Builds one ParameterDefinition from a CSV line and appends it; n is the line's position and is
// written into No.
void storeDefinitionLine(const QString& line, int n, const QString& disp, ParameterStore& store)
{
    const QStringList fields = SplitCsvLine(line, QuoteRule::DataFile);
    ParameterDefinition row;
    // Every field but the last fills the columns in order, at most sixteen of them. A 17-field
    // line fills ComNo through Flag, and its last field is Quick. A 16-field line fills ComNo
    // through Memory, and its last field is Flag.
    const int leading = int(qMin<qsizetype>(fields.size() - 1, 16));
    for (int c = 0; c < leading; ++c)
        row.cell(c) = fields.at(c);
    // Empty TMul, Mul and Memory get "#", "1" and "-". This also covers short lines that never
    // reach those columns.
    if (row.TMul.isEmpty())
        row.TMul = QStringLiteral("#");
    if (row.Mul.isEmpty())
        row.Mul = QStringLiteral("1");
    if (row.Memory.isEmpty())
        row.Memory = QStringLiteral("-");
    // Sixteen commas or more: the last field is the quick-list mark; fewer, it is "Flag".
    if (fields.size() - 1 > 15) {
        row.Quick = fields.last();
    } else {
        row.Flag = fields.last();
        row.Quick = QStringLiteral("0");
    }
    row.No = QString::number(n);
    // A row is shown when its ComNo starts with '0'. Unless disp is "0*", a row is also shown when
    // the first two characters of its ComNo equal disp, so disp "1A" shows ComNo "1A03".
    // NormalLastIndex ends as the n of the last shown row.
    const bool shown = row.ComNo.startsWith(QLatin1Char('0'))
        || (disp != QLatin1String("0*") && row.ComNo.left(2) == disp);
    store.appendDefinition(std::move(row));
    if (shown)
        store.NormalLastIndex = n;
}

} // namespace

// Missing keys give the ModelSetup defaults: disp "0*" and zeros.
ModelSetup ReadModelSetup(const QString& infoFile, const SingleByteCodec& codec)
{
    const IniFile info = IniFile::load(infoFile, codec);
    ModelSetup s;
    s.disp = info.readString(QStringLiteral("Setup"), QStringLiteral("Disp"), QStringLiteral("0*"));
    s.quick = info.readInteger(QStringLiteral("Setup"), QStringLiteral("Quick"), 0);
    s.option1 = info.readInteger(QStringLiteral("Setup"), QStringLiteral("Option1"), 0);
    s.option2 = info.readInteger(QStringLiteral("Setup"), QStringLiteral("Option2"), 0);
    return s;
}

void ParseDefinitionLines(const QStringList& lines, const QString& disp, ParameterStore& store)
{
    store.clearModel();
    // At most kMaxParameters lines are considered, and any lines after the first short line are
    // ignored even if they are long.
    const int n = int(qMin<qsizetype>(lines.size(), kMaxParameters));
    for (int i = 0; i < n; ++i) {
        if (lines.at(i).size() < kMinDefinitionLine)
            break;
        storeDefinitionLine(lines.at(i), i, disp, store);
    }
    // The ComNo lookups are rebuilt once after all rows, since appendDefinition does not update
    // them and FindComNoRow depends on them.
    store.rebuildComNoIndex();
}

bool LoadLanguageMessages(ModelLoadContext& ctx)
{
    ModelPaths& p = ctx.paths;
    // No numbered messages are loaded yet at this point, so these texts are literal English.
    if (!QFileInfo(p.languageFile).isFile()) {
        ctx.prompter.tell(kConfirmation, QStringLiteral("Not found Language data file."));
        const auto chosen = ctx.prompter.chooseOpenFile(
            {QString(), p.langDir, QStringLiteral("Language Data (*.ini)|*.ini|All Files (*.*)|*.*"), 1});
        if (!chosen || chosen->isEmpty()) {
            ctx.prompter.tell(kConfirmation, kClosed);
            return false;
        }
        p.langDir = folderOf(*chosen);
        p.languageFile = *chosen;
    }
    QString error;
    ctx.language = IniFile::load(p.languageFile, ctx.codec, &error);
    MessageList& m = ctx.store.messages;
    // A read error leaves MsgSec empty, so such a file is refused the same way as one without a
    // General section. MsgSec keeps the keys in order, and Messages holds the matching texts index
    // for index.
    m.MsgSec = error.isEmpty() ? ctx.language.keys(QStringLiteral("General")) : QStringList();
    m.Messages.clear();
    if (m.MsgSec.isEmpty()) {
        ctx.prompter.tell(kConfirmation, QStringLiteral("Selected Language data file is not valid.\n") + kClosed);
        return false;
    }
    m.Messages.reserve(m.MsgSec.size());
    for (const QString& key : m.MsgSec)
        m.Messages.append(ctx.language.readString(QStringLiteral("General"), key, QStringLiteral("-")));
    return true;
}

bool LoadDefinitions(ModelLoadContext& ctx)
{
    ModelPaths& p = ctx.paths;
    const Messenger messenger(ctx.prompter, ctx.store.messages);
    // The setup is read again below once definitionDir has been changed by the user's choice.
    ctx.setup = ReadModelSetup(p.infoFile(), ctx.codec);

    TextReadResult read = readTextLines(p.definitionFile(), ctx.codec);
    if (!read.ok) {
        messenger.show(6);
        const auto chosen = ctx.prompter.chooseOpenFile({QString(), p.definitionDir, dataFileFilter(ctx), 1});
        if (!chosen || chosen->isEmpty()) {
            messenger.show(85);
            return false;
        }
        p.definitionDir = folderOf(*chosen);
        const IniFile info = IniFile::load(p.infoFile(), ctx.codec);
        // Type and Cpu come from the info file that is read after definitionDir is updated, and a
        // missing key gives "-". Type is what LoadCapacityDefaults compares capacity file names
        // with.
        p.type = info.readString(QStringLiteral("Info"), QStringLiteral("Type"), QStringLiteral("-"));
        p.cpu = info.readString(QStringLiteral("Info"), QStringLiteral("Cpu"), QStringLiteral("-"));
        ctx.setup = ReadModelSetup(p.infoFile(), ctx.codec);
        // The chosen file itself is read, not definitionFile(), so its name does not have to
        // follow the model's naming.
        read = readTextLines(*chosen, ctx.codec);
        if (!read.ok) {
            messenger.show(85);
            return false;
        }
    }
    ParseDefinitionLines(read.lines, ctx.setup.disp, ctx.store);
    // A model without a single parameter cannot be worked on: say the data is wrong.
    if (ctx.store.count() == 0) {
        messenger.show(67, MessageIcon::Stop);
        return false;
    }
    return true;
}

bool LoadCapacityDefaults(ModelLoadContext& ctx)
{
    ModelPaths& p = ctx.paths;
    ParameterStore& store = ctx.store;
    const Messenger messenger(ctx.prompter, store.messages);
    // Both capacity lists are emptied first, so a step that fails leaves them empty rather than
    // holding entries from an earlier load.
    store.CapacityParams.clear();
    store.CapacityLinkedParams.clear();

    TextReadResult read = readTextLines(p.capacityFile(), ctx.codec);
    if (!read.ok) {
        messenger.show(7);
        const auto chosen = ctx.prompter.chooseOpenFile({QString(), p.definitionDir, dataFileFilter(ctx), 2});
        if (!chosen || chosen->isEmpty()) {
            messenger.show(85);
            return false;
        }
        // The chosen name must be type, a dash, then capacity, with ".cap" optional. With type
        // "T1", "T1-40.cap" gives a capacity of "-40", keeping the dash. A name without a dash or
        // with another type is refused with message 9.
        QString base = QFileInfo(*chosen).fileName();
        if (base.endsWith(QLatin1String(".cap"), Qt::CaseInsensitive))
            base.chop(4);
        const qsizetype dash = base.indexOf(QLatin1Char('-'));
        if (dash < 0 || base.left(dash) != p.type) {
            messenger.show(9);
            return false;
        }
        p.capacityDir = folderOf(*chosen);
        p.capacity = base.mid(dash);
        read = readTextLines(*chosen, ctx.codec);
        if (!read.ok) {
            messenger.show(85);
            return false;
        }
    }

    // At most LastParamIndex + 1 lines are used, and an empty line stops early. Each line's first
    // field goes into CapacityParams. Its last field becomes the Default of the definition with
    // that ComNo, if there is one, so "A001,5" sets that Default to "5".
    const int limit = int(qMin<qsizetype>(read.lines.size(), store.LastParamIndex + 1));
    for (int i = 0; i < limit; ++i) {
        const QString& line = read.lines.at(i);
        if (line.isEmpty())
            break;
        const QStringList fields = SplitCsvLine(line, QuoteRule::DataFile);
        store.CapacityParams.append(fields.first());
        const int index = store.FindComNoRow(fields.first());
        if (index >= 0)
            store.definition(index).Default = fields.last();
    }
    // A definition is capacity-linked when its DIndex is "1" and its Default names a capacity
    // parameter, that is, its default is resolved through that parameter.
    const QSet<QString> capacityParams(store.CapacityParams.cbegin(), store.CapacityParams.cend());
    for (int i = 0; i < store.count(); ++i) {
        const ParameterDefinition& d = store.definition(i);
        if (d.DIndex == QLatin1String("1") && capacityParams.contains(d.Default))
            store.CapacityLinkedParams.append(d.ComNo);
    }
    return true;
}

} // namespace tarvel
