#pragma once

#include <QDate>
#include <QString>

class DataWindow;
class Window;

// What document windows, their dialogs and their controls hand to each other.
namespace cost {

// Opens a find dialog.
struct str_query {
    QString dw_object;         // What its result list shows.
    DataWindow* dw = nullptr;  // The opener's control, whose rows the list shares.
};

// A request to print.
struct str_print {
    QString dw_object;
    QString filter;  // A short text that goes with the report.
    QString retrieve1;
    QDate retrieve2;
    QString retrieve3;
    int retrieve4 = 0;
    QString retrieve5;
    QString name;  // Of the printed document.
    DataWindow* dw = nullptr;
    QString dw_object1, dw_object2, dw_object3, dw_object4, dw_object5, dw_object6, dw_object7, dw_object8,
        dw_object9, dw_object10, dw_object11, dw_object12, dw_object13;
    QString name13, name12, name1, name2, name3, name4, name5, name6, name7, name8, name9, name11, name10;
};

namespace choose_type {
constexpr auto fleet = "1";  // Or an outsourced unit.
constexpr auto parts_supplier = "2";
constexpr auto gas_station = "3";
constexpr auto repair_shop = "4";
}  // namespace choose_type

// What the chooser of payable counterparties closes with.
struct str_win_open_choose {
    QString is_chepai;      // The counterparty's code.
    QString is_choosetype;  // A choose_type: it says in which table the code is found.
};

// Where the help window of a cell may pop up, in pixels of the screen.
struct st_position_for_help_window {
    int posx = 0;
    int hight_posy = 0;  // A little above the cell,
    int lower_posy = 0;  // or a little below it.
    int normal_width = 0;
    QString ms;
    QString fie_name;  // The cell's column.
    int row = 0;
    DataWindow* dw = nullptr;
    Window* win = nullptr;
    DataWindow* dw_sp = nullptr;
    QString xgdj_code;
};

}  // namespace cost
