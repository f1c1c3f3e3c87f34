// A quick clerk types ahead of the program: the keys that leave his fingers before the box or the chooser
// that the last key brings has shown do what they would have done had he waited for each, in the order typed.

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "runtime/window/opening.h"
#include "schema/schema.h"
#include "tests/support/office.h"

namespace {

class KeysAhead : public Office {
protected:
    KeysAhead() { add_sample_data(db); }

    // As a quick hand's keys arrive: all at once, to whatever has the keyboard; typed at `time` by the window
    // system's clock, or now.
    static void type_into(QWidget&, const std::vector<QKeyCombination>& keys, quint64 time = 0) {
        type_ahead(keys, time);
    }

    // Runs `action` over real boxes and dialogs. The keys `ahead` reach the first as it shows, before the
    // clerk could have read it; each then gets the next of `answers` once he has read it. Typed `pace_ms`
    // apart, the first of them comes as the box shows and the others when it has been shown for longer than
    // it takes to read it, their times telling that the run of keys has not paused; each answer follows a
    // pause.
    static void with_keys_ahead(const std::vector<QKeyCombination>& ahead,
                                const std::vector<QKeyCombination>& answers,
                                const std::function<void()>& action, int pace_ms = 0) {
        const auto answering = std::exchange(answer_message, nullptr);
        QPointer<QWidget> seen;
        bool first = true;
        size_t next = 0;
        quint64 time = 0;
        QTimer watch;
        watch.callOnTimeout([&] {
            QWidget* const box = QApplication::activeModalWidget();
            if (!box || box == seen) return;
            if (first && !pace_ms) type_into(*box, ahead);
            if (first && pace_ms) time = keys_ahead::now();
            if (first && pace_ms && !ahead.empty()) {
                type_into(*box, {ahead.front()}, time);
                for (size_t key = 1; key < ahead.size(); ++key) {
                    time += pace_ms;
                    QTimer::singleShot(unseen_for_ms + 50, box,
                                       [box, key = ahead[key], time] { type_into(*box, {key}, time); });
                }
            }
            seen = box;
            first = false;
            if (next == answers.size()) return;
            const QKeyCombination answer = answers[next++];
            time += pace_ms ? unseen_for_ms + 100 : 0;
            QTimer::singleShot(unseen_for_ms + 100, box,
                               [box, answer, at = pace_ms ? time : 0] { type_into(*box, {answer}, at); });
        });
        watch.start(1);
        action();
        answer_message = answering;
        EXPECT_EQ(next, answers.size()) << "boxes left unanswered";
        settle_keys();
    }

    // Closed without saving, once the case is done.
    void close_unsaved(const Screen& form) {
        standing_answer = Answer::no;
        form.close();
        standing_answer.reset();
        said();
    }

