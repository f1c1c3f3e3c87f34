#pragma once

#include "host/templates/list_window.h"

namespace cost {

// The counterparties that a list offers to search for.
struct PartyChoice {
    QString caption;
    QString table;
    QString column;
    bool offers_all = false;  // As an entry "全部"; an empty box means all anyway.
};

// A list of notes or bills, searched by days, number and counterparty.
class FinanceList : public w_base_template_basic_list {
protected:
    FinanceList(const QString& title, const QString& data_object, const QString& number_caption,
                const PartyChoice& parties)
        : w_base_template_basic_list(title, data_object) {
        criteria.add_date_range("日期从");
        criteria.add_text(number_caption);
        QComboBox& ddlb_1 =
            criteria.add_choice(parties.caption, distinct_values(parties.table, parties.column));
        if (!parties.offers_all) ddlb_1.removeItem(0);
    }
};

}  // namespace cost
