#include "cost/settlement/settlement_note.h"

#include "cost/parties/parties.h"
#include "runtime/desktop/messages.h"
#include "runtime/desktop/script.h"

namespace cost {

SettlementNote::SettlementNote(const Ledger& kind, NoteStyle style, const QString& party_caption,
                               const QString& bill_type)
    : DocumentWindow(kind.title, kind.data_object("main")),
      ledger(kind),
      side(ledger.side),
      dw_1(make<DataWindow>(ledger.data_object("detail"))),
      cb_1(make_button(
          "审核(&A)", [this] { request_audit(); }, "check")),
      lines(ledger, style, dw_master, dw_1),
      style_(style) {
    document.parts.push_back(&dw_1);
    document.numbering = ledger.numbering();
    document.may_change = [this](Database& db, const QString& number) {
        return may_modify_note(db, ledger, number);
    };
    // The lists find notes by their settlement date: one without it could be neither audited nor deleted,
    // and would hold up its counterparty's next note for good.
    required_fields = {{"company", party_caption}, {"settlementdate", "结算日期"}};
    offer_new();
    offer_print(ledger.data_object("print"));
    buttons.insertWidget(buttons.indexOf(&cb_2), &cb_1);
    body.addWidget(&dw_1, 1);
    prefer_size(1280, 620);

    if (side.is_receivable) {
        cb_choose_ = &make_look_up(dw_master, "company", "选择", [this, party_caption](const QString& typed) {
            return choose_customer_over(party_caption, typed);
        });
        dw_master.on_itemchanged = [this, party_caption](const Edit& edit) {
            return edit.column == "company" ? customer_typed(party_caption, edit.text.trimmed())
                                            : Verdict::accept;
        };
        // A refused customer has been told of by name.
        dw_master.on_itemerror = [](const Edit& edit) {
            return edit.column == "company" ? ErrorVerdict::refuse : ErrorVerdict::refuse_with_message;
        };
    } else {
        lines.follow_company(bill_type, [this](const QString& company) { return may_settle_with(company); });
    }
}

void SettlementNote::open() {
    DocumentWindow::open();
    if (is_mode(open_mode::show)) lock(true);
}

// A note shows what it found of its bills and what it took, as stored, also once it is audited: what the
// bills hold now is for the bill lists.
void SettlementNote::load(const QString& number) {
    DocumentWindow::load(number);
    billed_to_ = header()["company"].text();
    if (header()["checkstates"] == "Y") lock(true);
}

Outcome SettlementNote::store(Database& db) {
    return store_note(db, document, ledger, style_, [this](const Value& bill) {
        post_script(*this, [this, bill] { lines.follow_bill(sqlca(), bill); });
    });
}

// The number waits for the first save.
void SettlementNote::ue_add() {
    const DateTime now = gfunc.f_get_sysdatetime();
    document.start().set({{"yw_date", now}, {"settlementdate", now}, {"human", gs_user}});
    billed_to_.clear();
    lock(false);
    take_as_started();
}

void SettlementNote::lock(bool locked) {
    document.set_read_only(locked);
    for (QPushButton* button : {&cb_update, &cb_1, cb_choose_})
        if (button) button->setEnabled(!locked);
}

// Receivable bills know their customer by code, and notes by name.
bool SettlementNote::choose_customer_over(const QString& party_caption, const QString& typed) {
    const std::optional<Party> customer =
        typed.isEmpty() ? choose_customer()
                        : party_typed(customer_register, party_caption, typed, "选择", true);
    if (!customer) return false;
    // The customer whose bills are on the lines keeps them, with what has been typed into them; another
    // takes their place once the clerk agrees.
    if (customer->name != billed_to_ && lines.may_replace()) return settle_with(*customer);
    // Kept by the clerk's answer, the field shows again the customer whose bills are on the lines, not the
    // text that he typed over it.
    keep_customer();
    return true;
}

void SettlementNote::keep_customer() {
    header().set("company", billed_to_);
}

bool SettlementNote::settle_with(const Party& customer) {
    lines.clear();
    billed_to_.clear();
    if (!report(may_settle_with(customer.name), {})) return false;
    header().set("company", customer.name);
    billed_to_ = customer.name;
    lines.load_bills(customer.code);
    return true;
}

// A customer typed by hand, by name or code, brings his bills as the choice would have. One that names nobody
// is refused at once: the note would go out under that name with another customer's bills on its lines, and
// the check that he has no other note waiting would ask after a name that no bill bears.
Verdict SettlementNote::customer_typed(const QString& party_caption, const QString& typed) {
    if (typed.isEmpty() || typed == header()["company"].text()) return Verdict::accept;
    const std::vector<Party> named = customers_called(sqlca(), typed);
    // The customer whose bills are on the lines keeps them, with what has been typed into them.
    if (named.size() == 1 && named.front().name == billed_to_) {
        header().set("company", billed_to_);
        return Verdict::stored;
    }
    if (named.size() == 1 && !lines.may_replace()) {
        keep_customer();
        return Verdict::take_back;
    }
    if (named.size() == 1) return settle_with(named.front()) ? Verdict::stored : Verdict::refuse;
    tell_no_single_party(party_caption, "客户", "名称或编号", typed, named, "选择", "ddw_car_purchase");
    return Verdict::refuse;
}

Outcome SettlementNote::may_settle_with(const QString& company) const {
    return may_start_note(sqlca(), ledger, company);
}

bool SettlementNote::is_ticked(const Value& tick) const {
    return tick == dw_1.item(dw_1.object().index_of("sk")).choices.front().stored;
}

bool SettlementNote::begin_save() {
    if (!header()) return false;
    // A save that does nothing must still say why.
    if (dw_1.row_count() == 0)
        return DocumentWindow::prepare_save() && report(refusal("提示", "没有数据，不能保存"), {});
    // Nor may one that would store nothing say that it is stored.
    if (!document.has_changes()) {
        tell("提示", "数据没有修改，无法保存");
        return false;
    }
    if (header()["yw_code"].is_blank()) header().set("yw_code", wf_get_code());
    return DocumentWindow::prepare_save();
}

void SettlementNote::request_audit() {
    if (lines.has_just_refused()) return;
    if (!header()) return tell("温馨提示", "主单没有数据，不能审核");
    if (document.has_changes()) return tell("提示", "请先保存数据再审核！");
    ue_update();
}

void SettlementNote::ue_update() {
    const Outcome outcome =
        audit_as_shown([this] { return audit_note(sqlca(), ledger, style_, current_user(), number()); });
    if (outcome) {
        lock(true);
        // The bills are settled, and the clerk must hear so, even if the form cannot be read again.
        run_script([this] { load(number()); });
    }
    report(outcome, {"错误", "单据审核失败"}, {"提示", "单据审核成功"});
}

}  // namespace cost
