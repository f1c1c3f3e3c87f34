/*
 * Turns the layered TOML tables of one data object into a finished DataObject: its items, SELECT,
 * layout, footer, page settings and tab order. Settings answers lookups from the last layer back
 * to the first and remembers which keys were asked for, so that a key nobody asked for can be
 * refused at the end. Builder first merges and adds the items, then runs the other readers, which
 * refer to items by their index in the object. Errors are raised at the TOML node that caused
 * them, so a message points at the setting to correct.
 */
#include "runtime/datawindow/definition.h"

#include <QRegularExpression>
#include <set>

#include "runtime/datawindow/catalog.h"
#include "runtime/value/error.h"

namespace {

// Settings are kept and compared as text, so true becomes "1", false "0" and 12 "12". value_exact
// does not convert between types, so a fraction such as 1.5 falls through to the error.
QString text_of(const toml::node& node) {
    if (const auto number = node.value_exact<int64_t>()) return QString::number(*number);
    if (const auto flag = node.value_exact<bool>()) return *flag ? "1" : "0";
    if (!node.is_string()) fail_at(node.source(), "expected text, a whole number or true/false");
    return QString::fromStdString(node.as_string()->get());
}

const toml::array& array_of(const toml::node& node) {
    if (!node.is_array()) fail_at(node.source(), "expected a [list]");
    return *node.as_array();
}

// Gives an Error that knows no file the place of the setting that caused it.
template <class Work>
auto at(const toml::node& node, const Work& work) {
    try {
        return work();
    } catch (const Error& error) {
        fail_at(node.source(), error.reason());
    }
}

// The settings of a data object or an item; the last layer to give one wins.
class Settings {
public:
    // The layers are pointers to tables owned elsewhere, which must outlive the Settings and its
    // copies.
    explicit Settings(Layers layers) : layers_(std::move(layers)) {}

    // The key is recorded even when no layer has it. A new setting must therefore be looked up
    // before refuse_unasked runs, or every definition that uses it is rejected.
    const toml::node* find(const char* key) {
        asked_.insert(key);
        for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer)
            if (const toml::node* node = (*layer)->get(key)) return node;
        return nullptr;
    }

    QString text(const char* key, const QString& fallback = {}) {
        return find(key) ? text_of(*find(key)) : fallback;
    }
    // Both true and 1 read as on, since text_of gives "1" for each. A given false beats a fallback
    // of true.
    bool flag(const char* key, bool fallback = false) { return find(key) ? text(key) == "1" : fallback; }

    // A missing list and an empty one both come back empty; callers that must tell them apart ask
    // find first. Lists are not merged across layers: the last layer that has the key supplies the
    // whole list.
    std::vector<const toml::node*> list(const char* key) {
        std::vector<const toml::node*> nodes;
        if (const toml::node* found = find(key))
            for (const toml::node& node : array_of(*found)) nodes.push_back(&node);
        return nodes;
    }

    // The result is the position of the word, and callers cast it to an enum or store the number,
    // so the order of the words is part of the contract. With left, right, center, the word
    // "right" gives 1.
    int one_of(const char* key, const QStringList& words, int fallback) {
        if (!find(key)) return fallback;
        if (!words.contains(text(key))) fail_at(find(key)->source(), "expected one of " + words.join(", "));
        return int(words.indexOf(text(key)));
    }

    const Layers& layers() const { return layers_; }
    // Stands in as the position for errors about things that have no setting of their own. It
    // needs at least one layer.
    const toml::node& place() const { return *layers_.back(); }
    void add_layer(const toml::table* layer) { layers_.push_back(layer); }

    // Looks through each layer, not just the winning values, so a misspelt key in a base layer is
    // caught as well. Call it only after the last lookup.
    void refuse_unasked() const {
        for (const toml::table* layer : layers_)
            for (const auto& [key, node] : *layer)
                if (!asked_.contains(std::string(key.str())))
                    fail_at(node.source(),
                            "unknown setting " + QString::fromStdString(std::string(key.str())));
    }

private:
    Layers layers_;
    // "columns" is taken from each layer directly in merged_items and "extends" is not looked up
    // here, so both are counted as asked from the start.
    std::set<std::string> asked_{"extends", "columns"};
};

