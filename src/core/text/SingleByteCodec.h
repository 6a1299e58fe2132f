#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>

namespace tarvel {

// The data and parameter files are written in a Windows single-byte code page.
// Every byte maps to exactly one character and back, including the bytes the code
// page leaves undefined, so fields we never touch are written back unchanged.
class SingleByteCodec {
public:
    // Known names: "Windows-1252" (also "cp1252"), "ISO-8859-1" ("Latin1"), "ISO-8859-15".
    // An unknown name gives Windows-1252 and ok = false.
    static SingleByteCodec forName(const QString& name, bool* ok = nullptr);
    static SingleByteCodec windows1252();

    QString name() const { return m_name; }
    QString decode(const QByteArray& bytes) const;
    QString decode(const char* data, qsizetype size) const;
    QByteArray encode(const QString& text) const; // characters outside the code page become '?'
    void encodeAppend(QStringView text, QByteArray& out) const;

private:
    QString m_name;
    std::array<char16_t, 256> m_toUnicode {};
};

} // namespace tarvel
