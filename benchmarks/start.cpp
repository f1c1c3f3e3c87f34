/*
 * Compares how long the office program takes to show its log-in window with the time a bare Qt
 * window needs. Both run as child processes with the same preloaded library, which ends them at
 * their first paint with exit code 0, so a run's length is the time measured.
 */
#include <QProcess>

#include "benchmarks/bench.h"
#include "schema/schema.h"

namespace {

void run_until_painted(const QString& program, const QStringList& options) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_PRELOAD", FIRST_PAINT);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, options);
    // waitForFinished also returns false when the program could not start or is still running
    // after its default 30 seconds.
    if (!process.waitForFinished() || process.exitCode() != 0)
        throw Error(program + ": " + process.readAllStandardError());
}

}  // namespace

void measure_start() {
    const ScratchDatabase books(Backend::sqlite, ScratchDatabase::all_tables);
    {
        Database db(books.location());
        add_sample_data(db);
    }
    const auto times = medians(21, {{"to the log-in window",
                                     [&] {
                                         run_until_painted(OFFICE_PROGRAM, {"--database", books.location()});
                                     }},
                                    {"to an empty window", [] { run_until_painted(EMPTY_WINDOW, {}); }}});
    print_figure("start_vs_empty", times[0] / times[1]);
}
