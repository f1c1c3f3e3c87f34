#include "tests/books/books_office.h"

namespace {

using BadInput = BooksOffice;
ON_BOTH_DATABASES(BadInput);

const QStringList hostile_texts{"'",       "\"",    "x' or '1'='1", "'; delete from tuser; --",
                                "[",       "[z-a]", "\\",           "?",
                                ":as_pur", "$1",    "~t",           "１２３"};

TEST_P(BadInput, InCriteriaFindsOnlyWhatContainsIt) {
    const Screen list = open("w_car_plan_register_list");
    for (const QString& text :
         hostile_texts + QStringList{QString("%_").repeated(100), QString("长").repeated(400)}) {
        list.fill("合同编号", text);
        list.click("检索");
        EXPECT_EQ(list.cells().row_count(), 0) << text.toStdString();
    }
    list.fill("合同编号", "%");
    list.click("检索");
    EXPECT_EQ(list.cells().row_count(), 3);

    // Pasted, for it could not be typed in a lifetime.
    list.window().findChild<QComboBox*>()->setEditText(QString("%_[a-c]").repeated(5000));
    list.click("检索");
    EXPECT_EQ(list.cells().row_count(), 0);
}

TEST_P(BadInput, InTextCellsIsStoredAsTypedOrRefusedWhenTooLongNeverCut) {
    const Screen form = open_document("w_car_plan_register", "MOD", "DD2");
    for (const QString& text : hostile_texts + QStringList{QString("长").repeated(50)}) {
        form.type("driver_line", text);
        form.click("保存");
        EXPECT_EQ(said(), "存盘成功!");
        EXPECT_EQ(db.scalar("select driver_line from vx_car_sendplan_main where yw_code = 'DD2'").text(),
                  text);
    }
    // The order takes each keystroke as it comes, but the one too many is refused only at the Tab, and again
    // at the save.
    form.type("driver_line", QString("长").repeated(51));
    form.click("保存");
    EXPECT_EQ(said(), QStringList(2, "行车路线：最多只能输入 50 个字").join(" | "));
    EXPECT_EQ(db.scalar("select driver_line from vx_car_sendplan_main where yw_code = 'DD2'").text(),
              QString("长").repeated(50));
}

TEST_P(BadInput, InAmountsAndDatesIsUnderstoodExactlyOrRefused) {
    const std::tuple<const char*, const char*, Value> cases[] = {
        {"toll_price", "１２３。４５", "123.45"},
        {"toll_price", "1,234.56", "1234.56"},
        {"toll_price", "1,234.565", null},
        {"toll_price", "99999999999.99", "99999999999.99"},
        {"toll_price", "100000000000", null},
        {"toll_price", "99999999999999999999999999", null},
        {"toll_price", "1,5", null},
        {"toll_price", "1e3", null},
        {"toll_price", "12元", null},
        {"toll_price", "1.2.3", null},
        {"toll_price", "--1", null},
        {"maindriverate", "5%", null},
        {"hc_date", "２０２４－３－９", "2024-03-09"},
        {"hc_date", "2024-2-30", null},
        {"hc_date", "99999-1-1", null},
        {"hc_date", "3/9", null},
        // The trip left on 2024-03-05.
        {"hc_date", "2024-03-04", null},
        {"hc_date", "2024-03-05", "2024-03-05"},
    };
    for (const auto& [column, text, meant] : cases) {
        SCOPED_TRACE(text);
        change(trips, "DB1", {{column, null}, {"totalmoney", null}});
        const Screen form = open_report("w_car_return_account");
        form.cells().key_in(1, column, text);
        form.click("保存");
        EXPECT_THAT(said().toStdString(),
                    testing::MatchesRegex(meant.is_null() ? "[^|]*(请输入正确的|最多只能输入|不能早于)[^|]*"
                                                          : "存盘成功!"));
        EXPECT_EQ(stored(column), Values{meant});
    }
}

TEST_P(BadInput, AProductTooLargeToKeepIsReportedNotStored) {
    const Screen form = open_report("w_car_return_account");
    form.cells(fuel_grid).type(1, "beforeprice", "99999999");
    form.cells(fuel_grid).type(1, "gas_volume", "9999999");
    form.click("保存");
    EXPECT_EQ(said(), "请检查输入是否正确!");
    EXPECT_EQ(last_message().reason, "金额超出范围");
}

}  // namespace
