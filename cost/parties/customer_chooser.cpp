/*
 * Sets up the customer search on top of the shared Chooser, with a company picked from the values
 * on file and a contact typed as text. Extra buttons lead to the master data and to a general
 * filter on the list.
 */
#include "cost/parties/parties.h"
#include "host/session/accounts.h"
#include "host/templates/chooser.h"
#include "runtime/window/opening.h"

namespace cost {

namespace {

class w_company_data_query : public Chooser {
public:
    w_company_data_query() : Chooser("客户信息检索", "dw_company_data_query", "purchase_no") {
        criteria.setTitle("条件检索区（注意：选择框为往来单位、输入框为联系人）");
        criteria.add_choice("往来单位", distinct_values("ba_car_purchase_info", "purchase_company"));
        criteria.add_text("联系人");
        searches_codes = true;
        caption_buttons("选择返回(&O)", "关闭(&C)");
        buttons.insertWidget(0, &make_button("资料(&Z)", open_master_data, "editobject"));
        buttons.insertWidget(
            1, &make_button(
                   "万能查询(&Q)", [this] { open_window("w_set_dwfilter", &dw_1); }, "wtb_find"));
        prefer_size(780, 480);
    }

private:
    // The permission is checked at each press, before the window opens, and a user without it gets
    // only the message. Being static, it needs no window instance and serves directly as the
    // button's handler.
    static void open_master_data() {
        if (!may_keep_master_data(sqlca(), gs_userid)) return tell("警告", "你没有修改基础资料的权限");
        open_window("w_basic_car_info_wh");
    }
};

}  // namespace

void register_customer_chooser() {
    register_window<w_company_data_query>("w_company_data_query");
}

}  // namespace cost
