#include "runtime/desktop/profile.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "runtime/database/sqlite_file.h"

QString profile_path(const QString& file) {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).absoluteFilePath(file);
}

QString profile_string(const QString& file, const QString& section, const QString& key,
                       const QString& fallback) {
    // The books' files are SQLite's alone; whoever names one for settings says so (`may_use_file`).
    if (!open_books_file(profile_path(file)).isEmpty()) return fallback;
    // QSettings reads a value with commas as a list.
    return QSettings(profile_path(file), QSettings::IniFormat)
        .value(section + '/' + key, fallback)
        .toStringList()
        .join(',');
}

bool set_profile_string(const QString& file, const QString& section, const QString& key,
                        const QString& value) {
    if (!open_books_file(profile_path(file)).isEmpty()) return false;
    QSettings settings(profile_path(file), QSettings::IniFormat);
    settings.setValue(section + '/' + key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}
