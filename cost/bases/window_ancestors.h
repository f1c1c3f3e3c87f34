#pragma once

#include "host/templates/basic_windows.h"

namespace cost {

// Follows the size of a window's work space. It moves no control: the window's layouts do that.
class pfc_n_cst_resize {
public:
    void of_setorigsize(QSize size) { original_ = present_ = size; }
    void of_setminsize(QSize size) { least_ = size; }
    void pfc_resize(QSize size) { present_ = size; }

    QSize original_size() const { return original_; }
    // The window itself may be made smaller than the least size.
    QSize present_size() const { return present_.expandedTo(least_); }

private:
    QSize original_, present_, least_;
};

// The ancestor of the fee, payable and stock documents: a button bar over whatever the descendant adds to
// `body`. A descendant overrides the standard events that it has a use for, and its buttons fire them by
// name.
class w_public_window_new : public w_main {
public:
    // Starts or ends the resize service. False when there was nothing to do.
    bool of_setresize(bool ab_switch);

protected:
    explicit w_public_window_new(const QString& title = "Untitled", Kind kind = Kind::sheet);

    virtual void ue_audit() {}
    virtual void ue_delete() {}
    virtual void ue_exit() {}
    virtual void ue_first() {}
    virtual void ue_help() {}
    virtual void ue_insert() {}
    virtual void ue_last() {}
    virtual void ue_modi() {}
    virtual void ue_next() {}
    virtual void ue_print() {}
    virtual void ue_printview() {}
    virtual void ue_prior() {}
    // True when the document was stored.
    virtual bool ue_save() { return false; }
    virtual void ue_cancel() {}
    virtual void ue_open() {}
    virtual void ue_find() {}
    virtual void ue_other() {}
    virtual void ue_retrieve() {}
    // Even this does nothing until a descendant says what closing means for its document.
    virtual void ue_close() {}
    virtual void ue_sum() {}
    virtual void ue_copy() {}

    void open() override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    rvt_vo_toolbar& dw_button = ivo_toolbar;
    std::optional<pfc_n_cst_resize> inv_resize;  // From opening to closing.
};

// The ancestor of those documents' find dialogs.
class w_public_respone : public w_response {
protected:
    explicit w_public_respone(const QString& title = "Response window ancester");

    virtual bool ue_preopen() { return true; }
    virtual void ue_setarg() {}

    void open() override;
};

// An empty main window, of the kind that a datawin_toolbar serves.
class win_main_base : public Window {
public:
    explicit win_main_base(const QString& title = "Untitled");
};

}  // namespace cost
