/*
 * Keeps the rows of a data object in a block that several stores can share, and lets edits be
 * undone by hand or by a rollback. A change first asks editable_buffer() for the rows, which saves
 * them for a recording Undo and for the open transaction. It then ends in announce(), which gives
 * the rows a new revision, brings each sharing store's current row into range and tells that
 * store. Sorting and filtering only move row ids between lists, so a Row, which holds an id,
 * outlives them.
 */
#include "runtime/datawindow/data_store.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "runtime/datawindow/catalog.h"

namespace {

// One counter serves the rows of all stores, so two different states never get the same number by
// chance.
quint64 next_revision() {
    static std::atomic<quint64> last = 0;
    return ++last;
}

// The innermost Undo that is recording, or null.
DataStore::Undo* recording = nullptr;

}  // namespace

// The rows as a transaction found them, and as it left them when they were put back or replaced.
struct DataStore::Rollback {
    RowBuffer before;
    // Filled once, by whichever comes first: replace_buffer() or the rollback.
    std::optional<RowBuffer> after;
    // Tells a commit reported after a rollback from an ordinary one, which has nothing to restore.
    bool is_put_back = false;
};

struct DataStore::Shared {
    RowBuffer buffer;
    std::vector<DataStore*> stores;
    quint64 revision = next_revision();
    std::shared_ptr<Rollback> undo;  // Once the open transaction has touched them.
    // Lets take_back() see that a transaction has come between: it compares this with the count it
    // kept.
    int transactions = 0;            // How many have changed these rows.
};

// One that records inside another, as a refused edit inside typing, hands it back afterwards.
void DataStore::Undo::record(bool on) {
    // Switching on one that already records must do nothing: it would become its own `outer_`, and
    // keep() would call itself without end.
    if (on && !is_recording())
        outer_ = std::exchange(recording, this);
    else if (!on && is_recording())
        recording = std::exchange(outer_, nullptr);
}

bool DataStore::Undo::is_recording() const {
    return recording == this;
}

void DataStore::Undo::keep(const std::shared_ptr<Shared>& rows) {
    // Only the first state counts, since that is the one to go back to; later edits of the same
    // rows add nothing.
    if (std::ranges::none_of(kept_, [&](const Kept& kept) { return kept.rows.lock() == rows; }))
        kept_.push_back({rows, rows->buffer, rows->revision, rows->transactions});
    // The outer one must know these rows too, or it could not take back what was done while the
    // inner one recorded.
    if (outer_) outer_->keep(rows);
}

void DataStore::Undo::take_back() {
    // The list is emptied first, so a second call finds nothing to take back.
    for (Kept& kept : std::exchange(kept_, {})) {
        const auto rows = kept.rows.lock();
        // Kept at count 3, rows that a transaction touches go to 4 and are skipped here; a sure
        // rollback returns them to 3, and they are restored.
        if (!rows || rows->stores.empty() || rows->transactions != kept.transactions) continue;
        rows->buffer = std::move(kept.before);
        rows->stores.front()->announce(Changed::rows);
        // The rows are again those of that revision: a form that nothing has been typed into is untouched.
        rows->revision = kept.revision;
    }
}

DataStore::DataStore(const QString& data_object) {
    set_data_object(data_object);
}

DataStore::~DataStore() {
    std::erase(rows_->stores, this);
}

void DataStore::set_data_object(const QString& name) {
    object_ = name.isEmpty() ? DataObject() : data_object_named(name);
    // A new block, not a change of the old one: stores that shared the old rows keep them.
    attach(std::make_shared<Shared>(Shared{.buffer = RowBuffer(object_)}));
    children_.clear();
    filter_.reset();
    retrieved_with_.reset();
    // Needs the new `object_`, in which it looks up the columns.
    set_sort(object_.sort);
    current_ = 0;
    changed(Changed::data_object);
}

void DataStore::attach(std::shared_ptr<Shared> rows) {
    if (rows_) std::erase(rows_->stores, this);
    rows_ = std::move(rows);
    rows_->stores.push_back(this);
}

void DataStore::share_rows_of(DataStore& primary) {
    if (!buffer().has_columns_of(primary.buffer()))
        throw Error(QString("%1 与 %2 的列不同，不能共享数据").arg(object_.name, primary.object_.name));
    attach(primary.rows_);
    current_ = std::min(1, row_count());
    changed(Changed::all_rows);
}

