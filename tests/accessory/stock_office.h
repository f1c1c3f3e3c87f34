/*
 * Sets up a small warehouse in the database and offers the moves that stock tests repeat in its
 * windows. WithStock adds them to an office class; StockOffice applies it to Office and fills the
 * master data in its constructor, so its tests start from the same balances. The given_ helpers
 * write rows straight into the tables, while the typed_ ones work the windows and leave an unsaved
 * form. Dialog handlers are registered before the action that opens the dialog.
 */
#pragma once

#include <QListWidget>

#include "tests/support/office.h"

// Lets given_goods and typed_goods serve goods-in and goods-out alike: the first needs the two
// tables, the second the window and its grid.
struct GoodsKind {
    const char *window, *header, *lines, *grid;
};
inline const GoodsKind goods_in{"w_car_boutique_cg_storage", "vx_boutique_storage_main",
                                "vx_boutique_storage_detail", "dw_car_boutique_cg_storage_detail"};
inline const GoodsKind goods_out{"w_car_boutique_xs_storage", "vx_boutique_storage_main_xs",
                                 "vx_boutique_storage_detail_xs", "dw_car_boutique_xs_storage_detail"};
inline constexpr auto return_window = "w_car_boutique_cg_return";
inline constexpr auto return_grid = "dw_car_boutique_cg_return_detail";

// Adds the warehouse's everyday moves to an office.
template <class AnOffice>
class WithStock : public AnOffice {
protected:
    using AnOffice::db, AnOffice::given, AnOffice::on_dialog, AnOffice::open;

    // 一号库 holds 5 of the part P1 and 3 of P2; of P3 it keeps no balance.
    void given_stock_master_data() {
        given("ba_car_purchase_info", {{"purchase_No", "K9"}, {"purchase_company", "恒丰"}});
        given("BA_qxqp_repair_gonghuoshang_info", {{"gys_type", "G1"}, {"gys_name", "万通"}});
        // 二号库 starts empty; given_return names it on its lines, so that a mix-up with the header's
        // 一号库 shows.
        for (const char* name : {"一号库", "二号库"}) given("ba_qxqp_cangku_info", {{"mc", name}});
        for (const auto& [code, price] : Fields{{"P1", "3.50"}, {"P2", 100}, {"P3", null}})
            given("ba_car_partinfo_list",
                  {{"配件编码", code}, {"配件名称", "滤芯" + code}, {"所属车型", "大客"}, {"进价", price}});
        for (const auto& [code, balance] : Fields{{"P1", 5}, {"P2", 3}})
            given("VX_qxqp_qipei_KC_kucun_main", {{"pjbm", code}, {"ck", "一号库"}, {"kcl", balance}});
    }

    // Saved and never audited. A line is the goods' name, quantity and weight.
    void given_goods(const GoodsKind& kind, const QString& number, const Rows& lines) {
        given(
            kind.header,
            {{"yw_code", number}, {"yw_date", db.now()}, {"supplier_code", "K9"}, {"supplier_name", "恒丰"}});
        // Each line needs all three values, with null for a weight that is not set, since they are
        // taken by position.
        for (const Values& line : lines)
            given(kind.lines, {{"yw_code", number},
                               {"pjmc", line[0]},
                               {"sl", line[1]},
                               {"by_4", line[2]},
                               {"stock", "一号库"}});
    }

    // The same for a return out of 一号库, whatever its lines say. A line is a part and its quantity, at 10
    // each.
    void given_return(const QString& number, const Fields& lines) {
        // Summed while the lines are written, so that the header agrees with them: 2 of P1 and 1
        // of P2 make 20 + 10 = 30.
        Decimal total;
        for (const auto& [part, quantity] : lines) {
            given("vx_boutique_return_detail", {{"yw_code", number},
                                                {"pjbm", part},
                                                {"sl", quantity},
                                                {"dj", 10},
                                                {"je", quantity * 10},
                                                {"stock", "二号库"}});
            total += quantity.decimal() * 10;
        }
        given("vx_boutique_return_main", {{"yw_code", number},
                                          {"yw_date", db.now()},
                                          {"supplier_code", "G1"},
                                          {"supplier_name", "万通"},
                                          {"stockcode", "一号库"},
                                          {"salesman", "张三"},
                                          {"totalmoney", total}});
    }

    void will_pick(const QString& dialog, const QString& column, const QString& value) {
        // The handler runs when the dialog opens, after this call has returned, so it copies its
        // arguments.
        on_dialog(dialog, [=](Screen list) { list.cells().double_click(list.cells().find(column, value)); });
    }

    Screen open_found(const QString& class_name, const QString& number) {
        const Screen form = open(class_name);
        // The query dialog is named after its window, with _query added.
        will_pick(class_name + "_query", "yw_code", number);
        form.click("查询单据");
        return form;
    }

    // F2 opens the supplier dialog, so a will_pick for it must come first; the dialog's name
    // differs between windows.
    static void choose_party(const Screen& form) {
        activate(form.window());
        form.press(Qt::Key_F2);
    }

    // 10 of 水泥, weighing 1.25, not saved yet.
    Screen typed_goods(const GoodsKind& kind) {
        const Screen form = open(kind.window);
        will_pick("w_company_data_query", "purchase_no", "K9");
        choose_party(form);
        for (const auto& [column, text] :
             Fields{{"pjmc", "水泥"}, {"by_4", "1.25"}, {"sl", 10}, {"stock", "一号库"}})
            form.cells(kind.grid).type(1, column, text.text());
        return form;
    }

    // 12 of P1, not saved yet.
    Screen typed_return() {
        const Screen form = open(return_window);
        will_pick("w_parts_supplier_chooser", "gys_type", "G1");
        choose_party(form);
        // The warehouse has to be set before the double click below, or the window asks for it and
        // opens no chooser.
        form.type("stockcode", "一号库");
        form.type("salesman", "张三");
        on_dialog("w_parts_chooser", [](Screen parts) { parts.press(Qt::Key_Return); });
        form.cells(return_grid).double_click(1, "pjbm");
        form.cells(return_grid).type(1, "sl", "12");
        return form;
    }
};

class StockOffice : public WithStock<Office> {
protected:
    StockOffice() { given_stock_master_data(); }

    // Declines the offer to audit at once.
    void save(const Screen& form) {
        // Meant for saves that succeed: a refusal fails the expectation below, so tests of
        // refusals use said_on.
        will_answer(Answer::no);
        form.click("保存");
        EXPECT_TRUE(said().startsWith("存盘成功!是否立即审核"));
    }

    QString said_on(const Screen& form, const QString& button) {
        form.click(button);
        return said();
    }

    // Gives a row of that kind of master data a new name in 基础资料维护, and tells the answer to 保存.
    QString rename_in_master_data(const QString& kind, const QString& column, const QString& from,
                                  const QString& to) {
        const Screen master = open("w_basic_car_info_wh");
        // Direct children only, so that a list deeper in the window is not taken for the list of
        // kinds.
        auto* kinds = master.window().findChild<QListWidget*>({}, Qt::FindDirectChildrenOnly);
        kinds->setCurrentItem(kinds->findItems(kind, Qt::MatchExactly).first());
        // The cells must show the chosen kind before a row is looked up in them.
        settle();
        master.cells().type(master.cells().find(column, from), column, to);
        const QString answer = said_on(master, "保存");
        // A question on closing gets a no; the former standing answer is put back afterwards.
        const auto before = std::exchange(standing_answer, Answer::no);
        master.close();
        standing_answer = before;
        // Drops what closing said, so that the next said() tells only of later steps.
        said();
        return answer;
    }
};
