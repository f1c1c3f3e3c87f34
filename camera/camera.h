#pragma once

#include <QImage>
#include <QStringList>
#include <functional>

// The video cameras of this desk.
class Camera {
public:
    virtual ~Camera() = default;

    virtual QStringList device_names() const = 0;
    // Sends the pictures of that device, or of the first when there is none so named, to on_frame.
    virtual void start(const QString& device_name) = 0;
    virtual void stop() = 0;

    std::function<void(const QImage&)> on_frame;
    std::function<void(const QString& reason)> on_failure;
};

// The only entry of this library, looked up by name. Qt Multimedia brings twenty further libraries
// with it, which would slow every start of the program if it were linked.
extern "C" Camera* new_system_camera();
