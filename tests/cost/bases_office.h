/*
 * Gives tests of the window base classes a small working document, a fixture that opens it over
 * three stored rows, and a mouse that moves and clicks inside it. FuelSlip stacks a header over a
 * WatchedLines control, which records its change events and returns the verdicts a test has set.
 * The fixture stores the rows first, because the slip reads them as it opens.
 */
#pragma once

#include <QTest>

#include "cost/bases/datawin_base.h"
#include "cost/bases/window_ancestors.h"
#include "tests/support/office.h"

// A u_dw that notes its events, and answers the two checks as a test tells it to.
class WatchedLines : public cost::u_dw {
public:
    WatchedLines() : u_dw("dw_test_slip_lines") {}

    // Hands over the events and empties the list, so the next call returns only what came later.
    QStringList heard() { return std::exchange(events_, {}); }
    Verdict system_answer = Verdict::accept, user_answer = Verdict::accept;
    std::optional<cost::st_position_for_help_window> help;

private:
    void note(const QString& event, const Edit& edit) {
        events_ << event + ' ' + edit.row[edit.column].text();
    }

    // Noted before the answer is given, so a rejected edit is recorded too.
    Verdict itemchanged_system(const Edit& edit) override { return note("system", edit), system_answer; }
    Verdict itemchanged_user(const Edit& edit) override {
        note("user", edit);
        // Accepting the text again from inside the handler has to succeed while the edit is still
        // being judged.
        EXPECT_TRUE(accept_text());
        return user_answer;
    }
    void postmodify_system(const Edit& edit) override { note("post_system", edit); }
    void postmodify_user(const Edit& edit) override { note("post_user", edit); }
    void popup_help_window(const cost::st_position_for_help_window& position) override { help = position; }

    QStringList events_;
};

// A small document: a header, and the office's fuel rows as its lines.
class FuelSlip : public cost::w_public_window_new {
public:
    FuelSlip() : w_public_window_new("加油单") {
        // The controls below already exist here, since member initialisers run before the
        // constructor's body.
        dw_button.of_add("save.bmp", "保存", "ue_save");
        dw_button.of_add("print.bmp", "打印", "ue_print");
        dw_button.of_add("exit.bmp", "关闭", "ue_close");
        body.addWidget(&dw_1);
        body.addWidget(&dw_2, 1);
    }

    using w_public_window_new::inv_resize;
    cost::u_dw& dw_1 = make<cost::u_dw>("dw_test_slip");
    WatchedLines& dw_2 = make<WatchedLines>();

private:
    void open() override {
        w_public_window_new::open();
        dw_1.insert_row().set({{"yw_code", "JY2403050001"}, {"yw_date", "2024-03-05"}, {"human", gs_user}});
        dw_2.retrieve();
    }
    bool ue_save() override {
        // Writes only the lines; the header row is made up in open() and is not saved.
        return bool(sqlca().transact([&] { return dw_2.write_changes(), done(); }));
    }
    void ue_close() override { close(); }
};

// The slip is open, with three lines.
class BasesOffice : public Office {
protected:
    // The stations are stored out of alphabetical order and one has no price, so sorting and nulls
    // both have something to show.
    FuelSlip* slip_with_lines() {
        given("vx_car_gas_register", {{"gas_station", "B 城东"}, {"price", "1.10"}});
        given("vx_car_gas_register", {{"gas_station", "C 江北"}});
        given("vx_car_gas_register", {{"gas_station", "A 南站"}, {"price", "2.25"}});
        return new FuelSlip;
    }

    // Members are initialised in the order declared, which this relies on: slip is made, screen
    // takes ownership of it, and the rest refer into it. Do not reorder them, or use slip once the
    // window is gone.
    FuelSlip& slip = *slip_with_lines();
    Screen screen = open(std::unique_ptr<Window>(&slip));
    WatchedLines& dw = slip.dw_2;
    Cells header{slip.dw_1}, lines{dw};
};

// The mouse, one step at a time, through the window system's side of Qt.
class Mouse {
public:
    explicit Mouse(QWidget& control) : control_(control) {}

    Mouse& to(QPoint position) {
        // Kept in window coordinates for the press and release that follow. Without a move first,
        // they land at the window's origin.
        at_ = control_.mapTo(control_.window(), position);
        // Moves the real cursor as well, for code that asks where it is instead of reading the
        // event.
        QCursor::setPos(control_.mapToGlobal(position));
        // The native window handle is null until the window has been created, so open the window
        // first.
        QTest::mouseMove(control_.window()->windowHandle(), at_);
        settle();
        return *this;
    }
    Mouse& press() { return button(QTest::MousePress); }
    Mouse& release() { return button(QTest::MouseRelease); }
    Mouse& click() { return press().release(); }

private:
    Mouse& button(QTest::MouseAction action) {
        QTest::mouseEvent(action, control_.window()->windowHandle(), Qt::LeftButton, {}, at_);
        settle();
        return *this;
    }

    QWidget& control_;
    QPoint at_;
};
