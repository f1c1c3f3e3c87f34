/*
 * Hands the command line to run_program and exits with its result.
 */
#include "app/start/start.h"

int main(int argc, char** argv) {
    return run_program(argc, argv);
}
