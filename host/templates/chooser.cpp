#include "host/templates/chooser.h"

Chooser::Chooser(const QString& title, const QString& data_object, const QString& returned_column)
    : w_response(title),
      criteria(make<Criteria>()),
      dw_1(make<DataWindow>(data_object)),
      returned_column_(returned_column) {
    add_ok_and_cancel([this] { choose(); });
    QPushButton& search_button = make_button(
        "检索", [this] { search(); }, "wtb_search");
    criteria.set_search_button(search_button);
    set_default_button(search_button, Reach::any_field);

    dw_1.set_read_only(true);
    dw_1.on_doubleclicked = [this](const Pointer&) { choose(); };
    body.addWidget(&criteria);
    body.addWidget(&dw_1, 1);
    dw_1.setFocus();
    prefer_size(dw_1.object().shown.size() > 5 ? 900 : 600, 480);
}

void Chooser::search() {
    if (dw_1.retrieve(criteria.arguments()) > 0) dw_1.setFocus();
}

void Chooser::caption_buttons(const QString& choose, const QString& cancel) {
    int place = buttons.count() - 2;
    for (const QString& caption : {choose, cancel})
        static_cast<QPushButton*>(buttons.itemAt(place++)->widget())->setText(caption);
}

void Chooser::choose() {
    if (const Row row = dw_1.current()) close_with(value_of(row));
}
