#pragma once

// Reads the options, opens the database, signs the user in and runs the main frame.
// Returns the program's exit code.
int run_program(int argc, char** argv);
