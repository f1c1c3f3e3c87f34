#include "cost/parties/parties.h"

#include "runtime/window/opening.h"

namespace cost {

Party stored_party(Database& db, const PartyTable& master, const QString& code) {
    const auto row =
        db.one_row("select * from " + master.table + " where " + master.code + " = ?", {code}).record;
    if (!row) return {master};
    return {master, (*row)[master.code].text(), (*row)[master.name].text(), (*row)[master.address].text()};
}

std::optional<Party> choose_customer() {
    const QString code = open_for<QString>("w_company_data_query").value_or("");
    if (code.isEmpty()) return {};
    return stored_party(sqlca(), customer_table, code);
}

std::optional<Party> choose_creditor() {
    const auto chosen = open_for<str_win_open_choose>("w_company_chedui_data_query");
    if (!chosen || chosen->is_chepai.isEmpty()) return {};
    const auto kind = std::ranges::find(creditor_kinds, chosen->is_choosetype, &CreditorKind::choose_type);
    return stored_party(sqlca(), kind->master, chosen->is_chepai);
}

}  // namespace cost
