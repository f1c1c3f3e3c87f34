#pragma once

#include "host/templates/basic_windows.h"

// A form of search fields. Its close value is a filter for the opener's list; "" when it is cancelled.
class SearchDialog : public w_response {
protected:
    SearchDialog(const QString& title, const QString& data_object);

    // One for each field that is filled in; all of them must hold.
    virtual QStringList conditions(const Row& fields) const = 0;

    std::any close_value() override { return QString(); }

    DataWindow& dw_master;
};
