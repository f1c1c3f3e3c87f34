#include "plan/returns/report_form.h"

#include <QLabel>
#include <QScrollArea>
#include <QTabBar>

#include "plan/returns/arithmetic.h"
#include "plan/returns/cards.h"
#include "plan/trips/m_account.h"

namespace plan {

ReportForm::ReportForm(const QString& title) : DocumentWindow(title, "dw_car_return_account_main") {
    required_fields = {{"unit", "运输公司"}, {"cp", "车牌", "ddw_car_vehicles"}, {"driver", "驾驶员"}};
    offer_print("dw_car_account_print");

    add_order();
    add_register("加油登记", dw_1, m_account::m_jy, "gas_station", "oil_price");
    add_register("违章登记", dw_2, m_account::m_wz, "illegalproject");
    add_register("事故登记", dw_3, m_account::m_sg, "accident_place");
    add_register("路卡登记", dw_5, m_account::m_lk, "roadcode", "luqiao_price");
    tab_2.setCornerWidget(&make<QLabel>(R"(右键"新增"或"删除")"));
    // The tabs, the headings, six rows and the totals. On a low screen it is the order that gives way.
    tab_2.setMinimumHeight(9 * dw_1.describe("datawindow.detail.height").toInt() + 12);
    body.addWidget(&tab_1);
    body.addWidget(&tab_2, 1);
    prefer_size(1280, 720);

    dw_master.on_editchanged = [](const Edit& edit) {
        follow_trip_typing(edit.row, edit.column, edit.number());
    };
    dw_1.on_editchanged = [this](const Edit& edit) {
        follow_fuel_typing(edit.row, edit.column, edit.number());
        if (edit.column == "beforeprice" || edit.column == "gas_volume")
            follow_register_typing(header(), "oil_price", dw_1.rows());
    };
    dw_5.on_editchanged = [this](const Edit& edit) {
        if (edit.column == "price")
            follow_register_typing(header(), "luqiao_price", dw_5.rows(), edit.row, edit.number());
    };
    dw_1.on_itemchanged = [this](const Edit& edit) {
        if (edit.column == "settlekind") dw_1.set_protected("gas_code", edit.text != fuel_payment::by_card);
        return Verdict::accept;
    };
}

void ReportForm::add_order() {
    auto& page = make<QScrollArea>();
    page.setWidget(&dw_4);
    page.setWidgetResizable(true);
    page.setFrameShape(QFrame::NoFrame);
    tab_1.addTab(&page, "订单详情");
    // The order is only looked at, so Tab leads from the report straight to its registers.
    for (QWidget* order : std::initializer_list<QWidget*>{&tab_1, tab_1.tabBar(), &page, &dw_4})
        order->setFocusPolicy(Qt::ClickFocus);
}

void ReportForm::add_register(const QString& caption, DataWindow& grid, const std::vector<MenuItem>& menu,
                              const QString& deciding_column, const QString& trip_column) {
    tab_2.addTab(&grid, caption);
    document.parts.push_back(&grid);
    registers_.push_back({&grid, deciding_column, trip_column});

    grid.tell_when_empty(R"(这一页还没有记录：点右键或按 Shift+F10，选"新增")");
    grid.on_rbuttondown = [this, &grid, menu](const Pointer& pointer) {
        pop_up_menu(*this, menu, grid, pointer.position);
    };
    const auto is_editable = [this] { return header() && !dw_master.object().read_only; };
    declare(menu.front().event, [=, &grid] {
        if (is_editable()) grid.start_new_row();
    });
    declare(menu.back().event, [=, this, &grid] {
        if (!is_editable()) return;
        grid.delete_row(grid.current_row());
        if (!trip_column.isEmpty()) follow_register_typing(header(), trip_column, grid.rows());
    });
}

void ReportForm::load(const QString& number) {
    DocumentWindow::load(number);
    dw_4.retrieve({opened_with().ddcode});
}

void ReportForm::ue_add() {
    load(opened_with().ywcode);
    set_defaults(header());
    work_out_from_income(header());
    // The date and the income are the program's, not the clerk's: untouched, the report closes without a
    // question.
    take_as_started();
}

void ReportForm::set_defaults(const Row& trip) {
    preset_report(sqlca(), trip, opened_with().ddcode);
}

Outcome ReportForm::store(Database& db) {
    // The presets would overwrite the figures of a report that has been audited since this form opened.
    if (is_mode(open_mode::add))
        if (const Outcome allowed = may_start_report(db, number()); !allowed) return allowed;
    // The save reads the whole header again to work out the trip's costs, so a field that another desk has
    // changed meanwhile comes in with it: the clerk is to be told so.
    if (header().is_stored() && !dw_master.equals_stored({number()})) document.shows_unseen_changes = true;
    return store_report(db, dw_master, registers_);
}

}  // namespace plan
