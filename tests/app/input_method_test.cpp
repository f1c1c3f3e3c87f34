// Keys typed through a real input method, as clerks type all day: the program runs on a display of its own
// with fcitx5 or IBus beside it, real keys are typed at it, and what they did is read from its books.

#include <gtest/gtest.h>

#include <QTest>

#include "tests/support/typing_desk.h"

namespace {

using Method = TypingDesk::Method;
using Mode = TypingDesk::Mode;

struct Typing {
    const char* what;
    const char* window;
    QStringList keys;
    int delay;
    QString sql;
    QString stored;
};

// Tab Tab Tab from 入库日期 reaches 客户名称; Alt+5 is 保存, which stores the document before it offers the
// audit. Alt+N and Tab in 部门信息设置 reach a new department's 部门名称; Alt+U is 保存.
const QString goods_in =
    "select supplier_code || ' ' || coalesce(carno, '') from vx_boutique_storage_main order by rowid desc "
    "limit 1";
QString department(const QString& code) {
    return "select deptname from BA_depart where deptid = '" + code + "'";
}

class InputMethod : public testing::TestWithParam<Method> {};

// Every key lands where it was typed, none lost or doubled, and as fast as it was typed: the last is in the
// books well within a second and a half of its typing, where each key through fcitx5 used to wait 0.3 s for
// the one before it.
TEST_P(InputMethod, KeysInEnglishModeLandAsFastAsTheyAreTyped) {
    const Typing typings[] = {
        {"a code typed over a slip", "w_car_boutique_cg_storage",
         QStringList{"Tab", "Tab", "Tab"} + keys_of("xyz") +
             QStringList{"BackSpace", "BackSpace", "BackSpace"} + keys_of("K003") +
             QStringList{"Tab", "alt+5"},
         30, goods_in, "K003"},
        {"two choosers in a row",
         "w_car_boutique_cg_storage",
         {"Tab", "Tab", "Tab", "F4", "Down", "Down", "Return", "Tab", "F4", "Down", "Return", "Tab", "alt+5"},
         25,
         goods_in,
         "K003 浙A10002"},
        {"a name as fast as a scanner", "w_main_ba_depart",
         QStringList{"alt+n", "0", "6", "Tab"} + keys_of("dongfang wuliu 1234567890") + QStringList{"alt+u"},
         4, department("06"), "dongfang wuliu 1234567890"},
    };
    for (const Typing& typing : typings) {
        SCOPED_TRACE(typing.what);
        TypingDesk desk(GetParam(), Mode::english, typing.window);
        desk.type(typing.keys, typing.delay);
        qint64 after = 0;
        EXPECT_EQ(desk.wait_for(typing.sql, typing.stored, &after), typing.stored);
        EXPECT_LT(after, 1500) << "ms after the last key";
    }
}

// With pinyin on, the first keys that a window takes are composed, a Shift alone switches to English and back
// in the middle of a word, as in any program; letters not yet made a word are not stored by a save pressed
// over them, which says so and stores the word once it has been chosen.
TEST_P(InputMethod, PinyinMakesWordsAndNoSaveStoresItsLetters) {
    TypingDesk desk(GetParam(), Mode::pinyin, "w_main_ba_depart");
    // The window's very first keys, at a scanner's speed: the input method composes them too.
    desk.type(QStringList{"alt+n", "0", "6", "Tab"} + keys_of("wuliu ") + QStringList{"alt+u"}, 4);
    EXPECT_EQ(desk.wait_for(department("06"), "物流"), "物流");

    // Past the word that the department was stored.
    QTest::qWait(500);
    desk.type(QStringList{"Return", "alt+n", "0", "7", "Tab", "l", "i", "Shift_L", "1", "2", "3", "Shift_L"} +
                  keys_of("jun ") + QStringList{"alt+u"},
              25);
    // Each engine offers its own first word for "jun".
    const QString li_jun = GetParam() == Method::fcitx5 ? "li123均" : "li123军";
    EXPECT_EQ(desk.wait_for(department("07"), li_jun), li_jun);

    QTest::qWait(500);
    desk.type(QStringList{"Return", "alt+n", "0", "8", "Tab"} + keys_of("zhaolei") + QStringList{"alt+u"},
              25);
    QTest::qWait(1000);
    EXPECT_EQ(desk.stored(department("08")), "") << "a save over the letters stored them";
    desk.type({"space", "alt+u"}, 25);
    const QString chosen = desk.wait_for(department("08") + " and deptname not like '%a%'", "赵雷");
    EXPECT_FALSE(chosen.isEmpty()) << "the word chosen was not stored";
}

// A chooser opened by F4 and typed into at once: its first letters are composed too, into its search, and the
// customer found is the one that the word names.
TEST_P(InputMethod, PinyinTypedIntoAChooserAsItOpensIsComposed) {
    TypingDesk desk(GetParam(), Mode::pinyin, "w_car_boutique_cg_storage");
    // Enter searches, and Enter again takes the customer found.
    desk.type(QStringList{"Tab", "Tab", "Tab", "F4"} + keys_of("dongfang ") +
                  QStringList{"Return", "Return", "Tab", "alt+5"},
              4);
    EXPECT_EQ(desk.wait_for(goods_in, "K001"), "K001");
}

INSTANTIATE_TEST_SUITE_P(, InputMethod, testing::Values(Method::fcitx5, Method::ibus),
                         [](const testing::TestParamInfo<Method>& info) {
                             return info.param == Method::fcitx5 ? "fcitx5" : "ibus";
                         });

}  // namespace
