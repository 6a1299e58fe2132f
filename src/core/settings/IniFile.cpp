/*
 * Keeps an INI file as its list of raw lines, each tagged with the section it falls in and, for
 * key lines, its trimmed key, plus each section header's line position. Reads go through a lazily
 * built case-folded index of first sections and first keys; writes edit or insert single lines,
 * shift the header positions and drop the index so the next lookup rebuilds it. Saving joins the
 * raw lines again with CR LF, so untouched text comes back as it was read.
 */
#include "settings/IniFile.h"

#include <QFileInfo>
#include <limits>

namespace tarvel {

// A missing file gives an empty record that still carries the path; a read failure does too, with
// the reason in *error only when a pointer is given.
IniFile IniFile::load(const QString& path, const SingleByteCodec& codec, QString* error)
{
    IniFile ini(codec);
    ini.m_path = path;
    if (!QFileInfo::exists(path))
        return ini;
    const TextReadResult r = readTextLines(path, codec);
    if (!r.ok) {
        if (error)
            *error = r.error;
        return ini;
    }
    ini.parse(r.lines);
    return ini;
}

// The record has no path, so save() returns the "No file name." result until setPath is called.
IniFile IniFile::fromText(const QString& text, const SingleByteCodec& codec)
{
    IniFile ini(codec);
    ini.parse(splitTextLines(text));
    return ini;
}

// A line opening with '[' names a section by the text up to ']' or to the end, so "[File] x" and
// "[File" both name File; any other non-empty line not opening with ';' is a key line, even
// without '=', and then the whole line is its key. Lines before the first header get section -1.
void IniFile::parse(const QStringList& lines)
{
    invalidateIndex();
    m_lines.clear();
    m_sections.clear();
    m_lines.reserve(lines.size());
    int current = -1;
    for (const QString& raw : lines) {
        Line line;
        line.raw = raw;
        const QString t = raw.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            const qsizetype close = t.indexOf(QLatin1Char(']'));
            const QString name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
            m_sections.push_back({name, int(m_lines.size())});
            current = int(m_sections.size()) - 1;
            line.isHeader = true;
        } else if (!t.isEmpty() && t.at(0) != QLatin1Char(';')) {
            const qsizetype eq = t.indexOf(QLatin1Char('='));
            line.isKey = true;
            line.key = (eq < 0 ? t : t.left(eq)).trimmed();
        }
        line.sectionIndex = current;
        m_lines.push_back(std::move(line));
    }
}

const IniFile::Index& IniFile::index() const
{
    if (m_index)
        return *m_index;
    Index& x = m_index.emplace();
    x.keyLines.resize(m_sections.size());
    x.sections.reserve(qsizetype(m_sections.size()));
    // The first of a name wins.
    const auto keepFirst = [](QHash<QString, int>& hash, const QString& name, int at) {
        const QString folded = name.toCaseFolded();
        if (!hash.contains(folded))
            hash.insert(folded, at);
    };
    for (size_t i = 0; i < m_sections.size(); ++i)
        keepFirst(x.sections, m_sections[i].name, int(i));
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        // Lines in section -1 get no key table, so keys above the first header are never found.
        if (l.isKey && l.sectionIndex >= 0)
            keepFirst(x.keyLines[size_t(l.sectionIndex)], l.key, int(i));
    }
    return x;
}

int IniFile::findSection(const QString& section) const
{
    return index().sections.value(section.trimmed().toCaseFolded(), -1);
}

int IniFile::findKeyLine(int sectionIndex, const QString& key) const
{
    if (sectionIndex < 0)
        return -1;
    return index().keyLines[size_t(sectionIndex)].value(key.trimmed().toCaseFolded(), -1);
}

QString IniFile::valueOf(const QString& raw)
{
    const qsizetype eq = raw.indexOf(QLatin1Char('='));
    if (eq < 0)
        return QString();
    QString v = raw.mid(eq + 1).trimmed();
    if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                          || (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
        v = v.mid(1, v.size() - 2);
    return v;
}

// A name is listed only where its index entry points, so of "[File]" and a later "[file]" just the
// first appears.
QStringList IniFile::sections() const
{
    QStringList out;
    for (const Section& s : m_sections)
        if (findSection(s.name) == int(&s - m_sections.data()))
            out.append(s.name);
    return out;
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(section) >= 0;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    const int s = findSection(section);
    if (s < 0)
        return out;
    const QHash<QString, int>& first = index().keyLines[size_t(s)];
    // Walks from just after the header while lines still belong to this section; parse and
    // writeString keep each section's lines together, so the walk covers all of them.
    for (size_t i = size_t(m_sections[s].headerLine) + 1; i < m_lines.size() && m_lines[i].sectionIndex == s; ++i) {
        const Line& l = m_lines[i];
        // A repeated key (in any case) is listed where it first appears only.
        if (l.isKey && !l.key.isEmpty() && first.value(l.key.toCaseFolded(), -1) == int(i))
            out.append(l.key);
    }
    return out;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return findKeyLine(findSection(section), key) >= 0;
}

// A key line with no '=' reads as an empty string, not as def.
QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const int line = findKeyLine(findSection(section), key);
    if (line < 0)
        return def;
    return valueOf(m_lines[line].raw);
}

