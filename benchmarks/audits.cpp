/*
 * Measures how much slower an audit gets when the books hold a hundred times as many bills. Two
 * sets of books differ only in the number of payable bills and in how widely the notes' lines are
 * spread among them. Each timed step audits one trip report and one payable note, and the printed
 * figure is the time in the large books divided by that in the small.
 */
#include "benchmarks/bench.h"
#include "cost/settlement/settlement_rules.h"
#include "plan/returns/audit_rules.h"

namespace {

constexpr int rounds = 31;
constexpr int lines_per_note = 20;

// Books with that many payable bills, and a reported trip and a saved note for each round to audit.
class Books {
public:
    Books(Backend backend, int bills) : scratch_(backend, ScratchDatabase::all_tables) {
        const QString date = seconds_after_midnight(backend, "0 - i * 30");
        // One trip and one note more than there are rounds: 32 of each, numbered from 1.
        const int documents = rounds + 1;
        insert_many(
            db_, "vx_ysgl_payable_main",
            "yw_code, yw_date, company, 应付金额, 已付金额, 未付金额, billtype, settlementtype, by_1",
            "'B' || i, " + date + ", '车队' || (i % 10), 500.50, 0, 500.50, '应付运费', '挂账', 'OLD' || i",
            bills);
        db_.insert("ba_car_fuel_card_info", {{"fuel_card", "YK1"}, {"price", 100'000}});
        db_.insert("vx_car_roadcard", {{"code", "LK1"}, {"dq_price", 100'000}});
        insert_many(db_, "vx_car_Vehicle_management", "yw_code, yw_date, cp, unit, payablewages, cc_state",
                    "'DB' || i, " + date + ", '浙A1', '车队1', 800, '已出车'", documents);
        for (const QString payment : {"油卡加油", "定点加油"})
            insert_many(db_, "vx_car_gas_register", "yw_code, gas_station, settlekind, gas_code, price",
                        "'DB' || i, '城北', '" + payment + "', 'YK1', 300.25", documents);
        insert_many(db_, "vx_car_roadcard_use", "yw_code, roadcode, price", "'DB' || i, 'LK1', 45",
                    documents);

        // A note's bills lie scattered through the whole table.
        const int lines = documents * lines_per_note, stride = bills / lines / 10 * 10;
        insert_many(db_, "vx_finance_payable_main", "yw_code, company", "'YF' || i, '车队0'", documents);
        // Of the 640 lines, each note gets 20. With 1,000,000 bills the stride is 1,560 and the
        // last line pays B998400; with 10,000 it is 10. A stride that is a multiple of 10 picks
        // only bills of 车队0, the company of the notes.
        insert_many(db_, "vx_finance_payable_detail", "yw_code, po_no, 付款金额, 本次优惠金额",
                    QString("'YF' || (i % %1 + 1), 'B' || (i * %2), 400, 0.50").arg(documents).arg(stride),
                    lines);
    }

    void audit_next_trip_and_note() {
        const User auditor{"bench", "bench", "1"};
        // Each call takes the next pair, DB1 with YF1 first, so the books last for 32 calls.
        const QString serial = QString::number(++audited_);
        for (const Outcome& outcome :
             {plan::audit_report(db_, auditor, "DB" + serial),
              cost::audit_note(db_, cost::freight_payable_ledger, cost::NoteStyle::with_discounts, auditor,
                               "YF" + serial)})
            if (!outcome) throw Error(outcome.refusal.text + outcome.reason);
    }

private:
    // Declared before db_, which needs its location and must be closed before the scratch database
    // goes.
    ScratchDatabase scratch_;
    Database db_{scratch_.location()};
    int audited_ = 0;
};

double audit_growth(Backend backend) {
    Books small(backend, 10'000), large(backend, 1'000'000);
    const auto times = medians(rounds, {{"audits among 1,000,000", [&] { large.audit_next_trip_and_note(); }},
                                        {"audits among 10,000", [&] { small.audit_next_trip_and_note(); }}});
    return times[0] / times[1];
}

}  // namespace

void measure_audits() {
    // The worse of the two backends is the figure.
    print_figure("audit_growth", std::max(audit_growth(Backend::sqlite), audit_growth(Backend::postgres)));
}
