#include "runtime/window/opening.h"
#include "staffcard/templates/search_dialog.h"
#include "staffcard/windows.h"

namespace staffcard {
namespace {

// For a list of cards or holders that has the column `cardstatus`. "N" asks for those without any.
class w_response_cardstatus : public SearchDialog {
public:
    w_response_cardstatus() : SearchDialog("卡状态查询", "d_fee_response_cardstatus") {}

private:
    QStringList conditions(const Row& chosen) const override {
        const Value status = chosen["cardstatus"];
        if (status.is_blank()) return {};
        return {status.text() == "N" ? "isnull(cardstatus)  or trim(cardstatus) = ''"
                                     : "cardstatus like " + quoted(status.text() + '%')};
    }
};

}  // namespace

void register_status_picker() {
    register_window<w_response_cardstatus>("w_response_cardstatus");
}

}  // namespace staffcard
