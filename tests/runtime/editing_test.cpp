/*
 * Drives a DataWindow by clicks and keys and checks which edit events fire, what is stored and
 * where the cursor ends up. Editor writes each event into a log that events() hands out and
 * empties, so an expectation covers only what happened since the previous call. Its two verdict
 * fields are read when an event fires, so a test sets them after opening the window and before
 * typing. The Screen takes ownership of the Editor, and the fixture keeps a plain pointer that the
 * next open_editor replaces.
 */
#include <QCheckBox>
#include <QListWidget>

#include "tests/support/office.h"

namespace {

// One data window and a button, with every editing event written down.
class Editor : public Window {
public:
    explicit Editor(const QString& data_object)
        : Window(Kind::response, "测试"), cards(make<DataWindow>(data_object)) {
        setLayout(side_by_side({&cards, &make_button("动作", [this] { log << "action"; })}));
        cards.on_editchanged = [this](const Edit& edit) { log << "typed " + edit.text; };
        // The row still holds the old value at this point, so 12.5 typed over 1 logs "changed 12.5
        // over 1.00". accept_text is called from inside the handler on purpose: the expected logs
        // hold one "changed", so the nested call must not raise the event again.
        cards.on_itemchanged = [this](const Edit& edit) {
            log << "changed " + edit.text + " over " + edit.row[edit.column].text();
            cards.accept_text();
            // The lambda copies edit, because the parameter is a reference that may be gone when
            // the posted script runs. By then the new value is stored, hence "posted 12.50".
            post_script(*this, [=, this] { log << "posted " + edit.row[edit.column].text(); });
            return verdict;
        };
        cards.on_itemerror = [this](const Edit& edit) {
            log << "error " + edit.text;
            return error_verdict;
        };
        cards.retrieve();
    }

    QString events() { return std::exchange(log, {}).join(", "); }
    QString cursor() const {
        return QString("%1 %2").arg(cards.current_row()).arg(cards.item(cards.current_item()).name);
    }

    DataWindow& cards;
    QStringList log;
    Verdict verdict = Verdict::accept;
    ErrorVerdict error_verdict = ErrorVerdict::refuse_with_message;
};

class Editing : public Office {
protected:
    // Both rows exist before a window opens, so that the retrieve() in Editor's constructor finds
    // them. Tests count on row 1 having price 1 and on row 2 being the LOCKED one.
    Editing() {
        given("ba_car_fuel_card_info", {{"fuel_card", "A"}, {"price", 1}});
        given("ba_car_fuel_card_info", {{"fuel_card", "LOCKED"}, {"price", 2}});
    }

    Screen open_editor(const QString& data_object) {
        auto window = std::make_unique<Editor>(data_object);
        // The pointer has to be taken before the move, which leaves window empty.
        editor = window.get();
        return open(std::move(window));
    }

