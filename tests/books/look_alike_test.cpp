// Names and codes that only look alike are one name or one code: characters that show nothing (the format
// characters and the variation selectors) are dropped wherever they stand, a line break pasted into a line is
// the blank that it shows as, full-width letters, digits and blanks are their half-width forms, as the checks
// already ignore case, a letter of another script is the letter of ours that it looks like (a Cyrillic К is
// K), and a compatibility ideograph is its ideograph. Codes are stored in half-width, a plate without blanks
// inside nor the dot or dash between its region and its number. A list that offers two entries of one name
// tells them apart.

#include <QClipboard>
#include <QListWidget>

#include "host/session/session.h"
#include "runtime/datawindow/cell_text.h"
#include "schema/schema.h"
#include "tests/plan/plan_office.h"

namespace {

const QString zero_width_space(QChar(0x200b)), non_joiner(QChar(0x200c)), joiner(QChar(0x200d)),
    word_joiner(QChar(0x2060)), soft_hyphen(QChar(0xad)), byte_order_mark(QChar(0xfeff));
// The variation selectors that a chat window puts after a character, the first of them and one of those
// beyond the basic plane.
const QString emoji_style(QChar(0xfe0f)), first_selector(QChar(0xfe00)),
    supplementary_selector(QString::fromUcs4(U"\U000E0100"));

// 李军 is driver 000001 and 王五 000002; customer K1 is 东方旅行社.
class LookAlike : public PlanOffice {
protected:
    LookAlike() { gs_currentpath = folder.path(); }

    // As a clerk pastes what he copied from a web page or a chat window.
    static void paste(const Screen& form, const Cells& cells, int row, const QString& column,
                      const QString& text) {
        QApplication::clipboard()->setText(text);
        cells.key_in(row, column, "");
        form.press(Qt::Key_V, Qt::ControlModifier);
        form.press(Qt::Key_Tab);
    }

    // 其他收入 with the plate typed is stored, booked to the vehicle of that plate as the register spells it.
    void expect_income_booked_to(const QString& typed, const QString& registered) {
        const Screen form = open("w_other_income_main", s_open{.s_event = "ADD"});
        form.type("costitem", "年检");
        form.type("cp", typed);
        form.type("price", "100");
        form.click("保存");
        EXPECT_EQ(said(), "存盘成功!");
        EXPECT_EQ(rows("select cp from vx_other_income_main"), Rows{{registered}});
        form.close();
        said();
        db.execute("delete from vx_other_income_main");
    }

