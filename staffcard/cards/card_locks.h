#pragma once

#include "staffcard/cards/card_books.h"
#include "staffcard/cards/card_status.h"

namespace staffcard {

// A way of taking a card out of use for a while. Its balances stay on it.
struct CardLock {
    struct Change {
        const char* date_column;
        const char* operation;
        const char* failure_text;
    };

    const char* status;
    Change lock;
    Change unlock;
};

constexpr CardLock card_loss{card_status::lost,
                             {"lockdate", card_operation::lost, "挂失卡失败!"},
                             {"unlockdate", card_operation::loss_lifted, "解锁挂失卡失败!"}};
constexpr CardLock card_stop{card_status::stopped,
                             {"stopdate", card_operation::stopped, "停用卡失败!"},
                             {"unstopdate", card_operation::stop_lifted, "解锁停用卡失败!"}};

enum class Locking { lock = 1, unlock = 2 };

// Without a card or a holder there is nothing to do, which counts as done.
Outcome change_lock(Database& db, const CardLock& kind, Locking what, const Value& card_id,
                    const QString& userid, const QString& operator_name);

}  // namespace staffcard
