// How what the user types, ticks or picks gets into a row, or is refused or taken back.

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include "runtime/datawindow/cell_text.h"
#include "runtime/desktop/messages.h"
#include "runtime/desktop/script.h"
#include "runtime/value/format.h"
#include "runtime/value/text.h"
#include "runtime/view/date_picker.h"
#include "runtime/view/view.h"

namespace {

// Unlike ==, this tells "abc" from "ABC".
bool is_identical(const Value& a, const Value& b) {
    return a == b && (a.type() != Type::text || a.text() == b.text());
}

// A number as the clerk wrote it, in form whatever its count of digits: the whole digits without leading
// zeros, those of the fraction without trailing zeros. Nothing for a text that is no number.
struct WrittenNumber {
    bool negative = false;
    QString whole, fraction;
};

std::optional<WrittenNumber> written_number(const QString& typed) {
    static const QRegularExpression form(R"(^([+-]?)([0-9]{1,3}(?:,[0-9]{3})+|[0-9]*)(?:\.([0-9]*))?$)");
    const QRegularExpressionMatch match = form.match(half_width(typed).trimmed());
    if (!match.hasMatch() || match.capturedLength(2) + match.capturedLength(3) == 0) return {};
    WrittenNumber number{match.captured(1) == "-", match.captured(2).remove(','), match.captured(3)};
    while (number.whole.startsWith('0')) number.whole.remove(0, 1);
    while (number.fraction.endsWith('0')) number.fraction.chop(1);
    return number;
}

// Empty for any text but a number with too many places or too large for its field, or a text too long for it.
// A number of more digits than any field keeps is still a number: the clerk who held a key down learns how
// far the field goes, not that what he typed is malformed.
QString limit_passed(const Item& column, const QString& typed) {
    if (column.type == Type::text)
        return !column.strict && characters(taken_text(column, typed)) > column.length
                   ? QString("最多只能输入 %1 个字").arg(column.length)
                   : QString();
    const auto places = most_places(column);
    const auto number = written_number(typed);
    if (!places || !number) return {};
    if (number->fraction.size() > *places)
        return *places ? QString("最多只能输入 %1 位小数").arg(*places) : "请输入整数";
    const Decimal largest = *largest_number(column);
    const QString whole = largest.text().section('.', 0, 0);
    const auto value =
        Decimal::parse((number->whole.isEmpty() ? "0" : number->whole) + '.' + number->fraction);
    const bool too_large = number->whole.size() > whole.size() || !value || *value > largest;
    if (!too_large) return {};
    const QString shown = format(Value(largest), *places ? "#,##0." + QString(*places, '0') : "#,##0");
    return number->negative ? "数字太小，最小只能输入 -" + shown : "数字太大，最多只能输入 " + shown;
}

QString what_is_expected(const Item& column) {
    if (column.strict) return "请从列表中选择";
    if (column.is_number()) return "请输入正确的数字";
    if (has_calendar(column)) return "请输入正确的日期，如 2024-03-05";
    if (column.type != Type::text) return "请输入正确的时间，如 08:30";
    return QString("最多只能输入 %1 个字").arg(column.length);
}

// Empty unless the edit would put a day before one that it may not come before, as a return before its
// departure.
QString out_of_order(const DataObject& object, const Edit& edit) {
    if (edit.value.is_null()) return {};
    const auto is = [&](const QString& name) { return name.compare(edit.column, Qt::CaseInsensitive) == 0; };
    for (int later = 0; later < object.column_count; ++later) {
        const QString& earlier = object.items[later].not_before;
        if (earlier.isEmpty() || (!is(object.items[later].name) && !is(earlier))) continue;
        const Value first = is(earlier) ? edit.value : edit.row[earlier];
        const Value last = is(earlier) ? edit.row[object.items[later].name] : edit.value;
        if (!first.is_null() && !last.is_null() && last.date() < first.date())
            return object.field_name(later) + "：不能早于" + object.field_name(object.index_of(earlier));
    }
    return {};
}

}  // namespace

// While a handler works out amounts from what is typed into this window, one that passes its field's limit
// is not stored, and the typing is refused where it was typed: at a keystroke it is told when the clerk
// leaves the cell, and an accepted value is refused at once.
std::function<void(const DataStore&, int, const Value&)> DataWindow::limit_worked_out(bool& passed) {
    return [this, &passed](const DataStore& store, int column, const Value& value) {
        if (std::exchange(passed, true)) return;
        // A pick made with the cursor in no field names none to mend.
        const QString typed = item_ >= 0 ? object().field_name(item_) : QString();
        tell("输入有误",
             worked_out_past_limit(store.object(), column, value, typed) +
                 (typed.isEmpty() ? QString() : "，请改正“" + typed + "”"),
             Icon::exclamation);
    };
}

