#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>

#include "host/controls/controls.h"

// The row of search fields over a list. Each field adds its retrieval arguments, in the order added.
//
// A date range gives its first day and the day after its last: write `yw_date >= :from and yw_date < :until`.
// The others give LIKE patterns: write `coalesce(column, '') like :pattern`, so that "全部" also finds null.
class Criteria : public QGroupBox {
public:
    explicit Criteria(const QString& caption = "条件检索区");

    void add_date_range(const QString& caption, const QString& end_caption = "至");
    // "全部", then `items`. An item in `stored_as` is searched for by that other word.
    QComboBox& add_choice(const QString& caption, const QStringList& items,
                          const QHash<QString, QString>& stored_as = {});
    // The same, but nothing can be typed.
    QComboBox& add_fixed_choice(const QString& caption, const QStringList& items);
    // Its text is taken in as the field that it searches takes it: a plate (车牌, 车号) or a code (编号,
    // 单号, 编码, 卡号) in half-width, a plate also without blanks inside.
    QLineEdit& add_text(const QString& caption);
    // Anything else; it adds no argument.
    void add_control(QWidget& control, const QString& caption = {});
    // Stands after all fields, whenever they are added.
    void set_search_button(QWidget& button);

    Values arguments() const;
    // The same, with the text fields' %, _ and [ standing for themselves.
    Values literal_arguments() const;
    // The dates as they are, and "%" for every other field.
    Values arguments_for_all() const;
    // The arguments, literal or not, with "%" for `field`, so that it narrows nothing.
    Values arguments_without(const QWidget& field, bool literally) const;
    // The date range's first day and the day after its last, as its two arguments give them, for what is
    // read with the list by its dates alone.
    std::pair<Value, Value> dates() const;

    uo_comctl_datetime* uo_1 = nullptr;
    uo_comctl_datetime* uo_2 = nullptr;

private:
    struct Argument {
        std::function<Value(bool literally)> read;
        bool is_pattern;
        const QWidget* field;
    };

    QHBoxLayout* fields_;
    std::vector<Argument> arguments_;
};

// The distinct values of a column, in order, for a choice.
QStringList distinct_values(const QString& table, const QString& column);
