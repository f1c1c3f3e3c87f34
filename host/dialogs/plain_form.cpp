#include "host/dialogs/plain_form.h"

#include <QKeyEvent>

PlainForm::PlainForm(const QString& title) : w_response(title), form(*new QFormLayout) {
    form.setLabelAlignment(Qt::AlignRight);
    form.setContentsMargins(12, 8, 12, 8);
    form.setSpacing(10);
    body.addLayout(&form);
    prefer_size(380, 0);
}

QLineEdit& PlainForm::add_line(const QString& caption, int longest) {
    QLineEdit& line = make<QLineEdit>();
    line.setMaxLength(longest);
    form.addRow(caption, &line);
    last_line_ = &line;
    return line;
}

QLineEdit& PlainForm::add_password(const QString& caption) {
    QLineEdit& line = add_line(caption, 200);
    line.setEchoMode(QLineEdit::Password);
    return line;
}

bool PlainForm::are_the_same(const QLineEdit& password, const QLineEdit& repeated) {
    if (password.text() != repeated.text()) tell("提示", "两次输入的密码不一致!");
    return password.text() == repeated.text();
}

void PlainForm::keyPressEvent(QKeyEvent* key) {
    const bool is_enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (is_enter && qobject_cast<QLineEdit*>(focusWidget()) && focusWidget() != last_line_)
        focusNextChild();
    else
        w_response::keyPressEvent(key);
}