    Editor* editor = nullptr;
};
ON_BOTH_DATABASES(Editing);

TEST_P(Editing, EventsComeInOrderAndAButtonAcceptsFirst) {
    for (const char* data_object : {"dw_test_cards", "dw_test_card_form"}) {
        auto screen = open_editor(data_object);
        screen.cells().key_in(1, "price", "12.");
        // Setting another column in the middle of typing must not disturb the open edit: the next
        // key still gives "typed 12.5".
        editor->cards.current().set("memo", "set meanwhile");
        screen.keys("5");
        // Typed text is not stored until it is accepted, so the row keeps 1 here.
        EXPECT_EQ(screen.value("price"), 1);
        screen.click("动作");
        EXPECT_EQ(editor->events(),
                  "typed 1, typed 12, typed 12., typed 12.5, changed 12.5 over 1.00, posted 12.50, action");

        // A click on the check box changes the value at once, with no "typed" event; the old value
        // was null and logs as nothing.
        screen.cells().click(1, "有效");
        EXPECT_EQ(editor->events(), "changed Y over , posted Y");
    }
}

TEST_P(Editing, TheHandlersAnswersDecideWhatIsStoredAndWhereTheCursorGoes) {
    // Columns: text typed, answer of itemchanged, answer of itemerror, price stored afterwards,
    // cursor, message shown. With Verdict::refuse the error verdict settles the outcome: the same
    // 5 is held in the field, stored, or dropped while the cursor moves on to memo. Empty text is
    // valid and stores null.
    const std::tuple<const char*, Verdict, ErrorVerdict, Value, const char*, const char*> cases[] = {
        {"5", Verdict::discard, {}, 1, "1 memo", ""},
        {"5", Verdict::take_back, {}, 1, "1 price", ""},
        {"5", Verdict::refuse, ErrorVerdict::refuse, 1, "1 price", ""},
        {"5", Verdict::refuse, ErrorVerdict::accept, 5, "1 memo", ""},
        {"5", Verdict::refuse, ErrorVerdict::discard, 1, "1 memo", ""},
        {"5x", Verdict::accept, ErrorVerdict::refuse_with_message, 1, "1 price", "余额：请输入正确的数字"},
        {"999999999999", Verdict::accept, ErrorVerdict::refuse_with_message, 1, "1 price",
         "余额：数字太大，最多只能输入 99,999,999,999.99"},
        {"", Verdict::accept, {}, null, "1 memo", ""},
    };
    for (const auto& [text, verdict, error_verdict, stored, cursor, message] : cases) {
        auto screen = open_editor("dw_test_cards");
        editor->verdict = verdict;
        editor->error_verdict = error_verdict;
        screen.type("price", text);
        EXPECT_EQ(screen.value("price"), stored) << text;
        EXPECT_EQ(editor->cursor(), cursor) << text;
        EXPECT_EQ(said(), message);
    }
}

TEST_P(Editing, RefusedTextHoldsUpButtonsAndOtherRowsUntilEscape) {
    auto screen = open_editor("dw_test_cards");
    editor->error_verdict = ErrorVerdict::refuse;
    screen.cells().key_in(1, "price", "x");
    screen.click("动作");
    screen.cells().click(2, "fuel_card");
    // The button and the click on row 2 each try to accept "x" and each raise one error. Neither
    // goes through, so there is no "action".
    EXPECT_EQ(editor->events(), "typed x, error x, error x");
    EXPECT_EQ(editor->cursor(), "1 price");
    // Escape puts the stored value back into the field, which counts as typing ("typed 1.00");
    // after that nothing is left to accept and the button runs.
    screen.press(Qt::Key_Escape);
    screen.click("动作");
    EXPECT_EQ(editor->events(), "typed 1.00, action");
}

TEST_P(Editing, TheInputMethodsUnfinishedTextRaisesNothing) {
    auto screen = open_editor("dw_test_cards");
    screen.cells().click(1, "memo");
    // The event carries preedit text only and no commit string, so the field has received nothing
    // yet.
    QInputMethodEvent composing("xianjin", {});
    QApplication::sendEvent(editor->focusWidget(), &composing);
    EXPECT_EQ(editor->events(), "");
    screen.keys("现");
    EXPECT_EQ(editor->events(), "typed 现");
}

TEST_P(Editing, TypingGoesOnWhereTheCursorStoodBeforeAButtonWasPressed) {
    for (const char* data_object : {"dw_test_cards", "dw_test_card_form"}) {
        for (const char* text : {"现金", "cash"}) {
            auto screen = open_editor(data_object);
            screen.cells().click(1, "memo");
            screen.click("动作");
            screen.keys(text);
            // The second click accepts the typed text, so that value() can see it.
            screen.click("动作");
            EXPECT_EQ(screen.value("memo"), text) << data_object;
        }
    }
}

TEST_P(Editing, EnterFollowsTheTabOrderAndSkipsWhatCannotBeEdited) {
    // Presses Enter the given number of times and lists the cursor after each press.
    const auto path = [&](const Screen& screen, int steps) {
        QStringList stops;
        while (steps-- > 0) {
            screen.press(Qt::Key_Return);
            stops << editor->cursor();
        }
        return stops.join(", ");
    };
    auto grid = open_editor("dw_test_cards");
    grid.cells().click(1, "issued");
    // From the last column of row 1, Enter wraps to row 2 and passes over the price of the LOCKED
    // row.
    EXPECT_EQ(path(grid, 2), "2 fuel_card, 2 memo");

    auto form = open_editor("dw_test_card_form");
    EXPECT_EQ(editor->cursor(), "1 price");
    EXPECT_EQ(path(form, 2), "1 fuel_card, 1 有效");
    // The clerk sees which box Space would tick.
    auto& box = *editor->findChild<QCheckBox*>("有效");
    // Taken while the box has the cursor and is unticked. Two presses of Space bring it back to
    // unticked, so after Backtab the picture can differ only by the cursor's mark.
    const QImage current = box.grab().toImage();
    form.press(Qt::Key_Space);
    EXPECT_EQ(form.value("有效"), "Y");
    form.press(Qt::Key_Space);
    EXPECT_EQ(form.value("有效"), "N");
    form.press(Qt::Key_Backtab);
    EXPECT_NE(box.grab().toImage(), current);
    form.press(Qt::Key_Tab);
    EXPECT_EQ(box.grab().toImage(), current);
    form.press(Qt::Key_Space);
    EXPECT_FALSE(form.cells().can_edit(1, "issued"));
    // From the check box two Enters end on a push button, not in issued, which cannot be edited.
    path(form, 2);
    EXPECT_TRUE(qobject_cast<QPushButton*>(editor->focusWidget()));
}

TEST_P(Editing, ADropDownShrinksToWhatIsTypedAndIsPickedByKeyboard) {
    for (const char* word : {"现金", "Bank 转账", "转账支票"})
        given("ba_car_word_list", {{"kind", "pay"}, {"word", word}});
    auto screen = open_editor("dw_test_cards");
    screen.cells().key_in(1, "memo", "转账");
    // The text is looked for anywhere in a word: "转账" finds both "Bank 转账" and "转账支票". The next
    // search shows that case does not matter.
    EXPECT_EQ(editor->findChild<QListWidget*>()->count(), 2);
    screen.cells().key_in(1, "memo", "bANK");
    screen.press(Qt::Key_Down);
    // This Enter is used up by the list, which is why the cursor stays on memo.
    screen.press(Qt::Key_Return);
    EXPECT_EQ(screen.cells().value(1, "memo"), "Bank 转账");
    EXPECT_EQ(editor->cursor(), "1 memo");
    EXPECT_THAT(editor->events().toStdString(),
                testing::EndsWith("changed Bank 转账 over , posted Bank 转账"));

    // An emptied field has nothing to look for; the first F4 opens the whole list, and the next closes it.
    auto* list = editor->findChild<QListWidget*>();
    screen.cells().key_in(1, "memo", "x");
    screen.press(Qt::Key_Backspace);
    EXPECT_FALSE(list->isVisible());
    screen.press(Qt::Key_F4);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 3);
    screen.press(Qt::Key_F4);
    EXPECT_FALSE(list->isVisible());
    screen.press(Qt::Key_Escape);
}

