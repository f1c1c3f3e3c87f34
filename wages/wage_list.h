#pragma once

#include "host/templates/list_window.h"

namespace wages {

// What the four lists of this library share: their toolbar.
class WageList : public w_base_template_basic_list {
protected:
    WageList(const QString& title, const QString& data_object);

    // 新增 修改 删除; the first fires `add_event`.
    void add_document_buttons(const QString& add_event);
    // | 检索 刷新 | 打印 导出
    void add_reading_buttons();
    void add_close_button();

    virtual void ue_mod() {}
    virtual void ue_delete() {}
};

}  // namespace wages
