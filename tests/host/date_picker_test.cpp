/*
 * Checks that the date picker keeps a full moment whatever its format shows, refuses null and a
 * day outside its range, and paints its calendar in the colours set.
 */
#include "host/controls/date_picker.h"

#include <QCalendarWidget>

#include "tests/support/office.h"

TEST(DatePicker, KeepsItsTimeOfDayAndItsRange) {
    uo_comctl_datetime_nodefault picker;
    const DateTime moment(QDate(1900, 1, 1), QTime(8, 30, 15));
    EXPECT_TRUE(picker.of_setdatetime(moment));
    EXPECT_FALSE(picker.of_setdatetime(null));
    EXPECT_TRUE(picker.of_setformat("yyyy年M月d日 HH:mm"));
    EXPECT_EQ(picker.text(), "1900年1月1日 08:30");
    // The format shows no seconds, yet the 15 set at first come back.
    EXPECT_EQ(Value(picker.of_getdatetime()), moment);

    EXPECT_TRUE(picker.of_setrange(null, QDate(2000, 1, 1)));
    EXPECT_FALSE(picker.of_setdatetime(QDate(2000, 1, 2)));
    EXPECT_TRUE(picker.of_setrange(null, null));
    EXPECT_TRUE(picker.of_setdatetime(QDate(2000, 1, 2)));
}

TEST(DatePicker, PaintsItsCalendarInTheColoursGiven) {
    using Picker = uo_comctl_datetime_nodefault;
    Picker picker;
    // The part goes into the lowest byte, which is red: part 1 gives 0x203001, that is red 1,
    // green 0x30, blue 0x20. A painted pixel thus tells which part coloured it.
    for (int part = Picker::mcsc_background; part <= Picker::mcsc_trailingtext; ++part)
        EXPECT_TRUE(picker.of_setmcolor(part, 0x203000 + part));
    EXPECT_EQ(picker.of_getmcolor(Picker::mcsc_text), 0x203001);
    EXPECT_FALSE(picker.of_setmcolor(6, 0));

    picker.actions().first()->trigger();
    const QImage painted = picker.findChild<QCalendarWidget*>()->grab().toImage();
    EXPECT_EQ(painted.pixelColor(painted.width() / 5, 2), QColor(Picker::mcsc_titlebk, 0x30, 0x20));
    EXPECT_EQ(painted.pixelColor(painted.rect().bottomRight() - QPoint(2, 2)),
              QColor(Picker::mcsc_monthbk, 0x30, 0x20));
}
