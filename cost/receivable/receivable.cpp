/*
 * Registers the windows for what customers owe, all on freight_receivable_ledger: a note with
 * discounts, a plain note, a list of notes and a list of freight bills. The list of notes leads to
 * the discount note, while the freight list opens the plain one, to add or to show.
 */
#include "cost/receivable/receivable.h"

#include "cost/settlement/note_list.h"
#include "cost/settlement/settlement_note.h"

namespace cost {

namespace {

// With offers_all set, FinanceList keeps the box's first entry, 全部. Only the caption differs
// between the two lists.
PartyChoice customers(const QString& caption) {
    return {caption, "ba_car_purchase_info", "purchase_company", true};
}

// Its toolbar is only for looking; the two events that lead to a note have no button.
class w_car_cw_ys_yunfei_detail_list : public FinanceList {
public:
    w_car_cw_ys_yunfei_detail_list()
        : FinanceList("应收运费列表", "dw_car_cw_ys_yunfei_detail_list", "业务单号", customers("公司名称")) {
        add_closing_buttons("关闭");
    }

private:
    void ue_add() override {
        open_and_reread("w_finance_receivable_main", s_open{.s_event = open_mode::add});
    }

    // Without a current row there is no number to pass on as ywcode, so the clerk is told and
    // nothing opens.
    void ue_check() override {
        if (!dw_report.current()) return tell("提示", "没有单据！");
        open_window("w_finance_receivable_main", s_open{.s_event = open_mode::show, .ywcode = number()});
    }
};

}  // namespace

void register_receivable_windows() {
    register_discount_note("w_finance_receivable_main2", freight_receivable_ledger);
    register_plain_note("w_finance_receivable_main", {freight_receivable_ledger, "往来单位"});
    register_note_list("w_finance_receivable_list", {.ledger = freight_receivable_ledger,
                                                     .note_window = "w_finance_receivable_main2",
                                                     .parties = customers("往来单位")});
    register_window<w_car_cw_ys_yunfei_detail_list>("w_car_cw_ys_yunfei_detail_list");
}

}  // namespace cost
