/*
 * Shows the drivers beside a tree of vehicle types and opens the driver form to add, modify or
 * view one. Choosing a branch stores its type in vehicle_type_, and reread() passes that stored
 * type to the list, so both the tree and the search end in the same query. The toolbar names
 * events, and the constructor ties those that differ from the method names to their methods.
 */
#include <QSplitter>

#include "host/documents/s_open.h"
#include "host/templates/entry_window.h"
#include "host/templates/list_window.h"
#include "staffcard/controls/trees.h"
#include "staffcard/drivers/driver_rules.h"
#include "staffcard/windows.h"

namespace staffcard {
namespace {

constexpr auto driver_form = "w_main_ba_user_info";

// The drivers by the type of vehicle that they may drive. This is the list from which a driver can be
// deleted.
class w_main_ba_user_bak : public w_base_template_basic_list {
public:
    w_main_ba_user_bak()
        : w_base_template_basic_list("驾驶员信息管理", "dw_car_driver_list"), tv_list(make<u_tv>()) {
        dw_toolbar.of_setbkbmp("res\\back1.bmp");
        dw_toolbar.of_add("pics\\wtb_edit.bmp", "新增", "ue_add");
        dw_toolbar.of_add("pics\\modify.bmp", "修改", "ue_mod");
        dw_toolbar.of_add("pics\\wtb_del.bmp", "删除", "ue_delete");
        dw_toolbar.of_addseparator();
        dw_toolbar.of_add("pics\\wtb_find.bmp", "检索", "ue_query");
        dw_toolbar.of_add("pics\\wtb_refresh.bmp", "条件重置", "ue_reset");
        dw_toolbar.of_addseparator();
        dw_toolbar.of_add("pics\\wtb_print.bmp", "打印", "ue_print");
        dw_toolbar.of_addseparator();
        dw_toolbar.of_add("pics\\wtb_close.bmp", "关闭", "ue_close");
        declare("ue_mod", [this] { ue_modify(); });
        declare("ue_delete", [this] { ue_del(); });
        declare("ue_cancel", [this] { ue_cancel(); });
        declare("ue_refresh", [this] { ue_postopen(); });

        criteria.hide();
        QSplitter& panes = make<QSplitter>(Qt::Horizontal);
        panes.addWidget(&tv_list);
        panes.addWidget(&dw_report);
        // Index 1 is the list, so it takes the extra width when the window grows and the tree
        // keeps roughly its 220.
        panes.setStretchFactor(1, 1);
        panes.setSizes({220, 900});
        body.addWidget(&panes, 1);

        tv_list.on_selectionchanged = [this](const QString& type) {
            vehicle_type_ = type;
            reread();
        };
        dw_report.on_doubleclicked = [this](const Pointer& pointer) {
            if (pointer.row > 0) open_window(driver_form, current_driver(open_mode::show));
        };
    }

private:
    void open() override { ue_postopen(); }
    void search() override { reread(); }
    void reread() override { dw_report.retrieve({vehicle_type_}); }

    // Fills the tree only; the list is read by reread(). As ue_refresh also comes here, a type
    // added meanwhile appears without reopening the window.
    void ue_postopen() {
        TreeOutline types{.root = "全部"};
        for (const QString& type : sqlca().texts("select distinct type from ba_car_type_info order by type"))
            types.branches.push_back({type, type});
        show_outline(tv_list, types);
    }

    // Needs a current row, which is why the callers check for one first.
    s_open current_driver(const char* mode) {
        return {.s_event = mode, .userid = dw_report.current()["code"].text()};
    }

    void ue_add() override {
        // The branch for all types is no type itself, so it becomes an empty deptid. With any
        // other branch chosen, the new driver's form receives that type.
        open_and_reread(driver_form, s_open{.s_event = open_mode::add,
                                            .deptid = vehicle_type_ == all_branches ? "" : vehicle_type_});
    }

    void ue_modify() override {
        if (dw_report.current()) open_and_reread(driver_form, current_driver(open_mode::modify));
    }

    // The checks run in this order, so the user is asked to confirm only when a row is current and
    // is_as_listed() holds.
    void ue_del() override {
        if (!dw_report.current() || !is_as_listed() || !confirm_deletion()) return;
        if (delete_as_listed(
                [this](Database& db) { return delete_driver(db, dw_report, dw_report.current_row()); }))
            ue_cancel();
    }

    // After a deletion that leaves no current row, goes on to entering a new driver.
    void ue_cancel() {
        if (!dw_report.current()) post("ue_add");
    }

    u_tv& tv_list;
    QString vehicle_type_ = all_branches;
};

}  // namespace

void register_drivers_by_vehicle_type() {
    register_window<w_main_ba_user_bak>("w_main_ba_user_bak");
}

}  // namespace staffcard
