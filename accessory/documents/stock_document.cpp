#include "accessory/documents/stock_document.h"

#include <QShortcut>

#include "host/documents/entered_lines.h"
#include "host/lists/empty_lists.h"
#include "host/templates/entry_window.h"
#include "runtime/datawindow/cell_text.h"

namespace accessory {

StockDocument::StockDocument(const Description& description)
    : ToolbarDocument({.title = description.title,
                       .header = "dw_" + description.stem + "_main",
                       .lines = "dw_" + description.stem + "_detail",
                       .print = "dw_" + description.stem + "_print",
                       .finder = "w_" + description.stem + "_query",
                       .finder_list = "dw_" + description.stem + "_find"}),
      description_(description) {
    unchanged_refusal = "窗口没有修改不能保存";
    document.numbering = {.table = description.tables.header,
                          .prefix = description.prefix,
                          .stamp = "yymmdd",
                          .suffix = "0000",
                          .kind = Numbering::Suffix::random_after_operator};
    may_delete = document.may_change = [this](Database& db, const QString& number) {
        return may_change(db, description_.tables, number);
    };
    audit_succeeded = {"正在审核...", "已审核成功!"};

    declare("ue_insertdw2", [this] { dw_2.start_new_row(); });
    declare("ue_deletedw2", [this] { ue_deletedw2(); });
    declare("ue_fsh", [this] { ue_fsh(); });
    dw_button.of_add("wtb_edit", " 新单", "ue_add");
    dw_button.of_add("addrow", "新明细", "ue_insertdw2");
    dw_button.of_add("wtb_clear", "删除单", "ue_delete");
    dw_button.of_add("wtb_del", "删除行", "ue_deletedw2");
    dw_button.of_add("wtb_save", "保存", "ue_save");
    dw_button.of_addseparator();
    dw_button.of_add("wtb_search", "查询单据", "ue_find");
    dw_button.of_add("wtb_print", "打印", "ue_print");
    dw_button.of_addseparator();
    dw_button.of_add("check", "审核", "ue_sh");
    dw_button.of_add("checknot", "反审核", "ue_fsh");
    dw_button.of_addseparator();
}

void StockDocument::add_exit_button() {
    dw_button.of_add("exit", "退出", "ue_close");
}

QPushButton& StockDocument::add_look_up(const QString& column,
                                        std::function<bool(const QString& typed)> look_up) {
    look_ups_ << &make_look_up(dw_1, column, "...", std::move(look_up));
    return *look_ups_.back();
}

// The party comes from its register with its code: F4 in its field, or F2 from anywhere in the form, opens
// the chooser. A name, a code or part of a name typed into the field stays there, as the input method
// composed it, until the clerk leaves the field or presses F2 or F4: then it is looked for.
void StockDocument::add_party_look_up(const cost::PartyRegister& from) {
    QPushButton& cb_1 = add_look_up(
        "supplier_name", [this, &from](const QString& typed) { return take_party(from, typed, true); });
    new QShortcut(Qt::Key_F2, this, &cb_1, &QPushButton::click, Qt::WindowShortcut);
    cb_1.setToolTip("F4, F2");
    dw_1.on_itemchanged = [this, &from](const Edit& edit) {
        if (edit.column != "supplier_name") return Verdict::accept;
        const QString typed = edit.text.trimmed();
        // Without a name there is no party.
        if (typed.isEmpty()) return header().set("supplier_code", null), Verdict::accept;
        return take_party(from, typed, false) ? Verdict::stored : Verdict::refuse;
    };
    // A name that names nobody has been told of; a chooser closed unused leaves the text to be put right.
    dw_1.on_itemerror = [](const Edit& edit) {
        return edit.column == "supplier_name" ? ErrorVerdict::refuse : ErrorVerdict::refuse_with_message;
    };
}

bool StockDocument::take_party(const cost::PartyRegister& from, const QString& typed, bool by_button) {
    const QString field = dw_1.object().field_name(dw_1.object().index_of("supplier_name"));
    const auto party =
        typed.isEmpty() ? cost::choose_party(from) : cost::party_typed(from, field, typed, "F2", by_button);
    if (party) header().set({{"supplier_code", party->code}, {"supplier_name", party->name}});
    return party.has_value();
}

void StockDocument::show_state(State state) {
    ToolbarDocument::show_state(state);
    dw_button.enable_event("ue_insertdw2", !is_audited());
    dw_button.enable_event("ue_deletedw2", !is_audited());
    dw_button.enable_event("ue_delete", state == State::stored);
    dw_button.enable_event("ue_fsh", is_audited());
    for (QPushButton* button : look_ups_) button->setEnabled(!is_audited());
    if (is_audited()) show_stamp("已   审   核");
}

// Starting and finding

void StockDocument::set_defaults(const Row& header) {
    header.set({{"yw_code", document.draw_number(sqlca())}, {"human", gs_opername}});
    dw_2.insert_row();
    untouched_header_ = dw_1.revision();
}

// What the window puts into a new document, when it opens or after a deletion, is nothing to keep.
bool StockDocument::is_untouched() const {
    return dw_1.revision() == untouched_header_ && !dw_2.has_changes();
}

bool StockDocument::may_discard_input(const QString& title) {
    if (!document.accept_text()) return false;
    return !document.has_changes() || is_untouched() ||
           settle_unsaved_changes([this] { return ue_save(); }, title);
}

// Saving

void StockDocument::ue_deletedw2() {
    const int row = dw_2.current_row();
    const Value part = dw_2.current()["pjbm"];
    if (row == 0 ||
        (!part.is_blank() && !ask("删除确认...", "真的要删除，配件编码为" + part.text() + "这一行吗?")))
        return;
    Database& db = sqlca();
    if (!document.is_stored()) {
        dw_2.delete_row(row);
        return lines_changed(db);
    }
    bool changed = false;
    const Outcome outcome = db.transact([&] {
        if (const Outcome allowed = document.may_change(db, number()); !allowed) return allowed;
        // A line that another desk has changed is not deleted unseen; one that it has deleted is gone
        // already.
        bool gone = false;
        if (const Outcome as_read = dw_2.may_delete_as_read(dw_2.row(row), &gone); !as_read && !gone) {
            changed = true;
            return as_read;
        }
        dw_2.delete_row(row);
        document.set_number(number());
        dw_2.write_changes();
        lines_changed(db);
        dw_2.retrieve({number()});
        return done();
    });
    // The line as stored, so that the same 删除行, pressed again, deletes what the clerk has seen.
    if (changed) dw_2.reselect(dw_2.row(row));
    report(outcome, delete_failed);
    dw_2.set_row(std::min(row, dw_2.row_count()));
}

bool StockDocument::prepare_save() {
    if (dw_2.row_count() == 0) return report(refusal("提示", "没有数据，不能保存"), {});
    return header_is_complete() && tidy_lines();
}

// The keys typed after a refusal go into the field that it names; the party is typed by its name.
bool StockDocument::header_is_complete() {
    for (const auto& [column, caption] : description_.required)
        if (header()[column].is_blank())
            return refuse_blank(header().place(column == "supplier_code" ? "supplier_name" : column),
                                '\'' + caption.text() + '\'',
                                column == "supplier_code"
                                    ? where_list_is_filled(sqlca(), description_.party_list, "客户")
                                    : where_list_is_filled(dw_1, column));
    if (header()["yw_date"].is_null())
        return refuse_blank(header().place("yw_date"), '\'' + dw_1.describe("yw_date_t.text") + '\'');
    return true;
}

bool StockDocument::tidy_lines() {
    const auto is_untouched = [](const Row& line) {
        return line.state() == RowState::not_modified || line.state() == RowState::new_row;
    };
    const QString& subject = description_.line_subject;
    const auto lacks_subject = [&](const Row& line) {
        return !is_untouched(line) && line[subject].is_blank();
    };
    const auto check_rest = [&](const Row& line) {
        if (is_untouched(line)) return done();
        if (line["stock"].is_blank()) return blank_in_line(dw_2, line, "stock", "入库仓库");
        if (line["sl"] == 0)
            return refused_in_line(line, "sl", QString("第%1行,'数量'不能为0!").arg(line.number()));
        return done();
    };
    return report(drop_lines_without(dw_2, {subject, lacks_subject, check_rest}), {});
}

// Until this document is stored, nothing keeps its party or its warehouses from being renamed or deleted. The
// refusal stands in the field to be chosen again.
Outcome StockDocument::chosen_names_stand(Database& db, bool with_lines) {
    const QString then = "请重新选择！";
    if (header().is_modified("supplier_name"))
        if (const Outcome party =
                party_stands(db, description_.tables, header()["supplier_code"], header()["supplier_name"],
                             then, header().place("supplier_name"));
            !party)
            return party;
    if (header().is_modified("stockcode"))
        if (const Outcome warehouse =
                warehouse_stands(db, header()["stockcode"], {}, then, header().place("stockcode"));
            !warehouse)
            return warehouse;
    for (const Row& line : dw_2.rows())
        if (with_lines && line.is_modified("stock"))
            if (const Outcome warehouse = warehouse_stands(
                    db, line["stock"], QString("第%1行,").arg(line.number()), then, line.place("stock"));
                !warehouse)
                return warehouse;
    return done();
}

Outcome StockDocument::store(Database& db) {
    if (const Outcome names = chosen_names_stand(db, true); !names) return names;
    const Outcome stored = document.store(db);
    if (stored) lines_changed(db);
    return stored;
}

void StockDocument::store_in_header(Database& db, const Fields& fields) {
    // A total worked out from the lines as they are stored, past what its field keeps, is refused by name and
    // the document is not stored: the books would keep a figure that no field can show, and its audit would
    // carry it into the supplier's bill.
    const DataObject& object = dw_1.object();
    for (const Field& field : fields)
        if (const int index = object.index_of(field.column);
            index >= 0 && is_past_limit(object.items[index], field.value))
            throw Error(worked_out_past_limit(object, index, field.value,
                                              dw_2.object().field_name(dw_2.object().index_of("je"))) +
                        "，请改正后再保存")
                .in_cell({object.name, field.column, 1});
    Fields typed;
    for (int index = 0; index < dw_1.object().column_count; ++index)
        if (const QString column = dw_1.item(index).name; header().is_modified(column))
            typed.push_back({column, header()[column]});
    db.update(description_.tables.header, fields, "yw_code = ?", {number()});
    for (const Field& field : typed) header().set(field.column, header().original(field.column));
    header().set(fields);
    header().set_state(RowState::not_modified);
    header().set(typed);
}

// Reversing and printing

bool StockDocument::is_saved(const QString& verb) {
    if (std::ranges::all_of(dw_2.rows(), [](const Row& line) { return line.state() == RowState::new_row; }))
        return report(refusal("提示", "没有数据，不能" + verb), {});
    return !document.has_changes() || report(refusal("提示", "请先保存单据"), {});
}

void StockDocument::ue_fsh() {
    if (!is_saved("反审核")) return;
    const Outcome outcome = reverse(sqlca());
    if (report(outcome, {"错误", "单据反审核失败"})) {
        reload_as(State::stored);
        tell("提示", "已弃审！");
    } else if (outcome.kind == Outcome::Kind::refused && document.exists(sqlca(), number())) {
        // Another desk may have reversed it first.
        load(number());
    }
}

void StockDocument::ue_print() {
    if (!header()) return tell("提示", "没有数据不能打印");
    if (dw_2.row_count() == 0) return;
    if (header()["supplier_code"].is_blank()) return refuse_print_without_party();
    if (number().isEmpty()) return tell("温馨提示", "单据编码不能为空");
    if (!document.is_stored()) return tell("提示", "请先保存单据");
    // What the header is given along with the stamp must stand up to a save.
    if (dw_1.has_changes() && !header_is_complete()) return;

    Database& db = sqlca();
    const Outcome outcome = db.transact([&] {
        if (const Outcome exists = must_exist(db, description_.tables, number()); !exists) return exists;
        // The voucher is to show the header as the form does, unless another desk has audited it meanwhile.
        if (!accessory::is_audited(db, description_.tables, number())) {
            if (const Outcome names = chosen_names_stand(db, false); !names) return names;
            dw_1.write_changes();
        }
        store_in_header(db, {{"isprint", "Y"}, {"printman", gs_opername}, {"printdate", db.now()}});
        return done();
    });
    if (report(outcome, save_failed)) ToolbarDocument::ue_print();
}

}  // namespace accessory
