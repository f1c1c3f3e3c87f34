// A newcomer's books hold no master data yet. A refusal that he meets over an empty list says where it is
// filled, and says no more once it has been filled.

#include <QLabel>

#include "tests/accessory/stock_office.h"

namespace {

using EmptyLists = WithStock<Office>;
ON_BOTH_DATABASES(EmptyLists);

TEST_P(EmptyLists, ARefusalOverAnEmptyListSaysWhereItIsFilledUntilItIs) {
    given("vx_car_sendplan_main", {{"yw_code", "DD1"},
                                   {"yw_date", db.now()},
                                   {"chartered_company", "东方旅行社"},
                                   {"totalmoney", 5000},
                                   {"state", "未分配"}});
    const Screen orders = open("w_car_plan_register_list");
    const Screen goods = open(goods_in.window);
    struct Case {
        std::function<void()> act;
        QString refusal, hint;
        const char* table = nullptr;  // Where the list is filled, after which the refusal says no more.
        Fields row = {};
    };
    const Case cases[] = {
        // A rule's refusal, about a register with no row at all.
        {[&] { orders.click("审核"); }, "该托运单位名称不唯一，不能审核，请检查基础资料里面的托运单位信息",
         list_filled_in("客户", "客户")},
        // A party that is chosen with a button from a list that the field does not show.
        {[&] { goods.click("保存"); },
         "'客户名称' 字段不能为空!",
         list_filled_in("客户", "客户"),
         "ba_car_purchase_info",
         {{"purchase_No", "K9"}, {"purchase_company", "恒丰"}}},
        // A line of a grid.
        {[&] {
             will_pick("w_company_data_query", "purchase_no", "K9");
             choose_party(goods);
             goods.cells(goods_in.grid).type(1, "pjmc", "水泥");
             goods.click("保存");
         },
         "第1行,'入库仓库' 字段不能为空!",
         list_filled_in("仓库"),
         "ba_qxqp_cangku_info",
         {{"mc", "一号库"}, {"tybz", "0"}}},
    };
    for (const Case& refused : cases) {
        refused.act();
        EXPECT_EQ(said(), refused.refusal + refused.hint);
        if (!refused.table) continue;
        given(refused.table, refused.row);
        refused.act();
        EXPECT_EQ(said(), refused.refusal);
    }
}

// A chooser that opens on an empty list says where it is filled, and 选择返回 there says that nothing was
// chosen, until the list has a row.
TEST_P(EmptyLists, AChooserOverAnEmptyListSaysWhereItIsFilled) {
    const struct {
        const char *window, *chooser;
        Qt::Key key;  // That opens it; without one, the button "...".
        const char *kind, *choose, *place, *table;
        Fields row;
    } cases[] = {
        {return_window,
         "w_parts_supplier_chooser",
         Qt::Key_F2,
         nullptr,
         "确定",
         "配件供货商",
         "BA_qxqp_repair_gonghuoshang_info",
         {{"gys_type", "G1"}, {"gys_name", "万通"}}},
        {"w_car_cw_bus_fy",
         "w_company_chedui_data_query",
         Qt::Key_unknown,
         "配件采购供货商",
         "选择返回",
         "供应商",
         "ba_car_supplier_info",
         {{"id", "S1"}, {"supplier", "万通"}}},
        {goods_out.window,
         "w_company_data_query",
         Qt::Key_F2,
         nullptr,
         "选择返回",
         "客户",
         "ba_car_purchase_info",
         {{"purchase_No", "K9"}, {"purchase_company", "恒丰"}}},
        {goods_in.window,
         "w_car_data_query",
         Qt::Key_unknown,
         nullptr,
         "确定",
         "车辆",
         "table_车辆登记表",
         {{"车牌号码", "浙A1"}}},
    };
    for (const auto& [window, chooser, key, kind, choose, place, table, row] : cases) {
        SCOPED_TRACE(window);
        const QString filled_in =
            "列表是空的：请先在 基础资料 → 基础资料维护 → " + QString(place) + " 里登记。";
        const Screen form = open(window);
        for (const bool is_empty : {true, false}) {
            on_dialog(chooser, [&](Screen list) {
                if (kind) list.click(kind);
                const auto notes = list.window().findChildren<QLabel*>();
                EXPECT_EQ(std::ranges::count_if(notes,
                                                [&](const QLabel* note) {
                                                    return note->isVisible() && note->text() == filled_in;
                                                }),
                          is_empty ? 1 : 0);
                list.click(choose);
                EXPECT_EQ(said(), is_empty ? "没有选择任何一行。\n" + filled_in : "");
                EXPECT_EQ(list.is_open(), is_empty);
            });
            activate(form.window());
            key == Qt::Key_unknown ? form.click("...") : form.press(key);
            given(table, row);
        }
        standing_answer = Answer::no;
        form.close();
        standing_answer.reset();
        said();
    }
}

}  // namespace
