#include "runtime/window/opening.h"
#include "staffcard/templates/search_dialog.h"
#include "staffcard/windows.h"

namespace staffcard {
namespace {

// For a list of people that has the columns `code` and `username`.
class w_response_userid : public SearchDialog {
public:
    w_response_userid() : SearchDialog("用户信息查询", "d_fee_response_userid") {}

private:
    QStringList conditions(const Row& typed) const override {
        QStringList all;
        if (!typed["userid"].is_blank()) all << "code like " + quoted(typed["userid"].text() + '%');
        if (!typed["username"].is_blank())
            all << "username like " + quoted('%' + typed["username"].text() + '%');
        return all;
    }
};

}  // namespace

void register_driver_search() {
    register_window<w_response_userid>("w_response_userid");
}

}  // namespace staffcard
