/*
 * Builds filter conditions from the columns it is opened with and applies them to the list named
 * in the same parameter. The values of some columns can be picked from a query.
 */
#include "host/dialogs/filter_builder.h"
#include "host/dialogs/rpt_s_column.h"
#include "runtime/window/opening.h"
#include "staffcard/windows.h"

namespace staffcard {
namespace {

// The filter builder over the columns of an rpt_s_column. It floats beside the list that it filters.
class ColumnFilter : public w_filter {
public:
    explicit ColumnFilter(const QString& note = {}) : w_filter(Kind::popup) {
        if (!note.isEmpty()) body.addWidget(new QLabel(note));
        dw_2.on_buttonclicked = [this](const Pointer& pointer) { pick_value(dw_2.row(pointer.row)); };
    }

private:
    void open() override {
        const auto columns = parameter<rpt_s_column>();
        // The codes decide how many columns are offered. value(i) gives an empty text where
        // another list is shorter, so three codes with two names still offer a third column.
        for (qsizetype i = 0; i < columns.code.size(); ++i)
            offer(columns.code[i], columns.name.value(i))
                .set({{"sql", columns.sql.value(i)}, {"sqlflag", columns.sqlflag.value(i)}});
        idw_filter = columns.adw;
        if (!idw_filter) return;
        // The list can go away while this window floats. Clearing the pointer keeps apply() off a
        // destroyed list, and the queued close waits until the destruction has finished.
        connect(idw_filter, &QObject::destroyed, this, [this] {
            idw_filter = nullptr;
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        });
    }

    // The rows stay out of view only until the list is next read.
    bool apply() override {
        w_filter::apply();
        if (idw_filter) idw_filter->set_filter({});
        return true;
    }

    static void pick_value(const Row& condition) {
        if (condition["sqlflag"] != "Y") return;
        // A cancelled pick counts as blank and leaves the earlier value in place.
        const QString value = open_for<QString>("w_report_code_select", condition["sql"].text()).value_or("");
        if (!value.trimmed().isEmpty()) condition.set("values", value);
    }
};

}  // namespace

void register_column_filters() {
    register_window<ColumnFilter>("w_filter_imp");
    register_window<ColumnFilter>("w_filter_pub",
                                  "注：列名特殊说明为编码的，则显示为名称，实际过滤则为编码。");
}

}  // namespace staffcard
