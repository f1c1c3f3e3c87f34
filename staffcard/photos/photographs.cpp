/*
 * Connects the photograph controls with the stored photographs. Storing and clearing write to the
 * database first, then hand the new image to the controls that show the same owner, without
 * reading it back. Choosing a file only returns its bytes and stores nothing.
 */
#include "staffcard/photos/photographs.h"

#include "host/session/session.h"
#include "runtime/desktop/pictures.h"
#include "runtime/desktop/theme.h"
#include "staffcard/common/steps.h"
#include "staffcard/photos/photo_rules.h"

namespace {

// An office may install a placeholder of its own.
QPixmap placeholder(QSize room) {
    // A missing or unreadable file gives a null pixmap, and the built-in picture is then drawn
    // greyed at half the room.
    const QPixmap installed(gs_currentpath + "/pic/nophoto.jpg");
    return installed.isNull() ? picture("nophoto.jpg").pixmap(room / 2, QIcon::Disabled)
                              : installed.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool show_everywhere_if_done(const Outcome& outcome, const PhotoOwner& owner, const QByteArray& image) {
    // On failure the controls keep the picture they had, which still matches the database.
    if (!report_steps(outcome)) return false;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* control = dynamic_cast<Photograph*>(widget); control && control->owner() == owner)
            control->show_image(owner, image);
    return true;
}

}  // namespace

Photograph::Photograph() {
    // The size must be set before show_nobody(), because show_image() scales to it.
    setFixedSize(150, 200);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(
        QString("background: %1; border: 1px solid %2").arg(theme::heading.name(), theme::rule.name()));
    show_nobody();
}

void Photograph::show_image(const PhotoOwner& owner, const QByteArray& image) {
    owner_ = owner;
    QPixmap photograph;
    // Empty bytes fail to load just as damaged ones do, so both end in the placeholder.
    shows_placeholder_ = !photograph.loadFromData(image);
    // Leaves out the border of one pixel on each side: 150 by 200 becomes 148 by 198.
    const QSize room = size() - QSize(2, 2);
    setPixmap(shows_placeholder_ ? placeholder(room)
                                 : photograph.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

std::optional<QByteArray> gf_open_pic() {
    const QString path = choose_file_to_open(
        "选择照片文件", "图片文件(*.BMP *.bmp);;图片文件(*.JPEG *.jpeg);;图片文件(*.JPG *.jpg)",
        gs_picpath.trimmed());
    QByteArray image;
    // An empty path means the user cancelled, so nothing is reported.
    if (path.isEmpty() || !report(staffcard::read_photograph(path, image), {"讯息", "上传照片失败!"}))
        return {};
    return image;
}

void gf_show_pic(Photograph& control, const PhotoOwner& owner) {
    control.show_image(owner, staffcard::stored_photograph(sqlca(), owner));
}

bool gf_load_pic(const QByteArray& image, const PhotoOwner& owner) {
    return show_everywhere_if_done(staffcard::store_photograph(sqlca(), owner, image), owner, image);
}

bool gf_clear_pic(const PhotoOwner& owner) {
    return show_everywhere_if_done(staffcard::clear_photograph(sqlca(), owner), owner, {});
}
