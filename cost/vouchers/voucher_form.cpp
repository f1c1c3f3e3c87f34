/*
 * Gives one-row documents a look-up button, a check of the vehicle they name and a locked state
 * for looking only. A descendant offers its choices while it is being built; load then locks the
 * voucher in show mode, and store checks the plate before the base class writes.
 */
#include "cost/vouchers/voucher_form.h"

#include "host/templates/chooser.h"
#include "host/words/vehicle_status.h"
#include "runtime/window/opening.h"

namespace cost {

VoucherForm::VoucherForm(const QString& title, const QString& data_object, const Numbering& numbering)
    : DocumentWindow(title, data_object) {
    document.numbering = numbering;
    document.number_column = numbering.column;
    prefer_size(660, 0);
}

void VoucherForm::offer_choice(const QString& column, const QString& chooser,
                               std::function<void(const QString&)> chosen) {
    // The callback outlives this call, so it captures copies. A chooser closed without a choice
    // gives an empty text: `chosen` is not called, and false is returned.
    cb_1 = &make_look_up(dw_master, column, "...", [=](const QString& typed) {
        const QString choice = choose_matching(chooser, typed);
        if (!choice.isEmpty()) chosen(choice);
        return !choice.isEmpty();
    });
}

void VoucherForm::offer_vehicle_choice(const QString& plate_column) {
    plate_column_ = plate_column;
    names_a_vehicle(dw_master, plate_column);
    offer_choice(plate_column, "w_car_data_query",
                 [=, this](const QString& plate) { header().set(plate_column, plate); });
}

void VoucherForm::lock() {
    document.set_read_only(true);
    cb_update.setEnabled(false);
    // Null when the form offers no choice.
    if (cb_1) cb_1->setEnabled(false);
}

// Vouchers are typed one after another, so each begins at its first field.
void VoucherForm::ue_add() {
    DocumentWindow::ue_add();
    // Skipped while the window is not yet visible. The form needs at least one tab stop, since
    // front() of an empty list is undefined.
    if (isVisible()) dw_master.set_column(dw_master.item(dw_master.tab_stops().front()).name);
}

void VoucherForm::load(const QString& number) {
    DocumentWindow::load(number);
    if (is_mode(open_mode::show)) lock();
}

// Saving what is unchanged succeeds whatever has become of the voucher, as long as it is still there.
Outcome VoucherForm::store(Database& db) {
    if (document.is_stored() && !document.exists(db, number()))
        return failure("单据 " + number() + " 不存在，可能已在别处被删除");
    // Asked only when the plate has changed, so an old voucher can still be saved with other
    // changes whatever has become of its vehicle.
    if (!plate_column_.isEmpty() && header().is_modified(plate_column_))
        if (const Outcome known = may_name_vehicle(db, header(), plate_column_); !known) return known;
    return dw_master.has_changes() ? DocumentWindow::store(db) : done();
}

}  // namespace cost
