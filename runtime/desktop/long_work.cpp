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
    if (is_turning || (has_sqlca() && sqlca().in_transaction())) return;
    // Work of a moment runs as it would without: it paints nothing meanwhile, nor lets anything else run.
    const qint64 ms = shown_->since.elapsed();
    if (ms < shown_after_ms ||
        (shown_->window && ms - shown_->last_turn_ms < std::min<qint64>(turn_every_ms, shown_after_ms)))
        return;
    shown_->last_turn_ms = ms;
    if (!shown_->window && ms >= shown_after_ms) {
        shown_->window = new ProgressWindow(QApplication::activeWindow());
        shown_->window->bar.setRange(0, steps_ > 0 ? 1000 : 0);
        shown_->window->show();
    }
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
