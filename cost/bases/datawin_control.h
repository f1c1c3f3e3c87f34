#pragma once

#include "cost/bases/datawin_base.h"
#include "cost/bases/u_timer.h"

namespace cost {

class win_main_base;

// A bar of flat buttons, drawn by the placed items of its data object. The button with the key K consists of
//   picture_K   optional; its tag names the picture that is shown under the pointer,
//   text_K      its caption,
//   button_K    its face, which must lie in front of both; tagged "disabled" while it is.
// The texts title_a and title_b are the bar's title and its shadow.
class datawin_control : public datawin_base {
public:
    explicit datawin_control(const QString& data_object);

    // Gets the name of the face: "button_save".
    std::function<void(const QString& pressed_who)> on_buttonpressed;

    // True disables the button.
    void set_protect(const QString& button_name, bool on_off);
    void modify_button_text(const QString& button_name, const QString& new_text);
    void set_title(const QString& new_title);

    QString normal_color = "0";
    QString selected_color = "8388608";  // Navy.
    QString disable_color = "33554431";  // White; also the lit sides of the frame.
    QString shade_color = "276856960";   // Grey; also its dark sides.

protected:
    virtual void buttonpressed(const QString& pressed_who);
    // Takes the look off a button once the pointer has left the bar, which no move reports.
    virtual void timer();

    void mousemove(const Pointer& pointer) override;
    void mousedown(const Pointer& pointer) override;
    void mouseup(const Pointer& pointer) override;

    // Each notes the new look and returns the clauses for modify that draw it, so that one look can go and
    // the next come in a single step.
    QString add_3d_lowered_border(const QString& name);
    QString add_3d_raised_border(const QString& name);
    QString hide_3d_border();

private:
    QString frame_around(const QString& name);
    QString swap_picture(const QString& name, bool hovered) const;
    QString shade_of(const QString& caption) const;

    u_timer time;
    QString current_obj;  // The face that is raised or pressed, if any.
    bool is_lowered = false;
};

// The same bar for a main window, which shows it when it is ready.
class datawin_toolbar : public datawin_control {
public:
    explicit datawin_toolbar(const QString& data_object, win_main_base* main_window = nullptr);

    win_main_base* const win_main;
};

}  // namespace cost
