#pragma once

#include "runtime/database/database.h"
#include "runtime/database/namesakes.h"
#include "runtime/datawindow/data_store.h"
#include "runtime/value/text.h"

namespace vehicle_status {
constexpr auto available = "可用";
constexpr auto out = "出车";
constexpr auto in_repair = "维修";
constexpr auto out_of_service = "停运";
constexpr auto reserved = "选中";
}  // namespace vehicle_status

// Whether `action`, which is meant for a vehicle in the status `from`, suits the stored one: another desk may
// have moved the vehicle on. One that is only reserved, or has no status, may go anywhere.
inline Outcome may_move_vehicle(Database& db, const Value& plate, const char* from, const QString& action) {
    const Value status = db.scalar("select 车辆状态 from table_车辆登记表 where 车牌号码 = ?", {plate});
    if (status == from || status == vehicle_status::reserved || status.is_blank()) return done();
    return refusal("提示", QString("该车现在的状态是“%1”，不能%2").arg(status.text(), action));
}

// False when the register has no such plate; a hired vehicle need not be in it.
inline bool set_vehicle_status(Database& db, const Value& plate, const char* status) {
    return db.update("table_车辆登记表", {{"车辆状态", status}}, "车牌号码 = ?", {plate}) > 0;
}

// A plate is taken in half-width and without blanks inside, but older books may register the vehicle as
// "浙A 10001" or "浙Ａ10001": a plate typed as the register shows it names that vehicle, in the register's
// form, which is what its trips and its status are found by. Blank where no vehicle, or two, look like it.
inline Value registered_plate(Database& db, const Value& plate) {
    if (plate.text().trimmed().isEmpty()) return {};
    if (db.exists("select 1 from table_车辆登记表 where 车牌号码 = ?", {plate})) return plate;
    const std::vector<Record> alike =
        namesakes(db, "select distinct 车牌号码 from table_车辆登记表", {}, "车牌号码", plate, true);
    return alike.size() == 1 ? alike.front()["车牌号码"] : Value();
}

// The vehicles, each as "浙A10001(C001)", that a plate typed looks like to a clerk's eye where they are two
// or more plates and he typed none of them just as the register spells it: older books may hold 浙A10001 and
// 浙А10001 with a Cyrillic А, and "浙Ａ10001" looks like both. Two spellings of one plate, as 浙A10001 and
// "浙A 10001", are one plate, which registered_plate finds. Empty where the plate names one vehicle, or none.
inline QStringList vehicles_alike(Database& db, const QString& typed) {
    const QString plate = typed_text(typed);
    if (plate.isEmpty() || db.exists("select 1 from table_车辆登记表 where 车牌号码 = ?", {plate})) return {};
    const std::vector<Record> alike =
        namesakes(db, "select 车牌号码, 登记编号 from table_车辆登记表 order by 登记编号, xh", {}, "车牌号码",
                  plate, true);
    QStringList each, plates;
    for (const Record& vehicle : alike) {
        const QString code = vehicle["登记编号"].text().trimmed();
        each << vehicle["车牌号码"].text() + (code.isEmpty() ? QString() : '(' + code + ')');
        plates << code_text(vehicle["车牌号码"].text(), true);
    }
    plates.removeDuplicates();
    return plates.size() > 1 ? each : QStringList();
}

// A record that names a vehicle of the register names one that is still in it: another desk may have deleted
// it meanwhile, or the plate was typed wrong. No plate is no vehicle, and allowed where the field is
// optional. The refusal carries the field that holds the plate, where the clerk chooses another.
inline Outcome may_name_vehicle(Database& db, const Row& record, const QString& column) {
    const Value plate = record[column];
    if (plate.text().trimmed().isEmpty()) return done();
    if (const Value registered = registered_plate(db, plate); !registered.is_blank()) {
        if (registered != plate) record.set(column, registered);
        return done();
    }
    return refusal_at(record.place(column), "讯息",
                      "车牌“" + plate.text() + "”不在车辆档案中，请从列表中选择！");
}
