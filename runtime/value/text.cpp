#include "runtime/value/text.h"

#include <algorithm>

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

QString typed_text(const QString& text) {
    return text.trimmed();
}

std::weak_ordering compare_text(QStringView a, QStringView b) {
    return compare_folded(a, b);
}

std::weak_ordering compare_text(std::string_view utf8_a, std::string_view utf8_b) {
    return compare_folded(utf8_a, utf8_b);
}

bool is_like(QStringView text, QStringView pattern) {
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

QString literal_pattern(QStringView text) {
    QString pattern;
    for (const QChar c : text) {
        const bool is_special = c == '%' || c == '_' || c == '[';
        if (is_special) pattern += '[';
        pattern += c;
        if (is_special) pattern += ']';
    }
    return pattern;
}