bool DataWindow::work_out(const std::function<void()>& filling) {
    DataStore::Undo tried;
    tried.record(true);
    bool passed = false;
    {
        const QScopedValueRollback limiting(worked_out_too_large, limit_worked_out(passed));
        filling();
    }
    tried.record(false);
    if (passed) tried.take_back();
    return !passed;
}

void DataWindow::load_text() {
    end_typing();
    pending_ = false;
    told_.reset();
    held_.clear();
    sent_to_ = {};
    edited_row_ = current();
    text_ = item_ < 0 ? QString() : editable_text(*this, item_, field(item_, current_row()));
}

// So that "12." stays as typed when a handler accepts it in the middle of typing.
bool DataWindow::text_means_held_value() const {
    if (item_ < 0) return true;
    const Value held = field(item_, current_row());
    const auto meant = parse_typed(*this, item_, text_, held);
    return meant && is_identical(*meant, held);
}

void DataWindow::typed(const QString& text) {
    // Typing a digit over itself is how a clerk has an amount worked out again.
    if (!can_edit(current_row(), item_) || (text == text_ && !item(item_).is_number())) return;
    text_ = text;
    pending_ = true;
    told_.reset();
    held_.clear();
    sent_to_ = {};
    const auto value = parse_typed(*this, item_, text, field(item_, current_row()));
    typing_ = true;
    follow_typing({current(), item(item_).name, text, value.value_or(null)});
}

bool DataWindow::go_on_typing(const QString& text) {
    if (item_ < 0 || !is_editing(item_) || has_pending_text()) return false;
    const Value held = field(item_, current_row());
    if (parse_typed(*this, item_, text, held) != held) return false;
    text_ = text;
    view_->refresh(false);
    return true;
}

// Records what the handler does to any rows, and later what the events that it has posted do.
void DataWindow::follow_typing(const Edit& edit, bool replayed) {
    post_script(*this, [this] { typing_undo_.record(typing_); });
    typing_undo_.record(true);
    const auto handled = qScopeGuard([this] {
        typing_undo_.record(false);
        post_script(*this, [this] { typing_undo_.record(false); });
    });
    const QScopedValueRollback keystroke(in_editchanged_, true);
    // Not what a dialog says that the handler has opened: that dialog has the keys.
    const QWidget* const modal = QApplication::activeModalWidget();
    const auto hold = [&](const Message& told) {
        if (QApplication::activeModalWidget() != modal) return false;
        if (!replayed) held_.push_back(told);
        return true;
    };
    const QScopedValueRollback holding(hold_notice, std::function<bool(const Message&)>(hold));
    const QScopedValueRollback sending(at_keystroke_, this);
    bool passed = false;
    const QScopedValueRollback limiting(worked_out_too_large, limit_worked_out(passed));
    editchanged(edit);
}

// What was held is told now, and sends the clerk to the field that it names. The text goes with him out of
// the cell, and waits there to be taken up when he comes back.
bool DataWindow::send_away() {
    const Place to = std::exchange(sent_to_, {});
    if (!to.control) return false;
    waiting_ = {current(), item_, text_};
    discard_text();
    sent_away_ = true;
    post_script(*this, [this, to] {
        if (to.control) to.control->refused_at(to.column, to.row);
        // Where the field named cannot be reached, the text is back where it was typed.
        if (to.control && to.control->is_active()) return;
        take_up_waiting();
        view_->show_current();
    });
    return true;
}

void DataWindow::take_up_waiting() {
    if (!waiting_.row || waiting_.row.number() != current_row() || waiting_.item != item_ ||
        !can_edit(current_row(), item_))
        return;
    typed(std::exchange(waiting_, {}).text);
}

void DataWindow::take_typing_back() {
    typing_undo_.take_back();
    discard_text();
    // What a window shows outside its rows has to follow the text back. Its rows must not: an amount that was
    // entered by hand would be worked out anew.
    typing_ = true;
    follow_typing({current(), item(item_).name, text_, field(item_, current_row())}, true);
    post_script(*this, [this] {
        typing_undo_.take_back();
        end_typing();
    });
}

// What a handler does at a keystroke is still part of the typing.
void DataWindow::end_typing() {
    if (typing_undo_.is_recording()) return;
    typing_ = false;
    typing_undo_.forget();
}

bool DataWindow::has_pending_text() const {
    const DatePicker* picker = view_->picker_over(item_);
    return pending_ || !held_.empty() || (picker && picker->has_pending_text());
}

