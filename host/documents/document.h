#pragma once

#include "host/session/numbering.h"
#include "runtime/datawindow/data_store.h"

// A numbered document as a desk holds it: a header and its lines, read by number and stored together.
// It has no window in it and never talks to the user; each shape of form owns one and describes it.
class Document {
public:
    using Rule = std::function<Outcome(Database&, const QString& number)>;

    // The description.
    std::vector<DataStore*> parts;  // The header first. Lines carry the document's number in yw_code.
    Numbering numbering;            // Left empty where no new documents are made.
    QString number_column = "yw_code";
    QString date_column = "yw_date";
    // Whether the stored document may still be changed; asked inside every save of it.
    Rule may_change;
    // For numbers that do not simply come from `numbering` and the document's date.
    std::function<QString()> next_number;
    // What other documents change of its rows, such as a note's payment of a bill: no change of this one.
    DataStore::KeptByOthers others_keep;
    // A save has shown what another desk changed meanwhile, of which no audit has told the clerk yet.
    mutable bool shows_unseen_changes = false;
    // Of the last save: it has brought in what another desk stored meanwhile, and the clerk is told so.
    mutable bool took_in_changes = false;
    // Of the last save: another desk had saved the document with other lines meanwhile.
    mutable bool was_saved_elsewhere = false;
    // Of the last save: a rule refused it over what another desk had stored meanwhile beside this desk's
    // changes, which the form is then to show (show_stored_beside_typed).
    mutable bool is_refused_over_stored = false;

    Row header() const { return parts.front()->current(); }
    QString number() const { return header()[number_column].text(); }
    bool is_stored() const { return header().is_stored(); }
    // False when pending text was refused.
    bool accept_text() const;
    // Accepts pending text first; text that is refused counts as a change.
    bool has_changes() const;
    void set_read_only(bool read_only) const;
    // Then nothing that it shows can be stored, even what is shown differently from what is stored.
    bool is_read_only() const;

    // Empties all parts and returns a new header.
    Row start() const;
    // All parts or, when a read fails, none.
    void load(const QString& number) const;
    // Whether the database has a document of that number.
    bool exists(Database& db, const QString& number) const;

    QString draw_number(Database& db) const;
    // The header and every line that is not stored yet take that number.
    void set_number(const QString& number) const;

    // Inside a transaction: asks may_change, claims the number, writes what has changed, and reads again what
    // is stored of every row.
    Outcome store(Database& db) const;
    // Runs `write`, which stores the document, inside the transaction of a save. Two desks' lines are not
    // merged into a document that nobody typed: when another desk has added or deleted lines since this one
    // read them, the save is refused, and the form is to show the stored document. Afterwards the form shows
    // what is stored, and `took_in_changes` tells whether another desk had changed any of it.
    Outcome save(const std::function<Outcome()>& write) const;
    // "存盘成功!", and what the save brought in.
    QString saved_text() const;
    // Gives a new header, and new lines, a number that is still free.
    void claim_number(Database& db) const;

    // Those of its parts, which tell whether anything has changed since they were taken.
    std::vector<quint64> revisions() const;
    // Taken once a new document has been started and given its defaults, also one that fills in a record
    // that is stored already, as a return report does its trip.
    std::vector<quint64> as_started = {};
    // A new document in which nothing has changed since it was started holds nothing that a clerk typed:
    // what the program filled in by itself may go without a question.
    bool is_untouched() const { return revisions() == as_started; }

    // Reads again every cell that this desk has not changed, of the rows that it has read, and keeps what
    // it typed: the clerk then sees what another desk stored beside it.
    void show_stored_beside_typed() const;
    // Whether the database still holds what this desk last read or wrote. Unsaved input does not count.
    bool equals_stored() const;
    // An auditor signs what he sees. Runs `audit` as one transaction, which stands only if the stored
    // document is the one shown; if it is not, `show_stored` runs afterwards.
    Outcome audit_as_shown(Database& db, const std::function<Outcome()>& audit,
                           const std::function<void()>& show_stored) const;
    // Inside a transaction: whether the stored document is still the one that this desk read, as
    // delete_as_read() asks it. `changed` tells a refusal over a document that is still there.
    Outcome may_delete_as_read(Database& db, bool& changed) const;
    // Runs `deletion`, which deletes the stored document, as one transaction that stands only if the stored
    // document is the one that this desk read: a row that another window or desk has changed meanwhile is
    // refused by the cell and what it holds now, a document gone by its number, one with lines added or
    // deleted as such. The rule's own refusal, as of a document audited meanwhile, says more and goes first.
    // Over a change, `show_stored` runs afterwards, so that the same delete, pressed again, deletes what the
    // clerk has seen.
    Outcome delete_as_read(Database& db, const std::function<Outcome()>& deletion,
                           const std::function<void()>& show_stored) const;
    // The same look, with the rules' own checks `may_delete`, before the question of a delete, in a
    // transaction that writes nothing. Only a stored document is looked at, and one that holds unsaved
    // changes by its rules alone, so that `show_stored` drops none of them before the clerk has agreed.
    Outcome is_as_read(Database& db, const std::function<Outcome()>& may_delete,
                       const std::function<void()>& show_stored) const;
    // Deletes header and lines so, if `may_delete` agrees. A document that this desk has not stored is only
    // given up, because its number may since have gone to another.
    Outcome remove(Database& db, const Rule& may_delete, const std::function<void()>& show_stored) const;

private:
    void guard_parts() const;
    bool holds_stored_lines() const;
};

// How 审核 or 删除 (`verb`) is refused when the stored document was not the one shown.
Outcome changed_by_another_desk(const QString& verb);
