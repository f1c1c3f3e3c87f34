#pragma once

#include <QString>

enum class Icon { information, stop, exclamation, question };

// The words of a message box.
struct Notice {
    QString title;
    QString text;
    Icon icon = Icon::information;
    // The text asks the user to look at what he typed, which is no help when the line or the server failed.
    bool blames_input = false;
};

// How a user action ended. Unless it is done, nothing of it was stored, or its reason says that
// this is not known yet.
struct [[nodiscard]] Outcome {
    enum class Kind { done, refused, failed };

    Kind kind = Kind::done;
    Notice refusal;                // Why a rule said no; without text when there is nothing to tell the user.
    QString reason;                // What broke.
    bool reason_says_all = false;  // The action's own failure text would mislead.
    bool line_failed = false;      // The network or the database server failed, not the action or its input.
    // Not run because the desk was finding out what became of an earlier action whose commit was in doubt:
    // what it found, as `reason` begins. A window that ran several actions may tell it once for all of them.
    QString news;
    // And that news is that this very action, named alike (Database::transact), was stored: the window takes
    // away what would store it again, as after a success.
    bool repeats_stored = false;
    // Or that this very action, named alike, was pressed before and its commit is still in doubt: the window
    // holds it as the window that was cut does, so that what proves stored is not booked again by its keys
    // (Database::if_stored_after_all).
    bool repeats_doubted = false;
    // A refusal of a value that the clerk may not give: the cell that it names shows what is stored again,
    // as in 基础资料维护 a customer's code that open bills still find.
    bool shows_stored = false;
    // The field that a refusal names, where the clerk is to mend it: a column of a data object, on a row.
    // Whoever tells the refusal puts the cursor there, with its value selected, so that the keys typed next
    // replace it (report()).
    struct Place {
        QString object, column;
        int row = 0;  // 0 for the current row, unless `key` finds it.
        // A rule that reads its lines from the database knows a line by a key, not by its row on screen.
        QString key_column, key;

        bool is_named() const { return !object.isEmpty() && !column.isEmpty(); }

        // A button of the window, by its caption, that the clerk is to press before what he tried:
        // "请先读卡!" puts the cursor on 读卡. A tick that he is to set is a column like any other, on the
        // row where ticking begins ("请先在列表里勾选要充值的卡!" on the first row's 选择).
        static Place button(const QString& caption) { return {.object = buttons, .column = caption}; }
        bool is_button() const { return object == buttons; }
        static constexpr auto buttons = "(buttons)";
    } place;

    explicit operator bool() const { return kind == Kind::done; }
};

inline Outcome done() {
    return {};
}

inline Outcome refusal(const QString& title, const QString& text, Icon icon = Icon::information) {
    return {.kind = Outcome::Kind::refused, .refusal = {title, text, icon}};
}

// A refusal of what the clerk entered into that field.
inline Outcome refusal_at(const Outcome::Place& place, const QString& title, const QString& text,
                          Icon icon = Icon::information) {
    return {.kind = Outcome::Kind::refused, .refusal = {title, text, icon}, .place = place};
}

inline Outcome silent_refusal() {
    return {.kind = Outcome::Kind::refused};
}

inline Outcome failure(const QString& reason) {
    return {.kind = Outcome::Kind::failed, .reason = reason};
}

inline Outcome failure_of_line(const QString& reason) {
    return {.kind = Outcome::Kind::failed, .reason = reason, .line_failed = true};
}

// For what has nothing to do with the action or its input.
inline Outcome failure_in_own_words(const QString& reason) {
    return {.kind = Outcome::Kind::failed, .reason = reason, .reason_says_all = true};
}

// The action was not run; `news` is of an earlier one, and `then` says what to do about this one.
inline Outcome not_run_for_news(const QString& news, const QString& then) {
    Outcome outcome = failure_in_own_words(news + then);
    outcome.news = news;
    return outcome;
}
