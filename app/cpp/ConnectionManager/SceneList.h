#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

// The connection manager's copy of the current preset's scene names, index = scene slot.
//
// Threading: every operation may be called from any thread; each runs under the list's own
// mutex, and reads return copies, so a reader never sees a name vector while it is being changed
// (the SDK's scene events may be applied off the GUI thread while the screens read). No operation
// calls out while holding the mutex.
class SceneList : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void append(const QString& name);
    // An index not below the count changes nothing (also for the operations below).
    void removeAt(unsigned int index);
    // "" for an index not below the count.
    QString nameAt(unsigned int index) const;
    // The name at `from` goes to `to`; the names between shift one place towards `from`.
    void move(unsigned int from, unsigned int to);
    void reset(const std::vector<std::string>& names);
    void rename(unsigned int index, const QString& name);
    // A copy of every name.
    std::vector<QString> names() const;

private:
    mutable std::mutex mutex_;
    std::vector<QString> names_;
};
