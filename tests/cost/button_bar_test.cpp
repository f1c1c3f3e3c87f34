/*
 * Drives a toolbar with simulated mouse moves and reads the outcome from pixels of a grabbed
 * image, from item properties through `describe`, and from the button names collected in
 * `pressed`. The fixture shows and activates the window first, then parks the pointer on an empty
 * part of the bar, so a test starts with flat buttons.
 */
#include "cost/bases/datawin_control.h"
#include "tests/cost/bases_office.h"

namespace {

constexpr QPoint on_save{40, 48}, on_print{110, 20}, on_nothing{160, 10};

class ButtonBar : public testing::Test {
protected:
    ButtonBar() {
        (new QVBoxLayout(&frame))->addWidget(&bar, 0, Qt::AlignTop);
        frame.resize(400, 200);
        EXPECT_TRUE(bar.isHidden());
        bar.show();
        frame.show();
        activate(frame);
        bar.on_buttonpressed = [this](const QString& name) { pressed << name; };
        mouse.to(on_nothing);
    }

    // Judged by the colours on the left and bottom edges of the button that begins at `x`.
    QString look_at(int x) {
        const QImage image = bar.grab().toImage();
        const QColor left = image.pixelColor(x, 30), bottom = image.pixelColor(x + 30, 62),
                     grey(128, 128, 128);
        // White on the left with grey below is a raised edge, and the reverse a lowered one. Equal
        // colours mean that no edge is drawn at either point.
        if (left == Qt::white && bottom == grey) return "raised";
        if (left == grey && bottom == Qt::white) return "lowered";
        return left == bottom ? "flat" : "?";
    }
    QString looks() { return look_at(8) + ' ' + look_at(80); }

    cost::win_main_base frame;
    // Declared after its parent `frame`, so it is destroyed first and detaches itself. In the
    // other order the frame would delete a member object.
    cost::datawin_toolbar bar{"dw_test_button_bar", &frame};
    Mouse mouse{bar};
    QStringList pressed;
};

TEST_F(ButtonBar, AButtonRisesUnderThePointerSinksWhenPressedAndReportsTheClick) {
    const QImage at_rest = bar.grab().toImage();
    mouse.to(on_save);
    EXPECT_EQ(looks(), "raised flat");
    EXPECT_EQ(bar.describe("text_save.color picture_save.filename"), "8388608\ncheck.bmp");
    mouse.press().to(on_save + QPoint(3, 3));
    EXPECT_EQ(looks(), "lowered flat");
    EXPECT_EQ(pressed, QStringList());
    mouse.release();
    EXPECT_EQ(looks(), "raised flat");
    EXPECT_EQ(pressed, QStringList{"button_save"});

    mouse.to(on_print);
    EXPECT_EQ(looks(), "flat raised");
    EXPECT_EQ(bar.describe("text_save.color picture_save.filename picture_save.tag"),
              "0\nsave.bmp\ncheck.bmp");
    mouse.to(on_nothing);
    EXPECT_EQ(looks(), "flat flat");
    EXPECT_EQ(bar.grab().toImage().copy(9, 7, 62, 28), at_rest.copy(9, 7, 62, 28));
}

TEST_F(ButtonBar, APressThatLeavesItsButtonIsNoClick) {
    mouse.to(on_save).press().to(on_print).release();
    // Leaving the button ends the press: coming back before the release does not revive it.
    mouse.to(on_save).press().to(on_nothing).to(on_save).release();
    mouse.to(on_nothing).click();
    EXPECT_EQ(pressed, QStringList());
}

TEST_F(ButtonBar, TheLookGoesWhenThePointerLeavesTheBar) {
    mouse.to(on_save);
    QTest::qWait(250);
    EXPECT_EQ(looks(), "raised flat");
    mouse.to({40, 150});
    // Polled, because the look may go a little after the pointer does.
    EXPECT_TRUE(QTest::qWaitFor([&] { return looks() == "flat flat"; }));
}

TEST_F(ButtonBar, ADisabledButtonIsEtchedAndDead) {
    bar.modify_button_text("button_save", " 存'盘 ");
    mouse.to(on_save);
    // The name is matched without regard to case or outer blanks, and protecting twice is the same
    // as once.
    bar.set_protect(" BUTTON_save ", true);
    bar.set_protect("button_save", true);
    EXPECT_EQ(bar.describe("text_save.color text_save_tmp.text text_save_tmp.x text_save_tmp.y"),
              "33554431\n存'盘\n7\n37");
    mouse.to({40, 20}).click();
    EXPECT_EQ(looks(), "flat flat");
    EXPECT_EQ(pressed, QStringList());

    bar.modify_button_text("button_save", "提交");
    EXPECT_EQ(bar.describe("text_save.text text_save_tmp.text"), "提交\n提交");
    bar.set_protect("button_save", false);
    // The `!` is the answer for an item that does not exist: the second text lives only while the
    // button is disabled.
    EXPECT_EQ(bar.describe("text_save.color text_save_tmp.name"), "0\n!");
    mouse.to(on_save).click();
    EXPECT_EQ(pressed, QStringList{"button_save"});
}

TEST_F(ButtonBar, TheTitleIsWrittenTwiceAndAnEmptyOneChangesNothing) {
    bar.set_title(" 费用登记 ");
    bar.set_title("");
    EXPECT_EQ(bar.describe("title_a.text title_b.text"), "费用登记\n费用登记");
}

}  // namespace
