#pragma once

#include <QWidget>
#include <memory>

#include "camera/camera.h"

namespace staffcard {

// Tests set this to put a camera of their own in place of the desk's.
inline std::function<std::unique_ptr<Camera>()> stand_in_camera;

// A picture as large as its room allows or, without one, a line of text.
class PictureView : public QWidget {
public:
    void show_picture(QImage picture);
    void show_notice(QString notice);
    const QImage& shown() const { return picture_; }
    const QString& notice() const { return notice_; }

private:
    void paintEvent(QPaintEvent*) override;

    QImage picture_;
    QString notice_;
};

// The camera's live picture. A snapshot is what it shows at that moment.
class Viewfinder : public PictureView {
public:
    enum class Framing {
        whole,     // For a document.
        portrait,  // The middle, in the shape of a passport photograph.
    };

    Viewfinder();
    ~Viewfinder() override;

    QStringList device_names() const { return camera_ ? camera_->device_names() : QStringList(); }
    // Restarts the live picture of the camera that the settings choose, turned by so many degrees.
    void play(Framing framing, int degrees);

private:
    std::unique_ptr<Camera> camera_;
};

}  // namespace staffcard
