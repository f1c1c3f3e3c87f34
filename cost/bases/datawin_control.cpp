/*
 * Turns pointer events over a bar of flat buttons into a raised or pressed look and, on release, a
 * call of buttonpressed. mousemove picks the enabled face under the pointer, mousedown presses it,
 * and mouseup on the same face raises and reports it. They share current_obj and is_lowered, which
 * the add_3d and hide_3d methods change at once while returning the drawing as clauses, so a
 * caller must hand the result to modify or screen and state part. One set of frame lines serves
 * all buttons, so the old look has to go before a new one comes.
 */
#include "cost/bases/datawin_control.h"

namespace cost {

namespace {

const QString face_prefix = "button_";
const QString disabled = "disabled";
// Begins a picture's tag while that holds the resting picture instead of the hovering one.
const QString swapped = "##";

// Of the same button as `face`: "text_save" for "button_save".
QString part_of(const QString& face, const char* part) {
    // Cuts off the first seven characters without looking at them, so the result means something
    // only for a name that begins with button_.
    return part + face.mid(face_prefix.size());
}

// The blank at the end lets callers join clauses by plain addition.
QString clause(const QString& name, const char* property, const QString& value) {
    return name + '.' + property + '=' + DataStore::modify_literal(value) + ' ';
}

// The four lines that frame whichever button has a look. Top and left are lit, the others dark.
constexpr const char* frame_lines[] = {"border_top", "border_left", "border_bottom", "border_right"};

// With the corners exchanged, the lit lines lie at the bottom and right, and the button looks pressed.
QString move_frame(QPoint lit, QPoint dark) {
    const int left = std::min(lit.x(), dark.x()), right = std::max(lit.x(), dark.x());
    const int top = std::min(lit.y(), dark.y()), bottom = std::max(lit.y(), dark.y());
    // In the order of frame_lines, by which the loop below pairs them. With lit (10,5) and dark
    // (70,25), border_top runs along y=5 and border_left along x=10; exchanged, they lie at y=25
    // and x=70.
    const QLine lines[] = {{left, lit.y(), right, lit.y()},
                           {lit.x(), top, lit.x(), bottom},
                           {left, dark.y(), right, dark.y()},
                           {dark.x(), top, dark.x(), bottom}};
    QString clauses;
    for (int side = 0; side < 4; ++side) {
        const QLine& line = lines[side];
        clauses += QString("%1.x1=%2 %1.y1=%3 %1.x2=%4 %1.y2=%5 ")
                       .arg(frame_lines[side])
                       .arg(line.x1())
                       .arg(line.y1())
                       .arg(line.x2())
                       .arg(line.y2());
    }
    return clauses;
}

}  // namespace

datawin_control::datawin_control(const QString& data_object) : datawin_base(data_object) {
    insert_row();
    time.setInterval(100);
    time.object = [this] { timer(); };
}

// The pointer

void datawin_control::mousemove(const Pointer& pointer) {
    datawin_base::mousemove(pointer);
    const bool on_enabled_button = pointer.name.startsWith(face_prefix) &&
                                   describe(pointer.name + ".tag").trimmed().toLower() != disabled;
    // Moves within the same face end here, so a pressed button stays pressed while the pointer
    // remains on it.
    if ((on_enabled_button ? pointer.name : QString()) == current_obj) return;
    // Needs a statement of its own before add_3d_raised_border: both change current_obj, and the
    // operands of + may be evaluated in either order.
    const QString old_look_off = hide_3d_border();
    modify(old_look_off + (on_enabled_button ? add_3d_raised_border(pointer.name) : QString()));
}

void datawin_control::mousedown(const Pointer& pointer) {
    datawin_base::mousedown(pointer);
    if (!current_obj.isEmpty() && pointer.name == current_obj) modify(add_3d_lowered_border(pointer.name));
}

void datawin_control::mouseup(const Pointer& pointer) {
    datawin_base::mouseup(pointer);
    // is_lowered is set by a press and cleared when the look goes, so a press that slid off the
    // button and came back does not count.
    if (!is_lowered || pointer.name != current_obj) return;
    // Raised before the handler runs. If the handler disables this button, set_protect takes the
    // look off, and nothing draws it again afterwards.
    modify(add_3d_raised_border(pointer.name));
    buttonpressed(pointer.name);
}

void datawin_control::timer() {
    // The topmost and leftmost pixels of the bar already count as outside.
    const bool pointer_inside = rect().adjusted(1, 1, 0, 0).contains(mapFromGlobal(QCursor::pos()));
    if (!pointer_inside) modify(hide_3d_border());
}

void datawin_control::buttonpressed(const QString& pressed_who) {
    if (on_buttonpressed) on_buttonpressed(pressed_who);
}

// The looks

QString datawin_control::add_3d_lowered_border(const QString& name) {
    current_obj = name;
    is_lowered = true;
    return frame_around(name);
}

QString datawin_control::add_3d_raised_border(const QString& name) {
    current_obj = name;
    is_lowered = false;
    time.start();
    // After a press the picture is already the hovering one, and swap_picture then adds nothing.
    return swap_picture(name, true) + clause(part_of(name, "text_"), "color", selected_color) +
           frame_around(name);
}

QString datawin_control::hide_3d_border() {
    if (current_obj.isEmpty()) return {};
    const QString name = std::exchange(current_obj, {});
    is_lowered = false;
    time.stop();
    if (!object().find(frame_lines[0])) return {};
    // All four lines shrink to one point just outside the top left corner; they are kept for the
    // next button.
    return swap_picture(name, false) + clause(part_of(name, "text_"), "color", normal_color) +
           move_frame({-1, -1}, {-1, -1});
}

// The lines are made when first needed, and from then on only moved.
QString datawin_control::frame_around(const QString& name) {
    if (!object().find(frame_lines[0]))
        for (int side = 0; side < 4; ++side)
            modify(QString("create line(name=%1 band=%2 pen.color=%3)")
                       .arg(frame_lines[side], describe(name + ".band"),
                            side < 2 ? disable_color : shade_color));
    const QPoint top_left(describe_number(name + ".x"), describe_number(name + ".y"));
    const QPoint bottom_right =
        top_left + QPoint(describe_number(name + ".width"), describe_number(name + ".height"));
    // Reads is_lowered, so the callers set it before they come here.
    return is_lowered ? move_frame(bottom_right, top_left) : move_frame(top_left, bottom_right);
}

QString datawin_control::swap_picture(const QString& name, bool hovered) const {
    const QString picture = part_of(name, "picture_");
    const QString tag = describe(picture + ".tag").trimmed(),
                  file = describe(picture + ".filename").trimmed();
    // Nothing to do without a picture or hovering file, or when the wanted picture is already in
    // place. Otherwise the two names change places: file a.bmp with tag b.bmp becomes file b.bmp
    // with tag ##a.bmp, and the way back restores both.
    if (tag.isEmpty() || tag == "!" || tag.startsWith(swapped) == hovered) return {};
    return clause(picture, "tag", hovered ? swapped + file : file) +
           clause(picture, "filename", hovered ? tag : tag.mid(swapped.size()));
}

// A grey copy one pixel up and left of the white caption makes it look etched.
QString datawin_control::shade_of(const QString& caption) const {
    QString copied;
    for (const QString property :
         {"band", "alignment", "text", "font.face", "font.height", "font.weight", "height", "width"})
        copied += property + '=' + modify_literal(describe(caption + '.' + property)) + ' ';
    return QString("create text(name=%1_tmp x=%2 y=%3 color=%4 background.mode=1 ")
               .arg(caption)
               .arg(describe_number(caption + ".x") - 1)
               .arg(describe_number(caption + ".y") - 1)
               .arg(shade_color) +
           copied + ')';
}

// What a window may change

void datawin_control::set_protect(const QString& button_name, bool on_off) {
    const QString face = button_name.trimmed().toLower(), caption = part_of(face, "text_");
    // A repeated call with the same state stops here, so a second shade is not created over the
    // first.
    if (!face.startsWith(face_prefix) || (describe(face + ".tag") == disabled) == on_off) return;
    if (on_off) {
        const QString look_off = face == current_obj ? hide_3d_border() : QString();
        // look_off comes first because it sets the caption to normal_color, which disable_color
        // must then replace.
        modify(look_off + clause(face, "tag", disabled) + clause(caption, "color", disable_color) +
               shade_of(caption));
    } else {
        // A button that its data object disables has no shade yet.
        modify(clause(face, "tag", "") + clause(caption, "color", normal_color) +
               (object().find(caption + "_tmp") ? "destroy " + caption + "_tmp" : QString()));
    }
}

void datawin_control::modify_button_text(const QString& button_name, const QString& new_text) {
    if (!button_name.contains('_')) return;
    // Only the part up to the first underscore is dropped: button_save_all leads to text_save_all.
    const QString caption = "text_" + button_name.section('_', 1);
    for (const QString& name : {caption, QString(caption + "_tmp")})
        modify(clause(name, "text", new_text.trimmed()));
}

void datawin_control::set_title(const QString& new_title) {
    // An empty title leaves the old one standing; a single blank passes, is trimmed, and clears
    // it.
    if (new_title.isEmpty()) return;
    for (const char* name : {"title_a", "title_b"}) modify(clause(name, "text", new_title.trimmed()));
}

datawin_toolbar::datawin_toolbar(const QString& data_object, win_main_base* main_window)
    : datawin_control(data_object), win_main(main_window) {
    setFixedHeight(70);
    hide();
}

}  // namespace cost