// In a form ↓ and ↑ lead to no other row: on a closed list they open it and step through it, so that the
// keys choose an entry instead of going nowhere. In a grid ↓ goes on to the next row.
TEST_P(Editing, ArrowsOnAClosedDropDownStepThroughItInAFormAndMoveTheRowInAGrid) {
    for (const char* word : {"现金", "转账支票"})
        given("ba_car_word_list", {{"kind", "pay"}, {"word", word}});
    // Columns: data object, keys pressed, whether the list is still open, cursor, memo stored. The
    // first arrow only opens the list on its first entry, so Down, Down, Enter picks the second
    // word and Up, Enter the first.
    const std::tuple<const char*, std::vector<Qt::Key>, bool, const char*, Value> cases[] = {
        {"dw_test_card_form", {Qt::Key_Down}, true, "1 memo", null},
        {"dw_test_card_form", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, false, "1 memo", "转账支票"},
        {"dw_test_card_form", {Qt::Key_Up, Qt::Key_Return}, false, "1 memo", "现金"},
        {"dw_test_cards", {Qt::Key_Down}, false, "2 memo", null},
    };
    for (const auto& [data_object, keys, shows_list, cursor, picked] : cases) {
        SCOPED_TRACE(QString("%1, %2 keys").arg(data_object).arg(keys.size()).toStdString());
        auto screen = open_editor(data_object);
        screen.cells().click(1, "memo");
        for (const Qt::Key key : keys) screen.press(key);
        const auto* list = editor->findChild<QListWidget*>();
        // A grid may not have created a list at all, so a null pointer counts as hidden.
        EXPECT_EQ(list && list->isVisible(), shows_list);
        if (shows_list && list) {
            EXPECT_EQ(list->currentItem()->text(), "现金");
        }
        EXPECT_EQ(editor->cursor(), cursor);
        EXPECT_EQ(screen.cells().value(1, "memo"), picked);
        screen.press(Qt::Key_Escape);
    }
}

}  // namespace
