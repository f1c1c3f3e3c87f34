#pragma once

#include "host/session/session.h"
#include "runtime/window/opening.h"
#include "tests/support/databases.h"

// One side of a ratio. `prepare` runs before each timing and is not timed.
struct Timed {
    const char* name;
    std::function<void()> work;
    std::function<void()> prepare = [] {};
};

// The median milliseconds of each, which also go to standard error. The sides take turns, so that a busy
// machine slows them alike.
std::vector<double> medians(int rounds, const std::vector<Timed>& sides);

void print_figure(const char* name, double figure);

// Runs an INSERT ... SELECT that reads the numbers `i` from 1 to `count` out of the table `n`.
void insert_many(Database& db, const QString& table, const QString& columns, const QString& values,
                 int count);
// Orders with believable columns; `number` and `date` are SQL in i.
void add_orders(Database& db, int count, const QString& number, const QString& date);
// The first clerk of the books, as the demo signs in.
User first_user(Database& db);
// SQL for the moment that lies that many seconds after today's midnight.
QString seconds_after_midnight(Backend backend, const QString& seconds);

// Shows the window as on a small screen.
void paint(QWidget& window);
// The memory that the system counts as this program's.
double resident_megabytes();
// Reads every cell of a SELECT with nothing but SQLite's own library, and returns the number of rows.
int step_through(struct sqlite3* db, const QByteArray& select);

void measure_lists();
void measure_trip_list();
void make_old_books();
void measure_audits();
void measure_day();
void measure_card_reports();
void measure_entries();
void measure_stock();
void measure_start();
void measure_wages();
void measure_typing();
