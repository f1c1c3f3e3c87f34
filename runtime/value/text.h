#pragma once

#include <QString>
#include <compare>
#include <string_view>

// Digits and signs typed with a Chinese input method still on ("１２。５") as plain ASCII.
QString half_width(QString text);

QString without_trailing_blanks(QString text);

// Typed text as it is taken in: without the blanks at either end, the full-width one of a Chinese input
// method and a pasted no-break space among them, none of which a list shows. A name pasted as "␣李军" is the
// 李军 that the lists show, and is checked as that.
QString typed_text(const QString& text);

// The order of text everywhere in the system: ASCII case and trailing blanks do not count.
std::weak_ordering compare_text(QStringView a, QStringView b);
std::weak_ordering compare_text(std::string_view utf8_a, std::string_view utf8_b);

// LIKE, ignoring ASCII case: % is any text, _ any character, [a-c] and [^a-c] a set.
// A "[" that opens no set stands for itself.
bool is_like(QStringView text, QStringView pattern);
// The pattern that matches just `text`: its %, _ and [ stand for themselves.
QString literal_pattern(QStringView text);
