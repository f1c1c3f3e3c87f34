#pragma once

#include "host/documents/document.h"
#include "runtime/database/database.h"

// What a clerk typed is stored or refused, never dropped. A save leaves out only the lines on which nothing
// was entered; a line that holds something but lacks what makes it a line stops the save, by its number.
// Taking the key out of a stored line, and typing nothing else on it, is how it leaves the document.

// "第1行,'加油站' 字段不能为空!" for that column of `lines`, saying where its list is filled while that is
// empty. Like every refusal of a line, it names the cell, so that the keys typed after the box mend it.
// `caption` stands in for the column's own where the office calls the field otherwise.
Outcome blank_in_line(const DataStore& lines, const Row& line, const QString& column, QString caption = {});
// A refusal of a line, in `text`, over that cell.
Outcome refused_in_line(const Row& line, const QString& column, const QString& text);

struct LineKey {
    QString column;  // Whose caption the refusal names.
    // By default, when that column is blank.
    std::function<bool(const Row&)> is_missing = {};
    // What else a line that has its key must satisfy.
    std::function<Outcome(const Row&)> check_rest = {};
};

// Goes through the lines in order and stops at the first that lacks its key but holds something, or fails the
// check of the rest. Only if none does are the lines that lack their key dropped.
Outcome drop_lines_without(DataStore& lines, const LineKey& key);

// Runs a form's preparation of a save, which tells its own refusals, and then `store` as the document's save
// in one transaction, whose outcome is reported with `failed`. When either refuses or fails, every store's
// rows are put back as they were, with the lines that the preparation had already dropped, so that the clerk
// can mend what he is told and save again. So does a number that the save drew: it is the document's only
// once stored, and the next save draws again. `show_stored` runs last where the form is to show the stored
// document instead: when another desk's save stood in the way, or was brought in.
bool saved_or_put_back(const Document& document, const std::function<bool()>& prepare,
                       const std::function<Outcome(Database&)>& store, const Notice& failed,
                       const std::function<void()>& show_stored);

// "单据编号 DD…", by which the start after a kill names the action on the document; empty while it has no
// number.
QString numbered(const Document& document);

// For as long as it lives, the audit that a save goes on to, as its question is answered 是: an action of its
// own, with its own commit (the save's is known), told as the audit of the stored document should its commit
// be cut, with the save before it stored, and done again by its audit alone: in the window `audited_in`,
// where the one that saved has no 审核 of its own.
class AuditAfterSave {
public:
    explicit AuditAfterSave(const Document& document, const QString& audited_in = {});
    ~AuditAfterSave();
    AuditAfterSave(const AuditAfterSave&) = delete;
    AuditAfterSave& operator=(const AuditAfterSave&) = delete;

private:
    Doing before_;
};
