#include "cost/settlement/settlement_note.h"

#include "runtime/window/opening.h"

namespace cost {

SettlementNote::SettlementNote(const Ledger& kind, NoteStyle style, const QString& party_caption)
    : DocumentWindow(kind.title, kind.data_object("main")),
      ledger(kind),
      side(ledger.side),
      dw_1(make<DataWindow>(ledger.data_object("detail"))),
      cb_1(make_button(
          "审核(&A)", [this] { request_audit(); }, "check")),
      style_(style) {
    document.numbering = ledger.numbering();
    document.may_change = [this](Database& db, const QString& number) {
        return may_modify_note(db, ledger, number);
    };
    // The lists find notes by their settlement date: one without it could be neither audited nor deleted,
    // and would hold up its counterparty's next note for good.
    required_fields = {{"company", party_caption}, {"settlementdate", "结算日期"}};
    document.parts.push_back(&dw_1);
    offer_new();
    offer_print(ledger.data_object("print"));
    buttons.insertWidget(buttons.indexOf(&cb_2), &cb_1);
    body.addWidget(&dw_1, 1);
    prefer_size(1280, 620);
    declare("ue_sum", [this] { ue_sum(); });

    if (side.is_receivable) {
        dw_master.put_beside_field("company", make_button("选择", [this] { choose_customer(); }));
        return;
    }
    dw_master.on_itemchanged = [this](const Edit& edit) {
        if (edit.column != "company") return Verdict::accept;
        clear_lines();
        // The choice stands even when its bills cannot be read.
        run_script([&] {
            if (may_settle_with(edit.text)) load_bills(edit.text);
        });
        return Verdict::accept;
    };
}

void SettlementNote::open() {
    DocumentWindow::open();
    if (is_mode(open_mode::show)) cb_1.setEnabled(false);
}

// The number waits for the first save.
void SettlementNote::ue_add() {
    const DateTime now = gfunc.f_get_sysdatetime();
    document.start().set({{"yw_date", now}, {"settlementdate", now}, {"human", gs_user}});
    cb_update.setEnabled(true);
}

// Loading the bills

// Receivable bills know their customer by code, and notes by name.
void SettlementNote::choose_customer() {
    clear_lines();
    const QString code = open_for<QString>("w_company_data_query").value_or("");
    if (code.isEmpty()) return;
    const QString company =
        sqlca()
            .scalar("select purchase_company from ba_car_purchase_info where purchase_No = ?", {code})
            .text();
    if (!may_settle_with(company)) return;
    header().set("company", company);
    load_bills(code);
}

// Stored lines leave the database with the next save.
void SettlementNote::clear_lines() {
    while (dw_1.row_count() > 0) dw_1.delete_row(dw_1.row_count());
}

bool SettlementNote::may_settle_with(const QString& company) {
    return !is_guarded() || report(may_start_note(sqlca(), ledger, company), {});
}

void SettlementNote::load_bills(const QString& party) {
    const Busy busy;
    for (const Record& bill : open_bills(sqlca(), side, party, bill_type()))
        fill_line(dw_1.insert_row(), bill);
    if (dw_1.row_count() == 0) tell("提示", "您和此客户没有账款信息，或你们往来帐已平衡！");
}

void SettlementNote::fill_line(const Row& line, const Record& bill) {
    line.set({{"yw_code", header()["yw_code"]},
              {"yw_date", header()["yw_date"]},
              {"po_no", bill["yw_code"]},
              {"po_date", bill["yw_date"]},
              {side.line.amount, bill[side.bill.amount]},
              {side.line.paid, bill[side.bill.paid]},
              {side.line.open, bill[bill_open]},
              {side.line.payment, bill["本次金额"]}});
    for (const QString& column : side.line.details) line.set(column, bill[column]);
}

// Entering amounts

bool SettlementNote::is_ticked(const Value& tick) const {
    return tick == dw_1.item(dw_1.object().index_of("sk")).choices.front().stored;
}

void SettlementNote::ue_sum() {
    header().set(side.payment_total, dw_1.total(side.line.payment_sum).or_else(0));
    if (!ledger.amount_total.isEmpty())
        header().set(ledger.amount_total, dw_1.total(ledger.amount_sum).or_else(0));
}

// Saving

bool SettlementNote::begin_save(bool needs_changes) {
    if (dw_1.row_count() == 0 || !header()) return false;
    if (needs_changes && !document.has_changes()) {
        tell("提示", "数据没有修改，无法保存");
        return false;
    }
    if (header()["yw_code"].is_blank()) header().set("yw_code", wf_get_code());
    return DocumentWindow::prepare_save();
}

void SettlementNote::drop_lines(const std::function<bool(const Row&)>& settles_nothing) {
    for (int number = dw_1.row_count(); number >= 1; --number)
        if (settles_nothing(dw_1.row(number))) dw_1.delete_row(number);
    ue_sum();
}

// Auditing

void SettlementNote::request_audit() {
    if (!header()) return tell("温馨提示", "主单没有数据，不能审核");
    if (document.has_changes()) return tell("提示", "请先保存数据再审核！");
    ue_update();
}

void SettlementNote::ue_update() {
    const Outcome outcome = audit_note(sqlca(), ledger, style_, current_user(), number());
    if (outcome) {
        cb_update.setEnabled(false);
        cb_1.setEnabled(false);
        // The bills are settled, and the clerk must hear so, even if the form cannot be read again.
        run_script([this] { show_audited(); });
    }
    report(outcome, {"错误", "单据审核失败"}, {"提示", "单据审核成功"});
}

}  // namespace cost
