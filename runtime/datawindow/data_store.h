#pragma once

#include <QHash>
#include <functional>
#include <map>
#include <set>

#include "runtime/database/database.h"
#include "runtime/datawindow/row_buffer.h"
#include "runtime/value/text.h"

class DataStore;

// While it is set, an amount worked out past what its column keeps, as the clerk types one of the fields that
// it is worked out from, is handed to it and not stored, so that the edit is refused where it was typed
// instead of failing at the save. `column` is the worked-out one's index in `store`.
inline std::function<void(const DataStore& store, int column, const Value& value)> worked_out_too_large;
// The same for an amount worked out for `column` of `store` that is only checked, not set, as the total of a
// header that the lines being typed add up to: whether the typing is refused over it.
bool refuses_past_limit(const DataStore& store, const QString& column, const Value& value);

enum class RowState { not_modified, data_modified, new_row, new_modified };

// One row of a store; it stays the same row when others are inserted, deleted or sorted.
// "No row" is a Row too: it is false, reads as nulls and ignores what is set.
class Row {
public:
    Row() = default;
    Row(DataStore* store, int id) : store_(store), id_(id) {}

    explicit operator bool() const;
    // From 1; 0 when the row is filtered out or deleted.
    int number() const;

    // A column or computed field, by name in any case. An unknown name throws Error.
    Value operator[](const QString& name) const;
    // As it was when the row was read or last written.
    Value original(const QString& column) const;
    // Counts as a change, even to the same value, and raises no event.
    void set(const QString& column, const Value& value) const;
    void set(const Fields& fields) const;

    RowState state() const;
    void set_state(RowState state) const;
    bool is_modified(const QString& column) const;
    // What a user enters into a cell, as against what the program fills in.
    void mark_entered(const QString& column) const;
    bool is_entered(const QString& column) const;
    // Whether a user has entered something into this row since it was read or last written: a value that is
    // neither blank, nor 0, nor what new rows start with, nor a cleared tick. No save may drop such a row.
    bool holds_entry() const;
    // Whether the database has this row.
    bool is_stored() const;
    // Its cell in that column, for a refusal that names it; nowhere for "no row".
    Outcome::Place place(const QString& column) const;

private:
    friend class DataStore;

    DataStore* store_ = nullptr;
    int id_ = -1;
};

// The rows of a data object, without any widget: read, edited, sorted, filtered and written back.
// Whatever happens to them inside a transaction is undone when that transaction rolls back,
// and done again if a transaction in doubt proves to have been committed.
class DataStore : public RowSource {
public:
    explicit DataStore(const QString& data_object = {});
    DataStore(const DataStore&) = delete;
    ~DataStore() override;

    // Also drops the rows, the filter and the sort.
    void set_data_object(const QString& name);
    const DataObject& object() const { return object_; }
    const Item& item(int index) const { return object_.items[index]; }
    // Without one, the store uses sqlca().
    void set_database(Database& database) { database_ = &database; }
    Database& database() const { return database_ ? *database_ : sqlca(); }

