/*
 * Paints the live picture of the desk's camera, or a notice when there is none to paint. play()
 * installs the handlers, each frame passes through show_picture() to the next paint, and the last
 * one stays available to shown() for a snapshot.
 */
#include "staffcard/photos/viewfinder.h"

#include <QLibrary>

#include "host/session/session.h"
#include "runtime/desktop/profile.h"
#include "runtime/desktop/theme.h"

namespace staffcard {
namespace {

// The library is looked up at run time, so a desk without it still runs; the result is then null,
// which the Viewfinder methods check.
std::unique_ptr<Camera> load_camera() {
    if (stand_in_camera) return stand_in_camera();
    const QString library = QCoreApplication::applicationDirPath() + "/../lib/liboffice-camera";
    const auto make =
        reinterpret_cast<decltype(&new_system_camera)>(QLibrary::resolve(library, "new_system_camera"));
    return std::unique_ptr<Camera>(make ? make() : nullptr);
}

QRect centred(QSize shape, const QRect& room) {
    QRect place({}, shape.scaled(room.size(), Qt::KeepAspectRatio));
    place.moveCenter(room.center());
    return place;
}

}  // namespace

void PictureView::show_picture(QImage picture) {
    picture_ = std::move(picture);
    update();
}

// Dropping the picture is what makes the notice visible, since paintEvent() prefers a picture. It
// also leaves shown() null.
void PictureView::show_notice(QString notice) {
    notice_ = std::move(notice);
    show_picture({});
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::text);
    painter.setPen(Qt::white);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    picture_.isNull() ? painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, notice_)
                      : painter.drawImage(centred(picture_.size(), rect()), picture_);
}

Viewfinder::Viewfinder() : camera_(load_camera()) {
    setMinimumSize(400, 300);
}

Viewfinder::~Viewfinder() {
    if (!camera_) return;
    // The handlers hold this object, so they are detached before stopping, lest a late frame reach
    // it during destruction.
    camera_->on_frame = nullptr;
    camera_->on_failure = nullptr;
    camera_->stop();
}

void Viewfinder::play(Framing framing, int degrees) {
    if (!camera_) return show_notice("无法加载摄像头组件");
    if (device_names().isEmpty()) return show_notice("没有找到摄像头");
    camera_->stop();
    show_notice("正在打开摄像头…");
    camera_->on_failure = [this](const QString& reason) { show_notice("摄像头无法使用\n" + reason); };
    camera_->on_frame = [=, this](const QImage& frame) {
        const QImage turned = frame.transformed(QTransform().rotate(degrees));
        // Cropping follows the turn, so the result stays upright: a 640 by 480 frame gives the
        // middle 360 by 480, and turned by 90 degrees it is kept whole.
        show_picture(framing == Framing::portrait ? turned.copy(centred({3, 4}, turned.rect())) : turned);
    };
    camera_->start(profile_string(settings_file, "desk", "camera"));
}

}  // namespace staffcard
