/*
 * Builds a one-row form of search fields and closes with a filter text made from the descendant's
 * conditions. Enter and Esc are handed from the fields to the window, so its buttons work from any
 * field.
 */
#include "staffcard/templates/search_dialog.h"

namespace {

// Here Enter searches and Esc cancels from any field, instead of moving on or undoing the typing.
class SearchFields : public DataWindow {
public:
    using DataWindow::DataWindow;

private:
    bool dwnkey(const QKeyEvent& key) override {
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter && key.key() != Qt::Key_Escape)
            return false;
        // Sends the window a copy of the key; returning true then keeps the data window from
        // handling it too.
        QKeyEvent passed_on(QEvent::KeyPress, key.key(), key.modifiers());
        QApplication::sendEvent(window(), &passed_on);
        return true;
    }
};

}  // namespace

SearchDialog::SearchDialog(const QString& title, const QString& data_object)
    : w_response(title), dw_master(make<SearchFields>(data_object)) {
    dw_master.insert_row();
    body.addWidget(framed("查询条件", dw_master));
    setFocusProxy(&dw_master);

    buttons.insertWidget(0, &make_button("清除条件", [this] {
                             for (const int field : dw_master.tab_stops())
                                 dw_master.current().set(dw_master.item(field).name, "");
                         }));
    set_default_button(add_button("确定(Ent)",
                                  [this] {
                                      // Starting from a condition that is always true lets each
                                      // one be added alike: two give "(1 = 1) and (a) and (b)".
                                      // With no field filled in, "(1 = 1)" remains, which an
                                      // opener can tell from the "" of a cancelled search.
                                      QString filter = "(1 = 1)";
                                      for (const QString& condition : conditions(dw_master.current()))
                                          filter += " and (" + condition + ')';
                                      close_with(filter);
                                  }),
                       Reach::any_field);
    buttons.addWidget(&make_close_button("取消(Esc)"));
    prefer_size(400, 0);
}
