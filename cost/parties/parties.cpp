#include "cost/parties/parties.h"

#include "host/lists/empty_lists.h"
#include "host/templates/chooser.h"
#include "runtime/desktop/messages.h"
#include "runtime/value/text.h"
#include "runtime/window/opening.h"

namespace cost {

namespace {

Party party_in(const PartyTable& master, const Record& row) {
    return {master, row[master.code].text(), row[master.name].text(),
            master.address.isEmpty() ? QString() : row[master.address].text()};
}

QString with_code(const PartyTable& master) {
    return "select * from " + master.table + " where " + master.code + " = ?";
}

// The parties of `masters` whose code, or name too, looks like what was typed by hand (is_same_name): just
// that, or what older books may hold in another form, as Ｋ００１ for K001, a name with a character that
// shows nothing, or a code with a Cyrillic К. Where two look alike, both are named, even where one of them
// holds just what was typed: a clerk who pastes the Cyrillic К001 sees K001, and takes the customer that he
// sees from the list, not the look-alike that his paste happens to spell.
std::vector<Party> parties_typed(Database& db, const std::vector<PartyTable>& masters, bool by_name_too,
                                 const QString& typed) {
    std::vector<Party> parties;
    for (const PartyTable& master : masters)
        for (const Record& row : db.query("select * from " + master.table + " order by " + master.code))
            if (is_same_name(row[master.code].text(), typed) ||
                (by_name_too && is_same_name(row[master.name].text(), typed)))
                parties.push_back(party_in(master, row));
    return parties;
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
    return parties_typed(db, masters, false, code);
}

std::vector<Party> parties_called(Database& db, const PartyTable& master, const QString& name_or_code) {
    return parties_typed(db, {master}, true, name_or_code);
}

bool tell_no_single_party(const QString& field, const QString& party, const QString& by, const QString& typed,
                          const std::vector<Party>& named, const QString& button, const QString& list) {
    // Each by its code, which tells apart what looks alike, as a drop-down lists two of one name.
    QStringList each;
    for (const Party& one : named) each << one.name + '(' + one.code + ')';
    return tell_before({"输入有误",
                        field + "：" +
                            (named.empty() ? "没有" + by + "为 " + typed + " 的" + party
                                           : QString("%1为 %2 的%3有 %4 个：%5")
                                                 .arg(by, typed, party)
                                                 .arg(named.size())
                                                 .arg(each.join("、"))) +
                            "，请按 " + button + " 从列表中选择" + where_list_is_filled(sqlca(), list, party),
                        Icon::exclamation});
}

namespace {

std::optional<Party> party_chosen(const PartyRegister& from, const std::any& chosen) {
    const QString code = from.code_of(chosen);
    if (code.isEmpty()) return {};
    Party party = stored_party(sqlca(), from.master, code);
    // Another desk may have deleted the row while the chooser showed it: nobody is taken, and what the clerk
    // typed stays to be chosen again.
    if (party.code.isEmpty()) {
        tell("提示", "编号为 " + code + " 的" + from.party + "已在别处被删除，请重新选择", Icon::exclamation);
        return {};
    }
    return party;
}

}  // namespace

std::optional<Party> choose_party(const PartyRegister& from) {
    return party_chosen(from, open_window(from.chooser));
}

std::optional<Party> party_typed(const PartyRegister& from, const QString& field, const QString& typed,
                                 const QString& button, bool by_button) {
    // The button pressed over a text that the clerk has just been told names nobody opens the list at once.
    static QString told_of;
    const QString asked = from.chooser + '\n' + typed;
    if (by_button && std::exchange(told_of, {}) == asked) return choose_party(from);
    const std::vector<Party> named = parties_called(sqlca(), from.master, typed);
    if (named.size() == 1) return named.front();
    QStringList codes;
    for (const Party& party : named) codes.append(party.code);
    const std::any chosen = open_window(from.chooser, TypedSearch{typed, codes});
    if (!std::any_cast<FoundNothing>(&chosen)) return party_chosen(from, chosen);
    // Dismissed, the box leads to no list: Esc is for going back to the text. Either way the clerk has been
    // told of this text, and the list left without a choice opens at once at the next press.
    const bool answered = tell_no_single_party(field, from.party, "名称或编号", typed, {}, button, from.list);
    told_of = asked;
    if (answered && by_button) return choose_party(from);
    return std::nullopt;
}

std::optional<Party> choose_creditor(const QString& typed) {
    const auto chosen = open_for<str_win_open_choose>("w_company_chedui_data_query", typed);
    if (!chosen || chosen->is_chepai.isEmpty()) return {};
    const auto kind = std::ranges::find(creditor_kinds, chosen->is_choosetype, &CreditorKind::choose_type);
    return stored_party(sqlca(), kind->master, chosen->is_chepai);
}

}  // namespace cost