    // Reading and writing. Both throw Error; a failed retrieve leaves the rows as they were.
    virtual int retrieve(const Values& arguments = {});
    // The two halves of retrieve(), for whoever replaces the rows of several stores together.
    RowBuffer read_stored(const Values& arguments) const;
    void take_rows(RowBuffer rows);
    // Whether those arguments would still retrieve the table's columns as they were last read or written.
    bool equals_stored(const Values& arguments) const;
    // Reads one row again by its key, forgetting its changes: all of them, or only those of `columns`.
    void reselect(const Row& row, const QStringList& columns = {});
    // Inside a transaction, for a number that this desk has only worked out from other cells, as a sum of
    // lines: what is stored now, moved by as much as this desk has moved it. What another desk has changed
    // in the cells that it is worked out from then counts as well, and is no change to refuse. A number that
    // the user entered stays as he typed it, and is refused by name if another desk has changed it.
    void add_own_change_to_stored(const Row& row, const QString& column);
    // Reads again, as `retrieve` would, what each stored row without unsaved changes would write: another
    // desk may have changed it. True when it had. Rows that another desk has added or deleted stay as they
    // are.
    bool reread(const Values& arguments);
    // The same, with the arguments of the last retrieve; false when the rows were never retrieved.
    bool reread_as_retrieved() { return retrieved_with_ && reread(*retrieved_with_); }
    // Deletes, inserts and updates what has changed, as part of the open transaction.
    void write_changes();
    // For a grid that saves many rows at once, with the outcome of the transaction of write_changes() once it
    // has ended: where another window or desk had changed or deleted a row that the save was refused over,
    // that row is now shown as stored (a row deleted here comes back, a cell typed over takes what is
    // stored, a row deleted elsewhere goes), the clerk's other changes stay to be saved, and the refusal
    // says so. Without this he could only read the whole grid again and lose them.
    Outcome show_stored_where_refused(Outcome outcome);
    // A value typed over one that another desk has changed meanwhile is refused, by the cell's name and
    // its row, instead of erasing that change. `others_keep` tells the changes that other documents make to
    // these rows, such as a note's payment of a bill: they leave the rows' own document as it was, and are
    // no change to refuse.
    using KeptByOthers = std::function<bool(const QString& column, const Value& stored)>;
    void keep_for_others(KeptByOthers others_keep) { others_keep_ = std::move(others_keep); }
    // Inside a transaction, before any part of a document is written: refuses the first of the cells that
    // the user entered over which another desk has changed meanwhile, so that of two cells refused, the
    // clerk hears of what he typed.
    void refuse_entries_changed_meanwhile() const;
    // Inside the transaction of a delete, before anything is deleted: a refusal, by what names the row, the
    // cell and what it holds now, where another window or desk has changed the stored row since this desk
    // read it, or by what names the row where it is gone (and then `gone` is set); done() where it is stored
    // as read. A list or a form names its record by its number or code, a grid its line.
    Outcome may_delete_as_read(const Row& row, bool* gone = nullptr) const;
    // Reads, in place of its own condition, the rows whose `link` holds a value of `owner_column` in the rows
    // that `owners` holds, by those values bound as one: what the documents of a list keep beside
    // it, as their lines, read with the list, so that a delete from it takes away only the lines that this
    // desk has read. Owners read so themselves find theirs the same way, as the lines of an order's trips.
    // The texts that neither find nor name a line are kept as their fingerprints only (`Item::digested`).
    int retrieve_owned_by(const DataStore& owners, const QString& owner_column, const QString& link);
    // The same, of the documents numbered `numbers`.
    int retrieve_owned_by(const Values& numbers, const QString& link);
    // Inside the transaction of a delete that takes away every row that `owner` holds by `link`: a refusal,
    // after `lead` (as "要删除的结算单号为 YF7 的记录中加油登记"), by the line as its document's window
    // numbers and names it, the cell and what it holds now, where another window or desk has changed or
    // deleted one that this desk read, or added one, with the words of `act`; done() where they are stored as
    // read.
    Outcome may_delete_owned_as_read(const Value& owner, const QString& link, const QString& lead,
                                     const QString& act = "删除") const;
    // How a refusal names the record of a form or of a list: by its first `naming_columns()` that is not
    // blank as it was read, as "单据编号为 000042 的记录".
    QString record_of(const Row& row) const;
    // Whether the database holds the rows, by their keys, that this store last read or wrote, and no others
    // unless `or_more`.
    bool holds_stored_rows(const Values& arguments, bool or_more = false) const;

    // Takes in what a user is typing; false when that is refused. Without a view there is no such text.
    virtual bool accept_text() { return true; }
    // The same, with what he typed before and left waiting elsewhere in these rows: for a save or a closing,
    // which must leave nothing behind.
    virtual bool accept_all_text() { return accept_text(); }
    // Whether a close under way has let go of a text that the clerk typed and left waiting, told of as it
    // went: his typing all the same, which the close asks about before it drops it.
    virtual bool has_let_go_waiting_text() const { return false; }

    int row_count() const override { return int(buffer().primary.size()); }
    int filtered_count() const { return int(buffer().filtered.size()); }
    int deleted_count() const { return int(buffer().deleted.size()); }
    int modified_count() const;
    bool has_changes() const { return modified_count() + deleted_count() > 0; }
    // Leaves out what would never reach the table, such as the ticks of a list that is only picked from.
    bool has_changes_to_write() const;

