/*
 * Lists the vehicles with their status and starts the operations on them. A click lays the tip
 * dw_2 over the board beside the pointer; a right click makes the row under it current and opens a
 * menu limited by that row's status. The operations take their plate from the current row, so the
 * row has to be set before one runs. Some of them open a form and reread the board, while the two
 * service changes go through the fleet rules and show their outcome here.
 */
#include <QRadioButton>

#include "host/dialogs/dialogs.h"
#include "host/documents/s_open.h"
#include "host/templates/list_window.h"
#include "host/words/vehicle_status.h"
#include "plan/fleet/fleet_rules.h"
#include "plan/windows.h"
#include "runtime/window/popup_menu.h"

namespace plan {
namespace {

using namespace vehicle_status;

// What the right-click menu offers a vehicle in each status. In any other status it offers everything.
const QHash<QString, QStringList> operations_by_status{
    {out, {"m_回车登记", "m_加油登记"}},
    {available, {"m_出车登记", "m_维修登记", "m_停运", "m_加油登记"}},
    {in_repair, {"m_维修取车", "m_加油登记"}},
    {out_of_service, {"m_启用"}},
};

class w_car_state_view : public w_base_template_basic_list {
public:
    w_car_state_view() : w_base_template_basic_list("车辆状态表", "dw_car_data_view") {
        dw_toolbar.of_add("wtb_refresh", "刷新", "ue_reset");
        dw_toolbar.of_addseparator();
        dw_toolbar.of_add("wtb_print", "打印", "ue_print");
        dw_toolbar.of_add("export", "导出", "ue_daochu");
        dw_toolbar.of_addseparator();
        dw_toolbar.of_add("wtb_close", "关闭", "ue_close");

        // setChecked does not emit clicked, so this only marks the button; the base constructor
        // has already been given the same data object.
        add_presentation("视图模式", "dw_car_data_view").setChecked(true);
        add_presentation("列表模式", "dw_car_data_list");
        criteria.add_fixed_choice("车辆状态", {out, available, in_repair, out_of_service});
        QComboBox& units = criteria.add_choice("车属单位", distinct_values("ba_car_unit_info", "车属单位"));
        criteria.add_text("车牌");
        connect(&units, &QComboBox::activated, this, [this, &units](int index) {
            // Only the second argument varies: the trimmed name of the unit, or "%" when the first
            // entry, index 0, is picked.
            act([&] { dw_report.retrieve({"%", index == 0 ? "%" : units.itemText(index).trimmed(), "%"}); });
        });

        dw_2.hide();
        dw_2.setFocusPolicy(Qt::NoFocus);
        dw_report.on_rowfocuschanged = [this](int) { dw_2.hide(); };
        dw_report.on_clicked = [this](const Pointer& pointer) { show_tip(pointer); };
        dw_report.on_rbuttondown = [this](const Pointer& pointer) { offer_operations(pointer); };
        declare_operations();
    }

private:
    QString plate() const { return dw_report.current()["车牌号码"].text(); }

    QRadioButton& add_presentation(const QString& caption, const QString& data_object) {
        QRadioButton& button = make<QRadioButton>(caption);
        criteria.add_control(button);
        // The caption and data object are captured by copy, because a click comes long after the
        // constructor's arguments are gone.
        connect(&button, &QRadioButton::clicked, this, [=, this] {
            act([&] {
                dw_report.set_data_object(data_object);
                reread();
            });
        });
        return button;
    }

    void declare_operations() {
        declare("ue_car_data_view", [this] {
            if (dw_report.current())
                open_window("w_car_data_insert", s_open{.s_event = open_mode::show, .userid = plate()});
        });
        // Each name serves twice: "gas_register_add" becomes the event "ue_gas_register_add" and
        // the window "w_car_gas_register_add", so the two names have to change together.
        for (const char* operation : {"gas_register_add", "repair_register_add", "repair_return",
                                      "vehicle_management_add", "vehicle_management_return"})
            declare(QString("ue_") + operation, [=, this] {
                if (plate().isEmpty()) return;
                open_and_reread(QString("w_car_") + operation, plate());
            });
        declare("ue_ty", [this] { show_outcome(take_out_of_service(sqlca(), plate())); });
        declare("ue_qy", [this] { show_outcome(put_back_into_service(sqlca(), plate())); });
    }

    // A refusal means that the board is out of date.
    void show_outcome(const Outcome& outcome) {
        report(outcome, {"错误", "车辆状态修改失败"});
        if (outcome.kind != Outcome::Kind::failed) reread_on_row();
    }

    void show_tip(const Pointer& pointer) {
        if (pointer.row == 0 || plate().isEmpty()) return dw_2.hide();
        const int rows = std::clamp(dw_2.retrieve({plate()}), 1, 7);
        const int row_height = dw_2.describe("datawindow.detail.height").toInt();
        // With a row height of 20, 3 records make the tip 4 * 20 + 6 = 86 high. 12 records count
        // as 7 and make it 166, and none still leaves room for one row.
        dw_2.resize(std::min(dw_report.width(), 28 * row_height), (rows + 1) * row_height + 6);
        const QPoint beside = pointer.position + QPoint(8, row_height);
        // Pushes the tip back inside the board's right and bottom edges. On a board 1000 wide with
        // a tip 560 wide, a click at x = 700 asks for 708 and gets 440.
        dw_2.move(dw_report.pos() + QPoint(std::min(beside.x(), dw_report.width() - dw_2.width()),
                                           std::min(beside.y(), dw_report.height() - dw_2.height())));
        dw_2.show();
        dw_2.raise();
    }

    void offer_operations(const Pointer& pointer) {
        dw_2.hide();
        if (!dw_report.set_row(pointer.row)) return;
        std::vector<MenuItem> items = menu_named("m_operate");
        const auto offered = operations_by_status.find(dw_report.current()["车辆状态"].text());
        for (MenuItem& item : items)
            if (offered != operations_by_status.end() && !item.name.isEmpty())
                item.enabled = offered->contains(item.name);
        pop_up_menu(*this, items, dw_report, pointer.position);
    }

    void ue_daochu() override {
        if (dw_report.row_count() > 0) export_to_workbook(dw_report);
    }

    DataWindow& dw_2 = make<DataWindow>("dw_car_data_tip");
};

}  // namespace

void register_status_board() {
    register_window<w_car_state_view>("w_car_state_view");
}

}  // namespace plan
