/*
 * Keeps a factory for each class name and takes a window from there through its open() to the
 * screen. open_window runs open() before anything is shown, then either waits for a response
 * window and returns its close value, or leaves the window to Qt and returns an empty any. Names
 * are lower-cased both on registering and on lookup, so their case does not matter.
 */
#include "runtime/window/opening.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>

namespace {

// Built at the first call, so a registration made during static initialisation finds the map
// ready.
QMap<QString, WindowFactory>& factories() {
    static QMap<QString, WindowFactory> factories;
    return factories;
}

std::unique_ptr<Window> construct(const QString& class_name) {
    const WindowFactory factory = factories().value(class_name.toLower());
    if (!factory) throw Error("没有窗口 " + class_name);
    std::unique_ptr<Window> window = factory();
    window->setObjectName(class_name.toLower());
    return window;
}

void show_floating(Window& window) {
    QWidget* opener =
        QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    window.setParent(opener, Qt::Dialog);
    window.resize(static_cast<QWidget&>(window).sizeHint());
    window.on_placing ? window.on_placing() : window_center(window);
    window.show();
    window.activateWindow();
}

void wait_until_closed(Window& window) {
    const Idle idle;
    window.setWindowModality(Qt::ApplicationModal);
    show_floating(window);
    if (work_response_window) return work_response_window(window);
    QEventLoop loop;
    window.on_closed = [&] { loop.quit(); };
    loop.exec(QEventLoop::DialogExec);
    // The handler refers to the loop on this stack, so it must not outlive it.
    window.on_closed = nullptr;
}

// An Error of open() goes to the opener: a window that could not load must not be shown half filled.
void run_open(Window& window, std::any parameter) {
    std::exception_ptr failure;
    // An Error is carried past run_script by hand and thrown again once that has returned.
    run_script([&] {
        try {
            window.run_open(std::move(parameter));
        } catch (const Error&) {
            failure = std::current_exception();
        }
    });
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

void register_window(const QString& class_name, WindowFactory factory) {
    factories()[class_name.toLower()] = std::move(factory);
}

QStringList registered_windows() {
    return factories().keys();
}

std::unique_ptr<Window> create_window(const QString& class_name, std::any parameter) {
    std::unique_ptr<Window> window = construct(class_name);
    run_open(*window, std::move(parameter));
    return window;
}

std::any open_window(const QString& class_name, std::any parameter) {
    return open_window(construct(class_name), std::move(parameter));
}

std::any open_window(std::unique_ptr<Window> window, std::any parameter) {
    assert_user_may_be_asked();
    const NestedScripts nested;
    run_open(*window, std::move(parameter));
    // A window that open() has already closed is never shown; its close value is returned at once.
    if (window->kind() == Window::Kind::response && !window->is_closed()) wait_until_closed(*window);
    if (window->kind() == Window::Kind::response || window->is_closed()) return window->take_close_value();

    // From here closing the window deletes it, no longer the unique_ptr.
    Window& owned_by_qt = *window.release();
    owned_by_qt.setAttribute(Qt::WA_DeleteOnClose);
    // A tab would lie out of reach behind a modal window.
    const bool as_tab =
        owned_by_qt.kind() == Window::Kind::sheet && present_sheet && !QApplication::activeModalWidget();
    as_tab ? present_sheet(owned_by_qt) : show_floating(owned_by_qt);
    return {};
}

// On a free area of 1920 by 1040 at the origin, a window of 800 by 600 goes to (560, 206), 14
// pixels above the middle.
void window_center(QWidget& window) {
    window.move(window.screen()->availableGeometry().center() - window.rect().center() - QPoint(0, 14));
}
