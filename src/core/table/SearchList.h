#pragma once

#include <QString>
#include <QStringList>

namespace tarvel {

// `DummyList`: one line per table row ("ComNo,FName") that Find searches, and
// the position where the next search continues.
class SearchList {
public:
    void clear();
    void setLines(const QStringList& lines);
    const QString& text() const { return m_text; }
    int lineCount() const { return int(m_lineStarts.size()); }

    // Opening the find dialog starts from the top again.
    void restart() { m_position = 0; }
    int position() const { return m_position; }

    // Searches from the position to the end. Found: the line of the match
    // (0-based) and the position moves behind it. Not found: -1, position kept.
    int findNext(const QString& what, bool matchCase, bool wholeWord);

private:
    int lineOf(int position) const;

    QString m_text;
    QList<int> m_lineStarts;
    int m_position = 0;
};

} // namespace tarvel
