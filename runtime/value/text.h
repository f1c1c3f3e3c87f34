#pragma once

#include <QString>
#include <compare>
#include <string_view>

// Digits and signs typed with a Chinese input method still on ("１２。５") as plain ASCII.
QString half_width(QString text);

QString without_trailing_blanks(QString text);

// Whether a character shows nothing at all, wherever it stands, by Unicode's own property of those that a
// text may carry unseen (Default_Ignorable_Code_Point): the zero-width space and joiners, the word joiner,
// the soft hyphen, a byte-order mark and the other format characters, the fillers of Hangul, and the
// variation selectors that a chat window puts after a character ("李军" followed by U+FE0F). Text copied from
// a web page or a chat window carries them unseen.
bool shows_nothing(char32_t c);

// Typed text as it is taken in: without the characters that show nothing, wherever they stand, and without
// the blanks at either end, the full-width one of a Chinese input method and a pasted no-break space among
// them, none of which a list shows. A line break or tab pasted into a one-line field is the blank that it
// shows as. A name pasted as "␣李军" or "李军" followed by a zero-width space is the 李军 that the lists
// show, and is checked as that.
QString typed_text(const QString& text);
// The same for a field of several lines, which keeps its line breaks and tabs.
QString typed_lines(const QString& text);
// A code (a number, a plate, a card) as it is stored: typed text with the full-width letters, digits, signs
// and blanks of a Chinese input method as their half-width forms, and for a plate without blanks inside, nor
// the dot or dash that is printed between its region and its number: "浙Ａ 10001", "浙A·10001", "浙A・10001",
// "浙A.10001" and "浙A-10001" are 浙A10001.
QString code_text(const QString& text, bool is_plate = false);

// What tells one name or code from another to a clerk's eye, for the checks that keep them apart: the text as
// it would be taken in, as it looks (look_of: full-width forms, compatibility ideographs and case folded
// away, a letter of another script as the letter of ours that it looks like), without trailing blanks. Older
// books may hold any of these forms. A run of blanks is one blank. A blank before a name is kept: a list
// shows it.
QString name_key(const QString& text);
// Whether two names or codes are the same to a clerk's eye.
bool is_same_name(const QString& a, const QString& b);

// The order of text everywhere in the system: ASCII case and trailing blanks do not count.
std::weak_ordering compare_text(QStringView a, QStringView b);
std::weak_ordering compare_text(std::string_view utf8_a, std::string_view utf8_b);

// LIKE, ignoring ASCII case: % is any text, _ any character, [a-c] and [^a-c] a set.
// A "[" that opens no set stands for itself. A pattern may be several, apart by `pattern_separator`
// (any_of_patterns), and matches what any of them matches; so does LIKE in SQL on both databases.
bool is_like(QStringView text, QStringView pattern);
// Several patterns as one, for a criterion that finds a name in each spelling that the books hold of it.
// Nobody types the separator, a control character: a text is made a pattern only through literal_pattern
// or as a criterion takes it in, and both put `_` in its place.
constexpr QChar pattern_separator(0x1f);
QString any_of_patterns(const QStringList& patterns);
// The pattern that matches just `text`: its %, _ and [ stand for themselves (and the separator of patterns
// for any character).
QString literal_pattern(QStringView text);
