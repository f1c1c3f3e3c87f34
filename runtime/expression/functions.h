#pragma once

#include "runtime/expression/expression.h"

struct Function {
    int fewest_arguments;
    int most_arguments;
    std::function<Value(const Place&, const Values&)> call;
};

// By lower-case name; nullptr when there is none.
const Function* find_function(const QString& name);

bool is_aggregate(const QString& name);
// The sum or count of `term` over the rows shown, or over the rows of the printed group.
Expression::Formula aggregate(const QString& name, Expression::Formula term, bool for_group);
