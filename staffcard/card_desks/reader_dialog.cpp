/*
 * Builds the window the card desks share and takes one card at a time through it. A read first
 * clears the display, then fetches holder and card into two read-only data windows, and ends with
 * the cursor in the form. Enter in the form's last field clicks the action button, which hands the
 * card row to the descendant's act_on. Whether that row is stored decides, here and for
 * descendants, if a card counts as read.
 */
#include "staffcard/card_desks/reader_dialog.h"

#include <QKeyEvent>

#include "staffcard/card_desks/amount_entry.h"
#include "staffcard/cards/card_service.h"
#include "staffcard/cards/holders.h"
#include "staffcard/staff/holder_rules.h"

namespace staffcard {
namespace {

class EntryForm : public DataWindow {
public:
    using DataWindow::DataWindow;

    std::function<void()> on_finished;  // Enter in the last field.

private:
    bool dwnkey(const QKeyEvent& key) override {
        const bool is_enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
        if (!is_enter || current_item() != tab_stops().back()) return false;
        // Text that is not accepted ends the press here: the action does not run, yet the key
        // still counts as handled.
        if (accept_text()) post_script(*this, on_finished);
        return true;
    }
};

}  // namespace

ReaderDialog::ReaderDialog(const QString& title, const QString& holder_object, const QString& form_object,
                           const QString& last_field)
    : w_response(title),
      dw_master(make<EntryForm>(form_object)),
      gb_3(*static_cast<QGroupBox*>(framed({}, new QVBoxLayout))),
      p_pic(make<Photograph>()),
      cb_readcard(add_button(
          "读卡", [this] { read_card(); }, "readcard")),
      cb_action(add_button({},
                           [this] {
                               // The blank row that wf_reset inserts is not stored, so a press
                               // before a read, or after a failed one, is refused here.
                               if (!dw_cardinfo.current().is_stored())
                                   return void(report(
                                       refusal_at(Outcome::Place::button("读卡"), "讯息", "请先读卡!"), {}));
                               act_on(dw_cardinfo.current());
                           })),
      dw_cardinfo(make<DataWindow>("d_cardinfo")),
      dw_user(make<DataWindow>(holder_object)),
      last_field_(last_field) {
    // The cast holds because dw_master was made as an EntryForm above. Going through the button
    // keeps its check for a read card.
    static_cast<EntryForm&>(dw_master).on_finished = [this] { cb_action.click(); };
    for (DataWindow* shown : {&dw_cardinfo, &dw_user}) {
        shown->set_read_only(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    gb_3.layout()->addWidget(&dw_master);
    QWidget* photograph = framed("用户照片", p_pic);
    photograph->layout()->setAlignment(&p_pic, Qt::AlignTop);
    QHBoxLayout* lower = side_by_side({&gb_3, photograph});
    lower->setStretch(0, 1);
    body.addLayout(side_by_side({framed("卡信息", dw_cardinfo), framed("用户信息", dw_user)}));
    body.addLayout(lower, 1);
    buttons.addWidget(&make_close_button("关闭", "Close!"));
}

// The constructor does not call this, so a descendant calls it on opening.
void ReaderDialog::wf_reset() {
    for (DataWindow* shown : {&dw_cardinfo, &dw_user}) {
        shown->reset();
        shown->insert_row();
    }
    // The empty row stands for nobody, who is not in service either.
    dw_user.current().set("status", null);
    cb_readcard.setFocus();
}

void ReaderDialog::read_card() {
    // Runs the descendant's override, before the reader is tried, so a failed read leaves no
    // earlier card to act on.
    wf_reset();
    if (!is_card_reader_set_up()) return tell("讯息", no_card_reader());
    const std::optional<Card> card = n_iccard().of_readcard();
    if (!card) return tell("讯息", "读卡失败! " + why_no_card());

    p_pic.show_nobody();
    if (card->userid.trimmed().isEmpty()) return;
    // Shown with another's card, or with none, a holder would be taken for its owner.
    if (const QString unpaired = unpaired_card(sqlca(), card->cardno, card->userid); !unpaired.isEmpty())
        return tell("讯息", unpaired);
    if (dw_user.retrieve({card->userid}) > 0) gf_show_pic(p_pic, photo_owner_of_holder(dw_user.current()));
    // The holder may be showing already, but without a stored card no figures are filled in and
    // the cursor stays put.
    if (dw_cardinfo.retrieve({card->userid, card->cardno}) == 0) return;
    show_figures(dw_cardinfo.current());
    dw_master.set_column(last_field_);
}

bool ReaderDialog::shows_card(const Value& card_id) const {
    return !card_id.is_null() && card_read() == card_id;
}

Value ReaderDialog::card_read() const {
    const Row card = dw_cardinfo.current();
    // No row at all and the blank row both give null.
    return card && card.is_stored() ? card["id"] : null;
}

}  // namespace staffcard
