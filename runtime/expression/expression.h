#pragma once

#include <functional>
#include <memory>

#include "runtime/value/value.h"

// The rows that an expression looks at. Rows count from 1.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual Value field(int index, int row) const = 0;
    virtual int row_count() const = 0;
    virtual int current_row() const = 0;
    virtual bool is_row_new(int row) const = 0;
    // A number that no other state of any rows has had; totals are kept until it changes.
    virtual quint64 revision() const = 0;
    // A property of an item, such as "price.width"; "!" when there is none.
    virtual QString describe(const QString& /*request*/) const { return "!"; }
};

// Where an expression is being worked out.
struct Place {
    const RowSource& rows;
    int row = 0;
    int page = 1;
    int page_count = 1;
    int group_first = 0;  // The rows of the printed group; all rows when there is none.
    int group_last = 0;
};

// A formula of a data object, a filter or a search, compiled once:
//   comparisons, and / or / not, like, in (...), + - * /, 'text' or "text", field names in any case,
//   sum / count (x for all | for group), and the functions of functions.cpp.
// A comparison with null is null, which is not true.
class Expression {
public:
    // The index that RowSource::field knows a name by, or nothing for an unknown name.
    using FieldIndex = std::function<std::optional<int>(const QString& name)>;
    using Formula = std::function<Value(const Place&)>;

    // Throws Error when the text is malformed.
    Expression(const QString& text, const FieldIndex& fields);

    Value operator()(const Place& place) const { return (*formula_)(place); }
    const QString& text() const { return text_; }

private:
    QString text_;
    std::shared_ptr<const Formula> formula_;
};

// The only way to put typed text into an expression: a literal that no quote in `text` can end.
QString quoted(const QString& text);

// Lets expressions call a function of the application, such as gf_zgs().
void register_function(const QString& name, int argument_count, std::function<Value(const Values&)> function);
