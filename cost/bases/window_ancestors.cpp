/*
 * Binds the standard events by name to virtual handlers, so that a button reaches whatever its
 * window overrides, and runs a resize service between opening and closing. open() starts that
 * service, and resize events then feed it the current size. The find dialogs' ancestor adds two
 * events of its own and is centred when it opens.
 */
#include "cost/bases/window_ancestors.h"

#include "cost/bases/utilities.h"

namespace cost {

namespace {

constexpr QSize least_work_space{262, 300};

}  // namespace

w_public_window_new::w_public_window_new(const QString& title, Kind kind) : w_main(title, kind) {
    using W = w_public_window_new;
    // A pointer to a virtual member is resolved when the event fires, so what is bound here still
    // reaches a descendant's override.
    const std::pair<const char*, void (W::*)()> events[] = {
        {"ue_audit", &W::ue_audit},   {"ue_delete", &W::ue_delete},       {"ue_exit", &W::ue_exit},
        {"ue_first", &W::ue_first},   {"ue_help", &W::ue_help},           {"ue_insert", &W::ue_insert},
        {"ue_last", &W::ue_last},     {"ue_modi", &W::ue_modi},           {"ue_next", &W::ue_next},
        {"ue_print", &W::ue_print},   {"ue_printview", &W::ue_printview}, {"ue_prior", &W::ue_prior},
        {"ue_cancel", &W::ue_cancel}, {"ue_open", &W::ue_open},           {"ue_find", &W::ue_find},
        {"ue_other", &W::ue_other},   {"ue_retrieve", &W::ue_retrieve},   {"ue_close", &W::ue_close},
        {"ue_sum", &W::ue_sum},       {"ue_copy", &W::ue_copy},
    };
    for (const auto& [name, handler] : events) declare(name, std::bind_front(handler, this));
    // It returns a bool, so it does not fit the table; fired by name, its result is dropped.
    declare("ue_save", [this] { ue_save(); });
    dw_button.of_setbkbmp("resvxpic\\toolbar.bmp");
}

bool w_public_window_new::of_setresize(bool ab_switch) {
    if (ab_switch == inv_resize.has_value()) return false;
    if (ab_switch)
        inv_resize.emplace().of_setorigsize(size());
    else
        inv_resize.reset();
    return true;
}

void w_public_window_new::open() {
    of_setresize(true);
    // A work space of 200 by 400 is then reported by present_size() as 262 by 400.
    inv_resize->of_setminsize(least_work_space);
}

void w_public_window_new::resizeEvent(QResizeEvent* event) {
    w_main::resizeEvent(event);
    // A resize can arrive before open() has started the service.
    if (inv_resize) inv_resize->pfc_resize(size());
}

void w_public_window_new::closeEvent(QCloseEvent* event) {
    w_main::closeEvent(event);
    // A close that was refused leaves the window in use, and its service with it.
    if (is_closed()) of_setresize(false);
}

w_public_respone::w_public_respone(const QString& title) : w_response(title) {
    declare("ue_preopen", [this] { ue_preopen(); });
    declare("ue_setarg", [this] { ue_setarg(); });
    prefer_size(530, 400);
}

void w_public_respone::open() {
    gf_center_window(*this);
}

win_main_base::win_main_base(const QString& title) : Window(Kind::popup, title) {
    prefer_size(780, 412);
}

}  // namespace cost
