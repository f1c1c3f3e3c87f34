#include "staffcard/staffcard.h"

#include "runtime/datawindow/catalog.h"

void register_staffcard() {
    register_data_objects(":/staffcard");
}
