#pragma once

#include <QLabel>
#include <optional>

// Shows a driver's photograph, or a placeholder. It follows when this desk stores or clears that photograph.
class Photograph : public QLabel {
public:
    Photograph();

    void show_nobody() { show_image({}, {}); }
    void show_image(const QString& code, const QByteArray& image);
    const QString& code() const { return code_; }
    bool shows_placeholder() const { return shows_placeholder_; }

private:
    QString code_;
    bool shows_placeholder_ = true;
};

// Lets the user choose a picture file. Nothing when that is cancelled, or the file is refused.
std::optional<QByteArray> gf_open_pic();
void gf_show_pic(Photograph& control, const QString& code);
// Both are committed at once, and tell the user when they fail.
bool gf_load_pic(const QByteArray& image, const QString& code);
bool gf_clear_pic(const QString& code);
