/*
 * Fakes a card reader through profile files: the desk's settings name a card file in a temporary
 * folder, and putting a card down writes its number and holder there.
 */
#pragma once

#include <QFile>

#include "runtime/desktop/profile.h"
#include "tests/support/office.h"

// Lays a card on the desk's reader, for as long as it lives.
class TestReader {
public:
    ~TestReader() { QFile::remove(profile_path(settings_file)); }

    // Returns void because ASSERT_TRUE can only stand in a void function.
    void put(const QString& userid, const QString& cardno = "NEW") const {
        ASSERT_TRUE(set_profile_string(settings_file, "desk", "card_file", file()) &&
                    set_profile_string(file(), "card", "cardno", cardno) &&
                    set_profile_string(file(), "card", "userid", userid));
    }
    void take_card_away() const { put({}, {}); }
    QString userid() const { return profile_string(file(), "card", "userid"); }

private:
    QString file() const { return folder_.filePath("card.ini"); }

    QTemporaryDir folder_;
};
