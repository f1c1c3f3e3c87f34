/*
 * Runs a document of one header and its lines against the test databases to pin down loading,
 * storing, auditing and the drawing of numbers. The fixture stores note N1 with two lines, and the
 * tests then change the tables behind the document or make a statement fail. The last test calls
 * draw_number directly, without the document.
 */
#include "host/documents/document.h"

#include "runtime/value/clock.h"
#include "tests/support/office.h"

namespace {

// A settlement note serves as any document with lines.
class Documents : public Office {
protected:
    Documents() {
        given(table, {{"yw_code", "N1"}, {"company", "一队"}});
        for (const char* bill : {"B1", "B2"})
            given(line_table, {{"yw_code", "N1"}, {"po_no", bill}, {"付款金额", 100}});
    }

    const QString table = "vx_finance_payable_main", line_table = "vx_finance_payable_detail";
    DataStore head{"dw_finance_payable_main"}, lines{"dw_finance_payable_detail"};
    Document document{.parts = {&head, &lines}, .numbering = {table, "N", "yymmdd", "00"}};
};
ON_BOTH_DATABASES(Documents);

TEST_P(Documents, AnAuditStandsOnlyOnWhatThisDeskHasSeen) {
    const auto audit = [&] {
        return document.audit_as_shown(
            db, [&] { return db.execute("update " + table + " set checkman = checkman || 'x'"), done(); },
            [&] { document.load("N1"); });
    };
    // Set to empty text first, since null || 'x' stays null and the mark of an audit could not be
    // seen.
    db.execute("update " + table + " set checkman = ''");
    for (const QString& change : {"update " + table + " set company = '二队'",
                                  "update " + line_table + " set 本次优惠金额 = 900 where po_no = 'B2'",
                                  "insert into " + line_table + " (yw_code) values ('N1')",
                                  "delete from " + line_table + " where po_no = 'B1'"}) {
        document.load("N1");
        db.execute(change);
        // Saving something else does not make the other desk's change one that was seen.
        document.header().set("memo", "急");
        EXPECT_TRUE(db.transact([&] { return document.store(db); }));
        EXPECT_FALSE(audit()) << change.toStdString();
        EXPECT_TRUE(document.equals_stored());
    }
    // Unsaved edits of this desk do not stop the audit, because the stored rows are still the ones
    // it last loaded.
    lines.row(1).set("付款金额", 5);
    lines.delete_row(2);
    EXPECT_TRUE(audit());
    // One x, so the four refused audits left no mark.
    EXPECT_EQ(db.scalar("select checkman from " + table), "x");
}

TEST_P(Documents, AFailedLoadLeavesEveryPartAsItWas) {
    document.start().set("company", "二队");
    // The header reads well and the lines fail, so 二队 would turn into N1's 一队 if parts were
    // replaced one at a time.
    fail_statement(line_table);
    EXPECT_THROW(document.load("N1"), Error);
    EXPECT_EQ(document.header()["company"], "二队");
}

TEST_P(Documents, ClaimingANumberEndsEvenWhenItsSourceRepeatsItself) {
    // N1 is taken, and so is each further draw; store must give up with a reason instead of
    // drawing forever.
    document.next_number = [] { return "N1"; };
    document.start().set("company", "二队");
    EXPECT_EQ(db.transact([&] { return document.store(db); }).reason, "没有可用的单据编号");
}

TEST_P(Documents, NumbersCountOnUntilTheyAreFree) {
    using Suffix = Numbering::Suffix;
    gs_operid = "a7";
    pinned_random = [](int highest) { return highest; };
    for (const char* number : {"G240301a70012", "G240304b70050", "G240304a7a70060", "Y24030599", "Z1"})
        given(table, {{"yw_code", number}, {"human", number[0] == 'Y' ? "a7" : "b7"}});
    given(line_table, {{"yw_code", "G240305a70013"}});

    Numbering running{table, "G", "yymmdd", "0000"};
    running.kind = Suffix::running_after_operator;
    // Counts on from the 0012 of operator a7, though that is of another day; b7's 0050 and the
    // longer a7a70060 do not count.
    EXPECT_EQ(draw_number(db, running, null), "G240305a70013");
    running.shared_with = {line_table};
    EXPECT_EQ(draw_number(db, running, null), "G240305a70014");
    running.operator_column = "human";
    // Only the Y number has a7 in human, and its last four digits, 0599, give 0600.
    EXPECT_EQ(draw_number(db, running, QDate(2024, 1, 2)), "G240102a70600");

    Numbering random{.table = table, .prefix = "Y", .stamp = "yymmdd", .suffix = "00", .highest = 99};
    // The pinned draw gives 99, which is taken, so the count goes round to 01.
    EXPECT_EQ(draw_number(db, random, null), "Y24030501");
    random.kind = Suffix::random_after_operator;
    EXPECT_EQ(draw_number(db, random, null), "Y240305a799");
}

}  // namespace
