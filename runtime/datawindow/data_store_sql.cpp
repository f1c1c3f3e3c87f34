// How a store reads its rows from the database and writes its changes back.

#include <ranges>

#include "runtime/database/sql_tokens.h"
#include "runtime/datawindow/cell_text.h"
#include "runtime/datawindow/data_store.h"
#include "runtime/value/format.h"
#include "runtime/value/text.h"

namespace {

// What a refusal over another window's or desk's change has said until the clerk can see what is stored.
const QString read_again_words = "，请重新读取后再试";

// Whether a cell holds what this desk read, both read alike, into the cell's type and places: a delete, a
// save and a read again all compare so, so that what the screen shows is what the checks compare. Text is
// the same as it shows: empty and null alike, blanks at its end unseen; but a change of case is a change.
bool holds_as_read(const Value& stored, const Value& read) {
    if (stored.type() != Type::text && read.type() != Type::text) return stored == read;
    return without_trailing_blanks(stored.text()) == without_trailing_blanks(read.text());
}

// Whether a cell set again holds exactly what was read: a text that differs only in case or in its blanks
// differs.
bool is_same(const Value& now, const Value& read) {
    if (now.is_null() || read.is_null()) return now.is_null() && read.is_null();
    if (now.type() == Type::text || read.type() == Type::text)
        return now.type() == read.type() && now.text() == read.text();
    return now == read;
}

// Turns each :name of the SELECT into a bound value.
std::pair<QString, Values> bound_select(const DataObject& object, const Values& arguments) {
    if (std::ssize(arguments) < object.arguments.size()) throw Error(object.name + " 缺少检索参数");
    QString sql;
    Values values;
    for (const SqlToken& token : sql_tokens(object.select)) {
        const bool is_argument = token.kind == SqlToken::Kind::word && token.text.startsWith(':');
        sql += is_argument ? "?" : token.text;
        if (!is_argument) continue;
        const qsizetype index = object.arguments.indexOf(token.text.mid(1));
        if (index < 0) throw Error(object.name + " 没有检索参数 " + token.text);
        values.push_back(arguments[index]);
    }
    return {sql, values};
}

}  // namespace

int DataStore::retrieve(const Values& arguments) {
    if (!object_.select.isEmpty()) {
        take_rows(read_stored(arguments));
        read_with_ = bound_select(object_, arguments);
    }
    retrieved_with_ = arguments;
    return row_count();
}

// The lines of exactly the owners' rows, found by the owners' numbers bound as one value
// (`Database::one_of`): one statement whatever their count, planned as quickly for 5,000 numbers as for
// three, by which the database knows how many documents it looks for, and finds their lines by the index of
// their link however many lines the books hold. Joined to the owners' own condition instead, PostgreSQL
// guessed from the statistics of two years' history that a month's settlements were hundreds, and read every
// line of the books; bound as a value each, thousands of numbers took it longer to plan than to read.
int DataStore::retrieve_owned_by(const DataStore& owners, const QString& owner_column, const QString& link) {
    if (owners.read_with_.first.isEmpty()) throw std::logic_error("the owners have not been retrieved");
    const int index = owners.object_.index_of(owner_column);
    Values numbers;
    QSet<QString> seen;
    for (const auto* ids : {&owners.buffer().primary, &owners.buffer().filtered})
        for (const int id : *ids)
            if (const Value number = owners.buffer().get(id, index); !number.is_null())
                if (const QString key = number.text(); !seen.contains(key)) {
                    seen.insert(key);
                    numbers.push_back(number);
                }
    return retrieve_owned_by(numbers, link);
}

int DataStore::retrieve_owned_by(const Values& numbers, const QString& link) {
    if (object_.select_of_all.isEmpty() || object_.table.isEmpty())
        throw Error(object_.name + " 不能按所属的单据读取");
    digest_all_but(link);
    const std::optional<int> linked = object_.find(link);
    const auto [owned, bound] = database().one_of(link, linked ? item(*linked).type : Type::text, numbers);
    const QString sql = object_.select_of_all + " where " + owned +
                        (object_.order_by.isEmpty() ? "" : " order by " + object_.order_by);
    take_rows(read_rows(sql, {bound}));
    read_with_ = {sql, {bound}};
    retrieved_with_.reset();
    return row_count();
}

