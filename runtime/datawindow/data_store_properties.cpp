// describe and modify: the properties of a data object, reached by text.

#include "runtime/database/sql_tokens.h"
#include "runtime/datawindow/data_store.h"

namespace {

// Splits statement text into words, signs and quoted values, and uses them to change or report the
// properties of a data object. `modify` runs create, destroy and `name.property=value` statements
// on a copy that replaces the object only if all succeed, while `set_property` sends one
// assignment straight to the live object. `describe` answers each path or evaluate call on a line
// of its own. These names stand in the order of `ItemKind`, since the code casts between position
// and kind both ways.
const QStringList kind_names{"column", "compute", "text", "button", "bitmap", "line", "rectangle"};

class Scanner {
public:
    explicit Scanner(const QString& text) : text_(text) {}

    // Also moves past blanks, which `take` and `word` rely on before they look at a character.
    bool at_end() {
        while (at_ < text_.size() && text_[at_].isSpace()) ++at_;
        return at_ == text_.size();
    }

    // Moves on only when the sign matches, so a failed `take` loses nothing but blanks.
    bool take(QChar sign) { return !at_end() && text_[at_] == sign && ++at_; }

    void expect(QChar sign) {
        if (!take(sign)) throw Error(QString("第 %1 个字符处缺少 %2").arg(at_ + 1).arg(sign));
    }

    QString word() {
        at_end();
        const qsizetype start = at_;
        while (at_ < text_.size() && !text_[at_].isSpace() && !QStringView(u"=(),'\"").contains(text_[at_]))
            ++at_;
        // An empty word must throw: a stray sign would otherwise keep the callers' loops at the
        // same place for ever.
        if (at_ == start) throw Error(QString("第 %1 个字符处语法有误").arg(at_ + 1));
        return text_.mid(start, at_ - start);
    }

    // A bare word, or text in either quote, in which ~t is a tab and ~ shields any other character.
    QString value() {
        if (!take('"') && !take('\'')) return word();
        // `take` has already stepped past the opening quote. Only the same quote closes the text,
        // so the other kind may stand inside it unshielded.
        const QChar quote = text_[at_ - 1];
        QString content;
        for (; at_ < text_.size() && text_[at_] != quote; ++at_) {
            // The increment inside the condition steps onto the shielded character, so the loop
            // never tests it as the closing quote: 'a~'b~~' gives a'b~.
            const bool shielded = text_[at_] == '~' && at_ + 1 < text_.size() && ++at_;
            content += shielded && text_[at_] == 't' ? QChar('\t') : text_[at_];
        }
        expect(quote);
        return content;
    }

private:
    const QString& text_;
    qsizetype at_ = 0;
};

// Text with a tab is a fixed value, then an expression: "0", a tab and "if(a > 1, 1, 0)" give the
// value 0 and the compiled rest. Later tabs belong to the expression.
Property parse_property(const DataObject& object, const QString& text) {
    if (!text.contains('\t')) return {text};
    return {text.section('\t', 0, 0), object.compile(text.section('\t', 1))};
}

bool is_yes(const QString& text) {
    return QStringList{"yes", "true", "1"}.contains(text, Qt::CaseInsensitive);
}

// Names are compared exactly, so callers pass item and property in lower case; the value keeps its
// case.
void assign(DataObject& object, const QString& name, const QString& property, const QString& value) {
    if (name != "datawindow") {
        Item& item = object.items[object.index_of(name)];
        if (property == "key")
            item.key = is_yes(value);
        else if (item.knows(property))
            item.properties[property] = parse_property(object, value);
        else
            throw Error("未知的属性 " + property);
    } else if (property == "readonly") {
        object.read_only = is_yes(value);
    } else if (property == "table.updatetable") {
        object.table = value;
    } else if (property == "table.select") {
        // Case and leading blanks don't matter here, but the text must split into exactly one
        // statement. It is stored untrimmed.
        if (!value.trimmed().startsWith("select", Qt::CaseInsensitive) || sql_statements(value).size() != 1)
            throw Error("不是一条 SELECT 语句");
        object.select = value;
    } else {
        throw Error("未知的属性 " + property);
    }
}

void create(DataObject& object, Scanner& scanner) {
    const qsizetype kind = kind_names.indexOf(scanner.word().toLower());
    // An unknown word gives -1 and "column" gives 0, so one comparison refuses both.
    if (kind < int(ItemKind::compute)) throw Error("不能创建这种对象");
    Item item{.kind = ItemKind(kind)};
    // A starting position for an item whose statement gives none; a line is placed by x1, the
    // others by x. A value in the parentheses overwrites it.
    item.properties[item.kind == ItemKind::line ? "x1" : "x"] = {"0"};
    // Properties are parted by blanks alone: a comma, or text that ends before the bracket, makes
    // `word` throw.
    for (scanner.expect('('); !scanner.take(')');) {
        const QString property = scanner.word().toLower();
        scanner.expect('=');
        const QString value = scanner.value();
        if (property == "name")
            item.name = value;
        else if (property == "expression")
            item.formula = object.compile(value);
        else
            item.properties[property] = parse_property(object, value);
    }
    object.add(item);
}

}  // namespace