    // What the clerk types once he has read the refusal replaces what it left selected in `refused`.
    void the_next_key_mends(const Screen& form, const DataWindow& refused) {
        QTest::keyClick(form.window().windowHandle(), Qt::Key_8);
        settle();
        EXPECT_EQ(refused.edit_text(), "8");
        close_unsaved(form);
    }
};
ON_BOTH_DATABASES(KeysAhead);

// Keys typed right after a press that a refusal answers, through 保存 or through 是 to the question at
// closing, land in the field where the cursor was as they were typed, before and however quickly the clerk
// answers the box: all at once, or at 80 ms a key, a run that goes on past the moment the box could be read.
// Only then does the refusal put the cursor into the field that it names, so that what he types after reading
// it mends that field.
TEST_P(KeysAhead, KeysTypedAheadOfARefusalLandWhereTheyWereTypedAndTheCursorThenGoesToTheRefusedField) {
    // A new expenditure with its fee item, and its amount where one is given.
    const auto new_expense = [&](const QString& price) {
        const Screen form = open("w_other_expenditure_main", s_open{.s_event = "ADD"});
        form.type("costitem", "年检费");
        if (!price.isEmpty()) form.type("price", price);
        return form;
    };
    const struct {
        const char* window;
        std::function<Screen()> start;  // and leaves the cursor in the field typed into
        const char* typed_in;           // the data object of that field
        const char* column;
        const char* before;      // what the clerk had typed there
        const char* refused_in;  // the data object that the refusal names
        int refused_row;
        const char* refused;
        const char* places = "";  // an amount's, as it shows once taken in
    } cases[] = {
        {"订单管理：修改",
         [&] {
             const QString order =
                 rows("select yw_code from vx_car_sendplan_main order by yw_code").front()[0].text();
             const Screen form =
                 open("w_car_plan_register", s_open{.s_event = open_mode::modify, .ywcode = order});
             form.type("totalmoney", "-100");
             return form;
         },
         "", "memo", "pg", "", 1, "totalmoney"},
        {"应收运费结算",
         [&] {
             const Screen form = open("w_finance_receivable_main2", s_open{.s_event = "ADD"});
             form.type("company", "东方旅行社");
             return form;
         },
         "", "memo", "pg", "dw_finance_receivable_detail", 1, "本次金额"},
        {"其他支出", [&] { return new_expense("10"); }, "", "memo", "pg", "", 1, "cp"},
        // An amount typed before the save, refused over another field, goes on as typed.
        {"其他支出, 金额", [&] { return new_expense(""); }, "", "price", "10", "", 1, "cp", ".00"},
        {"客户预收款", [&] { return open("w_car_cw_cus_ys"); }, "dw_car_cw_custom_ys", "bz", "pg",
         "dw_car_cw_custom_ys", 1, "kh_code"},
        {"采购入库", [&] { return open("w_car_boutique_cg_storage"); }, "dw_car_boutique_cg_storage_main",
         "selfno", "pg", "dw_car_boutique_cg_storage_main", 1, "supplier_name"},
    };
    enum class Way { save, closing };
    for (const auto& c : cases)
        for (const Way way : {Way::save, Way::closing})
            for (const int pace_ms : {0, 80}) {
                SCOPED_TRACE(std::string(c.window) + (way == Way::save ? ", 保存" : ", at closing") +
                             (pace_ms ? ", 80 ms a key" : ", at once"));
                const Screen form = c.start();
                const Cells typed = form.cells(c.typed_in);
                typed.key_in(1, c.column, c.before);
                if (way == Way::save)
                    with_keys_ahead(
                        {Qt::Key_7, Qt::Key_7}, {Qt::Key_Return}, [&] { form.click("保存"); }, pace_ms);
                else
                    with_keys_ahead(
                        {Qt::Key_5, Qt::Key_5}, {Qt::ALT | Qt::Key_Y, Qt::Key_Return}, [&] { form.close(); },
                        pace_ms);
                ASSERT_TRUE(form.is_open());
                const QString ahead = c.before + QString(way == Way::save ? "77" : "55");
                const DataWindow& refused = form.cells(c.refused_in).control();
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] {
                        return typed.control().edit_text() == ahead ||
                               typed.value(1, c.column).text() == ahead + c.places;
                    },
                    3000));
                QTest::qWait(100);
                EXPECT_TRUE(typed.control().edit_text() == ahead ||
                            typed.value(1, c.column).text() == ahead + c.places)
                    << typed.control().edit_text().toStdString() << " / "
                    << typed.value(1, c.column).text().toStdString();
                EXPECT_EQ(refused.current_row(), c.refused_row);
                EXPECT_EQ(refused.item(refused.current_item()).name, c.refused);
                // What the clerk types once he has read the refusal mends the field that it names.
                the_next_key_mends(form, refused);
            }
}

