/*
 * Runs a voucher list from its Description: the captions become search fields, and the named form
 * is opened to add or modify a voucher, after which the list is read again. Rules handed in by the
 * descendant decide whether the current voucher may be modified or deleted.
 */
#include "cost/vouchers/voucher_list.h"

#include "host/documents/s_open.h"
#include "host/templates/entry_window.h"

namespace cost {

VoucherList::VoucherList(const Description& description)
    : w_base_template_basic_list(description.title, description.data_object), described_(description) {
    number_column = description.number_column;
    criteria.add_date_range("日期从");
    for (const QString& caption : description.criteria) criteria.add_text(caption);
}

void VoucherList::add_common_buttons() {
    dw_toolbar.of_addseparator();
    dw_toolbar.of_add("wtb_search", "检索", "ue_query");
    dw_toolbar.of_add("wtb_refresh", "刷新", "ue_reset");
    dw_toolbar.of_addseparator();
    dw_toolbar.of_add("wtb_print", "打印", "ue_print");
    dw_toolbar.of_add("export", "导出", "ue_daochu");
    dw_toolbar.of_addseparator();
    dw_toolbar.of_add("wtb_close", "关闭", "ue_close");
}

void VoucherList::start_voucher(const char* mode) {
    open_and_reread(described_.form, s_open{.s_event = mode});
}

void VoucherList::ue_modify() {
    if (!dw_report.current()) return;
    // The rule is optional: a list that leaves it empty, as the sundries do, opens the form at
    // once. A refusal is reported and the form stays closed.
    if (described_.may_modify && !report(described_.may_modify(sqlca(), number()), {})) return;
    open_and_reread(described_.form, s_open{.s_event = open_mode::modify, .ywcode = number()});
}

void VoucherList::delete_current(const Document::Rule& may_delete, const Document::Rule& remove) {
    // Asking the rule here spares the user a question about a voucher that must stay. Things may
    // change before the answer, which is why `remove` asks again.
    if (!dw_report.current() || !is_as_listed([&](Database& db) { return may_delete(db, number()); })) return;
    if (confirm_deletion())
        delete_as_listed([&](Database& db) { return remove(db, number()); }, delete_failed, delete_succeeded);
}

}  // namespace cost
