#pragma once

#include <gmock/gmock.h>

#include "host/documents/s_open.h"
#include "host/session/session.h"
#include "runtime/window/opening.h"
#include "tests/support/databases.h"
#include "tests/support/driver.h"

// Numbers and dates are compared by value, so "5000.00" and "2024-03-05" can stand for them.
using Rows = std::vector<Values>;

void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QStringList& texts, std::ostream* out);
void PrintTo(const Outcome& outcome, std::ostream* out);

// A desk in an office with empty books: a fresh database, the clerk 张三 (id "clerk", operator "0007")
// signed in as an administrator, and the clock stopped at 2024-03-05 14:07:09.
// A message that the test does not look at fails it, and so does a question or dialog that it did not expect.
class Office : public testing::TestWithParam<Backend> {
protected:
    Office();
    ~Office() override;

    // Opens a window without waiting for it, even a modal one.
    Screen open(const QString& class_name, std::any parameter = {});
    Screen open(std::unique_ptr<Window> window, std::any parameter = {});
    // Says how the next dialog is worked. One that `work` leaves open is closed afterwards.
    void on_dialog(const QString& class_name, std::function<void(Screen)> work);
    // Lets go of the windows that have been closed, for a test that opens thousands.
    void forget_closed_windows();
    // The window of that class that another has opened without waiting for it.
    Screen opened(const QString& class_name);
    // The text of the next print preview's pages, without white space.
    QString printed_by(const std::function<void()>& action);

    // The answer to the next question.
    void will_answer(Answer answer) { answers_.push_back(answer); }
    // The answer to the next question, and what the clerk types at once after it ('\t' is Tab, '\x16' is
    // Ctrl+V). The keys go where the cursor is once the program waits for them; a box that opens before
    // then takes them, and they are lost, as they are at a real desk.
    void will_answer_and_type(Answer answer, const QString& keys) {
        will_answer(answer);
        keys_after_answer_ = keys;
    }
    // What another desk does while the next question is open, before it is answered.
    void while_asked(std::function<void()> meanwhile) { meanwhile_ = std::move(meanwhile); }
    // The next box that only tells is closed with Esc.
    void will_dismiss_next_box() { dismisses_next_box_ = true; }
    // The answer to any question for which none is waiting.
    std::optional<Answer> standing_answer;
    void will_choose_file(const QString& path);
    // The texts of all boxes since the last call, joined by " | ".
    QString said();
    // The last box, with its title, icon and reason.
    const Message& last_message() const { return last_message_; }

    Rows rows(const QString& sql, const Values& arguments = {});
    void given(const QString& table, const Fields& fields) { db.insert(table, fields); }
    // Makes the nth statement from now fail; "begin" and "commit" count.
    void fail_statement(int n);
    // Makes the next statement that contains `fragment` fail.
    void fail_statement(const QString& fragment);

    ScratchDatabase scratch{GetParam(), ScratchDatabase::all_tables};
    Database db{scratch.location()};
    QTemporaryDir folder;

private:
    Answer answer(const Message& message);
    void type_on_the_way();
    void work_dialog(Window& dialog);

    std::vector<std::unique_ptr<Window>> windows_;
    std::deque<Answer> answers_;
    bool dismisses_next_box_ = false;
    std::function<void()> meanwhile_;
    QString keys_after_answer_;
    QString keys_on_the_way_;  // Typed after an answer, and not yet where the cursor is.
    std::deque<std::pair<QString, std::function<void(Screen)>>> dialogs_;
    QStringList unread_;
    Message last_message_;
};

// What a refusal over an empty list adds: where, under 基础资料维护, the list is filled. `what` names the
// list.
inline QString list_filled_in(const QString& place, const QString& what = {}) {
    return "\n" + what + "列表是空的：请先在 基础资料 → 基础资料维护 → " + place + " 里登记。";
}

// Runs each TEST_P of the suite once on SQLite and once on PostgreSQL.
#define ON_BOTH_DATABASES(Suite)                                      \
    INSTANTIATE_TEST_SUITE_P(                                         \
        , Suite, testing::Values(Backend::sqlite, Backend::postgres), \
        [](const auto& run) { return run.param == Backend::sqlite ? "sqlite" : "postgres"; })

// The text of a PDF file, as an independent reader sees it, without white space.
QString text_of_pdf(const QString& path);
