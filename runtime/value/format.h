#pragma once

#include "runtime/value/value.h"

// A value in a display format, written in either case.
//   numbers  "#,##0.00"  "0.00%"  "000000"  "0.00;(0.00);-" (positive; negative; zero)
//   moments  "yyyy-mm-dd"  "hh:mm"  "yymmddhhmmss"  "ddhhmmssffff"  "[shortdate] [time]"  "[longdate]"
// "[general]" or no format gives the value's plain text. Null gives "".
QString format(const Value& value, const QString& pattern);

// An amount as a clerk is told it, in a message or a question: to the cent, rounded half away from zero,
// thousands apart, as 1,234.50.
QString yuan(const Decimal& amount);

// How many decimal places of a number that format shows.
int places_shown(const QString& pattern);

// A format for moments in lower case, with "[shortdate]" and its kin written out.
QString expanded_date_format(const QString& pattern);
