// The thirteen card reports.

#include "staffcard/reports/card_report.h"

namespace staffcard {
namespace {

// Pairs each code with its caption, in the same order, for use as a filter or as sort columns. A
// code without an entry in captions gets an empty name, so a new column needs a caption here as
// well. Only sorting passes a sort_head.
rpt_s_column columns(const QStringList& codes, const QString& sort_head = {}) {
    static const QHash<QString, QString> captions{
        {"deptname", "部门名称"}, {"userkindname", "用户类别"}, {"userid", "用户编码"},
        {"username", "用户姓名"}, {"eatery_name", "场地名称"},  {"cardno", "卡号"},
        {"payno", "付款单号"},    {"operid", "收银员"},         {"operdate", "收银时间"},
        {"memo", "备注"},         {"amount", "金额"},           {"flag", "结算标志"}};
    rpt_s_column offered{.code = codes, .sort_head = sort_head};
    for (const QString& code : codes) offered.name << captions[code];
    return offered;
}

// Each longer list extends an earlier one, and these constants are initialised from top to bottom,
// so their order in the file matters. of_card, for example, holds deptname, userkindname, userid,
// username and cardno.
const QStringList of_department{"deptname", "userkindname"};
const QStringList of_holder = of_department + QStringList{"userid", "username"};
const QStringList of_card = of_holder + QStringList{"cardno"};
const QStringList of_meal = of_holder + QStringList{"eatery_name", "cardno"};
const QStringList of_payment{"payno", "operid", "operdate", "memo", "amount", "flag"};

// Top-ups and withdrawals share one data object, and only tradekind separates them.
CardReport money_detail(const QString& class_name, const QString& title, const QString& tradekind) {
    // The values are given by position and must follow the order of the members of CardReport. The
    // empty braces stand for kinds, as there is one level. Sorting offers eatery_name in addition
    // to the columns of the filter.
    return {class_name, title,     {{"d_rpt_ic_info_detail", columns(of_card)}},
            {},         tradekind, columns(of_meal, "id A")};
}

// Here the data object decides which events are listed, so tradekind stays empty. Callers that
// leave out both print objects, as for returned and suspended cards, have the report itself
// printed.
CardReport card_events(const QString& class_name, const QString& title, const QString& data_object,
                       const QString& print_object = {}, const QString& paged_object = {}) {
    return {.class_name = class_name,
            .title = title,
            .levels = {{data_object, columns(of_card), print_object, paged_object}},
            .sort = columns(of_meal, "id A"),
            .blanks_before_date = 6};
}

// Kind "1" adds up by department and kind "2" by user. Only the second has a paged object, so only
// there is the user asked which form to print.
CardReport money_summary(const QString& class_name, const QString& title, const QString& tradekind) {
    return {.class_name = class_name,
            .title = title,
            .levels = {{"d_rpt_ic_info_detail_hz_dept", columns(of_department)},
                       {"d_rpt_ic_info_detail_hz_user", columns(of_department),
                        "d_print_ic_info_detail_hz_user", "d_print_ic_info_detail_hz_user_page"}},
            .kinds = "d_select_uo_kind",
            .tradekind = tradekind,
            .sort = columns(of_payment, "memberno A"),
            .blanks_before_date = 6};
}

CardReport meal_detail() {
    return {.class_name = "w_rpt_pos_sale_detail",
            .title = "消费明细报表",
            .levels = {{"d_rpt_pos_sale_detail", columns(of_meal)}},
            .kinds = "d_select_uo_kind3",
            .sort = columns(of_meal, "usedate A"),
            .has_own_titles = true};
}

// The position of a level is its kind: "1" is the department, "3" the first eatery object and "6"
// the last machine object. Moving one would make the selector open a different report. The last
// four levels have no filter, and the sixth prints through another object without asking, as it
// has no paged one.
CardReport meal_summary() {
    return {.class_name = "w_rpt_pos_sale_detail_hz",
            .title = "消费汇总报表",
            .levels = {{"d_rpt_pos_sale_detail_hz_dept", columns(of_department)},
                       {"d_rpt_pos_sale_detail_hz_user", columns({"userid", "username", "userkindname"}),
                        "d_print_pos_sale_detail_hz_user", "d_print_pos_sale_detail_hz_user_page"},
                       {"d_rpt_pos_sale_detail_hz_eatery"},
                       {"d_rpt_pos_sale_detail_hz_eatery2"},
                       {"d_rpt_pos_sale_detail_hz_mach"},
                       {"d_rpt_pos_sale_detail_hz_mach2", {}, "d_print_pos_sale_detail_hz_mach2"}},
            .kinds = "d_select_uo_kind2",
            .sort = columns(of_payment, "memberno A"),
            .has_own_titles = true};
}

// An empty filtered_by does two things: it leaves the level without a filter and marks the report
// as one for the whole company. The reports by person and by department pass columns, so they get
// a filter and stay unmarked.
CardReport overall(const QString& class_name, const QString& title, const QString& data_object,
                   const QStringList& filtered_by) {
    return {.class_name = class_name,
            .title = title,
            .levels = {{data_object, columns(filtered_by)}},
            .blanks_before_date = 6,
            .has_tree = false,
            .is_for_whole_company = filtered_by.isEmpty()};
}

}  // namespace

const std::vector<CardReport>& card_reports() {
    // Built on the first call and kept until the program ends, so the reference stays valid and
    // later calls return the same list.
    static const std::vector<CardReport> reports{
        money_detail("w_rpt_ic_info_detail", "充值明细报表", "1"),
        money_detail("w_rpt_ic_info_detail2", "取款明细报表", "-1"),
        card_events("w_rpt_ic_info_main_make", "发卡明细报表", "d_rpt_ic_info_main_make",
                    "d_print_ic_info_main_make", "d_print_ic_info_main_make_page"),
        card_events("w_rpt_ic_info_main_change", "补(换)卡明细报表", "d_rpt_ic_info_main_change",
                    "d_print_ic_info_main_change", "d_print_ic_info_main_change_page"),
        card_events("w_rpt_ic_info_main_back", "退卡明细报表", "d_rpt_ic_info_main_back"),
        card_events("w_rpt_ic_info_main_hangup", "挂失卡(含停用卡)明细报表", "d_rpt_ic_info_main_hangup"),
        money_summary("w_rpt_ic_info_detail_hz", "充值汇总报表", "1"),
        money_summary("w_rpt_ic_info_detail_hz2", "取款汇总报表", "-1"),
        meal_detail(),
        meal_summary(),
        overall("w_rpt_isum_psn_report", "总报表按个人", "d_rpt_iccard_hz_user", of_holder),
        overall("w_rpt_isum_depart_report", "总报表按部门", "d_rpt_iccard_hz_depart", of_department),
        overall("w_rpt_isum_consumption_report", "总报表按单位", "d_rpt_iccard_hz_company", {}),
    };
    return reports;
}

}  // namespace staffcard