// Where the refusal names the very field or cell being typed in, whatever its kind (a date in its picker or
// in a cell, an amount, a text, a drop-down, a grid's cell), the keys typed ahead of its box belong to the
// refused typing: they go on after what the clerk had typed, also where the refusal took the amount back, and
// all of it is then selected for him to type anew. None of them is lost, and none is taken in as the value.
TEST_P(KeysAhead, KeysTypedAheadOfARefusalOfTheFieldTypedInNeverFillIt) {
    const auto new_receipt = [&] {
        const Screen form = open("w_finance_receivable_main2", s_open{.s_event = "ADD"});
        form.type("company", "东方旅行社");
        return form;
    };
    // The notes that show beside a line what remains open after it.
    const auto plain_note = [&](const char* window, const char* party, const char* ticked_in = nullptr) {
        return [=, this] {
            const Screen form = open(window, s_open{.s_event = "ADD"});
            form.type("company", party);
            if (ticked_in) form.cells(ticked_in).click(1, "sk");
            return form;
        };
    };
    const auto opened = [&](const char* window) { return [this, window] { return open(window); }; };
    const auto added = [&](const char* window) {
        return [this, window] { return open(window, s_open{.s_event = "ADD"}); };
    };
    const struct {
        const char* window;
        std::function<Screen()> start;
        const char* typed_in;  // the data object; the first shown where none is named
        const char* column;
        const char* typed;
        const char* then_shows;  // once the keys ahead have gone in, selected
        std::vector<QKeyCombination> ahead = {Qt::Key_1, Qt::Key_2};
        // A figure of the line worked out from the value, which follows only what the row holds.
        const char* figure = nullptr;
    } cases[] = {
        // Paid past the bill's open amount: taken back to nothing paid, and the cell shows what was typed.
        {"应收运费结算, 本次金额 past the bill", new_receipt, "dw_finance_receivable_detail", "本次金额",
         "99999", "9999912"},
        // A Tab among them leaves nothing taken in: the cell that refused keeps the keys after it too.
        {"应收运费结算, 本次金额 past the bill, Tab among the keys ahead",
         new_receipt,
         "dw_finance_receivable_detail",
         "本次金额",
         "99999",
         "9999912",
         {Qt::Key_1, Qt::Key_Tab, Qt::Key_2}},
        {"应收运费结算：新增, 本次收款金额 past the bill",
         plain_note("w_finance_receivable_main", "东方旅行社"),
         "dw_finance_receivable_detail",
         "本次金额",
         "99999",
         "9999912",
         {Qt::Key_1, Qt::Key_2},
         "open_after"},
        {"应付加油结算, 付款金额 past the bill",
         plain_note("w_gas_payable_main", "城北加油站", "dw_gas_payable_detail"),
         "dw_gas_payable_detail",
         "付款金额",
         "99999",
         "9999912",
         {Qt::Key_1, Qt::Key_2},
         "open_after"},
        {"客户预收款, no such 客户编号", opened("w_car_cw_cus_ys"), "dw_car_cw_custom_ys", "kh_code", "K99",
         "K9912"},
        // A date picker over a form's field, and a date typed into a cell.
        {"客户费用登记, 付款日期",
         opened("w_car_cw_cus_fy"),
         "",
         "fk_date",
         "2026-12-",
         "2026-12-31",
         {Qt::Key_3, Qt::Key_1}},
        {"客户预收款, 付款日期",
         opened("w_car_cw_cus_ys"),
         "dw_car_cw_custom_ys",
         "fk_date",
         "2026-12-",
         "2026-12-31",
         {Qt::Key_3, Qt::Key_1}},
        {"应付费用, 付款日期",
         opened("w_car_cw_bus_fy"),
         "",
         "fk_date",
         "2026-12-",
         "2026-12-31",
         {Qt::Key_3, Qt::Key_1}},
        {"司机信息设置, 生日",
         added("w_main_ba_user_info"),
         "",
         "birthday",
         "2026-12-",
         "2026-12-31",
         {Qt::Key_3, Qt::Key_1}},
        {"采购入库, 入库日期",
         opened("w_car_boutique_cg_storage"),
         "dw_car_boutique_cg_storage_main",
         "yw_date",
         "2026-12-",
         "2026-12-31",
         {Qt::Key_3, Qt::Key_1}},
        // An amount that is no number, in a form's field and in a grid's cell, and a drop-down's text that
        // its list does not hold.
        {"采购入库, 装卸费", opened("w_car_boutique_cg_storage"), "dw_car_boutique_cg_storage_main", "装卸费",
         "5a", "5a12"},
        {"采购入库, 重量", opened("w_car_boutique_cg_storage"), "dw_car_boutique_cg_storage_detail", "by_4",
         "5a", "5a12"},
        {"采购入库, 仓库", opened("w_car_boutique_cg_storage"), "dw_car_boutique_cg_storage_detail", "stock",
         "良渚", "良渚12"},
    };
    for (const auto& c : cases)
        for (const int pace_ms : {0, 13, 80}) {
            SCOPED_TRACE(std::string(c.window) +
                         (pace_ms ? ", " + std::to_string(pace_ms) + " ms a key" : ", at once"));
            const Screen form = c.start();
            const Cells typed = form.cells(c.typed_in);
            const DataWindow& control = typed.control();
            // What the field shows, what of it is selected, and what its row holds.
            const auto shown = [&] {
                auto* const line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                EXPECT_TRUE(line && control.isAncestorOf(line)) << "the cursor is not in the field";
                return line && control.isAncestorOf(line)
                           ? std::tuple(line->text(), line->selectedText(), typed.value(1, c.column).text(),
                                        typed.value(1, c.figure ? c.figure : c.column).text())
                           : std::tuple(QString(), QString(), QString(), QString());
            };
            const auto press_save = [&](const std::vector<QKeyCombination>& ahead) {
                typed.key_in(1, c.column, c.typed);
                with_keys_ahead(
                    ahead, {Qt::Key_Return}, [&] { form.click("保存"); }, pace_ms);
                settle();
                QTest::qWait(200);
                EXPECT_EQ(control.item(control.current_item()).name, QString(c.column));
                return shown();
            };
            // Without keys typed ahead, what the refusal leaves in the field is selected.
            const auto waited = press_save({});
            EXPECT_EQ(std::get<1>(waited), std::get<0>(waited));
            said();
            const auto ahead = press_save(c.ahead);
            said();
            // The value stays as the refusal left it.
            EXPECT_EQ(ahead, std::tuple(QString(c.then_shows), QString(c.then_shows), std::get<2>(waited),
                                        std::get<3>(waited)));
            // What the clerk types once he has read the refusal replaces it.
            QTest::keyClick(form.window().windowHandle(), Qt::Key_8);
            settle();
            EXPECT_EQ(std::get<0>(shown()), "8");
            close_unsaved(form);
        }
}

