#pragma once

#include <QLabel>
#include <QScrollArea>

#include "app/frame/menu.h"

// The company's name over a card for each group of the menu, in as many columns as there is room for.
class StartPage : public QScrollArea {
public:
    StartPage(const std::vector<MenuGroup>& groups, const std::function<void(const MenuEntry&)>& open);

    void show_company();

private:
    void arrange_cards();
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent*) override { show_company(); }

    QLabel* company_;
    std::vector<QWidget*> cards_;
};

// Whatever `text` holds is shown as it stands, never as markup.
QLabel* plain_label(const QString& text);
