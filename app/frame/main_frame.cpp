#include "app/frame/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>

#include "host/session/session.h"
#include "runtime/desktop/pictures.h"
#include "runtime/window/opening.h"

namespace {

constexpr auto start_page_style = R"(
    #card { background: white; border: 1px solid #dde2e9; border-radius: 8px; }
    #card QLabel { color: #2563a8; font-size: 12pt; font-weight: 600; padding: 4px 8px; }
    #card QPushButton { border: none; text-align: left; padding: 5px 8px; }
    #company { font-size: 17pt; font-weight: 600; }
)";

QLabel* plain_label(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

MainFrame::MainFrame() : tabs_(new QTabWidget) {
    setWindowTitle(gvar.gs_appname);
    QApplication::setWindowIcon(picture("application"));
    resize(1366, 740);
    build_menu();
    statusBar()->addWidget(plain_label("用户：" + gs_user + "（" + gs_userid + "）"));
    statusBar()->addPermanentWidget(plain_label("数据库：" + sqlca().description()));

    setCentralWidget(tabs_);
    tabs_->setTabsClosable(true);
    tabs_->tabBar()->setFocusPolicy(Qt::NoFocus);
    tabs_->addTab(start_page(), "首页");
    tabs_->tabBar()->setTabButton(0, QTabBar::RightSide, nullptr);
    const auto close_sheet = [this](int tab) {
        if (tab > 0) tabs_->widget(tab)->close();
    };
    connect(tabs_, &QTabWidget::tabCloseRequested, this, close_sheet);
    connect(new QShortcut(QKeySequence("Ctrl+W"), this), &QShortcut::activated, this,
            [=, this] { close_sheet(tabs_->currentIndex()); });

    present_sheet = [this](Window& sheet) {
        tabs_->setCurrentIndex(tabs_->addTab(&sheet, sheet.windowTitle()));
        sheet.on_closed = [this, &sheet] { tabs_->removeTab(tabs_->indexOf(&sheet)); };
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

QWidget* MainFrame::start_page() {
    auto* cards = new QHBoxLayout;
    cards->setSpacing(14);
    for (const MenuGroup& group : main_menu()) {
        auto* card = new QFrame;
        card->setObjectName("card");
        auto* entries = new QVBoxLayout(card);
        entries->setSpacing(0);
        entries->addWidget(plain_label(group.caption.section('(', 0, 0)));
        for (const MenuEntry& entry : group.entries) {
            if (entry.caption.isEmpty()) {
                entries->addSpacing(10);
                continue;
            }
            auto* button = new QPushButton(entry.caption);
            button->setAutoDefault(true);
            connect(button, &QPushButton::clicked, this, [&] { open_entry(entry); });
            entries->addWidget(button);
        }
        entries->addStretch();
        cards->addWidget(card, 1);
    }

    auto* page = new QWidget;
    page->setStyleSheet(start_page_style);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(18);
    QLabel* company = plain_label(gs_company.isEmpty() ? gvar.gs_appname : gs_company);
    company->setObjectName("company");
    column->addWidget(company);
    column->addLayout(cards);
    column->addStretch();

    auto* scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(page);
    return scroller;
}

void MainFrame::open_entry(const MenuEntry& entry) {
    for (int tab = 1; tab < tabs_->count(); ++tab)
        if (tabs_->widget(tab)->objectName() == entry.class_name) return tabs_->setCurrentIndex(tab);
    const Busy busy;
    run_script([&] {
        if (const auto parameter = entry.parameter ? entry.parameter() : std::optional(std::any()))
            open_window(entry.class_name, *parameter);
    });
}

void MainFrame::closeEvent(QCloseEvent* event) {
    while (tabs_->count() > 1) {
        tabs_->setCurrentIndex(tabs_->count() - 1);
        if (!tabs_->currentWidget()->close()) return event->ignore();
    }
    QApplication::exit();
}
