#include "host/controls/criteria.h"
#include "host/documents/document_window.h"
#include "host/session/session.h"
#include "host/words/vehicle_status.h"
#include "plan/dispatch/dispatch_rules.h"
#include "plan/dispatch/picking.h"
#include "plan/trips/m_account.h"
#include "plan/windows.h"
#include "runtime/window/opening.h"

namespace plan {
namespace {

// Sends vehicles out on one order. dw_master lists the vehicles; each tick there makes a trip in dw_1.
class w_car_dispatch_register1 : public DocumentWindow {
public:
    w_car_dispatch_register1() : DocumentWindow("调度配送", "dw_car_dispatch_main1") {
        // The order's trips, which it reads by the order's number.
        document.parts = {&dw_1};
        document.number_column = "plan_code";
        offer_print("dw_car_dispatch_print1");

        criteria.add_choice("车属单位", distinct_values("ba_car_unit_info", "车属单位"));
        criteria.add_text("车牌");
        criteria.add_choice("车型", distinct_values("ba_car_type_info", "type"));
        criteria.add_fixed_choice("状态", {"可用", "出车", "回车"});
        QPushButton& search = make_button(
            "检索", [this] { dw_master.retrieve(criteria.arguments()); }, "wtb_search");
        criteria.set_search_button(search);
        set_default_button(search, Reach::any_field);
        body.insertWidget(0, &criteria);
        body.setStretchFactor(&dw_master, 3);
        body.addWidget(framed("已选择车辆（右键删除已选中车辆）", dw_1), 2);
        prefer_size(1000, 660);

        dw_master.on_itemchanged = [this](const Edit& tick) {
            if (tick.text == "Y") {
                add_trip(tick.row);
                return Verdict::accept;
            }
            // A vehicle kept in the trips at 否 stays ticked, so that the tick shows what the save sends out.
            return remove_trip(tick.row) ? Verdict::accept : Verdict::discard;
        };
        dw_1.on_editchanged = look_up_commission;
        dw_1.on_rbuttondown = [this](const Pointer& pointer) {
            if (!is_mode(open_mode::show)) pop_up_menu(*this, m_account::m_cl, dw_1, pointer.position);
        };
        declare("ue_cl_delrow", [this] { dw_1.delete_row(dw_1.current_row()); });
    }

private:
    QString number() const override { return opened_with().ywcode; }

    void open() override {
        dw_master.retrieve(criteria.arguments_for_all());
        DocumentWindow::open();
        dw_master.set_protected("xz", !is_mode(open_mode::add));
    }

    void ue_add() override { dw_1.reset(); }

    void add_trip(const Row& vehicle) {
        if (dw_1.row_where("cp", vehicle["车牌号码"])) return tell("提示", "此车号已被选中");
        const QString trip_number = new_trip_number(sqlca(), dw_1);
        if (vehicle["车辆状态"] == vehicle_status::out) shown_out_ << vehicle["车牌号码"].text();
        const DateTime now = gfunc.f_get_sysdatetime();
        add_line_from(vehicle, dw_1,
                      {{"cp", "车牌号码"},
                       {"driver", "司机姓名"},
                       {"driver1", "司机姓名1"},
                       {"unit", "车属单位"},
                       {"seatnum", "座位数量"}})
            .set({{"yw_code", trip_number},
                  {"yw_date", now},
                  {"cc_date", now},
                  {"plan_code", number()},
                  {"cc_state", trip_state::out},
                  {"human", gs_userid}});
    }

    bool remove_trip(const Row& vehicle) {
        if (!ask("提示", "是否要从选择车辆列表中删除此车辆？", Answer::no)) return false;
        dw_1.delete_row(dw_1.row_where("cp", vehicle["车牌号码"]).number());
        return true;
    }

    static void look_up_commission(const Edit& edit) {
        if (edit.column != "driver" && edit.column != "driver1") return;
        edit.row.set(edit.column == "driver" ? "maindriver" : "copilot",
                     edit.row["singleincome"] * commission_factor(sqlca(), edit.text));
    }

    bool prepare_save() override {
        if (dw_1.row_count() + dw_1.deleted_count() > 0) return true;
        // Only a new dispatch can tick vehicles, and the keys typed next go on ticking them.
        if (!is_mode(open_mode::add)) {
            tell("提示", "这张订单没有已选择的车辆，没有可保存的内容。");
            return false;
        }
        return report(refusal_at({dw_master.object().name, "xz", 1}, "提示",
                                 "还没有选择车辆：请在上面的车辆列表中勾选“选择”，再保存。"),
                      {});
    }

    Outcome store(Database& db) override {
        return is_mode(open_mode::add) ? dispatch_order(db, number(), dw_1, shown_out_)
                                       : store_trips(db, dw_1);
    }

    // The plates of the trips that are stored, each after a slash.
    std::any close_value() override {
        QString plates;
        for (const auto& trips : {dw_1.rows(), dw_1.deleted_rows()})
            for (const Row& trip : trips)
                if (trip.is_stored()) plates += '/' + trip["cp"].text();
        return s_open{.ywcode = plates};
    }

    Criteria& criteria = make<Criteria>("请选择车辆");
    u_dw_grid& dw_1 = make<u_dw_grid>("dw_car_dispatch_detail1");
    // The vehicles that the list showed as out when they were ticked: the dispatcher sends them out again
    // knowingly. Another that has gone out since it was ticked is refused at the save.
    QStringList shown_out_;
};

}  // namespace

void register_dispatch_form() {
    register_window<w_car_dispatch_register1>("w_car_dispatch_register1");
}

}  // namespace plan
