#include <QThread>

#include "benchmarks/bench.h"
#include "tests/support/typing_desk.h"

namespace {

// The time from the first key until what the last one did shows in the books, over the time that the keys
// took to type: a new department typed into 部门信息设置 and saved, `count` keys in all.
double keeping_up(TypingDesk::Method method, int count, int delay) {
    TypingDesk desk(method, TypingDesk::Mode::english, "w_main_ba_depart");
    std::vector<double> ratios;
    for (int round = 0; round < 3; ++round) {
        const QString code = QString::number(61 + round);
        // A name of its own, which a department needs, and a long 备注.
        QStringList keys = {"alt+n"};
        keys << keys_of(code) << "Tab" << keys_of("d" + code) << "Tab";
        const QString memo = QString("dongfang wuliu ").repeated(10).left(count - int(keys.size()) - 1);
        keys << keys_of(memo) << "alt+u";
        // The word that the last round's save said goes first, once it shows.
        if (round > 0) {
            QThread::msleep(600);
            desk.type({"Return"}, delay);
            QThread::msleep(300);
        }
        const qint64 typing = desk.type(keys, delay);
        qint64 after = 0;
        const QString stored =
            desk.wait_for("select memo from BA_depart where deptid = '" + code + "'", memo, &after);
        if (stored != memo) throw Error("the keys typed did not all land: " + stored);
        ratios.push_back(double(typing + after) / double(typing));
        std::fprintf(stderr, "  (%d keys in %lld ms, in the books %lld ms after the last)\n", count,
                     static_cast<long long>(typing), static_cast<long long>(after));
    }
    std::ranges::sort(ratios);
    return ratios[1];
}

}  // namespace

void measure_typing() {
    print_figure("typing_through_input_method", keeping_up(TypingDesk::Method::fcitx5, 40, 20));
    print_figure("typing_keeps_up", keeping_up(TypingDesk::Method::none, 100, 4));
}
