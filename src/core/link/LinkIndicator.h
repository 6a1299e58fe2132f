#pragma once

#include <QObject>
#include <QTimer>

namespace tarvel {

class Clock;

// The tool bar's link picture: 0 no link, 1 good, 2 exchanging. Every exchange
// shows 2 and restarts the 300 ms timer; when the timer runs out after a good
// exchange the picture turns to 1. The timer is kept on the link's clock, so a
// manual clock drives it in tests; in the program an event-loop timer calls
// onTimer() when the time is up.
class LinkIndicator : public QObject {
    Q_OBJECT
public:
    enum Image { NoLink = 0, Good = 1, Exchanging = 2 };
    static constexpr int kTimerMs = 300;

    explicit LinkIndicator(Clock& clock, QObject* parent = nullptr);

    int image() const { return m_image; }
    bool timerActive() const { return m_timerActive; }
    qint64 timerDueMs() const { return m_dueMs; }

    void beginExchange();   // image 2, timer restarted
    void exchangeFailed();  // image 0, timer off
    void showExchanging();  // image 2 without touching the timer (the key pad's display read)
    void showGood();        // image 1 at once (the key pad after a good display read)
    void showNoLink();      // image 0 and the timer off, e.g. when the port cannot be opened
    // The timer's tick: image 1 and the timer off once it is due; otherwise it
    // waits on for the rest. Returns whether it fired.
    bool onTimer();

Q_SIGNALS:
    // Emitted at once on every change, so the picture can be repainted before an exchange blocks.
    void imageChanged(int image);

private:
    void setImage(int image);
    void stopTimer();

    Clock& m_clock;
    int m_image = NoLink;
    bool m_timerActive = false;
    qint64 m_dueMs = 0;
    QTimer m_eventTimer;
};

} // namespace tarvel
