#pragma once

#include <QByteArray>

#include "runtime/database/outcome.h"

// Writes the whole file or nothing: when it fails, a file that was there before is left as it was.
Outcome write_whole_file(const QString& path, const QByteArray& bytes);
