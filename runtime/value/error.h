#pragma once

#include <QString>
#include <stdexcept>

// Something went wrong that a clerk has to be told about. A transaction turns it into a failed
// outcome; anywhere else it ends the running script with a message box.
class Error : public std::runtime_error {
public:
    // Whose fault it is: the action's, and perhaps what was typed, or that of the database's network or
    // server, which nothing typed could have caused.
    enum class Source { action, line };

    explicit Error(const QString& reason, Source source = Source::action)
        : std::runtime_error(reason.toStdString()), source_(source) {}
    QString reason() const { return QString::fromUtf8(what()); }
    bool is_the_lines() const { return source_ == Source::line; }

    // The cell whose value is at fault, where the user is to mend it: a column of a data object, on a row.
    struct Cell {
        QString object, column;
        int row = 0;
    };
    Error& in_cell(Cell cell) {
        cell_ = std::move(cell);
        return *this;
    }
    const Cell& cell() const { return cell_; }

private:
    Source source_;
    Cell cell_;
};
