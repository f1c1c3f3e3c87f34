#include "app/frame/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>

#include "host/session/session.h"
#include "runtime/desktop/pictures.h"
#include "runtime/window/opening.h"

MainFrame::MainFrame()
    : tabs_(new QTabWidget),
      start_page_(new StartPage(main_menu(), [this](const MenuEntry& entry) { open_entry(entry); })),
      home_(new QToolButton(tabs_)) {
    setWindowTitle(gvar.gs_appname);
    QApplication::setWindowIcon(picture("application"));
    // A desk whose screen is scaled up may have less room than the frame is laid out for.
    resize(QSize(1366, 740).boundedTo(screen()->availableGeometry().size()));
    build_menu();
    statusBar()->addWidget(plain_label("用户：" + gs_user + "（" + gs_userid + "）"));
    statusBar()->addPermanentWidget(plain_label("数据库：" + sqlca().description()));

    setCentralWidget(tabs_);
    tabs_->setTabsClosable(true);
    tabs_->tabBar()->setFocusPolicy(Qt::NoFocus);
    tabs_->addTab(start_page_, "首页");
    tabs_->tabBar()->setTabButton(0, QTabBar::RightSide, nullptr);
    home_->setObjectName("home");
    home_->setText(tabs_->tabText(0));
    home_->setCheckable(true);
    home_->setFocusPolicy(Qt::NoFocus);
    // A look at another tab takes in nothing of what the clerk is typing in this one: it waits in its field,
    // as typed, with the caret where he left it.
    connect(home_, &QToolButton::clicked, this, [this] {
        tabs_->setCurrentIndex(0);
        show_home();
    });
    connect(tabs_, &QTabWidget::currentChanged, this, &MainFrame::show_home);
    show_home();

    // A question about what is unsaved is about the tab in front, which the clerk sees: the ✕ of one behind
    // brings it there first. It stays in front when the answer keeps it; closed, the one before comes back.
    const auto close_sheet = [this](int tab) {
        if (tab <= 0) return;
        const QPointer<QWidget> front = tabs_->currentWidget();
        QWidget* const sheet = tabs_->widget(tab);
        tabs_->setCurrentIndex(tab);
        if (sheet->close() && front && front != sheet) tabs_->setCurrentWidget(front);
    };
    connect(tabs_, &QTabWidget::tabCloseRequested, this, close_sheet);
    connect(new QShortcut(QKeySequence("Ctrl+W"), this), &QShortcut::activated, this,
            [=, this] { close_sheet(tabs_->currentIndex()); });

    present_sheet = [this](Window& sheet) {
        tabs_->setCurrentIndex(tabs_->addTab(&sheet, sheet.windowTitle()));
        connect(&sheet, &QWidget::windowTitleChanged, tabs_,
                [this, &sheet](const QString& title) { tabs_->setTabText(tabs_->indexOf(&sheet), title); });
        sheet.on_closed = [this, &sheet] {
            if (tabs_->count() == 2) tabs_->tabBar()->setTabVisible(0, true);
            tabs_->removeTab(tabs_->indexOf(&sheet));
            show_home();
        };
        sheet.setFocus();
    };
}

MainFrame::~MainFrame() {
    present_sheet = nullptr;
}

void MainFrame::build_menu() {
    QMenu* menu = nullptr;
    for (const MenuGroup& group : main_menu()) {
        menu = menuBar()->addMenu(group.caption);
        for (const MenuEntry& entry : group.entries)
            entry.caption.isEmpty() ? menu->addSeparator()
                                    : menu->addAction(entry.caption, this, [&] { open_entry(entry); });
    }
    menu->addSeparator();
    menu->addAction("退出", this, &QWidget::close);
}

// Many tabs scroll. So among others the start page's tab gives way to a button in the corner, which does not.
void MainFrame::show_home() {
    const bool alone = tabs_->count() == 1;
    if (tabs_->isTabVisible(0) != alone) tabs_->tabBar()->setTabVisible(0, alone);
    // Qt paints the caption of the current tab even when that is hidden.
    tabs_->setTabText(0, alone ? home_->text() : "");
    tabs_->setCornerWidget(alone ? nullptr : home_, Qt::TopLeftCorner);
    home_->setVisible(!alone);
    home_->setChecked(tabs_->currentIndex() == 0);
}

void MainFrame::open_entry(const MenuEntry& entry) {
    for (int tab = 1; tab < tabs_->count(); ++tab)
        if (tabs_->widget(tab)->objectName() == entry.class_name) return tabs_->setCurrentIndex(tab);
    const Busy busy;
    run_script([&] {
        const auto parameter = entry.parameter ? entry.parameter() : std::optional(std::any());
        if (parameter && open_window(entry.class_name, *parameter).has_value() &&
            !entry.nothing_to_show.isEmpty())
            tell("提示", entry.nothing_to_show);
    });
    start_page_->show_company();
}

void MainFrame::closeEvent(QCloseEvent* event) {
    while (tabs_->count() > 1) {
        tabs_->setCurrentIndex(tabs_->count() - 1);
        if (!tabs_->currentWidget()->close()) return event->ignore();
    }
    QApplication::exit();
}
