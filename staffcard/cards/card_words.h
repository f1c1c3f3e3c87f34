#pragma once

// What the ledger and the log store. The reports select on these words, so they cannot be changed.

// Type and Note of a ledger row. A Type above 0 puts money on the card.
namespace movement {

struct Kind {
    int type;
    const char* note;
};

constexpr Kind top_up{1, "充值"};
constexpr Kind top_up_to_total{2, "总额充值"};
constexpr Kind withdrawal{-1, "取款"};
constexpr Kind pre_charge{1, "预充值"};
constexpr Kind carried_over{3, "老卡转入值"};
constexpr Kind deposit_refund{-2, "退押金"};
constexpr Kind balance_refund{-3, "退余额"};
// A cancellation shares the withdrawal's Type, but stores the balances that it writes off negated.
constexpr Kind cancelled_with_card{-1, "退卡"};
constexpr Kind cancelled_without_card{-1, "无卡注销"};

}  // namespace movement

// OperStatus of a log row.
namespace card_operation {

constexpr auto issued = "发卡";
constexpr auto lost = "挂失";
constexpr auto loss_lifted = "解锁挂失";
constexpr auto stopped = "停用";
constexpr auto stop_lifted = "解锁停用";
constexpr auto cancelled = "注销卡";
constexpr auto returned = "退卡";  // Also the card's backstatus.

}  // namespace card_operation