Settings item_settings(const toml::node& node) {
    if (!node.is_table()) fail_at(node.source(), "expected { name = ... }");
    return Settings({node.as_table()});
}

// A compute formula settles the kind by itself. Otherwise an explicit kind beats the guess, so a
// button may carry a text without becoming a text item. The words must stay in the order of
// ItemKind.
ItemKind kind_of(Settings& settings) {
    if (settings.find("compute")) return ItemKind::compute;
    const ItemKind usual = settings.find("text") ? ItemKind::text : ItemKind::column;
    return ItemKind(settings.one_of(
        "kind", {"column", "compute", "text", "button", "picture", "line", "rectangle"}, int(usual)));
}

void read_type(Settings& settings, Item& item) {
    // The (?| group restarts the capture numbers in each alternative, so the type word is capture
    // 1 in both forms. "decimal(2)" gives "decimal" and "2", hence two places; "date" gives only
    // the word.
    static const QRegularExpression form(
        R"(^(?|(char|decimal)\((\d+)\)|(text|long|date|time|datetime|blob))$)");
    static const QHash<QString, Type> types{
        {"char", Type::text}, {"text", Type::text}, {"decimal", Type::decimal},   {"long", Type::integer},
        {"date", Type::date}, {"time", Type::time}, {"datetime", Type::datetime}, {"blob", Type::blob}};
    const auto type = form.match(settings.text("type", item.identity ? "long" : "char(50)"));
    // The default types match the form, so a mismatch means that type was given and find cannot
    // return null here.
    if (!type.hasMatch()) fail_at(settings.find("type")->source(), "unknown type");
    item.type = types[type.captured(1)];
    if (item.type == Type::decimal) item.places = type.captured(2).toInt();
    if (item.type == Type::text) item.length = type.captured(1) == "text" ? 32766 : type.captured(2).toInt();
}

// The order of the steps is a precedence: lines, values, check and list each overwrite the edit
// style set before them, so a list wins over all the others.
void read_edit_style(Settings& settings, Item& item) {
    item.mask = settings.text("mask");
    item.not_before = settings.text("not_before");
    for (const toml::node* column : settings.list("worked_out_from"))
        item.worked_out_from << text_of(*column);
    item.filled_by = settings.text("filled_by");
    item.text_lines = settings.text("lines", "1").toInt();
    if (item.text_lines > 1) item.edit = EditStyle::multiline;
    for (const toml::node* entry : settings.list("values")) {
        item.edit = EditStyle::choice;
        // A bare entry is both shown and stored, while a pair is [shown, stored]: "A" gives A and
        // A, ["Yes", "Y"] shows Yes and stores Y.
        const toml::array* pair = entry->as_array();
        if (pair && pair->size() != 2) fail_at(entry->source(), "expected [shown, stored]");
        item.choices.push_back(
            {text_of(pair ? pair->front() : *entry), text_of(pair ? pair->back() : *entry)});
    }
    if (const auto states = settings.list("check"); !states.empty()) {
        if (states.size() != 2) fail_at(states.front()->source(), "expected [on, off]");
        item.edit = EditStyle::check;
        item.choices = {{"√", text_of(*states[0])}, {"", text_of(*states[1])}};
        // told is looked up only for a check item, so on any other item refuse_unasked reports it
        // as unknown.
        for (const toml::node* state : settings.list("told")) item.told << text_of(*state);
        if (!item.told.isEmpty() && item.told.size() != 2)
            fail_at(settings.find("told")->source(), "expected [on, off]");
    }
    item.list = settings.text("list");
    if (!item.list.isEmpty()) item.edit = EditStyle::list;
    item.list_stored = settings.text("list_stored", "#1");
    item.list_shown = settings.text("list_shown", item.list_stored);
    // A value that names a row of a register is taken only from it, and in the form that the register keeps.
    const bool names_a_row = !item.list.isEmpty() && data_object_named(item.list).strict;
    // The column of the list that supplies the stored value, or null without a list or such a
    // column. Its plate and code marks are inherited unless this item sets its own.
    const Item* offered = nullptr;
    if (!item.list.isEmpty()) {
        const DataObject& list = data_object_named(item.list);
        if (const auto stored = list.find(item.list_stored)) offered = &list.items[*stored];
    }
    item.plate = settings.flag("plate", offered && offered->plate);
    item.code = item.plate || settings.flag("code", offered && offered->code);
    // By default only offered values are accepted for fixed choices, for a list that shows
    // something other than it stores, and for a list that is itself strict.
    item.strict = settings.flag(
        "strict", item.edit == EditStyle::choice || item.list_shown != item.list_stored || names_a_row);
}

