#include "host/dialogs/plain_form.h"

#include <QKeyEvent>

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

void PlainForm::add_ok_and_cancel(std::function<void()> ok) {
    w_response::add_ok_and_cancel([this, ok = std::move(ok)] {
        if (all_fit()) ok();
    });
}

bool PlainForm::fits(const Line& line) const {
    if (line.edit->text().size() <= line.longest) return true;
    tell("提示", QString("%1：最多只能输入 %2 个字").arg(line.caption).arg(line.longest));
    line.edit->setFocus(Qt::OtherFocusReason);
    line.edit->selectAll();
    return false;
}

bool PlainForm::all_fit() const {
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
    repeated.setFocus(Qt::OtherFocusReason);
    repeated.selectAll();
    return false;
}

void PlainForm::keyPressEvent(QKeyEvent* key) {
    const bool is_enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const auto typed = std::ranges::find(lines_, focusWidget(), &Line::edit);
    if (is_enter && typed != lines_.end() && !fits(*typed)) return;
    if (is_enter && qobject_cast<QLineEdit*>(focusWidget()) && focusWidget() != last_line_)
        focusNextChild();
    else
        w_response::keyPressEvent(key);
}
