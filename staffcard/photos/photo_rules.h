#pragma once

#include <QImage>

#include "staffcard/photos/photo_owner.h"

namespace staffcard {

constexpr int largest_photograph = 50 * 1024;

// Refuses a file that is too large; fails when it is missing, unreadable or no picture.
Outcome read_photograph(const QString& path, QByteArray& image);
// A JPEG within the limit, as good as that allows.
QByteArray encode_photograph(QImage picture);
// Where the camera keeps that driver's snapshot: always inside the photo folder, whatever the code holds.
QString snapshot_path(const QString& code);

// Empty when the driver has none.
QByteArray stored_photograph(Database& db, const PhotoOwner& owner);
// Both outcomes are for report_steps().
Outcome store_photograph(Database& db, const PhotoOwner& owner, const QByteArray& image);
Outcome clear_photograph(Database& db, const PhotoOwner& owner);

}  // namespace staffcard
