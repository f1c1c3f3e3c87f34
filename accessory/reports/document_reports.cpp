/*
 * Sets up the reports on goods-in, goods-out and purchase returns. A ReportDescription holds what
 * differs between them, and one window class turns it into a summary and a detail view with a
 * radio button for each. Clicking a button swaps the data object, retrieves with the criteria and,
 * if the view takes them, applies the captions, for which text_item_named translates the names.
 */
#include <QRadioButton>

#include "accessory/goods/goods_rules.h"
#include "accessory/reports/report_window.h"
#include "accessory/returns/return_rules.h"
#include "accessory/windows.h"
#include "runtime/window/opening.h"

namespace accessory {

namespace {

// The views below are filled by position, so the order of these members matters. A fourth value of
// false leaves the captions out, as in the detail view of goods-out.
struct ReportView {
    QString button, title, data_object;
    bool takes_captions = true;  // From the caption table.
};

struct ReportDescription {
    QString title;
    StockTables tables;
    ReportView summary, detail;
    QStringList criteria;
    // Texts that the caption table knows by another name than their column's.
    QHash<QString, QString> other_names;
};

// The lines of one kind of document, audited or not, in either of two views.
class DocumentReport : public w_report_class {
public:
    explicit DocumentReport(const ReportDescription& description)
        : w_report_class(description.title, description.summary.data_object), description_(description) {
        auto* views = new QWidget;
        auto* one_above_the_other = new QVBoxLayout(views);
        one_above_the_other->setContentsMargins({});
        one_above_the_other->setSpacing(0);
        for (const ReportView& view : {description.summary, description.detail}) {
            auto* button = new QRadioButton(view.button);
            // The layout is still empty only for the first button, so the summary starts out
            // checked, in step with the data object given to the base class. This must come before
            // addWidget.
            button->setChecked(one_above_the_other->isEmpty());
            // The view is captured by value because the list that the loop walks is gone by the
            // time a button is clicked.
            connect(button, &QRadioButton::clicked, this, [this, view] { act([&] { show_view(view); }); });
            one_above_the_other->addWidget(button);
        }
        criteria.add_control(*views);
        criteria.add_date_range("开单日期从:");
        for (const QString& caption : description.criteria) criteria.add_text(caption);
    }

private:
    void show_view(const ReportView& view) {
        setWindowTitle(view.title);
        // The data object is swapped first, so that the retrieval and the captions apply to the
        // view just chosen.
        dw_report.set_data_object(view.data_object);
        dw_report.retrieve(criteria.arguments_for_all());
        if (view.takes_captions) apply_caption_table();
    }

    // The caption table puts a column's table before its name: vx_boutique_return_detail_pjbm_t.
    QString text_item_named(const QString& name) const override {
        if (name == "t_1") return "row_number_t";
        if (name == "t_2") return "t_title";
        QString column = name;
        // The extra 1 drops the underscore after the table: with goods-in,
        // vx_boutique_storage_main_yw_code_t becomes yw_code_t. A name without either prefix stays
        // whole.
        for (const QString& table : {description_.tables.header, description_.tables.lines})
            if (name.startsWith(table + '_')) column = name.mid(table.size() + 1);
        // A name that other_names does not list is returned as it is; for goods-out, t_4 becomes
        // bz_t.
        return description_.other_names.value(column, column);
    }

    const ReportDescription description_;
};

}  // namespace

void register_document_reports() {
    register_window<DocumentReport>(
        "w_car_boutique_cg_storage_report",
        ReportDescription{
            .title = "采购入库报表",
            .tables = goods_in.tables,
            .summary = {"入库汇总表", "精品采购入库汇总表", "dw_car_boutique_cg_storage_hz_report"},
            .detail = {"入库明细表", "采购入库明细表", "dw_car_boutique_cg_storage_mx_report"},
            .criteria = {"货物名称", "单号"}});
    register_window<DocumentReport>(
        "w_car_boutique_xs_storage_report",
        ReportDescription{
            .title = "销售出库报表",
            .tables = goods_out.tables,
            .summary = {"出库汇总表", "出库汇总表", "dw_car_boutique_xs_storage_hz_report"},
            .detail = {"出库明细表", "销售出库明细表", "dw_car_boutique_xs_storage_mx_report", false},
            .criteria = {"货物名称", "单号"},
            .other_names = {{"t_3", "其他费用_t"}, {"t_4", "bz_t"}, {"t_5", "by_4_t"}}});
    // The keys of other_names are looked up after the table prefix is gone, so they are written
    // here without it.
    register_window<DocumentReport>(
        "w_car_boutique_cg_return_report",
        ReportDescription{
            .title = "精品采购退货报表",
            .tables = return_tables,
            .summary = {"退货汇总表", "精品采购退货汇总表", "dw_car_boutique_cg_return_hz_report"},
            .detail = {"退货明细表", "精品采购退货明细表", "dw_car_boutique_cg_return_mx_report"},
            .criteria = {"配件编码", "配件名称", "单号"},
            .other_names = {{"supplier_cod_t", "supplier_code_t"}, {"supplier_nam_t", "supplier_name_t"}}});
}

}  // namespace accessory