// A cell being edited when a box comes goes on after it as a one-line field does: the keys typed at once
// after the save, whose audit question the clerk answers 否, join what he had typed there, at the caret.
TEST_P(KeysAhead, ACellBeingEditedGoesOnAfterABox) {
    const Screen form = open("w_car_cw_cus_ys");
    form.type("kh_code", "K001");
    const Cells lines = form.cells("dw_car_cw_custom_fy_detail2");
    const struct {
        const char* column;
        const char* before;
        std::vector<QKeyCombination> ahead;
        const char* after;
    } cases[] = {
        {"customerfree", "50", {Qt::Key_0}, "500"},
        {"memo", "77q", {Qt::Key_8, Qt::Key_8}, "77q88"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        lines.key_in(1, c.column, c.before);
        with_keys_ahead(c.ahead, {Qt::Key_N}, [&] { form.press(Qt::Key_3, Qt::AltModifier); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return lines.control().edit_text() == c.after; }, 3000));
        EXPECT_EQ(lines.control().edit_text(), c.after);
        EXPECT_EQ(lines.control().item(lines.control().current_item()).name, c.column);
    }
}

// F4 and the keys after it typed at once: they go to the chooser once it shows, every ↓ counted, and pick the
// row that they would have picked had the clerk waited for it. A value chosen leaves the caret after it,
// whether from a chooser or from a list that drops down in a field or a cell, by Enter or by a click: the key
// typed next goes on after it as after his own typing, even one typed ahead of a box that the choice brings.
// Leaving the field then takes that text in, or refuses it, as it would what he typed.
TEST_P(KeysAhead, KeysAfterF4GoToTheChooserAndTheValueChosenLeavesTheCaretAfterIt) {
    const struct {
        const char* window;
        const char* cells = "";  // the data object; the first shown where none is named
        const char* column;
        std::vector<QKeyCombination> keys;   // typed at once into the field
        std::vector<QKeyCombination> ahead;  // typed at once into the chooser or box as it shows
        std::vector<QKeyCombination> answers;
        int clicked = -1;  // the entry of the dropped list that is clicked then, from 0; or none
        std::vector<QKeyCombination> then;  // once the value is chosen
        const char* chosen;
        // What the field shows once "9" is typed: none where the pick goes on to the next field, as Enter
        // does.
        const char* after = nullptr;
        const char* on_leaving = "";  // the refusal; none where what was typed is taken in
    } cases[] = {
        {.window = "w_other_expenditure_main",
         .column = "cp",
         .keys = {Qt::Key_F4},
         .ahead = {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return},
         .then = {Qt::Key_9},
         .chosen = "浙A10003",
         .after = "浙A100039"},
        {.window = "w_car_cw_cus_ys",
         .column = "kh_code",
         .keys = {Qt::Key_F4},
         .ahead = {Qt::Key_Down, Qt::Key_Return},
         .chosen = "K002"},
        // The fleet's unaudited note is told as it is chosen; the "9" typed at once comes ahead of that box.
        {.window = "w_finance_payable_main",
         .column = "company",
         .keys = {Qt::Key_F4, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return},
         .ahead = {Qt::Key_9},
         .answers = {Qt::Key_Return},
         .chosen = "第二车队",
         .after = "第二车队9",
         .on_leaving = "所属车队：请从列表中选择"},
        {.window = "w_car_boutique_cg_storage",
         .cells = "dw_car_boutique_cg_storage_detail",
         .column = "stock",
         .keys = {Qt::Key_F4, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return, Qt::Key_9},
         .chosen = "良渚二号库",
         .after = "良渚二号库9",
         .on_leaving = "仓库：请从列表中选择"},
        {.window = "w_car_boutique_cg_storage",
         .cells = "dw_car_boutique_cg_storage_detail",
         .column = "pjmc",
         .keys = {Qt::ALT | Qt::Key_Down},
         .clicked = 1,
         .then = {Qt::Key_9},
         .chosen = "粉煤灰",
         .after = "粉煤灰9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + ", " + c.column);
        const Screen form = open(c.window, s_open{.s_event = "ADD"});
        const Cells cells = form.cells(c.cells);
        cells.click(1, c.column);
        // The chooser as it shows at a desk, with its own keys.
        const auto working = std::exchange(work_response_window, nullptr);
        with_keys_ahead(c.ahead, c.answers, [&] {
            type_into(form.window(), c.keys);
            settle_keys();
        });
        work_response_window = working;
        if (c.clicked >= 0) {
            auto* const list = form.window().findChild<QListWidget*>();
            ASSERT_TRUE(list && list->isVisible());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(c.clicked)).center());
            settle();
        }
        DataWindow& control = cells.control();
        EXPECT_EQ(cells.value(1, c.column).text(), c.chosen);
        if (!c.after) continue;
        for (const QKeyCombination key : c.then) QTest::keyClick(form.window().windowHandle(), key.key());
        settle();
        EXPECT_EQ(control.edit_text(), c.after);
        said();
        form.press(Qt::Key_Tab);
        EXPECT_EQ(said(), c.on_leaving);
        EXPECT_EQ(cells.value(1, c.column).text(), QString(c.on_leaving).isEmpty() ? c.after : c.chosen);
        form.press(Qt::Key_Escape);
        close_unsaved(form);
    }
}