const RowBuffer& DataStore::buffer() const {
    return rows_->buffer;
}

quint64 DataStore::revision() const {
    return rows_->revision;
}

RowBuffer& DataStore::editable_buffer() {
    // Must come before the count below is raised, so that the Undo keeps the count from before the
    // transaction.
    if (recording) recording->keep(rows_);
    // One snapshot per transaction is enough. has_sqlca() is asked before database(), which falls
    // back on sqlca() when the store has no database of its own.
    if (rows_->undo || !(database_ || has_sqlca()) || !database().in_transaction()) return rows_->buffer;
    rows_->undo = std::make_shared<Rollback>(Rollback{buffer()});
    ++rows_->transactions;
    Database& db = database();
    db.at_transaction_end(
        [rows = rows_, undo = rows_->undo, store = this, current = current_, &db](bool committed) {
            rows->undo.reset();
            // A transaction that is surely rolled back has stored nothing of these rows.
            if (!committed && !db.is_in_doubt()) --rows->transactions;
            if (rows->stores.empty()) return;
            if (!committed) {
                if (!undo->after) undo->after = std::move(rows->buffer);
                // Copied, not moved: if the commit is confirmed later, the rows are still compared
                // with this state.
                rows->buffer = undo->before;
                undo->is_put_back = true;
                if (std::ranges::count(rows->stores, store)) store->current_ = current;
            } else if (undo->is_put_back && rows->buffer.is_version_of(undo->before)) {
                // The transaction was committed after all, though its rows had been put back: what
                // it left is brought in again.
                rows->buffer.catch_up(undo->before, *undo->after);
            } else {
                return;
            }
            rows->stores.front()->announce(Changed::rows);
        });
    return rows_->buffer;
}

RowBuffer& DataStore::replace_buffer(RowBuffer fresh) {
    RowBuffer& rows = editable_buffer();
    // A transaction that reads its rows anew has stored what it wanted of the old ones.
    if (rows_->undo && !rows_->undo->after) {
        // The snapshot `before` is a copy and keeps these lists, so a rollback still brings the
        // unsaved changes back.
        rows.changes.clear();
        rows.deleted.clear();
        rows_->undo->after = std::move(rows);
    }
    return rows = std::move(fresh);
}

void DataStore::announce(Changed what) {
    rows_->revision = next_revision();
    for (DataStore* store : rows_->stores) {
        // With 3 rows, 5 becomes 3 and 0 becomes 1; without rows it becomes 0. The loop runs over
        // the live list, so changed() must not attach or destroy a store of these rows.
        store->current_ = std::clamp(store->current_, std::min(1, row_count()), row_count());
        store->changed(what);
    }
}

bool DataStore::set_row(int number) {
    if (number < 1 || number > row_count()) return false;
    // Choosing the row that is already current succeeds but raises no event.
    if (std::exchange(current_, number) != number) current_row_changed();
    return true;
}

int DataStore::column_index(const QString& column) const {
    const int index = object_.index_of(column);
    // Computed fields, captions and the like follow the columns in `items`, so a known name can
    // still be refused.
    if (index >= object_.column_count) throw Error(column + " 不是数据列");
    return index;
}

Row DataStore::row(int number) {
    return number < 1 || number > row_count() ? Row() : Row(this, buffer().primary[number - 1]);
}

std::vector<Row> DataStore::rows_of(const std::vector<int>& ids) {
    std::vector<Row> rows;
    for (const int id : ids) rows.emplace_back(this, id);
    return rows;
}

Row DataStore::row_where(const QString& column, const Value& value) {
    const int index = object_.index_of(column);
    // Goes through field(), so a computed field can be searched as well; the first match wins.
    for (int number = 1; number <= row_count(); ++number)
        if (field(index, number) == value) return row(number);
    return {};
}

DataStore::Standing DataStore::standing() {
    Standing standing{.row = current_};
    if (const Row row = current())
        for (int index = 0; index < object_.column_count; ++index)
            if (item(index).key) standing.key.push_back(row[item(index).name]);
    return standing;
}

