#pragma once

#include "runtime/database/database.h"
#include "runtime/desktop/messages.h"

// A transaction whose failure names the step that broke. Before each step, `action` sets the notice
// that goes with its failure; `failed` is the one to begin with. `name` is as Database::transact's.
inline Outcome transact_in_steps(Database& db, Notice failed,
                                 const std::function<Outcome(Notice& failed)>& action,
                                 const QString& name = {}) {
    Outcome outcome = db.transact([&] { return action(failed); }, name);
    if (outcome.kind == Outcome::Kind::failed) outcome.refusal = failed;
    return outcome;
}

// A check before an action (Database::check), whose failure is told as the action's.
inline Outcome check_in_steps(Database& db, Notice failed, const std::function<Outcome()>& check,
                              const QString& name = {}) {
    Outcome outcome = db.check(check, name);
    if (outcome.kind == Outcome::Kind::failed) outcome.refusal = failed;
    return outcome;
}

// Tells the user why such a transaction was not done, and returns whether it was.
inline bool report_steps(const Outcome& outcome) {
    return report(outcome, outcome.refusal);
}
