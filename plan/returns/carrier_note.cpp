/*
 * Builds the page for one goods line: "Add" starts a row with the trip's number and the current
 * time, otherwise the stored line is retrieved.
 */
#include "plan/returns/carrier_note.h"

#include "host/session/session.h"
#include "runtime/window/window.h"

namespace plan {

u_return_edit::u_return_edit(const str_return& line) {
    setWindowTitle("承运单");
    setLayout(side_by_side({&dw_edit}));
    if (line.status == "Add")
        dw_edit.insert_row().set({{"yw_code", line.ywcode}, {"yw_date", gfunc.f_get_sysdatetime()}});
    else
        dw_edit.retrieve({line.xh});
}

}  // namespace plan
