#include "staffcard/photos/photo_rules.h"

#include <QBuffer>
#include <QFile>
#include <QUrl>

#include "host/session/session.h"
#include "staffcard/common/steps.h"

namespace staffcard {
namespace {

void update_driver(Database& db, const QString& code, const Fields& fields) {
    if (db.update("ba_car_driver_info", fields, "code = ?", {code}) == 0)
        throw Error("没有编号为 " + code + " 的驾驶员");
}

}  // namespace

Outcome read_photograph(const QString& path, QByteArray& image) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return failure("无法读取文件 " + path);
    if (file.size() > largest_photograph)
        return refusal("提示",
                       "选择的照片超过50K 大小!" + QString::number((file.size() + 512) / 1024) + " K");
    image = file.read(file.size());
    return image.isEmpty() || image.size() != file.size() ? failure("文件为空或不完整 " + path) : done();
}

QByteArray encode_photograph(QImage picture) {
    constexpr int longest_side = 640, quality = 80;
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
    return gs_currentpath + "/photo/" + QUrl::toPercentEncoding(code, {}, ".") + ".jpg";
}

QByteArray stored_photograph(Database& db, const QString& code) {
    return db.scalar("select Photo from ba_car_driver_info where code = ?", {code}).bytes();
}

Outcome store_photograph(Database& db, const QString& code, const QByteArray& image) {
    return transact_in_steps(db, {"讯息1", "上传照片失败!"}, [&](Notice& failed) {
        update_driver(db, code, {{"PhotoFile", "Y"}});
        failed.title = "讯息2";
        update_driver(db, code, {{"Photo", image}});
        return done();
    });
}

Outcome clear_photograph(Database& db, const QString& code) {
    return transact_in_steps(db, {"讯息", "清除照片失败!"}, [&](Notice&) {
        update_driver(db, code, {{"Photo", null}, {"PhotoFile", ""}});
        return done();
    });
}

}  // namespace staffcard
