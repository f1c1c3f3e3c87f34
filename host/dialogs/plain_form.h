#pragma once

#include <QFormLayout>
#include <QLineEdit>

#include "host/templates/basic_windows.h"

// A dialog of a few labelled lines, for what must never lie in a data window's rows: passwords.
// Enter goes from line to line, and on the last one presses 确定.
class PlainForm : public w_response {
protected:
    explicit PlainForm(const QString& title);

    QLineEdit& add_line(const QString& caption, int longest);
    QLineEdit& add_password(const QString& caption);
    // Tells the user when they differ.
    static bool are_the_same(const QLineEdit& password, const QLineEdit& repeated);

    void keyPressEvent(QKeyEvent* key) override;

    QFormLayout& form;

private:
    const QLineEdit* last_line_ = nullptr;
};
