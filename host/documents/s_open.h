#pragma once

#include <QDate>
#include <QString>

namespace open_mode {
constexpr auto add = "ADD";
constexpr auto modify = "MOD";
constexpr auto show = "SHOW";
}  // namespace open_mode

// What a list hands to the form that it opens, and what the form hands back. Each side sets only the
// fields that the other reads.
struct s_open {
    QString s_event;  // An open_mode.
    QString deptid;
    QString userid;  // A driver's code; for the vehicle record, a plate.
    QString unit;
    QString ywcode;  // The document's number.
    QDate dates;
    QDate datee;
    QString ddcode;  // The order that a return report belongs to.
};