// Lines that a list reads only so that a delete compares them keep, of their texts, what finds and names them
// (their keys, the document's number, `named_by`) and, of the others, their fingerprints: the list then costs
// as much whatever a clerk wrote into them. What they hold now is read inside the delete's transaction.
void DataStore::digest_all_but(const QString& link) {
    if (object_.has_digest()) return;
    const QStringList naming = naming_columns();
    for (int index = 0; index < object_.column_count; ++index) {
        Item& column = object_.items[index];
        column.digested = column.is_long_text() && column.sql.isEmpty() && !column.key &&
                          column.name.compare(link, Qt::CaseInsensitive) != 0 &&
                          !naming.contains(column.name, Qt::CaseInsensitive);
    }
    if (object_.has_digest())
        object_.select_of_all = "select " + object_.selected_columns() + " from " + object_.table;
}

RowBuffer DataStore::read_stored(const Values& arguments) const {
    const auto [sql, values] = bound_select(object_, arguments);
    return read_rows(sql, values);
}

RowBuffer DataStore::read_rows(const QString& sql, const Values& values) const {
    RowBuffer fresh(object_);
    database().read(sql, values, [&](Cursor& cursor) {
        if (cursor.column_count() != object_.column_count + int(object_.has_digest()))
            throw Error(object_.name + " 的列与查询结果不符");
        while (cursor.next()) {
            fresh.primary.push_back(fresh.append(cursor));
            rows_read(int(fresh.primary.size()));
        }
    });
    return fresh;
}

void DataStore::take_rows(RowBuffer fresh) {
    set_unwritten_.clear();
    RowBuffer& rows = replace_buffer(std::move(fresh));
    filter_rows(rows);
    sort_rows(rows);
    current_ = 1;
    announce(Changed::all_rows);
    if (row_count() > 0) current_row_changed();
}

// Each stored row that this desk knows must be matched by one in the database, cell for cell, but for what
// other documents keep.
bool DataStore::equals_stored(const Values& arguments) const {
    const RowBuffer fresh = read_stored(arguments);
    std::vector<int> unmatched = fresh.primary;
    const auto holds = [&](const Row& row, int stored) {
        for (int index = 0; index < object_.column_count; ++index) {
            if (!item(index).sql.isEmpty()) continue;
            const Value now = fresh.get(stored, index);
            if (!holds_as_read(now, row.original(item(index).name)) && !is_kept_by_others(index, now))
                return false;
        }
        return true;
    };
    for (const auto* ids : {&buffer().primary, &buffer().filtered, &buffer().deleted})
        for (const int id : *ids) {
            const Row row(const_cast<DataStore*>(this), id);
            if (!row.is_stored()) continue;
            const auto found =
                std::ranges::find_if(unmatched, [&](int stored) { return holds(row, stored); });
            if (found == unmatched.end()) return false;
            unmatched.erase(found);
        }
    return unmatched.empty();
}

QString DataStore::key_of(const std::function<Value(int)>& cell) const {
    QStringList key;
    for (int index = 0; index < object_.column_count; ++index)
        if (item(index).key) key << cell(index).text();
    return key.join(QChar(0x1f));
}

// Rows that this desk deletes may have gone already; any other row that has come or gone is another desk's.
bool DataStore::holds_stored_rows(const Values& arguments, bool or_more) const {
    if (object_.select.isEmpty() || std::ranges::none_of(object_.items, &Item::key)) return true;
    QSet<QString> shown, deleted, stored;
    const auto keys = [&](const std::vector<int>& ids, QSet<QString>& into) {
        for (const int id : ids)
            if (const Row row(const_cast<DataStore*>(this), id); row.is_stored())
                into.insert(key_of([&](int index) { return row.original(item(index).name); }));
    };
    keys(buffer().primary, shown);
    keys(buffer().filtered, shown);
    keys(buffer().deleted, deleted);
    const RowBuffer fresh = read_stored(arguments);
    for (const int id : fresh.primary) stored.insert(key_of([&](int index) { return fresh.get(id, index); }));
    return stored.contains(shown) && (or_more || (shown + deleted).contains(stored));
}

bool DataStore::is_kept_by_others(int index, const Value& stored) const {
    return item(index).stamp || (others_keep_ && others_keep_(item(index).name, stored));
}

