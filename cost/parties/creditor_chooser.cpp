/*
 * Lets the clerk pick a creditor from one master list at a time. The radio buttons switch the list
 * through show_kind(), and typing filters it through narrow_to(). The choice goes back as a
 * str_win_open_choose, from which choose_creditor() reads the stored party.
 */
#include <QLabel>
#include <QRadioButton>

#include "cost/parties/parties.h"
#include "host/lists/empty_lists.h"
#include "host/templates/basic_windows.h"
#include "runtime/window/opening.h"

namespace cost {

namespace {

// Lists one kind of counterparty at a time, and narrows the list while part of a name is typed.
class w_company_chedui_data_query : public w_response {
public:
    w_company_chedui_data_query() : w_response("车辆信息检索") {
        auto* kinds = new QHBoxLayout;
        for (const CreditorKind& kind : creditor_kinds) {
            auto* radio = new QRadioButton(kind.caption);
            // Checked before the signal is connected, so building the window loads no list; open()
            // does that once.
            radio->setChecked(&kind == kind_);
            // A switch toggles two buttons, one off and one on, and only the one going on loads
            // its list. The captured reference points into creditor_kinds, not at a loop copy.
            connect(radio, &QRadioButton::toggled, this, [this, &kind](bool is_on) {
                if (is_on) run_script([&] { show_kind(kind); });
            });
            kinds->addWidget(radio);
        }
        QLabel& st_1 = make<QLabel>("请输入名称快速查找");
        st_1.setStyleSheet("color: #d21f1f");
        QPushButton& cb_1 = make_button("选中", nullptr);
        cb_1.setFocusPolicy(Qt::NoFocus);
        QHBoxLayout* search = side_by_side({&st_1, &dw_2, &cb_1});
        search->setStretchFactor(&dw_2, 1);

        body.addWidget(framed("请选择应付客户类型", kinds));
        body.addLayout(search);
        body.addWidget(&empty_note_);
        body.addWidget(&dw_1, 1);
        buttons.insertWidget(0,
                             &make_button(
                                 "万能查询", [this] { open_window("w_set_dwfilter", &dw_1); }, "wtb_find"));
        add_button("选择返回", [this] { choose(); });
        buttons.addWidget(&make_close_button("关闭"));
        prefer_size(720, 500);

        dw_1.on_doubleclicked = [this](const Pointer&) { choose(); };
        dw_2.on_editchanged = [this](const Edit& edit) { narrow_to(edit.text.trimmed()); };
    }

private:
    // F4 over a name or code being typed opens on what holds it, ready for the clerk to go on typing.
    void open() override {
        show_kind(*kind_);
        const QString typed = parameter<QString>().trimmed();
        dw_2.insert_row().set("onecond", typed);
        dw_2.setFocus();
        narrow_to(typed);
    }

    // What the caller gets when nothing was chosen; choose_creditor() takes an empty is_chepai as
    // no party.
    std::any close_value() override { return str_win_open_choose(); }

    // kind_ must change first, because narrow_to() and choose() take their column names from it.
    void show_kind(const CreditorKind& kind) {
        kind_ = &kind;
        dw_1.set_data_object(kind.data_object);
        dw_1.retrieve();
        // A newcomer's list may be empty because nobody has entered its rows yet: the chooser says where.
        filled_in_ = note_where_list_is_filled(empty_note_, dw_1);
        // Text already typed goes on narrowing the newly loaded list. On the first call open() has
        // not inserted the row yet, so it narrows the list itself afterwards.
        if (const Row condition = dw_2.current()) narrow_to(condition["onecond"].text().trimmed());
    }

    // Matches the fragment anywhere in the name or the code: K0 is searched as %K0% and so finds
    // K001. An empty fragment sets an empty filter instead of a pattern.
    void narrow_to(const QString& fragment) {
        const QString holding = quoted('%' + fragment + '%');
        dw_1.set_filter(fragment.isEmpty() ? ""
                                           : kind_->master.name + " like " + holding + " or " +
                                                 kind_->master.code + " like " + holding);
        dw_1.filter();
    }

    // The code alone does not tell which master table it belongs to, so choose_type travels with
    // it and choose_creditor() finds the table by it. Without a current row the clerk is told so,
    // with the hint kept for the kind on show.
    void choose() {
        if (const Row row = dw_1.current())
            return close_with(str_win_open_choose{row[kind_->master.code].text(), kind_->choose_type});
        tell_nothing_chosen(filled_in_);
    }

    const CreditorKind* kind_ = &creditor_kinds.front();
    DataWindow& dw_1 = make<DataWindow>();
    DataWindow& dw_2 = make<DataWindow>("dw_condone");
    QLabel& empty_note_ = make<QLabel>();
    QString filled_in_;
};

}  // namespace

void register_creditor_chooser() {
    register_window<w_company_chedui_data_query>("w_company_chedui_data_query");
}

}  // namespace cost