QString DataStore::modify(const QString& statements) {
    DataObject modified = object_;
    try {
        for (Scanner scanner(statements); !scanner.at_end();) {
            const QString word = scanner.word().toLower();
            if (word == "create") {
                create(modified, scanner);
            } else if (word == "destroy") {
                modified.destroy(modified.index_of(scanner.word()));
            } else {
                scanner.expect('=');
                // Only the first dot parts item from property, so "datawindow.table.select" yields
                // "table.select".
                assign(modified, word.section('.', 0, 0), word.section('.', 1), scanner.value());
            }
        }
    } catch (const Error& error) {
        // The copy is dropped here, so statements that ran before the failing one leave no trace
        // and no change is announced. An empty result means success.
        return error.reason();
    }
    object_ = std::move(modified);
    changed(Changed::properties);
    return {};
}

QString DataStore::modify_literal(QString text) {
    // The order matters: ~ is doubled first, or the ~ put before a quote would be doubled too.
    // Tabs become blanks so that `parse_property` doesn't take what follows for an expression.
    return '\'' + text.replace('~', "~~").replace('\'', "~'").replace('\t', ' ') + '\'';
}

// The value is taken as it is, without quotes or ~ shielding, though a tab in it still introduces
// an expression. Unlike in `modify`, an Error reaches the caller.
void DataStore::set_property(const QString& item_name, const QString& property, const QString& value) {
    assign(object_, item_name.toLower(), property.toLower(), value);
    changed(Changed::properties);
}

void DataStore::set_protected(const QString& column, bool is_protected) {
    set_property(column, "protect", is_protected ? "1" : "0");
}

void DataStore::set_read_only(bool read_only) {
    set_property("datawindow", "readonly", read_only ? "yes" : "no");
}

Value DataStore::property_at(int index, const QString& property, int row) const {
    const auto found = item(index).properties.find(property);
    if (found == item(index).properties.end() || !found->second.expression) return item(index)[property];
    // The expression is worked out for this row, with the fixed part before the tab as its
    // fallback.
    return (*found->second.expression)({*this, row}).or_else(found->second.value);
}

QString DataStore::describe(const QString& request) const {
    QStringList answers;
    try {
        for (Scanner scanner(request); !scanner.at_end();) {
            const QString word = scanner.word().toLower();
            if (word != "evaluate") {
                answers << describe_one(word);
                continue;
            }
            scanner.expect('(');
            const QString expression = scanner.value();
            scanner.expect(',');
            // Text that is not a whole number gives row 0.
            const int row = scanner.value().toInt();
            scanner.expect(')');
            // Only the bare call is answered from the detail height; a longer expression that
            // contains it goes to `evaluate`.
            const bool asks_height = expression.trimmed().compare("rowheight()", Qt::CaseInsensitive) == 0;
            answers << (asks_height ? describe_one("datawindow.detail.height")
                                    : evaluate(expression, row).text());
        }
    } catch (const Error&) {
        // A syntax error ends the scan: earlier answers stay, one "!" follows, and later requests
        // get no answer. A path that is merely unknown gets its own "!" and the scan goes on.
        answers << "!";
    }
    return answers.join('\n');
}

// Expects a path already in lower case, as `describe` passes it.
QString DataStore::describe_one(const QString& path) const {
    const QString name = path.section('.', 0, 0), property = path.section('.', 1);
    const auto yes_no = [](bool yes) { return QString(yes ? "yes" : "no"); };
    if (name == "datawindow") {
        if (const auto size = measured(name, property)) return QString::number(*size);
        if (property == "column.count") return QString::number(object_.column_count);
        if (property == "readonly") return yes_no(object_.read_only);
        if (property == "units") return "1";  // Pixels.
        if (property == "table.select" && !object_.select.isEmpty()) return object_.select;
        if (property == "table.updatetable" && !object_.table.isEmpty()) return object_.table;
        return "!";
    }

    const auto index = object_.find(name);
    if (!index) return "!";
    const Item& found = item(*index);
    if (property == "name") return found.name;
    if (property == "type") return kind_names[int(found.kind)];
    if (found.kind == ItemKind::column) {
        // Ids count from 1, so the column at index 0 answers 1.
        if (property == "id") return QString::number(*index + 1);
        if (property == "coltype") return found.type_text();
        if (property == "key") return yes_no(found.key);
    }
    // A measured size is the answer only for an item that is not placed; a placed one answers with
    // its own property below.
    if (const auto size = measured(found.name, property); size && !found.is_placed())
        return QString::number(*size);
    if (!found.knows(property)) return "!";
    const auto given = found.properties.find(property);
    if (given == found.properties.end() || !given->second.expression) return found[property];
    // The same shape that `parse_property` reads: fixed value, tab, expression.
    return found[property] + '\t' + given->second.expression->text();
}
