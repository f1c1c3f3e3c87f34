/*
 * Shows a vehicle's record and takes down what happens to a vehicle. One class, VehicleEventForm,
 * serves all the event forms: the table in register_vehicle_windows() gives each class name its
 * title, data object and statuses. The form fills in a new row for the plate it was opened with,
 * and record_vehicle_event() checks and stores it.
 */
#include "app/vehicles/vehicle_windows.h"

#include "app/vehicles/vehicle_events.h"
#include "host/documents/s_open.h"
#include "host/session/session.h"
#include "host/templates/entry_window.h"
#include "host/words/vehicle_status.h"
#include "runtime/window/opening.h"
#include "runtime/window/popup_menu.h"

namespace {

// For looking only: the register is kept with the master data.
class w_car_data_insert : public w_public_window {
public:
    w_car_data_insert() : w_public_window("车辆档案", "dw_car_data_record") { prefer_size(720, 0); }

private:
    // Whoever opens this window passes the key of the record in s_open::userid.
    void open() override { dw_master.retrieve({parameter<s_open>().userid}); }
};

// Opened with a plate; saving closes it.
class VehicleEventForm : public w_public_window {
public:
    explicit VehicleEventForm(const VehicleEvent& event)
        : w_public_window(event.title, event.data_object), event_(event) {
        // A refused save leaves the form open with its input.
        offer(cb_update, [this] {
            if (save()) close();
        });
        prefer_size(600, 0);
    }

private:
    void open() override {
        const auto plate = parameter<QString>();
        const Row row = dw_master.insert_row();
        row.set({{"kind", event_.title},
                 {"cp", plate},
                 {"yw_date", gfunc.f_get_sysdatetime()},
                 {"human", gs_user},
                 {"driver",
                  sqlca().scalar("select 司机姓名 from table_车辆登记表 where 车牌号码 = ?", {plate})}});
        // Taken after the row is filled in, so that the prefilled values do not count as the
        // clerk's changes and an untouched form closes without a question.
        as_opened_ = dw_master.revision();
    }

    bool save() {
        if (!dw_master.accept_text()) return false;
        return report(record_vehicle_event(sqlca(), event_, dw_master), save_failed, save_succeeded);
    }

    bool closequery() override {
        if (!dw_master.accept_text()) return false;
        // Text still being edited was accepted above, so the revision includes it. A stored row
        // needs no question either, which lets the window close after a successful save.
        return dw_master.revision() == as_opened_ || dw_master.current().is_stored() ||
               settle_unsaved_changes([this] { return save(); });
    }

    // The copy holds pointers to the status words, not the words themselves, so these must outlive
    // the form.
    VehicleEvent event_;
    quint64 as_opened_ = 0;
};

}  // namespace

void register_vehicle_windows() {
    using namespace vehicle_status;
    register_window<w_car_data_insert>("w_car_data_insert");
    // Fuel has no statuses, so it is recorded whatever the vehicle is doing. The repair forms
    // share a data object and swap their statuses, from available to in_repair and back; the
    // title, stored as the kind, tells their rows apart.
    const std::pair<const char*, VehicleEvent> forms[] = {
        {"w_car_gas_register_add", {"加油登记", "dw_vehicle_fuel"}},
        {"w_car_repair_register_add", {"维修登记", "dw_vehicle_repair", available, in_repair}},
        {"w_car_repair_return", {"维修取车", "dw_vehicle_repair", in_repair, available}},
        {"w_car_vehicle_management_add", {"出车登记", "dw_vehicle_journey", available, out}},
        {"w_car_vehicle_management_return", {"回车登记", "dw_vehicle_journey", out, available}},
    };
    for (const auto& [class_name, event] : forms) register_window<VehicleEventForm>(class_name, event);

    register_menu("m_operate", {
                                   {"车辆档案", "ue_car_data_view"},
                                   {},
                                   {"出车登记", "ue_vehicle_management_add", "m_出车登记"},
                                   {"回车登记", "ue_vehicle_management_return", "m_回车登记"},
                                   {"维修登记", "ue_repair_register_add", "m_维修登记"},
                                   {"维修取车", "ue_repair_return", "m_维修取车"},
                                   {"加油登记", "ue_gas_register_add", "m_加油登记"},
                                   {},
                                   {"停运", "ue_ty", "m_停运"},
                                   {"启用", "ue_qy", "m_启用"},
                               });
}
