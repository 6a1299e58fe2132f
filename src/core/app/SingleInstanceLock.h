#pragma once

#include <QString>

namespace tarvel {

// Only one desktop program runs per user: a lock on a file in the user's
// runtime folder, released by the system however the process ends.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(QString lockPath = defaultPath());
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // False when another process holds the lock.
    bool tryLock();
    bool isLocked() const { return m_fd >= 0; }
    void release();

    static QString defaultPath();

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace tarvel
