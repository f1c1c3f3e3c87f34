/*
 * Registers the libraries' windows and data objects, then the application's own, and passes the
 * search for presses on to the card library.
 */
#include "app/app.h"

#include "accessory/accessory.h"
#include "app/frame/choosers.h"
#include "app/master_data/master_data.h"
#include "app/users/user_windows.h"
#include "app/vehicles/vehicle_windows.h"
#include "cost/cost.h"
#include "host/host.h"
#include "plan/plan.h"
#include "runtime/datawindow/catalog.h"
#include "staffcard/cards/card_money.h"
#include "staffcard/staffcard.h"
#include "wages/wages.h"

void register_everything() {
    register_host();
    register_staffcard();
    register_plan();
    register_cost();
    register_wages();
    register_accessory();

    // The leading colon means Qt's resources, which are built into the program.
    register_data_objects(":/app");
    register_choosers();
    register_master_data();
    register_user_windows();
    register_vehicle_windows();
}

void find_presses_in_books() {
    staffcard::find_card_presses_in_books();
}
