/*
 * Builds a 256-entry table from byte to UTF-16 code unit out of a code-page name, and converts in
 * both directions with it. forName starts from the identity table, which is ISO-8859-1 unchanged,
 * and then overwrites the entries where the other code pages differ. decode looks up each byte in
 * the table, and encode and encodeAppend share one search that finds the byte for each UTF-16
 * unit.
 */
#include "text/SingleByteCodec.h"

namespace tarvel {

namespace {

// 0x80..0x9F of Windows-1252; undefined bytes keep their C1 control code point.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

SingleByteCodec SingleByteCodec::forName(const QString& name, bool* ok)
{
    // The spelling is normalised before matching, so "ISO-8859-15", " iso_8859_15 " and "Latin-9"
    // all reach the same branch.
    const QString n = name.trimmed().toLower().remove(QLatin1Char('-')).remove(QLatin1Char('_'));
    SingleByteCodec c;
    for (int i = 0; i < 256; ++i)
        c.m_toUnicode[i] = char16_t(i);
    if (n == QLatin1String("iso88591") || n == QLatin1String("latin1")) {
        c.m_name = QStringLiteral("ISO-8859-1");
    } else if (n == QLatin1String("iso885915") || n == QLatin1String("latin9")) {
        c.m_name = QStringLiteral("ISO-8859-15");
        c.m_toUnicode[0xA4] = 0x20AC; c.m_toUnicode[0xA6] = 0x0160; c.m_toUnicode[0xA8] = 0x0161;
        c.m_toUnicode[0xB4] = 0x017D; c.m_toUnicode[0xB8] = 0x017E; c.m_toUnicode[0xBC] = 0x0152;
        c.m_toUnicode[0xBD] = 0x0153; c.m_toUnicode[0xBE] = 0x0178;
    } else {
        // An empty name is taken as Windows-1252 with ok true; any other unmatched name also gives
        // Windows-1252, but with ok false.
        const bool known = n.isEmpty() || n == QLatin1String("windows1252") || n == QLatin1String("cp1252");
        if (ok)
            *ok = known;
        c.m_name = QStringLiteral("Windows-1252");
        for (int i = 0; i < 32; ++i)
            c.m_toUnicode[0x80 + i] = kCp1252High[i];
        return c;
    }
    if (ok)
        *ok = true;
    return c;
}

SingleByteCodec SingleByteCodec::windows1252()
{
    return forName(QStringLiteral("Windows-1252"));
}

QString SingleByteCodec::decode(const QByteArray& bytes) const
{
    return decode(bytes.constData(), bytes.size());
}

QString SingleByteCodec::decode(const char* data, qsizetype size) const
{
    QString out(size, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = QChar(m_toUnicode[static_cast<unsigned char>(data[i])]);
    return out;
}

namespace {

char encodeOne(const std::array<char16_t, 256>& table, char16_t u)
{
    // Bytes below 0x80 map to themselves in every table built here, and a code point below 0x100
    // whose own byte still maps to itself needs no search.
    if (u < 0x80 || (u < 0x100 && table[u] == u))
        return char(u);
    // Otherwise the high half is searched. In ISO-8859-15, U+20AC is found at 0xA4, while U+00A4
    // fails the shortcut (table[0xA4] is 0x20AC), matches no entry and becomes '?'.
    for (int k = 0x80; k < 256; ++k)
        if (table[k] == u)
            return char(k);
    return '?';
}

} // namespace

QByteArray SingleByteCodec::encode(const QString& text) const
{
    QByteArray out;
    // One byte comes out per UTF-16 unit, so this reserve is exact.
    out.reserve(text.size());
    encodeAppend(text, out);
    return out;
}

void SingleByteCodec::encodeAppend(QStringView text, QByteArray& out) const
{
    for (const QChar c : text)
        out.append(encodeOne(m_toUnicode, c.unicode()));
}

} // namespace tarvel
