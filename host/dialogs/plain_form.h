#pragma once

#include <QFormLayout>
#include <QLineEdit>

#include "host/templates/basic_windows.h"

// A dialog of a few labelled lines, for what must never lie in a data window's rows: passwords.
// Enter goes from line to line, and on the last one presses 确定.
class PlainForm : public w_response {
protected:
    explicit PlainForm(const QString& title);

    // Text longer than `longest` stays as typed, and is refused by name on Enter and on 确定.
    QLineEdit& add_line(const QString& caption, int longest);
    QLineEdit& add_password(const QString& caption);
    // 确定 goes on to `ok` only once every line fits.
    void add_ok_and_cancel(std::function<void()> ok);
    // Tells the user when they differ, and puts the cursor into `repeated`, its text selected.
    static bool are_the_same(const QLineEdit& password, QLineEdit& repeated);

    void keyPressEvent(QKeyEvent* key) override;

    QFormLayout& form;

private:
    struct Line {
        QLineEdit* edit;
        QString caption;
        int longest;
    };
    // Tells of a line that is too long, and puts the cursor there, its text selected.
    bool fits(const Line& line) const;
    bool all_fit() const;

    std::vector<Line> lines_;
    const QLineEdit* last_line_ = nullptr;
};
