/*
 * Keeps the menu as one constant table and finds entries in it by window class. An entry that
 * needs an open parameter carries a function rather than a value, so a chooser comes up when the
 * parameter is asked for, not while the table is built. Those functions put an s_open or a plain
 * QString into a std::any, and whoever unpacks it must name the exact type that went in.
 */
#include "app/frame/menu.h"

#include "host/documents/s_open.h"
#include "runtime/window/opening.h"

namespace {

using Parameter = std::optional<std::any>;

// Sets the mode alone; the other members of s_open keep their defaults.
Parameter new_document() {
    return s_open{.s_event = open_mode::add};
}

// The document that the user picks in `chooser`, in that mode.
auto picked_in(const char* chooser, const char* mode) {
    // The lambda copies the two pointers, not the text behind them, and runs after picked_in has
    // returned. Pass literals or constants that live as long as the menu.
    return [=]() -> Parameter {
        const auto number = open_for<QString>(chooser);
        // An empty optional, which calls the opening off. An optional that held an empty std::any
        // would still count as a parameter.
        if (!number) return {};
        return s_open{.s_event = mode, .ywcode = *number};
    };
}

// Works as picked_in does, but the choice goes into `userid` and leaves `ywcode` at its default.
auto picked_holder(const char* mode) {
    return [=]() -> Parameter {
        const auto userid = open_for<QString>("w_holder_chooser");
        if (!userid) return {};
        return s_open{.s_event = mode, .userid = *userid};
    };
}

// 退卡 opens the same window with no parameter function, 卡信息查询 with this one. The value is a bare
// QString, so a cast to s_open would fail on it.
Parameter only_to_look() {
    return QString("SHOWCARD");
}

// A vehicle may also go out without an order, so cancelling the chooser still opens the note.
Parameter order_if_any() {
    // A cancelled chooser becomes an empty QString, so the optional returned here always holds a
    // value.
    return open_for<QString>("w_order_chooser").value_or("");
}

Parameter trip_to_report() {
    // The chooser hands back a complete s_open. It is unwrapped below because returning `trip`
    // itself would put the whole optional inside the std::any, and a cancelled chooser would then
    // pass for a parameter.
    const auto trip = open_for<s_open>("w_trip_chooser");
    if (!trip) return {};
    return *trip;
}

}  // namespace

