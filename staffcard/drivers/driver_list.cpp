/*
 * Lists drivers beside a tree of their licence classes and opens the driver form for them. The
 * toolbar buttons name events, which are tied to methods by declare() in the constructor or
 * handled by overrides such as ue_find(). One dw_list shows either all drivers or those who have
 * left, by exchanging its data object. What the form returns on closing goes to wf_refresh_cur(),
 * which reads the list again and places the cursor.
 */
#include "host/documents/s_open.h"
#include "runtime/window/opening.h"
#include "staffcard/templates/tree_list_window.h"
#include "staffcard/windows.h"

namespace staffcard {
namespace {

constexpr auto all_drivers = "dw_car_driver_list";
constexpr auto drivers_who_left = "dw_car_driver_list_quit";

class w_main_ba_user : public TreeListWindow {
public:
    w_main_ba_user() : TreeListWindow("用户信息管理", all_drivers) {
        ivo_toolbar.of_add("bitmaps\\top-refresh.gif", " 刷新(&R) ", "ue_refresh", "数据刷新");
        ivo_toolbar.of_add("bitmaps\\top-find.bmp", " 查询(&Q)", "ue_find", "查询");
        ivo_toolbar.of_addseparator();
        ivo_toolbar.of_add("bitmaps\\top-add.gif", " 新增驾驶员(&A) ", "ue_add", "新增驾驶员");
        ivo_toolbar.of_add("bitmaps\\top-mod.gif", " 修改驾驶员(&M) ", "ue_mod", "修改驾驶员");
        ivo_toolbar.of_addseparator();
        ivo_toolbar.of_add("bitmaps\\alluser.gif", " 所有驾驶员(&O) ", "ue_alluser", "所有驾驶员");
        ivo_toolbar.of_add("bitmaps\\outuser.bmp", " 离职驾驶员(&W) ", "ue_outuser", "离职驾驶员");
        ivo_toolbar.of_addseparator();
        ivo_toolbar.of_add("bitmaps\\top-print.bmp", " 打印(&P) ", "ue_print", "打印列表");
        ivo_toolbar.of_add("bitmaps\\top-exit.gif", " 退出(&X) ", "ue_close", "退出");

        declare("ue_mod", [this] { ue_mod(); });
        // Both events lead to the same view.
        for (const char* event : {"ue_alluser", "ue_user"})
            declare(event, [this] { show_view(all_drivers); });
        declare("ue_outuser", [this] { show_view(drivers_who_left); });
        declare("ue_showcard", [] { open_window("w_response_cardinfo", QString("SHOWCARD")); });
        declare("ue_sendout", [this] { ue_detail(); });
        bind_control_key(Qt::Key_F, "ue_sendout");
        dw_list.on_doubleclicked = [this](const Pointer& pointer) {
            if (pointer.row > 0) open_current_driver(open_mode::show);
        };
    }

private:
    // The tree holds the licence classes in use, each serving as its own caption and data. An
    // empty or null driver_car gives no branch, since the SQL comparison drops both.
    TreeOutline outline() override {
        TreeOutline classes{.root = "全部"};
        for (const QString& licence_class :
             sqlca().texts("select distinct driver_car from ba_car_driver_info where driver_car <> '' order "
                           "by driver_car"))
            classes.branches.push_back({licence_class, licence_class});
        return classes;
    }

    // Returns to the view of all drivers, even when those who left were on show, and narrows it to
    // the selected branch.
    void wf_list_refresh() override {
        wf_set_dwobj(all_drivers);
        dw_list.retrieve({selected_branch()});
    }

    void wf_set_dwobj(const QString& view) {
        if (dw_list.object().name != view) dw_list.set_data_object(view);
    }

    void show_view(const QString& view) {
        // The tree moves to its root so that it agrees with the full list retrieved below, and a
        // later refresh by selected_branch() asks for the same rows.
        tv_list.setCurrentItem(gf_findtreeitem(tv_list, FindBy::data, all_branches));
        wf_set_dwobj(view);
        dw_list.retrieve({all_branches});
    }

    std::any open_current_driver(const char* mode) {
        return open_window("w_main_ba_user_info",
                           s_open{.s_event = mode, .userid = dw_list.current()["code"].text()});
    }

    void ue_add() override { wf_refresh_cur(open_new_driver()); }

    void ue_mod() {
        if (dw_list.current()) wf_refresh_cur(open_current_driver(open_mode::modify));
    }

    // Only the form's 关闭 gives a value. When that names no driver, the cursor stays on its own, or, where
    // that is gone, on its neighbour.
    void wf_refresh_cur(const std::any& close_value) {
        // The cast gives nullptr when the form closed without an s_open, and the list then stays
        // as it is.
        const auto* shown = std::any_cast<s_open>(&close_value);
        if (!shown) return;
        // Taken before the retrieve, which replaces the rows that the position refers to.
        const DataStore::Standing standing = dw_list.standing();
        // The data object is not changed here, so after an edit among the drivers who left, that
        // view stays on show.
        dw_list.retrieve({selected_branch()});
        // An empty userid is ruled out, as it could otherwise match a row whose code is empty.
        if (const Row named = dw_list.row_where("code", shown->userid); named && !shown->userid.isEmpty())
            dw_list.set_row(named.number());
        else
            dw_list.stand_on(standing);
    }

    void ue_find() override { find_with("w_response_userid"); }

    void ue_print() override {
        // The rows on show are copied into a separate print layout, so the printout matches the
        // list without another query. dw_print is a local passed by its address, and the preview
        // may use it only until open_window() returns.
        DataWindow dw_print("d_list_ba_user_print");
        dw_list.copy_rows_to(dw_print);
        open_window("w_printview", &dw_print);
    }
};

}  // namespace

void register_driver_list() {
    register_window<w_main_ba_user>("w_main_ba_user");
}

}  // namespace staffcard