// What waits in its cell is taken by a save or a closing as if the clerk had come back to it: stored, or
// refused again with a word, never left behind.
bool DataWindow::accept_all_text() {
    const auto accepted = [this] {
        if (!accept_text()) return false;
        if (!has_waiting_text() || !can_edit(waiting_.row.number(), waiting_.item)) return true;
        if (waiting_.row.number() != current_row() || waiting_.item != item_) {
            const Waiting waiting = std::exchange(waiting_, {});
            const bool moved = move_to(waiting.row.number(), waiting.item);
            if (!waiting_.row) waiting_ = waiting;
            if (!moved) return false;
        }
        take_up_waiting();
        return accept_text();
    };
    if (accepted()) return true;
    // Refused on a tab page that the clerk had only looked away from, the text is mended where he sees it.
    if (active_) bring_refused_forward();
    return false;
}

bool DataWindow::accept_text() {
    if (accepting_) return true;
    const QScopedValueRollback accepting(accepting_, true);
    if (!held_.empty()) {
        // Told again at each try, until a keystroke or Esc changes the text.
        if (!in_editchanged_) {
            std::vector<Message> told = held_;
            if (sent_to_.control)
                told.back().reason += QString(told.back().reason.isEmpty() ? "" : "\n") + "刚才输入的“" +
                                      text_ + "”还留在“" + object().field_name(item_) +
                                      "”里，回到这一格时再记入。";
            for (const Message& each : told) tell(each.notice, each.reason);
            told_ = pending_shown();
            mend_after_keys_ahead(false);
        }
        return false;
    }
    if (DatePicker* picker = view_->picker_over(item_); picker && !picker->accept_text()) {
        told_ = pending_shown();
        return false;
    }
    if (pending_ && text_means_held_value()) pending_ = false;
    if (pending_) {
        const QString offered = text_;
        const auto value = parse_typed(*this, item_, text_, field(item_, current_row()));
        // A handler is offered the text as it is taken in, without the blanks at either end.
        const QString text =
            value && (!item(item_).choices.empty() || item(item_).type == Type::text) ? value->text() : text_;
        // A keystroke that the clerk has not finished is no mistake yet: "2024-0", "-", "12a" on the way to
        // "12". It is told only when he leaves the cell, where a box cannot swallow the keys that follow.
        if (!offer({current(), item(item_).name, text, value.value_or(null), offered}, value.has_value(),
                   !in_editchanged_)) {
            if (!in_editchanged_) told_ = pending_shown();
            if (!in_editchanged_) mend_after_keys_ahead(taken_back_, offered);
            return false;
        }
    }
    end_typing();
    return true;
}

// What the clerk types once he has read a refusal replaces the refused text, selected for him, or goes to the
// field that the refusal sent him to. The keys that he typed ahead of its box, before he could read it, go
// first where he typed them, as part of the refused typing: they never fill the field that it names, and are
// selected with the rest for him to type anew. Where the value was taken back, they go on after what he had
// typed, which the cell shows again for them, and not over what the refusal put there.
void DataWindow::mend_after_keys_ahead(bool taken_back, const QString& refused_text) {
    const Place to = sent_to_;
    const Waiting refused{current(), item_, {}};
    const bool waits = after_keys_typed_ahead([self = QPointer<DataWindow>(this), to, taken_back, refused] {
        if (!self) return;
        if (to.control && !self->sent_to_.control) self->sent_to_ = to;
        if (to.control && self->send_away()) return;
        // A key among them that left the cell, as Tab, has gone on where it led: the clerk comes back to the
        // cell whose value was taken back, to mend it.
        const bool in_refused =
            refused.row && refused.row.number() == self->current_row() && refused.item == self->item_;
        if (taken_back && !in_refused && refused.row && refused.row.number() > 0)
            self->refused_at(self->item(refused.item).name, refused.row.number());
        else
            self->view_->select_current_text();
    });
    if (!waits || !taken_back || refused_text.isEmpty()) return;
    // Once the window has the keyboard back, and before the keys go in.
    keys_ahead::before_keys_typed_ahead([self = QPointer<DataWindow>(this), refused, refused_text] {
        if (!self || !refused.row || refused.row.number() != self->current_row() ||
            refused.item != self->item_ || !self->is_editing(self->item_))
            return;
        self->typed(refused_text);
        self->view_->show_current();
        if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            line && self->isAncestorOf(line))
            line->setCursorPosition(int(line->text().size()));
    });
}