// The WHERE that finds a stored row by what its key was when it was read.
std::pair<QString, Values> DataStore::finding(int id) const {
    QStringList conditions;
    Values values;
    const Row row(const_cast<DataStore*>(this), id);
    for (int index = 0; index < object_.column_count; ++index) {
        const Item& column = item(index);
        if (!column.key) continue;
        const Value original = row.original(column.name);
        conditions << column.name + (original.is_null() ? " is null" : " = ?");
        if (!original.is_null()) values.push_back(original);
    }
    if (object_.table.isEmpty() || std::ranges::none_of(object_.items, &Item::key))
        throw Error(object_.name + " 不能更新");
    return {conditions.join(" and "), values};
}

void DataStore::reselect(const Row& row, const QStringList& only) {
    if (!row.is_stored()) return;
    QStringList columns = only;
    if (only.isEmpty())
        for (int index = 0; index < object_.column_count; ++index)
            if (item(index).sql.isEmpty()) columns << item(index).name;
    // Read as the rows were, so that what is compared later is what a read gives.
    RowBuffer stored(object_);
    const std::optional<int> found = read_again(row.id_, stored);
    if (!found) return;
    for (const QString& column : columns)
        editable_buffer().put(row.id_, column_index(column), stored.get(*found, column_index(column)));
    if (only.isEmpty() && object_.has_digest())
        editable_buffer().put(row.id_, object_.column_count, stored.get(*found, object_.column_count));
    if (only.isEmpty()) return row.set_state(RowState::not_modified);
    // Those cells are as read now; the row's other changes stay to be written.
    for (const QString& column : columns)
        editable_buffer().changes[row.id_].originals.erase(column_index(column));
    announce(Changed::cells);
}

Outcome DataStore::show_stored_where_refused(Outcome outcome) {
    const std::optional<Refused> refused = std::exchange(refused_, std::nullopt);
    // Inside a transaction that goes on, nothing has been put back yet. A form whose record is gone keeps
    // what was typed into it on screen.
    if (outcome || !refused || outcome.reason != refused->said + read_again_words ||
        database().in_transaction() || (refused->kind == Refused::Kind::gone && object_.style != Style::grid))
        return outcome;
    RowBuffer& rows = editable_buffer();
    const Row row(this, refused->id);
    switch (refused->kind) {
        case Refused::Kind::deleted_here: {
            if (!std::erase(rows.deleted, refused->id)) return outcome;
            // Back among the rows read before and after it.
            rows.primary.insert(std::ranges::find_if(rows.primary, [&](int id) { return id > refused->id; }),
                                refused->id);
            reselect(row);
            editable_buffer().changes.erase(refused->id);
            announce(Changed::rows);
            set_row(row.number());
            outcome.place.row = row.number();
            break;
        }
        case Refused::Kind::typed_over: {
            // The line as stored, the other desk's cells beside the refused one included, but for what the
            // clerk has typed into it elsewhere.
            QStringList stored{refused->column};
            for (int index = 0; index < object_.column_count; ++index)
                if (const Item& cell = item(index);
                    cell.sql.isEmpty() && cell.name != refused->column && !row.is_modified(cell.name))
                    stored << cell.name;
            reselect(row, stored);
            if (buffer().changes.at(refused->id).originals.empty()) row.set_state(RowState::not_modified);
            break;
        }
        case Refused::Kind::gone:
            // As gone as the other desk has made it, with nothing left to delete.
            delete_row(row.number());
            std::erase(editable_buffer().deleted, refused->id);
            outcome.place = {};
            break;
    }
    outcome.reason = refused->said + "，现已照账里显示，其他改动都还在，请核对后再保存";
    return outcome;
}

void DataStore::add_own_change_to_stored(const Row& row, const QString& column) {
    if (!database().in_transaction()) throw std::logic_error("needs an open transaction");
    if (!row.is_stored() || !row.is_modified(column) || row.is_entered(column)) return;
    const Decimal moved = row[column].decimal() - row.original(column).decimal();
    const auto [where, key] = finding(row.id_);
    const auto stored =
        database().one_row("select " + column + " from " + object_.table + " where " + where, key);
    // A row that another desk has deleted is told of by the update.
    if (!stored.record) return;
    // As read now, and then moved: the cell is a change of what is stored.
    const int index = column_index(column);
    editable_buffer().put(row.id_, index, (*stored.record)[column]);
    editable_buffer().changes[row.id_].originals.erase(index);
    row.set(column, (*stored.record)[column].decimal() + moved);
}

