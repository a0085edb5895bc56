#pragma once

#include <QObject>

// Tells the screens when one cloud request has ended and whether it failed. Pending (both false)
// goes to finished or to failed, once; neither returns to false. A failed request never sets
// `finished`, so the screens watch both.
//
// Threading: GUI thread only. The issuer keeps it as a child (native ownership) and holds it
// through a guarded pointer.
class RequestTracker : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)

public:
    explicit RequestTracker(QObject* parent = nullptr);

    bool finished() const { return finished_; }
    bool failed() const { return failed_; }
    bool completed() const { return finished_ || failed_; }

    // Ends the tracker. A second completion is a fault of the issuer: it is logged on the "Cloud"
    // logger, changes nothing and returns false (it runs inside reply handlers of the event loop,
    // which must never see an exception).
    bool complete(bool failed);

Q_SIGNALS:
    void finishedChanged(bool value);
    void failedChanged(bool value);

private:
    bool finished_ = false;
    bool failed_ = false;
};
