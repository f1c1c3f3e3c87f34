#pragma once

#include "runtime/window/window.h"

// Windows are opened by class name, so that menus and libraries need not know each other's classes.

using WindowFactory = std::function<std::unique_ptr<Window>()>;

void register_window(const QString& class_name, WindowFactory factory);
// Every class name that opens a window, so that what holds for all windows can be checked of each.
QStringList registered_windows();

template <class W, class... Arguments>
void register_window(const QString& class_name, Arguments... arguments) {
    register_window(class_name, WindowFactory([=] { return std::make_unique<W>(arguments...); }));
}

// A response window returns, with its close value, when it has closed; any other at once, with nothing.
// Throws Error for an unknown class, or when the window cannot open.
std::any open_window(const QString& class_name, std::any parameter = {});
std::any open_window(std::unique_ptr<Window> window, std::any parameter = {});

// For the opener that wants the close value: nothing when the window gave none of that type.
template <class T>
std::optional<T> open_for(const QString& class_name, std::any parameter = {}) {
    const std::any value = open_window(class_name, std::move(parameter));
    const T* given = std::any_cast<T>(&value);
    return given ? std::optional(*given) : std::nullopt;
}

// The first half of opening: the window is built and its open() has run, but nobody shows it yet.
std::unique_ptr<Window> create_window(const QString& class_name, std::any parameter = {});

void window_center(QWidget& window);

// The main frame sets this to take sheets in as tabs.
inline std::function<void(Window&)> present_sheet;
// Tests set this to work a response window in place of the user.
inline std::function<void(Window&)> work_response_window;
