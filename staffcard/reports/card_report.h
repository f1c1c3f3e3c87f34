#pragma once

#include "host/dialogs/rpt_s_column.h"

namespace staffcard {

// What sets one card report apart from the others.
struct CardReport {
    // One way of adding up; a report with a single level has no choice.
    struct Level {
        QString data_object;
        rpt_s_column filter;   // Without columns there is no filter.
        QString print_object;  // Empty when the report itself is printed.
        QString paged_object;  // With one, the user is asked which of the two to print.
    };

    QString class_name;
    QString title;
    // In the order of the kinds "1", "2" ...
    std::vector<Level> levels;
    QString kinds;      // The data object of the kind selector.
    QString tradekind;  // "1" top-ups, "-1" withdrawals.
    rpt_s_column sort;
    int blanks_before_date = 5;
    bool has_own_titles = false;  // Its data objects keep their titles instead of taking the window's.
    bool has_tree = true;         // Without the tree nothing is read until the user asks.
    bool is_for_whole_company = false;
};

const std::vector<CardReport>& card_reports();

}  // namespace staffcard