void DataStore::stand_on(const Standing& standing) {
    if (row_count() == 0 || standing.row < 1) return;
    const auto has_key = [&](int number) {
        // Key values are compared in the order in which standing() collected them, by column
        // index.
        size_t part = 0;
        for (int index = 0; index < object_.column_count; ++index)
            if (item(index).key && field(index, number) != standing.key[part++]) return false;
        return true;
    };
    // Without key columns has_key() would accept row 1 at once; such a store goes by the row
    // number alone.
    if (!standing.key.empty())
        for (int number = 1; number <= row_count(); ++number)
            if (has_key(number)) return void(set_row(number));
    set_row(std::min(standing.row, row_count()));
}

Value DataStore::field(int index, int row) const {
    if (index < object_.column_count)
        return row < 1 || row > row_count() ? null : buffer().get(buffer().primary[row - 1], index);
    return item(index).formula ? (*item(index).formula)({*this, row}) : property_at(index, "text", row);
}

bool DataStore::is_row_new(int row) const {
    if (row < 1 || row > row_count()) return false;
    const auto change = buffer().changes.find(buffer().primary[row - 1]);
    return change != buffer().changes.end() && change->second.is_new;
}

int DataStore::modified_count() const {
    return int(std::ranges::count_if(buffer().changes, [&](const auto& entry) {
        // A deleted row that was edited keeps its entry in `changes`; counting it here too would
        // count it twice in has_changes().
        return entry.second.modified && !std::ranges::count(buffer().deleted, entry.first);
    }));
}

bool DataStore::has_changes_to_write() const {
    const auto is_written = [&](const auto& cell) { return item(cell.first).updatable; };
    return !object_.table.isEmpty() &&
           (deleted_count() > 0 || std::ranges::any_of(buffer().changes, [&](const auto& row) {
                return row.second.modified &&
                       (row.second.is_new || std::ranges::any_of(row.second.originals, is_written));
            }));
}

Row DataStore::insert_row(int before) {
    RowBuffer& rows = editable_buffer();
    const int id = rows.append_empty();
    // Initial values go straight into the buffer, so the row is new but not yet modified.
    for (int column = 0; column < object_.column_count; ++column) rows.put(id, column, item(column).initial);
    rows.changes[id].is_new = true;
    if (before < 1 || before > row_count()) before = row_count() + 1;
    rows.primary.insert(rows.primary.begin() + before - 1, id);

    // With row 3 current, inserting before 2 makes it row 4, still the same row. This must precede
    // announce(), whose listeners read the number.
    if (before <= current_) ++current_;
    announce(Changed::rows);
    if (row_count() == 1) current_row_changed();
    return {this, id};
}

bool DataStore::delete_row(int number) {
    const Row doomed = row(number);
    if (!doomed) return false;
    RowBuffer& rows = editable_buffer();
    // A stored row is remembered for the save to delete; one the database never had is simply
    // forgotten.
    if (doomed.is_stored())
        rows.deleted.push_back(doomed.id_);
    else
        rows.changes.erase(doomed.id_);
    rows.primary.erase(rows.primary.begin() + number - 1);

    const int before = current_;
    if (number < current_) --current_;
    announce(Changed::rows);
    if (current_ != before && current_ != 0) current_row_changed();
    return true;
}

void DataStore::reset() {
    // The rows are dropped, not marked as deleted, so a later save does not remove them from the
    // table.
    replace_buffer(RowBuffer(object_));
    announce(Changed::all_rows);
}

void DataStore::copy_rows_to(DataStore& target) const {
    // The count is taken once, so the loop ends even when `target` shares these rows and grows
    // with each copy.
    for (int number = 1, last = row_count(); number <= last; ++number) {
        const Row copy = target.insert_row();
        // A name that `target` lacks yields INT_MAX and so fails the same test as one that is no
        // data column there.
        for (int column = 0; column < object_.column_count; ++column)
            if (target.object_.find(item(column).name).value_or(INT_MAX) < target.object_.column_count)
                copy.set(item(column).name, field(column, number));
    }
}

void DataStore::set_sort(const QString& keys) {
    // Parsed apart, so that malformed text leaves the former sort in force.
    std::vector<SortKey> parsed;
    for (const QString& key : keys.simplified().toLower().split(',', Qt::SkipEmptyParts)) {
        const QString direction = key.trimmed().section(' ', 1);
        if (!QStringList{"", "a", "d", "asc", "desc"}.contains(direction))
            throw Error("排序条件有误：" + keys);
        parsed.push_back({column_index(key.trimmed().section(' ', 0, 0)), direction.startsWith('d')});
    }
    sort_ = parsed;
}

