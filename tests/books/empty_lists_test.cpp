// A newcomer's books hold no master data yet. A refusal that he meets over an empty list says where it is
// filled, and says no more once it has been filled.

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

}  // namespace
