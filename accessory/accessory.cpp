/*
 * Makes the library's data objects available, then calls the registration function of each group
 * of windows and reports in turn.
 */
#include "accessory/accessory.h"

#include "accessory/windows.h"
#include "runtime/datawindow/catalog.h"

void register_accessory() {
    register_data_objects(":/accessory");
    accessory::register_goods_documents();
    accessory::register_return_document();
    accessory::register_return_choosers();
    accessory::register_document_reports();
    accessory::register_stock_inquiries();
}
