/*
 * Edits a freight document: a header with carrier, plate and driver, and lines that each allot
 * tonnage of one order. Ticking an order in dw_1 copies it into a new line of dw_2, and unticking
 * it removes that line again. Nothing reaches the orders until the document is stored, when the
 * freight rules write header and lines and post the tonnage.
 */
#include "host/documents/document_window.h"
#include "host/session/session.h"
#include "plan/dispatch/picking.h"
#include "plan/freight/freight_rules.h"
#include "plan/windows.h"
#include "runtime/window/opening.h"

namespace plan {
namespace {

// A pair names the line's column first and the order's second; a single name serves for both. A
// new line proposes all that is still open: an order planned at 100 with a surplusnum of 60 gives
// advancenum 100 and dispatchnum 60.
const std::vector<Copied> order_to_line{
    {"ordercode", "yw_code"},
    {"advancenum", "plan_tonnum"},
    {"dispatchnum", "surplusnum"},
    {"price", "freightprice"},
    {"totalmemoy", "freighttotalmoney"},
    "driver_line",
    "unit",
    "goodsname",
    "goodscategory",
    "emptymiles",
    "loadmiles",
    "purchase_company",
    "purchase_contacts",
    "purchase_phone",
    "purchase_place",
    "receipt_company",
    "receipt_contacts",
    "receipt_phone",
    "receipt_place",
};

// Hands tonnage of orders to one vehicle. Each tick in the order list dw_1 makes a line in dw_2.
class w_car_dispatch_register : public DocumentWindow {
public:
    w_car_dispatch_register() : DocumentWindow("车辆调度管理", "dw_car_dispatch_main") {
        document.numbering = freight_numbering;
        required_fields = {{"unit", "运输公司"}, {"cp", "车牌", "ddw_car_vehicles"}, {"driver", "驾驶员"}};
        document.parts.push_back(&dw_2);
        offer_new();
        offer_print("dw_car_dispatch_print");
        names_a_vehicle(dw_master, "cp");
        body.addWidget(framed("订单", dw_1), 1);
        body.addWidget(framed("调度明细", dw_2), 1);
        prefer_size(1080, 700);

        dw_1.on_itemchanged = [this](const Edit& tick) { return order_ticked(tick); };
        dw_2.on_itemchanged = [](const Edit& quantity) {
            // The limit itself passes: against an advancenum of 100, 100 is accepted and 101 is
            // taken back.
            if (!(quantity.value > quantity.row["advancenum"])) return Verdict::accept;
            tell("提示", "调度量不能大于预发量！");
            return Verdict::take_back;
        };
    }

private:
    void load(const QString& number) override {
        DocumentWindow::load(number);
        // The list is read for the order of the last line, so a document without lines has no
        // order to ask for and skips this.
        if (dw_2.row_count() > 0) {
            dw_1.set_data_object("dw_car_plan_of_document");
            dw_1.retrieve({dw_2.rows().back()["ordercode"]});
        }
        dw_1.set_protected("zt", true);
        cb_1.setEnabled(!is_mode(open_mode::show));
    }

    void set_defaults(const Row& dispatch) override {
        // plan_ccdate starts as a copy of yw_date, which must therefore be filled in by now.
        dispatch.set({{"plan_ccdate", dispatch["yw_date"]}, {"human", gs_userid}});
        dw_1.retrieve();
    }

    Verdict order_ticked(const Edit& tick) {
        // The carrier typed next goes into its field.
        if (header()["unit"].is_blank()) {
            report(refusal_at(header().place("unit"), "提示", "承运单位未选择"), {});
            return Verdict::discard;
        }
        // yw_code means two things here. In the ticked row it is the order's number, which the
        // line keeps as ordercode; in the line it is the number of this document. Unticking
        // therefore looks for the line by ordercode.
        if (tick.text == "Y")
            add_line_from(tick.row, dw_2, order_to_line)
                .set({{"yw_code", number()}, {"yw_date", header()["yw_date"]}});
        else
            dw_2.delete_row(dw_2.row_where("ordercode", tick.row["yw_code"]).number());
        return Verdict::accept;
    }

    Outcome store(Database& db) override {
        // The number is claimed first, as store_freight_document uses the header's yw_code to find
        // the stored lines.
        document.claim_number(db);
        return store_freight_document(db, dw_master, dw_2);
    }

    u_dw_grid& dw_1 = make<u_dw_grid>("dw_car_plan_list");
    u_dw_grid& dw_2 = make<u_dw_grid>("dw_car_dispatch_detail");
    QPushButton& cb_1 = make_look_up(
        dw_master, "cp", "...", [this](const QString& typed) { return look_up_vehicle(header(), typed); });
};

}  // namespace

void register_freight_form() {
    register_window<w_car_dispatch_register>("w_car_dispatch_register");
}

}  // namespace plan
