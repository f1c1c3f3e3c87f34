#include <QListWidget>
#include <random>

#include "runtime/value/clock.h"
#include "staffcard/cards/card_service.h"
#include "staffcard/cards/holders.h"
#include "tests/accessory/stock_office.h"
#include "tests/plan/plan_office.h"
#include "tests/staffcard/test_reader.h"
#include "tests/support/bad_network.h"
#include "tests/support/books.h"

namespace {

// Two desks do what clerks do all day, at random, on few enough documents that they get in each other's way:
// orders, dispatch, return reports and their audits, settlement notes, customers' fees, goods in and out,
// parts sent back, drivers' advances and claims, a customer's new name and cards topped up, the month's wages
// with leave and overtime, wage items lowered and raised between the parts of a month, corrected lines, and
// drivers renamed, hired and deleted under names that others had, other income and expenditure, and canteen
// cards issued, topped up, paid out and returned, eaten from at the till, stopped and their holders'
// categories changed, through the real windows, with forms left open while the other desk acts. Now and then
// a card report for the month must agree with the cards' ledger. The desks have connections of their own; on
// a server the second desk's line breaks now and then while a card is topped up or paid out, and the same
// keys pressed again once it is back must book nothing twice. After every step the books must hold; a failure
// tells the seed, the step and all that was done before it. OFFICE_WALK_VERBOSE prints that anyway.
//   OFFICE_WALK_SEED=7 OFFICE_WALK_STEPS=3000 ./test -R Walk --timeout 3600
class Walk : public WithStock<PlanOffice> {
protected:
    Walk() {
        given_stock_master_data();
        given("ba_car_fuel_card_info", {{"fuel_card", "YK1"}, {"price", 5000}});
        given("vx_car_roadcard", {{"code", "LK1"}, {"dq_price", 800}});
        // The office's drivers.
        for (const auto& [code, name] : {std::pair("000001", "李军"), {"000002", "王五"}}) {
            given("table_工资项目设置表", {{"code", code},
                                           {"driver", name},
                                           {"基本工资", 3000},
                                           {"缺勤工资", 100},
                                           {"加班补贴", to_decimal("150.50")}});
        }
        given("vx_other_income_info", {{"income", "广告费"}});
        given("vx_other_expenditure_info", {{"expenditure", "年检费"}});
        given("BA_depart", {{"deptid", "01"}, {"deptname", "办公室"}});
        given("BA_userkind",
              {{"userkindid", "01"}, {"userkindname", "职员"}, {"pay_user", "0.30"}, {"pay_depart", "0.70"}});
        given("BA_userkind",
              {{"userkindid", "02"}, {"userkindname", "临时人员"}, {"pay_user", "1"}, {"pay_depart", "0"}});
        for (const auto& [userid, name] : {std::pair("000011", "张伟"), {"000012", "李娜"}}) {
            given("BA_user", {{"userid", userid},
                              {"username", name},
                              {"deptid", "01"},
                              {"userkindid", "01"},
                              {"CardStatus", "1"}});
            given("IC_INFO_MAIN", {{"userid", userid},
                                   {"username", name},
                                   {"deptid", "01"},
                                   {"deptname", "办公室"},
                                   {"cardno", QString("C") + userid},
                                   {"CardStatus", "1"},
                                   {"CardMakeDate", *DateTime::parse("2024-02-01 09:00:00")},
                                   {"userkindid", "01"},
                                   {"pay_user", "0.30"},
                                   {"pay_depart", "0.70"},
                                   {"amount", 0},
                                   {"deposit", 20}});
        }
        gs_currentpath = folder.path();
        before_ = openings(db);
        work_response_window = [this](Window& dialog) { work(dialog); };
    }

    // What the desks were told is in the history; the office need not complain of it.
    ~Walk() override {
        set_sqlca(&db);
        said();
    }

    struct Desk {
        QString name;
        Database* db;
        std::vector<Screen> left_open;
    };

    using Action = std::function<QString(Desk&)>;