bool DataWindow::offer(const Edit& edit, bool fits, bool aloud) {
    const QScopedValueRollback accepting(accepting_, true);
    if (const QString wrong = fits ? out_of_order(object(), edit) : QString(); !wrong.isEmpty()) {
        if (aloud) tell("输入有误", wrong, Icon::exclamation);
        return false;
    }
    // A refused value leaves the rows as they were, as if it had never been offered: what a handler tried
    // on its way to the refusal is not there to be saved, nor asked about when the window closes.
    DataStore::Undo tried;
    tried.record(true);
    bool passed = false;
    Verdict verdict = Verdict::refuse;
    {
        const QScopedValueRollback limiting(worked_out_too_large, limit_worked_out(passed));
        if (fits) verdict = itemchanged(edit);
    }
    tried.record(false);
    if (verdict == Verdict::refuse || passed) tried.take_back();
    if (passed) return false;
    if (verdict == Verdict::refuse && !aloud) return false;
    if (verdict == Verdict::refuse) {
        const int column = object().index_of(edit.column);
        // Such a number or text looks right, so no handler may drop it in silence or call it malformed.
        QString expected = fits ? QString() : limit_passed(item(column), edit.text);
        // The clerk is not handed one of two namesakes that he cannot tell apart by what he typed.
        if (const std::vector<QString> alike =
                fits ? std::vector<QString>() : entries_alike(*this, column, edit.text);
            !alike.empty())
            expected = "“" + typed_text(edit.text) + "”不止一个：" +
                       QStringList(alike.begin(), alike.end()).join("、") + "，请从列表中选择其中的一个";
        const ErrorVerdict answer = expected.isEmpty() ? itemerror(edit) : ErrorVerdict::refuse_with_message;
        if (expected.isEmpty()) expected = fits ? "不能接受这个值" : what_is_expected(item(column));
        if (answer == ErrorVerdict::refuse_with_message)
            tell("输入有误", object().field_name(column) + "：" + expected, Icon::exclamation);
        if (answer == ErrorVerdict::refuse_with_message || answer == ErrorVerdict::refuse) return false;
        verdict = answer == ErrorVerdict::accept && fits ? Verdict::accept : Verdict::discard;
    }
    if (verdict == Verdict::accept) {
        pending_ = false;
        edit.row.set(edit.column, edit.value);
        edit.row.mark_entered(edit.column);
    } else if (verdict == Verdict::stored) {
        pending_ = false;
        edit.row.mark_entered(edit.column);
        changed(Changed::cells);
    } else {
        discard_text();
    }
    taken_back_ = verdict == Verdict::take_back && aloud;
    return verdict != Verdict::take_back;
}

void DataWindow::discard_text() {
    if (DatePicker* picker = view_->picker_over(item_)) picker->discard_text();
    load_text();
    view_->refresh(false);
}

std::optional<QString> DataWindow::let_go_of_told_refusal() {
    // A text that went to wait for the field that it needs was told of as it went, as held there.
    if (has_waiting_text() && !has_pending_text()) {
        let_go_waiting_ = std::exchange(waiting_, {});
        view_->refresh(false);
        return let_go_waiting_.text;
    }
    // What is typed into a picker since its refusal is told of first, as in a cell.
    if (!told_ || *told_ != pending_shown() || !has_pending_text()) return std::nullopt;
    const QString told = *told_;
    // What a handler did at the keystrokes on the way, such as "3500.00" on the way to a refused "3500.005",
    // goes back with the text: it is no change that the clerk made, and no closing question asks about it.
    take_typing_back();
    return told;
}

void DataWindow::take_up_told(const QString& text) {
    if (let_go_waiting_.row) {
        waiting_ = std::exchange(let_go_waiting_, {});
        view_->refresh(false);
        return;
    }
    if (DatePicker* picker = view_->picker_over(item_)) {
        picker->setText(text);
        picker->selectAll();
    } else {
        typed(text);
        view_->show_current();
        view_->select_current_text();
    }
    told_ = pending_shown();
}

QString DataWindow::pending_shown() const {
    const DatePicker* picker = view_->picker_over(item_);
    return picker && picker->has_pending_text() ? picker->text() : text_;
}

void DataWindow::select_text() {
    view_->select_current_text();
}

void DataWindow::toggle(int row, int index) {
    if (can_edit(row, index) && enter() && move_to(row, index)) {
        const auto& states = item(index).choices;
        const Value next = states[field(index, row) == states[0].stored ? 1 : 0].stored;
        offer({current(), item(index).name, next.text(), next}, true);
    }
    view_->refresh(false);
}

bool DataWindow::picked(int index, const Value& moment) {
    const Row row = current();
    const QString column = item(index).name;
    // The day that the row has already keeps its time.
    const auto is_held = [&] {
        return moment == (moment.type() == Type::date ? Value(row[column].date()) : row[column]);
    };
    const Value value = item(index).type == Type::datetime ? Value(*moment.datetime()) : Value(moment.date());
    return is_held() || (offer({row, column, editable_text(*this, index, value), value}, true) && is_held());
}
