#pragma once

#include "cost/settlement/finance_list.h"
#include "cost/settlement/ledger.h"

namespace cost {

// The list of one ledger's notes, from which they are made, changed, looked at and deleted.
struct NoteListKind {
    // When an audited note is refused: before the question, or only after it.
    enum class Deletion { checks_first, asks_first, not_offered };

    Ledger ledger;
    QString note_window;
    PartyChoice parties;
    Deletion deletion = Deletion::checks_first;
    bool prints = false;
    bool sets_close_apart = true;  // By a separator in the toolbar.
    QString modify_refusal;        // In place of the usual words.
};

void register_note_list(const QString& class_name, const NoteListKind& kind);

}  // namespace cost
