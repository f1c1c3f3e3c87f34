/*
 * Implements Camera with Qt Multimedia: the capture session carries pictures from the camera to a
 * video sink, whose signal turns each valid frame into a QImage for on_frame. Errors of the camera
 * go to on_failure. Either callback may be left unset.
 */
#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include "camera/camera.h"

namespace {

class SystemCamera : public Camera {
public:
    SystemCamera() {
        capture_.setCamera(&camera_);
        capture_.setVideoSink(&sink_);
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [this](const QVideoFrame& frame) {
            if (frame.isValid() && on_frame) on_frame(frame.toImage());
        });
        QObject::connect(&camera_, &QCamera::errorOccurred, &sink_,
                         [this](QCamera::Error, const QString& reason) {
                             if (on_failure) on_failure(reason);
                         });
    }

    QStringList device_names() const override {
        QStringList names;
        for (const QCameraDevice& device : QMediaDevices::videoInputs()) names << device.description();
        return names;
    }

    void start(const QString& device_name) override {
        const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
        // Without a device nothing starts and neither callback is called from here.
        if (devices.isEmpty()) return;
        // Of several devices with the same description, the first is taken.
        const auto named = std::ranges::find(devices, device_name, &QCameraDevice::description);
        camera_.setCameraDevice(named == devices.end() ? devices.front() : *named);
        camera_.start();
    }

    void stop() override { camera_.stop(); }

private:
    QVideoSink sink_;
    QCamera camera_;
    // Declared last so that it is destroyed first, while the sink and camera it refers to still
    // exist.
    QMediaCaptureSession capture_;
};

}  // namespace

// The caller owns the object and can delete it through Camera's virtual destructor.
Camera* new_system_camera() {
    return new SystemCamera;
}
