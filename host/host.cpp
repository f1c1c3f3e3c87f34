#include "host/host.h"

#include "host/dialogs/dialogs.h"
#include "host/session/session.h"
#include "host/words/amount_in_words.h"
#include "runtime/datawindow/catalog.h"

void register_host() {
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
