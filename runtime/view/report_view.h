#pragma once

#include <QLabel>

#include "runtime/view/grid_view.h"

// A grid under the heading, the title and the header lines that its printed pages begin with.
class ReportView : public GridView {
public:
    explicit ReportView(DataWindow& owner);

    void refresh(bool rows_replaced) override;

private:
    QLabel* add_label(int item, int points_larger = 0);
    void place_head();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* head_;
    std::vector<std::pair<int, QLabel*>> labels_;
};
