/*
 * Reads and writes a card as two entries of a settings file. That file is chosen afresh at each
 * call, so the reader, the set-up check and the messages to the clerk go by one choice. A reader
 * already made keeps the path it was given.
 */
#include "staffcard/cards/card_reader.h"

#include <QFileInfo>

#include "host/session/session.h"
#include "runtime/desktop/files.h"
#include "runtime/desktop/profile.h"

namespace staffcard {
namespace {

class FileCardReader : public CardReader {
public:
    explicit FileCardReader(QString file) : file_(std::move(file)) {}

    std::optional<Card> readcard(int) override {
        if (file_.isEmpty()) return {};
        const Card card{profile_string(file_, "card", "cardno"), profile_string(file_, "card", "userid")};
        // Only a missing number means no card; one with an empty userid is still given.
        return card.cardno.isEmpty() ? std::nullopt : std::optional(card);
    }

    std::optional<QString> writecard(int port, const QString& userid) override {
        // Read first, so that a file without a card number is never written to.
        const auto card = readcard(port);
        if (!card || !set_profile_string(file_, "card", "userid", userid)) return {};
        return card->cardno;
    }

private:
    const QString file_;
};

QString stand_in;

QString reader_file() {
    return stand_in.isEmpty() ? profile_string(settings_file, "desk", "card_file") : stand_in;
}

}  // namespace

std::unique_ptr<CardReader> connect_card_reader() {
    return std::make_unique<FileCardReader>(reader_file());
}

bool is_card_reader_set_up() {
    return !reader_file().trimmed().isEmpty();
}

QString no_card_reader() {
    return "本机还没有设置读卡器，不能读卡或制卡。\n请在本机的设置文件 " + profile_path(settings_file) +
           " 的 [desk] 一节写上 card_file=代表读卡器上那张卡的文件，"
           "该文件的 [card] 一节写卡号 cardno 和用户编号 userid（详见 README）。";
}

QString card_file() {
    return "代表读卡器上那张卡的文件 " + profile_path(reader_file());
}

QString why_no_card() {
    const QFileInfo info(profile_path(reader_file()));
    const QString named = card_file();
    // Asked first, because a books file exists and would otherwise pass for a card file that lacks
    // its number.
    if (const QString books = as_books_file(info.filePath()); !books.isEmpty())
        return "代表读卡器上那张卡的" + books + "，不能当作卡来读写，请在本机的设置文件 " +
               profile_path(settings_file) + " 的 [desk] 一节改正 card_file。";
    if (!info.exists()) return named + " 不存在，请把卡放上读卡器（写好该文件）。";
    if (!info.isFile() || !info.isReadable()) return named + " 无法读取，请检查它是否是可读的文件。";
    // Reached by elimination: nothing here reads the card, so this holds only after a failed read.
    return named + " 里没有卡号：它的 [card] 一节应写卡号 cardno 和用户编号 userid。";
}

void stand_in_for_reader(const QString& file, const Card& card) {
    stand_in = file;
    // The number goes in before writecard(), which gives nothing for a file without one.
    if (!set_profile_string(file, "card", "cardno", card.cardno) ||
        !connect_card_reader()->writecard(gi_port, card.userid))
        throw Error("无法写入文件 " + file);
}

}  // namespace staffcard
