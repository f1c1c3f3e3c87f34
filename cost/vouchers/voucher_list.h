#pragma once

#include "host/documents/document.h"
#include "host/templates/list_window.h"

namespace cost {

// The list of one kind of voucher, searched by days and a few texts. A descendant adds the buttons that are
// its own, and then the common ones.
class VoucherList : public w_base_template_basic_list {
protected:
    struct Description {
        QString title;
        QString data_object;
        QString form;
        QStringList criteria;  // The captions of the texts to search by.
        QString number_column = "yw_code";
        Document::Rule may_modify;
    };

    explicit VoucherList(const Description& description);

    // | 检索 刷新 | 打印 导出 | 关闭
    void add_common_buttons();

    void start_voucher(const char* mode);
    // `may_delete` is asked before the question, and `remove` must ask it again.
    void delete_current(const Document::Rule& may_delete, const Document::Rule& remove);

private:
    void ue_modify() override;

    const Description described_;
};

}  // namespace cost
