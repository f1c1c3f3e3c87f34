// How rows catch up with a save that was thought lost, and has proved to be stored after all.

#include "runtime/datawindow/row_buffer.h"

bool RowBuffer::has_same_cell(const RowBuffer& other, int id, int column) const {
    const Value ours = get(id, column), theirs = other.get(id, column);
    // Values ignore the case of letters, but correcting it is input too.
    return ours == theirs && ours.bytes() == theirs.bytes();
}

// By id, whether the row is shown or filtered out rather than deleted.
std::vector<bool> RowBuffer::listed() const {
    std::vector<bool> listed(size_);
    for (const auto* ids : {&primary, &filtered})
        for (const int id : *ids) listed[id] = true;
    return listed;
}

// Returns whether anything has been typed into the row.
bool RowBuffer::catch_up_row(int id, const RowBuffer& before, const RowBuffer& stored) {
    Change change = stored.changes.contains(id) ? stored.changes.at(id) : Change();
    bool typed = false;
    for (int column = 0; column < std::ssize(shapes_); ++column) {
        if (has_same_cell(stored, id, column)) continue;
        if (has_same_cell(before, id, column)) {
            put(id, column, stored.get(id, column));
        } else {
            change.originals.try_emplace(column, stored.get(id, column));
            change.modified = typed = true;
        }
    }
    changes.erase(id);
    if (change.is_new || change.modified) changes[id] = change;
    return typed;
}

void RowBuffer::catch_up(const RowBuffer& before, const RowBuffer& stored) {
    const std::vector<bool> is_here = listed(), was_kept = stored.listed();
    deleted = stored.deleted;
    for (int id = 0; id < before.size_; ++id) {
        const bool typed = catch_up_row(id, before, stored);
        if (is_here[id] == was_kept[id]) {
            if (!is_here[id] && !std::ranges::count(deleted, id)) changes.erase(id);
        } else if (was_kept[id]) {
            // Deleted since; the database must hear of it, if it has the row.
            if (changes.contains(id) && changes[id].is_new)
                changes.erase(id);
            else
                deleted.push_back(id);
        } else if (typed) {
            // The save dropped it, as it does an empty line, but it has been filled in since.
            changes[id].is_new = !std::erase(deleted, id);
        } else {
            changes.erase(id);
            std::erase(primary, id);
            std::erase(filtered, id);
        }
    }

    // Rows that the save itself added. Their ids may have gone to rows added since.
    for (int id = before.size_; id < stored.size_; ++id) {
        if (!was_kept[id]) continue;
        const int copy = primary.emplace_back(append_empty());
        for (int column = 0; column < std::ssize(shapes_); ++column)
            put(copy, column, stored.get(id, column));
        if (stored.changes.contains(id)) changes[copy] = stored.changes.at(id);
    }
}
