#pragma once

#include "runtime/database/database.h"

// How one kind of document is numbered: a prefix, a time stamp, and a random suffix from 1 to 9999.
struct Numbering {
    QString table;
    QString prefix;
    QString stamp;   // A format for the document's date: "yymmddhhmmss".
    QString suffix;  // A format for the random part: "00", "0000". Empty when there is none.
    QString column = "yw_code";
};

bool is_number_taken(Database& db, const Numbering& numbering, const QString& number);

// A number that neither a stored document nor `also_taken` has. A null `date` stands for the server's time.
// Only inside a transaction does it stay free, so a first save checks it again.
QString draw_number(Database& db, const Numbering& numbering, const Value& date,
                    const QStringList& also_taken = {});

// The next running number of a kind of document in sys_table: prefix, yymmdd, and four digits.
// No two calls get the same, whichever desks they come from.
QString f_getorder(const QString& kind, const QString& prefix, Database& db = sqlca());