    void walk(unsigned seed, int steps) {
        random_.seed(seed);
        // Document numbers end in random digits, and the walk picks documents in their order.
        numbers_.seed(seed);
        pinned_random = [this](int highest) {
            return std::uniform_int_distribution<int>(1, highest)(numbers_);
        };
        Desk desks[] = {{"甲", &db, {}}, {"乙", over_network_ ? &*over_network_ : &other_, {}}};
        const std::vector<std::pair<int, Action>> actions{
            {4, [this](Desk&) { return new_order(); }},
            {3, [this](Desk&) { return on_order("审核", "coalesce(checkstates, 'N') <> 'Y'"); }},
            {1, [this](Desk&) { return on_order("反审核", "checkstates = 'Y'"); }},
            {1, [this](Desk&) { return on_order("删除", "coalesce(checkstates, 'N') <> 'Y'"); }},
            {4, [this](Desk&) { return dispatch(); }},
            {1, [this](Desk&) { return on_dispatched("撤销"); }},
            {4, [this](Desk&) { return report(); }},
            {1, [this](Desk&) { return on_report_list("删除"); }},
            {4,
             [this](Desk&) {
                 return on_audit_list("审核", "w_car_return_account_check", "cc_state = '已回车'");
             }},
            {2,
             [this](Desk&) {
                 return on_audit_list("反审核", "w_car_return_account_uncheck", "checkstates = 'Y'");
             }},
            {6, [this](Desk& desk) { return settle(desk); }},
            {3, [this](Desk&) { return on_waiting_note(); }},
            {2, [this](Desk& desk) { return new_fee(desk); }},
            {2, [this](Desk&) { return on_newest_fee(pick(2) ? "审核" : "删单"); }},
            {1, [this](Desk&) { return rename_customer(); }},
            {1, [this](Desk&) { return rename_warehouse(); }},
            {2, [this](Desk& desk) { return new_goods(desk); }},
            {2, [this](Desk& desk) { return new_return(desk); }},
            {2,
             [this](Desk&) {
                 return on_found(return_window, "vx_boutique_return_main",
                                 QStringList{"审核", "反审核", "删除单"}[pick(3)]);
             }},
            {2, [this](Desk& desk) { return new_advance(desk); }},
            {3, [this](Desk& desk) { return new_claim(desk); }},
            {3, [this](Desk&) { return on_advances(); }},
            {3,
             [this](Desk&) {
                 return on_goods(QStringList{"审核", "反审核", "删除单"}[pick(3)]);
             }},
            {2, [this](Desk& desk) { return new_settlement(desk); }},
            {2, [this](Desk& desk) { return correct_settlement(desk); }},
            {1, [this](Desk&) { return change_wage_item(); }},
            {2, [this](Desk&) { return on_listed("w_wages_settlement_list", a_settlement(), "删除"); }},
            {3, [this](Desk& desk) { return new_attendance(desk); }},
            {1,
             [this](Desk&) {
                 const Attendance& kind = an_attendance();
                 return on_listed(kind.list, pick_of("select yw_code from " + kind.table + " order by 1"),
                                  "删除");
             }},
            {2, [this](Desk& desk) { return rename_driver(desk); }},
            {1, [this](Desk&) { return delete_or_hire_driver(); }},
            {2, [this](Desk& desk) { return new_sundry(desk); }},
            {1, [this](Desk& desk) { return change_sundry(desk); }},
            {1,
             [this](Desk&) {
                 const QString word = a_sundry_word();
                 return on_listed("w_other_" + word + "_list",
                                  pick_of("select yw_code from vx_other_" + word + "_main order by 1"),
                                  "删除");
             }},
            {4, [this](Desk& desk) { return move_card_money(desk); }},
            {2, [this](Desk& desk) { return top_up_batch(desk); }},
            {2, [this](Desk& desk) { return return_card(desk); }},
            {2, [this](Desk& desk) { return issue_card(desk); }},
            {2, [this](Desk& desk) { return card_meanwhile(desk); }},
            {2, [this](Desk&) { return check_card_report(); }},
            {4, [this](Desk& desk) { return leave_open(desk); }},
            {4, [this](Desk& desk) { return finish(desk); }},
        };
        int total_weight = 0;
        for (const auto& [weight, action] : actions) total_weight += weight;

        for (int step = 1; step <= steps; ++step) {
            Desk& desk = desks[pick(2)];
            int chosen = pick(total_weight);
            auto action = actions.begin();
            while (chosen >= action->first) chosen -= (action++)->first;
            set_sqlca(desk.db);
            standing_answer = pick(8) ? Answer::yes : Answer::no;
            QString did;
            try {
                did = action->second(desk);
            } catch (const std::exception& error) {
                did += QString(" !! ") + error.what();
                trouble_ << error.what();
            }
            set_sqlca(&db);
            dialogs_.clear();
            forget_closed_windows();
            history_ << QString("%1 %2: %3 → %4").arg(step).arg(desk.name, did, said());
            QStringList broken = broken_statements(db, &before_);
            broken += std::exchange(trouble_, {});
            if (!broken.isEmpty()) {
                ADD_FAILURE() << "OFFICE_WALK_SEED=" << seed << ", step " << step << ":\n  "
                              << broken.join("\n  ").toStdString() << "\nafter:\n  "
                              << history_.join("\n  ").toStdString();
                return;
            }
        }
        if (qEnvironmentVariableIsSet("OFFICE_WALK_VERBOSE"))
            std::cout << history_.join("\n").toStdString() << '\n';
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    QString pick_of(const QStringList& choices) {
        return choices.isEmpty() ? QString() : choices[pick(choices.size())];
    }
    QString pick_of(const QString& sql) { return pick_of(db.texts(sql)); }

    // A button that is greyed out is no fault: the clerk just cannot press it.
    static QString press(const Screen& window, const QString& caption) {
        if (!window.is_open()) return " (closed)";
        if (!window.can_click(caption)) return " (" + caption + " greyed)";
        window.click(caption);
        return {};
    }

    void when_opened(const QString& class_name, std::function<void(Screen)> work) {
        dialogs_[class_name] = std::move(work);
    }

    void work(Window& dialog) {
        const auto found = dialogs_.find(dialog.objectName());
        if (found == dialogs_.end()) {
            trouble_ << "unexpected dialog " + dialog.objectName();
        } else {
            activate(dialog);
            try {
                found->second(Screen(dialog));
            } catch (const std::exception& error) {
                trouble_ << QString("in ") + dialog.objectName() + ": " + error.what();
            }
        }
        if (!dialog.is_closed()) dialog.close();
    }

    // Opens a list, puts its cursor on that document and presses the button; false when it is not listed.
    bool at_row(const Cells& rows, const QString& number, const QString& column) {
        for (int row = 1; row <= rows.row_count(); ++row)
            if (rows.value(row, column) == number) {
                rows.click(row);
                return true;
            }
        return false;
    }

    QString an_amount() { return QStringList{"1000", "2500.50", "3999.99", "0.01", "800"}[pick(5)]; }

    // Saves a form that has been filled in, or now and then leaves it open for later. `pressed` looks at what
    // the press did before the form is closed.
    QString save_or_leave(Desk& desk, const Screen& form, const QString& did,
                          const std::function<void()>& pressed = {}) {
        if (pick(3) == 0 && desk.left_open.size() < 3) {
            desk.left_open.push_back(form);
            return did + " left open";
        }
        const QString saved = press(form, "保存");
        if (pressed && saved.isEmpty()) pressed();
        if (form.is_open()) form.close();
        return did + saved;
    }

    // Cash advanced to a driver, and claimed against it; changed, audited and deleted from their lists.
    QString new_advance(Desk& desk) {
        if (db.scalar("select count(*) from Table_车主预支登记表 where 当前余额 > 0") >= 3)
            return "no new advance";
        const Screen form = open("w_driver_yuzhi_free_main", s_open{.s_event = open_mode::add});
        when_opened("w_car_data_query", [](Screen chooser) { chooser.cells().double_click(1); });
        form.click("...");
        form.type("驾驶员", "李军");
        const QString amount = an_amount();
        form.cells().key_in(1, "预支金额", amount);
        return save_or_leave(desk, form, "advance of " + amount);
    }

    QString an_advance() { return pick_of("select 预支单号 from Table_车主预支登记表 order by 1"); }

    QString new_claim(Desk& desk) {
        const QString advance = an_advance();
        if (advance.isEmpty()) return "no advance";
        const Screen form = open("w_driver_free_baoxiao_main", s_open{.s_event = open_mode::add});
        const QString amount = QStringList{"100", "0.01", "300.50", "999"}[pick(4)];
        form.type("报销金额", amount);
        when_opened("w_car_data_yuzhi_query", [advance](Screen chooser) {
            chooser.cells().double_click(chooser.cells().find("预支单号", advance));
        });
        form.click("...");
        return save_or_leave(desk, form, "claim of " + amount + " against " + advance);
    }

    QString on_advances() {
        const bool claim = pick(3);
        const QString button = QStringList{"审核", "删除", claim ? "审核" : "删除"}[pick(3)];
        if (!claim) return on_listed("w_driver_yuzhi_free_list", an_advance(), button, {}, "预支单号");
        const QString number = pick_of("select 报销单号 from Table_车主报销记录表 order by 1");
        return on_listed("w_driver_free_baoxiao_list", number, button, {}, "报销单号");
    }

    static std::function<void(Screen)> pick_customer(const QString& name) {
        return [name](Screen chooser) {
            chooser.cells().double_click(chooser.cells().find("purchase_company", name));
        };
    }

    // Goods that the customer 恒丰 brings into a warehouse or takes away, from the first save on, perhaps
    // left open. From the second warehouse he takes all that lies there, which leaves it free to be renamed.
    QString new_goods(Desk& desk) {
        const GoodsKind& kind = pick(2) ? goods_in : goods_out;
        const QStringList warehouses = db.texts("select mc from ba_qxqp_cangku_info order by xh");
        const bool second = !pick(3);
        const QString warehouse = warehouses[second ? 1 : 0];
        const Values held =
            db.query("select sum(数量), sum(重量) from vx_boutique_stock_info where 仓库 = ?", {warehouse})
                .front()
                .values();
        QString quantity = QString::number(pick(20) + 1), weight = "1.25";
        if (second && &kind == &goods_out && held[0].decimal() > 0 && held[1].decimal() > 0) {
            quantity = held[0].text();
            weight = held[1].text();
        }
        const Screen form = open(kind.window);
        when_opened("w_company_data_query", pick_customer("恒丰"));
        choose_party(form);
        const Cells lines = form.cells(kind.grid);
        for (const auto& [column, text] :
             Fields{{"pjmc", "水泥"}, {"by_4", weight}, {"sl", quantity}, {"stock", warehouse}})
            lines.type(1, column, text.text());
        const QString did = QString(kind.window) + " " + quantity + " " + weight + " " + warehouse;
        return save_or_leave(desk, form, did);
    }

    // Parts of 一号库 sent back to the supplier 万通.
    QString new_return(Desk& desk) {
        const Screen form = open(return_window);
        when_opened("w_parts_supplier_chooser", [](Screen chooser) {
            chooser.cells().double_click(chooser.cells().find("gys_type", "G1"));
        });
        choose_party(form);
        form.type("stockcode", "一号库");
        form.type("salesman", "张三");
        const int part = pick(2) + 1;
        when_opened("w_parts_chooser", [part](Screen parts) { parts.cells().double_click(part); });
        form.cells(return_grid).double_click(1, "pjbm");
        const QString quantity = QString::number(pick(4) + 1);
        form.cells(return_grid).type(1, "sl", quantity);
        return save_or_leave(desk, form, QString("return of %1 of part %2").arg(quantity).arg(part));
    }

    // Wages of days of February and March, saved from the list's range dialog or from a form that may be left
    // open for a while, so that the desks split months into settlements, in any order, settle days that the
    // other has settled, and ranges that span two months, run backwards or end after today. Some pay only the
    // days before the walk's, which leaves its trips, leave and overtime unpaid.
    QString new_settlement(Desk& desk) {
        const std::pair<QDate, QDate> ranges[] = {
            {{2024, 2, 1}, {2024, 2, 10}},  {{2024, 2, 11}, {2024, 2, 19}}, {{2024, 2, 1}, {2024, 2, 15}},
            {{2024, 2, 16}, {2024, 2, 29}}, {{2024, 2, 20}, {2024, 3, 2}},  {{2024, 3, 1}, {2024, 3, 2}},
            {{2024, 3, 3}, {2024, 3, 4}},   {{2024, 3, 3}, {2024, 3, 5}},   {{2024, 3, 5}, {2024, 3, 5}},
            {{2024, 3, 1}, {2024, 3, 5}},   {{2024, 3, 5}, {2024, 3, 4}},   {{2024, 3, 1}, {2024, 3, 31}},
            {{2024, 2, 20}, {2024, 2, 29}},
        };
        const auto& range_chosen = ranges[pick(int(std::size(ranges)))];
        const QDate first_day = range_chosen.first, last_day = range_chosen.second;
        const QString range = first_day.toString(Qt::ISODate) + " to " + last_day.toString(Qt::ISODate);
        if (pick(2)) {
            QString did = "wages of " + range + " from the list";
            when_opened("w_wages_settlement_add", [first_day, last_day](Screen dialog) {
                dialog.fill("结算范围", first_day.toString(Qt::ISODate));
                dialog.fill("至", last_day.toString(Qt::ISODate));
                dialog.click("确定");
            });
            when_opened("w_wages_settlement_register", [&](Screen form) { did += press(form, "保存"); });
            const Screen list = open("w_wages_settlement_list");
            list.click("新增");
            list.close();
            return did;
        }
        const Screen form = open("w_wages_settlement_register",
                                 s_open{.s_event = open_mode::add, .dates = first_day, .datee = last_day});
        if (!form.is_open()) return "wages of " + range + " (refused)";
        // Now and then a clerk corrects a line before the first save.
        const Correction typed = pick(3) ? Correction{} : correct_a_line(form);
        return save_or_leave(desk, form, "wages of " + range + typed.did,
                             [&] { check_correction(form, typed, false); });
    }

    QString a_settlement() { return pick_of("select yw_code from vx_wages_settlement_main order by 1"); }

    // What a clerk typed into a settlement's line.
    struct Correction {
        QString driver, column, amount, did;
    };

    // A clerk corrects what a driver is paid: a month's item, far past the month's amount or below nothing
    // as it may be, or the line's net pay as the form asks him to.
    Correction correct_a_line(const Screen& form) {
        const Cells lines = form.cells("dw_wages_settlement_detail");
        if (lines.row_count() == 0) return {};
        const int line = pick(lines.row_count()) + 1;
        const QString column = QStringList{"奖励", "基本工资", "实发工资"}[pick(3)];
        const QString amount = pick(4) ? an_amount() : "-" + an_amount();
        lines.type(line, column, amount);
        return {lines.value(line, "driver").text(), column, amount,
                QString(", %1 of line %2 corrected to %3").arg(column).arg(line).arg(amount)};
    }

    // A correction of a stored settlement that is still there, or of a new one that was saved, is stored as
    // typed, whatever the month's item.
    void check_correction(const Screen& form, const Correction& typed, bool of_stored) {
        if (typed.column.isEmpty() || (!of_stored && last_message().notice.text != "存盘成功!")) return;
        const auto stored =
            db.one_row(QString("select %1 from vx_wages_settlement_detail where yw_code = ? and "
                               "driver = ?")
                           .arg(typed.column),
                       {form.value("yw_code"), typed.driver});
        if (stored.record && (*stored.record)[typed.column] != Value(to_decimal(typed.amount)))
            trouble_ << "the correction of " + typed.column + " for " + typed.driver + " to " + typed.amount +
                            " was not stored as typed";
    }

    QString correct_settlement(Desk& desk) {
        const QString number = a_settlement();
        if (number.isEmpty()) return "no wages to correct";
        const Screen form =
            open("w_wages_settlement_register", s_open{.s_event = open_mode::modify, .ywcode = number});
        const Correction typed = correct_a_line(form);
        if (typed.column.isEmpty()) return "no lines in " + number;
        return save_or_leave(desk, form, number + typed.did, [&] { check_correction(form, typed, true); });
    }

    // A driver's standing items are lowered or raised between the parts of a month.
    QString change_wage_item() {
        const Screen list = open("w_driver_wages_list");
        const Cells items = list.cells();
        if (items.row_count() == 0) return "no wage items";
        const int row = pick(items.row_count()) + 1;
        const QString item = QStringList{"基本工资", "奖励", "公积金"}[pick(3)];
        const QString amount = QStringList{"3000", "1000", "0", "3100", "2500.50"}[pick(5)];
        items.type(row, item, amount);
        const QString did =
            QString("%1 of %2 set to %3").arg(item, items.value(row, "driver").text(), amount) +
            press(list, "保存");
        standing_answer = Answer::no;
        if (list.is_open()) list.close();
        return did;
    }

    struct Attendance {
        QString list, form, table;
    };
    const std::vector<Attendance> attendances_{
        {"w_car_leave_list", "w_car_leave_register_add", "vx_ysgl_driver_leave"},
        {"w_car_overtime_list", "w_car_overtime_register_add", "vx_ysgl_driver_overtime"},
    };
    const Attendance& an_attendance() { return attendances_[pick(attendances_.size())]; }

    QString new_attendance(Desk& desk) {
        const Attendance& kind = an_attendance();
        const QString driver = pick_of("select driver from ba_car_driver_info order by code");
        const Screen form = open(kind.form, s_open{.s_event = open_mode::add});
        form.type("driver", driver);
        form.type("item_no", kind.table.endsWith("leave") ? "事假" : "加班");
        const QString days = QString::number(pick(3) + 1);
        form.cells().key_in(1, "days", days);
        return save_or_leave(desk, form, kind.table + " of " + days + " days for " + driver);
    }

    // The names that drivers other than 李军 go by, and that the walk gives and takes back. 李军 drives the
    // vehicle, whose trips would name nobody without him.
    const QStringList names_{"王五", "王武", "赵刚"};
    std::optional<Record> another_driver() {
        const auto found =
            db.query("select code, driver from ba_car_driver_info where driver <> '李军' order by xh");
        return found.empty() ? std::nullopt : std::optional(found[pick(found.size())]);
    }

    // Such a driver is renamed now and then, to a name that he or another driver had before, which his unpaid
    // trips, leave and overtime may forbid, and the records that another left under the name.
    QString rename_driver(Desk& desk) {
        const auto found = another_driver();
        if (!found) return "no one to rename";
        const QString code = (*found)["code"].text(), now = (*found)["driver"].text();
        QStringList others = names_;
        others.removeAll(now);
        const QString next = pick_of(others);
        const Screen form =
            open("w_main_ba_user_info", s_open{.s_event = open_mode::modify, .deptid = "A1", .userid = code});
        form.type("driver", next);
        return save_or_leave(desk, form, "rename " + now + " " + next);
    }

    // Such a driver leaves the register from the list, which his unpaid trips, leave and overtime may forbid.
    // A newcomer is registered under one of their names, which the register must refuse while a driver has it
    // or another's records carry it, or now and then as a second 李军.
    QString delete_or_hire_driver() {
        const auto found = another_driver();
        const QString name = found ? (*found)["driver"].text() : QString();
        if (name.isEmpty() || pick(3) == 0) {
            const QString newcomer = pick(4) ? pick_of(names_) : "李军";
            const Screen form =
                open("w_main_ba_user_info", s_open{.s_event = open_mode::add, .deptid = "A1"});
            form.type("driver", newcomer);
            form.type("department", "一队");
            const QString did = "hire " + newcomer + press(form, "保存");
            standing_answer = Answer::no;
            if (form.is_open()) form.close();
            return did;
        }
        const Screen list = open("w_main_ba_user_bak");
        const QString did = "delete the driver " + name +
                            (at_row(list.cells(), name, "driver") ? press(list, "删除") : " (not listed)");
        if (list.is_open()) list.close();
        return did;
    }

    QString a_sundry_word() { return pick(2) ? "income" : "expenditure"; }

    QString new_sundry(Desk& desk) {
        const QString word = a_sundry_word(), amount = an_amount();
        const Screen form = open("w_other_" + word + "_main", s_open{.s_event = open_mode::add});
        form.type("costitem", word == "income" ? "广告费" : "年检费");
        form.type("cp", "浙A1");
        form.type("price", amount);
        return save_or_leave(desk, form, word + " of " + amount);
    }

    QString change_sundry(Desk& desk) {
        const QString word = a_sundry_word();
        const QString number = pick_of("select yw_code from vx_other_" + word + "_main order by 1");
        if (number.isEmpty()) return "no " + word;
        const Screen form =
            open("w_other_" + word + "_main", s_open{.s_event = open_mode::modify, .ywcode = number});
        const QString amount = an_amount();
        form.type("price", amount);
        return save_or_leave(desk, form, word + " " + number + " now " + amount);
    }

    QString a_holder() { return pick(2) ? "000011" : "000012"; }

    // At the desk for cards' money, on the holder's row of the list; with `leaving`, left there for later.
    QString move_card_money(Desk& desk, bool leaving = false) {
        const QString holder = a_holder(), amount = QStringList{"10", "25.50", "100", "0.01"}[pick(4)];
        const QString button = pick(3) ? "充值" : "取款";
        const Screen money = open("w_main_card_money");
        const Cells cards = money.cells("d_list_ic_info_main_select");
        QString did = button + " " + amount + " for " + holder;
        // A returned card is no longer listed.
        if (!at_row(cards, holder, "userid")) {
            did += " (not listed)";
        } else {
            money.cells("d_free_money").type(1, "amount", amount);
            if (leaving) {
                desk.left_open.push_back(money);
                return did + " left open";
            }
            did += over_network_ && desk.db == &*over_network_ && pick(2) == 0
                       ? press_over_a_broken_line(money, button, holder, amount)
                       : press(money, button);
        }
        money.close();
        return did;
    }

    // The line breaks while the money moves. The clerk may press again while it is still down, and is
    // refused. Once it is back, he presses the same keys, and the desk learns what became of it. He does
    // exactly as he is told: told to press again, he does, typing the amount again if it is gone; told that
    // this press was the one stored, he does not. The card is booked once at most.
    QString press_over_a_broken_line(const Screen& money, const QString& button, const QString& holder,
                                     const QString& amount) {
        const auto ledger = [&] {
            return db.scalar("select count(*) from IC_INFO_DETAIL where UserID = ?", {holder}).integer();
        };
        const qint64 booked = ledger();
        network_->fail_at(QByteArray("commit", sizeof "commit"), BadNetwork::Fault::answer_lost,
                          BadNetwork::Then::stays_down);
        QString did = " over a broken line" + press(money, button);
        const bool in_doubt = over_network_->is_in_doubt();
        if (in_doubt && pick(2) == 0) did += ", again while down" + press(money, button);
        // Refused, or not asked at all, it never reached its commit, and no later commit is to break.
        network_->fail_at("no such statement", BadNetwork::Fault::answer_lost);
        network_->come_back();
        if (!in_doubt) return did;
        // He may press again at the reader instead, which must know the press as well as the desk does.
        if (pick(2) == 0) {
            did += press_at_the_reader(button, holder, amount);
        } else {
            did += ", again" + press(money, button);
            const QString told = said();
            did += " → " + told;
            if (told.contains("请再按一次")) {
                const Cells panel = money.cells("d_free_money");
                if (panel.value(1, "amount").is_null()) panel.type(1, "amount", amount);
                did += ", once more as told" + press(money, button);
            }
        }
        if (ledger() > booked + 1)
            trouble_ << "the keys of " + button + " for " + holder + " booked it twice";
        return did;
    }

    // The holder's card on the reader, and the same amount pressed there; told to press again, he does.
    QString press_at_the_reader(const QString& button, const QString& holder, const QString& amount) {
        reader_.put(holder, card_in_use(holder));
        const Screen dialog = open("w_response_money", button);
        const Cells entry =
            dialog.cells(button == "充值" ? "d_free_single_addmoney" : "d_free_single_decmoney");
        QString did = ", again at the reader";
        for (int pressed = 0; pressed < 2; ++pressed) {
            dialog.click("读卡");
            entry.type(1, "amount", amount);
            did += press(dialog, button);
            const QString told = said();
            did += " → " + told;
            if (!told.contains("请再按一次")) break;
        }
        dialog.close();
        return did;
    }

    // The batch tops up the cards that the clerk ticks. On a server the line may break while it runs; once it
    // is back, the clerk does as the list and the summary tell him: he ticks again the cards whose result is
    // unknown, and presses again while he is told to. However often he presses, no card is topped up twice,
    // and every card's result names what was booked.
    QString top_up_batch(Desk& desk) {
        const QString amount = QStringList{"10", "0.15", "100"}[pick(3)];
        const Screen money = open("w_main_card_money");
        const Cells cards = money.cells("d_list_ic_info_main_select");
        money.cells("d_free_money").type(1, "amount", amount);
        QStringList ticked;
        for (int row = 1; row <= cards.row_count(); ++row)
            if (pick(3)) {
                cards.click(row, "select_row");
                ticked << cards.value(row, "userid").text();
            }
        const auto top_ups = [&] {
            std::map<QString, qint64> counted;
            for (const Record& holder : db.query(
                     "select UserID, count(*) from IC_INFO_DETAIL where Type in ('1', '2') group by UserID"))
                counted[holder.values()[0].text()] = holder.values()[1].integer();
            return counted;
        };
        const auto before = top_ups();
        QString did = "批量充值 " + amount + " for " + ticked.join(", ");
        if (!over_network_ || desk.db != &*over_network_ || pick(2)) {
            did += press(money, "批量充值");
        } else {
            network_->fail_at(QByteArray("commit", sizeof "commit"), BadNetwork::Fault::answer_lost,
                              BadNetwork::Then::stays_down);
            did += " over a broken line" + press(money, "批量充值");
            network_->fail_at("no such statement", BadNetwork::Fault::answer_lost);
            network_->come_back();
            for (int pressed = 0; pressed < 3; ++pressed) {
                const QString told = said();
                bool ticked_again = false;
                for (int row = 1; row <= cards.row_count(); ++row)
                    if (cards.value(row, "showmsg").text().contains("可勾选再充") &&
                        cards.value(row, "select_row") == 0) {
                        cards.click(row, "select_row");
                        ticked_again = true;
                    }
                if (!ticked_again && !told.contains("再按批量充值")) {
                    did += " → " + told;
                    break;
                }
                did += " → " + told + (ticked_again ? ", ticked again" : "") + ", pressed again" +
                       press(money, "批量充值");
            }
        }
        const auto after = top_ups();
        std::vector<BatchResult> results;
        for (int row = 1; row <= cards.row_count(); ++row)
            results.push_back({cards.value(row, "userid").text(), cards.value(row, "showmsg").text()});
        trouble_ += results_without_their_amounts(db, results);
        for (const QString& holder : ticked) {
            const auto count = [&](const std::map<QString, qint64>& counted) {
                return counted.contains(holder) ? counted.at(holder) : 0;
            };
            if (count(after) > count(before) + 1) trouble_ << "the batch topped up " + holder + " twice";
        }
        money.close();
        return did;
    }

    QString card_in_use(const QString& holder) {
        return db.scalar("select cardno from IC_INFO_MAIN where userid = ? and CardStatus = '1'", {holder})
            .text();
    }

    // The holder hands in his card; it is read and the rest of his money and his deposit paid back. The
    // dialog may be left open after the read, perhaps with nothing to be paid back, while the other desk
    // returns the card and gives it out again.
    QString return_card(Desk& desk) {
        const QString holder = a_holder(), card = card_in_use(holder);
        if (card.isEmpty()) return "no card of " + holder + " to return";
        reader_.put(holder, card);
        const Screen dialog = open("w_response_cardinfo");
        dialog.click("读卡");
        if (pick(2) && desk.left_open.size() < 3) {
            QString did = "read " + card + " to return";
            if (pick(2)) {
                for (const char* refund : {"deposit_sj", "amount_sj"})
                    dialog.cells("d_card_amount").key_in(1, refund, "0");
                did += " without a refund";
            }
            desk.left_open.push_back(dialog);
            return did + ", left open";
        }
        const QString did = "return " + card + press(dialog, "退卡");
        if (dialog.is_open()) dialog.close();
        return did;
    }

    // What befalls a card between its holder's visits to the desks: a meal at the canteen's till, which
    // writes the card itself; his card stopped at the desk for holders past the age, so that the next card
    // made for him takes over its money; or his category changed in his record, and with it his share.
    QString card_meanwhile(Desk& desk) {
        const QString holder = a_holder();
        const auto card =
            desk.db->one_row("select * from IC_INFO_MAIN where userid = ? and CardStatus = '1'", {holder});
        if (!card.record) return "no card of " + holder + " in use";
        const Record& in_use = *card.record;
        const QString cardno = in_use["cardno"].text();
        switch (pick(3)) {
            case 0: {
                const Decimal balance = in_use["amount"].decimal();
                const Decimal meal =
                    std::min(balance, to_decimal(QStringList{"3.50", "7", "12.30"}[pick(3)]));
                if (meal <= 0) return "nothing to eat on " + cardno;
                const Outcome eaten = desk.db->transact([&] {
                    desk.db->insert("POS_SALE_DETAIL", {{"usedate", desk.db->now()},
                                                        {"CardNo", cardno},
                                                        {"UserID", holder},
                                                        {"amount", meal}});
                    desk.db->update("IC_INFO_MAIN", {{"amount", balance - meal}}, "id = ? and amount = ?",
                                    {in_use["id"], balance});
                    return done();
                });
                return "a meal of " + Value(meal).text() + " on " + cardno + (eaten ? "" : " refused");
            }
            case 1: {
                const bool stopped =
                    staffcard::n_iccard().of_stopcard(in_use["id"], holder, "王五", staffcard::Locking::lock);
                return "stop " + cardno + (stopped ? "" : " refused");
            }
            default: {
                const QString kind = in_use["Userkindid"] == "01" ? "02" : "01";
                QString changes;
                const Outcome changed = staffcard::wf_update_deptid(*desk.db, holder, null, kind, changes);
                if (changed) desk.db->update("BA_user", {{"userkindid", kind}}, "userid = ?", {holder});
                return "category " + kind + " for " + holder + (changed ? "" : " refused");
            }
        }
    }

    // A new card, mostly for a holder who has none in use, from his record in the register, which may be left
    // open. Now and then it is the one handed back last, which may be in use again by now. The clock moves
    // on, for the card reports tell a holder's cards apart by the moment they were made.
    QString issue_card(Desk& desk) {
        QString holder = pick(4) ? pick_of(
                                       "select userid from BA_user u where not exists (select 1 from "
                                       "IC_INFO_MAIN c where c.userid = u.userid and c.CardStatus = '1') "
                                       "order by 1")
                                 : QString();
        if (holder.isEmpty()) holder = a_holder();
        QString card = pick(2) ? db.scalar(
                                       "select cardno from IC_INFO_MAIN where backstatus = '退卡' order by "
                                       "backdate desc, id desc limit 1")
                                     .text()
                               : QString();
        if (card.isEmpty())
            card = QString("N%1").arg(++cards_made_);
        else
            pinned_clock = DateTime::from_milliseconds(pinned_clock->milliseconds() + 1000);
        reader_.put("", card);
        const Screen form = open("w_main_ba_user_info_bak1016",
                                 s_open{.s_event = open_mode::modify, .deptid = "01", .userid = holder});
        if (pick(3) == 0 && desk.left_open.size() < 3) {
            desk.left_open.push_back(form);
            return "holder " + holder + " left open";
        }
        const QString did = "card " + card + " for " + holder + press(form, "制卡");
        standing_answer = Answer::no;
        if (form.is_open()) form.close();
        return did;
    }

    // One of the card reports for the walk's month, whose totals must be the ledger's.
    QString check_card_report() {
        const auto ledger = [&](const QString& notes) {
            return db.scalar("select sum(amount) from IC_INFO_DETAIL where Note in (" + notes + ")");
        };
        const Value put_on = ledger("'充值', '总额充值', '预充值'"), taken_off = ledger("'取款'");
        const Value on_cards = db.scalar("select sum(amount) from IC_INFO_MAIN");
        const Fields overall{{"money_add", put_on}, {"money_dec", taken_off}, {"money_net", on_cards}};
        const std::vector<std::tuple<QString, QString, Fields>> reports{
            {"w_rpt_ic_info_detail", "d_rpt_ic_info_detail", {{"amount", put_on}}},
            {"w_rpt_ic_info_detail_hz", "d_rpt_ic_info_detail_hz_dept", {{"amount", put_on}}},
            {"w_rpt_ic_info_detail2", "d_rpt_ic_info_detail", {{"amount", taken_off}}},
            {"w_rpt_ic_info_detail_hz2", "d_rpt_ic_info_detail_hz_dept", {{"amount", taken_off}}},
            {"w_rpt_ic_info_main_back",
             "d_rpt_ic_info_main_back",
             {{"deposit_back", ledger("'退押金'")}, {"money_back", ledger("'退余额'")}}},
            {"w_rpt_isum_psn_report", "d_rpt_iccard_hz_user", overall},
            {"w_rpt_isum_depart_report", "d_rpt_iccard_hz_depart", overall},
            {"w_rpt_isum_consumption_report", "d_rpt_iccard_hz_company", overall},
        };
        const auto& [report, data_object, totals] = reports[pick(reports.size())];
        const Screen window = open(report);
        window.fill("开始时间", "2024-03-01");
        window.click("检 索");
        const DataWindow& rows = window.cells(data_object).control();
        QString did = report;
        for (const auto& [column, total] : totals) {
            const Decimal shown =
                rows.row_count() ? rows.evaluate("sum(" + column + " for all)", 1).decimal() : Decimal();
            did += " " + column + " " + Value(shown).text();
            if (shown != total.decimal())
                trouble_ << report + " shows " + column + " " + Value(shown).text() + ", the ledger " +
                                total.text();
        }
        window.close();
        return did;
    }

    // Finds a stored document in its form and presses the button there.
    QString on_found(const QString& window, const QString& header, const QString& button) {
        const QString number = pick_of("select yw_code from " + header + " order by 1");
        if (number.isEmpty()) return "nothing in " + header;
        const Screen form = open(window);
        when_opened(window + "_query", [number](Screen finder) {
            finder.cells().double_click(finder.cells().find("yw_code", number));
        });
        form.click("查询单据");
        const QString did = button + " " + number + press(form, button);
        if (form.is_open()) form.close();
        return did;
    }

    QString on_goods(const QString& button) {
        const GoodsKind& kind = pick(2) ? goods_in : goods_out;
        return on_found(kind.window, kind.header, button);
    }

    // The second warehouse is called 三号库 now and then, which what lies there or waits for its audit may
    // forbid.
    QString rename_warehouse() {
        const Screen window = master_data("仓库");
        const Cells warehouses = window.cells();
        const int row = warehouses.row_count() < 2 ? 0 : 2;
        if (row == 0) return "no second warehouse";
        const QString next = warehouses.value(row, "mc") == "二号库" ? "三号库" : "二号库";
        warehouses.type(row, "mc", next);
        const QString did = "rename the warehouse " + next + press(window, "保存");
        standing_answer = Answer::no;
        window.close();
        return did;
    }

    QString customer() {
        return db.scalar("select purchase_company from ba_car_purchase_info where purchase_No = 'K1'").text();
    }

    Screen master_data(const QString& kind) {
        const Screen window = open("w_basic_car_info_wh");
        auto* kinds = window.window().findChild<QListWidget*>({}, Qt::FindDirectChildrenOnly);
        kinds->setCurrentItem(kinds->findItems(kind, Qt::MatchExactly).first());
        ::settle();
        return window;
    }

    // A card's balance is topped up in master data, from a window that may have been open for a while: the
    // top-up adds to whatever audits have taken meanwhile.
    struct Card {
        QString kind, table, number_column, number, balance, opening;
    };
    const Card fuel_card{"油卡", "ba_car_fuel_card_info", "fuel_card", "YK1", "price", "fuel card "};
    const Card road_card{"路卡", "vx_car_roadcard", "code", "LK1", "dq_price", "road card "};

    QString open_card(Desk& desk) {
        const Card& card = pick(2) ? fuel_card : road_card;
        desk.left_open.push_back(master_data(card.kind));
        return "open the " + card.kind + " in master data";
    }

    QString top_up(const Screen& window) {
        const Cells rows = window.cells();
        const Card& card = rows.control().object().find("fuel_card") ? fuel_card : road_card;
        const int row = rows.find(card.number_column, card.number);
        const Value shown = rows.value(row, card.balance);
        rows.type(row, card.balance, (shown + Value(100)).text());
        press(window, "保存");
        const QString told = said();
        if (told.contains("存盘成功")) {
            const Value key = db.scalar(
                "select xh from " + card.table + " where " + card.number_column + " = ?", {card.number});
            before_[card.opening + key.text()] += 100;
        }
        standing_answer = Answer::no;
        window.close();
        return "top up " + card.number + " from " + shown.text() + " → " + told;
    }

    // The customer's name changes now and then, which nothing open under the old one may allow.
    QString rename_customer() {
        const QString next = customer() == "东方旅行社" ? "东方国旅" : "东方旅行社";
        const Screen window = master_data("客户");
        const Cells customers = window.cells();
        customers.type(customers.find("purchase_No", "K1"), "purchase_company", next);
        const QString did = "rename the customer " + next + press(window, "保存");
        standing_answer = Answer::no;
        window.close();
        return did;
    }

    // A customer's fee or refund, which is a bill from its first save on.
    QString new_fee(Desk& desk) {
        const Screen form = open("w_car_cw_cus_fy");
        const QString kind = pick(3) ? "应收款" : "应付款", fee = an_amount();
        form.type("szfs", kind);
        when_opened("w_company_data_query", pick_customer(customer()));
        form.click("...");
        form.cells("dw_car_cw_custom_fy_detail2").key_in(1, "customerfree", fee);
        const QString did = kind + " " + fee;
        return save_or_leave(desk, form, did);
    }

    QString on_newest_fee(const QString& button) {
        const Screen form = open("w_car_cw_cus_fy");
        when_opened("w_query_cw_custom_fy_find", [](Screen finder) { finder.press(Qt::Key_Return); });
        form.click("打开");
        const QString did = button + " the newest fee" + press(form, button);
        if (form.is_open()) form.close();
        return did;
    }

    QString new_order() {
        // Orders whose trips are all audited are done with, and leave room for new ones.
        if (db.scalar("select count(*) from vx_car_sendplan_main o where not exists (select 1 from "
                      "vx_car_Vehicle_management t where t.plan_code = o.yw_code) or exists (select 1 from "
                      "vx_car_Vehicle_management t where t.plan_code = o.yw_code and coalesce(t.checkstates, "
                      "'N') <> 'Y')") >= 4)
            return "no new order";
        const QString total = an_amount();
        const Screen list = open("w_car_plan_register_list");
        when_opened("w_car_plan_register", [&](Screen form) {
            form.type("chartered_company", customer());
            form.type("driver_line", "黄山");
            form.type("totalmoney", total);
            form.click("保存");
        });
        list.click("新增");
        list.close();
        return "new order of " + total;
    }

    // Mostly one for which the action is meant, sometimes any, for clerks press the wrong button too.
    QString one_of(const QString& table, const QString& fitting) {
        const QString select = "select yw_code from " + table;
        const QString found = pick(5) ? pick_of(select + " where " + fitting + " order by 1") : QString();
        return found.isEmpty() ? pick_of(select + " order by 1") : found;
    }
    QString an_order(const QString& fitting = "1 = 1") { return one_of("vx_car_sendplan_main", fitting); }
    QString a_trip(const QString& fitting = "1 = 1") { return one_of("vx_car_Vehicle_management", fitting); }

    // Opens the list, lets `prepare` set its criteria, and presses the button on that document.
    QString on_listed(const QString& list_class, const QString& number, const QString& button,
                      const std::function<void(const Screen&)>& prepare = {},
                      const QString& column = "yw_code") {
        const Screen list = open(list_class);
        if (prepare) prepare(list);
        QString did = button + " " + number;
        if (number.isEmpty() || !at_row(list.cells(), number, column))
            did += " (not listed)";
        else
            did += press(list, button);
        if (list.is_open()) list.close();
        return did;
    }

    QString on_order(const QString& button, const QString& fitting) {
        return on_listed("w_car_plan_register_list", an_order(fitting), button);
    }

    QString dispatch() {
        const QString order = an_order("checkstates = 'Y' and coalesce(state, '') <> '已调度'"),
                      price = an_amount();
        const int vehicle = pick(3) + 1;
        when_opened("w_car_dispatch_register1", [&](Screen form) {
            const Cells vehicles = form.cells();
            if (vehicles.row_count() >= vehicle) {
                vehicles.click(vehicle, "xz");
                const Cells trips = form.cells("dw_car_dispatch_detail1");
                if (trips.row_count() > 0) trips.type(trips.row_count(), "outsourceprice", price);
            }
            press(form, "保存");
        });
        return on_listed("w_car_dispatch_register_list", order, "调度") + QString(" vehicle %1").arg(vehicle);
    }

    QString on_dispatched(const QString& button) {
        return on_listed("w_car_dispatch_register_list", an_order("state = '已调度'"), button);
    }

    // What a clerk types into a return report: some fuel, perhaps a road card, and the fleet's wages.
    std::function<void(Screen)> report_entry() {
        const QString payment = QStringList{"油卡加油", "定点加油", "现金加油"}[pick(3)];
        const QString litres = QStringList{"10", "60.5", "100.1"}[pick(3)];
        const bool road_card = pick(2);
        return [=](Screen form) {
            add_fuel(form, payment, litres);
            if (road_card) {
                const Cells cards = form.cells("dw_car_return_roadcard_list");
                cards.right_click(1, "新增");
                cards.type(cards.row_count(), "roadcode", "LK1");
                cards.type(cards.row_count(), "price", "35.5");
            }
        };
    }

    QString report() {
        const QString trip = a_trip("coalesce(checkstates, 'N') <> 'Y'");
        const bool returned = db.exists(
            "select 1 from vx_car_Vehicle_management where yw_code = ? and cc_state = '已回车'", {trip});
        const auto entry = report_entry();
        when_opened("w_car_return_account", [&](Screen form) {
            entry(form);
            press(form, "保存");
        });
        return on_report_list(returned ? "修改" : "登记", trip);
    }

    QString on_report_list(const QString& button, QString trip = {}) {
        if (trip.isEmpty()) trip = a_trip();
        return on_listed("w_car_return_account_list", trip, button, [](const Screen& list) {
            list.fill("回车状态", "全部");
            list.click("检索");
        });
    }

    QString on_audit_list(const QString& button, const QString& form_class, const QString& fitting) {
        when_opened(form_class, [button](Screen form) { press(form, button); });
        return on_listed("w_car_account_audit_list", a_trip(fitting), button);
    }

    struct NoteKind {
        QString window, list, ledger, party;
        bool receivable;
    };
    const std::vector<NoteKind> notes_{
        {"w_finance_receivable_main2", "w_finance_receivable_list", "finance_receivable", "东方旅行社", true},
        {"w_finance_payable_main", "w_finance_payable_list", "finance_payable", "一队", false},
        {"w_gas_payable_main_new", "w_gas_payable_list", "gas_payable", "城北", false},
        // The earlier notes, without discounts.
        {"w_finance_receivable_main", "w_finance_receivable_list", "finance_receivable", "东方旅行社", true},
        {"w_gas_payable_main", "w_gas_payable_list", "gas_payable", "城北", false},
    };
    const NoteKind& a_note_kind() { return notes_[pick(notes_.size())]; }

    // A new note for the party's open bills, filled in but not saved.
    Screen start_note(const NoteKind& kind) {
        const Screen note = open(kind.window, s_open{.s_event = open_mode::add});
        if (!note.is_open()) return note;
        if (kind.receivable) {
            when_opened("w_company_data_query", pick_customer(customer()));
            press(note, "选择");
        } else {
            note.type("company", kind.party);
        }
        const Cells lines = note.cells("dw_" + kind.ledger + "_detail");
        const QString payment = kind.receivable ? "本次金额" : "付款金额";
        // Now and then more than any bill holds.
        for (int line = 1; line <= lines.row_count(); ++line) {
            if (pick(2)) continue;
            if (pick(2)) lines.click(line, "sk");
            if (pick(2) && lines.can_edit(line, payment))
                lines.type(line, payment, QStringList{"100", "0.01", "500", "99999"}[pick(4)]);
            if (pick(4) == 0 && lines.can_edit(line, "本次优惠金额"))
                lines.type(line, "本次优惠金额", "0.50");
        }
        return note;
    }

    QString settle(Desk& desk) {
        const NoteKind& kind = a_note_kind();
        const Screen note = start_note(kind);
        return save_or_leave(desk, note, "note for " + kind.party);
    }

    QString on_waiting_note() {
        const NoteKind& kind = a_note_kind();
        const QString number = pick_of("select yw_code from vx_" + kind.ledger +
                                       "_main where coalesce(checkstates, '') <> 'Y' order by 1");
        if (number.isEmpty()) return "no waiting note";
        if (pick(3) == 0) return on_listed(kind.list, number, "删除");
        const Screen note = open(kind.window, s_open{.s_event = open_mode::modify, .ywcode = number});
        const QString did = "audit note " + number + press(note, "审核");
        if (note.is_open()) note.close();
        return did;
    }

    // Opens a form and leaves it, perhaps half filled in, for later.
    QString leave_open(Desk& desk) {
        if (desk.left_open.size() >= 3) return finish(desk);
        const int kind = pick(7);
        if (kind == 6) return move_card_money(desk, true);
        if (kind == 5) return open_card(desk);
        if (kind == 3)
            return open_and_leave(desk, "w_car_plan_register", an_order(), {}, [this](Screen form) {
                form.type("totalmoney", an_amount());
                // Each desk's dates may be possible, and not together.
                if (pick(2))
                    form.type(pick(2) ? "ycdates" : "ycdatee", QString("2024-5-%1").arg(pick(5) + 1));
            });
        if (kind == 4) {
            const int vehicle = pick(3) + 1;
            return open_and_leave(desk, "w_car_dispatch_register1", an_order("checkstates = 'Y'"), {},
                                  [vehicle](Screen form) {
                                      if (form.cells().row_count() >= vehicle)
                                          form.cells().click(vehicle, "xz");
                                  });
        }
        const QString trip = a_trip();
        const QString order =
            db.scalar("select plan_code from vx_car_Vehicle_management where yw_code = ?", {trip}).text();
        const QString form_class = QStringList{"w_car_return_account_check", "w_car_return_account_uncheck",
                                               "w_car_return_account"}[kind];
        return open_and_leave(desk, form_class, trip, order,
                              kind == 2 ? report_entry() : std::function<void(Screen)>());
    }

    QString open_and_leave(Desk& desk, const QString& form_class, const QString& number, const QString& order,
                           const std::function<void(Screen)>& entry) {
        if (number.isEmpty()) return "nothing to open";
        const char* mode = form_class == "w_car_dispatch_register1" ? open_mode::add : open_mode::modify;
        const Screen form = open(form_class, s_open{.s_event = mode, .ywcode = number, .ddcode = order});
        const QString did = "open " + form_class + " " + number;
        if (!form.is_open()) return did + " (refused)";
        if (entry) entry(form);
        desk.left_open.push_back(form);
        return did;
    }

    // Goes back to a form left open and does what it was opened for.
    QString finish(Desk& desk) {
        if (desk.left_open.empty()) return "nothing open";
        const int which = pick(desk.left_open.size());
        const Screen form = desk.left_open[which];
        desk.left_open.erase(desk.left_open.begin() + which);
        if (!form.is_open()) return "(closed meanwhile)";
        const QString name = form.window().objectName();
        if (name == "w_basic_car_info_wh") return top_up(form);
        // Whatever card lies on the reader by now.
        if (name == "w_response_cardinfo") {
            const QString did = "back to 退卡" + press(form, "退卡");
            if (form.is_open()) form.close();
            return did;
        }
        if (name == "w_main_ba_user_info_bak1016") {
            // A card handed back may be given out again, but not within the same second to the same holder,
            // as the walk's stopped clock would have it: the card reports tell a holder's cards apart by the
            // moment they were made.
            const QString card = QString("N%1").arg(++cards_made_);
            reader_.put("", card);
            const QString did = "back to the holder: 制卡 " + card + press(form, "制卡");
            standing_answer = Answer::no;
            if (form.is_open()) form.close();
            return did;
        }
        const bool goods = name == goods_in.window || name == goods_out.window || name == return_window;
        const QString button = name == "w_main_card_money"              ? (pick(3) ? "充值" : "取款")
                               : goods && pick(2)                       ? "审核"
                               : name == "w_car_return_account_check"   ? "审核"
                               : name == "w_car_return_account_uncheck" ? "反审核"
                                                                        : "保存";
        const QString did = "back to " + name + ": " + button + press(form, button);
        if (form.is_open()) form.close();
        return did;
    }

    TestReader reader_;
    int cards_made_ = 0;
    Database other_{scratch.location()};
    // On a server the second desk reaches the books over a network that can break.
    std::optional<BadNetwork> network_ = GetParam() == Backend::postgres
                                             ? std::optional<BadNetwork>(std::in_place, scratch.location())
                                             : std::nullopt;
    std::optional<Database> over_network_ =
        network_ ? std::optional<Database>(std::in_place, network_->location()) : std::nullopt;
    Openings before_;
    std::mt19937 random_, numbers_;
    std::map<QString, std::function<void(Screen)>> dialogs_;
    QStringList history_, trouble_;
};
ON_BOTH_DATABASES(Walk);

unsigned from_environment(const char* name, unsigned otherwise) {
    bool ok = false;
    const unsigned value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : otherwise;
}

TEST_P(Walk, TwoDesksLeaveTheBooksRight) {
    walk(from_environment("OFFICE_WALK_SEED", 1), from_environment("OFFICE_WALK_STEPS", 40));
}

}  // namespace
