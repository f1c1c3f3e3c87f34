#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace staffcard {

// All that a card itself carries; the rest is in the database.
struct Card {
    QString cardno;
    QString userid;

    bool is_blank() const { return userid.trimmed().isEmpty() || userid == "0000000000"; }
};

// Both calls give nothing when there is no card on the reader, or it cannot be reached.
class CardReader {
public:
    virtual ~CardReader() = default;
    virtual std::optional<Card> readcard(int port) = 0;
    // Gives the card's number.
    virtual std::optional<QString> writecard(int port, const QString& userid) = 0;
};

// The reader that this desk's settings choose. No device is supported: `card_file` under [desk] names a
// file that stands for the card on the reader, with `cardno` and `userid` under [card]. Without that
// setting, or without the file, every call fails.
std::unique_ptr<CardReader> connect_card_reader();
// Whether this desk's settings name a reader at all.
bool is_card_reader_set_up();
// What a desk without one tells the clerk instead of a failure: how to set one up.
QString no_card_reader();
// "代表读卡器上那张卡的文件 /…/card.ini": where what the clerk is told of the card comes from.
QString card_file();
// Why the reader gave no card, in the clerk's words: which file stands for the card, and whether it is
// missing, cannot be read, or holds no card number.
QString why_no_card();

// For trying the program: until it ends, `file` stands for the reader whatever the settings say, and `card`
// lies on it. Throws Error when the file cannot be written.
void stand_in_for_reader(const QString& file, const Card& card);

}  // namespace staffcard
