/*
 * Connects the toolbar events of a report to virtual handlers and lets a double click sort as
 * well.
 */
#include "host/templates/report_window.h"

#include "runtime/window/opening.h"

w_report::w_report(const QString& title) : w_main(title) {
    declare("ue_query", [this] { ue_query(); });
    declare("ue_filter", [this] { ue_filter(); });
    declare("ue_sort", [this] { ue_sort(); });
    declare("ue_reset", [this] { ue_reset(); });
    declare("ue_print", [this] { ue_print(); });
    dw_report.on_doubleclicked = [this](const Pointer& pointer) {
        // Only row 0, the heading, sorts, and only where the pointer is on something named; double
        // clicks on data rows do nothing here.
        if (pointer.row == 0 && !pointer.name.isEmpty()) ue_sort();
    };
    setFocusProxy(&dw_report);
}

void w_report::ue_reset() {
    dw_report.set_filter({});
    dw_report.filter();
}

void w_report::ue_print() {
    open_window("w_printview", &dw_report);
}
