#include "runtime/desktop/profile.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

QString profile_path(const QString& file) {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).absoluteFilePath(file);
}

QString profile_string(const QString& file, const QString& section, const QString& key,
                       const QString& fallback) {
    // QSettings reads a value with commas as a list.
    return QSettings(profile_path(file), QSettings::IniFormat)
        .value(section + '/' + key, fallback)
        .toStringList()
        .join(',');
}

bool set_profile_string(const QString& file, const QString& section, const QString& key,
                        const QString& value) {
    QSettings settings(profile_path(file), QSettings::IniFormat);
    settings.setValue(section + '/' + key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}
