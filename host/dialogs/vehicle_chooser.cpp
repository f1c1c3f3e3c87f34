#include "host/dialogs/dialogs.h"
#include "host/templates/chooser.h"

namespace {

class w_car_data_query : public Chooser {
public:
    w_car_data_query() : Chooser("车辆信息检索", "dw_car_data_query", "车牌号码") {
        criteria.add_choice("车属单位", distinct_values("table_车辆登记表", "车属单位"));
        // A clerk looking for a vehicle types its plate.
        typed_into = &criteria.add_text("车牌");
    }
};

}  // namespace

void register_vehicle_chooser() {
    register_window<w_car_data_query>("w_car_data_query");
}
