/*
 * Takes a driver's photograph with the desk's camera in two stages, first a snapshot file and then
 * the stored photograph. Taking, viewing, deleting and storing all find the file through
 * snapshot(), so the file is what links them. A change of mode, angle or camera goes through
 * play(), which restarts the live picture. take_photograph() is the way in from outside and keeps
 * at most one camera window open.
 */
#include <QDir>
#include <QRadioButton>
#include <QSaveFile>

#include "host/dialogs/plain_form.h"
#include "host/session/session.h"
#include "runtime/desktop/profile.h"
#include "runtime/window/opening.h"
#include "staffcard/photos/photo_rules.h"
#include "staffcard/photos/photographs.h"
#include "staffcard/photos/viewfinder.h"
#include "staffcard/windows.h"

namespace staffcard {
namespace {

// Opened with the names of the desk's cameras; remembers the one chosen.
class w_camera_settings : public PlainForm {
public:
    w_camera_settings() : PlainForm("参数设置") {
        form.addRow("摄像头", &devices_);
        add_ok_and_cancel([this] {
            // Viewfinder::play() reads this same key when it starts. If writing fails, the
            // exception skips close() and the dialog stays open.
            if (!set_profile_string(settings_file, "desk", "camera", devices_.currentText()))
                throw Error("无法写入 " + profile_path(settings_file));
            close();
        });
    }

private:
    void open() override {
        devices_.addItems(parameter<QStringList>());
        // A remembered camera that is no longer among the names matches nothing, and the box stays
        // on its first entry.
        devices_.setCurrentText(profile_string(settings_file, "desk", "camera"));
    }

    QComboBox& devices_ = make<QComboBox>();
};

// Opened with a picture, which it shows as large as the screen allows.
class w_view_picture : public w_response {
public:
    w_view_picture() : w_response("查看") {
        body.addWidget(&view_, 1);
        buttons.addWidget(&make_close_button("关闭(Esc)"));
        prefer_size(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }

private:
    void open() override { view_.show_picture(parameter<QImage>()); }

    PictureView& view_ = make<PictureView>();
};

// Opened with a PhotoOwner or a driver's code. 拍照 writes a snapshot file, and only 保存 makes that the
// photograph.
class w_take_picture : public Window {
public:
    w_take_picture() : Window(Kind::popup, "拍照") {
        auto* controls = new QGridLayout;
        const auto add = [&](int row, int column, const QString& caption, std::function<void()> action) {
            controls->addWidget(&make_button(caption, std::move(action)), row, column);
        };
        controls->addWidget(&rb_1, 0, 0);
        controls->addWidget(&rb_2, 0, 1);
        add(1, 0, "拍照", [this] { take_snapshot(); });
        add(1, 1, "查看", [this] { view_snapshot(); });
        add(2, 0, "删除", [this] {
            if (QFile::remove(snapshot())) tell("提示", "删除成功");
        });
        add(2, 1, "保存", [this] { store_snapshot(); });
        controls->setRowStretch(3, 1);
        // Two buttons to a row: for turns = 3 the row is 4 + 3 / 2 = 5, the column is 1 and the
        // angle 270.
        for (const int turns : {0, 1, 2, 3})
            add(4 + turns / 2, turns % 2, QString("%1度").arg(90 * turns), [=, this] { play(90 * turns); });
        controls->setRowStretch(6, 1);
        add(7, 0, "参数设置", [this] { choose_camera(); });
        controls->addWidget(&make_close_button("退出"), 7, 1);

        auto* all = new QHBoxLayout(this);
        all->setSpacing(12);
        all->addWidget(&ole_1, 1);
        all->addLayout(controls);
        prefer_size(720, 390);

        // setChecked() does not emit clicked, so nothing plays yet; open() starts the camera. A
        // later click on either mode starts again at 0 degrees and drops any turn chosen before.
        rb_1.setChecked(true);
        for (QRadioButton* mode : {&rb_1, &rb_2})
            connect(mode, &QRadioButton::clicked, this, [this] { run_script([&] { play(0); }); });
    }

    // A plain code becomes an owner found by its code alone. take_photograph() calls this from
    // outside to learn whom an open window serves.
    PhotoOwner owner() const {
        const auto code = parameter<QString>();
        return code.isEmpty() ? parameter<PhotoOwner>() : code;
    }

private:
    void open() override { play(0); }

    QString snapshot() const { return snapshot_path(owner().code); }

    void play(int degrees) {
        ole_1.play(rb_2.isChecked() ? Viewfinder::Framing::portrait : Viewfinder::Framing::whole, degrees);
    }

    void choose_camera() {
        if (ole_1.device_names().isEmpty()) return tell("提示", ole_1.notice());
        open_window("w_camera_settings", ole_1.device_names());
        // The camera's name is read only when play() starts, so without this restart the previous
        // camera would go on showing.
        play(0);
    }

    void take_snapshot() {
        // Nothing is shown until the first frame arrives, and the notice then says why.
        if (ole_1.shown().isNull()) return tell("提示", ole_1.notice());
        const QByteArray jpeg = encode_photograph(ole_1.shown());
        // QSaveFile replaces the old snapshot only on commit(), so a write that fails halfway
        // leaves the earlier one whole. The folder has to exist before open() can succeed.
        QSaveFile file(snapshot());
        if (!QFileInfo(snapshot()).dir().mkpath(".") || !file.open(QIODevice::WriteOnly) ||
            file.write(jpeg) != jpeg.size() || !file.commit())
            throw Error("无法写入 " + snapshot());
        tell("提示", "拍照保存");
    }

    void view_snapshot() {
        const QImage picture(snapshot());
        // The cast to void gives both branches the same type.
        picture.isNull() ? tell("提示", "还没有拍照") : void(open_window("w_view_picture", picture));
    }

    void store_snapshot() {
        const Notice failed{"提示", "保存失败"};
        // Without a camera, a file can only be a leftover, which must not replace the photograph.
        if (ole_1.device_names().isEmpty()) return tell(failed, ole_1.notice());
        // The snapshot passes the same checks as a file chosen by hand, and its bytes are stored
        // as they are.
        QByteArray image;
        if (!report(read_photograph(snapshot(), image), failed)) return;
        gf_load_pic(image, owner()) ? tell("提示", "保存成功") : tell(failed);
    }

    Viewfinder& ole_1 = make<Viewfinder>();
    QRadioButton& rb_1 = make<QRadioButton>("扫描");
    QRadioButton& rb_2 = make<QRadioButton>("拍照");
};

}  // namespace

void register_camera_window() {
    register_window<w_take_picture>("w_take_picture");
    register_window<w_camera_settings>("w_camera_settings");
    register_window<w_view_picture>("w_view_picture");
}

}  // namespace staffcard

// With the window open for code 0012, asking for 0012 again raises it, while asking for 0013
// closes it and opens a new one. Windows already closed are skipped because Qt may still list
// them.
void take_photograph(const PhotoOwner& owner) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* camera = dynamic_cast<staffcard::w_take_picture*>(window);
        if (!camera || camera->is_closed()) continue;
        if (camera->owner() == owner) {
            camera->raise();
            return camera->activateWindow();
        }
        camera->close();
    }
    open_window("w_take_picture", owner);
}
