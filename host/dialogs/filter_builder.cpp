/*
 * Builds a filter expression from rows that the user fills in and sets it on another window's
 * list. Columns offered in dw_1 are copied as conditions into dw_2; apply() turns those rows into
 * text through the virtual condition_of() and joins them from top to bottom. w_set_dwfilter offers
 * the columns of the list or report it is opened on, and its condition_of() translates shown
 * values into stored ones and compares by column type. It reads the column through idw_filter,
 * which open() sets first.
 */
#include "host/dialogs/filter_builder.h"

#include "host/dialogs/dialogs.h"
#include "host/dialogs/rpt_s_column.h"
#include "runtime/datawindow/cell_text.h"

w_filter::w_filter(Kind kind)
    : w_response("过滤条件设置", kind),
      dw_1(make<DataWindow>("rpt_d_column")),
      dw_2(make<DataWindow>("rpt_d_filter")) {
    const auto add_current = [this] { add_condition(dw_1.current()); };
    const auto remove_current = [this] { dw_2.delete_row(dw_2.current_row()); };
    dw_1.on_doubleclicked = [=](const Pointer&) { add_current(); };
    dw_2.on_doubleclicked = [=](const Pointer&) { remove_current(); };

    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(&make_button(">", add_current));
    arrows->addWidget(&make_button("<", remove_current));
    arrows->addSpacing(20);
    arrows->addWidget(&make_button(">>", [this] {
        for (const Row& column : dw_1.rows()) add_condition(column);
    }));
    arrows->addWidget(&make_button("<<", [this] { dw_2.reset(); }));
    arrows->addStretch();

    auto* lists = new QHBoxLayout;
    lists->addWidget(framed("可供选择的列", dw_1), 2);
    lists->addLayout(arrows);
    lists->addWidget(framed("组合条件", dw_2), 6);
    body.addLayout(lists);
    add_button("应用(&A)", [this] { apply(); });
    add_ok_and_cancel([this] {
        if (apply()) close();
    });
    prefer_size(900, 460);
}

Row w_filter::offer(const QString& code, const QString& caption) {
    const Row column = dw_1.insert_row();
    column.set({{"code", code}, {"name", caption}});
    return column;
}

void w_filter::add_condition(const Row& column) {
    if (!column) return;
    // A column may be listed more than once, so that two conditions can bound it, such as >= 10
    // and <= 20.
    const Row condition = dw_2.insert_row();
    for (const char* name : {"code", "name", "sql", "sqlflag"}) condition.set(name, column[name]);
    dw_2.set_row(condition.number());
    dw_2.set_column("values");
}

QString w_filter::condition(const QString& code, const QString& comparison, const QString& value) {
    if (!comparison.endsWith("like")) return '(' + code + ' ' + comparison + ' ' + quoted(value) + ')';
    // Even a cell that holds nothing contains the empty text, which no pattern would say.
    if (value.isEmpty()) return "(1 = 1)";
    // For the value A, leftlike gives A%, rightlike %A and like %A%; the expression itself says
    // like for all three.
    const QString pattern =
        (comparison == "leftlike" ? "" : "%") + value + (comparison == "rightlike" ? "" : "%");
    return '(' + code + " like " + quoted(pattern) + ')';
}

QString w_filter::condition_of(const Row& row) const {
    return condition(row["code"].text(), row["operator"].text(), row["values"].text());
}

bool w_filter::apply() {
    if (!idw_filter) return true;
    QString expression, link;
    for (const Row& row : dw_2.rows()) {
        // condition() needs an operator; the default is written into the row, so that dw_2 holds
        // what is applied.
        if (row["operator"].is_blank()) row.set("operator", "like");
        expression += link + condition_of(row);
        // A row's logic joins it to the row below, so the last row's goes unused: row a with "or"
        // above row b with "and" gives (a) or (b).
        link = row["logic"].is_blank() ? "and" : row["logic"].text();
    }
    idw_filter->set_filter(expression);
    idw_filter->filter();
    return true;
}

namespace {

// The free filter of lists and reports: values are typed as they are shown. It holds through later readings.
class w_set_dwfilter : public w_filter {
public:
    w_set_dwfilter() : w_filter(Kind::response) { dw_2.set_property("cb_select", "visible", "0"); }

private:
    void open() override {
        // The parameter is either an rpt_s_column or a DataWindow*; without an adw in the first,
        // the columns come from the second.
        const auto chosen = parameter<rpt_s_column>();
        const auto columns = chosen.adw ? chosen : rpt_s_column::all_of(parameter<DataWindow*>());
        idw_filter = columns.adw;
        if (!idw_filter) return void(close());
        for (const auto& [name, caption] : columns.present()) offer(name, caption);
    }

    QString condition_of(const Row& row) const override {
        const QString code = row["code"].text(), comparison = row["operator"].text();
        const int index = idw_filter->object().index_of(code);
        const Item& column = idw_filter->item(index);
        QString value = row["values"].text().trimmed();
        // Users type what the list shows: if a choice shows 是 and stores 1, typing 是 compares with
        // 1.
        for (const Choice& choice : column.choices)
            if (!value.isEmpty() && choice.shown == value) value = choice.stored.text();
        // "李军(000099)", as the list tells him apart from another 李军, is that 李军.
        if (const auto held = idw_filter->held_as(index, value)) value = *held;

        // An empty cell is "different from" whatever is typed; an unticked box may be empty too.
        const QString or_empty =
            column.edit == EditStyle::check ? column.choices[1].stored.text() : QString();
        // Nulls are replaced before the comparison: name = 李军 becomes (isnull(string(name), '') =
        // '李军'). An empty value takes this path whatever the column type, ahead of the parsing
        // below.
        if (column.type == Type::text || comparison.endsWith("like") || value.isEmpty())
            return condition("isnull(string(" + code + "), " + quoted(or_empty) + ")", comparison, value);

        // A value that does not fit the column, such as letters for a number, throws before
        // apply() reaches set_filter(), so the list keeps the filter it had.
        const auto typed = parse_typed(*idw_filter, index, value, null);
        if (!typed) throw Error(QString("“%1”不能与“%2”比较").arg(row["name"].text(), value));
        if (column.is_number()) return condition(code, comparison, value);
        if (!has_calendar(column)) return condition("time(" + code + ")", comparison, value);
        // A day without a time of day means the whole day.
        return condition(value.contains(' ') ? code : "date(" + code + ")", comparison, value);
    }
};

}  // namespace

void register_filter_dialog() {
    register_window<w_set_dwfilter>("w_set_dwfilter");
    register_window<w_set_dwfilter>("w_filter");
}

std::vector<std::pair<QString, QString>> captioned_columns(const DataStore& list) {
    std::vector<std::pair<QString, QString>> columns;
    // Displayed objects with an index from column_count on are left out, as are columns without a
    // caption.
    for (const int index : list.object().displayed())
        if (index < list.object().column_count && !list.object().caption(index).isEmpty())
            columns.emplace_back(list.item(index).name, list.object().caption(index));
    return columns;
}
