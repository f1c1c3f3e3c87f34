// Preloaded into a Qt program, this ends it as soon as its first window has been painted.

#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>

namespace {

class PaintWatcher : public QObject {
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, [] { _exit(0); });
        return false;
    }
};

void watch() {
    qApp->installEventFilter(new PaintWatcher);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(watch)