void DataStore::write_changes() {
    if (!database().in_transaction()) throw std::logic_error("write_changes() needs an open transaction");
    RowBuffer& rows = editable_buffer();
    refused_.reset();
    for (const int id : rows.deleted) {
        // A row that another window or desk has deleted already is as gone as the clerk wants it, and the
        // rest of what he typed is saved; one that it has changed is not deleted unseen.
        bool gone = false;
        if (auto refused = deletion_refused(Row(this, id), false, gone); refused && !gone) throw *refused;
        const auto [where, key] = finding(id);
        if (!gone && database().execute("delete from " + object_.table + " where " + where, key) > 1)
            throw Error(object_.name + " 的一行删除了多行");
        rows.changes.erase(id);
    }
    rows.deleted.clear();

    check_listed(rows);
    for (const auto* ids : {&rows.primary, &rows.filtered}) {
        for (const int id : *ids) {
            const RowState state = Row(this, id).state();
            if (state == RowState::new_modified || state == RowState::data_modified)
                for (int index = 0; index < object_.column_count; ++index)
                    if (!item(index).updatable && item(index).sql.isEmpty() &&
                        Row(this, id).is_modified(item(index).name))
                        set_unwritten_.insert({id, index});
            if (state == RowState::new_modified) write_new(id);
            if (state == RowState::data_modified) write_modified(id);
            // An inserted row that nobody filled in is still not stored.
            if (state != RowState::new_row) rows.changes.erase(id);
        }
    }
    announce(Changed::cells);
}

bool DataStore::reread(const Values& arguments) {
    // What the rows show of the table, written back or not: another desk's rule may set a cell that no
    // window types into, as a holder's 离职.
    std::vector<int> columns;
    for (int index = 0; index < object_.column_count; ++index)
        if (item(index).sql.isEmpty()) columns.push_back(index);
    if (std::ranges::none_of(object_.items, &Item::key) || columns.empty() || object_.select.isEmpty())
        return false;
    // One read for all rows, so that a document of many lines holds the other desks up no longer than its
    // writes do. Each stored row is found again by its key.
    const RowBuffer fresh = read_stored(arguments);
    std::map<QString, int> stored;
    for (const int id : fresh.primary)
        stored.emplace(key_of([&](int index) { return fresh.get(id, index); }), id);
    bool moved = false, changed = false;
    for (const int id : buffer().primary) {
        const Row row(this, id);
        if (!row.is_stored() || row.state() != RowState::not_modified) continue;
        const auto found = stored.find(key_of([&](int index) { return row.original(item(index).name); }));
        if (found == stored.end()) continue;
        for (const int index : columns)
            if (const Value now = fresh.get(found->second, index);
                !holds_as_read(now, row[item(index).name])) {
                editable_buffer().put(id, index, now);
                moved = true;
                changed = changed || !(is_kept_by_others(index, now) || set_unwritten_.contains({id, index}));
            }
    }
    set_unwritten_.clear();
    if (moved) announce(Changed::cells);
    return changed;
}

namespace {

// An amount that the program worked out as the save stores it, from what another desk stored beside what
// this desk changed, or from cells that no keystroke of this one worked it out from, may pass what its field
// keeps. It is refused by its line and its field, naming what it comes from, and the cursor goes to the one
// of those that this desk changed (or of all, where it changed none) that holds the most, as the 基本工资 of
// a payroll's 实发工资 rather than its 提成工资 of 0.00, which no typing there could bring down: the books
// would otherwise keep a figure that no field can show, or the server refuse it without a word of where.
void refuse_past_limit(const DataObject& object, const Row& row, int index, const Value& value) {
    if (!is_past_limit(object.items[index], value)) return;
    const Item& column = object.items[index];
    const QString line =
        object.style == Style::grid && row.number() > 0 ? QString("第%1行，").arg(row.number()) : QString();
    const QStringList& from = column.worked_out_from;
    QStringList parts;
    for (const QString& part : from)
        if (row.is_modified(part)) parts << part;
    if (parts.isEmpty()) parts = from;
    const auto held = [&](const QString& part) {
        const Value cell = row[part];
        return cell.is_number() ? cell.decimal().abs() : Decimal(0);
    };
    QString mended_in = parts.isEmpty() ? column.name : parts.front();
    for (const QString& part : parts)
        if (held(part) > held(mended_in)) mended_in = part;
    throw Error(line + worked_out_past_limit(object, index, value) + "，请改正后再保存")
        .in_cell({object.name, mended_in, row.number()});
}

}  // namespace

