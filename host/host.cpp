#include "host/host.h"

#include "host/dialogs/dialogs.h"
#include "host/session/session.h"
#include "host/words/amount_in_words.h"
#include "runtime/datawindow/catalog.h"
#include "runtime/window/window.h"

void register_host() {
    // For the buttons of dialogs that clerks press often; those of the tool bars go by Alt and a digit.
    set_button_letters({{"关闭", 'C'},
                        {"确定", 'O'},
                        {"选中", 'S'},
                        {"选择返回", 'O'},
                        {"选中返回", 'O'},
                        {"读卡", 'R'},
                        {"充值", 'A'},
                        {"取款", 'D'},
                        {"退卡", 'T'}});
    register_data_objects(":/host");
    register_function("gf_zgs", 0, [](const Values&) { return gf_zgs(); });
    register_function("f_amount_upper", 1,
                      [](const Values& amount) { return f_amount_upper(amount[0].decimal()); });
    register_print_preview();
    register_filter_dialog();
    register_sort_dialog();
    register_export_dialog();
    register_vehicle_chooser();
    register_password_dialog();
}