// Builds one object and is then spent, because build moves object_ out.
class Builder {
public:
    Builder(const QString& name, const Layers& layers) : settings_(layers) { object_.name = name; }

    DataObject build() {
        object_.style = Style(settings_.one_of("style", {"grid", "form", "tiles", "page", "report"},
                                               settings_.find("lines") ? 1 : 0));
        object_.table = settings_.text("table");
        object_.strict = settings_.flag("strict");
        object_.read_only = settings_.flag("read_only", object_.style == Style::report);
        object_.sort = settings_.text("sort");
        object_.entered_in = settings_.text("entered_in");
        // named_by may be a single name or a list; a single one is wrapped so that both go through
        // the same loop.
        if (const toml::node* named = settings_.find("named_by"))
            for (const toml::node* column :
                 named->is_array() ? settings_.list("named_by") : std::vector<const toml::node*>{named})
                object_.named_by << text_of(*column);
        // The order matters. Items come first because the later steps find them by name; the
        // footer needs the shown columns from read_layout, and the tab order needs the layout and
        // the tab stops. The check for unknown settings must follow every reader.
        read_items();
        read_source();
        read_layout();
        read_footer();
        read_page();
        read_tab_order();
        settings_.refuse_unasked();
        return std::move(object_);
    }

private:
    // A column that is named again in a later layer keeps its place and takes the new settings.
    std::vector<Settings> merged_items() const {
        std::vector<Settings> items;
        for (const toml::table* layer : settings_.layers()) {
            if (!layer->contains("columns")) continue;
            for (const toml::node& node : array_of(*layer->get("columns"))) {
                Settings given = item_settings(node);
                // With {name = "a", width = 10} in the base and {name = "a", caption = "X"} in a
                // later layer, one item remains at the base position with both settings. Unnamed
                // items never match, so each stays separate.
                if (Settings* earlier = named(items, given.text("name")))
                    earlier->add_layer(node.as_table());
                else
                    items.push_back(given);
            }
        }
        return items;
    }

    // The pointer leads into the vector, so it must not be kept across a push_back to that vector.
    static Settings* named(std::vector<Settings>& items, const QString& name) {
        const auto found =
            std::ranges::find_if(items, [&](Settings& item) { return item.text("name") == name; });
        return found == items.end() || name.isEmpty() ? nullptr : &*found;
    }

