#pragma once

#include <QString>

class QWidget;

// A clerk types a Chinese name as its pinyin, and the input method shows the letters in the field ("zhao
// lei") until he picks the word. Those letters are not yet the field's text: nothing takes them in as text,
// and a press or a key that would act on the field while they are there does nothing but say so, leaving them
// to be finished or dropped in the input method.
namespace composing {

// From now on what the input method composes is watched, in every field.
void watch();

// What the input method is composing in the field that has the cursor in `window`, as it shows it; empty
// where nothing is being composed.
QString in(const QWidget& window);

// Whether letters are being composed where the cursor is in `window`; if so, the clerk is told so in passing,
// and the press that asked should not go on. Characters being composed are handed over to the field.
bool holds_up(const QWidget& window);

}  // namespace composing