// Windows that take their time to show, as at their first opening on a busy desk.
class SlowToShow : public QObject {
public:
    SlowToShow() { qApp->installEventFilter(this); }

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow() &&
            !static_cast<QWidget*>(watched)->windowFlags().testFlag(Qt::ToolTip))
            QThread::msleep(120);
        return false;
    }
};

// Keys typed at once go one by one, each to the window and field that the keys before it have left in front,
// once that window has the keyboard, whatever those keys opened or closed and however long it took to show:
// two choosers in a row, drop-downs between them, a chooser and the box that its choice brings, a menu
// closed before a chooser, a window opened by a key and typed into at once, a click made among them. Each
// picks what the same keys pick typed slowly, and no key is lost or doubled.
TEST_P(KeysAhead, KeysTypedAtOnceGoWhereTheKeysBeforeThemLeftTheCursorHoweverSlowlyWindowsShow) {
    using K = QKeyCombination;
    const K f4(Qt::Key_F4), down(Qt::Key_Down), enter(Qt::Key_Return), tab(Qt::Key_Tab);
    const struct {
        const char* what;
        const char* window;
        const char* column;  // of the first data window, where the cursor starts
        std::vector<K> keys;
        std::vector<K> answers;  // to the boxes that come, once each has been read
        std::vector<std::pair<const char*, const char*>> then;  // what the first data window's row holds then
        const char* clicked = nullptr;  // the field clicked at once after the keys, where one is
        std::vector<K> after_click = {};
    } cases[] = {
        {"two choosers in a row",
         "w_car_boutique_cg_storage",
         "supplier_name",
         {f4, down, down, enter, tab, f4, down, enter, tab},
         {},
         {{"supplier_code", "K003"}, {"supplier_name", "钱江实验中学"}, {"carno", "浙A10002"}}},
        {"drop-downs and choosers after fields passed by",
         "w_car_boutique_xs_storage",
         "yw_date",
         {tab, tab, tab, f4, enter, tab, f4, down, enter, tab, f4, down, enter},
         {},
         {{"supplier_code", "K001"}, {"carno", "浙A10002"}, {"drivername", "张伟"}}},
        {"a chooser and the box that its choice brings",
         "w_finance_payable_main",
         "company",
         {f4, down, down, enter, K(Qt::Key_9)},
         {enter},
         {{"company", "第二车队"}}},
        {"a menu closed before a chooser",
         "w_other_expenditure_main",
         "cp",
         {Qt::SHIFT | Qt::Key_F10, K(Qt::Key_Escape), f4, down, down, enter, tab},
         {},
         {{"cp", "浙A10003"}}},
        {"a click among the keys",
         "w_car_boutique_cg_storage",
         "memo",
         {K(Qt::Key_A), K(Qt::Key_B), K(Qt::Key_C)},
         {},
         {{"memo", "abc"}, {"selfno", "xyz"}},
         "selfno",
         {K(Qt::Key_X), K(Qt::Key_Y), K(Qt::Key_Z), tab}},
        {"a click among the keys after a chooser",
         "w_car_boutique_cg_storage",
         "supplier_name",
         {f4, down, down, enter},
         {},
         {{"supplier_code", "K003"}, {"supplier_name", "钱江实验中学"}, {"selfno", "x"}},
         "selfno",
         {K(Qt::Key_X), tab}},
    };
    const SlowToShow slow;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Screen form = open(c.window, s_open{.s_event = "ADD"});
        const Cells cells = form.cells();
        cells.click(1, c.column);
        const auto working = std::exchange(work_response_window, nullptr);
        with_keys_ahead({}, c.answers, [&] {
            type_ahead(c.keys);
            // Made as the keys before it are still on their way.
            if (c.clicked) cells.click(1, c.clicked);
            type_ahead(c.after_click);
            settle_keys();
        });
        work_response_window = working;
        for (const auto& [column, value] : c.then) EXPECT_EQ(cells.value(1, column).text(), value) << column;
        close_unsaved(form);
    }
}

// A key typed at once after the key that opens a window goes into it once, however long it takes to show.
TEST_P(KeysAhead, KeysTypedAtOnceAfterTheKeyThatOpensAWindowGoIntoItOnce) {
    const SlowToShow slow;
    const Screen list = open("w_main_ba_user");
    QString typed;
    QTimer watch;
    watch.callOnTimeout([&] {
        auto* const dialog = dynamic_cast<Window*>(QApplication::activeModalWidget());
        if (!dialog || keys_ahead::busy()) return;
        watch.stop();
        if (auto* line = qobject_cast<QLineEdit*>(dialog->focusWidget())) typed = line->text();
        standing_answer = Answer::no;
        dialog->close();
    });
    watch.start(20);
    const auto working = std::exchange(work_response_window, nullptr);
    type_ahead({Qt::ALT | Qt::Key_A, QKeyCombination(Qt::Key_W), QKeyCombination(Qt::Key_A),
                QKeyCombination(Qt::Key_N), QKeyCombination(Qt::Key_G)});
    settle_keys();
    work_response_window = working;
    standing_answer.reset();
    EXPECT_EQ(typed, "wang");
    said();
}

}  // namespace
