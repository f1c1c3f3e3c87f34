#include "plan/dispatch/picking.h"

#include "host/templates/chooser.h"
#include "host/words/vehicle_status.h"
#include "plan/windows.h"
#include "runtime/window/opening.h"

namespace plan {
namespace {

struct LookupKind {
    const char* title;
    const char* data_object;
    const char* returned_column;
    const char* criteria_caption;
    const char* unit_caption;
};

class Lookup : public Chooser {
public:
    explicit Lookup(const LookupKind& kind) : Chooser(kind.title, kind.data_object, kind.returned_column) {
        criteria.setTitle(kind.criteria_caption);
        criteria.add_fixed_choice(kind.unit_caption, distinct_values("table_车辆登记表", "车属单位"));
        criteria.add_text("车牌");
    }
};

}  // namespace

Row add_line_from(const Row& ticked, DataStore& lines, const std::vector<Copied>& columns) {
    const Row line = lines.insert_row();
    for (const Copied& column : columns) line.set(column.to, ticked[column.from]);
    return line;
}

bool look_up_vehicle(const Row& header, const QString& typed) {
    // A whole plate typed names its vehicle, though it is not free now and so not on the list: another plate
    // that holds it, the only free one, would otherwise be taken unseen. So does a plate typed as the
    // register shows it, though older books hold it in full-width or with a blank inside.
    const Value registered = registered_plate(sqlca(), typed);
    const QString plate =
        registered.is_blank() ? choose_matching("w_car_data_plan_query", typed) : registered.text();
    if (!plate.isEmpty()) header.set("cp", plate);
    return !plate.isEmpty();
}

void register_lookups() {
    register_window<Lookup>("w_car_data_plan_query",
                            LookupKind{"车辆信息检索", "dw_car_data_plan_query", "车牌号码",
                                       "条件检索区（注意：选择框为车属单位、输入框为车牌）", "车属单位"});
    register_window<Lookup>("w_car_plan_find",
                            LookupKind{"调度信息检索", "dw_car_plan_find", "yw_code",
                                       "条件检索区（注意：选择框为出车单位、输入框为车牌）", "出车单位"});
}

}  // namespace plan
