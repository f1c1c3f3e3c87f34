#pragma once

#include "cost/bases/structures.h"
#include "runtime/database/database.h"

// Whom the company deals with, and how a document comes to name one of them.
namespace cost {

struct PartyTable {
    QString table;
    QString code, name, address;
};

inline const PartyTable customer_table{"ba_car_purchase_info", "purchase_No", "purchase_company",
                                       "purchase_place"};

// A kind of counterparty that the company may owe money to.
struct CreditorKind {
    QString choose_type;
    QString caption;
    QString data_object;
    PartyTable master;
};

inline const std::vector<CreditorKind> creditor_kinds{
    {choose_type::fleet,
     "运费结算单位",
     "ddw_car_unit_chedui_query",
     {"ba_car_unit_info", "单位编号", "车属单位", "地址"}},
    {choose_type::parts_supplier,
     "配件采购供货商",
     "dw_car_supplier_info",
     {"ba_car_supplier_info", "id", "supplier", "address"}},
    {choose_type::gas_station,
     "加油费结算单位",
     "dw_car_gasstation_info",
     {"ba_car_gasstation_info", "gas_no", "gas_station", "gas_address"}},
    {choose_type::repair_shop,
     "汽车修理厂",
     "ddw_repair_info_choose",
     {"ba_car_repair_info", "repairid", "repair", "repairaddress"}},
};

struct Party {
    PartyTable master;
    QString code, name, address;
};

// With empty texts when nobody has that code.
Party stored_party(Database& db, const PartyTable& master, const QString& code);

// Those that a code typed by hand may name: customers, or creditors of every kind.
std::vector<Party> parties_with_code(Database& db, bool customers, const QString& code);
// Those of the register that a name, or a code, typed by hand may name.
std::vector<Party> parties_called(Database& db, const PartyTable& master, const QString& name_or_code);
inline std::vector<Party> customers_called(Database& db, const QString& name_or_code) {
    return parties_called(db, customer_table, name_or_code);
}
// Tells the clerk why what he typed into `field` names no single party: nobody has it `by` (编号,
// 名称或编号), or the `named` parties do, each named with its code. `button` is the chooser's, and `list`
// where the parties are filled. False when he dismissed the box with Esc rather than pressing 确定.
bool tell_no_single_party(const QString& field, const QString& party, const QString& by, const QString& typed,
                          const std::vector<Party>& named, const QString& button, const QString& list);

// A register from which a document's party is chosen, through a Chooser.
struct PartyRegister {
    PartyTable master;  // Without an address, where the register has none.
    QString chooser;
    QString party;  // What the clerk calls one: 客户.
    QString list;   // The list over the register, of which a refusal says where it is filled.
    // The code in the chooser's close value; empty for none.
    std::function<QString(const std::any& chosen)> code_of = [](const std::any& chosen) {
        const auto* code = std::any_cast<QString>(&chosen);
        return code ? *code : QString();
    };
};

inline const PartyRegister customer_register{customer_table, "w_company_data_query", "客户",
                                             "ddw_car_purchase"};

// Opens the register's chooser, and gives nothing when that is cancelled.
std::optional<Party> choose_party(const PartyRegister& from);
inline std::optional<Party> choose_customer() {
    return choose_party(customer_register);
}
// The creditors' chooser opens on those whose name or code holds `typed`, when anything is typed.
std::optional<Party> choose_creditor(const QString& typed = {});

// The party whom the clerk means by what he has typed into `field`: the one whose name or code it is, or else
// the one whose name holds it, at once; where several do, the one that he picks from the chooser, which opens
// on them. Nothing when he closes the chooser, or when the text names nobody: that is told, with `button` as
// the way to the whole register, on which the chooser then opens if he has pressed it already, unless he
// closes the box with Esc. Pressed over a text that he has just been told of, the button opens it at once.
std::optional<Party> party_typed(const PartyRegister& from, const QString& field, const QString& typed,
                                 const QString& button, bool by_button = false);

// w_company_data_query, which closes with a customer's code.
void register_customer_chooser();
// w_company_chedui_data_query, which closes with a str_win_open_choose.
void register_creditor_chooser();

}  // namespace cost
