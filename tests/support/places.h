#pragma once

#include <QString>

// The built program, and the root of its sources.
extern const QString office_program;
extern const QString office_sources;
