#pragma once

#include <QImage>

#include "runtime/database/database.h"

namespace staffcard {

constexpr int largest_photograph = 50 * 1024;

// Refuses a file that is too large; fails when it is missing, unreadable or empty.
Outcome read_photograph(const QString& path, QByteArray& image);
// A JPEG within the limit, as good as that allows.
QByteArray encode_photograph(QImage picture);
// Where the camera keeps that driver's snapshot: always inside the photo folder, whatever the code holds.
QString snapshot_path(const QString& code);

// Empty when the driver has none.
QByteArray stored_photograph(Database& db, const QString& code);
// Both outcomes are for report_steps().
Outcome store_photograph(Database& db, const QString& code, const QByteArray& image);
Outcome clear_photograph(Database& db, const QString& code);

}  // namespace staffcard
