#pragma once

#include "runtime/view/data_window.h"

// The columns of a list that a filter or sort dialog offers. The four lists run in step; all but `code`
// may be shorter.
struct rpt_s_column {
    QStringList code;     // A column's name, or an expression.
    QStringList name;     // Its caption.
    QStringList sql;      // A SELECT of codes and their names, written by the program and never by a user.
    QStringList sqlflag;  // "Y" where the value may be picked from that SELECT.
    DataWindow* adw = nullptr;
    QString sort_head;  // The order that a sort dialog starts with: "id A".

    // Every captioned column of `list`.
    static rpt_s_column all_of(DataWindow* list);
    // As (name, caption), without those that adw lacks.
    std::vector<std::pair<QString, QString>> present() const;
};
