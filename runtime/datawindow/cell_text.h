#pragma once

#include "runtime/datawindow/data_store.h"

// A value as its cell shows it: formatted, or by the name that its list has for it.
QString shown_text(const DataStore& store, int item, const Value& value);

// A value as it is offered for typing over.
QString editable_text(const DataStore& store, int column, const Value& value);

// Typed text as a text column takes it in: without what shows nothing and the blanks at either end, a line
// break kept only in a field of several lines, and a code in half-width (runtime/value/text.h).
QString taken_text(const Item& column, const QString& text);

// What typed text means in a column that now holds `held`; nothing when it does not fit the column.
std::optional<Value> parse_typed(const DataStore& store, int column, const QString& text, const Value& held);

// How many characters a clerk counts in a text: a rare character of a name, outside the common plane, is one,
// not two.
qsizetype characters(const QString& text);

// How many decimal places may be typed: more are refused, never rounded away. Nothing for a column that holds
// no number.
std::optional<int> most_places(const Item& column);

// The largest number that a number column keeps, with as many places as may be typed into it. Nothing for a
// column that holds no number.
std::optional<Decimal> largest_number(const Item& column);
// The largest amount of so many places that a field takes.
Decimal largest_amount(int places);
// Whether `value` is a number past what `column` keeps, taken to the places that it keeps.
bool is_past_limit(const Item& column, const Value& value);
// An amount past what its column keeps, as a refusal names it: "金额：由“数量”和“单价”算出
// 1,000,000,000,000,000.00，超过了最多能记的 99,999,999,999.99". It comes from the columns that the data
// object says it is worked out from, or else from `typed`.
QString worked_out_past_limit(const DataObject& object, int column, const Value& value,
                              const QString& typed = {});
// The same for any amount of so many places past `largest`: "实发工资：由“基本工资”和“房租补贴”算出
// 120,000,000,000.00，超过了工资结算最多能记的 99,999,999,999.99", where `keeps` is "工资结算".
QString past_limit(const QString& field, QStringList from, const Decimal& amount, const Decimal& largest,
                   int places, const QString& keeps = {});

// The entries of a column's fixed list, or those that its drop-down now offers. Where two of a drop-down bear
// one name, each shows what tells them apart: "第二车队(05)", "第二车队(06)".
std::vector<Choice> choices_of(const DataStore& store, int column);

// Whether a column stores a code and shows the name that a list or its values give it.
bool has_code_table(const Item& item);

// Where a name typed into a drop-down fits two or more of its entries and names none of them alone, as
// "第二车队" does beside 第二车队(05) and 第二车队(06): those entries as the list shows them, which tell them
// apart. Empty where the text names one entry, or none.
std::vector<QString> entries_alike(const DataStore& store, int column, const QString& text);

// Whether a date column is typed with a day, and so gets a calendar.
bool has_calendar(const Item& column);
