#include "host/documents/entered_lines.h"

#include "host/lists/empty_lists.h"
#include "host/templates/entry_window.h"
#include "runtime/view/data_window.h"

QString numbered(const Document& document) {
    if (document.parts.empty() || !document.parts.front()->object().find(document.number_column)) return {};
    return document.header() && !document.number().trimmed().isEmpty()
               ? "单据编号 " + document.number().trimmed()
               : QString();
}

AuditAfterSave::AuditAfterSave(const Document& document, const QString& audited_in) : before_(sqlca().doing) {
    Doing& doing = sqlca().doing;
    const QString number = document.number().trimmed();
    doing.button = "审核";
    doing.on = numbered(document);
    doing.before = "在这之前的“保存”已经记账";
    doing.again = "请审核 " + number + "：在“" + (audited_in.isEmpty() ? doing.window : audited_in) +
                  "”打开这张单据后按“审核”；它已经保存，不要再保存";
}

AuditAfterSave::~AuditAfterSave() {
    sqlca().doing = before_;
}

Outcome refused_in_line(const Row& line, const QString& column, const QString& text) {
    return refusal_at(line.place(column), save_succeeded.title, text, Icon::stop);
}

Outcome blank_in_line(const DataStore& lines, const Row& line, const QString& column, QString caption) {
    if (caption.isEmpty()) caption = lines.object().caption(lines.object().index_of(column));
    return refused_in_line(line, column,
                           QString("第%1行,'%2' 字段不能为空!").arg(line.number()).arg(caption) +
                               where_list_is_filled(lines, column));
}

Outcome drop_lines_without(DataStore& lines, const LineKey& key) {
    const auto is_missing = [&](const Row& line) {
        return key.is_missing ? key.is_missing(line) : line[key.column].is_blank();
    };
    std::vector<Row> idle;
    for (const Row& line : lines.rows()) {
        if (!is_missing(line)) {
            if (key.check_rest)
                if (const Outcome fits = key.check_rest(line); !fits) return fits;
        } else if (line.holds_entry()) {
            return blank_in_line(lines, line, key.column);
        } else {
            idle.push_back(line);
        }
    }
    for (const Row& line : idle) lines.delete_row(line.number());
    return done();
}

bool saved_or_put_back(const Document& document, const std::function<bool()>& prepare,
                       const std::function<Outcome(Database&)>& store, const Notice& failed,
                       const std::function<void()>& show_stored) {
    document.took_in_changes = document.was_saved_elsewhere = document.is_refused_over_stored = false;
    DataStore::Undo undo;
    undo.record(true);
    const bool prepared = prepare();
    undo.record(false);
    // Should the program end with this save in doubt, the next start names the document by the number that
    // it stores, which the save draws anew where another desk has taken the one shown.
    const Doing doing = sqlca().doing;
    const auto save = [&] {
        const Outcome saved = document.save([&] { return store(sqlca()); });
        sqlca().doing.on = numbered(document);
        return saved;
    };
    const Outcome stored = prepared ? sqlca().transact(save) : done();
    sqlca().doing = doing;
    if (prepared && stored) {
        if (document.took_in_changes) show_stored();
        return true;
    }
    // A rolled-back save leaves the rows as they were before it, its number too: one that it drew is not the
    // document's, since nothing was stored under it. A save in doubt leaves them alone.
    undo.take_back();
    if (document.is_refused_over_stored) document.show_stored_beside_typed();
    const bool reported = prepared && report(stored, failed);
    if (document.was_saved_elsewhere) show_stored();
    return reported;
}
