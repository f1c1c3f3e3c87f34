#include "cost/parties/parties.h"

#include "host/lists/empty_lists.h"
#include "host/templates/chooser.h"
#include "runtime/desktop/messages.h"
#include "runtime/window/opening.h"

namespace cost {

namespace {

Party party_in(const PartyTable& master, const Record& row) {
    return {master, row[master.code].text(), row[master.name].text(), row[master.address].text()};
}

QString with_code(const PartyTable& master) {
    return "select * from " + master.table + " where " + master.code + " = ?";
}

}  // namespace

Party stored_party(Database& db, const PartyTable& master, const QString& code) {
    const auto row = db.one_row(with_code(master), {code}).record;
    return row ? party_in(master, *row) : Party{master};
}

std::vector<Party> parties_with_code(Database& db, bool customers, const QString& code) {
    std::vector<PartyTable> masters{customer_table};
    if (!customers) {
        masters.clear();
        for (const CreditorKind& kind : creditor_kinds) masters.push_back(kind.master);
    }
    std::vector<Party> parties;
    for (const PartyTable& master : masters)
        for (const Record& row : db.query(with_code(master), {code}))
            parties.push_back(party_in(master, row));
    return parties;
}

std::vector<Party> customers_called(Database& db, const QString& name_or_code) {
    const PartyTable& master = customer_table;
    std::vector<Party> customers;
    for (const Record& row : db.query("select * from " + master.table + " where " + master.name + " = ? or " +
                                          master.code + " = ? order by " + master.code,
                                      {name_or_code, name_or_code}))
        customers.push_back(party_in(master, row));
    return customers;
}

void tell_no_single_party(const QString& field, const QString& party, const QString& by, const QString& typed,
                          size_t named, const QString& button, const QString& list) {
    tell("输入有误",
         field + "：" +
             (named == 0 ? "没有" + by + "为 " + typed + " 的" + party
                         : QString("%1为 %2 的%3有 %4 个").arg(by, typed, party).arg(named)) +
             "，请按 " + button + " 从列表中选择" + where_list_is_filled(sqlca(), list, party),
         Icon::exclamation);
}

std::optional<Party> choose_customer(const QString& typed) {
    const QString code = open_for<QString>("w_company_data_query", TypedSearch{typed}).value_or("");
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
