#pragma once

#include <QFormLayout>
#include <QLineEdit>
#include <optional>

#include "host/templates/basic_windows.h"

// A dialog of a few labelled lines, for what must never lie in a data window's rows: passwords.
// Enter goes from line to line, and on the last one presses 确定.
class PlainForm : public w_response {
protected:
    explicit PlainForm(const QString& title);

    // Text longer than `longest` stays as typed, and is refused by name on Enter and on 确定.
    QLineEdit& add_line(const QString& caption, int longest);
    QLineEdit& add_password(const QString& caption);
    // What closing by the title bar or Esc does with what was typed. A form whose lines are the clerk's work,
    // an account or a new password, asks "保存所做的改变吗?" as every window does: 是 presses 确定, and
    // closes only once that has gone through. Esc then keeps it open and says why. 取消 drops the typing
    // without a question, as 取消 does in every dialog: it is the clerk's own choice to drop it. The log-in
    // closes.
    enum class AtClose { closes, asks };
    // 确定 goes on to `ok` only once every line fits. `ok` ends with finish(), which closes the form.
    void add_ok_and_cancel(std::function<void()> ok, AtClose at_close = AtClose::closes);
    // The form has done its work: it closes, and the opener gets `value`.
    void finish(std::any value = {});
    // Tells the user when they differ, and puts the cursor into `repeated`, its text selected.
    static bool are_the_same(const QLineEdit& password, QLineEdit& repeated);

    void keyPressEvent(QKeyEvent* key) override;
    void showEvent(QShowEvent* event) override;
    // A line or a box that differs from what the form showed when it opened.
    bool has_unsaved_changes() override;
    bool closequery() override;
    std::any close_value() override { return std::exchange(finished_with_, {}); }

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

    // What the lines and the boxes hold, in their order. Only compared, never shown nor logged: it holds the
    // passwords typed.
    QStringList held() const;

    std::vector<Line> lines_;
    const QLineEdit* last_line_ = nullptr;
    std::function<void()> ok_;
    AtClose at_close_ = AtClose::closes;
    std::optional<QStringList> as_opened_;  // From the time the form is first shown.
    bool dropping_ = false;                 // 取消 is closing it.
    bool finishing_ = false;                // 确定 is closing it.
    bool answering_ = false;                // 是 at the question of a close is pressing 确定.
    bool finished_ = false;                 // And 确定 has gone through.
    std::any finished_with_;
};