void DataStore::write_new(int id) {
    const Row row(this, id);
    Fields fields;
    QString identity;
    for (int index = 0; index < object_.column_count; ++index) {
        const Item& column = item(index);
        if (column.identity) identity = column.name;
        if (column.updatable && (row.is_modified(column.name) || !row[column.name].is_null())) {
            refuse_past_limit(object_, row, index, row[column.name]);
            fields.push_back({column.name, row[column.name]});
        }
    }
    const Value assigned = database().insert(object_.table, fields, identity);
    if (!identity.isEmpty()) editable_buffer().put(id, column_index(identity), assigned);
}

// Only what changed: a cell set again to what was read, as a total summed afresh or a date put back from its
// picker, is no change of the clerk's, and writing it would undo another desk's change of it unseen.
void DataStore::write_modified(int id) {
    const Row row(this, id);
    Fields fields;
    for (int index = 0; index < object_.column_count; ++index)
        if (const Item& column = item(index);
            column.updatable && row.is_modified(column.name) &&
            (column.stamp || !is_same(row[column.name], row.original(column.name)))) {
            refuse_past_limit(object_, row, index, row[column.name]);
            fields.push_back({column.name, row[column.name]});
        }
    if (fields.empty()) return;
    refuse_changed_meanwhile(id, false);
    const auto [where, key] = finding(id);
    if (database().update(object_.table, fields, where, key) != 1) refuse_gone(row);
}

// A value taken from a register's list still names one of its rows: another desk may have renamed or deleted
// it since the list was dropped down, and the document would then name nobody. The lists are read again here,
// inside the transaction, and only for what changed.
void DataStore::check_listed(const RowBuffer& rows) const {
    std::map<int, std::unique_ptr<DataStore>> lists;
    for (const auto* ids : {&rows.primary, &rows.filtered}) {
        for (const int id : *ids) {
            const Row row(const_cast<DataStore*>(this), id);
            const RowState state = row.state();
            if (state != RowState::new_modified && state != RowState::data_modified) continue;
            for (int index = 0; index < object_.column_count; ++index) {
                const Item& column = item(index);
                if (!column.updatable || !column.strict || column.edit != EditStyle::list ||
                    !row.is_modified(column.name) || row[column.name].is_blank())
                    continue;
                auto& list = lists[index];
                if (!list) {
                    list = std::make_unique<DataStore>(column.list);
                    list->database_ = database_;
                    list->retrieve();
                }
                const int stored = list->object().index_of(column.list_stored);
                const auto listed = [&](int line) { return list->field(stored, line) == row[column.name]; };
                if (std::ranges::none_of(std::views::iota(1, list->row_count() + 1), listed))
                    throw Error(object_.field_name(index) + "“" + row[column.name].text() +
                                "”已不在列表中，可能已在别处被修改或删除，请从列表中重新选择");
            }
        }
    }
}

// The cells that the user entered come first, in whichever part: the clerk is told of what he typed, rather
// than of a total or a copy that the program worked out from it.
void DataStore::refuse_entries_changed_meanwhile() const {
    if (!database().in_transaction()) throw std::logic_error("needs an open transaction");
    for (const auto* ids : {&buffer().primary, &buffer().filtered})
        for (const int id : *ids)
            if (Row(const_cast<DataStore*>(this), id).state() == RowState::data_modified)
                refuse_changed_meanwhile(id, true);
}

// What another desk changed, said by the cell's caption and, in a grid, by its line: the line's number and
// what names it, such as its driver. The cursor is to go to that cell, so that the clerk sees what is there.
QString DataStore::line_of(const Row& row, bool deleted) const {
    if (object_.style != Style::grid) return {};
    return line_numbered(row.number(),
                         [&](const QString& column) { return deleted ? row.original(column) : row[column]; });
}

