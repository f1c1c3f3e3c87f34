/*
 * Spells an amount in Chinese capital numerals, splitting it into yuan, jiao and fen and wording
 * the yuan recursively.
 */
#include "host/words/amount_in_words.h"

namespace {

QString digit(qint64 number) {
    return QString("零壹贰叁肆伍陆柒捌玖").at(number);
}

QString whole_number(qint64 number) {
    constexpr std::pair<qint64, const char*> units[] = {
        {100'000'000, "亿"}, {10'000, "万"}, {1000, "仟"}, {100, "佰"}, {10, "拾"}};
    // Largest unit first: 1005 gives 壹仟, and its rest 5, being below 100, gets 零 before 伍. For
    // 100050 the count before 万 is itself worded, giving 壹拾万零伍拾.
    for (const auto& [size, name] : units) {
        if (number < size) continue;
        const qint64 rest = number % size;
        return whole_number(number / size) + name +
               (rest == 0 ? "" : (rest < size / 10 ? "零" : "") + whole_number(rest));
    }
    return digit(number);
}

}  // namespace

QString f_amount_upper(const Decimal& amount) {
    const qint64 all_fen = amount.abs().units(2), yuan = all_fen / 100, jiao = all_fen / 10 % 10,
                 fen = all_fen % 10;
    QString words = amount.units(2) < 0 ? "负" : "";
    if (yuan > 0 || all_fen == 0) words += whole_number(yuan) + "元";
    if (jiao > 0) words += digit(jiao) + "角";
    // 1.05 becomes 壹元零伍分, but 0.05 just 伍分.
    if (fen > 0) words += (jiao == 0 && yuan > 0 ? "零" : "") + digit(fen) + "分";
    return jiao == 0 && fen == 0 ? words + "整" : words;
}
