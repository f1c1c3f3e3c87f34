#include "runtime/desktop/long_work.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

#include "runtime/database/database.h"
#include "runtime/desktop/keys_ahead.h"
#include "runtime/desktop/script.h"

namespace {

LongWork* outermost_work = nullptr;
bool is_turning = false;
// How many boxes or windows ask the clerk something in the middle of the outermost work.
int asking_clerk = 0;

// How often the windows are painted while the work goes on.
constexpr qint64 turn_every_ms = 50;

// It goes when the work is done, and not before: neither Esc nor its title bar closes it.
class ProgressWindow : public QDialog {
public:
    explicit ProgressWindow(QWidget* over)
        : QDialog(over, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
        setWindowTitle("请稍候");
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(&told);
        layout->addWidget(&bar);
        bar.setTextVisible(false);
        bar.setMinimumWidth(360);
        told.setObjectName("long_work_told");
        setObjectName("long_work");
    }
    QLabel told;
    QProgressBar bar;

protected:
    void reject() override {}
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

}  // namespace

struct LongWork::Shown {
    QElapsedTimer since;
    qint64 last_turn_ms = 0;
    QPointer<ProgressWindow> window;
    // The window at work, which the progress stands over.
    QPointer<QWidget> over = QApplication::activeWindow();
    Busy busy;
};

LongWork::LongWork(const QString& what, qint64 steps)
    : what_(what), steps_(steps), outermost_(!outermost_work) {
    if (!outermost_) return;
    outermost_work = this;
    shown_ = std::make_unique<Shown>();
    shown_->since.start();
    keys_ahead::hold(true);
}

LongWork::~LongWork() {
    if (!outermost_) return;
    outermost_work = nullptr;
    delete shown_->window.data();
    keys_ahead::hold(false);
}

bool LongWork::wait_for_clerk() {
    if (!outermost_work) return false;
    if (asking_clerk++ == 0) {
        // Held, they would never reach the box, which could then be answered neither by key nor by click.
        keys_ahead::hold(false);
        if (outermost_work->shown_->window) outermost_work->shown_->window->hide();
    }
    return true;
}

void LongWork::resume() {
    if (--asking_clerk > 0 || !outermost_work) return;
    keys_ahead::hold(true);
}

QWidget* LongWork::window_at_work() {
    return outermost_work ? outermost_work->shown_->over.data() : nullptr;
}

bool LongWork::turning() {
    return is_turning;
}

bool LongWork::going_on() {
    return outermost_work != nullptr;
}

void LongWork::step_now(qint64 done) {
    // Inside another work, that one tells how far the whole has come.
    if (!outermost_) {
        if (outermost_work) outermost_work->step_now(-1);
        return;
    }
    // Nor while the clerk is being asked something: the work stands still until he has answered.
    if (is_turning || asking_clerk > 0 || (has_sqlca() && sqlca().in_transaction())) return;
    // Work of a moment runs as it would without: it paints nothing meanwhile, nor lets anything else run.
    const qint64 ms = shown_->since.elapsed();
    if (ms < shown_after_ms ||
        (shown_->window && ms - shown_->last_turn_ms < std::min<qint64>(turn_every_ms, shown_after_ms)))
        return;
    shown_->last_turn_ms = ms;
    if (!shown_->window && ms >= shown_after_ms) {
        shown_->window = new ProgressWindow(shown_->over);
        shown_->window->bar.setRange(0, steps_ > 0 ? 1000 : 0);
    }
    // Back after a box that the work told, where the work goes on.
    if (shown_->window && !shown_->window->isVisible()) shown_->window->show();
    if (ProgressWindow* const window = shown_->window; window && done >= 0) {
        const QLocale locale;
        if (steps_ > 0) {
            window->told.setText(QString("%1……已完成 %2 行，共 %3 行")
                                     .arg(what_, locale.toString(done), locale.toString(steps_)));
            window->bar.setValue(int(std::min<qint64>(1000, done * 1000 / steps_)));
        } else {
            window->told.setText(QString("%1……已完成 %2 行").arg(what_, locale.toString(done)));
        }
    }
    is_turning = true;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    is_turning = false;
}
