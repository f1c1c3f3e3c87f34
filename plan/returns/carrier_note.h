#pragma once

#include "runtime/view/data_window.h"

namespace plan {

// Which goods line a carrier note shows.
struct str_return {
    int xh = 0;
    QString ywcode;  // The trip that a new line belongs to.
    QString status;  // "Add" starts a new line; anything else shows the line `xh`.
};

// One goods line of a trip, as a page whose window title is the caption for its tab.
// It stores nothing: that is for the window that places it.
class u_return_edit : public QWidget {
public:
    explicit u_return_edit(const str_return& line);

    DataWindow dw_edit{"dw_car_return_account_detail", this};
};

}  // namespace plan
