/*
 * Runs a small entry form: Enter walks through its lines, OK checks their lengths before the
 * form's own action, and closing can ask about changes. Changes are found by comparing the fields
 * with a snapshot taken at the first showing. The flags dropping_, finishing_ and answering_ tell
 * closequery() and finish() how a close began, so that a cancelled or finished form is not asked
 * about again.
 */
#include "host/dialogs/plain_form.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QScopeGuard>

#include "host/templates/entry_window.h"
#include "runtime/desktop/messages.h"

PlainForm::PlainForm(const QString& title) : w_response(title), form(*new QFormLayout) {
    form.setLabelAlignment(Qt::AlignRight);
    form.setContentsMargins(12, 8, 12, 8);
    form.setSpacing(10);
    body.addLayout(&form);
    prefer_size(380, 0);
}

QLineEdit& PlainForm::add_line(const QString& caption, int longest) {
    QLineEdit& line = make<QLineEdit>();
    form.addRow(caption, &line);
    lines_.push_back({&line, caption, longest});
    last_line_ = &line;
    return line;
}

void PlainForm::add_ok_and_cancel(std::function<void()> ok, AtClose at_close) {
    at_close_ = at_close;
    ok_ = [this, ok = std::move(ok)] {
        if (all_fit()) ok();
    };
    set_default_button(add_button("确定(&O)", [this] { ok_(); }));
    add_button("取消(Esc)", [this] {
        // Lets closequery() pass without a question; the guard takes the flag back even if the
        // form stays open.
        dropping_ = true;
        const auto done = qScopeGuard([this] { dropping_ = false; });
        close();
    });
}

void PlainForm::finish(std::any value) {
    if (answering_) {
        // The close that asked goes on, and hands the value on.
        finished_ = true;
        finished_with_ = std::move(value);
        return;
    }
    finishing_ = true;
    const auto done = qScopeGuard([this] { finishing_ = false; });
    close_with(std::move(value));
}

void PlainForm::showEvent(QShowEvent* event) {
    w_response::showEvent(event);
    // Taken once, so that showing the form again does not make typed changes count as the starting
    // state.
    if (!as_opened_) as_opened_ = held();
}

QStringList PlainForm::held() const {
    QStringList held;
    for (const Line& line : lines_) held << line.edit->text();
    for (const QAbstractButton* box : findChildren<QAbstractButton*>())
        if (box->isCheckable()) held << (box->isChecked() ? "1" : "0");
    return held;
}

bool PlainForm::has_unsaved_changes() {
    return (at_close_ == AtClose::asks && as_opened_ && held() != *as_opened_) ||
           w_response::has_unsaved_changes();
}

bool PlainForm::closequery() {
    if (dropping_ || finishing_ || !has_unsaved_changes()) return true;
    return settle_unsaved_changes([this] {
        answering_ = true;
        // Cleared for each attempt, since ok_ may refuse: only a finish() reached during this call
        // may report success.
        finished_ = false;
        const auto done = qScopeGuard([this] { answering_ = false; });
        act(ok_, "确定");
        return finished_;
    });
}

bool PlainForm::fits(const Line& line) const {
    // The length is checked here and not limited in the field, so a password of 201 characters is
    // refused and left for correction, not cut to 200.
    if (line.edit->text().size() <= line.longest) return true;
    tell("提示", QString("%1：最多只能输入 %2 个字").arg(line.caption).arg(line.longest));
    select_refused_typing(*line.edit);
    return false;
}

bool PlainForm::all_fit() const {
    // all_of stops at the first line that fails, so one message appears at a time.
    return std::ranges::all_of(lines_, [this](const Line& line) { return fits(line); });
}

QLineEdit& PlainForm::add_password(const QString& caption) {
    QLineEdit& line = add_line(caption, 200);
    line.setEchoMode(QLineEdit::Password);
    return line;
}

bool PlainForm::are_the_same(const QLineEdit& password, QLineEdit& repeated) {
    if (password.text() == repeated.text()) return true;
    tell("提示", "两次输入的密码不一致!");
    // The password is typed again where it is to be repeated.
    select_refused_typing(repeated);
    return false;
}

void PlainForm::keyPressEvent(QKeyEvent* key) {
    const bool is_enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const auto typed = std::ranges::find(lines_, focusWidget(), &Line::edit);
    if (is_enter && typed != lines_.end() && !fits(*typed)) return;
    // Enter moves on from a line edit, except from the last one added, where the key goes to
    // w_response.
    if (is_enter && qobject_cast<QLineEdit*>(focusWidget()) && focusWidget() != last_line_)
        focusNextChild();
    else
        w_response::keyPressEvent(key);
}
