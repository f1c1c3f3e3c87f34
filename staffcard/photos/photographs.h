#pragma once

#include <QLabel>
#include <optional>

#include "staffcard/photos/photo_owner.h"

// Shows a driver's photograph, or a placeholder. It follows when this desk stores or clears that photograph.
class Photograph : public QLabel {
public:
    Photograph();

    void show_nobody() { show_image({}, {}); }
    void show_image(const PhotoOwner& owner, const QByteArray& image);
    const PhotoOwner& owner() const { return owner_; }
    bool shows_placeholder() const { return shows_placeholder_; }

private:
    PhotoOwner owner_;
    bool shows_placeholder_ = true;
};

// Lets the user choose a picture file. Nothing when that is cancelled, or the file is refused.
std::optional<QByteArray> gf_open_pic();
void gf_show_pic(Photograph& control, const PhotoOwner& owner);
// Both are committed at once, and tell the user when they fail.
bool gf_load_pic(const QByteArray& image, const PhotoOwner& owner);
bool gf_clear_pic(const PhotoOwner& owner);
// Opens the camera window, or raises the one that is open for that person: a desk has one camera.
void take_photograph(const PhotoOwner& owner);
