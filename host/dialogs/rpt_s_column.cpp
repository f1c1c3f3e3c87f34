/*
 * Builds the column list that a filter or sort dialog offers, and narrows it to what the
 * DataWindow has.
 */
#include "host/dialogs/rpt_s_column.h"

#include "host/dialogs/dialogs.h"

rpt_s_column rpt_s_column::all_of(DataWindow* list) {
    rpt_s_column columns{.adw = list};
    if (!list) return columns;
    for (const auto& [column, caption] : captioned_columns(*list)) {
        columns.code << column;
        columns.name << caption;
    }
    return columns;
}

// `adw` must not be null. A code beyond the end of `name` gets an empty caption.
std::vector<std::pair<QString, QString>> rpt_s_column::present() const {
    std::vector<std::pair<QString, QString>> columns;
    for (qsizetype i = 0; i < code.size(); ++i)
        if (adw->object().find(code[i])) columns.emplace_back(code[i], name.value(i));
    return columns;
}
