#pragma once

#include <QString>
#include <stdexcept>

// Something went wrong that a clerk has to be told about. A transaction turns it into a failed
// outcome; anywhere else it ends the running script with a message box.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& reason) : std::runtime_error(reason.toStdString()) {}
    QString reason() const { return QString::fromUtf8(what()); }
};
