#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace tarvel::gui {

// Two small arrow buttons beside an entry that step its number within a range
// and write it back into the entry. The entry keeps its free text, so typed
// input is checked by the window's own field check, not by the arrows.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit* buddy, int minimum, int maximum, int step = 1, QWidget* parent = nullptr);

    int position() const { return m_position; }
    // Takes a value (kept in range) without touching the entry.
    void setPosition(int value);
    // How the position is shown in the entry (the multiplier shows value / 100).
    void setFormatter(std::function<QString(int)> formatter) { m_formatter = std::move(formatter); }
    // A new range; the position is kept within it.
    void setRange(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    void stepBy(int steps);

Q_SIGNALS:
    void stepped(int position);

protected:
    void changeEvent(QEvent* event) override;

private:
    QLineEdit* m_buddy;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_minimum, m_maximum, m_step;
    int m_position;
    std::function<QString(int)> m_formatter;
};

} // namespace tarvel::gui
