#include "cost/cost.h"

#include "runtime/datawindow/catalog.h"

void register_cost() {
    register_data_objects(":/cost");
}
