#pragma once

#include "runtime/database/database.h"

// The row of the driver register that holds somebody's photograph. A code alone may pass to another person
// while a form is open, so a form says more exactly which row it means.
struct PhotoOwner {
    PhotoOwner(const QString& its_code = {}) : PhotoOwner(its_code, {{"code", its_code}}) {}
    PhotoOwner(const QString& its_code, Fields row) : code(its_code), found_by(std::move(row)) {}

    bool operator==(const PhotoOwner& other) const {
        return std::ranges::equal(found_by, other.found_by, {}, &Field::value, &Field::value);
    }

    QString code;
    Fields found_by;
};
