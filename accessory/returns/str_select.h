#pragma once

#include <QStringList>

namespace accessory {

// What the choosers of parts and of suppliers close with.
struct str_select {
    QStringList s_code;  // In the order in which they were chosen.
};

}  // namespace accessory
