#pragma once

#include "host/documents/document.h"

namespace wages {

// The wages from the first day to the last: one settlement line for every driver of the register who is in
// service, and for one who has left only when those days hold a trip, leave or overtime of his. It writes
// nothing, and throws Error rather than leave out what it could not read.
std::vector<Fields> wage_lines(Database& db, QDate first_day, QDate last_day);

// What the wages of those days take from trips, leave and overtime: their sums, driver by driver; and the
// register and wage items, which say who is paid and his standing items. Another desk may enter, correct or
// delete a record, or a driver or his items, while a new settlement stands open, whose lines would then miss
// or pay what no later settlement counts again.
std::vector<Values> counted_records(Database& db, QDate first_day, QDate last_day);

// The stored settlement that has paid a day from the first to the last, if any. One without a first day
// has paid every day up to its last.
std::optional<Record> settlement_of_days(Database& db, QDate first_day, QDate last_day);
// Every one of them, by the first day that it paid.
std::vector<Record> settlements_of_days(Database& db, QDate first_day, QDate last_day);
// "2026-11-01 至 2026-11-30 的工资已由结算单 GZ… 结算", as the office is told that those days are paid.
QString settled_by(const Record& settlement);
// Whether the days from the first to the last may be settled: in order, paid by no stored settlement, and
// come. Asked before their amounts are worked out, and again by the save. A refusal names the day to mend as
// a field of the settlement's form, for which the pickers of the range stand.
inline const QString settlement_form_object = "dw_wages_settlement_main";
Outcome may_settle_days(Database& db, QDate first_day, QDate last_day);

// A driver's standing items enter every settlement as they stand, a month's worth for each month that it
// covers; what a settlement adds from trips, overtime and leave comes on top. Items whose month adds up past
// what a line's 实发工资 keeps, or past what a settlement's 结算金额 keeps with those of the other drivers,
// also of those who have left, whom a trip, leave or overtime of theirs brings into a settlement, could never
// be settled: every settlement of the month would be refused over them. `typed` in
// `column` of the row `items` (one of `shown`, the rest read as stored) is refused where it is typed: empty
// when it keeps within both, or else the refusal, naming the items and the limit.
QString wage_items_past_limit(Database& db, const std::vector<Row>& shown, const Row& items,
                              const QString& column, const Value& typed);
// The same inside the save's transaction, over the items as stored with what another desk stored meanwhile:
// each row and item in `typed` is one that this desk is writing (the others are let be), and the refusal
// stands in the first of them whose row passes a limit, or in the first of all when all drivers' items pass
// 结算金额.
Outcome stored_wage_items_fit(Database& db, const DataObject& grid,
                              const std::vector<std::pair<Row, QString>>& typed);

// A line's 实发工资 follows what the clerk types into what it is made of, by as much as that moves, so that a
// correction of 实发工资 itself stays. Nothing when `column` is no part of the net pay.
void follow_net_pay(const Row& line, const QString& column, const Value& typed);

// Inside the save's transaction: stores a settlement as its form holds it, if its days are paid by no other.
// A stored settlement keeps its range, over which its lines were worked out, and its lines are stored as
// the clerk corrected them; where another desk has moved a line's 实发工资 meanwhile, through another of its
// parts, this desk's change of it is added to what is stored. A new one was worked out from `counted`
// (counted_records of its range), must still agree with it, and must pay someone.
Outcome store_settlement(Database& db, const Document& settlement, const std::vector<Values>& counted);

// The net pay of all stored lines of a settlement.
Decimal stored_net_pay(Database& db, const QString& number);

Outcome delete_settlement(Database& db, const QString& number);

}  // namespace wages
