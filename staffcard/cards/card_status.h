#pragma once

#include <QString>

// CardStatus, of a card and of its holder.
namespace card_status {

constexpr auto finished = "0";  // Replaced, cancelled or returned.
constexpr auto in_use = "1";
constexpr auto stopped = "2";
constexpr auto lost = "3";

inline bool is_live_code(const QString& code) {
    return code == in_use || code == stopped || code == lost;
}

// Conditions for a WHERE. A holder has at most one live card.
constexpr auto is_live = "CardStatus in ('1', '2', '3')";
constexpr auto is_stopped_or_lost = "CardStatus in ('2', '3')";

}  // namespace card_status
