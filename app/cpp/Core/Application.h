#pragma once

#include <QEvent>
#include <QGuiApplication>
#include <QUrl>

#include <functional>
#include <future>
#include <utility>

class SingleInstance;

// The program's application object, with its own single-instance guard (SingleInstance) in place
// of the SingleApplication library, which the platform does not ship. One instance runs per user
// account: constructing a second
// one hands its first "brevik:" URL argument to the running instance and ends the process, before
// anything is logged: with exit code 0 once the running instance confirmed the URL, else with 1
// and a line on standard error that says whether the URL was lost or may still open. The running
// instance emits urlOpened for each URL it reads.
//
// It watches every event of the GUI thread: it logs presses on named objects, turns file-open
// events into urlOpened, runs the GUI-thread task events, and keeps an exception thrown by an
// event handler from ending the event loop.
class Application : public QGuiApplication {
    Q_OBJECT

public:
    // The event type of GUI-thread tasks (in the user event range).
    static constexpr int kTaskEventType = 1100;
    // How long a second instance tries to reach the running one.
    static constexpr int kSingleInstanceTimeoutMs = 1000;

    // A task to run on the GUI thread, posted to the application object as an event. The event
    // queue owns it and deletes it after delivery.
    class TaskAsEventBase : public QEvent {
    public:
        TaskAsEventBase() : QEvent(static_cast<QEvent::Type>(kTaskEventType)) {}
        ~TaskAsEventBase() override;
        // Runs the task; called once, on the GUI thread. Must not throw.
        virtual void run() = 0;
    };

    // A task event that owns one packaged task. An event deleted unrun (the queue is destroyed at
    // shutdown) destroys its task, and the task's future then reports a broken promise.
    template <typename Result> class TaskAsEvent : public TaskAsEventBase {
    public:
        explicit TaskAsEvent(std::packaged_task<Result()> task) : task_(std::move(task)) {}
        // An exception of the callable is stored in the task's future and does not leave run.
        void run() override { task_(); }

    private:
        std::packaged_task<Result()> task_;
    };

    // Runs the callable on the GUI thread, as an event posted to the application object at high
    // event priority: after the current event handler returns, before normal-priority events that
    // are already waiting. Callable from any thread. The future becomes ready when the callable has
    // run, holding its exception if it threw; dropping the future does not cancel the task. A caller
    // on the GUI thread must not wait on the future: the task runs only once it returns to the event
    // loop. Without an application object the task is dropped (broken promise).
    static std::future<void> postToGuiThread(std::function<void()> callable);

    Application(int& argc, char** argv);
    ~Application() override;

    // Delivers the event; an exception from a handler is logged ("Error: ..." or "Unknown error"
    // on the Generic logger) and the event counts as not handled.
    bool notify(QObject* receiver, QEvent* event) override;

    // Opens the "brevik:" URLs of this first instance's own command line, as a later instance's
    // would be: each emits urlOpened once the event loop runs. Call it once urlOpened is connected.
    void openCommandLineUrls();

Q_SIGNALS:
    // The sign-in redirect and other URLs the system opens with the program (GUI thread).
    void urlOpened(QUrl url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openUrl(const QUrl& url);

    SingleInstance* singleInstance_;
};
