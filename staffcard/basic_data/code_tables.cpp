#include "host/templates/unique_rows.h"
#include "runtime/desktop/script.h"
#include "runtime/window/opening.h"
#include "staffcard/templates/single_grid_window.h"
#include "staffcard/windows.h"

namespace staffcard {
namespace {

// A table of codes and names. Other records refer to its rows by `code_column`; where they are picked by
// `name_column` too, as a holder's department and category are, no two rows bear one name, nor none.
class CodeTableWindow : public w_main_ba {
public:
    CodeTableWindow(const QString& subject, const QString& data_object, const QString& code_column,
                    const QString& name_column = {})
        : w_main_ba(data_object, subject + "设置"), unique_columns_{code_column} {
        if (!name_column.isEmpty()) unique_columns_ << name_column;
        gb_title.setTitle(subject);
    }

protected:
    Outcome store(Database& db) override { return write_unique_rows(db, dw_master, unique_columns_); }

private:
    QStringList unique_columns_;
};

class w_main_ba_depart : public CodeTableWindow {
public:
    w_main_ba_depart() : CodeTableWindow("部门信息", "dw_car_department", "deptid", "deptname") {
        cb_edit.hide();
    }

private:
    // Departments may be entered one after another and saved together.
    void new_clicked() override { ue_add(); }
};

// A category says what its holders pay themselves of a meal or a top-up, and what their department pays.
class w_main_ba_userkind : public CodeTableWindow {
public:
    w_main_ba_userkind() : CodeTableWindow("用户类别", "d_info_ba_userkind", "userkindid", "userkindname") {}

private:
    Outcome store(Database& db) override {
        for (const Row& kind : dw_master.rows())
            if (const auto fault = share_fault(kind))
                return refusal_at(kind.place(fault->first), "提示",
                                  "用户类别 " + kind["userkindname"].text() + "(" +
                                      kind["userkindid"].text() + ") 的" + fault->second);
        return CodeTableWindow::store(db);
    }

    // The shares lie between 0 and 1, and together they are the whole.
    static std::optional<std::pair<QString, QString>> share_fault(const Row& kind) {
        const Value user = kind["pay_user"], depart = kind["pay_depart"];
        for (const auto& [column, share] : {std::pair("pay_user", user), {"pay_depart", depart}})
            if (share.is_null() || share.decimal() < 0 || share.decimal() > 1)
                return std::pair(column, caption_of(column) + "必须在 0 到 1 之间!");
        if (user.decimal() + depart.decimal() != 1)
            return std::pair("pay_depart", QString("个人负担比例与部门负担比例相加必须等于 1!"));
        return {};
    }

    static QString caption_of(const QString& column) {
        return column == "pay_user" ? "个人负担比例" : "部门负担比例";
    }
};

}  // namespace

void register_code_tables() {
    register_window<w_main_ba_depart>("w_main_ba_depart");
    register_window<w_main_ba_userkind>("w_main_ba_userkind");
    register_window<CodeTableWindow>("w_main_ba_repasts", "餐次信息", "d_info_ba_repasts", "repastid");
    register_window<CodeTableWindow>("w_main_ba_eaterys", "场地信息", "d_info_ba_eaterys", "eatery_id");
    register_window<CodeTableWindow>("w_main_ba_machine", "终端信息", "d_info_ba_machine", "machine_id");
}

}  // namespace staffcard
