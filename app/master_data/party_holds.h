#pragma once

#include "app/master_data/holds.h"

// The holds that several kinds of counterparty share. `column` has the party's code or name.

// `bill_column` is where a receivable bill has that code or name.
Hold unsettled_receivables(const QString& column, const QString& bill_column);
// For a party to whom bills of `own_type` are owed.
Hold unsettled_payables(const QString& column, const QString& own_type);
// Their audit would raise or settle a bill under a name that is no longer anybody's.
Hold unaudited(const QString& column, const QString& documents, const QString& table,
               const QString& party_column = "company");
