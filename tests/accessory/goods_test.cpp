#include <QInputMethodEvent>

#include "tests/accessory/stock_office.h"

namespace {

class Goods : public StockOffice {
protected:
    Rows balance() { return rows("select sum(数量), sum(重量) from vx_boutique_stock_info"); }

    static QStringList enabled_buttons(const Screen& form) {
        QStringList enabled{"新明细", "删除行", "删除单", "保存", "审核", "反审核", "..."};
        enabled.removeIf([&](const QString& caption) { return !form.can_click(caption); });
        return enabled;
    }
};
ON_BOTH_DATABASES(Goods);

TEST_P(Goods, AnAuditMovesTheStockAndItsReversalMovesItBack) {
    const struct {
        GoodsKind kind;
        const char* number;
        Values audit, reversal;
    } cases[] = {
        {goods_in,
         "JPC2403050007[0-9]{4}",
         {10, "1.25", "入库", "采购入库审核"},
         {-10, "-1.25", "出库", "采购入库反审核"}},
        {goods_out,
         "XSC2403050007[0-9]{4}",
         {-10, "-1.25", "出库", "销售出库审核"},
         {10, "1.25", "入库", "销售出库反审核"}},
    };
    for (const auto& [kind, pattern, audit, reversal] : cases) {
        const Screen form = typed_goods(kind);
        const Value number = form.value("yw_code");
        EXPECT_THAT(number.text().toStdString(), testing::MatchesRegex(pattern));
        EXPECT_EQ(enabled_buttons(form), (QStringList{"新明细", "删除行", "保存", "..."}));
        form.click("新明细");
        save(form);
        EXPECT_EQ(said_on(form, "反审核"), "单据未审核，不能反审核");

        EXPECT_EQ(said_on(form, "审核"), "已审核成功!");
        EXPECT_EQ(enabled_buttons(form), QStringList{"反审核"});
        EXPECT_FALSE(form.cells().can_edit(1, "memo") || form.cells(kind.grid).can_edit(1, "sl"));
        const QString stamp = QString("select checkstates, checkman, checkdate from ") + kind.header;
        EXPECT_EQ(rows(stamp), (Rows{{"Y", "张三", db.now()}}));

        EXPECT_EQ(said_on(form, "反审核"), "已弃审！");
        EXPECT_EQ(enabled_buttons(form), (QStringList{"新明细", "删除行", "删除单", "保存", "审核", "..."}));
        EXPECT_EQ(rows(stamp), (Rows{{"N", "", null}}));
        EXPECT_EQ(rows("select 数量, 重量, 标志, 备注 from vx_boutique_stock_info where 单据编号 = ? and "
                       "仓库 = '一号库' "
                       "and 客户名称 = '恒丰' and 货物名称 = '水泥' and 操作人 = '张三' order by xh",
                       {number}),
                  (Rows{audit, reversal}));
    }
    EXPECT_EQ(rows("select count(*) from vx_boutique_stock_info"), Rows{{4}});
}

TEST_P(Goods, TheFeeTotalFollowsEachKeystroke) {
    const Screen form = open(goods_in.window);
    form.type("装卸费", "10");
    form.type("其他费用", "3.05");
    form.cells().key_in(1, "仓储费", "1");
    EXPECT_EQ(form.value("totalmoney"), "14.05");
    form.keys("2");
    EXPECT_EQ(form.value("totalmoney"), "25.05");
}

TEST_P(Goods, ASaveDropsUntouchedLinesRefusesANamelessOneAndChecksTheRest) {
    const Screen form = open(goods_out.window);
    const Cells lines = form.cells(goods_out.grid);
    EXPECT_EQ(said_on(form, "保存"), "'客户名称' 字段不能为空!");
    EXPECT_EQ(said_on(form, "打印"), "客户编码不能为空");
    will_pick("w_company_data_query", "purchase_no", "K9");
    choose_party(form);
    EXPECT_EQ(said_on(form, "打印"), "请先保存单据");
    save(form);
    EXPECT_EQ(said_on(form, "审核"), "没有数据，不能审核");
    EXPECT_EQ(said_on(form, "保存"), "窗口没有修改不能保存");

    lines.type(1, "sl", "7");
    form.click("新明细");
    form.keys("矿粉");
    form.click("新明细");
    EXPECT_EQ(said_on(form, "审核"), "请先保存单据");
    EXPECT_EQ(said_on(form, "保存"), "第1行,'货物名称' 字段不能为空!");
    EXPECT_EQ(lines.row_count(), 3);
    // What is typed away leaves nothing to keep.
    lines.type(1, "sl", "");
    EXPECT_EQ(said_on(form, "保存"), "第2行,'入库仓库' 字段不能为空!");
    EXPECT_EQ(lines.row_count(), 3);
    lines.type(2, "stock", "二号库");
    lines.type(2, "sl", "0");
    will_answer(Answer::yes);
    form.close();
    EXPECT_EQ(said(), "保存所做的改变吗? | 第2行,'数量'不能为0!");
    lines.type(2, "sl", "-2");
    standing_answer = Answer::yes;
    EXPECT_TRUE(said_on(form, "保存").endsWith("已审核成功!"));
    EXPECT_EQ(balance(), (Rows{{2, null}}));
}

TEST_P(Goods, RemovingALineWritesAtOnceButOnlyUnderAStoredHeader) {
    const Screen form = typed_goods(goods_in);
    const auto stored = [&] { return rows("select pjmc, sl from vx_boutique_storage_detail"); };
    form.click("新明细");
    form.click("删除行");
    EXPECT_EQ(stored(), Rows{});
    save(form);

    form.click("新明细");
    form.keys("矿粉");
    form.cells(goods_in.grid).click(1, "sl");
    form.click("删除行");
    EXPECT_EQ(stored(), (Rows{{"矿粉", null}}));
    form.click("删除行");

    const QString number = form.value("yw_code").text();
    will_answer(Answer::yes);
    EXPECT_EQ(said_on(form, "删除单"), "真的要删除这条 '" + number + " '吗? | 数据删除成功");
    EXPECT_EQ(rows("select 1 from vx_boutique_storage_main"), Rows{});
    // What the window put into the new document that follows is nothing to ask about.
    form.close();
    const Screen fresh = open(goods_out.window);
    fresh.close();
    EXPECT_FALSE(form.is_open() || fresh.is_open());
}

TEST_P(Goods, ASaveRefusesAPartyThatHasBeenRenamedSinceItWasChosen) {
    const struct {
        std::function<Screen()> typed;
        const char *chooser, *code, *again, *rename, *refusal, *stored;
    } cases[] = {
        {[&] { return typed_goods(goods_in); }, "w_company_data_query", "purchase_no", "K9",
         "update ba_car_purchase_info set purchase_company = '恒丰建材'",
         "该客户的基础资料已被修改或删除，请重新选择！",
         "select supplier_name from vx_boutique_storage_main"},
        {[&] { return typed_return(); }, "w_parts_supplier_chooser", "gys_type", "G2",
         "delete from BA_qxqp_repair_gonghuoshang_info where gys_type = 'G1'",
         "该供货商的基础资料已被修改或删除，请重新选择！",
         "select supplier_name from vx_boutique_return_main"},
    };
    given("BA_qxqp_repair_gonghuoshang_info", {{"gys_type", "G2"}, {"gys_name", "新星"}});
    for (const auto& [typed, chooser, code, again, rename, refusal, stored] : cases) {
        const Screen form = typed();
        db.execute(rename);
        EXPECT_EQ(said_on(form, "保存"), refusal);
        EXPECT_EQ(rows(stored), Rows{});
        const DataWindow& header = form.cells().control();
        EXPECT_EQ(header.item(header.current_item()).name, "supplier_name") << "where it is chosen again";
        will_pick(chooser, code, again);
        choose_party(form);
        save(form);
        EXPECT_EQ(rows(stored).size(), 1);
    }
}

TEST_P(Goods, ASaveRefusesAWarehouseThatHasBeenRenamedSinceItWasPicked) {
    const Screen form = typed_goods(goods_out);
    db.execute("update ba_qxqp_cangku_info set mc = '新库' where mc = '一号库'");
    EXPECT_EQ(said_on(form, "保存"), "第1行,仓库“一号库”已被修改或删除，请重新选择！");
    EXPECT_EQ(rows("select 1 from vx_boutique_storage_detail_xs"), Rows{});
    form.cells(goods_out.grid).type(1, "stock", "新库");
    save(form);
    EXPECT_EQ(rows("select stock from vx_boutique_storage_detail_xs"), Rows{{"新库"}});
}

// 10 brought in and taken out again leave 二号库 empty, so that it may be renamed. Reversed then, either
// document would book stock under a name that no warehouse choice finds, and stand unaudited under it.
TEST_P(Goods, NoReversalBooksUnderANameThatTheMasterDataNoLongerHas) {
    std::vector<Screen> forms;
    for (const GoodsKind& kind : {goods_in, goods_out}) {
        forms.push_back(typed_goods(kind));
        forms.back().cells(kind.grid).type(1, "stock", "二号库");
        save(forms.back());
        EXPECT_EQ(said_on(forms.back(), "审核"), "已审核成功!");
    }
    const struct {
        const char *kind, *column, *from, *to, *refusal;
    } renames[] = {
        {"仓库", "mc", "二号库", "三号库",
         "第1行,仓库“二号库”已被修改或删除，请先在基础资料中补上，再反审核！"},
        {"客户", "purchase_company", "恒丰", "恒丰建材",
         "该客户的基础资料已被修改或删除，请先在基础资料中补上，再反审核！"},
    };
    for (const auto& [kind, column, from, to, refusal] : renames) {
        EXPECT_EQ(rename_in_master_data(kind, column, from, to), "存盘成功!");
        for (const Screen& form : forms) EXPECT_EQ(said_on(form, "反审核"), refusal);
        EXPECT_EQ(rename_in_master_data(kind, column, to, from), "存盘成功!");
    }
    EXPECT_EQ(rows("select count(*), sum(数量) from vx_boutique_stock_info"), (Rows{{2, 0}}));
    for (const Screen& form : forms) EXPECT_EQ(said_on(form, "反审核"), "已弃审！");
    EXPECT_EQ(rows("select 仓库, 客户名称, sum(数量) from vx_boutique_stock_info group by 仓库, 客户名称"),
              (Rows{{"二号库", "恒丰", 0}}));
}

TEST_P(Goods, AFormLeftOpenCannotChangeWhatAnotherDeskHasAudited) {
    given_goods(goods_in, "JPC1", {{"水泥", 10, 2}, {"矿粉", 5, null}});
    const Screen stale = open_found(goods_in.window, "JPC1"), other = open_found(goods_in.window, "JPC1");
    EXPECT_EQ(said_on(other, "审核"), "已审核成功!");

    stale.type("memo", "迟到");
    EXPECT_EQ(said_on(stale, "保存"), "单据已审核，不能修改或删除");
    EXPECT_EQ(said_on(stale, "删除行"), "单据已审核，不能修改或删除");
    EXPECT_FALSE(printed_by([&] { stale.click("打印"); }).contains("迟到"));
    EXPECT_EQ(stale.value("memo"), "迟到");
    // Refused before its question, and what was typed stays.
    EXPECT_EQ(said_on(stale, "删除单"), "单据已审核，不能修改或删除");
    EXPECT_EQ(stale.value("memo"), "迟到");
    EXPECT_EQ(rows("select memo, isprint, (select count(*) from vx_boutique_storage_detail) from "
                   "vx_boutique_storage_main"),
              (Rows{{null, "Y", 2}}));

    // Found again, it shows the audit.
    will_pick(QString(goods_in.window) + "_query", "yw_code", "JPC1");
    will_answer(Answer::no);
    stale.click("查询单据");
    said();
    EXPECT_EQ(said_on(stale, "反审核"), "已弃审！");
    EXPECT_EQ(said_on(other, "反审核"), "单据未审核，不能反审核");
    EXPECT_EQ(balance(), (Rows{{0, 0}}));

    // Nor may it hang lines under a header that is gone.
    db.execute("delete from vx_boutique_storage_main");
    other.cells(goods_in.grid).type(1, "sl", "11");
    EXPECT_EQ(said_on(other, "保存"), "单据 JPC1 不存在，可能已在别处被删除");
}

TEST_P(Goods, AnAuditBooksOnlyWhatTheFormShows) {
    given_goods(goods_out, "XSC1", {{"水泥", 10, 2}});
    const Screen form = open_found(goods_out.window, "XSC1");
    db.execute("update vx_boutique_storage_detail_xs set sl = 40");
    EXPECT_TRUE(said_on(form, "审核").startsWith("该单据已在别处被修改"));
    EXPECT_EQ(form.cells(goods_out.grid).value(1, "sl"), 40);
    EXPECT_EQ(said_on(form, "审核"), "已审核成功!");
    EXPECT_EQ(balance(), (Rows{{-40, -2}}));
}

TEST_P(Goods, EnterFromTheLastLineGoesToTheSave) {
    for (const GoodsKind& kind : {goods_in, goods_out}) {
        SCOPED_TRACE(kind.window);
        const Screen form = typed_goods(kind);
        const Cells lines = form.cells(kind.grid);
        const DataWindow& grid = lines.control();
        lines.key_in(1, grid.item(grid.tab_stops().back()).name, "末项");
        form.press(Qt::Key_Return);
        will_answer(Answer::no);
        form.press(Qt::Key_Return);
        EXPECT_TRUE(said().startsWith("存盘成功!是否立即审核"));
        EXPECT_EQ(rows(QString("select count(*) from ") + kind.lines), Rows{{1}});
    }
}

// A party taken without the chooser holds what was typed, as typed: % and _ are no patterns there, though
// they are in the criteria of a list.
TEST_P(Goods, APartyTypedIntoItsFieldIsMatchedAsTyped) {
    given("ba_car_purchase_info", {{"purchase_No", "K7"}, {"purchase_company", "南方物流"}});
    given("ba_car_purchase_info", {{"purchase_No", "K4"}, {"purchase_company", "东_快运"}});
    const Screen form = open(goods_in.window);
    const Cells header = form.cells("dw_car_boutique_cg_storage_main");
    const std::pair<const char*, const char*> typings[] = {{"南_", nullptr}, {"%", nullptr}, {"东_", "K4"}};
    for (const auto& [typed, code] : typings) {
        SCOPED_TRACE(typed);
        header.key_in(1, "supplier_name", typed);
        form.press(Qt::Key_Return);
        if (code) {
            EXPECT_EQ(header.value(1, "supplier_code"), code);
        } else {
            EXPECT_EQ(said(),
                      QString("客户名称：没有名称或编号为 %1 的客户，请按 F2 从列表中选择").arg(typed));
            EXPECT_EQ(header.value(1, "supplier_code"), null);
        }
    }
}

// As in every other form, F4 in the party's field opens its chooser. A name, a code or part of a name typed
// there stays as typed until the clerk leaves the field or presses F2 or F4: what alone matches is then taken
// without the chooser, several are offered in it already searched, and a text that names nobody is refused by
// name and stays to be put right.
TEST_P(Goods, ThePartyIsChosenByF4OrLookedForAsTypedIntoItsField) {
    given("ba_car_purchase_info", {{"purchase_No", "K7"}, {"purchase_company", "南方物流"}});
    given("ba_car_purchase_info", {{"purchase_No", "K8"}, {"purchase_company", "东方旅行社"}});
    given("ba_car_purchase_info", {{"purchase_No", "K6"}, {"purchase_company", "东方货运"}});
    const Screen form = open(goods_in.window);
    const Cells header = form.cells("dw_car_boutique_cg_storage_main");
    will_pick("w_company_data_query", "purchase_no", "K9");
    header.click(1, "supplier_name");
    form.press(Qt::Key_F4);
    EXPECT_EQ(header.value(1, "supplier_code"), "K9");

    const std::tuple<QString, Qt::Key, const char*, const char*> alone[] = {
        {"东方旅行社", Qt::Key_Return, "K8", "东方旅行社"},
        {"k7", Qt::Key_F2, "K7", "南方物流"},
        {"旅行", Qt::Key_F4, "K8", "东方旅行社"},
        {"恒", Qt::Key_Tab, "K9", "恒丰"},
    };
    for (const auto& [typed, key, code, name] : alone) {
        SCOPED_TRACE(typed.toStdString());
        header.key_in(1, "supplier_name", typed);
        EXPECT_EQ(header.control().edit_text(), typed);
        form.press(key);
        EXPECT_EQ(header.value(1, "supplier_code"), code);
        EXPECT_EQ(header.value(1, "supplier_name"), name);
    }

    // Two names hold 东方: the chooser lists just those, and a chooser closed unused leaves the text as
    // typed.
    on_dialog("w_company_data_query", [](Screen chooser) {
        EXPECT_EQ(chooser.cells().column("purchase_no"), (Values{"K8", "K6"}));
        chooser.close();
    });
    header.key_in(1, "supplier_name", "东方");
    form.press(Qt::Key_Return);
    EXPECT_EQ(header.control().edit_text(), "东方");
    EXPECT_EQ(header.value(1, "supplier_code"), "K9");
    on_dialog("w_company_data_query", [](Screen chooser) {
        chooser.press(Qt::Key_Down);
        chooser.press(Qt::Key_Return);
    });
    form.press(Qt::Key_F2);
    EXPECT_EQ(header.value(1, "supplier_name"), "东方货运");

    // Refused by name; the key that the refusal names then offers the whole register, without telling again.
    header.key_in(1, "supplier_name", "西方");
    form.press(Qt::Key_Return);
    EXPECT_EQ(said(), "客户名称：没有名称或编号为 西方 的客户，请按 F2 从列表中选择");
    EXPECT_EQ(header.control().edit_text(), "西方");
    EXPECT_EQ(header.value(1, "supplier_code"), "K6");
    will_pick("w_company_data_query", "purchase_no", "K7");
    form.press(Qt::Key_F2);
    EXPECT_EQ(said(), "");
    EXPECT_EQ(header.value(1, "supplier_name"), "南方物流");
    EXPECT_EQ(header.control().edit_text(), "南方物流");

    // A name rubbed out takes its party with it, and the save asks for the field that the clerk sees.
    header.type(1, "supplier_name", "");
    EXPECT_EQ(header.value(1, "supplier_code"), null);
    EXPECT_EQ(said_on(form, "保存"), "'客户名称' 字段不能为空!");

    // A name that is another customer's code names both, and the chooser offers just those two to pick from.
    given("ba_car_purchase_info", {{"purchase_No", "K5"}, {"purchase_company", "K9"}});
    on_dialog("w_company_data_query", [](Screen chooser) {
        EXPECT_EQ(chooser.cells().column("purchase_no"), (Values{"K9", "K5"}));
        chooser.press(Qt::Key_Return);
    });
    header.key_in(1, "supplier_name", "k9");
    form.press(Qt::Key_Return);
    EXPECT_EQ(header.value(1, "supplier_code"), "K9");
    EXPECT_EQ(header.value(1, "supplier_name"), "恒丰");

    // A customer deleted at another desk while the chooser lists him is not taken, nor is the text emptied.
    on_dialog("w_company_data_query", [this](Screen chooser) {
        db.execute("delete from ba_car_purchase_info where purchase_No = 'K6'");
        chooser.press(Qt::Key_Down);
        chooser.press(Qt::Key_Return);
    });
    header.key_in(1, "supplier_name", "东方");
    form.press(Qt::Key_Return);
    EXPECT_EQ(said(), "编号为 K6 的客户已在别处被删除，请重新选择");
    EXPECT_EQ(header.control().edit_text(), "东方");
    EXPECT_EQ(header.value(1, "supplier_code"), "K9");

    // The supplier of a return is looked for in the same way.
    const Screen returned = open(return_window);
    const Cells party = returned.cells("dw_car_boutique_cg_return_main");
    party.key_in(1, "supplier_name", "万");
    returned.press(Qt::Key_Return);
    EXPECT_EQ(party.value(1, "supplier_code"), "G1");
    party.key_in(1, "supplier_name", "G2");
    returned.press(Qt::Key_Return);
    EXPECT_EQ(said(), "名称：没有名称或编号为 G2 的供货商，请按 F2 从列表中选择");
    // F2 over another text tells of it; the box closed with Esc leads to no list, and leaves the text.
    returned.keys("GH0");
    will_dismiss_next_box();
    returned.press(Qt::Key_F2);
    EXPECT_EQ(said(), "名称：没有名称或编号为 GH0 的供货商，请按 F2 从列表中选择");
    EXPECT_EQ(party.control().edit_text(), "GH0");
    EXPECT_EQ(party.value(1, "supplier_code"), "G1");
    will_pick("w_parts_supplier_chooser", "gys_type", "G1");
    returned.press(Qt::Key_F2);
    EXPECT_EQ(said(), "");
    // The box answered opens the list; left with Esc, the list opens again at the next F2 without the box.
    party.key_in(1, "supplier_name", "GH0");
    on_dialog("w_parts_supplier_chooser", [](Screen chooser) { chooser.press(Qt::Key_Escape); });
    returned.press(Qt::Key_F2);
    EXPECT_EQ(said(), "名称：没有名称或编号为 GH0 的供货商，请按 F2 从列表中选择");
    EXPECT_EQ(party.control().edit_text(), "GH0");
    will_pick("w_parts_supplier_chooser", "gys_type", "G1");
    returned.press(Qt::Key_F2);
    EXPECT_EQ(said(), "");
    EXPECT_EQ(party.value(1, "supplier_code"), "G1");

    // After a refusal the input method's word replaces the refused text, as typed keys do.
    given("BA_qxqp_repair_gonghuoshang_info", {{"gys_type", "G2"}, {"gys_name", "新星"}});
    party.key_in(1, "supplier_name", "G3");
    returned.press(Qt::Key_Return);
    EXPECT_EQ(said(), "名称：没有名称或编号为 G3 的供货商，请按 F2 从列表中选择");
    QInputMethodEvent composing("xin", {});
    QApplication::sendEvent(returned.window().focusWidget(), &composing);
    QInputMethodEvent committed;
    committed.setCommitString("新");
    QApplication::sendEvent(returned.window().focusWidget(), &committed);
    EXPECT_EQ(party.control().edit_text(), "新");
    returned.press(Qt::Key_Return);
    EXPECT_EQ(party.value(1, "supplier_code"), "G2");
    EXPECT_EQ(said(), "");
}

// What is typed may be the start of a code: F4 lists what it matches, as 检索 there does, and Enter takes the
// row under the cursor. A text refused at F4 and left with Esc is typed over, and a name still being composed
// when F4 or F2 is pressed is looked for as composed.
TEST_P(Goods, F4OverTypedTextListsWhatMatchesItAndTakesTheRowUnderTheCursor) {
    const struct {
        const char *window, *header, *table, *code, *name, *chooser, *returned;
    } cases[] = {
        {return_window, "dw_car_boutique_cg_return_main", "BA_qxqp_repair_gonghuoshang_info", "gys_type",
         "gys_name", "w_parts_supplier_chooser", "gys_type"},
        {goods_out.window, "dw_car_boutique_xs_storage_main", "ba_car_purchase_info", "purchase_No",
         "purchase_company", "w_company_data_query", "purchase_no"},
    };
    for (const auto& [window, header, table, code, name, chooser, returned] : cases) {
        SCOPED_TRACE(window);
        for (const auto& [each, called] : Fields{{"GH01", "华东配件"}, {"GH02", "东方配件"}})
            given(table, {{code, each}, {name, called}});
        const Screen form = open(window);
        const Cells field = form.cells(header);
        on_dialog(chooser, [=](Screen list) {
            EXPECT_EQ(list.cells().column(returned), (Values{"GH01", "GH02"}));
            // 检索 over the text that the list opened with finds what the opening found.
            list.click("检索");
            EXPECT_EQ(list.cells().column(returned), (Values{"GH01", "GH02"}));
            list.press(Qt::Key_Down);
            list.press(Qt::Key_Return);
        });
        field.key_in(1, "supplier_name", "GH0");
        form.press(Qt::Key_F4);
        EXPECT_EQ(field.value(1, "supplier_code"), "GH02");
        EXPECT_EQ(field.value(1, "supplier_name"), "东方配件");

        field.key_in(1, "supplier_name", "北京");
        will_dismiss_next_box();
        form.press(Qt::Key_F4);
        EXPECT_THAT(said().toStdString(), testing::HasSubstr("没有名称或编号为 北京 的"));
        form.keys("钱江");
        EXPECT_EQ(field.control().edit_text(), "钱江");

        form.press(Qt::Key_A, Qt::ControlModifier);
        QInputMethodEvent composing("华东", {});
        QApplication::sendEvent(form.window().focusWidget(), &composing);
        form.press(Qt::Key_F2);
        EXPECT_EQ(field.value(1, "supplier_code"), "GH01");
        EXPECT_EQ(field.value(1, "supplier_name"), "华东配件");
        form.press(Qt::Key_Tab);
        EXPECT_EQ(field.value(1, "supplier_name"), "华东配件");
        EXPECT_EQ(said(), "");
    }
}

// A chooser's 检索 takes % and _ as part of a name, as the supplier chooser's opening over typed text does:
// "东_" is not "东方", whichever chooser and whichever of its criteria it is typed into.
TEST_P(Goods, EveryChoosersSearchTakesWhatIsTypedAsTyped) {
    const struct {
        const char *window, *criterion, *table, *code, *name;
    } choosers[] = {
        {"w_parts_supplier_chooser", "供货商名称", "BA_qxqp_repair_gonghuoshang_info", "gys_type",
         "gys_name"},
        {"w_car_data_query", "车牌", "table_车辆登记表", "车牌号码", "车牌号码"},
        {"w_parts_chooser", "配件名称", "ba_car_partinfo_list", "配件编码", "配件名称"},
        {"w_holder_chooser", "用户姓名", "BA_user", "userid", "username"},
    };
    for (const auto& chooser : choosers) {
        SCOPED_TRACE(chooser.window);
        for (const auto& [each, called] :
             Fields{{"GH01", "东方配件"}, {"GH02", "东_配件"}, {"GH03", "东%配件"}})
            given(chooser.table, chooser.code == QString(chooser.name)
                                     ? Fields{{chooser.code, called}}
                                     : Fields{{chooser.code, each}, {chooser.name, called}});
        const Screen form = open(chooser.window);
        const std::pair<QString, QStringList> searches[] = {
            {"东_", {"东_配件"}}, {"东%", {"东%配件"}}, {"东", {"东方配件", "东_配件", "东%配件"}}};
        for (const auto& [typed, found] : searches) {
            form.fill(chooser.criterion, typed);
            form.click("检索");
            QStringList names;
            for (const Value& name : form.cells().column(chooser.name)) names << name.text();
            names.sort();
            QStringList expected = found;
            expected.sort();
            EXPECT_EQ(names, expected) << typed.toStdString();
        }
        form.close();
    }
}

TEST_P(Goods, ThePrintStoresTheHeaderWithItsStamp) {
    given_goods(goods_in, "JPC1", {{"水泥", 10, "1.25"}});
    const Screen form = open_found(goods_in.window, "JPC1");
    form.type("运输费", "88.5");
    const std::string page = printed_by([&] { form.click("打印"); }).toStdString();
    for (const char* text : {"采购入库单", "JPC1", "恒丰", "水泥", "1.25", "合计费用：88.50"})
        EXPECT_THAT(page, testing::HasSubstr(text));
    EXPECT_EQ(rows("select isprint, printman, printdate from vx_boutique_storage_main"),
              (Rows{{"Y", "张三", db.now()}}));
    EXPECT_EQ(said_on(form, "审核"), "已审核成功!");
}

TEST_P(Goods, TheFinderNarrowsByStateAndDayAndNeverDropsInputUnasked) {
    for (const char* number : {"A", "B", "C", "D"}) given_goods(goods_out, number, {});
    db.execute("update vx_boutique_storage_main_xs set checkstates = 'Y' where yw_code = 'A'");
    db.execute("update vx_boutique_storage_main_xs set checkstates = 'N' where yw_code = 'B'");
    db.update(goods_out.header, {{"yw_date", QDate(2024, 3, 6)}}, "yw_code = 'D'", {});
    const Screen form = typed_goods(goods_out);
    will_answer(Answer::cancel);
    EXPECT_EQ(said_on(form, "查询单据"), "保存所做的改变吗?");
    EXPECT_EQ(form.value("supplier_name"), "恒丰");

    on_dialog("w_car_boutique_xs_storage_query", [](Screen finder) {
        const auto found = [&] { return finder.click("检索"), finder.cells().column("yw_code"); };
        EXPECT_EQ(found(), (Values{"C", "B", "A"}));
        finder.fill("单据状况：", "未审核");
        EXPECT_EQ(found(), (Values{"C", "B"}));
        finder.fill("单据状况：", "审核");
        EXPECT_EQ(found(), Values{"A"});
        finder.fill("单号：", "'");
        EXPECT_EQ(found(), Values{});
    });
    will_answer(Answer::no);
    said_on(form, "查询单据");
    EXPECT_EQ(form.value("supplier_name"), "恒丰");
}

}  // namespace
