#pragma once

#include <QHash>
#include <vector>

#include "runtime/value/value.h"

// An Excel 97-2003 workbook, written cell by cell.
class Workbook {
public:
    static constexpr int rows_per_sheet = 65'536;

    Workbook();

    // The number of a cell style. `format` is in Excel's notation, or empty for General.
    int style(const QString& format, bool bold = false, bool centred = false);
    // Widths are in digits. The heading stays in view when the sheet is scrolled.
    void start_sheet(const QString& name, const std::vector<int>& widths, int heading_rows);
    // Row and column count from 0. Numbers stay numbers and moments become Excel's dates.
    void put(int row, int column, const Value& value, int style);
    // Those cells become one, which shows what the first holds.
    void merge(int first_row, int last_row, int first_column, int last_column);

    // The finished .xls file.
    QByteArray file() const;

private:
    struct Sheet {
        QString name;
        std::vector<int> widths;
        int heading_rows;
        QByteArray cells, merges;
        int rows = 0;
    };

    QByteArray globals(const std::vector<qsizetype>& sheet_offsets) const;
    QByteArray shared_texts() const;

    std::vector<std::tuple<QString, bool, bool>> styles_;
    std::vector<Sheet> sheets_;
    QStringList texts_;
    QHash<QString, int> text_numbers_;
    int text_cells_ = 0;
};
