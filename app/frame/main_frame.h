#pragma once

#include <QMainWindow>
#include <QTabWidget>
#include <QToolButton>

#include "app/frame/start_page.h"

// The menu, a tab for each open sheet, and a status bar that says who works on which database.
class MainFrame : public QMainWindow {
public:
    MainFrame();
    ~MainFrame() override;

    // A sheet that is already open is brought to the front instead.
    void open_entry(const MenuEntry& entry);

private:
    void build_menu();
    void show_home();
    // Each sheet may keep the program from closing.
    void closeEvent(QCloseEvent* event) override;

    QTabWidget* tabs_;
    StartPage* start_page_;
    QToolButton* home_;
};
