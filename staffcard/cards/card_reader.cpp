#include "staffcard/cards/card_reader.h"

#include "host/session/session.h"
#include "runtime/desktop/profile.h"

namespace staffcard {
namespace {

class FileCardReader : public CardReader {
public:
    explicit FileCardReader(QString file) : file_(std::move(file)) {}

    std::optional<Card> readcard(int) override {
        if (file_.isEmpty()) return {};
        const Card card{profile_string(file_, "card", "cardno"), profile_string(file_, "card", "userid")};
        return card.cardno.isEmpty() ? std::nullopt : std::optional(card);
    }

    std::optional<QString> writecard(int port, const QString& userid) override {
        const auto card = readcard(port);
        if (!card || !set_profile_string(file_, "card", "userid", userid)) return {};
        return card->cardno;
    }

private:
    const QString file_;
};

QString stand_in;

}  // namespace

std::unique_ptr<CardReader> connect_card_reader() {
    return std::make_unique<FileCardReader>(
        stand_in.isEmpty() ? profile_string(settings_file, "desk", "card_file") : stand_in);
}

void stand_in_for_reader(const QString& file, const Card& card) {
    stand_in = file;
    if (!set_profile_string(file, "card", "cardno", card.cardno) ||
        !connect_card_reader()->writecard(gi_port, card.userid))
        throw Error("无法写入文件 " + file);
}

}  // namespace staffcard
