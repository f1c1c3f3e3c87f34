#include "runtime/value/text.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "runtime/value/look_alike.h"

namespace {

char16_t folded(char16_t c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

char16_t folded(QChar c) {
    return folded(c.unicode());
}

char16_t folded(char c) {
    return folded(char16_t(static_cast<unsigned char>(c)));
}

template <class View>
std::weak_ordering compare_folded(View a, View b) {
    const auto end_of = [](View text) {
        auto end = text.end();
        while (end != text.begin() && end[-1] == ' ') --end;
        return end;
    };
    return std::lexicographical_compare_three_way(a.begin(), end_of(a), b.begin(), end_of(b),
                                                  [](auto x, auto y) { return folded(x) <=> folded(y); });
}

bool is_in_set(QChar c, QStringView set) {
    const bool negated = set.size() > 1 && set.front() == '^';
    for (qsizetype i = negated; i < set.size(); ++i) {
        const QChar low = set[i];
        if (i + 2 < set.size() && set[i + 1] == '-') i += 2;
        if (folded(c) >= folded(low) && folded(c) <= folded(set[i])) return !negated;
    }
    return negated;
}

// The length of the first element of `pattern` if it matches `c`, otherwise 0.
qsizetype matched_length(QChar c, QStringView pattern) {
    if (pattern.isEmpty()) return 0;
    const qsizetype set_end = pattern.front() == '[' ? pattern.indexOf(']') : -1;
    if (set_end > 1) return is_in_set(c, pattern.sliced(1, set_end - 1)) ? set_end + 1 : 0;
    return pattern.front() == '_' || folded(pattern.front()) == folded(c);
}

}  // namespace

QString half_width(QString text) {
    for (QChar& c : text) {
        if (c >= u'！' && c <= u'～') c = QChar(c.unicode() - u'！' + '!');
        if (c == u'。') c = '.';
    }
    return text;
}

QString without_trailing_blanks(QString text) {
    while (text.endsWith(' ')) text.chop(1);
    return text;
}

bool shows_nothing(char32_t c) {
    return u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

namespace {

// A blank, or the dot or dash between a plate's region and its number, which is no part of the plate.
bool separates_plate(char32_t c) {
    // The middle dots that a plate is printed with, "浙A·10001", those that look like it, and the full stop
    // that a clerk types for that dot, "浙A.10001", in either input method ("浙A。10001").
    static constexpr char32_t dots[] = {'.',    0xb7,   0x387,  0x2022, 0x2024, 0x2027,
                                        0x2219, 0x22c5, 0x3002, 0x30fb, 0xff61, 0xff65};
    return std::ranges::find(dots, c) != std::end(dots) || u_hasBinaryProperty(UChar32(c), UCHAR_DASH) ||
           QChar::isSpace(c);
}

bool is_line_break(char32_t c) {
    return c == '\n' || c == '\r' || c == 0x0b || c == 0x0c || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Without what shows nothing; in a field of one line, a line break (\r\n among them) or a tab as one blank.
QString visible(const QString& text, bool one_line) {
    QString kept;
    kept.reserve(text.size());
    const QList<uint> characters = text.toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (shows_nothing(c)) continue;
        if (one_line && c == '\r' && i + 1 < characters.size() && characters[i + 1] == '\n') continue;
        if (one_line && (is_line_break(c) || c == '\t'))
            kept += ' ';
        else
            kept += QString::fromUcs4(&c, 1);
    }
    return kept;
}

// Full-width letters, digits, signs and the full-width blank as their half-width forms.
QString half_width_letters(QString text) {
    for (QChar& c : text) {
        if (c >= u'！' && c <= u'～') c = QChar(c.unicode() - u'！' + '!');
        if (c == QChar(0x3000)) c = ' ';
    }
    return text;
}

}  // namespace

QString typed_text(const QString& text) {
    return visible(text, true).trimmed();
}

QString typed_lines(const QString& text) {
    return visible(text, false).trimmed();
}

QString code_text(const QString& text, bool is_plate) {
    QString code = half_width_letters(typed_text(text));
    if (!is_plate) return code;
    const QList<uint> characters = code.toUcs4();
    QString plate;
    for (const char32_t c : characters)
        if (!separates_plate(c)) plate += QString::fromUcs4(&c, 1);
    return plate;
}

QString name_key(const QString& text) {
    const QString looks = look_of(visible(text, true));
    // A run of blanks is one blank to the eye, as the full-width and the no-break blank are a blank.
    QString key;
    key.reserve(looks.size());
    for (const QChar c : looks)
        if (!c.isSpace() || key.isEmpty() || !key.back().isSpace()) key += c.isSpace() ? QChar(' ') : c;
    while (!key.isEmpty() && key.back().isSpace()) key.chop(1);
    return key;
}

bool is_same_name(const QString& a, const QString& b) {
    return name_key(a) == name_key(b);
}

std::weak_ordering compare_text(QStringView a, QStringView b) {
    return compare_folded(a, b);
}

std::weak_ordering compare_text(std::string_view utf8_a, std::string_view utf8_b) {
    return compare_folded(utf8_a, utf8_b);
}

namespace {

bool matches_one(QStringView text, QStringView pattern) {
    // Going back only to the latest % is enough, and keeps hostile patterns from taking forever.
    qsizetype t = 0, p = 0, retry_t = 0, retry_p = -1;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '%') {
            retry_p = ++p;
            retry_t = t;
            if (p == pattern.size()) return true;
        } else if (const qsizetype length = matched_length(text[t], pattern.sliced(p))) {
            p += length;
            ++t;
        } else if (retry_p >= 0) {
            p = retry_p;
            t = ++retry_t;
        } else {
            return false;
        }
    }
    return std::all_of(pattern.begin() + p, pattern.end(), [](QChar c) { return c == '%'; });
}

}  // namespace

bool is_like(QStringView text, QStringView pattern) {
    for (qsizetype from = 0;;) {
        const qsizetype apart = pattern.indexOf(pattern_separator, from);
        if (matches_one(text, pattern.sliced(from, (apart < 0 ? pattern.size() : apart) - from))) return true;
        if (apart < 0) return false;
        from = apart + 1;
    }
}

QString any_of_patterns(const QStringList& patterns) {
    return patterns.join(pattern_separator);
}

QString literal_pattern(QStringView text) {
    QString pattern;
    for (const QChar c : text) {
        if (c == pattern_separator) {
            pattern += '_';
            continue;
        }
        const bool is_special = c == '%' || c == '_' || c == '[';
        if (is_special) pattern += '[';
        pattern += c;
        if (is_special) pattern += ']';
    }
    return pattern;
}
