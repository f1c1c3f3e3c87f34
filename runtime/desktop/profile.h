#pragma once

#include <QString>

// Small settings files of [section] and key=value lines. A file named without a folder lies in the
// user's settings folder.

QString profile_path(const QString& file);
QString profile_string(const QString& file, const QString& section, const QString& key,
                       const QString& fallback = {});
// False when the file cannot be written.
[[nodiscard]] bool set_profile_string(const QString& file, const QString& section, const QString& key,
                                      const QString& value);
