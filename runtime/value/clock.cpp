/*
 * Answers with the pinned clock or random function when one is set, and otherwise with local time
 * and Qt's global generator.
 */
#include "runtime/value/clock.h"

#include <QDateTime>
#include <QRandomGenerator>

DateTime workstation_now() {
    if (pinned_clock) return *pinned_clock;
    const QDateTime now = QDateTime::currentDateTime();
    return {now.date(), now.time()};
}

QDate today() {
    return workstation_now().date();
}

int random_number(int highest) {
    // bounded() leaves out its upper end, hence the 1 added.
    return pinned_random ? pinned_random(highest) : QRandomGenerator::global()->bounded(highest) + 1;
}