void DataStore::set_filter(const QString& condition) {
    filter_ = condition.trimmed().isEmpty() ? std::nullopt : std::optional(object_.compile(condition));
}

void DataStore::sort_rows(RowBuffer& rows) const {
    const auto comes_first = [&](int a, int b) {
        // The first key that differs decides, and `descending` flips its answer. Rows equal in all
        // keys are left as they stand by the stable sorts below.
        for (const auto [column, descending] : sort_)
            if (const auto order = rows.compare(a, b, column); order != 0) return (order < 0) != descending;
        return false;
    };
    // Also leaves when there are no keys, since nothing then comes before anything else; front()
    // below relies on that.
    if (std::ranges::is_sorted(rows.primary, comes_first)) return;

    // A list mostly comes in the order of its first key, and then only the ties are left to sort.
    const auto leads = [&, key = sort_.front()](int a, int b) {
        return rows.compare(key.descending ? b : a, key.descending ? a : b, key.column) < 0;
    };
    if (!std::ranges::is_sorted(rows.primary, leads))
        return void(std::ranges::stable_sort(rows.primary, comes_first));
    // First keys 1, 1, 2, 3, 3 give the runs (1, 1), (2) and (3, 3); only the first and last are
    // sorted by the remaining keys.
    for (auto tie = rows.primary.begin(), end = rows.primary.end(); tie != end;) {
        const auto next = std::find_if(tie + 1, end, [&](int id) { return leads(*tie, id); });
        if (next - tie > 1) std::stable_sort(tie, next, comes_first);
        tie = next;
    }
}

// Starts from all rows, hidden ones included, so a changed condition can bring rows back. `rows`
// must be this store's own buffer, because the condition reads its cells through the store.
void DataStore::filter_rows(RowBuffer& rows) {
    if (!rows.filtered.empty()) {
        rows.primary.insert(rows.primary.end(), rows.filtered.begin(), rows.filtered.end());
        rows.filtered.clear();
        // Back in order of id; any sort has to be applied again afterwards.
        std::ranges::sort(rows.primary);
    }
    if (!filter_) return;
    // The condition is evaluated on the merged rows before announce() comes, and they are no
    // longer those of the old revision.
    rows_->revision = next_revision();
    std::vector<int> kept, hidden;
    for (int number = 1; number <= row_count(); ++number)
        ((*filter_)({*this, number}).is_true() ? kept : hidden).push_back(rows.primary[number - 1]);
    // Replaced only after the loop, which finds each row by its number in the old list.
    rows.primary = std::move(kept);
    rows.filtered = std::move(hidden);
}

// The current row stays the same row wherever it goes; when it is filtered out, the first takes over.
void DataStore::rearrange(const std::function<void(RowBuffer&)>& arrange) {
    const Row was_current = current();
    const int number_before = current_;
    arrange(editable_buffer());
    // A row filtered out has number 0, which announce() raises to 1 if any row is left.
    current_ = was_current.number();
    announce(Changed::rows);
    // The ids are compared too: when row 1 is hidden and another becomes row 1, the number alone
    // shows no change.
    if (current_ != number_before || current().id_ != was_current.id_) current_row_changed();
}

void DataStore::sort() {
    rearrange([&](RowBuffer& rows) { sort_rows(rows); });
}

void DataStore::filter() {
    rearrange([&](RowBuffer& rows) {
        filter_rows(rows);
        // Must follow the filtering, which can leave the rows in order of id.
        sort_rows(rows);
    });
}

DataStore& DataStore::child(const QString& column) const {
    const int index = column_index(column);
    if (!children_.contains(index)) {
        if (item(index).list.isEmpty()) throw Error(column + " 没有下拉列表");
        auto list = std::make_unique<DataStore>(item(index).list);
        // Set before the retrieve, so that the list is read from the same database as this store.
        list->database_ = database_;
        list->retrieve();
        // Stored only once it has been read: if the retrieve throws, the next call tries again.
        children_[index] = std::move(list);
    }
    return *children_[index];
}
