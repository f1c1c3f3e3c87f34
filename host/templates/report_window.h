#pragma once

#include "host/templates/basic_windows.h"

// A toolbar over a report. A descendant adds the buttons, lays dw_report out in `body` and says how it is
// read.
class w_report : public w_main {
protected:
    explicit w_report(const QString& title);

    virtual void ue_query() {}
    virtual void ue_filter() {}
    // A double click on a column's heading fires it.
    virtual void ue_sort() {}
    // Clears the filter, and nothing else.
    virtual void ue_reset();
    virtual void ue_print();

    DataWindow& dw_report = make<DataWindow>();
};
