/*
 * Checks, encodes, reads and writes the photographs kept in ba_car_driver_info. A chosen file over
 * the size limit is turned down, whereas a camera picture is shrunk until it fits. Reading,
 * storing and clearing all locate the row through finding(), so they agree on which driver is
 * meant.
 */
#include "staffcard/photos/photo_rules.h"

#include <QBuffer>
#include <QFile>
#include <QUrl>

#include "host/session/session.h"
#include "runtime/desktop/files.h"
#include "staffcard/common/steps.h"

namespace staffcard {
namespace {

// An owner with the single field code gives "code = ?" and one value; further fields are joined
// with "and". Values must keep the order of the question marks. Column names enter the SQL text
// itself, so they have to come from the program.
std::pair<QString, Values> finding(const PhotoOwner& owner) {
    QStringList conditions;
    Values values;
    for (const auto& [column, value] : owner.found_by) {
        conditions << column + " = ?";
        values.push_back(value);
    }
    return {conditions.join(" and "), values};
}

void update_driver(Database& db, const PhotoOwner& owner, const Fields& fields) {
    const auto [where, values] = finding(owner);
    // Matching no row is no SQL error, so without this check a vanished driver would count as
    // updated.
    if (db.update("ba_car_driver_info", fields, where, values) == 0)
        throw Error("驾驶员档案中没有此人（编号 " + owner.code + "）");
}

}  // namespace

Outcome read_photograph(const QString& path, QByteArray& image) {
    if (Outcome usable = may_use_file(path, "不能当作照片上传"); !usable) return usable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return failure("无法读取文件 " + path);
    // Tested before reading, so an oversized file is never loaded. The message rounds to the
    // nearest K: 60000 bytes give 60512 / 1024 = 59.
    if (file.size() > largest_photograph)
        return refusal("提示",
                       "选择的照片超过50K 大小!" + QString::number((file.size() + 512) / 1024) + " K");
    image = file.read(file.size());
    if (image.isEmpty() || image.size() != file.size()) return failure("文件为空或不完整 " + path);
    return QImage::fromData(image).isNull() ? failure("不是可以显示的图片 " + path) : done();
}

QByteArray encode_photograph(QImage picture) {
    constexpr int longest_side = 640, quality = 80;
    // A 1920 by 1080 frame starts at 640 by 360, then tries a longest side of 512, then 409, until
    // the JPEG fits. Starting from the picture's own longest side when that is below 640 avoids
    // enlarging it.
    for (int side = std::min(std::max(picture.width(), picture.height()), longest_side);;
         side = side * 4 / 5) {
        QBuffer jpeg;
        if (!picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                 .save(&jpeg, "JPEG", quality))
            throw Error("无法生成 JPEG 图片");
        if (jpeg.size() <= largest_photograph) return jpeg.data();
    }
}

QString snapshot_path(const QString& code) {
    // Dots and slashes are encoded too, so the code "A/1.2" becomes the file name "A%2F1%2E2.jpg"
    // and cannot lead into another folder.
    return gs_currentpath + "/photo/" + QUrl::toPercentEncoding(code, {}, ".") + ".jpg";
}

QByteArray stored_photograph(Database& db, const PhotoOwner& owner) {
    const auto [where, values] = finding(owner);
    return db.scalar("select Photo from ba_car_driver_info where " + where, values).bytes();
}

Outcome store_photograph(Database& db, const PhotoOwner& owner, const QByteArray& image) {
    return transact_in_steps(db, {"讯息1", "上传照片失败!"}, [&](Notice& failed) {
        update_driver(db, owner, {{"PhotoFile", "Y"}});
        // Changed between the two updates so that the title of a failure notice tells which one
        // failed.
        failed.title = "讯息2";
        update_driver(db, owner, {{"Photo", image}});
        return done();
    });
}

Outcome clear_photograph(Database& db, const PhotoOwner& owner) {
    return transact_in_steps(db, {"讯息", "清除照片失败!"}, [&](Notice&) {
        update_driver(db, owner, {{"Photo", null}, {"PhotoFile", ""}});
        return done();
    });
}

}  // namespace staffcard
