/*
 * Registration functions for the accessory windows, one for each group.
 */
#pragma once

namespace accessory {

void register_goods_documents();
void register_return_document();
void register_return_choosers();
void register_document_reports();
void register_stock_inquiries();

}  // namespace accessory
