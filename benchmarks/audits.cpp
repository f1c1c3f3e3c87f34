#include "benchmarks/bench.h"
void measure_audits() {}
