/*
 * Exports data stores to .xls workbooks and prints them to PDF, then reads the files back and
 * compares their contents. ReadBack opens a workbook with FreeXL and tags each cell with its kind,
 * so that a number stored as text does not pass for a number. printed() returns the page count
 * together with the text found in the PDF. Both kinds of output go to fixed names in the test's
 * folder, so a later export or print replaces the earlier one.
 */
#include <freexl.h>
#include <sys/resource.h>

#include <QLabel>
#include <QPdfWriter>
#include <csignal>

#include "runtime/view/printout.h"
#include "runtime/view/spreadsheet.h"
#include "tests/support/office.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

// A workbook as FreeXL reads it: "kind:content" for each cell.
class ReadBack {
public:
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow;
    // after a failed open the object still exists.
    explicit ReadBack(const QString& path) { EXPECT_EQ(freexl_open(qPrintable(path), &book_), FREEXL_OK); }
    ~ReadBack() { freexl_close(book_); }

    QString cell(int sheet, int row, int column) const {
        FreeXL_CellValue cell{};
        // FreeXL reads cells from the active worksheet, so the sheet is selected before each read.
        freexl_select_active_worksheet(book_, sheet);
        // "missing" marks a cell that FreeXL cannot deliver, as opposed to "" for one that is
        // there but empty.
        if (freexl_get_cell_value(book_, row, column, &cell) != FREEXL_OK) return "missing";
        switch (cell.type) {
            case FREEXL_CELL_NULL: return "";
            case FREEXL_CELL_INT: return "number:" + QString::number(cell.value.int_value);
            // Fifteen significant digits show 1234.56 as written, without the tail of its binary
            // form.
            case FREEXL_CELL_DOUBLE: return "number:" + QString::number(cell.value.double_value, 'g', 15);
            case FREEXL_CELL_DATE:
            // FreeXL hands dates over as text; the first ten characters are the day, and a time
            // after them is cut off.
            case FREEXL_CELL_DATETIME: return "date:" + QString(cell.value.text_value).left(10);
            default: return "text:" + QString(cell.value.text_value);
        }
    }

private:
    const void* book_ = nullptr;
};

class Output : public Office {
protected:
    std::pair<int, std::string> printed(const DataStore& store) {
        const QString path = folder.filePath("out.pdf");
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        const int pages = print(store, "清单", pdf);
        // The writer is still in scope here, so the file is complete only because the painting on
        // it has already ended inside print().
        return {pages, text_of_pdf(path).toStdString()};
    }

    QString workbook = folder.filePath("out.xls");
};
ON_BOTH_DATABASES(Output);

TEST_P(Output, AWorkbookKeepsNumbersDatesAndTextsApart) {
    DataStore cards("dw_test_cards");
    // Five characters repeated 1,000 times make 5,000, more than one record of an .xls file can
    // hold, so the text has to be continued over several.
    const QString long_text = QString("很长的备注").repeated(1000);
    cards.insert_row().set({{"fuel_card", "007"},
                            {"price", to_decimal("1234.56")},
                            {"memo", long_text},
                            {"issued", QDate(2024, 3, 5)}});
    cards.insert_row().set({{"fuel_card", "=1+1"}, {"price", to_decimal("-0.06")}, {"有效", "Y"}});
    ASSERT_TRUE(uf_save_dw_as_excel(cards, workbook));

    // FreeXL counts from 0. Row 0 holds the headings, rows 1 and 2 the data and row 3 the total:
    // 1234.56 - 0.06 = 1234.5. "007" keeps its zeros and "=1+1" does not become a formula, as both
    // are stored as text.
    const ReadBack book(workbook);
    EXPECT_EQ((QStringList{book.cell(0, 0, 2), book.cell(0, 1, 1), book.cell(0, 1, 2), book.cell(0, 1, 5),
                           book.cell(0, 2, 1), book.cell(0, 2, 4), book.cell(0, 2, 5), book.cell(0, 3, 2)}),
              (QStringList{"text:余额", "text:007", "number:1234.56", "date:2024-03-05", "text:=1+1",
                           "text:√", "", "number:1234.5"}));
    EXPECT_EQ(book.cell(0, 1, 3), "text:" + long_text);
}

TEST_P(Output, ASpanningHeadingStandsOnceOverItsColumns) {
    DataStore cards("dw_test_cards_spanned");
    cards.insert_row().set({{"fuel_card", "007"}, {"price", 5}});
    ASSERT_TRUE(uf_save_dw_as_excel(cards, workbook));
    const ReadBack book(workbook);
    QStringList cells;
    // Rows 0 and 1 are the two lines of headings and row 2 is the data. section() drops the kind,
    // turning "text:007" into "007".
    for (const int row : {0, 1, 2})
        for (const int column : {1, 2, 3}) cells << book.cell(0, row, column).section(':', 1);
    EXPECT_EQ(cells.join('|'), "卡号|账户|||余额|备注|007|5|");

    const QString text = QString::fromStdString(printed(cards).second);
    for (const char* caption : {"卡号", "账户", "余额"}) EXPECT_EQ(text.count(caption), 1) << caption;
}

