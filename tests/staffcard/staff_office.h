/*
 * Gives the staff card tests a common start: a folder of their own as the current path, two units
 * for drivers to belong to, and short ways to store a driver, open his form and reach into a
 * window.
 */
#pragma once

#include "staffcard/controls/trees.h"
#include "tests/support/office.h"

class StaffOffice : public Office {
protected:
    StaffOffice() {
        gs_currentpath = folder.path();
        for (const char* fleet : {"一队", "二队"}) given("ba_car_unit_info", {{"车属单位", fleet}});
    }

    void given_driver(const QString& code, const QString& name, const Value& licence = "A1",
                      const Value& quit = null) {
        given("ba_car_driver_info", {{"code", code},
                                     {"driver", name},
                                     {"driver_car", licence},
                                     {"department", "一队"},
                                     {"quit", quit}});
    }

    /* The licence class travels in deptid, so a new form opens with A1 already filled in. */
    Screen open_driver(const char* mode, const QString& code = {}) {
        return open("w_main_ba_user_info", s_open{.s_event = mode, .deptid = "A1", .userid = code});
    }

    template <class Control>
    static Control& control_of(const Screen& screen) {
        for (QWidget* widget : screen.window().findChildren<QWidget*>())
            if (auto* control = dynamic_cast<Control*>(widget)) return *control;
        throw std::runtime_error("no such control");
    }

    /* An unknown caption throws, so a test can't go on with the wrong rows. settle() comes last,
       before the caller reads the list. */
    static void choose_branch(const Screen& screen, const QString& caption) {
        auto& tree = control_of<u_tv>(screen);
        QTreeWidgetItem* branch = gf_findtreeitem(tree, FindBy::caption, caption);
        if (!branch) throw std::runtime_error("no branch " + caption.toStdString());
        tree.setCurrentItem(branch);
        settle();
    }
};
