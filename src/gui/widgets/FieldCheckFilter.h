#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class QWidget;

namespace tarvel::gui {

// Runs an entry's check when the entry loses the focus to another control of
// its window and when Enter is pressed in it. A check that shows a message
// box moves the focus away; that move does not start the check again.
class FieldCheckFilter : public QObject {
    Q_OBJECT
public:
    using Check = std::function<bool()>;
    explicit FieldCheckFilter(QObject* parent = nullptr) : QObject(parent) {}

    void watch(QWidget* field, Check check);
    bool busy() const { return m_busy; }
    // Runs checks outside the events (a close request) without the focus moves
    // they cause starting further checks.
    bool runGuarded(const Check& check);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool run(QObject* field);

    QHash<QObject*, Check> m_checks;
    bool m_busy = false;
};

} // namespace tarvel::gui
