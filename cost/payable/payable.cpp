/*
 * Registers the windows of four payable ledgers: freight, fuel, parts and repair. Each ledger gets
 * a note with discounts and a list, and the list opens its note through the class name in
 * note_window, so that text has to match the name registered just before it. Fuel, parts and
 * repair also get a plain note on the same ledger. The freight detail list is a window of its own
 * and goes straight to register_window.
 */
#include "cost/payable/payable.h"

#include "cost/settlement/note_list.h"
#include "cost/settlement/settlement_note.h"
#include "host/words/bills.h"

namespace cost {

namespace {

using Deletion = NoteListKind::Deletion;

// The three choices leave offers_all false, so FinanceList removes the first entry of the box;
// leaving the box empty then stands for all.
const PartyChoice fleets{"所属车队", "ba_car_unit_info", "车属单位"};
const PartyChoice gas_stations{"加油站", "ba_car_gasstation_info", "gas_station"};
const PartyChoice repair_shops{"供应商", "ba_car_repair_info", "repair"};

// FinanceList's constructor sets up the search by days, 结算单号 and fleet before the closing buttons
// are added here.
class w_car_cw_yf_yunfei_detail_list : public FinanceList {
public:
    w_car_cw_yf_yunfei_detail_list()
        : FinanceList("应付费用列表", "dw_car_cw_yf_yunfei_detail_list", "结算单号", fleets) {
        add_closing_buttons("关闭");
    }
};

}  // namespace

void register_payable_windows() {
    register_discount_note("w_finance_payable_main", freight_payable_ledger);
    register_toolbar_note();
    register_note_list("w_finance_payable_list", {.ledger = freight_payable_ledger,
                                                  .note_window = "w_finance_payable_main",
                                                  .parties = fleets,
                                                  .modify_refusal = "单据已审核不允许修改"});

    register_discount_note("w_gas_payable_main_new", fuel_ledger);
    // Shares fuel_ledger with the discount note above, so both name the same header and line
    // tables and the same number prefix, JY.
    register_plain_note("w_gas_payable_main", {fuel_ledger, "加油站", bill_type::fuel_payable});
    register_note_list("w_gas_payable_list", {.ledger = fuel_ledger,
                                              .note_window = "w_gas_payable_main_new",
                                              .parties = gas_stations,
                                              .deletion = Deletion::not_offered});

    register_discount_note("w_partssale_payable_main_new", parts_ledger);
    register_plain_note("w_partssale_payable_main", {parts_ledger, "供应商", bill_type::parts_payable});
    // Of the four lists only this one sets prints; fields left out here keep the defaults of
    // NoteListKind.
    register_note_list("w_partssale_payable_list", {.ledger = parts_ledger,
                                                    .note_window = "w_partssale_payable_main_new",
                                                    .parties = repair_shops,
                                                    .deletion = Deletion::asks_first,
                                                    .prints = true,
                                                    .sets_close_apart = false});

    register_discount_note("w_repair_payable_main_new", repair_ledger);
    register_plain_note("w_repair_payable_main", {repair_ledger, "维修厂", bill_type::repair_payable});
    register_note_list("w_repair_payable_list", {.ledger = repair_ledger,
                                                 .note_window = "w_repair_payable_main_new",
                                                 .parties = repair_shops,
                                                 .deletion = Deletion::asks_first,
                                                 .sets_close_apart = false});

    register_window<w_car_cw_yf_yunfei_detail_list>("w_car_cw_yf_yunfei_detail_list");
}

}  // namespace cost
