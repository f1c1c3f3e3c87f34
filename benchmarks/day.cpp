#include <QTabWidget>
#include <cstdio>

#include "app/frame/main_frame.h"
#include "app/frame/menu.h"
#include "benchmarks/bench.h"
#include "host/session/session.h"
#include "schema/schema.h"

// A desk kept open all day: every entry of the main menu opened from the frame's menu and closed again,
// round after round, and the order list over 100,000 orders opened and closed. What a closed window leaves
// behind shows as memory that the program still holds, measured as the system sees it: nothing here gives
// the allocator's free memory back but the program itself.

namespace {

constexpr int rounds = 10, long_list = 100'000;

void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A tab is closed as by Ctrl+W, a window of its own by its title bar.
void close_all(MainFrame& frame) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<Window*>(widget); window && window->isVisible()) window->close();
    auto* tabs = frame.findChild<QTabWidget*>();
    while (tabs->count() > 1) {
        const int before = tabs->count();
        tabs->setCurrentIndex(before - 1);
        Q_EMIT tabs->tabCloseRequested(before - 1);
        if (tabs->count() == before) throw Error(tabs->tabText(before - 1) + " does not close");
    }
    settle();
}

void open_and_close(MainFrame& frame, const MenuEntry& entry) {
    frame.open_entry(entry);
    settle();
    if (auto* tabs = frame.findChild<QTabWidget*>(); tabs->count() > 1) paint(*tabs->currentWidget());
    close_all(frame);
}

void open_and_close_every_entry(MainFrame& frame) {
    for (const MenuGroup& group : main_menu())
        for (const MenuEntry& entry : group.entries)
            if (!entry.class_name.isEmpty()) open_and_close(frame, entry);
}

// After a round, and after ten.
std::pair<double, double> memory_of_rounds() {
    MainFrame frame;
    frame.show();
    settle();
    double after_one = 0;
    for (int round = 1; round <= rounds; ++round) {
        open_and_close_every_entry(frame);
        std::fprintf(stderr, "  (round %d, %.1f MB)\n", round, resident_megabytes());
        if (round == 1) after_one = resident_megabytes();
    }
    return {after_one, resident_megabytes()};
}

// Before the list opened, and once it has closed.
std::pair<double, double> memory_of_long_list() {
    MainFrame frame;
    frame.show();
    settle();
    const double before = resident_megabytes();
    frame.open_entry(*find_menu_entry("w_car_plan_register_list"));
    settle();
    auto* tabs = frame.findChild<QTabWidget*>();
    paint(*tabs->currentWidget());
    const auto* rows =
        static_cast<DataWindow*>(tabs->currentWidget()->findChild<QFrame*>("dw_car_plan_register_list"));
    if (!rows || rows->row_count() < long_list)
        throw Error(QString("the list is wrong: %1, %2 rows")
                        .arg(tabs->currentWidget()->objectName())
                        .arg(rows ? rows->row_count() : -1));
    std::fprintf(stderr, "  (before the list %.1f MB, with it %.1f MB)\n", before, resident_megabytes());
    close_all(frame);
    return {before, resident_megabytes()};
}

}  // namespace

void measure_day() {
    // A chooser is worked by nobody: it shows itself, and is cancelled. What a window says as it opens, as
    // that there is nothing to show, is read.
    work_response_window = [](Window& window) {
        paint(window);
        window.close();
    };
    const auto answered = answer_message;
    answer_message = [answered](const Message& message) {
        return message.buttons.size() <= 1 ? message.preset : answered(message);
    };

    const ScratchDatabase sample(Backend::sqlite, ScratchDatabase::all_tables),
        long_books(Backend::sqlite, ScratchDatabase::all_tables);
    Database db(sample.location()), long_db(long_books.location());
    add_sample_data(db);
    add_sample_data(long_db);
    add_orders(long_db, long_list, "'DD2403051407' || i", seconds_after_midnight(Backend::sqlite, "i / 4"));
    set_sqlca(&db);
    start_session(first_user(db));

    const auto [after_one, after_all] = memory_of_rounds();
    print_figure("rounds_memory_growth", after_all / after_one);
    set_sqlca(&long_db);
    const auto [before, after] = memory_of_long_list();
    print_figure("closed_list_memory", after / before);

    set_sqlca(nullptr);
    answer_message = answered;
    work_response_window = nullptr;
}
