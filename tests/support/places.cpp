/*
 * Turns the build's OFFICE_PROGRAM and OFFICE_SOURCES macros into string constants.
 */
#include "tests/support/places.h"

const QString office_program = OFFICE_PROGRAM;
const QString office_sources = OFFICE_SOURCES;