QString DataStore::line_numbered(int number, const std::function<Value(const QString&)>& cell) const {
    QString line = number > 0 ? QString("第%1行").arg(number) : QString("一行");
    for (const QString& column : object_.named_by)
        if (const Value name = cell(column); !name.is_blank()) return line + "（" + name.text() + "）";
    return line;
}

QStringList DataStore::naming_columns() const {
    if (!object_.named_by.isEmpty()) return object_.named_by;
    for (const Item& column : object_.items)
        if (column.key && !column.identity) return {column.name};
    return {};
}

QString DataStore::record_of(const Row& row) const {
    return record_named([&](const QString& column) { return row.original(column); });
}

QString DataStore::record_named(const std::function<Value(const QString&)>& cell) const {
    for (const QString& column : naming_columns())
        if (const Value name = cell(column); !name.is_blank())
            return object_.field_name(object_.index_of(column)) + "为 " + name.text() + " 的记录";
    return "这条记录";
}

// Said by what the clerk knows it by, so that he finds it: a line by its number and what names it on screen,
// a record by the number or code by which he opened it. The rows are found by their identity or their
// document's number, which no desk changes: a row that is not found has been deleted. The cursor goes to the
// first cell that he changed there.
void DataStore::refuse_gone(const Row& row) const {
    const QString line = line_of(row);
    const QString said = (line.isEmpty() ? record_of(row) : line) + "已在别处被删除";
    refused_ = {row.id_, {}, Refused::Kind::gone, said};
    Error refused(said + read_again_words);
    const auto changed = std::ranges::find_if(
        object_.items, [&](const Item& cell) { return cell.updatable && row.is_modified(cell.name); });
    const QString place = changed != object_.items.end() ? changed->name : naming_columns().value(0);
    if (!place.isEmpty()) refused.in_cell({object_.name, place, row.number()});
    throw refused;
}

namespace {

// Another window of this program may have made the change as well as another desk: the words fit both. The
// value is told as the clerk sees it in this window: a code by its name, a check box by its tick, or by what
// that means where the data object says so (已审核), an amount to the cent that its column books, a share as
// the percentage that it shows (6.00% for 0.06).
QString told(const DataStore& store, int index, const Value& now) {
    const Item& column = store.item(index);
    // A box that is not ticked is not ticked, whatever it holds.
    if (column.edit == EditStyle::check) {
        const bool on = now == column.choices.front().stored;
        if (column.told.size() == 2) return column.told[on ? 0 : 1];
        return on ? "勾选" : "不勾选";
    }
    // An amount as the lists show it, with its thousands apart where its column shows them so, to the cent.
    if (const QString shows = column["format"];
        column.type == Type::decimal && now.is_number() && !shows.contains('%')) {
        const QString whole = shows.isEmpty() || shows.contains(',') ? "#,##0" : "0";
        return format(Value(now.decimal().rounded(column.places)),
                      column.places ? whole + '.' + QString(column.places, '0') : whole);
    }
    const QString shown = shown_text(store, index, now);
    if (shown.isEmpty() || (column.is_number() && !has_code_table(column) && !column["format"].contains('%')))
        return now.text();
    // A date is stored as its midnight.
    return now.is_moment() && shown.endsWith(" 00:00:00") ? shown.chopped(9) : shown;
}

QString change_to(const DataStore& store, int index, const Value& now) {
    if (now.is_blank() && store.item(index).edit != EditStyle::check) return "已在别处被清空";
    return "已在别处被改为 " + told(store, index, now);
}

}  // namespace

void DataStore::refuse_changed(const Row& row, int index, const Value& now) const {
    const QString line = line_of(row);
    const QString said = (line.isEmpty() ? line : line + "的") + "“" + object_.field_name(index) + "”" +
                         change_to(*this, index, now);
    refused_ = {row.id_, item(index).name, Refused::Kind::typed_over, said};
    throw Error(said + read_again_words).in_cell({object_.name, item(index).name, row.number()});
}

