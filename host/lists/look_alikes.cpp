#include "host/lists/look_alikes.h"

#include "runtime/value/text.h"

namespace {

// A register of what list columns name: the name and the code of each of its records, and which columns name
// them, by the column or by its caption.
struct Register {
    const char* names_and_codes;
    bool plates;
    std::initializer_list<const char*> columns;
    std::initializer_list<const char*> captions;
};

const Register registers[] = {
    {"select 车牌号码, 登记编号 from table_车辆登记表", true, {}, {}},
    {"select driver, code from ba_car_driver_info",
     false,
     {"driver", "驾驶员", "支款人"},
     {"驾驶员", "司机"}},
    {"select purchase_company, purchase_No from ba_car_purchase_info union all select 车属单位, 单位编号 "
     "from "
     "ba_car_unit_info union all select supplier, id from ba_car_supplier_info union all select gas_station, "
     "gas_no from ba_car_gasstation_info union all select repair, repairid from ba_car_repair_info",
     false,
     {"company", "chartered_company", "kh_name"},
     {"往来单位", "包车单位", "客户名称"}},
};

bool names_records_of(const Register& kept, const DataStore& list, int index) {
    const Item& item = list.item(index);
    if (item.type != Type::text) return false;
    if (kept.plates) return item.plate;
    const QString caption = list.object().field_name(index);
    return std::ranges::any_of(kept.columns, [&](const char* column) { return item.name == column; }) ||
           std::ranges::any_of(kept.captions, [&](const char* word) { return caption == word; });
}

// Each spelling of the register that another record looks like, as it is shown with its code. A spelling that
// two records hold just so is left as it is: its code would tell nothing.
QHash<QString, QString> shown_apart(Database& db, const Register& kept) {
    QHash<QString, QStringList> spellings, codes;
    for (const Record& record : db.query(kept.names_and_codes)) {
        const QString name = record.values()[0].text(), code = record.values()[1].text().trimmed();
        if (name.trimmed().isEmpty()) continue;
        QStringList& alike = spellings[name_key(kept.plates ? code_text(name, true) : name)];
        if (!alike.contains(name)) alike << name;
        codes[name] << code;
    }
    QHash<QString, QString> shown;
    for (const QStringList& alike : std::as_const(spellings))
        if (alike.size() > 1)
            for (const QString& name : alike)
                if (const QStringList& of = codes[name]; of.size() == 1 && !of.front().isEmpty())
                    shown.insert(name, name + '(' + of.front() + ')');
    return shown;
}

}  // namespace

void tell_apart_look_alikes(DataStore& list) {
    for (const Register& kept : registers) {
        std::optional<QHash<QString, QString>> shown;
        for (int index = 0; index < list.object().column_count; ++index)
            if (names_records_of(kept, list, index)) {
                if (!shown) shown = shown_apart(list.database(), kept);
                list.show_as(index, *shown);
            }
    }
}
