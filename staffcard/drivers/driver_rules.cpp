#include "staffcard/drivers/driver_rules.h"

namespace staffcard {
namespace {

// Photographs, quitting and wage items all find a driver by code.
bool takes_anothers_code(Database& db, const Row& driver) {
    if (driver.is_stored() && driver["code"] == driver.original("code")) return false;
    return db.exists("select 1 from ba_car_driver_info where code = ?", {driver["code"]});
}

void provide_wage_items(Database& db, const Row& driver) {
    if (db.exists("select 1 from table_工资项目设置表 where code = ?", {driver["code"]})) return;
    Fields items{
        {"code", driver["code"]}, {"driver", driver["driver"]}, {"department", driver["department"]}};
    for (const char* item : {"提成", "基本工资", "房租补贴", "伙食补贴", "话费补贴", "其他补贴", "加班补贴",
                             "奖励", "借支欠款", "缺勤工资", "公积金", "其他"})
        items.push_back({item, 0});
    db.insert("table_工资项目设置表", items);
}

}  // namespace

QString wf_getno(Database& db) {
    const int greatest = db.scalar("select max(code) from ba_car_driver_info").text().right(6).toInt();
    return QString::number(std::max(greatest, 0) + 1).rightJustified(6, '0');
}

Outcome save_driver(Database& db, DataStore& form) {
    return db.transact([&] {
        if (const Row driver = form.current()) {
            if (takes_anothers_code(db, driver)) return refusal("讯息", "用户编号已经存在!");
            provide_wage_items(db, driver);
        }
        form.write_changes();
        return done();
    });
}

bool is_driver_in_service(const Value& quit) {
    return quit.is_null() || quit == "N";
}

Outcome not_in_service(const QString& name) {
    return refusal("讯息1", "用户[" + name + "]不是在职状态!请刷新!");
}

Outcome quit_driver(Database& db, const QString& code) {
    return db.transact([&] {
        const auto driver =
            db.one_row("select driver, quit from ba_car_driver_info where code = ?", {code}).record;
        if (!driver) return failure("编号 " + code + " 没有对应的唯一驾驶员");
        if (!is_driver_in_service((*driver)["quit"])) return not_in_service((*driver)["driver"].text());
        db.update("ba_car_driver_info", {{"quit", "Y"}}, "code = ?", {code});
        return done();
    });
}

}  // namespace staffcard