    void read_items() {
        // Arranges the items in three runs: those to show, columns read without being shown, then
        // the other kinds. With columns a, b and c, all captioned and without sql, select = ["b"]
        // and reads_unshown on, the order is b, a, c; shown is 1, and read and column_count are 3.
        // Later code takes an index below column_count to be a column of the SELECT.
        std::vector<Settings> given = merged_items(), items;
        for (const toml::node* name : settings_.list("select")) {
            if (!named(given, text_of(*name))) fail_at(name->source(), "unknown column " + text_of(*name));
            items.push_back(*named(given, text_of(*name)));
        }
        for (Settings& item : given)
            if (!settings_.find("select") && kind_of(item) == ItemKind::column) items.push_back(item);
        const size_t shown = items.size();
        if (settings_.flag("reads_unshown"))
            for (Settings& item : given)
                if (kind_of(item) == ItemKind::column && !named(items, item.text("name")) &&
                    item.find("caption") && !item.find("sql"))
                    items.push_back(item);
        const size_t read = items.size();
        object_.column_count = int(items.size());
        for (Settings& item : given)
            if (kind_of(item) != ItemKind::column) items.push_back(item);

        // Colours and protection may look at any field, so they come once all fields are there.
        for (Settings& item : items) add_item(item);
        // Relies on an item having the same index in items and in object_.items. That holds
        // because all items are added before set_caption adds the first label.
        for (size_t i = 0; i < items.size(); ++i) read_appearance(items[i], int(i));
        // What is read only to be compared costs the list a fingerprint at most, however long the text.
        for (size_t i = shown; i < read; ++i) {
            // Done after read_appearance so that it overrides a visible setting of the column
            // itself.
            object_.items[i].properties["visible"] = {"0"};
            object_.items[i].digested = object_.items[i].is_long_text();
        }
    }

    // Identity is read before the type because it changes the default type from char(50) to long.
    // A column is updatable by default only if it has no sql expression and is no identity.
    int add_item(Settings& settings) {
        Item item{.name = settings.text("name"), .kind = kind_of(settings)};
        item.identity = settings.flag("identity");
        read_type(settings, item);
        read_edit_style(settings, item);
        item.caption_above = settings.text("caption_above");
        item.sql = settings.text("sql");
        item.updatable = settings.flag("update", item.sql.isEmpty() && !item.identity);
        item.required = settings.flag("required");
        item.stamp = settings.flag("stamp");
        if (settings.find("initial")) item.initial = settings.text("initial");
        const QString formula = settings.text("compute");
        // Compiling and adding can raise an Error without a file, which at places at the last
        // layer that describes the item.
        return at(settings.place(), [&] {
            if (item.kind == ItemKind::compute) item.formula = object_.compile(formula);
            return object_.add(item);
        });
    }

    void read_appearance(Settings& settings, int index) {
        Item& item = object_.items[index];
        for (const char* key : {"text", "format", "tag", "filename", "band", "border", "suppress_repeats",
                                "x", "y", "width", "height", "x1", "y1", "x2", "y2"})
            if (settings.find(key)) item.properties[key] = {settings.text(key)};
        // An entry mask doubles as the display format unless a format is given.
        if (!settings.find("format") && !item.mask.isEmpty()) item.properties["format"] = {item.mask};
        if (settings.flag("bold")) item.properties["font.weight"] = {"700"};
        // The number is a position in the align words: checks and buttons are centred (2), numbers
        // go right (1), the rest left (0).
        const int usual =
            item.edit == EditStyle::check || item.kind == ItemKind::button ? 2 : int(item.is_number());
        item.properties["alignment"] = {
            QString::number(settings.one_of("align", {"left", "right", "center"}, usual))};

        for (const auto& [key, property] : {std::pair("color", "color"),
                                            {"background", "background.color"},
                                            {"protect", "protect"},
                                            {"visible", "visible"}}) {
            const toml::node* node = settings.find(key);
            if (!node) continue;
            const QString text = text_of(*node);
            // A string is compiled as a formula and kept beside the value the property had so far;
            // a number or true/false is a fixed value. So visible = false gives "0", while visible
            // = "0" is compiled.
            item.properties[property] =
                node->is_string() ? Property{item[property], at(*node, [&] { return object_.compile(text); })}
                                  : Property{text};
        }
        if (!settings.flag("tab_stop", true)) no_tab_stop_.insert(index);
        // Adding the label can move object_.items in memory, so this comes after the last use of
        // the item reference.
        if (settings.find("caption")) set_caption(index, settings.text("caption"));
        settings.refuse_unasked();
    }

