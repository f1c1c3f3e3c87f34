#pragma once

#include <QDate>
#include <QWidget>
#include <functional>

// What drops down from a field.

// F4, or Alt+Down.
bool is_drop_down_key(const QKeyEvent& key);

// Above the field where the screen ends below it.
void show_under(QWidget& popup, const QWidget& field);

// Opens at `day`. It has closed by the time `picked` is called.
void show_calendar(QWidget& field, QDate day, const std::function<void(QDate)>& picked);
