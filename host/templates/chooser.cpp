#include "host/templates/chooser.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

#include "host/lists/empty_lists.h"
#include "host/lists/look_alikes.h"
#include "runtime/desktop/script.h"
#include "runtime/view/date_picker.h"
#include "runtime/window/opening.h"

QString choose_matching(const QString& chooser, const QString& typed) {
    std::any chosen = typed.isEmpty() ? FoundNothing{} : open_window(chooser, TypedSearch{typed});
    if (std::any_cast<FoundNothing>(&chosen)) chosen = open_window(chooser);
    const auto* text = std::any_cast<QString>(&chosen);
    return text ? *text : QString();
}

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
    empty_note_.hide();
    body.addWidget(&empty_note_);
    body.addWidget(&dw_1, 1);
    dw_1.setFocus();
    dw_1.installEventFilter(this);
    prefer_size(dw_1.object().shown.size() > 5 ? 900 : 600, 480);
}

void Chooser::open() {
    tell_apart_look_alikes(dw_1);
    if (search_field()) dw_1.setAttribute(Qt::WA_InputMethodEnabled);
    if (const QStringList among = parameter<TypedSearch>().among; !among.isEmpty()) return offer_only(among);
    const QString typed = parameter<TypedSearch>().text.trimmed();
    QLineEdit* line = typed.isEmpty() ? nullptr : go_to_search();
    if (!line) {
        dw_1.retrieve(criteria.arguments_for_all());
        return show_where_filled();
    }
    line->setText(typed);
    // A row taken unseen must hold what was typed, as typed: "东_" is no pattern here.
    const int found = offer_matching(typed, true);
    if (found == 0) return close_with(FoundNothing{});
    if (found == 1) return close_with(value_of(dw_1.row(1)));
    dw_1.setFocus();
}

void Chooser::offer_only(const QStringList& keys) {
    const Busy busy;
    RowBuffer rows = dw_1.read_stored(criteria.arguments_for_all());
    const int column = dw_1.object().index_of(returned_column_);
    std::erase_if(rows.primary, [&](int id) { return !keys.contains(rows.get(id, column).text()); });
    dw_1.take_rows(std::move(rows));
}

// What is typed into a party's field may be part of its name or of its code: "GH0" for GH01 and GH02. The
// list offers both, so that the clerk picks among what he meant instead of being refused.
int Chooser::offer_matching(const QString& typed, bool literally) {
    const Busy busy;
    QStringList by_name;
    const int column = dw_1.object().index_of(returned_column_);
    const RowBuffer named = dw_1.read_stored(literally ? criteria.literal_arguments() : criteria.arguments());
    for (const int id : named.primary) by_name.append(named.get(id, column).text());
    RowBuffer rows = dw_1.read_stored(criteria.arguments_without(*search_field(), literally));
    std::erase_if(rows.primary, [&](int id) {
        const QString key = rows.get(id, column).text();
        return !by_name.contains(key) && !key.contains(typed, Qt::CaseInsensitive);
    });
    dw_1.take_rows(std::move(rows));
    return dw_1.row_count();
}

// A party's list searched again finds what it opened with over the same text: names and codes. Whatever a
// chooser is searched by, % and _ are part of what the clerk looks for, as when it opened over typed text.
void Chooser::search() {
    const QLineEdit* line = searches_codes ? search_line() : nullptr;
    const QString typed = line ? line->text().trimmed() : QString();
    const int found =
        typed.isEmpty() ? dw_1.retrieve(criteria.literal_arguments()) : offer_matching(typed, true);
    if (found > 0) dw_1.setFocus();
}

void Chooser::caption_buttons(const QString& choose, const QString& cancel) {
    int place = buttons.count() - 2;
    for (const QString& caption : {choose, cancel})
        static_cast<QPushButton*>(buttons.itemAt(place++)->widget())->setText(caption);
}

void Chooser::choose() {
    if (const Row row = dw_1.current()) return close_with(value_of(row));
    tell_nothing_chosen(filled_in_);
}

// A newcomer's list may be empty because nobody has entered its rows yet: the chooser says where.
void Chooser::show_where_filled() {
    filled_in_ = note_where_list_is_filled(empty_note_, dw_1);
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

bool Chooser::eventFilter(QObject* watched, QEvent* event) {
    const bool composes = event->type() == QEvent::InputMethodQuery || event->type() == QEvent::InputMethod;
    if (watched == &dw_1 && composes && search_field()) return compose_in_search(*event);
    return w_response::eventFilter(watched, event);
}

// The list takes the input method for the search field, so that the first syllable of a name typed there
// lands as the clerk composed it, not as a raw letter. The cursor moves on to the search field once the
// characters are committed: moving it while they are composed would make the input method drop them.
bool Chooser::compose_in_search(QEvent& event) {
    auto* choice = qobject_cast<QComboBox*>(search_field());
    QLineEdit* line = choice ? choice->lineEdit() : qobject_cast<QLineEdit*>(search_field());
    if (event.type() == QEvent::InputMethodQuery) {
        auto& query = static_cast<QInputMethodQueryEvent&>(event);
        QInputMethodQueryEvent asked(query.queries());
        QApplication::sendEvent(line, &asked);
        const QPointF offset = dw_1.mapFromGlobal(line->mapToGlobal(QPointF()));
        for (int bit = 0; bit < 32; ++bit)
            if (const auto each = Qt::InputMethodQuery(int(query.queries() & (1u << bit)))) {
                const QVariant answer = asked.value(each);
                const bool is_place =
                    answer.typeId() == QMetaType::QRect || answer.typeId() == QMetaType::QRectF;
                query.setValue(each, is_place ? QVariant(answer.toRectF().translated(offset)) : answer);
            }
        query.setValue(Qt::ImEnabled, true);
        query.accept();
        return true;
    }
    auto& composed = static_cast<QInputMethodEvent&>(event);
    // What is composed replaces the last search, as a typed letter does.
    if (!composing_) line->selectAll();
    QApplication::sendEvent(line, &composed);
    composing_ = !composed.preeditString().isEmpty();
    // Moving the cursor makes IBus hand over once more, to the list that it leaves: that goes to the search
    // field too, and moves nothing again.
    if (!composing_ && !composed.commitString().isEmpty() && !moving_to_search_) {
        const QScopedValueRollback moving(moving_to_search_, true);
        go_to_search(Qt::OtherFocusReason);
        line->deselect();
    }
    return true;
}

QLineEdit* Chooser::go_to_search(Qt::FocusReason reason) {
    QWidget* field = search_field();
    if (!field) return nullptr;
    field->setFocus(reason);
    return search_line();
}

QLineEdit* Chooser::search_line() const {
    QWidget* field = search_field();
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
