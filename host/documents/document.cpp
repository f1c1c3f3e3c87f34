#include "host/documents/document.h"

#include <span>

#include "host/templates/entry_window.h"

namespace {

Outcome act_as_shown(const Document& document, Database& db, const QString& verb,
                     const std::function<Outcome()>& action, const std::function<void()>& show_stored) {
    bool has_changed = false;
    const Outcome outcome = db.transact([&] {
        has_changed = document.is_stored() && document.exists(db, document.number()) &&
                      (document.shows_unseen_changes || !document.equals_stored());
        // The rule's own refusal says more: that another desk has audited it, for one.
        const Outcome acted = action();
        return acted && has_changed ? changed_by_another_desk(verb) : acted;
    });
    if (has_changed) show_stored();
    return outcome;
}

}  // namespace

Outcome changed_by_another_desk(const QString& verb) {
    return refusal("提示", "该单据已在别处被修改，现已显示最新内容，请核对后再" + verb + "！",
                   Icon::exclamation);
}

bool Document::accept_text() const {
    return std::ranges::all_of(parts, &DataStore::accept_all_text);
}

bool Document::has_changes() const {
    return !accept_text() || std::ranges::any_of(parts, &DataStore::has_changes);
}

bool Document::is_read_only() const {
    return std::ranges::all_of(parts, [](const DataStore* part) { return part->object().read_only; });
}

std::vector<quint64> Document::revisions() const {
    std::vector<quint64> revisions;
    for (const DataStore* part : parts) revisions.push_back(part->revision());
    return revisions;
}

void Document::set_read_only(bool read_only) const {
    for (DataStore* part : parts) part->set_read_only(read_only);
}

// Two desks may correct the same document: the one who saves second is refused a cell that the first has
// changed, instead of erasing that change unsaid, but not what another document keeps in its rows.
void Document::guard_parts() const {
    for (DataStore* part : parts) part->keep_for_others(others_keep);
}

Row Document::start() const {
    shows_unseen_changes = false;
    guard_parts();
    for (DataStore* part : parts) part->reset();
    return parts.front()->insert_row();
}

// One document's header over another's lines could be saved or audited, so all is read before any is shown.
void Document::load(const QString& number) const {
    std::vector<RowBuffer> read;
    for (const DataStore* part : parts) read.push_back(part->read_stored({number}));
    for (size_t i = 0; i < parts.size(); ++i) parts[i]->take_rows(std::move(read[i]));
    shows_unseen_changes = false;
    guard_parts();
}

bool Document::exists(Database& db, const QString& number) const {
    return db.exists("select 1 from " + parts.front()->object().table + " where " + number_column + " = ?",
                     {number});
}

QString Document::draw_number(Database& db) const {
    return next_number ? next_number() : ::draw_number(db, numbering, header()[date_column]);
}

void Document::set_number(const QString& number) const {
    if (header()[number_column] != number) header().set(number_column, number);
    for (DataStore* part : parts)
        for (const Row& line : part->rows())
            if (part != parts.front() && line.state() == RowState::new_modified) line.set("yw_code", number);
}

Outcome Document::store(Database& db) const {
    if (may_change && is_stored())
        if (const Outcome allowed = may_change(db, number()); !allowed) return allowed;
    claim_number(db);
    for (const DataStore* part : parts) part->refuse_entries_changed_meanwhile();
    for (DataStore* part : parts) part->write_changes();
    // Each desk writes only what it changed, and another may have changed the rest meanwhile: the form shows
    // what is stored now. The clerk has not been told of that change, so an audit still is.
    for (DataStore* part : parts)
        if (part->reread({number()})) shows_unseen_changes = true;
    return done();
}

// The header is found by its number, whatever else the list of its part would show.
bool Document::holds_stored_lines() const {
    return std::all_of(std::next(parts.begin()), parts.end(),
                       [&](const DataStore* part) { return part->holds_stored_rows({number()}); });
}

Outcome Document::save(const std::function<Outcome()>& write) const {
    // A form that only borrows the shape, such as the vehicles that a dispatch picks from, has no number.
    if (!header() || !parts.front()->object().find(number_column)) return write();
    // A header that has gone, or been deleted and its number given to another, is for the save to tell of.
    if (is_stored() && parts.front()->holds_stored_rows({number()}, true) && !holds_stored_lines()) {
        was_saved_elsewhere = true;
        return refusal("提示", "该单据已在别处存盘，这次的改动没有保存。现已显示存盘的内容，请核对后再修改！",
                       Icon::exclamation);
    }
    const Outcome written = write();
    if (!written) return written;
    bool took_in = !holds_stored_lines();
    for (DataStore* part : parts) took_in = part->reread({number()}) || took_in;
    // The clerk is told now, so an audit need not tell him again.
    took_in_changes = took_in || shows_unseen_changes;
    shows_unseen_changes = false;
    return written;
}