// Skips leading white space, takes one sign and then digits up to the first other character,
// clamping the magnitude at 2^31 while it grows: " -12ab" gives -12, "99999999999" gives
// 2147483647, "-99999999999" gives -2147483648 and "abc" gives 0.
int IniFile::parseProfileInteger(const QString& value)
{
    qsizetype i = 0;
    const qsizetype n = value.size();
    while (i < n && value.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (value.at(i) == QLatin1Char('-') || value.at(i) == QLatin1Char('+'))) {
        negative = value.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 acc = 0;
    while (i < n && value.at(i) >= QLatin1Char('0') && value.at(i) <= QLatin1Char('9')) {
        acc = acc * 10 + (value.at(i).unicode() - '0');
        if (acc > qint64(std::numeric_limits<int>::max()) + 1)
            acc = qint64(std::numeric_limits<int>::max()) + 1;
        ++i;
    }
    if (negative)
        acc = -acc;
    if (acc > std::numeric_limits<int>::max())
        acc = std::numeric_limits<int>::max();
    return int(acc);
}

// An empty value, including a key line without '=', gives def; "x" is not empty and gives 0.
int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    const QString v = readString(section, key, QString());
    if (v.isEmpty())
        return def;
    return parseProfileInteger(v);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    int s = findSection(section);
    const QString k = key.trimmed();
    const QString text = k + QLatin1Char('=') + value;
    if (s < 0) {
        // A new section goes to the end, separated by a blank line like Windows does.
        if (!m_lines.empty() && !m_lines.back().raw.trimmed().isEmpty()) {
            // The blank separator is tagged with the previous section, so each section's lines
            // stay contiguous.
            Line blank;
            blank.sectionIndex = m_lines.back().sectionIndex;
            m_lines.push_back(blank);
        }
        invalidateIndex();
        m_sections.push_back({section.trimmed(), int(m_lines.size())});
        s = int(m_sections.size()) - 1;
        Line header;
        header.raw = QLatin1Char('[') + section.trimmed() + QLatin1Char(']');
        header.isHeader = true;
        header.sectionIndex = s;
        m_lines.push_back(header);
    }
    const int existing = findKeyLine(s, k);
    // The line is rewritten with the key as the caller spelled it, so "savepath=x" in the file
    // becomes "SavePath=..." after a write of SavePath.
    if (existing >= 0) {
        // The key and its place stay; the index needs no change.
        m_lines[existing].raw = text;
        return;
    }
    invalidateIndex();
    // After the section's last non-blank line.
    size_t insertAt = size_t(m_sections[s].headerLine) + 1;
    // Trailing blank lines stay after the new key: with a header at 0, "a=1" at 1, a blank at 2
    // and the next header at 3, the key goes to 2 and that header moves to 4.
    for (size_t i = insertAt; i < m_lines.size() && m_lines[i].sectionIndex == s; ++i)
        if (!m_lines[i].raw.trimmed().isEmpty())
            insertAt = i + 1;
    Line line;
    line.raw = text;
    line.isKey = true;
    line.key = k;
    line.sectionIndex = s;
    m_lines.insert(m_lines.begin() + qsizetype(insertAt), line);
    for (Section& sec : m_sections)
        if (sec.headerLine >= int(insertAt))
            ++sec.headerLine;
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

// Only the first line of the key goes; a later duplicate of it in the same section becomes the one
// found once the index is rebuilt.
void IniFile::removeKey(const QString& section, const QString& key)
{
    const int line = findKeyLine(findSection(section), key);
    if (line < 0)
        return;
    invalidateIndex();
    m_lines.erase(m_lines.begin() + line);
    for (Section& sec : m_sections)
        if (sec.headerLine > line)
            --sec.headerLine;
}

// Every line, the last included, ends with CR LF.
QString IniFile::toText() const
{
    QString out;
    for (const Line& l : m_lines) {
        out += l.raw;
        out += QLatin1String("\r\n");
    }
    return out;
}

// An empty path fails without touching any file; otherwise the text is encoded with the record's
// codec and handed to writeFileAtomically.
WriteResult IniFile::saveAs(const QString& path) const
{
    if (path.isEmpty())
        return {false, QStringLiteral("No file name.")};
    return writeFileAtomically(path, m_codec.encode(toText()));
}

} // namespace tarvel