    Row row(int number);
    Row current() { return row(current_); }
    // The rows shown at this moment; it is safe to delete rows while going through them.
    std::vector<Row> rows() { return rows_of(buffer().primary); }
    std::vector<Row> deleted_rows() { return rows_of(buffer().deleted); }
    Row row_where(const QString& column, const Value& value);
    // The row that the user stands on, by its key, for stand_on() once the rows have been read again.
    struct Standing {
        Values key;
        int row = 0;
    };
    Standing standing();
    // Makes current the row of that key, though rows have come or gone before it; where it is gone, the row
    // that has taken its place, or else the last.
    void stand_on(const Standing& standing);
    // A computed total, which needs no row.
    Value total(const QString& name) const { return field(object_.index_of(name), current_); }
    Value evaluate(const QString& expression, int row) const {
        return object_.compile(expression)({*this, row});
    }

    int current_row() const override { return current_; }
    virtual bool set_row(int number);

    // Before that row, or at the end when 0. Only the first row of an empty store becomes current.
    Row insert_row(int before = 0);
    virtual bool delete_row(int number);
    void reset();

    // "yw_date D, state A". Setting and applying are separate steps; a retrieve applies both.
    // Malformed text throws Error.
    void set_sort(const QString& keys);
    void sort();
    void set_filter(const QString& condition);
    void filter();

    // Appends the rows shown to `target` as new rows, column by column of the same name.
    void copy_rows_to(DataStore& target) const;
    // From now on both stores work on the rows of `primary`, which must have the same columns.
    void share_rows_of(DataStore& primary);

    // The properties of items, as text. describe("price.protect #2.name") answers one line each, "!" for the
    // unknown. modify("price.protect = '0\tif(paid, 1, 0)'  create text(name=t x=4 ...)  destroy t")
    // applies all or nothing and answers "" or what is wrong.
    QString describe(const QString& request) const override;
    QString modify(const QString& statements);
    // `text` as a value for modify: no quote in it can end it, and no tab can begin an expression.
    static QString modify_literal(QString text);
    // The same properties, typed. An unknown item or property throws Error.
    void set_property(const QString& item_name, const QString& property, const QString& value);
    void set_protected(const QString& column, bool is_protected);
    void set_read_only(bool read_only);
    Value property_at(int index, const QString& property, int row) const;

    // The rows that a column's drop-down offers, read when first asked for.
    DataStore& child(const QString& column) const;
    // Texts that a column's cells show in place of what they hold, where that alone would not tell records
    // apart: "李军(000002)" for a 李军 whom another driver looks like. Kept until set again.
    void show_as(int item, QHash<QString, QString> shown) { shown_as_[item] = std::move(shown); }
    // What a cell of that column holding `held` shows instead; none where it shows what it holds.
    const QString* shown_as(int item, const QString& held) const {
        const auto texts = shown_as_.find(item);
        if (texts == shown_as_.end()) return nullptr;
        const auto shown = texts->second.find(held);
        return shown == texts->second.end() ? nullptr : &*shown;
    }
    // What the cells of that column hold that show what `typed` looks like instead, for a filter typed as the
    // list shows it: the code beside the name tells which.
    std::optional<QString> held_as(int item, const QString& typed) const {
        const auto texts = shown_as_.find(item);
        if (texts == shown_as_.end()) return std::nullopt;
        for (auto each = texts->second.begin(); each != texts->second.end(); ++each)
            if (is_same_name(each.value(), typed)) return each.key();
        return std::nullopt;
    }

    Value field(int index, int row) const override;
    bool is_row_new(int row) const override;
    quint64 revision() const override;

    class Undo;

protected:
    // Told apart so that a view knows how much to rebuild.
    enum class Changed { cells, rows, all_rows, properties, data_object };
    virtual void changed(Changed) {}
    virtual void current_row_changed() {}
    // So many rows of a retrieve have been read: a view tells how far it has come.
    virtual void rows_read(int) const {}
    // What only a view knows: where a laid-out item stands ("price", "x") or ("datawindow", "header.height").
    virtual std::optional<int> measured(const QString&, const QString&) const { return {}; }

private:
    friend class Row;
    struct Shared;
    struct Rollback;
    struct SortKey {
        int column;
        bool descending;
    };

