#include "host/templates/chooser.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "runtime/view/date_picker.h"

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

void Chooser::open() {
    dw_1.retrieve(criteria.arguments_for_all());
    if (const QString typed = parameter<TypedSearch>().text; !typed.isEmpty())
        if (QLineEdit* line = go_to_search()) line->setText(typed);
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

// A name typed while the cursor is in the list, where it would be lost, starts a search instead: it goes into
// the first criterion that takes text, and Enter then searches.
void Chooser::keyPressEvent(QKeyEvent* key) {
    const QString text = key->text();
    const bool types = !text.isEmpty() && text.front().isPrint() && !text.front().isSpace() &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool in_list = focusWidget() == &dw_1 || dw_1.isAncestorOf(focusWidget());
    if (!types || !search_field() || !in_list) return w_response::keyPressEvent(key);
    QLineEdit* line = go_to_search();
    line->selectAll();
    QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), text);
    QApplication::sendEvent(line, &typed);
}

QLineEdit* Chooser::go_to_search() {
    QWidget* field = search_field();
    if (!field) return nullptr;
    field->setFocus(Qt::ShortcutFocusReason);
    auto* choice = qobject_cast<QComboBox*>(field);
    return choice ? choice->lineEdit() : qobject_cast<QLineEdit*>(field);
}

QWidget* Chooser::search_field() const {
    if (typed_into) return typed_into;
    for (QWidget* field : criteria.findChildren<QWidget*>()) {
        const auto* choice = qobject_cast<QComboBox*>(field);
        const bool takes_text = choice
                                    ? choice->isEditable() && choice->lineEdit()
                                    : qobject_cast<QLineEdit*>(field) && !dynamic_cast<DatePicker*>(field) &&
                                          !qobject_cast<QComboBox*>(field->parentWidget());
        if (takes_text && field->isVisibleTo(this) && field->isEnabled()) return field;
    }
    return nullptr;
}
