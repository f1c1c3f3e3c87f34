/*
 * Turns the text of an expression into a Formula, a tree of closures that is built once and then
 * called with a Place for each row. Parser descends from `or` down to single operands, and each of
 * its methods consumes text at `at_` and returns the closure for what it read. Names of fields and
 * functions are resolved while parsing, so a wrong one throws an Error before any row is
 * evaluated. Null runs through logic and comparison as a third truth value.
 */
#include "runtime/expression/expression.h"

#include <QScopeGuard>
#include <algorithm>

#include "runtime/expression/functions.h"
#include "runtime/value/error.h"
#include "runtime/value/text.h"

namespace {

using Formula = Expression::Formula;
using Operation = Value (*)(const Value&, const Value&);

struct Operator {
    const char* sign;
    Operation apply;
};

// `holds` is a test such as std::is_lt. Values that cannot be ordered give null, neither true nor
// false.
template <bool (*holds)(std::partial_ordering)>
Value comparison(const Value& a, const Value& b) {
    const auto order = a <=> b;
    return order == std::partial_ordering::unordered ? null : Value::truth(holds(order));
}

// `deciding` is the value that settles the result alone: true for `or`, false for `and`. So null
// or true is true, null and false is false, but null or false stays null.
template <bool deciding>
Value logic(const Value& a, const Value& b) {
    const auto decides = [](const Value& v) { return !v.is_null() && v.is_true() == deciding; };
    if (decides(a) || decides(b)) return Value::truth(deciding);
    return a.is_null() || b.is_null() ? null : Value::truth(!deciding);
}

Value like(const Value& text, const Value& pattern) {
    return text.is_null() || pattern.is_null() ? null : Value::truth(is_like(text.text(), pattern.text()));
}

Formula constant(const Value& value) {
    return [value](const Place&) { return value; };
}

Formula negated(Formula operand) {
    return [operand = std::move(operand)](const Place& place) {
        const Value value = operand(place);
        return value.is_null() ? null : Value::truth(!value.is_true());
    };
}

// One function for each level of precedence, loosest first.
class Parser {
public:
    // Keeps references only, so both arguments must outlive the parser. The formulas it returns
    // hold copies of what they need and may outlive it.
    Parser(const QString& text, const Expression::FieldIndex& fields) : text_(text), fields_(fields) {}

    Formula whole() {
        Formula formula = disjunction();
        if (!rest().isEmpty()) fail("多余的内容");
        return formula;
    }

private:
    // Each bracket passes through both negation() and factor(), which count one step each, hence
    // the doubled limit in deeper(). A bare operand takes 2 steps and n brackets around it 2(n +
    // 1), so 63 brackets reach 128 and a 64th is refused instead of exhausting the stack.
    static constexpr int deepest = 64;

    Formula disjunction() { return chain(&Parser::conjunction, {{"or", logic<true>}}); }
    Formula conjunction() { return chain(&Parser::negation, {{"and", logic<false>}}); }

    Formula negation() {
        const auto level = deeper();
        // Binds more loosely than a comparison: `not a = b` negates the whole of `a = b`.
        return take("not") ? negated(negation()) : relation();
    }

    Formula relation() {
        // The two-character signs stand before `<` and `>`, because the first match is taken: with
        // `<` first, `a <= b` would lose its `<` and then fail at `=`.
        Formula left = chain(&Parser::sum, {{"<>", comparison<std::is_neq>},
                                            {"<=", comparison<std::is_lteq>},
                                            {">=", comparison<std::is_gteq>},
                                            {"=", comparison<std::is_eq>},
                                            {"<", comparison<std::is_lt>},
                                            {">", comparison<std::is_gt>}});
        // The `not` of `a not like b` or `a not in (...)`, which comes after the left operand and
        // so is not seen by negation().
        const bool negative = take("not");
        if (take("like"))
            left = [text = std::move(left), pattern = sum()](const Place& p) {
                return like(text(p), pattern(p));
            };
        else if (take("in"))
            left = membership(std::move(left));
        else if (negative)
            fail("not 之后应为 like 或 in");
        return negative ? negated(std::move(left)) : left;
    }

    Formula membership(Formula left) {
        expect("(");
        return [left = std::move(left), members = arguments()](const Place& place) {
            const Value value = left(place);
            // A null is neither in the list nor outside it, and `not in` keeps it null too. Any
            // other value is not in an empty list.
            if (value.is_null()) return null;
            return Value::truth(
                std::ranges::any_of(members, [&](const Formula& m) { return m(place) == value; }));
        };
    }

    Formula sum() {
        return chain(&Parser::product, {{"+", [](const Value& a, const Value& b) { return a + b; }},
                                        {"-", [](const Value& a, const Value& b) { return a - b; }}});
    }

    Formula product() {
        return chain(&Parser::factor, {{"*", [](const Value& a, const Value& b) { return a * b; }},
                                       {"/", [](const Value& a, const Value& b) { return a / b; }}});
    }

    Formula factor() {
        const auto level = deeper();
        // Takes just the next factor, so `-2 * 3` is read as `(-2) * 3`.
        if (take("-")) return [operand = factor()](const Place& place) { return 0 - operand(place); };
        if (take("(")) {
            Formula inner = disjunction();
            expect(")");
            return inner;
        }
        if (rest().startsWith('\'') || rest().startsWith('"')) return constant(literal());

        // Lower case from here on, so fields and functions are looked up by lower-case names. The
        // order of the tests decides what a word means: a number, then a call if a bracket
        // follows, then a field, which thus hides the constants `true` and `false` if it bears
        // their name.
        const QString word = take_word().toLower();
        if (word.isEmpty()) fail("缺少运算数");
        if (const auto number = Decimal::parse(word)) return constant(*number);
        if (take("(")) return call(word);
        if (const auto index = fields_(word))
            return [index = *index](const Place& place) { return place.rows.field(index, place.row); };
        if (word == "true" || word == "false") return constant(Value::truth(word == "true"));
        fail("未知的名称 " + word);
    }

