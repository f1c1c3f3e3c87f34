#pragma once

#include "host/templates/basic_windows.h"

// A dialog in which a filter for another window's list is put together: columns on the left, the
// conditions made of them on the right. A descendant offers the columns in its open().
class w_filter : public w_response {
protected:
    explicit w_filter(Kind kind);

    // `code` is what stands for the column in the filter expression.
    Row offer(const QString& code, const QString& caption);
    // False leaves the dialog open.
    virtual bool apply();
    // "(code operator 'value')" for one row of dw_2.
    virtual QString condition_of(const Row& row) const;
    static QString condition(const QString& code, const QString& comparison, const QString& value);

    DataWindow* idw_filter = nullptr;
    DataWindow& dw_1;  // The columns on offer.
    DataWindow& dw_2;  // The conditions.

private:
    void add_condition(const Row& column);
};
