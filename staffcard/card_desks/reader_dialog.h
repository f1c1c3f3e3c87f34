#pragma once

#include <QGroupBox>

#include "host/controls/controls.h"
#include "host/templates/basic_windows.h"
#include "staffcard/photos/photographs.h"

namespace staffcard {

// A dialog at the card reader. 读卡 shows the card and its holder; the clerk checks the photograph, types
// into the form and presses the one action. Enter leads through all of that, card after card.
class ReaderDialog : public w_response {
protected:
    // `last_field` of the form gets the cursor after a read, and Enter in it presses the action.
    ReaderDialog(const QString& title, const QString& holder_object, const QString& form_object,
                 const QString& last_field);

    // Makes room for the next card.
    virtual void wf_reset();
    virtual void show_figures(const Row& card) = 0;
    virtual void act_on(const Row& card) = 0;

    Row entry() const { return dw_master.row(1); }
    // Whether the card read is that one: a card whose action proves stored after all is not to be pressed
    // again, while another card read since is.
    bool shows_card(const Value& card_id) const;
    // The id of the card read, or null.
    Value card_read() const;

    u_dw_base& dw_master;
    QGroupBox& gb_3;  // Holds the form, and whatever a descendant puts under it.
    Photograph& p_pic;
    u_command& cb_readcard;
    u_command& cb_action;

private:
    void read_card();

    u_dw_base& dw_cardinfo;
    u_dw_base& dw_user;
    const QString last_field_;
};

}  // namespace staffcard