// Read as the rows were, into the cells' types and places, so that an amount stored with more places than its
// column shows, or a date stored as text, compares as this desk read it.
std::optional<int> DataStore::read_again(int id, RowBuffer& into) const {
    const auto [where, key] = finding(id);
    std::optional<int> found;
    database().read("select " + compared_columns() + " from " + object_.table + " where " + where, key,
                    [&](Cursor& cursor) {
                        if (cursor.next()) found = into.append(cursor);
                    });
    return found;
}

// What a digested cell holds now, which the compare read as its fingerprint where it is long: the clerk is
// told the text.
Value DataStore::in_full(const Row& row, int index, const Value& compared) const {
    if (!item(index).digested || !compared.is_null()) return compared;
    const auto [where, key] = finding(row.id_);
    const auto stored =
        database().one_row("select " + item(index).name + " from " + object_.table + " where " + where, key);
    return stored.record ? (*stored.record)[item(index).name] : compared;
}

// Every column as stored, a digested one as it was read, and the digest, with which the row as read is
// compared.
QString DataStore::compared_columns() const {
    QStringList columns;
    for (int index = 0; index < object_.column_count; ++index)
        columns << (!item(index).sql.isEmpty() ? QString("null")
                    : item(index).digested     ? DataObject::kept_of(item(index))
                                               : item(index).name);
    if (object_.has_digest()) columns << object_.digest_sql();
    return columns.join(", ");
}

// A row that another window or desk has changed since this desk read it is not deleted unseen: that change
// would be lost without a word. Says which cell, and to what, or, setting `gone`, that the row is gone
// already. A delete on its own (`shows_stored`) is followed by the rows as stored, so that the clerk sees
// what is there; the save of a grid keeps its other changes to be saved, and shows the row as stored once the
// transaction has ended (`show_stored_where_refused`).
std::optional<Error> DataStore::deletion_refused(const Row& row, bool shows_stored, bool& gone) const {
    const bool is_record = object_.style != Style::grid || object_.read_only;
    const QString named = "要删除的" + (is_record ? record_of(row) : line_of(row, true));
    const QString then = shows_stored ? "，请核对后再删除" : read_again_words;
    RowBuffer stored(object_);
    const std::optional<int> found = read_again(row.id_, stored);
    gone = !found;
    if (gone) return Error(named + "已在别处被删除");
    const std::optional<int> index = changed_cell(row, [&](int index) { return stored.get(*found, index); });
    if (!index) return std::nullopt;
    const QString said = named + "中“" + object_.field_name(*index) + "”" +
                         change_to(*this, *index, in_full(row, *index, stored.get(*found, *index)));
    if (!shows_stored) refused_ = {row.id_, item(*index).name, Refused::Kind::deleted_here, said};
    return Error(said + then).in_cell({object_.name, item(*index).name, row.number()});
}

// The cells that a clerk types come first: he is told of the 装卸费 that the other desk typed rather than of
// the 合计金额 worked out from it.
std::optional<int> DataStore::changed_cell(const Row& row, const std::function<Value(int)>& stored) const {
    const auto is_worked_out = [&](int index) {
        return !item(index).worked_out_from.isEmpty() || !item(index).filled_by.isEmpty();
    };
    // A digested cell was read as its fingerprint, the one of its place among the digested columns, where its
    // text is long; a short one as it is.
    QStringList read, now;
    if (object_.has_digest()) {
        read = buffer().get(row.id_, object_.column_count).text().split(',');
        now = stored(object_.column_count).text().split(',');
    }
    for (const bool worked_out : {false, true}) {
        int digested = 0;
        for (int index = 0; index < object_.column_count; ++index) {
            if (!item(index).sql.isEmpty()) continue;
            const bool counts = is_worked_out(index) == worked_out;
            if (item(index).digested && counts && read.value(digested) != now.value(digested)) return index;
            if (item(index).digested) ++digested;
            if (!counts) continue;
            const Value stored_now = stored(index);
            if (!holds_as_read(stored_now, row.original(item(index).name)) &&
                !is_kept_by_others(index, stored_now))
                return index;
        }
    }
    return std::nullopt;
}

Outcome DataStore::may_delete_as_read(const Row& row, bool* gone) const {
    if (!database().in_transaction()) throw std::logic_error("needs an open transaction");
    if (!row.is_stored()) return done();
    bool is_gone = false;
    const auto refused = deletion_refused(row, true, is_gone);
    if (gone) *gone = is_gone;
    if (!refused) return done();
    const Error::Cell& cell = refused->cell();
    return refusal_at({.object = cell.object, .column = cell.column, .row = cell.row}, "提示",
                      refused->reason(), Icon::exclamation);
}

