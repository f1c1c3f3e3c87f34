#include "host/templates/unique_rows.h"
#include "runtime/window/opening.h"
#include "staffcard/templates/single_grid_window.h"
#include "staffcard/windows.h"

namespace staffcard {
namespace {

// A table of codes and names. Other records refer to its rows by `code_column`.
class CodeTableWindow : public w_main_ba {
public:
    CodeTableWindow(const QString& subject, const QString& data_object, const QString& code_column)
        : w_main_ba(data_object, subject + "设置"), code_column_(code_column) {
        gb_title.setTitle(subject);
    }

private:
    Outcome store(Database& db) override { return write_unique_rows(db, dw_master, {code_column_}); }

    const QString code_column_;
};

class w_main_ba_depart : public CodeTableWindow {
public:
    w_main_ba_depart() : CodeTableWindow("部门信息", "dw_car_department", "deptid") { cb_edit.hide(); }

private:
    // Departments may be entered one after another and saved together.
    void new_clicked() override { ue_add(); }
};

}  // namespace

void register_code_tables() {
    register_window<w_main_ba_depart>("w_main_ba_depart");
    register_window<CodeTableWindow>("w_main_ba_userkind", "用户类别", "d_info_ba_userkind", "userkindid");
    register_window<CodeTableWindow>("w_main_ba_repasts", "餐次信息", "d_info_ba_repasts", "repastid");
    register_window<CodeTableWindow>("w_main_ba_eaterys", "场地信息", "d_info_ba_eaterys", "eatery_id");
    register_window<CodeTableWindow>("w_main_ba_machine", "终端信息", "d_info_ba_machine", "machine_id");
}

}  // namespace staffcard
