#include "host/session/session.h"
#include "runtime/value/format.h"
#include "runtime/window/opening.h"
#include "staffcard/common/lookups.h"
#include "staffcard/reports/card_report.h"
#include "staffcard/reports/report_criteria.h"
#include "staffcard/reports/report_frame.h"
#include "staffcard/windows.h"

namespace staffcard {
namespace {

class CardReportWindow : public w_report_basic_dept {
public:
    explicit CardReportWindow(const CardReport* report)
        : w_report_basic_dept(report->title), report_(*report) {
        // Here 检索 reads the report by its criteria, as the criteria panels' 检索 does elsewhere; 过滤
        // filters.
        ivo_toolbar.does_its_own("ue_query");
        ivo_toolbar.of_add("bitmaps\\top-find.bmp", " 检 索(&Q) ", "ue_query", "检索数据");
        ivo_toolbar.of_add("bitmaps\\diag.bmp", "条件重置(&R)", "ue_reset", "条件重置");
        ivo_toolbar.of_addseparator();
        ivo_toolbar.of_add("bitmaps\\top-cancel.gif", " 过 滤(&T) ", "ue_filter", "过滤");
        ivo_toolbar.of_addseparator();
        ivo_toolbar.of_add("bitmaps\\top-print.bmp", " 打 印(&P) ", "ue_print", "打印");
        ivo_toolbar.of_add("bitmaps\\top-exit.gif", " 退 出(&X) ", "ue_close", "退出");
        put_over_report(uo_list);
        if (!report_.has_tree) tv_list.hide();
        if (report_.is_for_whole_company) uo_list.dw_uo.hide();
        show_level(report_.levels.front());

        uo_list.ue_setobject = [this](const QString& kind) { wf_setobject(kind); };
        uo_list.ue_reset = [this] { dw_report.reset(); };
        tv_list.on_selectionchanged = [this](const QString& deptid) {
            dw_report.reset();
            // As for a button: a category or kind that was just picked counts.
            act([&] {
                uo_list.dw_uo.current().set("deptid", deptid);
                if (report_.has_tree) ue_query();
            });
        };
    }

private:
    void wf_setobject(const QString& kind) {
        const int number = kind.toInt();
        if (report_.levels.size() > 1 && number >= 1) show_level(report_.levels.at(number - 1));
    }

    void show_level(const CardReport::Level& level) {
        level_ = &level;
        dw_report.set_data_object(level.data_object);
        if (!report_.has_own_titles) dw_report.set_property("t_title", "text", report_.title);
        ivo_toolbar.of_setenabled("过 滤(&T)", !level.filter.code.isEmpty());
    }

    // The heading is written last, so that a failed reading never stands under a fresh one.
    void ue_query() override {
        const DateTime begin = uo_list.begin(), end = uo_list.end();
        const QHash<QString, Value> criteria{
            {"as_begin", begin},
            // Moments are stored to the millisecond, and the last second counts whole.
            {"as_until", end.later_by(1000)},
            {"as_deptid", uo_list.getitemstring("deptid")},
            {"as_userkind", uo_list.getitemstring("userkind")},
            {"as_kind", uo_list.getitemstring("kind")},
            {"as_tradekind", report_.tradekind}};
        Values arguments;
        for (const QString& name : dw_report.object().arguments) arguments.push_back(criteria[name]);
        dw_report.retrieve(arguments);

        const auto to_the_second = [](DateTime moment) { return format(moment, "YYYY-MM-DD HH:MM:SS"); };
        const QString made = format(gf_getsqltime(), "YYYY-MM-DD HH:MM");
        // As 单位信息设置 holds it now, whichever desk entered it.
        const QString company = gf_zgs();
        set_text(dw_report, "t_print", company.isEmpty() ? "" : "制表单位: " + company);
        set_text(dw_report, "t_print2", "日期范围:" + to_the_second(begin) + "=>" + to_the_second(end));
        set_text(dw_report, "t_print3",
                 "  制表人: " + gs_user + QString(report_.blanks_before_date, ' ') + "制表日期: " + made);
    }

    void ue_filter() override { offer_columns("w_filter", level_->filter); }
    void ue_sort() override { offer_columns("w_sort", report_.sort); }

    void offer_columns(const QString& dialog_class, rpt_s_column columns) {
        columns.adw = &dw_report;
        if (!columns.code.isEmpty()) open_window(dialog_class, columns);
    }

    void ue_print() override {
        if (level_->print_object.isEmpty()) return w_report_basic_dept::ue_print();
        const bool paged =
            !level_->paged_object.isEmpty() && !ask("询问", "选【是】不分页打印, 选【否】分页打印!");
        DataWindow dw_print(paged ? level_->paged_object : level_->print_object);
        dw_report.copy_rows_to(dw_print);
        // Brings each group together; within it the rows keep the order of the screen.
        dw_print.sort();
        for (const QString name : {"t_title", "t_print", "t_print2", "t_print3"})
            set_text(dw_print, name, dw_report.describe(name + ".text"));
        open_window("w_printview", &dw_print);
    }

    // Literally: a tab in a name must not begin an expression.
    static void set_text(DataWindow& report, const QString& item, const QString& text) {
        report.modify(item + ".text = " + DataStore::modify_literal(text));
    }

    const CardReport& report_;
    const CardReport::Level* level_ = nullptr;
    uo_datetime_select& uo_list = make<uo_datetime_select>(report_.kinds);
};

}  // namespace

void register_card_reports() {
    for (const CardReport& report : card_reports())
        register_window<CardReportWindow>(report.class_name, &report);
}

}  // namespace staffcard