    const RowBuffer& buffer() const;
    // For changing: makes sure that a rollback can bring back the present state.
    RowBuffer& editable_buffer();
    RowBuffer& replace_buffer(RowBuffer fresh);
    void attach(std::shared_ptr<Shared> rows);
    void announce(Changed what);
    void rearrange(const std::function<void(RowBuffer&)>& arrange);
    void sort_rows(RowBuffer& rows) const;
    void filter_rows(RowBuffer& rows);
    std::vector<Row> rows_of(const std::vector<int>& ids);
    int column_index(const QString& column) const;

    // The row of the last refusal of write_changes() over another window's or desk's change, and what it
    // said before its last words.
    struct Refused {
        int id = -1;
        QString column;
        enum class Kind { deleted_here, typed_over, gone } kind;
        QString said;
    };

    void write_new(int id);
    void write_modified(int id);
    void refuse_changed_meanwhile(int id, bool entered_only) const;
    // The stored row that `id` was read from, read again into `into` as the rows were; none where it is gone.
    std::optional<int> read_again(int id, RowBuffer& into) const;
    std::optional<Error> deletion_refused(const Row& row, bool shows_stored, bool& gone) const;
    // The cell of `row` that another window or desk has changed since this desk read it, of those that
    // `stored` gives by index, the typed ones first; none where the row is stored as read.
    std::optional<int> changed_cell(const Row& row, const std::function<Value(int)>& stored) const;
    [[noreturn]] void refuse_changed(const Row& row, int index, const Value& now) const;
    // A row that another window or desk has deleted since this desk read it.
    [[noreturn]] void refuse_gone(const Row& row) const;
    // How a refusal names a row: in a grid its line, by number and by its first `named_by` column that is not
    // blank, as the clerk sees it, or as he last saw it when he has deleted it; empty in a form.
    QString line_of(const Row& row, bool deleted = false) const;
    // The same for the line of that number, and record_of() for the record, whose cells `cell` gives.
    QString line_numbered(int number, const std::function<Value(const QString&)>& cell) const;
    QString record_named(const std::function<Value(const QString&)>& cell) const;
    RowBuffer read_rows(const QString& sql, const Values& values) const;
    // Makes the texts that find and name no row digested, for lines read only to be compared.
    void digest_all_but(const QString& link);
    // The SELECT's columns that read a row as stored, to compare it with the row as read.
    QString compared_columns() const;
    // What the cell at `index` of a stored row holds, of which the compare read `compared`: a long text that
    // was read as its fingerprint is read in full.
    Value in_full(const Row& row, int index, const Value& compared) const;
    // The columns that name a row to the clerk, the first that is not blank: `named_by`, or else the first
    // key that the database does not assign. Empty when there is none.
    QStringList naming_columns() const;
    bool is_kept_by_others(int index, const Value& stored) const;
    void check_listed(const RowBuffer& rows) const;
    std::pair<QString, Values> finding(int id) const;
    QString key_of(const std::function<Value(int)>& cell) const;
    QString describe_one(const QString& name) const;

    DataObject object_;
    Database* database_ = nullptr;
    std::optional<Values> retrieved_with_;
    // The statement and values of the last retrieve, by which rows that belong to these are found.
    std::pair<QString, Values> read_with_;
    KeptByOthers others_keep_;
    // Cells of the table that this desk set and its last write left out: the stored value that reread()
    // finds there is no other desk's change.
    std::set<std::pair<int, int>> set_unwritten_;
    mutable std::optional<Refused> refused_;
    std::map<int, QHash<QString, QString>> shown_as_;
    std::shared_ptr<Shared> rows_;
    int current_ = 0;
    std::vector<SortKey> sort_;
    std::optional<Expression> filter_;
    mutable std::map<int, std::unique_ptr<DataStore>> children_;
};

// Takes back what was done to the rows of any stores while it was recording.
class DataStore::Undo {
public:
    Undo() = default;
    Undo(const Undo&) = delete;
    ~Undo() { record(false); }

    void record(bool on);
    bool is_recording() const;
    // Rows that have been through a transaction since stay as they are, unless it was rolled back: the
    // database may hold them.
    void take_back();
    void forget() { kept_.clear(); }

private:
    friend class DataStore;
    struct Kept {
        std::weak_ptr<Shared> rows;
        RowBuffer before;
        quint64 revision;
        int transactions;
    };

    void keep(const std::shared_ptr<Shared>& rows);

    std::vector<Kept> kept_;
    Undo* outer_ = nullptr;
};