    // The label is an item of its own, tied to the field by index. A label index of 0 or more is
    // also what makes read_layout show an item by default.
    void set_caption(int index, const QString& caption) {
        const QString name = object_.items[index].name;
        const int label = add_text(caption, name.isEmpty() ? name : name + "_t");
        object_.items[label].properties["band"] = {object_.style == Style::form ? "detail" : "header"};
        object_.items[index].label = label;
    }

    int add_text(const QString& text, const QString& name = {}) {
        return object_.add({.name = name, .kind = ItemKind::text, .properties = {{"text", {text}}}});
    }

    int add_formula(const toml::node& origin, const QString& formula, const QString& name = {}) {
        return at(origin, [&] {
            return object_.add(
                {.name = name, .kind = ItemKind::compute, .formula = object_.compile(formula)});
        });
    }

    int item_named(const toml::node& node, const QString& name) const {
        return at(node, [&] { return object_.index_of(name); });
    }
    int item_named(const toml::node& node) const { return item_named(node, text_of(node)); }

    // Without a key setting, the identity columns form the key. The keys in turn are the default
    // order of the rows, unless sum_by takes that place.
    void read_source() {
        for (const toml::node* name : settings_.list("arguments")) object_.arguments << text_of(*name);
        for (const toml::node* name : settings_.list("key")) object_.items[item_named(*name)].key = true;
        QStringList keys;
        for (int i = 0; i < object_.column_count; ++i) {
            Item& column = object_.items[i];
            if (!settings_.find("key")) column.key = column.identity;
            if (column.key) keys << column.name;
        }
        const QString columns = object_.selected_columns();

        // Rows come in no defined order unless the SELECT asks for one.
        const QString from = settings_.text("from", object_.table), where = settings_.text("where");
        const QString sum_by = settings_.text("sum_by");
        const QString order = settings_.text("order_by", sum_by.isEmpty() ? keys.join(", ") : sum_by);
        // With table "t", where "a > 0", key id and selected columns "id, a", this gives: select
        // id, a from t where a > 0 order by id. An order_by given as empty text drops the last
        // clause.
        const QString composed =
            "select " + columns + " from " + from + (where.isEmpty() ? "" : " where " + where) +
            (sum_by.isEmpty() ? "" : " group by " + sum_by) + (order.isEmpty() ? "" : " order by " + order);
        object_.select = settings_.text("sql", from.isEmpty() ? "" : composed);
        // The unfiltered SELECT and its order are kept apart only for a plain composed query;
        // grouped queries and handwritten sql leave both unset.
        if (!from.isEmpty() && sum_by.isEmpty() && !settings_.find("sql")) {
            object_.select_of_all = "select " + columns + " from " + from;
            object_.order_by = order;
        }
    }

    // An entry is "name", "name*2" for a wide field, "'some text'", or "" for a gap.
    Lines read_lines(const char* key, const char* band) {
        Lines lines;
        for (const toml::node* line : settings_.list(key)) {
            lines.emplace_back();
            for (const toml::node& entry : array_of(*line)) {
                const QString name = text_of(entry).section('*', 0, 0);
                const int item = name.isEmpty()          ? -1
                                 : name.startsWith('\'') ? add_text(name.mid(1).chopped(1))
                                                         : item_named(entry, name);
                // "name*2" gives a width of 2. Without a star the second section is empty and
                // toInt gives 0, which is raised to 1.
                lines.back().push_back({item, std::max(1, text_of(entry).section('*', 1).toInt())});
                if (item >= 0) object_.items[item].properties["band"] = {band};
            }
        }
        return lines;
    }

    void read_layout() {
        object_.lines = read_lines("lines", "detail");
        for (const toml::node* name : settings_.list("show")) object_.shown.push_back(item_named(*name));
        // With neither show nor lines, every item that has a label is shown, in item order.
        if (!settings_.find("show") && object_.lines.empty())
            for (int i = 0; i < std::ssize(object_.items); ++i)
                if (object_.items[i].label >= 0) object_.shown.push_back(i);
        // Comes after the default choice above: the row number gets a label too and would
        // otherwise be picked up there and then inserted a second time.
        if (settings_.flag("numbered")) {
            const int number = add_formula(settings_.place(), "getrow()", "row_number");
            object_.items[number].properties["alignment"] = {"2"};
            set_caption(number, "序号");
            object_.shown.insert(object_.shown.begin(), number);
        }
        for (const int index : object_.shown) object_.items[index].properties["band"] = {"detail"};
    }

