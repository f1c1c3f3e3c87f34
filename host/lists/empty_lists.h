#pragma once

#include "runtime/datawindow/data_store.h"

// A newcomer's first documents stop at fields whose lists nobody has filled yet. A refusal of such a field
// then goes on to say where the list is filled, as its data object's `entered_in` names the place.

// "\n列表是空的：请先在 基础资料 → 基础资料维护 → 车辆 里登记。" while the list `list` offers nothing, and
// nothing while it offers something or names no place. `what` names the register where the refusal does not:
// "客户" gives "客户列表是空的…".
QString where_list_is_filled(Database& db, const QString& list, const QString& what = {});
// The same for the list that drops down from that column of `rows`, if it has one.
QString where_list_is_filled(const DataStore& rows, const QString& column);

// Over a chooser's list, read whole: "列表是空的：请先在 基础资料 → 基础资料维护 → 配件供货商 里登记。" while
// it lists nothing and its data object names where its rows are entered; otherwise nothing.
QString where_chooser_list_is_filled(const DataStore& list);
// Shows that on `note`, hidden while there is nothing to say, and gives it.
QString note_where_list_is_filled(class QLabel& note, const DataStore& list);
// 选择返回 over no row says that nothing was chosen, and `filled_in`, where the list is filled.
void tell_nothing_chosen(const QString& filled_in);
