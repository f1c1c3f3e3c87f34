// The four fee documents, each with what sets it apart.

#include "cost/fees/fee_windows.h"

#include "cost/fees/fee_document.h"
#include "runtime/window/opening.h"

namespace cost {

namespace {

using enum FeeForm::Check;

// Designated initializers must follow the order in which FeeForm declares its fields, and a field
// left out keeps its default, as found_audited does here. This is the one form that asks for a
// response window.
const FeeForm customer_fee_form{
    .book = customer_fee_book,
    .title = "客户费用登记",
    .print = "dw_car_repair_cw_custom_fy_print",
    .save_checks = {party, payment_date, kind, number, a_line},
    .line_checks = {{"billtype", "单据类型"}, {"yw_code", "业务单号"}},
    .audit_checks = {party, payment_date, kind, number, a_line},
    .found_unaudited = "未 审 核",
    .window_kind = Window::Kind::response,
};

// Neither list of checks asks for the kind, because w_car_cw_cus_ys writes it itself in
// set_defaults().
const FeeForm customer_advance_form{
    .book = customer_advance_book,
    .title = "客户预收款",
    .print = "dw_car_cw_cus_ys_print",
    .save_checks = {party, payment_date, number, a_line},
    .audit_checks = {party_silently, payment_date, number},
    .found_unaudited = "未 审 核",
};

// The kind and the number are demanded at the audit but not at the save, so a document can be
// stored without passing those two checks.
const FeeForm creditor_fee_form{
    .book = creditor_fee_book,
    .title = "应付费用",
    .print = "dw_car_repair_cw_business_fy_print",
    .save_checks = {party, payment_date, a_line},
    .line_checks = {{"by_2", "代码"}, {"by_1", "费用"}},
    .audit_checks = {party_silently, kind, number},
    .found_audited = "已   审   核",
};

const FeeForm prepayment_form{
    .book = prepayment_book,
    .title = "预付款登记",
    .print = "dw_car_cw_bus_yf_print",
    .save_checks = {party, payment_date, a_line},
    .line_checks = {{"yw_code", " 业务代码"}},
    .audit_checks = {party_silently, kind, number},
    .found_audited = "已    审    核",
};

// Its number has a prefix only if the kind is chosen before the customer.
class w_car_cw_cus_fy : public FeeDocument {
public:
    w_car_cw_cus_fy() : FeeDocument(customer_fee_form) {
        audit_succeeded.text = "审核成功！";
        setFixedSize(960, 460);
    }

private:
    // Choosing the party is what draws the number here, as kind_chosen() stays the empty base
    // hook. The bill then takes over the header's yw_date, so both carry the same date.
    void party_chosen() override {
        renumber();
        header().set("czr", gs_operid);
        bill().set("yw_date", header()["yw_date"]);
    }
};

class w_car_cw_bus_fy : public FeeDocument {
public:
    w_car_cw_bus_fy() : FeeDocument(creditor_fee_form) {}

private:
    // The number follows the kind in this window, and party_chosen() does nothing. A bill that is
    // already stored keeps its yw_date when the kind changes.
    void kind_chosen() override {
        renumber();
        if (!document.is_stored()) bill().set("yw_date", gfunc.f_get_sysdatetime());
    }
};

// Money paid in advance is dated when its party is chosen.
class AdvanceDocument : public FeeDocument {
public:
    explicit AdvanceDocument(const FeeForm& form) : FeeDocument(form) {}

protected:
    // Serves the prepayment window as it stands and is extended by w_car_cw_cus_ys, which copies
    // the po_date written here.
    void party_chosen() override {
        renumber();
        header().set({{"czr", gs_operid}, {"po_date", gfunc.f_get_sysdatetime()}});
    }
};

class w_car_cw_cus_ys : public AdvanceDocument {
public:
    w_car_cw_cus_ys() : AdvanceDocument(customer_advance_form) {}

private:
    void ue_add() override {
        AdvanceDocument::ue_add();
        dw_button.enable_event("ue_sh", true);
    }

    // The kind is fixed to the first of the book's kinds. Its name in szfs is what kind_of()
    // searches for, and without a match derive_bill() would return before it sets any amount. The
    // base runs first, so the values written here prevail.
    void set_defaults(const Row& receipt) override {
        AdvanceDocument::set_defaults(receipt);
        const FeeKind& advance = book.kinds.front();
        receipt.set("szfs", advance.name);
        bill().set({{"by_1", advance.prefix}, {"billtype", advance.bill_type}});
    }

    // The base call must come first: it sets the po_date that the bill then takes as its yw_date.
    void party_chosen() override {
        AdvanceDocument::party_chosen();
        bill().set({{"yw_date", header()["po_date"]}, {"by_1", book.kinds.front().prefix}});
    }

    // The amount counts once it is entered.
    void fee_typed(const Edit&) override {}
};

}  // namespace

// The prepayment window needs no class of its own, so its form is passed as a constructor
// argument; the other three bring theirs along.
void register_fee_documents() {
    register_window<w_car_cw_cus_fy>("w_car_cw_cus_fy");
    register_window<w_car_cw_cus_ys>("w_car_cw_cus_ys");
    register_window<w_car_cw_bus_fy>("w_car_cw_bus_fy");
    register_window<AdvanceDocument>("w_car_cw_bus_yf", prepayment_form);
}

}  // namespace cost
