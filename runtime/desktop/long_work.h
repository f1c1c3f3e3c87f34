#pragma once

#include <QString>
#include <memory>

class QWidget;

// Work that takes more than a moment (an export, a big retrieval, a report over years) shows how far it has
// come and keeps the windows painted. For as long as a LongWork lives, the program shows the waiting
// pointer; once it has taken longer than `shown_after_ms`, a small window over the others tells what is being
// done and how far it has come, and from then on, a few times a second, the event loop turns at a step, so
// that every window paints. Nothing typed or clicked meanwhile acts on the half-done windows: the keys and
// clicks wait, in the order made, and go on after the work where they were made (`keys_ahead`), and no
// window's action starts meanwhile (`turning`). Work inside a transaction steps without turning: nothing else
// may run there. A LongWork made while another lives tells its steps inside that one.
class LongWork {
public:
    // `what` as the progress tells it ("正在导出"); `steps` how many there are, or 0 where that is not known
    // beforehand, as rows being read.
    explicit LongWork(const QString& what, qint64 steps = 0);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // `done` of the steps are done. Cheap enough for every row.
    void step(qint64 done) {
        if (++calls_ % 64 == 0) step_now(done);
    }

    // Whether the event loop is turning for a long work, when nothing may start an action.
    static bool turning();
    // Whether a long work is going on.
    static bool going_on();

    // While the clerk is asked something in the middle of the work (a box that it tells, a file dialog, a
    // window that waits for his answer: `Idle`), his keys and clicks go to what asks him, and the progress
    // stands aside; the keys that he had typed ahead wait beside a box as they do beside any other. Whether a
    // work waits so, which `resume` then ends.
    static bool wait_for_clerk();
    static void resume();
    // The window that was active as the outermost work began, which a box that the work tells interrupts
    // rather than its progress; none where no work goes on.
    static QWidget* window_at_work();

    // After how long the progress shows: half a second, where a clerk begins to wonder.
    static inline int shown_after_ms = 500;

private:
    void step_now(qint64 done);
    struct Shown;
    QString what_;
    qint64 steps_;
    qint64 calls_ = 0;
    bool outermost_;
    std::unique_ptr<Shown> shown_;
};
