#pragma once

#include "host/documents/document_window.h"

namespace cost {

// A voucher is a document of one row: an advance, a claim, a prepayment, a sum received or spent.
class VoucherForm : public DocumentWindow {
protected:
    VoucherForm(const QString& title, const QString& data_object, const Numbering& numbering);

    // Puts a "..." beside that field, which opens `chooser` on what is typed there and hands on what was
    // chosen.
    void offer_choice(const QString& column, const QString& chooser,
                      std::function<void(const QString&)> chosen);
    void offer_vehicle_choice(const QString& plate_column);
    // Leaves the voucher to be looked at and printed.
    void lock();

    void ue_add() override;
    void load(const QString& number) override;
    Outcome store(Database& db) override;

private:
    QPushButton* cb_1 = nullptr;
    QString plate_column_;  // Where the voucher names a vehicle, if it does.
};

}  // namespace cost
