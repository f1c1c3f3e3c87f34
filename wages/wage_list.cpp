/*
 * Builds the toolbar that the wage lists share, in button groups added by separate calls, and ties
 * its edit and delete events to virtual methods.
 */
#include "wages/wage_list.h"

namespace wages {

WageList::WageList(const QString& title, const QString& data_object)
    : w_base_template_basic_list(title, data_object) {
    dw_toolbar.of_setbkbmp("res\\back1.bmp");
    // The virtual call is resolved when the event fires, so a derived list's override runs
    // although this base constructor declares it.
    declare("ue_mod", [this] { ue_mod(); });
    declare("ue_delete", [this] { ue_delete(); });
}

void WageList::add_document_buttons(const QString& add_event) {
    dw_toolbar.of_add("wtb_edit", "新增", add_event);
    dw_toolbar.of_add("modify", "修改", "ue_mod");
    dw_toolbar.of_add("wtb_del", "删除", "ue_delete");
}

void WageList::add_reading_buttons() {
    dw_toolbar.of_addseparator();
    dw_toolbar.of_add("wtb_find", "检索", "ue_query");
    dw_toolbar.of_add("wtb_refresh", "刷新", "ue_reset");
    dw_toolbar.of_addseparator();
    dw_toolbar.of_add("wtb_print", "打印", "ue_print");
    dw_toolbar.of_add("export", "导出", "ue_daochu");
}

void WageList::add_close_button() {
    dw_toolbar.of_add("wtb_close", "关闭", "ue_close");
}

}  // namespace wages
