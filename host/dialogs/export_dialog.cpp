/*
 * Asks for confirmation with the row count of the list it was opened on, then writes that list to
 * a workbook the user chooses.
 */
#include <QLabel>

#include "host/dialogs/dialogs.h"
#include "host/templates/basic_windows.h"
#include "runtime/view/spreadsheet.h"

namespace {

class w_dw_export : public w_response {
public:
    w_dw_export() : w_response("导出") {
        summary_.setMargin(12);
        body.addWidget(&summary_);
        add_ok_and_cancel([this] {
            // A cancelled file choice or a failed export leaves the dialog open for another try.
            if (export_to_workbook(*rows_)) close();
        });
    }

private:
    void open() override {
        rows_ = parameter<DataWindow*>();
        if (!rows_) return void(close());
        summary_.setText(
            QString("把列表中显示的 %1 行数据导出为 Excel 电子表格 (.xls)。").arg(rows_->row_count()));
    }

    QLabel& summary_ = make<QLabel>();
    const DataWindow* rows_ = nullptr;
};

}  // namespace

void register_export_dialog() {
    register_window<w_dw_export>("w_dw_export");
}

bool export_to_workbook(const DataStore& rows) {
    const QString path = choose_file_to_save("选择保存文件", "电子表格 (*.XLS *.xls)", "xls");
    // An empty path ends here, without reaching the export or its message.
    return !path.isEmpty() && report(uf_save_dw_as_excel(rows, path), {"提示!", "导出失败!"},
                                     {"提示!", "导出成功在" + path + "目录下!"});
}