    void read_footer() {
        if (const toml::node* name = settings_.find("counted"))
            put_under(item_named(*name),
                      add_formula(*name, "'共' + count(" + text_of(*name) + " for all) + '行数据'"));
        for (const toml::node* name : settings_.list("totals"))
            put_under(item_named(*name),
                      add_formula(*name, "sum(" + text_of(*name) + " for group)", text_of(*name) + "_total"));
        for (const toml::node* node : settings_.list("footer")) {
            Settings item = item_settings(*node);
            // "under" has to be looked up before read_appearance, which ends by refusing keys that
            // were not asked for.
            const int column = item_named(*node, item.text("under")), index = add_item(item);
            read_appearance(item, index);
            put_under(column, index);
        }
        if (object_.style == Style::report && !object_.footer.empty() && !object_.shown.empty())
            name_the_totals();
    }

    // Writes the word for subtotal or total beneath the first shown column, unless a figure
    // already stands there. With numbered on, that column is the row number.
    void name_the_totals() {
        const int first = object_.shown.front();
        if (std::ranges::none_of(object_.footer,
                                 [&](int total) { return object_.items[total].under == first; }))
            put_under(first, add_formula(settings_.place(), "if(isgroup(), '小计', '合计')"));
    }

    // A figure under a column of figures is written like them.
    void put_under(int column_index, int index) {
        // Both items must already exist, as the references would not survive another add.
        const Item& column = object_.items[column_index];
        Item& item = object_.items[index];
        item.under = column_index;
        item.properties["band"] = {"footer"};
        item.properties["alignment"] = {column["alignment"]};
        // try_emplace keeps a format that the footer entry brought along, while band and alignment
        // above are overwritten. A column with 2 places gives "#,##0.00", one with 0 places
        // "[general]".
        item.properties.try_emplace("format", Property{column.places ? "#,##0.00" : "[general]"});
        object_.footer.push_back(index);
    }

    void read_page() {
        if (settings_.find("title")) object_.title = add_text(settings_.text("title"), "t_title");
        if (const toml::node* heading = settings_.find("heading"))
            object_.heading = add_formula(*heading, text_of(*heading));
        if (const toml::node* group = settings_.find("group_by")) object_.group_by = item_named(*group);
        // Each call sets the band of the items it names, so an item named in several places ends
        // up in the band of the last one read.
        object_.header_lines = read_lines("header_lines", "header");
        object_.group_lines = read_lines("group_lines", "header.1");
        object_.closing_lines = read_lines("closing_lines", "summary");
        object_.ruled_header = settings_.flag("ruled_header");
        object_.page_per_row = settings_.flag("page_per_row");
        object_.page_per_group = settings_.flag("page_per_group");
        object_.landscape = settings_.flag("landscape");
    }

    void read_tab_order() {
        std::vector<int> order;
        for (const toml::node* name : settings_.list("tabs")) order.push_back(item_named(*name));
        if (!settings_.find("tabs")) order = object_.displayed();
        int sequence = 0;
        // Only columns that allow a tab stop get a number, and skipped items use none up. With
        // order 3, 0, 1, three columns and no stop on 0, item 1 alone is numbered, with 10.
        for (const int index : order)
            if (index < object_.column_count && !no_tab_stop_.contains(index))
                object_.items[index].properties["tabsequence"] = {QString::number(sequence += 10)};
    }

    Settings settings_;
    DataObject object_;
    std::set<int> no_tab_stop_;
};

}  // namespace

// The layers must run from the base definition to the most specific one, since later layers
// override earlier ones.
DataObject build_data_object(const QString& name, const Layers& layers) {
    return Builder(name, layers).build();
}
