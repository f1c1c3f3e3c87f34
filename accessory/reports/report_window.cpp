/*
 * Ties the buttons of the stock reports to one grid: the toolbar buttons name events, the events
 * act on dw_report, and the search button fills it from the criteria. Opening the window then puts
 * the caption table's words into the grid, which changes texts but loads no rows.
 */
#include "accessory/reports/report_window.h"

#include "host/dialogs/dialogs.h"

namespace accessory {

w_report_class::w_report_class(const QString& title, const QString& data_object)
    : w_public_window_new(title), dw_report(make<cost::u_dw>(data_object)) {
    // The cast fixes the type that travels as the opening parameter: std::any gives back only the
    // exact type put in, so a window that expects a DataWindow* would not find a cost::u_dw*.
    declare("ue_filter", [this] { open_window("w_set_dwfilter", static_cast<DataWindow*>(&dw_report)); });
    declare("ue_sort", [this] { sort_as_chosen(dw_report); });
    declare("ue_daochu", [this] { open_window("w_dw_export", static_cast<DataWindow*>(&dw_report)); });
    dw_button.of_setbkbmp("res\\back1.bmp");
    dw_button.of_add("wtb_find", "检索", "ue_filter");
    dw_button.of_add("wtb_sort", "排序", "ue_sort");
    dw_button.of_addseparator();
    dw_button.of_add("export", "导出", "ue_daochu");
    dw_button.of_add("wtb_print", "打印", "ue_print");
    dw_button.of_addseparator();
    dw_button.of_add("wtb_close", "关闭", "ue_close");

    // The arguments are read at each press, so criteria that a descendant's constructor adds after
    // this one still count.
    QPushButton& cb_1 = make_button(
        "查询", [this] { dw_report.retrieve(criteria.arguments()); }, "wtb_search");
    criteria.set_search_button(cb_1);
    set_default_button(cb_1, Reach::any_field);
    body.addWidget(&criteria);
    body.addWidget(&dw_report, 1);
}

void w_report_class::open() {
    setFocusProxy(criteria.uo_1);
    apply_caption_table();
}

void w_report_class::apply_caption_table() {
    DataStore captions("dw_sys_column");
    captions.retrieve();
    for (const Row& caption : captions.rows()) {
        // A caption is passed over when its name finds no item, when the item is not a text, or
        // when newname is null.
        const auto index = dw_report.object().find(text_item_named(caption["column_c"].text().toLower()));
        if (index && dw_report.item(*index).kind == ItemKind::text && !caption["newname"].is_null())
            dw_report.modify(dw_report.item(*index).name +
                             ".text=" + DataStore::modify_literal(caption["newname"].text()));
    }
}

void w_report_class::ue_print() {
    if (dw_report.row_count() == 0) return tell("提示", "无打印数据");
    open_window("w_printview", static_cast<DataWindow*>(&dw_report));
}

}  // namespace accessory
