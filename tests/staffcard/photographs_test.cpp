/*
 * Uploads files and takes pictures at the driver form, then compares the bytes stored in the
 * driver's row with what was sent, and checks what the form shows. The camera comes from
 * staffcard::stand_in_camera, which given_cameras has to set before the camera window opens and
 * the fixture clears at the end. A chosen file goes straight to the row; a snapshot goes to the
 * photo folder first and reaches the row on 保存.
 */
#include "staffcard/photos/photographs.h"

#include <QDir>
#include <QRandomGenerator>

#include "staffcard/photos/photo_rules.h"
#include "staffcard/photos/viewfinder.h"
#include "tests/staffcard/staff_office.h"

namespace {

// Noise, which is the hardest picture to make small.
QImage noise() {
    // A line of 1280 pixels takes 5120 bytes in this format, with no padding, so the picture can
    // be filled as one run of 921,600 numbers. The fixed seed gives the same picture at every
    // call.
    QImage picture(1280, 720, QImage::Format_RGB32);
    QRandomGenerator(1).fillRange(reinterpret_cast<quint32*>(picture.bits()), picture.sizeInBytes() / 4);
    return picture;
}

class OnePictureCamera : public Camera {
public:
    explicit OnePictureCamera(QStringList names) : names_(std::move(names)) {}
    QStringList device_names() const override { return names_; }
    // The frame arrives inside start(), so on_frame has to be set before it is called.
    void start(const QString&) override { on_frame(noise()); }
    void stop() override {}

private:
    QStringList names_;
};

class Photographs : public StaffOffice {
protected:
    ~Photographs() override { staffcard::stand_in_camera = nullptr; }

    static void given_cameras(const QStringList& names) {
        staffcard::stand_in_camera = [names] { return std::make_unique<OnePictureCamera>(names); };
    }

    void upload(const Screen& form, const QByteArray& bytes) {
        QFile file(folder.filePath("chosen.jpg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        will_choose_file(file.fileName());
        form.click("本地上传");
    }

    Rows stored() { return rows("select Photo, PhotoFile from ba_car_driver_info"); }
};
ON_BOTH_DATABASES(Photographs);

TEST_P(Photographs, OnlyAReadableFileWithinTheLimitReplacesThePhotograph) {
    given_driver("000001", "张伟");
    auto form = open_driver("MOD", "000001");
    // Padded to exactly the limit of 51,200 bytes; one byte more is refused. The message rounds to
    // the nearest K: 60,000 / 1024 = 58.6 is shown as 59.
    const QByteArray largest = staffcard::encode_photograph(noise()).leftJustified(51200, '\0');
    upload(form, largest);
    upload(form, QByteArray(51201, 'x'));
    upload(form, QByteArray(60000, 'x'));
    upload(form, {});
    upload(form, "只是一段文字");
    will_choose_file(folder.filePath("missing.jpg"));
    form.click("本地上传");
    // The picture sent next is one byte shorter than the stored one, so a write that had gone
    // through would show in the comparison.
    fail_statement("set Photo =");
    upload(form, largest.left(51199));
    EXPECT_EQ(last_message().notice.title, "讯息2");
    EXPECT_EQ(said(),
              "选择的照片超过50K 大小!50 K | 选择的照片超过50K 大小!59 K | 上传照片失败! | 上传照片失败! | "
              "上传照片失败! | 上传照片失败!");
    EXPECT_EQ(stored(), (Rows{{largest, "Y"}}));
    EXPECT_FALSE(control_of<Photograph>(open_driver("SHOW", "000001")).shows_placeholder());

    form.click("清除照片");
    EXPECT_EQ(stored(), (Rows{{null, ""}}));
    EXPECT_TRUE(control_of<Photograph>(form).shows_placeholder());

    // The form still shows 张伟, whose row is gone. The newcomer under his code must not receive the
    // picture.
    db.execute("delete from ba_car_driver_info");
    given_driver("000001", "接替编号的人");
    upload(form, largest);
    form.type("memo", "未保存");
    for (const char* button : {"本地上传", "清除照片", "拍照上传"}) form.click(button);
    EXPECT_EQ(said(), "上传照片失败! | 请先保存资料! | 请先保存资料! | 请先保存资料!");
    EXPECT_EQ(stored(), (Rows{{null, null}}));
}

TEST_P(Photographs, ASnapshotStaysInThePhotoFolderAndReachesTheFormOnceStored) {
    given_cameras({"前置"});
    auto form = open_driver("ADD");
    // Dots and slashes become percent codes in the file name, so a code that reads like a path
    // stays a plain name within the photo folder.
    form.type("code", "../../");
    form.type("driver", "张伟");
    form.type("department", "一队");
    form.click("保存");
    form.click("拍照上传");
    auto camera = opened("w_take_picture");
    form.click("拍照上传");
    EXPECT_EQ(QApplication::activeWindow(), &camera.window());
    camera.click("保存");
    // The camera's picture is 1280 by 720; turned before it is taken, it is stored taller than
    // wide.
    camera.click("90度");
    camera.click("拍照");
    const QDir photos(folder.filePath("photo"));
    EXPECT_EQ(photos.entryList(QDir::Files), QStringList{"%2E%2E%2F%2E%2E%2F.jpg"});
    on_dialog("w_view_picture", [](Screen) {});
    camera.click("查看");
    EXPECT_TRUE(control_of<Photograph>(form).shows_placeholder());
    camera.click("保存");
    camera.click("删除");
    camera.click("退出");
    EXPECT_EQ(said(), "保存成功! | 保存失败 | 拍照保存 | 保存成功 | 删除成功");

    const QImage photograph = QImage::fromData(stored()[0][0].bytes());
    EXPECT_GT(photograph.height(), photograph.width());
    EXPECT_TRUE(photos.isEmpty());
    EXPECT_FALSE(control_of<Photograph>(form).shows_placeholder());
    form.click("新增");
    EXPECT_TRUE(control_of<Photograph>(form).shows_placeholder());
}

TEST_P(Photographs, WithoutACameraTheWindowSaysSoAndStoresNothing) {
    given_cameras({});
    given_driver("000001", "张伟");
    auto camera = open("w_take_picture", QString("000001"));
    camera.click("拍照");
    camera.click("保存");
    EXPECT_EQ(said(), "没有找到摄像头 | 保存失败");
    EXPECT_EQ(stored(), (Rows{{null, null}}));
}

}  // namespace