TEST_P(Output, ALongListContinuesOnAFurtherSheet) {
    db.execute(
        "insert into ba_car_fuel_card_info (fuel_card, price) with recursive n(i) as "
        "(select 1 union all select i + 1 from n where i < 65540) select 'C' || i, i from n");
    DataStore cards("dw_test_cards");
    cards.retrieve();
    ASSERT_TRUE(uf_save_dw_as_excel(cards, workbook));
    const ReadBack book(workbook);
    // An .xls sheet has 65,536 rows. The heading takes one, so the first sheet ends with record
    // 65535; the second repeats the heading and starts with 65536, which puts 65540 in its row 5.
    EXPECT_EQ(
        (QStringList{book.cell(0, 65535, 1), book.cell(1, 0, 1), book.cell(1, 1, 1), book.cell(1, 5, 2)}),
        (QStringList{"text:C65535", "text:卡号", "text:C65536", "number:65540"}));
}

TEST_P(Output, AFailedExportSaysSoAndLeavesTheOldFile) {
    DataStore cards("dw_test_cards");
    EXPECT_EQ(uf_save_dw_as_excel(cards, folder.filePath("no/such/folder.xls")).kind, Outcome::Kind::failed);

    ASSERT_TRUE(uf_save_dw_as_excel(cards, workbook));
    // The added row makes the second export differ from the file already on disk.
    cards.insert_row();
    // As if the disk were full.
    rlimit allowed{};
    getrlimit(RLIMIT_FSIZE, &allowed);
    // Only the soft limit is lowered; with the hard limit left alone it can be raised again
    // afterwards.
    const rlimit tiny{100, allowed.rlim_max};
    // Writing past the limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write fails with an error that the export can report.
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    const Outcome outcome = uf_save_dw_as_excel(cards, workbook);
    // The limit holds for the whole process, so it is lifted before anything else has to write a
    // file.
    setrlimit(RLIMIT_FSIZE, &allowed);
    EXPECT_EQ(outcome.kind, Outcome::Kind::failed);
    EXPECT_EQ(ReadBack(workbook).cell(0, 0, 1), "text:卡号");
}

TEST_P(Output, APrintRepeatsItsHeadingAndTotalsEachGroup) {
    // The "x" ends the card code, since the PDF text runs together: "C4x4.00" is card C4x at 4.00.
    // Group A is 1+2+3+4 = 10, group B is 5 to 60 = 1,820, and the total is 1,830.
    for (int i = 1; i <= 60; ++i)
        given("ba_car_fuel_card_info",
              {{"fuel_card", QString("C%1x").arg(i)}, {"price", i}, {"memo", i <= 4 ? "A组" : "B组"}});
    DataStore cards("dw_test_cards_by_memo");
    cards.retrieve();
    const auto [pages, text] = printed(cards);
    EXPECT_EQ(pages, 2);
    EXPECT_THAT(text, ContainsRegex("^分组表序号卡号余额备注A组.*C4x4.0010.00备注B组.*"
                                    "第1页，共2页分组表序号卡号余额.*C60x60.001,820.001,830.00"));
}

TEST_P(Output, AReportHasTheSameHeadOnScreenAsOnEachGroupsPage) {
    for (const auto& [price, group] : {std::pair(1, "A组"), {2, "A组"}, {4, "B组"}})
        given("ba_car_fuel_card_info", {{"price", price}, {"memo", group}});
    DataWindow report("dw_test_card_report");
    report.show();
    report.retrieve();
    report.set_property("t_title", "text", "月报");
    // The markup must come out as plain characters, on screen and in print.
    report.set_property("t_range", "text", "<b>三月");
    settle();

    QStringList head;
    for (const QLabel* label : report.findChildren<QLabel*>()) {
        head << label->text();
        // Each label has to end above the price cells; mapTo brings its corner into the report's
        // coordinates, the ones rect_of is compared in.
        EXPECT_LT(label->mapTo(&report, label->rect().bottomLeft()).y(), report.rect_of("price", 0).top());
    }
    EXPECT_EQ(head, (QStringList{"月报", "<b>三月"}));
    Cells(report).click(3);
    EXPECT_EQ(report.current_row(), 3);
    // Each group gets a page of its own under the same head: 1+2 = 3 for A组, 4 for B组, and the
    // total of 7 after the last subtotal.
    EXPECT_THAT(printed(report).second,
                ContainsRegex("^月报<b>三月.*A组.*小计3.00第1页，共2页月报<b>三月.*B组.*小计4.00合计7.00"));
}

TEST_P(Output, NothingIsLostOffTheSideOrTheFootOfAPage) {
    // The memo marks the right-hand edge and the last of 151 lines of text marks the foot; finding
    // both in the PDF shows that neither was cut off.
    given("vx_car_sendplan_main", {{"yw_code", "DD1"},
                                   {"yw_date", db.now()},
                                   {"memo", "最右一列"},
                                   {"detailedtrip", QString("一行\n").repeated(150) + "末行"}});
    DataStore list("dw_car_plan_register_list"), order("dw_car_plan_print");
    list.retrieve({QDate(2024, 1, 1), QDate(2025, 1, 1), "%", "%", "%", "%"});
    order.retrieve({"DD1"});
    EXPECT_GT(printed(list).first, 1);
    EXPECT_THAT(printed(list).second, HasSubstr("最右一列"));
    EXPECT_THAT(printed(order).second, ContainsRegex("末行.*最右一列"));
}

}  // namespace
