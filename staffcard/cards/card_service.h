#pragma once

#include "staffcard/cards/card_issue.h"
#include "staffcard/common/steps.h"

namespace staffcard {

// The card operations as windows call them: on this desk's reader and database, for the user signed in.
class n_iccard {
public:
    // These two say nothing to the user. of_writecard() gives the card's number.
    std::optional<Card> of_readcard() const { return connect_card_reader()->readcard(gi_port); }
    std::optional<QString> of_writecard(const QString& userid) const {
        return connect_card_reader()->writecard(gi_port, userid);
    }

    // True when the card is issued. Tells the user of a refusal or failure, but not of success.
    bool of_makecard(const CardIssue& issue) const {
        return report_steps(issue_card(sqlca(), *connect_card_reader(), current_user(), issue));
    }
};

}  // namespace staffcard