    void close_unsaved(const Screen& form) {
        standing_answer = Answer::no;
        form.close();
        standing_answer.reset();
        said();
    }
};
ON_BOTH_DATABASES(LookAlike);

// 基础资料维护, 部门信息设置 and 用户类别设置: a row pasted beside one that older books hold, or that this
// desk saved, in a form that only looks like it, is refused by the value as it is stored; one alone is stored
// as the lists show it.
TEST_P(LookAlike, MasterDataKeepsApartOnlyWhatLooksApart) {
    struct Case {
        const char* kind;
        const char* table;
        Fields stored;  // What older books hold beside it.
        std::vector<std::pair<QString, QString>> pasted;
        QString refused_column;  // Empty where the row is stored.
        QString refused_as;      // Null where the refusal is of a blank.
        Rows kept;               // The pasted columns of the rows then stored, where it is stored.
        const char* window = "w_basic_car_info_wh";
    };
    const QString cyrillic_a(QChar(0x410)), greek_alpha(QChar(0x391)), cyrillic_k(QChar(0x41a)),
        compatibility_li(QChar(0xf9e1));
    const Fields shares{{"pay_user", "0.30"}, {"pay_depart", "0.70"}};
    const auto with_shares = [&](Fields kind) {
        kind.insert(kind.end(), shares.begin(), shares.end());
        return kind;
    };
    const auto pasted_with_shares = [&](std::vector<std::pair<QString, QString>> kind) {
        kind.insert(kind.end(), {{"pay_user", "0.3"}, {"pay_depart", "0.7"}});
        return kind;
    };
    // A plate pasted beside one that the books hold, refused as the refusal names it.
    const auto plate_beside = [](const QString& held, const QString& pasted, const QString& told) {
        return Case{"车辆", "table_车辆登记表", {{"车牌号码", held}}, {{"车牌号码", pasted}}, "车牌号码",
                    told};
    };
    const Case cases[] = {
        {"客户",
         "ba_car_purchase_info",
         {{"purchase_no", "K001"}, {"purchase_company", "恒丰"}},
         {{"purchase_no", "Ｋ００１"}, {"purchase_company", "恒丰二厂"}},
         "客户编号",
         "K001"},
        {"客户",
         "ba_car_purchase_info",
         {{"purchase_no", "K001"}, {"purchase_company", "恒丰"}},
         {{"purchase_no", "k" + zero_width_space + "001"}, {"purchase_company", "恒丰二厂"}},
         "客户编号",
         "k001"},
        {"客户",
         "ba_car_purchase_info",
         {{"purchase_no", "Ｋ００２"}, {"purchase_company", "恒丰"}},
         {{"purchase_no", "K002"}, {"purchase_company", "恒丰二厂"}},
         "客户编号",
         "K002"},
        {"客户",
         "ba_car_purchase_info",
         {{"purchase_no", "K002"}, {"purchase_company", "新客户乙 二行"}},
         {{"purchase_no", "K003"}, {"purchase_company", "新客户乙\n二行"}},
         "客户名称",
         "新客户乙 二行"},
        {"客户",
         "ba_car_purchase_info",
         {{"purchase_no", "K002"}, {"purchase_company", "新客户乙\n二行"}},
         {{"purchase_no", "K003"}, {"purchase_company", "新客户乙 二行"}},
         "客户名称",
         "新客户乙 二行"},
        // A run of blanks inside a name is one blank to the eye.
        {"客户",
         "ba_car_purchase_info",
         {{"purchase_no", "K002"}, {"purchase_company", "Li Na"}},
         {{"purchase_no", "K003"}, {"purchase_company", "Li  Na"}},
         "客户名称",
         "Li  Na"},
        {"客户",
         "ba_car_purchase_info",
         {{"purchase_no", "K002"}, {"purchase_company", "Li  Na"}},
         {{"purchase_no", "K003"}, {"purchase_company", "Li" + QString(QChar(0x3000)) + "Na"}},
         "客户名称",
         "Li" + QString(QChar(0x3000)) + "Na"},
        {"客户",
         "ba_car_purchase_info",
         {},
         {{"purchase_no", "K3\n01"}, {"purchase_company", byte_order_mark + "新客户乙\r\n二行\t"}},
         {},
         {},
         {{"K3 01", "新客户乙 二行"}}},
        plate_beside("浙A10001", "浙Ａ10001", "浙A10001"),
        plate_beside("浙A10001", "浙A 10001", "浙A10001"),
        plate_beside("浙A 10002", "浙A10002", "浙A10002"),
        {"车辆", "table_车辆登记表", {}, {{"车牌号码", "浙Ａ　１０００３"}}, {}, {}, {{"浙A10003"}}},
        {"加油站",
         "ba_car_gasstation_info",
         {{"gas_no", "Y01"}, {"gas_station", "城西"}},
         {{"gas_no", "Ｙ01"}, {"gas_station", "城东"}},
         "编号",
         "Y01"},
        {"加油站",
         "ba_car_gasstation_info",
         {{"gas_no", "Y01"}, {"gas_station", "城西"}},
         {{"gas_no", "Y02"}, {"gas_station", "城" + soft_hyphen + "西"}},
         "加油站名称",
         "城西"},
        {"仓库",
         "ba_qxqp_cangku_info",
         {{"mc", "配件 总库"}},
         {{"mc", "配件\r\n总库"}},
         "仓库名称",
         "配件 总库"},
        {"仓库", "ba_qxqp_cangku_info", {{"mc", "总库" + non_joiner}}, {{"mc", "总库"}}, "仓库名称", "总库"},
        // A variation selector pasted after a name, or inside a code, or held by older books.
        {"客户",
         "ba_car_purchase_info",
         {{"purchase_no", "K901"}, {"purchase_company", "东方旅行社"}},
         {{"purchase_no", "K902"}, {"purchase_company", "东方旅行社" + emoji_style}},
         "客户名称",
         "东方旅行社"},
        {"车队与单位",
         "ba_car_unit_info",
         {{"单位编号", "D8"}, {"车属单位", "第二车队"}},
         {{"单位编号", "D9"}, {"车属单位", "第二车队" + first_selector}},
         "单位名称",
         "第二车队"},
        {"加油站",
         "ba_car_gasstation_info",
         {{"gas_no", "Y08"}, {"gas_station", "城北加油站"}},
         {{"gas_no", "Y09"}, {"gas_station", "城北加油站" + supplementary_selector}},
         "加油站名称",
         "城北加油站"},
        {"供应商",
         "ba_car_supplier_info",
         {{"id", "G8"}, {"supplier", "万通汽配商行"}},
         {{"id", "G9"}, {"supplier", "万通汽配商行" + emoji_style}},
         "供应商名称",
         "万通汽配商行"},
        {"仓库",
         "ba_qxqp_cangku_info",
         {{"mc", "良渚一号库"}},
         {{"mc", "良渚一号库" + emoji_style}},
         "仓库名称",
         "良渚一号库"},
        {"仓库",
         "ba_qxqp_cangku_info",
         {{"mc", "良渚二号库" + emoji_style}},
         {{"mc", "良渚二号库"}},
         "仓库名称",
         "良渚二号库"},
        {"配件目录",
         "ba_car_partinfo_list",
         {{"配件编码", "PJ1001"}},
         {{"配件编码", "PJ" + emoji_style + "1001"}},
         "配件编码",
         "PJ1001"},
        {"配件目录",
         "ba_car_partinfo_list",
         {},
         {{"配件编码", "PJ1002" + first_selector}},
         {},
         {},
         {{"PJ1002"}}},
        // The dot or dash printed between a plate's region and its number, beside the plate without it.
        plate_beside("浙A10001", "浙A·10001", "浙A10001"),
        plate_beside("浙A10001", "浙A・10001", "浙A10001"),
        plate_beside("浙A10001", "浙A･10001", "浙A10001"),
        plate_beside("浙A10001", "浙A-10001", "浙A10001"),
        plate_beside("浙A10001", "浙A.10001", "浙A10001"),
        plate_beside("浙A10001", "浙A－10001", "浙A10001"),
        plate_beside("浙A·10002", "浙A10002", "浙A10002"),
        {"车辆", "table_车辆登记表", {}, {{"车牌号码", "浙Ａ・１０００３"}}, {}, {}, {{"浙A10003"}}},
        // Letters of other scripts that look like ours, and a compatibility ideograph, beside what they look
        // like; and what a clerk tells apart on the screen, which the confusable skeleton alone would not.
        plate_beside("浙A10001", "浙" + cyrillic_a + "10001", "浙" + cyrillic_a + "10001"),
        plate_beside("浙A10001", "浙" + greek_alpha + "10001", "浙" + greek_alpha + "10001"),
        plate_beside("浙" + cyrillic_a + "10002", "浙A10002", "浙A10002"),
        {"车辆",
         "table_车辆登记表",
         {{"车牌号码", "浙A10001"}},
         {{"车牌号码", "浙A10007"}},
         {},
         {},
         {{"浙A10001"}, {"浙A10007"}}},
        {"客户",
         "ba_car_purchase_info",
         {{"purchase_no", "K001"}, {"purchase_company", "东方旅行社"}},
         {{"purchase_no", cyrillic_k + "001"}, {"purchase_company", "东方旅行社二部"}},
         "客户编号",
         cyrillic_k + "001"},
        {"客户",
         "ba_car_purchase_info",
         {{"purchase_no", "K001"}, {"purchase_company", "李记商行"}},
         {{"purchase_no", "K002"}, {"purchase_company", compatibility_li + "记商行"}},
         "客户名称",
         compatibility_li + "记商行"},
        {"客户",
         "ba_car_purchase_info",
         {{"purchase_no", "K001"}, {"purchase_company", "东方旅行社"}},
         {{"purchase_no", "K01"}, {"purchase_company", "东方旅游社"}},
         {},
         {},
         {{"K001", "东方旅行社"}, {"K01", "东方旅游社"}}},
        {"客户",
         "ba_car_purchase_info",
         {{"purchase_no", "K001"}, {"purchase_company", "东方旅行社"}},
         {{"purchase_no", "KOO1"}, {"purchase_company", "东方旅行社二部"}},
         {},
         {},
         {{"K001", "东方旅行社"}, {"KOO1", "东方旅行社二部"}}},
        // Departments and categories of card holders, whose names the holder's form picks them by.
        {nullptr,
         "BA_depart",
         {{"deptid", "01"}, {"deptname", "办公室"}},
         {{"deptid", "02"}, {"deptname", "办公室"}},
         "部门名称",
         "办公室",
         {},
         "w_main_ba_depart"},
        {nullptr,
         "BA_depart",
         {{"deptid", "01"}, {"deptname", "办公室"}},
         {{"deptid", "02"}, {"deptname", "办公室" + emoji_style}},
         "部门名称",
         "办公室",
         {},
         "w_main_ba_depart"},
        {nullptr,
         "BA_depart",
         {{"deptid", "01"}, {"deptname", "A组"}},
         {{"deptid", "02"}, {"deptname", cyrillic_a + "组"}},
         "部门名称",
         cyrillic_a + "组",
         {},
         "w_main_ba_depart"},
        {nullptr,
         "BA_depart",
         {{"deptid", "K1"}, {"deptname", "一队"}},
         {{"deptid", cyrillic_k + "1"}, {"deptname", "二队"}},
         "部门编号",
         cyrillic_k + "1",
         {},
         "w_main_ba_depart"},
        {nullptr, "BA_depart", {}, {{"deptid", "02"}}, "部门名称", QString(), {}, "w_main_ba_depart"},
        {nullptr,
         "BA_depart",
         {{"deptid", "01"}, {"deptname", "办公室"}},
         {{"deptid", "02"}, {"deptname", "办公楼"}},
         {},
         {},
         {{"01", "办公室"}, {"02", "办公楼"}},
         "w_main_ba_depart"},
        {nullptr,
         "BA_userkind",
         with_shares({{"userkindid", "01"}, {"userkindname", "管理人员"}}),
         pasted_with_shares({{"userkindid", "02"}, {"userkindname", "管理人员"}}),
         "类别名称",
         "管理人员",
         {},
         "w_main_ba_userkind"},
        {nullptr,
         "BA_userkind",
         with_shares({{"userkindid", "01"}, {"userkindname", "A类"}}),
         pasted_with_shares({{"userkindid", "02"}, {"userkindname", greek_alpha + "类"}}),
         "类别名称",
         greek_alpha + "类",
         {},
         "w_main_ba_userkind"},
        {nullptr,
         "BA_userkind",
         {},
         pasted_with_shares({{"userkindid", "02"}}),
         "类别名称",
         QString(),
         {},
         "w_main_ba_userkind"},
        {nullptr,
         "BA_userkind",
         with_shares({{"userkindid", "01"}, {"userkindname", "管理人员"}}),
         pasted_with_shares({{"userkindid", "02"}, {"userkindname", "司机"}}),
         {},
         {},
         {{"01", "管理人员", "0.30", "0.70"}, {"02", "司机", "0.30", "0.70"}},
         "w_main_ba_userkind"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(
            (QString(one.kind ? one.kind : one.window) + " " + one.pasted.front().second).toStdString());
        const Value before = db.scalar(QString("select coalesce(max(xh), 0) from ") + one.table);
        if (!one.stored.empty()) given(one.table, one.stored);
        const Screen basic = open(one.window);
        if (one.kind) {
            auto* kinds = basic.window().findChild<QListWidget*>({}, Qt::FindDirectChildrenOnly);
            kinds->setCurrentItem(kinds->findItems(one.kind, Qt::MatchExactly).first());
            settle();
        }
        basic.click("新增");
        const Cells grid = basic.cells();
        const int row = grid.row_count();
        for (const auto& [column, text] : one.pasted) paste(basic, grid, row, column, text);
        basic.click("保存");
        if (one.refused_column.isEmpty()) {
            EXPECT_EQ(said(), one.kind ? "存盘成功!" : "保存成功!");
            QStringList columns;
            for (const auto& pasted : one.pasted) columns << pasted.first;
            EXPECT_EQ(rows("select " + columns.join(", ") + " from " + one.table + " where xh > ?", {before}),
                      one.kept);
        } else {
            EXPECT_EQ(
                said(),
                one.refused_as.isNull()
                    ? QString("第%1行，%2不能为空!").arg(row).arg(one.refused_column)
                    : QString("第%1行，%2“%3”已经存在!").arg(row).arg(one.refused_column, one.refused_as));
            EXPECT_EQ(grid.control().object().field_name(grid.control().current_item()), one.refused_column)
                << "the cursor is where typing mends it";
        }
        close_unsaved(basic);
        db.execute(QString("delete from ") + one.table + " where xh > ?", {before});
    }
}

}  // namespace

namespace {

// A driver's name, typed or pasted, is refused beside a driver whose name only looks like it, as older books
// may hold one: the trips, leave and overtime that know him by name could not be told apart.
TEST_P(LookAlike, ADriverWhoseNameOnlyLooksLikeAnothersIsRefused) {
    given("ba_car_driver_info", {{"code", "000003"}, {"driver", "Tom"}, {"department", "一队"}});
    given("ba_car_driver_info",
          {{"code", "000004"}, {"driver", "赵六" + zero_width_space}, {"department", "一队"}});
    given("ba_car_driver_info",
          {{"code", "000005"}, {"driver", "周七" + emoji_style}, {"department", "一队"}});
    given("ba_car_driver_info", {{"code", "000006"}, {"driver", "黄大勇"}, {"department", "一队"}});
    given("ba_car_driver_info", {{"code", "000007"}, {"driver", "Tom Li"}, {"department", "一队"}});
    for (const auto& [pasted, other] : {std::pair<QString, QString>("李军" + zero_width_space, "000001 李军"),
                                        {"李" + joiner + "军", "000001 李军"},
                                        {word_joiner + "李军", "000001 李军"},
                                        {"王" + soft_hyphen + "五\n", "000002 王五"},
                                        {"Ｔｏｍ", "000003 Tom"},
                                        {"TOM", "000003 Tom"},
                                        {"赵六", "000004 赵六" + zero_width_space},
                                        {"李军" + emoji_style, "000001 李军"},
                                        {"李" + first_selector + "军", "000001 李军"},
                                        {"李军" + supplementary_selector, "000001 李军"},
                                        {"周七", "000005 周七" + emoji_style},
                                        {QChar(0xf9e1) + QString("军"), "000001 李军"},
                                        {QString::fromUtf16(u"\u0422om"), "000003 Tom"},
                                        {QString::fromUtf16(u"\u2ee9大勇"), "000006 黄大勇"},
                                        {"Tom  Li", "000007 Tom Li"}}) {
        SCOPED_TRACE(pasted.toStdString());
        const Screen form = open("w_main_ba_user_info", s_open{.s_event = "ADD", .deptid = "A1"});
        paste(form, form.cells(), 1, "driver", pasted);
        form.type("department", "一队");
        form.click("保存");
        EXPECT_THAT(said().toStdString(),
                    testing::StartsWith(("驾驶员 " + other + " 已经用了这个姓名！").toStdString()));
        EXPECT_EQ(form.cells().control().object().field_name(form.cells().control().current_item()), "姓名");
        close_unsaved(form);
    }
    EXPECT_EQ(db.scalar("select count(*) from ba_car_driver_info"), 7);
}

// A card holder's name pasted with a line break is stored as the list shows it; the 部门 list that offers two
// departments of one name shows their codes, as the department tree does, and so does the field.
TEST_P(LookAlike, AListOfferingTwoEntriesOfOneNameTellsThemApart) {
    for (const auto& [id, name] : {std::pair("01", "办公室"), {"05", "第二车队"}, {"06", "第二车队"}})
        given("BA_depart", {{"deptid", id}, {"deptname", name}});
    given("BA_userkind", {{"userkindid", "02"}, {"userkindname", "职员"}});
    const Screen holder = open("w_main_ba_user_info_bak1016", s_open{.s_event = "ADD", .deptid = "01"});
    const Cells form = holder.cells();
    form.click(1, "deptid");
    holder.press(Qt::Key_F4);
    QStringList offered;
    for (const QListWidget* list : holder.window().findChildren<QListWidget*>())
        if (list->isVisible())
            for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
    EXPECT_EQ(offered, (QStringList{"办公室", "第二车队(05)", "第二车队(06)"}));
    holder.press(Qt::Key_Escape);

    // The field shows which of them it holds.
    form.type(1, "deptid", "第二车队(05)");
    EXPECT_EQ(form.value(1, "deptid"), "05");
    EXPECT_EQ(shown_text(form.control(), form.control().object().index_of("deptid"), "05"), "第二车队(05)");
    form.type(1, "deptid", "第二车队（０６）");
    EXPECT_EQ(form.value(1, "deptid"), "06");
    paste(holder, form, 1, "username", "赵\n六");
    form.type(1, "userkindid", "职员");
    holder.click("保存");
    EXPECT_EQ(said(), "保存成功!");
    EXPECT_EQ(rows("select username, deptid from BA_user"), (Rows{{"赵 六", "06"}}));
}

// A name typed that two entries of a list bear, and Tab, takes neither: it is refused, the field keeps what
// it held, and the refusal lists the two by what tells them apart, in every field that takes an entry of the
// books by name; the one then typed by its code is taken.
TEST_P(LookAlike, ANameThatTwoEntriesBearIsRefusedUntilOneIsChosenByItsCode) {
    for (const auto& [id, name] : {std::pair("05", "第二车队"), {"06", "第二车队"}})
        given("BA_depart", {{"deptid", id}, {"deptname", name}});
    for (const auto& [id, name] : {std::pair("02", "职员"), {"03", "职员"}})
        given("BA_userkind", {{"userkindid", id}, {"userkindname", name}});
    for (const auto& [id, name] : {std::pair("E1", "食堂"), {"E2", "食堂"}})
        given("BA_eaterys", {{"eatery_id", id}, {"eatery_name", name}});
    given("BA_machine", {{"machine_id", "M1"}, {"machine_name", "一号机"}});
    struct Field {
        std::function<Screen()> start;
        const char* data_object;
        const char* column;
        QString name, second;
    };
    const auto holder = [&] { return open("w_main_ba_user_info_bak1016", s_open{.s_event = "ADD"}); };
    const Field fields[] = {
        {holder, "", "deptid", "第二车队", "06"},
        {holder, "", "userkindid", "职员", "03"},
        {[&] { return open("w_rpt_ic_info_detail"); }, "d_select_uo", "deptid", "第二车队", "06"},
        {[&] { return open("w_main_ba_machine"); }, "", "eatery_id", "食堂", "E2"},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(QString("%1 %2").arg(field.data_object, field.column).toStdString());
        const Screen window = field.start();
        said();
        const Cells cells = window.cells(field.data_object);
        const Value before = cells.value(1, field.column);
        const DataWindow& control = cells.control();
        const QString caption = control.object().field_name(control.object().index_of(field.column));
        const auto as_listed = [&](const QString& code) { return field.name + "(" + code + ")"; };
        const QString first = field.second == "06" ? "05" : field.second == "03" ? "02" : "E1";
        cells.type(1, field.column, field.name);
        EXPECT_EQ(said(), caption + "：“" + field.name + "”不止一个：" + as_listed(first) + "、" +
                              as_listed(field.second) + "，请从列表中选择其中的一个");
        EXPECT_EQ(cells.value(1, field.column), before);
        EXPECT_EQ(control.item(control.current_item()).name, field.column);
        window.keys(as_listed(field.second));
        window.press(Qt::Key_Tab);
        EXPECT_EQ(said(), "");
        EXPECT_EQ(cells.value(1, field.column), field.second);
        close_unsaved(window);
    }
}

// 其他收入 with a plate pasted with a blank inside, or in full-width, books to the vehicle of that plate, not
// to one that older books hold with the blank; its 备注 keeps its lines.
TEST_P(LookAlike, APastedPlateBooksToTheVehicleThatItNames) {
    given("vx_other_income_info", {{"income", "年检"}});
    given("table_车辆登记表", {{"车牌号码", "浙A10001"}});
    given("table_车辆登记表", {{"车牌号码", "浙A 10001"}});
    for (const QString& pasted :
         {QString("浙A 10001"), QString("浙Ａ１０００１"), "浙A" + zero_width_space + "10001\r\n",
          QString("浙A·10001"), QString("浙A-10001"), QString("浙A.10001"), QString("浙A。10001")}) {
        SCOPED_TRACE(pasted.toStdString());
        const Screen form = open("w_other_income_main", s_open{.s_event = "ADD"});
        form.type("costitem", "年检");
        paste(form, form.cells(), 1, "cp", pasted);
        form.type("price", "100");
        // A field of several lines keeps its line breaks, and drops only what shows nothing.
        paste(form, form.cells(), 1, "memo", "一" + zero_width_space + "行\n" + byte_order_mark + "二行");
        form.click("保存");
        EXPECT_EQ(said(), "存盘成功!");
        EXPECT_EQ(rows("select cp, memo from vx_other_income_main"), (Rows{{"浙A10001", "一行\n二行"}}));
        form.close();
        said();
        db.execute("delete from vx_other_income_main");
    }
}

}  // namespace

namespace {

// What older books hold in full-width or with a blank inside is named as the clerk types what the register
// shows, and kept in the register's form, which its trips, status and bills are found by, though what is
// typed is taken in half-width and a plate without blanks.
TEST_P(LookAlike, WhatOlderBooksHoldIsNamedAsTheRegisterShowsIt) {
    given("vx_other_income_info", {{"income", "年检"}});
    for (const auto& [registered, typed] : {std::pair<QString, QString>("浙A 10001", "浙A 10001"),
                                            {"浙Ａ10002", "浙A10002"},
                                            {"浙B 3", "浙Ｂ３"},
                                            {"浙A·10004", "浙A10004"},
                                            {"浙A-10005", "浙A・10005"}}) {
        SCOPED_TRACE(typed.toStdString());
        given("table_车辆登记表", {{"车牌号码", registered}});
        expect_income_booked_to(typed, registered);
    }

    // A customer's code or name typed where a document takes either: 采购入库's 客户名称, 客户费用登记's
    // 客户编号.
    given("ba_car_purchase_info", {{"purchase_No", "Ｋ５"}, {"purchase_company", "北山"}});
    const Screen goods = open("w_car_boutique_cg_storage");
    const Cells party = goods.cells("dw_car_boutique_cg_storage_main");
    for (const auto& [typed, code, name] : {std::tuple<QString, QString, QString>("Ｋ１", "K1", "东方旅行社"),
                                            {"K5", "Ｋ５", "北山"},
                                            {"东方旅行社" + zero_width_space, "K1", "东方旅行社"}}) {
        SCOPED_TRACE(typed.toStdString());
        party.key_in(1, "supplier_name", typed);
        goods.press(Qt::Key_Return);
        EXPECT_EQ(party.value(1, "supplier_code"), code);
        EXPECT_EQ(party.value(1, "supplier_name"), name);
    }
    const Screen fee = open("w_car_cw_cus_fy");
    fee.type("szfs", "应收款");
    fee.type("kh_code", "K5");
    EXPECT_EQ(fee.value("kh_code"), "Ｋ５");
    EXPECT_EQ(fee.value("kh_name"), "北山");
}

// A plate pasted into a list's criterion with a blank inside, or typed in full-width, finds the vehicle as
// the field takes it in; so does one typed into a document's plate and looked up there with F4.
TEST_P(LookAlike, APlateIsSearchedForAsItIsTakenIn) {
    given("vx_other_income_info", {{"income", "年检"}});
    given("vx_other_income_main", {{"yw_code", "SR1"},
                                   {"yw_date", db.now()},
                                   {"cp", "浙A10001"},
                                   {"costitem", "年检"},
                                   {"price", 100}});
    given("table_车辆登记表", {{"车牌号码", "浙A10001"}});
    const Screen list = open("w_other_income_list");
    for (const QString& pasted : {QString("浙A 10001"), QString("浙Ａ１０００１"),
                                  "A10" + zero_width_space + "0", QString("浙A·10001"), QString("浙A－1")}) {
        SCOPED_TRACE(pasted.toStdString());
        list.fill("车牌", pasted);
        list.click("检索");
        EXPECT_EQ(list.cells().column("yw_code"), Values{"SR1"});
    }

    const Screen form = open("w_other_income_main", s_open{.s_event = "ADD"});
    form.cells().key_in(1, "cp", "浙Ａ 1000");
    form.press(Qt::Key_F4);
    EXPECT_EQ(form.value("cp"), "浙A10001");

    // A whole plate names its vehicle in the register's form, as older books hold it.
    given("table_车辆登记表", {{"车牌号码", "浙B 20002"}});
    for (const auto& [typed, plate] : {std::pair<QString, QString>("浙Ａ２", "浙A2"),
                                       {"浙B 20002", "浙B 20002"},
                                       {"浙Ｂ２０００２", "浙B 20002"}}) {
        SCOPED_TRACE(typed.toStdString());
        const Screen note = open("w_car_plan_register_tip", QString());
        note.cells().key_in(1, "cp", typed);
        note.press(Qt::Key_F4);
        EXPECT_EQ(note.value("cp"), plate);
        close_unsaved(note);
    }
}

}  // namespace

namespace {

// Beside a namesake that older books hold with a character that shows nothing, a name typed just as the
// register holds it names both to the clerk's eye: it is refused, naming each by its code, and the one that
// he picks from the list is taken.
TEST_P(LookAlike, ANameTypedThatTwoEntriesLookLikeIsRefusedAndEachIsPickedByItsCode) {
    given("ba_car_driver_info", {{"code", "000009"}, {"driver", "李军" + zero_width_space}});
    const QString plain = rows("select code from ba_car_driver_info where driver = '李军'").front()[0].text();
    const Screen form = open("w_driver_yuzhi_free_main", s_open{.s_event = "ADD"});
    form.cells().key_in(1, "驾驶员", "李军");
    form.click("保存");
    const std::string refusal = said().remove(zero_width_space).toStdString();
    EXPECT_THAT(refusal,
                testing::HasSubstr(("“李军”不止一个：李军(" + plain + ")、李军(000009)").toStdString()));
    for (const QString& code : {plain, QString("000009")}) {
        form.cells().key_in(1, "驾驶员", "李军(" + code + ")");
        form.press(Qt::Key_Tab);
        EXPECT_EQ(rows("select code from ba_car_driver_info where driver = ?", {form.value("驾驶员")}),
                  Rows{{code}});
    }
    said();
    close_unsaved(form);
}

}  // namespace

namespace {

// Older books that hold two drivers whose names only look alike, 李军 and 李军 with 李 written as the
// compatibility ideograph U+F9E1: the driver lists of the documents that name a driver show each with his
// code.
TEST_P(LookAlike, ADriversListTellsApartNamesThatOnlyLookAlike) {
    const QString compatibility_li = QChar(0xf9e1) + QString("军");
    given("ba_car_driver_info", {{"code", "000009"}, {"driver", compatibility_li}, {"department", "一队"}});
    const Screen leave = open("w_car_leave_register_add", s_open{.s_event = "ADD"});
    leave.cells().click(1, "driver");
    leave.press(Qt::Key_F4);
    QStringList offered;
    for (const QListWidget* list : leave.window().findChildren<QListWidget*>())
        if (list->isVisible())
            for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
    EXPECT_TRUE(offered.contains("李军(000001)")) << offered.join(" ").toStdString();
    EXPECT_TRUE(offered.contains(compatibility_li + "(000009)")) << offered.join(" ").toStdString();
    EXPECT_TRUE(offered.contains("王五")) << offered.join(" ").toStdString();
    leave.press(Qt::Key_Escape);
    close_unsaved(leave);
}

// Older books that hold a customer coded K001 and another coded К001 with a Cyrillic К: a document that takes
// a customer by the code typed, or by its name or code, names both, each by its code, whichever of the two
// was pasted, and takes neither unasked.
TEST_P(LookAlike, ACodeThatTwoCustomersLookLikeNamesBoth) {
    const QString cyrillic_k001 = QChar(0x41a) + QString("001");
    given("ba_car_purchase_info", {{"purchase_No", "K001"}, {"purchase_company", "东方"}});
    given("ba_car_purchase_info", {{"purchase_No", cyrillic_k001}, {"purchase_company", "西方"}});
    struct Case {
        const char* window;
        const char* column;
        QString typed, told;
    };
    const QString both = "东方(K001)、西方(" + cyrillic_k001 + ")";
    const Case cases[] = {
        {"w_car_cw_cus_fy", "kh_code", "K001",
         "客户编号：编号为 K001 的客户有 2 个：" + both + "，请按 … 从列表中选择"},
        {"w_car_cw_cus_fy", "kh_code", cyrillic_k001,
         "客户编号：编号为 " + cyrillic_k001 + " 的客户有 2 个：" + both + "，请按 … 从列表中选择"},
        {"w_car_cw_cus_fy", "kh_code", "k001",
         "客户编号：编号为 k001 的客户有 2 个：" + both + "，请按 … 从列表中选择"},
        {"w_finance_receivable_main2", "company", "K001",
         "往来单位：名称或编号为 K001 的客户有 2 个：" + both + "，请按 选择 从列表中选择"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE((one.window + (" " + one.typed)).toStdString());
        const Screen form = open(one.window, s_open{.s_event = "ADD"});
        said();
        if (QString(one.column) == "kh_code") form.type("szfs", "应收款");
        form.cells().key_in(1, one.column, one.typed);
        form.press(Qt::Key_Return);
        EXPECT_EQ(said(), one.told);
        close_unsaved(form);
    }
}

}  // namespace

namespace {

// A list's criterion finds by what the text looks like, on both databases: a name typed with compatibility
// ideographs or a Kangxi radical, a plate with a Cyrillic or a full-width letter, a part of either, find the
// records of the name or plate that they look like, and a plate typed plainly finds the records of a vehicle
// that older books registered with a Cyrillic letter. What looks like nothing stored finds nothing.
TEST_P(LookAlike, AListsCriterionFindsWhatTheTextLooksLike) {
    const Value now = db.now();
    given("vx_finance_receivable_main", {{"yw_code", "YS1"},
                                         {"yw_date", now},
                                         {"settlementdate", now},
                                         {"company", "东方旅行社"},
                                         {"checkstates", "N"}});
    given("vx_other_income_info", {{"income", "年检"}});
    const QString cyrillic_a(QChar(0x410));
    given("table_车辆登记表", {{"车牌号码", "浙A10001"}});
    given("table_车辆登记表", {{"车牌号码", "浙" + cyrillic_a + "10002"}});
    for (const auto& [number, plate] :
         {std::pair<QString, QString>("SR1", "浙A10001"), {"SR2", "浙" + cyrillic_a + "10002"}})
        given("vx_other_income_main",
              {{"yw_code", number}, {"yw_date", now}, {"cp", plate}, {"costitem", "年检"}, {"price", 100}});
    given("ba_car_driver_info", {{"code", "000003"}, {"driver", "黄大勇"}, {"department", "一队"}});
    given("vx_ysgl_driver_leave",
          {{"yw_code", "QJ1"}, {"yw_date", now}, {"driver", "黄大勇"}, {"item_no", "事假"}, {"days", 1}});
    given("vx_ysgl_driver_leave",
          {{"yw_code", "QJ2"}, {"yw_date", now}, {"driver", "李军"}, {"item_no", "事假"}, {"days", 1}});
    // The suppliers of parts, whom 精品采购退货 names, are a register apart from the other suppliers.
    given("BA_qxqp_repair_gonghuoshang_info", {{"gys_type", "G1"}, {"gys_name", "东方配件行"}});
    given("ba_car_supplier_info", {{"ID", "S1"}, {"supplier", "东方配件公司"}});
    struct Case {
        const char* list;
        const char* criterion;
        QString typed;
        Values found;
        const char* key = "yw_code";
    };
    const Case cases[] = {
        {"w_finance_receivable_list", "往来单位", QString::fromUtf16(u"东方\uF983\uFA08社"), {"YS1"}},
        {"w_finance_receivable_list", "往来单位", QString::fromUtf16(u"东\u2F45旅行社"), {"YS1"}},
        {"w_finance_receivable_list", "往来单位", QString::fromUtf16(u"东\u2F45"), {"YS1"}},
        {"w_finance_receivable_list", "往来单位", "东方旅行社", {"YS1"}},
        {"w_finance_receivable_list", "往来单位", QString::fromUtf16(u"西\u2F45"), {}},
        {"w_other_income_list", "车牌", "浙" + cyrillic_a + "10001", {"SR1"}},
        {"w_other_income_list", "车牌", QString::fromUtf16(u"浙\uFF2110001"), {"SR1"}},
        {"w_other_income_list", "车牌", "浙A10002", {"SR2"}},
        {"w_other_income_list", "车牌", QString::fromUtf16(u"\uFF2110002"), {"SR2"}},
        {"w_other_income_list", "车牌", "浙" + cyrillic_a + "1000", {"SR1", "SR2"}},
        {"w_other_income_list", "车牌", "浙" + cyrillic_a + "10003", {}},
        {"w_car_leave_list", "司机", QString::fromUtf16(u"黄\u2F24勇"), {"QJ1"}},
        {"w_car_leave_list", "司机", QString::fromUtf16(u"\uF9E1军"), {"QJ2"}},
        {"w_car_leave_list", "司机", QString::fromUtf16(u"\u2EE9"), {"QJ1"}},
        {"w_parts_supplier_chooser", "供货商名称", QString::fromUtf16(u"东方配件\uFA08"), {"G1"}, "gys_type"},
    };
    // The same on books that a server kept under an earlier release, whose LIKE took no patterns apart by the
    // separator, as soon as today's program has opened them.
    for (const bool kept_by_earlier_release : {false, true}) {
        if (kept_by_earlier_release) {
            if (GetParam() == Backend::postgres) {
                db.execute(
                    "create or replace function like_as_regex(pattern text) returns text language sql "
                    "immutable strict as $$ select '^' || replace(replace(pattern, '%', '.*'), '_', '.') || "
                    "'$' $$");
                db.execute("comment on function like_as_regex(text) is null");
            }
            bring_up_to_date(db);
        }
        for (const Case& one : cases) {
            SCOPED_TRACE((QString(one.list) + " " + one.typed + (kept_by_earlier_release ? " kept" : ""))
                             .toStdString());
            const Screen list = open(one.list);
            list.fill(one.criterion, one.typed);
            list.click("检索");
            EXPECT_EQ(list.cells().column(one.key), one.found);
            list.close();
        }
    }
}

}  // namespace

namespace {

// Older books that registered C001 浙A10001 and C099 浙А10001 with a Cyrillic А: a plate typed into a
// voucher that looks like both and spells neither, as "浙Ａ10001", is refused naming both by their codes, in
// every voucher, in 车辆派车登记 and 货运调度, and as the 车号 of 采购入库 and 销售出库; one spelled just as
// the register holds it books to that vehicle.
TEST_P(LookAlike, APlateThatLooksLikeTwoVehiclesAndSpellsNeitherIsRefusedNamingBoth) {
    given("vx_other_income_info", {{"income", "年检"}});
    const QString cyrillic = "浙" + QString(QChar(0x410)) + "10001";
    given("table_车辆登记表", {{"登记编号", "C001"}, {"车牌号码", "浙A10001"}});
    given("table_车辆登记表", {{"登记编号", "C099"}, {"车牌号码", cyrillic}});
    const QString both = "浙A10001(C001)、" + cyrillic + "(C099)";
    for (const auto& [window, column, caption] : {std::tuple("w_other_income_main", "cp", "车号"),
                                                  {"w_other_expenditure_main", "cp", "车牌"},
                                                  {"w_driver_yuzhi_free_main", "车牌号", "车牌号"},
                                                  {"w_car_plan_register_tip", "cp", "车牌"},
                                                  {"w_car_dispatch_register", "cp", "车牌"},
                                                  {"w_car_boutique_cg_storage", "carno", "车   号"},
                                                  {"w_car_boutique_xs_storage", "carno", "车   号"}})
        for (const QString& typed : {QString::fromUtf16(u"浙\uFF2110001"), QString("浙A 10001"),
                                     "浙" + QString(QChar(0x391)) + "10001"}) {
            SCOPED_TRACE((window + (" " + typed)).toStdString());
            const bool started =
                QString(window) == "w_car_plan_register_tip" || QString(window).startsWith("w_car_boutique");
            const Screen form = started ? open(window, QString()) : open(window, s_open{.s_event = "ADD"});
            form.cells().key_in(1, column, typed);
            form.press(Qt::Key_Tab);
            EXPECT_EQ(said(),
                      caption + ("：“" + typed + "”不止一个：" + both + "，请从列表中选择其中的一个"));
            EXPECT_EQ(form.cells().control().item(form.cells().control().current_item()).name, column);
            close_unsaved(form);
        }
    for (const auto& [typed, stored] :
         {std::pair<QString, QString>("浙A10001", "浙A10001"), {cyrillic, cyrillic}}) {
        SCOPED_TRACE(typed.toStdString());
        expect_income_booked_to(typed, stored);
    }
}

}  // namespace

namespace {

// Older books that hold records which look alike: a list whose rows name them shows each with its code, as
// the drop-downs do, and a name that nothing else looks like as it is.
TEST_P(LookAlike, AListShowsTheCodesOfRecordsThatLookAlike) {
    const Value now = db.now();
    const QString compatibility_li = QChar(0xf9e1) + QString("军"),
                  cyrillic = "浙" + QString(QChar(0x410)) + "10001", hidden = "东方旅行社" + zero_width_space;
    given("ba_car_driver_info", {{"code", "000099"}, {"driver", compatibility_li}, {"department", "一队"}});
    for (const auto& [number, driver] :
         {std::pair<QString, QString>("QJ1", "李军"), {"QJ2", compatibility_li}, {"QJ3", "王五"}})
        given("vx_ysgl_driver_leave",
              {{"yw_code", number}, {"yw_date", now}, {"driver", driver}, {"item_no", "事假"}, {"days", 1}});
    given("vx_other_income_info", {{"income", "年检"}});
    given("table_车辆登记表", {{"登记编号", "C001"}, {"车牌号码", "浙A10001"}});
    given("table_车辆登记表", {{"登记编号", "C099"}, {"车牌号码", cyrillic}});
    for (const auto& [number, plate] :
         {std::pair<QString, QString>("SR1", "浙A10001"), {"SR2", cyrillic}, {"SR3", "浙A1"}})
        given("vx_other_income_main",
              {{"yw_code", number}, {"yw_date", now}, {"cp", plate}, {"costitem", "年检"}, {"price", 100}});
    given("ba_car_purchase_info", {{"purchase_No", "K9"}, {"purchase_company", hidden}});
    for (const auto& [number, company] : {std::pair<QString, QString>("YS1", "东方旅行社"), {"YS2", hidden}})
        given("vx_finance_receivable_main", {{"yw_code", number},
                                             {"yw_date", now},
                                             {"settlementdate", now},
                                             {"company", company},
                                             {"checkstates", "N"}});
    struct Case {
        const char* list;
        const char* column;
        QStringList shown;
    };
    const Case cases[] = {
        {"w_car_leave_list", "driver", {"李军(000001)", compatibility_li + "(000099)", "王五"}},
        {"w_other_income_list", "cp", {"浙A10001(C001)", cyrillic + "(C099)", "浙A1"}},
        {"w_finance_receivable_list", "company", {"东方旅行社(K1)", hidden + "(K9)"}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.list);
        const Screen list = open(one.list);
        const DataWindow& rows = list.cells().control();
        const int column = rows.object().index_of(one.column);
        QStringList shown;
        for (int row = 1; row <= rows.row_count(); ++row)
            shown << shown_text(rows, column, rows.field(column, row));
        EXPECT_EQ(shown, one.shown);
        // The free filter takes a value typed as the list shows it: the one record shown so.
        for (int row = 1; row <= 2; ++row) {
            const Value number = rows.field(rows.object().index_of("yw_code"), row);
            on_dialog("w_set_dwfilter", [&](Screen dialog) {
                const Cells columns = dialog.cells("rpt_d_column"), conditions = dialog.cells("rpt_d_filter");
                columns.double_click(columns.find("name", rows.object().caption(column)));
                conditions.type(conditions.row_count(), "operator", "等于");
                conditions.type(conditions.row_count(), "values", one.shown[row - 1]);
                dialog.click("确定");
            });
            list.trigger("ue_query");
            EXPECT_EQ(list.cells().column("yw_code"), Values{number}) << one.shown[row - 1].toStdString();
            list.click("刷新");
        }
        list.close();
    }
}

}  // namespace

namespace {

// A text typed into a document's field takes the record that it looks like, as the lists' criteria find it:
// 司机 黄大勇 typed with a Kangxi radical, 往来单位 东方旅行社 with compatibility ideographs, a plate with a
// Cyrillic А.
TEST_P(LookAlike, ADocumentsFieldTakesTheRecordThatTheTextLooksLike) {
    given("ba_car_driver_info", {{"code", "000003"}, {"driver", "黄大勇"}, {"department", "一队"}});
    struct Case {
        const char* window;
        const char* column;
        QString typed;
        QString taken;
    };
    const Case cases[] = {
        {"w_car_leave_register_add", "driver", QString::fromUtf16(u"黄\u2F24勇"), "黄大勇"},
        {"w_car_leave_register_add", "driver", QString::fromUtf16(u"\u2EE9大勇"), "黄大勇"},
        {"w_finance_receivable_main2", "company", QString::fromUtf16(u"东方\uF983\uFA08社"), "东方旅行社"},
        {"w_finance_receivable_main2", "company", QString::fromUtf16(u"东\u2F45旅行社"), "东方旅行社"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE((one.window + (" " + one.typed)).toStdString());
        const Screen form = open(one.window, s_open{.s_event = "ADD"});
        said();
        form.cells().key_in(1, one.column, one.typed);
        form.press(Qt::Key_Tab);
        said();
        EXPECT_EQ(form.value(one.column), one.taken);
        close_unsaved(form);
    }
    given("vx_other_income_info", {{"income", "年检"}});
    given("table_车辆登记表", {{"车牌号码", "浙A10001"}});
    expect_income_booked_to("浙" + QString(QChar(0x410)) + "10001", "浙A10001");
}

}  // namespace
