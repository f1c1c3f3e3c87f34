/*
 * Turns values into text by a pattern. format() chooses the way by the value's type: numbers
 * follow a picture of # and 0, moments and times follow runs of letters, and anything else gives
 * its plain text. Date patterns first go through expanded_date_format, since format_moment knows
 * only lower-case letters and no bracketed names.
 */
#include "runtime/value/format.h"

namespace {

QString with_thousands(QString digits) {
    // Works from the right and stops before position 0, so "123456" gets one comma and none in
    // front. The text must hold digits only, as a sign would be counted.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, ',');
    return digits;
}

QString format_number(const Decimal& number, const QString& pattern) {
    const QStringList sections = pattern.split(';');
    const bool own_negative = number < 0 && sections.size() > 1;
    // The sections are for positive, negative and zero; a missing one falls back to the first. A
    // negative section of its own shows the sign itself: -5 under "0.00;(0.00)" gives "(5.00)".
    const QString section = sections[own_negative ? 1 : number == 0 && sections.size() > 2 ? 2 : 0];

    const auto is_placeholder = [](QChar c) { return c == '#' || c == '0' || c == ',' || c == '.'; };
    const auto first = std::find_if(section.begin(), section.end(), is_placeholder);
    const auto last = std::find_if_not(first, section.end(), is_placeholder);
    // A section without placeholders is printed as it stands, so an empty third section leaves
    // zero blank.
    if (first == last) return section;
    const QString picture = QStringView(first, last).toString();
    const QString whole_picture = picture.section('.', 0, 0), fraction_picture = picture.section('.', 1);

    const Decimal shown =
        (section.contains('%') ? number * 100 : number).rounded(int(fraction_picture.size()));
    const QString digits = shown.abs().text();
    // The zeros of the picture set the fewest digits: 7 under "000" gives "007".
    QString whole = digits.section('.', 0, 0).rightJustified(whole_picture.count('0'), '0');
    if (whole_picture.contains(',')) whole = with_thousands(whole);
    // A # drops a trailing zero and a 0 keeps it: 1.5 under "0.0#" is rounded to "1.50" and shown
    // as "1.5".
    QString fraction = digits.section('.', 1);
    while (fraction.size() > fraction_picture.count('0') && fraction.endsWith('0')) fraction.chop(1);

    // The sign is taken after rounding, so -0.001 under "0.00" shows no minus.
    return (shown < 0 && !own_negative ? "-" : "") + QStringView(section.begin(), first).toString() + whole +
           (fraction.isEmpty() ? "" : '.' + fraction) + QStringView(last, section.end()).toString();
}

QString format_moment(QDate date, QTime time, const QString& pattern) {
    QString text;
    QChar previous_field;
    for (qsizetype at = 0, length; at < pattern.size(); at += length) {
        const QChar field = pattern[at];
        for (length = 1; at + length < pattern.size() && pattern[at + length] == field;) ++length;
        const auto padded = [&](int number) { return QString::number(number).rightJustified(length, '0'); };
        // An m means minutes after an hour or before ":s", otherwise the month. Separators do not
        // change previous_field, so in "yyyy-mm-dd hh:mm" the second mm still follows h.
        const bool minutes = previous_field == 'h' || pattern.mid(at + length, 2) == ":s";
        switch (field.unicode()) {
            case 'y': text += padded(length > 2 ? date.year() : date.year() % 100); break;
            case 'm': text += padded(minutes ? time.minute() : date.month()); break;
            case 'd': text += padded(date.day()); break;
            case 'h': text += padded(time.hour()); break;
            case 's': text += padded(time.second()); break;
            // Cut or padded on the right: 5 milliseconds give "00" for ff and "005000" for ffffff.
            case 'f': text += time.toString("zzz").leftJustified(length, '0', true); break;
            default: text += QString(length, field); continue;
        }
        previous_field = field;
    }
    return text;
}

}  // namespace

QString yuan(const Decimal& amount) {
    return format(Value(amount.rounded(2)), "#,##0.00");
}

int places_shown(const QString& pattern) {
    const QString positive = pattern.section(';', 0, 0), fraction = positive.section('.', 1);
    // A percent sign adds two places because the number is multiplied by 100: "0.0%" shows 0.125
    // as 12.5%, which is three places of the value.
    return int(fraction.count('0') + fraction.count('#')) + (positive.contains('%') ? 2 : 0);
}

QString expanded_date_format(const QString& pattern) {
    return pattern.toLower()
        .trimmed()
        .replace("[shortdate]", "yyyy-mm-dd")
        .replace("[date]", "yyyy-mm-dd")
        .replace("[longdate]", "yyyy年m月d日")
        .replace("[time]", "hh:mm:ss");
}

QString format(const Value& value, const QString& pattern) {
    if (pattern.isEmpty() || pattern.compare("[general]", Qt::CaseInsensitive) == 0) return value.text();
    if (value.is_number()) return format_number(value.decimal(), pattern);
    if (value.is_moment() || value.type() == Type::time)
        return format_moment(value.date(), value.time(), expanded_date_format(pattern));
    return value.text();
}
