/*
 * Edits one driver on top of PersonForm. The class supplies the defaults of a new driver, the
 * checks on his fields, and the calls to save_driver and quit_driver, which run their own
 * transactions and decide what the books allow. Other windows open it by the name that
 * register_driver_form() gives it.
 */
#include "host/dialogs/dialogs.h"
#include "host/lists/empty_lists.h"
#include "staffcard/common/lookups.h"
#include "staffcard/drivers/driver_rules.h"
#include "staffcard/templates/person_form.h"
#include "staffcard/windows.h"

namespace staffcard {
namespace {

class w_main_ba_user_info : public PersonForm {
public:
    w_main_ba_user_info()
        : PersonForm("dw_car_driver", "司机信息设置",
                     {.code = "code", .name = "driver", .joined = "ly_date"}) {
        add_photo_button("拍照上传", [this] {
            // The driver must be saved first, since photo_owner() identifies him by the code and
            // xh of his row.
            if (is_saved()) take_photograph(photo_owner(dw_master.current()));
        });
        const auto print = [this] {
            if (dw_master.current()) preview_stored("dw_car_driver_print", {code()});
        };
        // Inserting at the index of cb_out puts the print button just before it.
        buttons.insertWidget(buttons.indexOf(&cb_out), &make_button("打印", print, "print!"));
    }

private:
    void open() override {
        PersonForm::open();
        gb_title.setTitle(is_mode(open_mode::add)      ? "驾驶员信息新增"
                          : is_mode(open_mode::modify) ? "驾驶员信息修改"
                          : is_mode(open_mode::show)   ? "驾驶员信息显示"
                                                       : "司机登记");
    }

    // The list hands over the licence class of its tree as `deptid`.
    void set_defaults(const Row& driver) override {
        // The clock is read once, so birthday and ly_date start on the same day even around
        // midnight.
        const DateTime now = gf_getsqltime();
        driver.set({{"code", wf_getno(sqlca())},
                    {"birthday", now.date()},
                    {"ly_date", now},
                    {"driver_car", opened_with().deptid}});
    }

    // The checks run in order and the first that fails is returned, with the column it concerns.
    // Whether the code or name is already in use is left to save_driver, which asks the database.
    std::optional<Fault> first_fault(const Row& driver) const override {
        if (code().isEmpty()) return Fault{"code", "驾驶员编号不能为空!"};
        if (driver["driver_car"].is_blank()) return Fault{"driver_car", "准驾车型不能为空!"};
        if (driver["code"].is_blank()) return Fault{"code", "用户编号不能为空!"};
        // Six characters with no space at either end: 12345 fails on its length, and 12345
        // followed by a space on the comparison with the trimmed code.
        if (code().size() != 6 || code().trimmed() != code()) return Fault{"code", "请输入6位用户编号!"};
        if (driver["driver"].is_blank()) return Fault{"driver", "驾驶员姓名不能为空!"};
        // Over an empty list the clerk learns where it is filled.
        if (driver["department"].is_blank())
            return Fault{"department", "部门不能为空!" + where_list_is_filled(dw_master, "department")};
        return {};
    }

    Outcome store(Database& db) override { return save_driver(db, dw_master); }

    bool is_in_service(const Row& driver) const override { return is_driver_in_service(driver["quit"]); }

    bool record_quitting(const Row& driver) override {
        // The row on screen may be out of date, so quit_driver reads the driver again by xh: it
        // fails if he was deleted elsewhere and refuses if he has already left.
        return report(quit_driver(sqlca(), driver), {"讯息", "离职失败!"}, {"讯息", "离职成功!"});
    }

    PhotoOwner photo_owner(const Row& driver) const override {
        return {driver["code"].text(), {{"xh", driver["xh"]}}};
    }
};

}  // namespace

void register_driver_form() {
    register_window<w_main_ba_user_info>("w_main_ba_user_info");
}

}  // namespace staffcard
