/*
 * Keeps the find list as one newline-joined text plus the start offset of each line. A search is
 * then a single indexOf over the whole text, and a match offset maps back to its line by binary
 * search. findNext continues from a stored position, which setLines and clear reset to 0.
 */
#include "table/SearchList.h"

#include <algorithm>

namespace tarvel {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

void SearchList::clear()
{
    m_text.clear();
    m_lineStarts.clear();
    m_position = 0;
}

void SearchList::setLines(const QStringList& lines)
{
    clear();
    m_lineStarts.reserve(lines.size());
    qsizetype total = 0;
    // The total length is summed first so the joined text is allocated once.
    for (const QString& l : lines)
        total += l.size() + 1;
    m_text.reserve(total);
    for (const QString& l : lines) {
        m_lineStarts.append(int(m_text.size()));
        m_text += l;
        m_text += QLatin1Char('\n');
    }
}

int SearchList::lineOf(int position) const
{
    const auto it = std::upper_bound(m_lineStarts.cbegin(), m_lineStarts.cend(), position);
    return int(it - m_lineStarts.cbegin()) - 1;
}

int SearchList::findNext(const QString& what, bool matchCase, bool wholeWord)
{
    if (what.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype from = m_position;
    while (from <= m_text.size()) {
        const qsizetype at = m_text.indexOf(what, from, cs);
        if (at < 0)
            return -1;
        const qsizetype end = at + what.size();
        // A boundary is demanded only on a side where the search text itself ends in a word
        // character, so "-5" can match inside "x-5".
        const bool boundedLeft = at == 0 || !isWordChar(m_text.at(at - 1)) || !isWordChar(what.front());
        const bool boundedRight = end >= m_text.size() || !isWordChar(m_text.at(end)) || !isWordChar(what.back());
        if (!wholeWord || (boundedLeft && boundedRight)) {
            // The next search starts after this match, so a match overlapping it is never found.
            m_position = int(end);
            return lineOf(int(at));
        }
        // A rejected whole-word match is retried one character later, so later occurrences are
        // still found.
        from = at + 1;
    }
    return -1;
}

} // namespace tarvel
