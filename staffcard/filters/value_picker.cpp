#include "host/templates/basic_windows.h"
#include "runtime/database/sql_tokens.h"
#include "runtime/window/opening.h"
#include "staffcard/windows.h"

namespace staffcard {
namespace {

// Whatever the text holds, it cannot change the books: it must be one SELECT, and is rolled back.
std::vector<Record> read_only_query(Database& db, const QString& sql) {
    if (sql_statements(sql).size() != 1 || !sql.trimmed().startsWith("select", Qt::CaseInsensitive))
        throw Error("取值来源不是一条查询语句");
    std::vector<Record> records;
    const Outcome outcome = db.transact([&] {
        records = db.query(sql);
        return silent_refusal();
    });
    if (outcome.kind == Outcome::Kind::failed) throw Error(outcome.reason);
    return records;
}

// Opened with a SELECT of codes and, if they have them, their names. Closes with the code picked.
class w_report_code_select : public w_response {
public:
    w_report_code_select() : w_response("选择取值") {
        body.addWidget(&dw_1, 1);
        dw_1.on_doubleclicked = [this](const Pointer&) { choose(); };
        add_ok_and_cancel([this] { choose(); });
        prefer_size(420, 380);
    }

private:
    void open() override {
        for (const Record& record : read_only_query(sqlca(), parameter<QString>())) {
            const Values& values = record.values();
            dw_1.insert_row().set({{"code", values.front().text()}, {"name", values.back().text()}});
        }
    }

    void choose() {
        if (dw_1.current()) close_with(dw_1.current()["code"].text());
    }

    DataWindow& dw_1 = make<DataWindow>("rpt_d_code_select");
};

}  // namespace

void register_value_picker() {
    register_window<w_report_code_select>("w_report_code_select");
}

}  // namespace staffcard