    Formula call(const QString& name) {
        if (is_aggregate(name)) {
            Formula term = disjunction();
            // `sum(x)` and `sum(x for all)` mean the same and leave this false; only `sum(x for
            // group)` makes it true.
            const bool for_group = take("for") && !take("all");
            if (for_group) expect("group");
            expect(")");
            return aggregate(name, std::move(term), for_group);
        }
        std::vector<Formula> given = arguments();
        if (name == "if" && given.size() == 3)
            return [given = std::move(given)](const Place& p) {
                // Evaluates just the branch chosen, unlike the functions below, whose arguments
                // are all evaluated before the call.
                return given[given[0](p).is_true() ? 1 : 2](p);
            };

        // The count is checked here, once, so that a call never gets more or fewer arguments than
        // the function allows.
        const Function* function = find_function(name);
        if (!function || std::ssize(given) < function->fewest_arguments ||
            std::ssize(given) > function->most_arguments)
            fail("未知的函数或参数个数不符 " + name);
        return [function, given = std::move(given)](const Place& place) {
            Values values;
            for (const Formula& argument : given) values.push_back(argument(place));
            return function->call(place, values);
        };
    }

    std::vector<Formula> arguments() {
        std::vector<Formula> given;
        // The opening bracket has been taken already. `()` gives an empty list, while `(a,)` is
        // refused, since an operand must follow each comma.
        while (!take(")")) {
            if (!given.empty()) expect(",");
            given.push_back(disjunction());
        }
        return given;
    }

    // a + b + c is kept as a list, so that a long one does not nest.
    Formula chain(Formula (Parser::*operand)(), std::initializer_list<Operator> operators) {
        Formula first = (this->*operand)();
        std::vector<std::pair<Operation, Formula>> steps;
        for (;;) {
            const auto* found =
                std::ranges::find_if(operators, [&](const Operator& o) { return take(o.sign); });
            if (found == operators.end()) break;
            steps.emplace_back(found->apply, (this->*operand)());
        }
        if (steps.empty()) return first;
        return [first = std::move(first), steps = std::move(steps)](const Place& place) {
            Value value = first(place);
            // Works from left to right: 10 - 4 - 3 gives 6, then 3. Every operand is evaluated,
            // even when `and` or `or` is already decided.
            for (const auto& [apply, next] : steps) value = apply(value, next(place));
            return value;
        };
    }

    // A quote is written twice to stand inside a literal.
    QString literal() {
        const QChar quote = text_[at_++];
        // In `'it''s'` the first round reads `it` and finds a second quote behind the closing one;
        // the step of the loop adds that quote, and the next round adds `s`. The other kind of
        // quote needs no doubling.
        for (QString content;; content += text_[at_++]) {
            const qsizetype end = text_.indexOf(quote, at_);
            if (end < 0) fail("引号没有闭合");
            content += text_.mid(at_, end - at_);
            at_ = end + 1;
            if (at_ == text_.size() || text_[at_] != quote) return content;
        }
    }

    // The dot belongs to words, so that `1.5` and a dotted name are each read in one piece.
    static bool in_word(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '.'; }

    QStringView rest() {
        while (at_ < text_.size() && text_[at_].isSpace()) ++at_;
        // Leaves `at_` at the next visible character, which is also the position that fail()
        // reports.
        return QStringView(text_).sliced(at_);
    }

    QString take_word() {
        const QStringView text = rest();
        const QStringView word(text.begin(), std::find_if_not(text.begin(), text.end(), in_word));
        at_ += word.size();
        return word.toString();
    }

    bool take(const char* wanted) {
        const QLatin1String token(wanted);
        const QStringView text = rest();
        if (!text.startsWith(token, Qt::CaseInsensitive)) return false;
        // A keyword must end where the word ends, so `or` is not taken from `order`. Signs and
        // brackets may touch what follows.
        if (in_word(token.back()) && text.size() > token.size() && in_word(text[token.size()])) return false;
        at_ += token.size();
        return true;
    }

    void expect(const char* wanted) {
        if (!take(wanted)) fail(QString("缺少 ") + wanted);
    }

    QScopeGuard<std::function<void()>> deeper() {
        if (++depth_ > 2 * deepest) fail("嵌套太深");
        // The caller must keep the guard in a variable until its operand is read; dropped at once,
        // it would undo the count.
        return QScopeGuard<std::function<void()>>([this] { --depth_; });
    }

    [[noreturn]] void fail(const QString& problem) const {
        throw Error(QString("表达式有误（第 %1 个字符）：%2：%3").arg(at_ + 1).arg(problem, text_.left(200)));
    }

    const QString& text_;
    const Expression::FieldIndex& fields_;
    qsizetype at_ = 0;
    int depth_ = 0;
};

}  // namespace

Expression::Expression(const QString& text, const FieldIndex& fields)
    : text_(text), formula_(std::make_shared<Formula>(Parser(text, fields).whole())) {}

// The reverse of Parser::literal(): `it's` becomes `'it''s'`, which reads back as the same text.
QString quoted(const QString& text) {
    return '\'' + QString(text).replace('\'', "''") + '\'';
}
