#pragma once

#include <vector>

#include "runtime/database/database.h"

// A table whose numbers a document's number must not take, and the column that holds them.
struct NumberedIn {
    NumberedIn(const char* table) : NumberedIn(QString(table)) {}
    NumberedIn(QString table, QString column = "yw_code")
        : table(std::move(table)), column(std::move(column)) {}

    QString table;
    QString column;
};

// How one kind of document is numbered: a prefix, a time stamp, perhaps the operator's code, and a suffix.
struct Numbering {
    enum class Suffix {
        random,                 // From 1 to `highest`.
        random_after_operator,  // The same, behind the operator's code.
        // Behind the operator's code, one more than that of his greatest number, across days.
        running_after_operator,
    };

    QString table;
    QString prefix;
    QString stamp;   // A format for the document's date: "yymmddhhmmss".
    QString suffix;  // A format for the suffix: "00", "0000". Empty when there is none.
    QString column = "yw_code";
    Suffix kind = Suffix::random;
    int highest = 9999;
    // Where the table says whose a document is. Without one, the form of a number has to tell.
    QString operator_column;
    // Further tables in which the number has to be free: that of the document's bills, or those of other
    // kinds of document under the same prefix.
    std::vector<NumberedIn> shared_with;
};

bool is_number_taken(Database& db, const Numbering& numbering, const QString& number);

// A number that neither a stored document nor `also_taken` has. A null `date` stands for the server's time.
// Only inside a transaction does it stay free, so a first save checks it again.
QString draw_number(Database& db, const Numbering& numbering, const Value& date,
                    const QStringList& also_taken = {});

// The next running number of a kind of document in sys_table: prefix, yymmdd, and four digits.
// No two calls get the same, whichever desks they come from.
QString f_getorder(const QString& kind, const QString& prefix, Database& db = sqlca());
