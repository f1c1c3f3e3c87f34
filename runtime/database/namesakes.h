#pragma once

#include "runtime/database/database.h"

// The rows that `query` reads whose `column` holds the same name or code as `name` to a clerk's eye
// (is_same_name in runtime/value/text.h): in whatever form older books stored it, with a character that shows
// nothing, a line break, or in full-width; for a plate also with blanks inside. SQL compares text only
// without regard to ASCII case and trailing blanks, so the query reads the candidates, inside the transaction
// of the check, and they are compared here, by the one rule that typing and the lists follow, alike on both
// databases.
std::vector<Record> namesakes(Database& db, const QString& query, const Values& arguments,
                              const QString& column, const Value& name, bool is_plate = false);