// The stored rows of the owner are read once, into the cells' types and places as the rows were, and matched
// to those read by their keys: a line is told by its number in its document, as the document's window shows
// it, the number that it had where this desk read it, and where it is now where another desk added it.
Outcome DataStore::may_delete_owned_as_read(const Value& owner, const QString& link, const QString& lead,
                                            const QString& act) const {
    if (!database().in_transaction()) throw std::logic_error("needs an open transaction");
    const QString then = "，请核对后再" + act;
    const bool is_grid = object_.style == Style::grid;
    const auto told = [&](const QString& line, const QString& what) {
        return refusal("提示", lead + line + what + then, Icon::exclamation);
    };
    RowBuffer stored(object_);
    database().read("select " + compared_columns() + " from " + object_.table + " where " + link + " = ?" +
                        (object_.order_by.isEmpty() ? "" : " order by " + object_.order_by),
                    {owner}, [&](Cursor& cursor) {
                        while (cursor.next()) stored.primary.push_back(stored.append(cursor));
                    });
    std::map<QString, int> stored_by_key;
    for (const int id : stored.primary)
        stored_by_key[key_of([&](int index) { return stored.get(id, index); })] = id;

    // A document's window may hold lines that it has not stored, or deleted and not yet saved.
    std::vector<int> ids = buffer().primary;
    ids.insert(ids.end(), buffer().filtered.begin(), buffer().filtered.end());
    ids.insert(ids.end(), buffer().deleted.begin(), buffer().deleted.end());
    std::set<QString> read;
    int number = 0;
    for (const int id : ids) {
        const Row row(const_cast<DataStore*>(this), id);
        if (!row.is_stored() || row.original(link) != owner) continue;
        const QString key = key_of([&](int index) { return row.original(item(index).name); });
        read.insert(key);
        const auto cell = [&](const QString& column) { return row.original(column); };
        const QString line = is_grid ? line_numbered(++number, cell) : record_of(row);
        const auto found = stored_by_key.find(key);
        if (found == stored_by_key.end()) return told(line, "已在别处被删除");
        if (const std::optional<int> index =
                changed_cell(row, [&](int index) { return stored.get(found->second, index); }))
            return told(
                line, (is_grid ? "的“" : "中“") + object_.field_name(*index) + "”" +
                          change_to(*this, *index, in_full(row, *index, stored.get(found->second, *index))));
    }
    number = 0;
    for (const int id : stored.primary) {
        ++number;
        if (read.contains(key_of([&](int index) { return stored.get(id, index); }))) continue;
        const auto cell = [&](const QString& column) { return stored.get(id, object_.index_of(column)); };
        return told(is_grid ? line_numbered(number, cell) : record_named(cell), "已在别处被添加");
    }
    return done();
}

// Says which of the cells that the user has typed over another desk has changed meanwhile, and to what. The
// desks take turns at writing, so what is read here stays so until this desk's update.
void DataStore::refuse_changed_meanwhile(int id, bool entered_only) const {
    const Row row(const_cast<DataStore*>(this), id);
    const auto change = buffer().changes.find(id);
    const auto counts = [&](int index) {
        return !entered_only || (change != buffer().changes.end() && change->second.entered.contains(index));
    };
    std::vector<int> typed;
    for (int index = 0; index < object_.column_count; ++index)
        if (item(index).updatable && row.is_modified(item(index).name) && counts(index))
            typed.push_back(index);
    if (typed.empty()) return;
    RowBuffer stored(object_);
    const std::optional<int> found = read_again(id, stored);
    // A row that another desk has deleted is told of by the update.
    if (!found) return;
    for (const int index : typed) {
        const QString& column = item(index).name;
        const Value now = stored.get(*found, index);
        // What this desk writes may be what the other stored, as the trip's plate that each save fills into
        // its rows: then nothing of his is lost.
        if (holds_as_read(now, row.original(column)) || holds_as_read(now, row[column]) ||
            is_kept_by_others(index, now))
            continue;
        refuse_changed(row, index, now);
    }
}