// The table is built on the first call and never changes, so references and pointers to its
// entries stay valid; the start page's buttons rely on that. `{}` is a separator. An entry without
// a third value has an empty std::function, which must be tested before it is called; 超龄用户提醒
// writes nullptr there to reach the fourth field. The letter after & in a group's caption is its
// shortcut, so give a new group one that is still free.
const std::vector<MenuGroup>& main_menu() {
    // clang-format off
    static const std::vector<MenuGroup> groups{
        {"订单调度(&Y)", {
            {"订单管理", "w_car_plan_register_list"},
            {"调度配送", "w_car_dispatch_register_list"},
            {"车辆状态表", "w_car_state_view"},
            {"车辆派车登记（备用：单车）", "w_car_plan_register_tip", order_if_any},
            {},
            {"货运调度：新增", "w_car_dispatch_register", new_document},
            {"货运调度：修改", "w_car_dispatch_register", picked_in("w_car_plan_find", open_mode::modify)},
            {"货运调度：查看", "w_car_dispatch_register", picked_in("w_car_plan_find", open_mode::show)},
            {"调度信息检索", "w_car_plan_find"},
        }},
        {"回车报账(&H)", {
            {"回车报账", "w_car_return_account_list"},
            {"报账审核", "w_car_account_audit_list"},
            {"回车记录", "w_car_return_management_list"},
            {},
            {"报账登记（备用）：自填包车费", "w_car_return_account2", trip_to_report},
            {"报账登记（备用）：核对承运单", "w_car_transportation_add", trip_to_report},
        }},
        {"应收结算(&I)", {
            {"应收运费结算", "w_finance_receivable_list"},
            {"应收运费结算：新增", "w_finance_receivable_main", new_document},
            {},
            {"客户费用登记", "w_car_cw_cus_fy"},
            {"客户预收款", "w_car_cw_cus_ys"},
            {},
            {"应收运费列表", "w_car_cw_ys_yunfei_detail_list"},
            {"客户来往账款", "w_car_cw_bus_ys_report"},
        }},
        {"应付结算(&F)", {
            {"应付运费结算", "w_finance_payable_list"},
            {"应付加油结算", "w_gas_payable_list"},
            {"应付维修结算", "w_repair_payable_list"},
            {"应付配件采购结算", "w_partssale_payable_list"},
            {},
            {"应付费用", "w_car_cw_bus_fy"},
            {"预付款登记", "w_car_cw_bus_yf"},
            {},
            {"应付运费结算（备用：单据式）", "w_finance_payable_main2", new_document},
            {"应付加油结算（备用：无优惠）", "w_gas_payable_main", new_document},
            {"应付维修结算（备用：无优惠）", "w_repair_payable_main", new_document},
            {"应付配件采购结算（备用：无优惠）", "w_partssale_payable_main", new_document},
            {},
            {"应付费用列表", "w_car_cw_yf_yunfei_detail_list"},
            {"应付费用来往账款", "w_car_cw_bus_yf_report"},
            {"月度财务（收入支出利润）总报表", "w_car_cw_mouth_yunfei_total_list"},
        }},
        {"预支收支(&Z)", {
            {"预支管理管理", "w_driver_yuzhi_free_list"},
            {"费用报销登记管理", "w_driver_free_baoxiao_list"},
            {"预支查询报表", "w_driver_yuzhi_free_report"},
            {},
            {"借还款管理", "w_ysgl_finance_pepaid_list"},
            {},
            {"其他收入", "w_other_income_list"},
            {"其他支出", "w_other_expenditure_list"},
        }},
        {"工资(&G)", {
            {"请假管理", "w_car_leave_list"},
            {"加班管理", "w_car_overtime_list"},
            {},
            {"驾驶员工资管理：工资项目", "w_driver_wages_list"},
            {"驾驶员工资管理：工资结算", "w_wages_settlement_list"},
        }},
        {"仓库(&C)", {
            {"采购入库", "w_car_boutique_cg_storage"},
            {"销售出库", "w_car_boutique_xs_storage"},
            {"精品采购退货", "w_car_boutique_cg_return"},
            {},
            {"配件库存管理", "w_car_boutique_kucun_case_search"},
            {"出入库明细报表", "w_car_boutique_kucun_mingxi_search"},
            {},
            {"采购入库报表", "w_car_boutique_cg_storage_report"},
            {"销售出库报表", "w_car_boutique_xs_storage_report"},
            {"精品采购退货报表", "w_car_boutique_cg_return_report"},
        }},
        {"饭卡(&K)", {
            {"用户信息：新增", "w_main_ba_user_info_bak1016", new_document},
            {"用户信息：修改", "w_main_ba_user_info_bak1016", picked_holder(open_mode::modify)},
            {"用户信息：查看", "w_main_ba_user_info_bak1016", picked_holder(open_mode::show)},
            {},
            {"饭卡充值管理", "w_main_card_addmoney"},
            {"饭卡取款管理", "w_main_card_decmoney"},
            {"饭卡充值取款管理", "w_main_card_money"},
            {},
            {"退卡", "w_response_cardinfo"},
            {"卡信息查询", "w_response_cardinfo", only_to_look},
            {"超龄用户提醒", "w_popup_remind", nullptr, "没有超龄的用户。"},
        }},
        {"饭卡报表(&L)", {
            {"充值明细报表", "w_rpt_ic_info_detail"},
            {"充值汇总报表", "w_rpt_ic_info_detail_hz"},
            {"取款明细报表", "w_rpt_ic_info_detail2"},
            {"取款汇总报表", "w_rpt_ic_info_detail_hz2"},
            {"消费明细报表", "w_rpt_pos_sale_detail"},
            {"消费汇总报表", "w_rpt_pos_sale_detail_hz"},
            {},
            {"发卡明细报表", "w_rpt_ic_info_main_make"},
            {"补(换)卡明细报表", "w_rpt_ic_info_main_change"},
            {"退卡明细报表", "w_rpt_ic_info_main_back"},
            {"挂失卡(含停用卡)明细报表", "w_rpt_ic_info_main_hangup"},
            {},
            {"总报表按个人", "w_rpt_isum_psn_report"},
            {"总报表按部门", "w_rpt_isum_depart_report"},
            {"总报表按单位", "w_rpt_isum_consumption_report"},
        }},
        {"基础资料(&J)", {
            {"基础资料维护", "w_basic_car_info_wh"},
            {"驾驶员信息管理", "w_main_ba_user"},
            {"驾驶员信息管理（备用：按车型）", "w_main_ba_user_bak"},
            {},
            {"部门信息设置", "w_main_ba_depart"},
            {"用户类别设置", "w_main_ba_userkind"},
            {"餐次信息设置", "w_main_ba_repasts"},
            {"场地信息设置", "w_main_ba_eaterys"},
            {"终端信息设置", "w_main_ba_machine"},
            {},
            {"单位信息设置", "w_s_bt_company"},
            {"单位记录（备用：列表式）", "w_ba_company"},
        }},
        {"系统(&V)", {
            {"用户与权限", "w_user_list"},
            {"修改密码", "w_modify_password"},
        }},
    };
    // clang-format on
    return groups;
}

// Ignores case and takes the first match in menu order, so order matters where a class is listed
// more than once: "W_CAR_DISPATCH_REGISTER" finds 货运调度：新增, not the entries for 修改 or 查看.
const MenuEntry* find_menu_entry(const QString& class_name) {
    // Separators have an empty class name too, so without the isEmpty test an empty `class_name`
    // would find the first separator.
    for (const MenuGroup& group : main_menu())
        for (const MenuEntry& entry : group.entries)
            if (!class_name.isEmpty() && entry.class_name.compare(class_name, Qt::CaseInsensitive) == 0)
                return &entry;
    // Windows that are opened only as choosers, such as w_holder_chooser, are not in the table and
    // end here.
    return nullptr;
}
