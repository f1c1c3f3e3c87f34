#pragma once

#include "cost/bases/datawin_base.h"
#include "cost/bases/window_ancestors.h"
#include "host/controls/criteria.h"

namespace accessory {

// The ancestor of the stock reports: a toolbar, criteria with the button 查询, and a grid that stays empty
// until that is pressed. A descendant adds the criteria, in the order of its data object's arguments.
class w_report_class : public cost::w_public_window_new {
protected:
    explicit w_report_class(const QString& title = "散件入库汇总表", const QString& data_object = {});

    void open() override;
    // Gives the grid's texts the words that the company has put into its caption table.
    void apply_caption_table();
    // The grid's own name for what the caption table calls `name`.
    virtual QString text_item_named(const QString& name) const { return name; }

    Criteria& criteria = make<Criteria>();
    cost::u_dw& dw_report;

private:
    void ue_print() override;
    void ue_close() override { close(); }
};

}  // namespace accessory
