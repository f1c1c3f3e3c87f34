#include "host/documents/document_window.h"
#include "host/words/drivers.h"
#include "host/words/vehicle_status.h"
#include "plan/dispatch/dispatch_rules.h"
#include "plan/dispatch/picking.h"
#include "plan/windows.h"
#include "runtime/window/opening.h"

namespace plan {
namespace {

// Records by hand that one vehicle goes out. It is opened with an order number, which may be empty;
// every opening starts a new note, and saving closes it.
class w_car_plan_register_tip : public DocumentWindow {
public:
    w_car_plan_register_tip() : DocumentWindow("车辆派车登记", "dw_car_plan_register_tip") {
        document.numbering = dispatch_note_numbering;
        // The lists find a trip by its departure.
        required_fields = {{"cp", "车牌", "ddw_car_vehicles"}, {"driver", "驾驶员"}, {"cc_date", "出车日期"}};
        offer_new();
        offer_delete(may_delete_dispatch_note, delete_dispatch_note);
        offer_print("dw_car_vehicle_management_print");
        names_a_vehicle(dw_master, "cp");
        make_look_up(dw_master, "cp", "...",
                     [this](const QString& typed) { return look_up_vehicle(header(), typed); });
        prefer_size(960, 0);
    }

private:
    void open() override { ue_add(); }

    void set_defaults(const Row& note) override {
        note.set({{"cc_date", note["yw_date"]}, {"plan_code", parameter<QString>()}});
    }

    Outcome store(Database& db) override {
        if (header().is_modified("driver"))
            if (const Outcome known = may_record_for(db, header(), "driver"); !known) return known;
        if (header().is_modified("cp"))
            if (const Outcome known = may_name_vehicle(db, header(), "cp"); !known) return known;
        const Outcome stored = DocumentWindow::store(db);
        return stored ? reserve_vehicle(db, dw_master) : stored;
    }

    void saved() override {
        DocumentWindow::saved();
        close();
    }

    std::any close_value() override {
        return s_open{.unit = header()["cp"].text().trimmed(), .ywcode = number()};
    }
};

}  // namespace

void register_dispatch_note() {
    register_window<w_car_plan_register_tip>("w_car_plan_register_tip");
}

}  // namespace plan
