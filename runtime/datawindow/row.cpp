/*
 * Reads and edits one row of a store through its id, so a row can still be reached after sorting
 * or filtering moves it. Reads go to the store's buffer and its change records. Edits take the
 * editable buffer, write the cell or flags, and then announce the change so that others can follow
 * it. A row that fails the bool test reads as empty and ignores edits.
 */
#include <algorithm>

#include "runtime/datawindow/cell_text.h"
#include "runtime/datawindow/data_store.h"

namespace {

// Looks up without inserting, so asking about an untouched row leaves no entry in `changes`; such
// rows share one empty record.
const RowBuffer::Change& change_of(const RowBuffer& rows, int id) {
    static const RowBuffer::Change none;
    const auto found = rows.changes.find(id);
    return found == rows.changes.end() ? none : found->second;
}

}  // namespace

bool refuses_past_limit(const DataStore& store, const QString& column, const Value& value) {
    const int index = store.object().index_of(column);
    if (!worked_out_too_large || index < 0 || !is_past_limit(store.item(index), value)) return false;
    worked_out_too_large(store, index, value);
    return true;
}

// Tests the id's range alone, so a filtered or deleted row still counts as held.
Row::operator bool() const {
    return store_ && store_->buffer().holds(id_);
}

Outcome::Place Row::place(const QString& column) const {
    if (!*this) return {};
    return {store_->object().name, column, number()};
}

// Counts from 1 in the order shown: with primary {7, 3, 9}, id 3 gives 2. A row that is filtered
// out or deleted gives 0.
int Row::number() const {
    if (!*this) return 0;
    const auto& primary = store_->buffer().primary;
    const auto found = std::ranges::find(primary, id_);
    return found == primary.end() ? 0 : int(found - primary.begin()) + 1;
}

Value Row::operator[](const QString& name) const {
    if (!*this) return {};
    const int index = store_->object().index_of(name);
    return index < store_->object().column_count ? store_->buffer().get(id_, index)
                                                 : store_->field(index, number());
}

Value Row::original(const QString& column) const {
    if (!is_modified(column)) return (*this)[column];
    // `at` finds its entry because is_modified has just looked up the same column in `originals`.
    return change_of(store_->buffer(), id_).originals.at(store_->column_index(column));
}

void Row::set(const QString& column, const Value& value) const {
    if (!*this) return;
    const int index = store_->column_index(column);
    // Left blank rather than at what the keystrokes before made of it.
    const Value taken = refuses_past_limit(*store_, column, value) ? null : value;
    RowBuffer& rows = store_->editable_buffer();
    // Must be read before `put` overwrites the cell.
    const Value before = rows.get(id_, index);
    rows.put(id_, index, taken);
    rows.changes[id_].modified = true;
    // Keeps the first value: setting 5 to 7 and then to 9 leaves 5 as the original. Setting 5
    // again does not remove the entry, so the column still counts as modified.
    rows.changes[id_].originals.try_emplace(index, before);
    store_->announce(DataStore::Changed::cells);
}

void Row::set(const Fields& fields) const {
    for (const auto& [column, value] : fields) set(column, value);
}

RowState Row::state() const {
    if (!*this) return RowState::not_modified;
    const auto& change = change_of(store_->buffer(), id_);
    if (change.is_new) return change.modified ? RowState::new_modified : RowState::new_row;
    return change.modified ? RowState::data_modified : RowState::not_modified;
}

void Row::set_state(RowState state) const {
    if (!*this) return;
    RowBuffer::Change& change = store_->editable_buffer().changes[id_];
    change.is_new = state == RowState::new_row || state == RowState::new_modified;
    change.modified = state == RowState::data_modified || state == RowState::new_modified;
    // With no originals left, the present cells become the ones that later edits are measured
    // against. The entered columns stay marked.
    if (!change.modified) change.originals.clear();
    store_->announce(DataStore::Changed::cells);
}

bool Row::is_modified(const QString& column) const {
    return *this && change_of(store_->buffer(), id_).originals.contains(store_->column_index(column));
}

void Row::mark_entered(const QString& column) const {
    if (*this) store_->editable_buffer().changes[id_].entered.insert(store_->column_index(column));
}

bool Row::is_entered(const QString& column) const {
    return *this && change_of(store_->buffer(), id_).entered.contains(store_->column_index(column));
}

bool Row::holds_entry() const {
    if (!*this) return false;
    const auto is_something = [this](int column) {
        const Item& item = store_->item(column);
        const Value value = store_->buffer().get(id_, column);
        // Zero counts as no entry in number items, and so does a value equal to the item's initial
        // one. A check item at its last choice is likewise treated as empty below.
        if (value.is_blank() || value == item.initial || (item.is_number() && value == 0)) return false;
        return item.edit != EditStyle::check || item.choices.empty() || value != item.choices.back().stored;
    };
    return std::ranges::any_of(change_of(store_->buffer(), id_).entered, is_something);
}

bool Row::is_stored() const {
    return *this && !change_of(store_->buffer(), id_).is_new;
}