QString Document::saved_text() const {
    return saved_beside_others(save_succeeded.text, took_in_changes);
}

void Document::claim_number(Database& db) const {
    if (numbering.table.isEmpty()) return;
    // Every other desk waits meanwhile, so even a source that repeats itself must come to an end.
    constexpr int most_draws = 1000;
    QString claimed = number();
    for (int draws = 0;
         !is_stored() && (claimed.trimmed().isEmpty() || is_number_taken(db, numbering, claimed));
         claimed = draw_number(db))
        if (++draws > most_draws) throw Error("没有可用的单据编号");
    set_number(claimed);
}

void Document::show_stored_beside_typed() const {
    for (DataStore* part : parts) {
        part->reread({number()});
        for (const Row& row : part->rows()) {
            if (row.state() != RowState::data_modified) continue;
            QStringList untyped;
            for (int index = 0; index < part->object().column_count; ++index)
                if (const Item& column = part->item(index); column.updatable && !row.is_modified(column.name))
                    untyped << column.name;
            if (!untyped.isEmpty()) part->reselect(row, untyped);
        }
    }
}

bool Document::equals_stored() const {
    return std::ranges::all_of(parts, [&](const DataStore* part) { return part->equals_stored({number()}); });
}

Outcome Document::audit_as_shown(Database& db, const std::function<Outcome()>& audit,
                                 const std::function<void()>& show_stored) const {
    return act_as_shown(*this, db, "审核", audit, show_stored);
}

Outcome Document::may_delete_as_read(Database& db, bool& changed) const {
    // The header first: that the document is gone, or what another desk changed in it, says the most. Its
    // lines are told as a list tells those of the documents that it deletes: by the document, then the line
    // by its number and name, changed, deleted or added elsewhere.
    const auto refused = [&](const Outcome& as_read) {
        changed = exists(db, number());
        return as_read;
    };
    bool gone = false;
    const Outcome header_as_read = parts.front()->may_delete_as_read(header(), &gone);
    if (gone) return refused(header_as_read);
    // A line that another desk changed is what that desk typed: a header's total is only worked out from it.
    const QString lead = "要删除的" + parts.front()->record_of(header()) + "中";
    for (const DataStore* part : std::span(parts).subspan(1))
        // Lines without a key cannot be told apart, nor found again.
        if (std::ranges::any_of(part->object().items, &Item::key))
            if (const Outcome as_read = part->may_delete_owned_as_read(number(), "yw_code", lead); !as_read)
                return refused(as_read);
    if (!header_as_read) return refused(header_as_read);
    changed = false;
    return done();
}

namespace {

// Before the question, a document gone is said so at once; the rule's checks refuse in their own words what
// they would refuse anyway, such as a document audited meanwhile, and only what they let pass is refused over
// another desk's change.
Outcome as_read_then(const Document& document, Database& db, const std::function<Outcome()>& may_delete,
                     bool& changed) {
    const Outcome as_read = document.may_delete_as_read(db, changed);
    if (!as_read && !changed) return as_read;
    const Outcome allowed = may_delete ? may_delete() : done();
    return allowed ? as_read : allowed;
}

}  // namespace

Outcome Document::is_as_read(Database& db, const std::function<Outcome()>& may_delete,
                             const std::function<void()>& show_stored) const {
    if (!is_stored()) return done();
    // What the clerk has typed and not saved is not put aside before he has agreed to the delete: then only
    // the rule's own checks go before the question, and the delete compares.
    if (has_changes()) return may_delete ? db.check(may_delete) : done();
    bool changed = false;
    const Outcome as_read = db.check([&] { return as_read_then(*this, db, may_delete, changed); });
    if (changed) show_stored();
    return as_read;
}

Outcome Document::delete_as_read(Database& db, const std::function<Outcome()>& deletion,
                                 const std::function<void()>& show_stored) const {
    bool changed = false;
    const Outcome outcome = db.transact([&] {
        const Outcome as_read = may_delete_as_read(db, changed);
        return as_read ? deletion() : as_read;
    });
    if (changed) show_stored();
    return outcome;
}

Outcome Document::remove(Database& db, const Rule& may_delete,
                         const std::function<void()>& show_stored) const {
    // Even an empty transaction brings to light a save in doubt that has stored the document after all.
    if (!is_stored()) return db.transact(done);
    const auto deletion = [&] {
        if (const Outcome allowed = may_delete(db, number()); !allowed) return allowed;
        for (const DataStore* part : parts)
            db.execute("delete from " + part->object().table + " where " +
                           (part == parts.front() ? number_column : "yw_code") + " = ?",
                       {number()});
        return done();
    };
    return delete_as_read(db, deletion, show_stored);
}
