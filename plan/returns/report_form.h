#pragma once

#include <QTabWidget>

#include "host/documents/document_window.h"
#include "plan/returns/report_rules.h"
#include "runtime/window/popup_menu.h"

namespace plan {

// The return report of one trip, over its order and its four registers. The trip exists since it was
// dispatched, so "ADD" inserts nothing: it loads the trip and presets the report.
class ReportForm : public DocumentWindow {
public:
    explicit ReportForm(const QString& title = "回车报账");

protected:
    // Adds to what a new report starts with.
    void set_defaults(const Row& trip) override;
    void load(const QString& number) override;
    Outcome store(Database& db) override;

private:
    void ue_add() override;

    void add_order();
    // `menu` has an item that adds a row, and then one that deletes a row.
    void add_register(const QString& caption, DataWindow& grid, const std::vector<MenuItem>& menu,
                      const QString& deciding_column, const QString& trip_column = {});

    QTabWidget& tab_1 = make<QTabWidget>();
    DataWindow& dw_4 = make<DataWindow>("dw_car_plan_retrieve");
    QTabWidget& tab_2 = make<QTabWidget>();
    DataWindow& dw_1 = make<DataWindow>("dw_car_return_gas_list");
    DataWindow& dw_2 = make<DataWindow>("dw_car_return_illegal_list");
    DataWindow& dw_3 = make<DataWindow>("dw_car_return_accident_list");
    DataWindow& dw_5 = make<DataWindow>("dw_car_return_roadcard_list");
    std::vector<Register> registers_;
};

}  // namespace plan
