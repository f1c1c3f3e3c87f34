/*
 * Checks how f_amount_upper spells amounts: neighbouring empty places share one 零, as in 1005.60,
 * and 整 closes whole amounts only.
 */
#include "host/words/amount_in_words.h"

#include "tests/support/office.h"

TEST(AmountsInWords, HaveOneZeroForEachGap) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "零元整"},
        {"0.05", "伍分"},
        {"1005.60", "壹仟零伍元陆角"},
        {"-10.07", "负壹拾元零柒分"},
        {"100200030", "壹亿零贰拾万零叁拾元整"},
    };
    for (const auto& [amount, words] : cases) EXPECT_EQ(f_amount_upper(to_decimal(amount)), words);
}
