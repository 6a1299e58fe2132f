#pragma once

#include "text/SingleByteCodec.h"
#include "text/TextFile.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarvel {

// An INI file read and written the way the Windows profile functions do it:
// sections and keys are found case-insensitively, the first section and the
// first key of a name win, values are trimmed and lose one pair of enclosing
// quotes, and writing a key changes only that key's line, so comments, blank
// lines and the order of everything else survive a save.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(SingleByteCodec codec) : m_codec(std::move(codec)) {}

    // A missing file is not an error: it reads as empty and a save creates it.
    static IniFile load(const QString& path, const SingleByteCodec& codec, QString* error = nullptr);
    static IniFile fromText(const QString& text, const SingleByteCodec& codec = SingleByteCodec::windows1252());

    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    QStringList sections() const;
    bool hasSection(const QString& section) const;
    QStringList keys(const QString& section) const; // in file order, first of duplicates only
    bool hasKey(const QString& section, const QString& key) const;

    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // Like GetPrivateProfileInt: a missing or empty value gives def, otherwise the
    // leading decimal number of the value (0 when there is none).
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value) { writeInteger(section, key, value ? 1 : 0); }
    void removeKey(const QString& section, const QString& key);

    QString toText() const; // CR LF line ends
    WriteResult save() const { return saveAs(m_path); }
    WriteResult saveAs(const QString& path) const;

    static int parseProfileInteger(const QString& value);

private:
    struct Line {
        QString raw;
        int sectionIndex = -1; // index into m_sections; -1 before the first header
        bool isHeader = false;
        bool isKey = false;
        QString key;           // trimmed key of a key line
    };
    struct Section {
        QString name;
        int headerLine = -1;
    };

    // Lookups in constant time: the first section of each name, and per section
    // the first line of each key, by case-folded name. Built on first use and
    // dropped by every change of the lines.
    struct Index {
        QHash<QString, int> sections;
        std::vector<QHash<QString, int>> keyLines;
    };

    void parse(const QStringList& lines);
    const Index& index() const;
    void invalidateIndex() { m_index.reset(); }
    int findSection(const QString& section) const;
    int findKeyLine(int sectionIndex, const QString& key) const;
    static QString valueOf(const QString& raw);

    QString m_path;
    SingleByteCodec m_codec = SingleByteCodec::windows1252();
    std::vector<Line> m_lines;
    std::vector<Section> m_sections;
    mutable std::optional<Index> m_index;
};

} // namespace tarvel
