/*
 * Shows a list of documents that is retrieved once, on opening, and then narrowed by filters. A
 * descendant's search() joins the conditions built here and hands them to filter_by(); the number
 * of the picked row goes back to the opener as the dialog's result.
 */
#include "cost/documents/finder.h"

#include "runtime/value/format.h"

namespace cost {

namespace {

// Enter picks the row, as it does in every chooser.
class DocumentList : public u_dw {
    bool dwnkey(const QKeyEvent&) override { return false; }
};

}  // namespace

Finder::Finder(const Look& look) : w_public_respone("记录定位"), dw_1(make<DocumentList>()), look_(look) {
    criteria.add_date_range(look.date_caption, "至:");
    sle_1 = &criteria.add_text("单号：");
    ddlb_1 = new QComboBox;
    ddlb_1->addItems({"所有状态", look.audited_caption, "未审核"});
    ddlb_1->setCurrentIndex(-1);
    criteria.add_control(*ddlb_1, "单据状况：");
    QPushButton& cb_5 = make_button(
        "检索", [this] { search(); }, "wtb_search");
    criteria.set_search_button(cb_5);
    set_default_button(cb_5, Reach::any_field);

    add_button(look.confirm_caption, [this] { choose(); });
    buttons.addWidget(&make_close_button("取  消"));
    dw_1.on_doubleclicked = [this](const Pointer&) { choose(); };
    body.addWidget(&dw_1, 1);
    body.addWidget(&criteria);
    prefer_size(1000, 560);
}

void Finder::open() {
    w_public_respone::open();
    const QString list = parameter<str_query>().dw_object;
    // Without a list the dialog stays empty, and filter_by() then does nothing.
    if (list.isEmpty()) return;
    dw_1.set_data_object(list);
    dw_1.set_read_only(true);
    if (look_.striped) dw_1.set_white_yellow("RGB(255,255,255)", "RGB(255,243,228)");
    dw_1.retrieve();
    dw_1.setFocus();
}

QString Finder::by_number_and_dates() const {
    const auto day = [](const uo_comctl_datetime* picker) {
        return quoted(format(gf_getdate(*picker), "yyyymmdd"));
    };
    // Comparing days as yyyymmdd text drops the time of day, so a document of 18:30 on the last
    // day still passes the <= test. An empty 单号 gives '%%', which matches any text.
    const QString document_day = "string(" + look_.date_column + ", 'yyyymmdd')";
    return look_.number_column + " like " + quoted('%' + sle_1->text().trimmed() + '%') + " and " +
           document_day + " >= " + day(criteria.uo_1) + " and " + document_day + " <= " + day(criteria.uo_2);
}

// A document that was never audited has no mark at all.
QString Finder::by_state() const {
    // Nothing chosen (-1) and 所有状态 (0) both end here; a condition that holds for all rows can
    // still be joined to others with "and".
    if (ddlb_1->currentIndex() < 1) return "1 = 1";
    return "if(" + look_.audited +
           ", 1, 0) = " + (ddlb_1->currentText() == look_.audited_caption ? '1' : '0');
}

void Finder::filter_by(const QString& condition) {
    if (dw_1.object().name.isEmpty()) return;
    dw_1.set_filter(condition);
    dw_1.filter();
}

void Finder::choose() {
    // ToolbarDocument::find() takes an empty number as nothing chosen.
    close_with(dw_1.current()[look_.number_column].text());
}

}  // namespace cost
