/*
 * Shows and edits one person's record in a data window, with pickers laid over its two dates and
 * the photograph beside it. The pickers keep days of their own: show_dates_and_photograph fills
 * them from the row, and wf_setdate carries changed days back, so it must run before a save or a
 * check for changes that is to count them. Photographs, quitting and card making act on the stored
 * record and therefore pass is_saved first. Descendants supply the defaults, the checks and the
 * store through virtual methods.
 */
#include "staffcard/templates/person_form.h"

#include "runtime/value/format.h"
#include "runtime/window/opening.h"
#include "staffcard/cards/card_service.h"
#include "staffcard/cards/card_status.h"
#include "staffcard/cards/card_words.h"
#include "staffcard/cards/holders.h"
#include "staffcard/common/steps.h"
#include "staffcard/drivers/driver_rules.h"

namespace {

// A picker cannot be empty, so this day stands for none.
const QDate no_date(1900, 1, 1);

}  // namespace

PersonForm::PersonForm(const QString& data_object, const QString& title, Columns columns)
    : w_main_ba(data_object, title, Kind::response),
      columns_(std::move(columns)),
      photo_column_(*new QVBoxLayout),
      p_pic(make<Photograph>()),
      uo_birthday(make<uo_comctl_datetime_nodefault>()),
      uo_joindate(make<uo_comctl_datetime_nodefault>()),
      cb_loadpic(add_photo_button("本地上传", [this] { load_photograph(); })),
      cb_clearpic(add_photo_button("清除照片",
                                   [this] {
                                       if (is_saved()) gf_clear_pic(photo_owner(dw_master.current()));
                                   })),
      cb_makecard(make_button("制卡", [this] { make_card(); })),
      cb_out(make_button("离职(&O)", std::bind(&PersonForm::quit, this), "run!")) {
    // A covered field is seen through its picker, which the row does not follow by itself; hence
    // the copying both ways in show_dates_and_photograph and wf_setdate.
    dw_master.cover_field("birthday", &uo_birthday);
    dw_master.cover_field(columns_.joined, &uo_joindate);
    gb_title.layout()->setAlignment(&dw_master, Qt::AlignTop);

    photo_column_.insertWidget(0, &p_pic, 1, Qt::AlignTop);
    body.setDirection(QBoxLayout::LeftToRight);
    body.addWidget(framed("用户照片", &photo_column_));
    buttons.insertWidget(buttons.indexOf(&cb_close), &cb_out);
    cb_edit.hide();
    cb_makecard.hide();
    prefer_size(880, 0);
    // The size is frozen in this callback and not in the constructor, where descendants have yet
    // to add their parts. Centring comes second because it depends on the final size.
    on_placing = [this] {
        setFixedSize(size());
        window_center(*this);
    };
}

QPushButton& PersonForm::add_photo_button(const QString& caption, std::function<void()> action) {
    QPushButton& button = make_button(caption, std::move(action));
    photo_column_.addWidget(&button);
    return button;
}

void PersonForm::open() {
    // Must come first, as is_mode reads opened_with_. The base's open is not called, so nothing is
    // retrieved without a code.
    opened_with_ = parameter<s_open>();
    if (is_mode(open_mode::add)) {
        cb_out.setEnabled(false);
        ue_add();
    }
    // Show mode passes through this block and the next: it loads like modify, then locks what
    // modify leaves usable.
    if (is_mode(open_mode::modify) || is_mode(open_mode::show)) {
        load(opened_with_.userid);
        for (QWidget* button : {&cb_new, &cb_delete, &cb_makecard}) button->setEnabled(false);
    }
    if (is_mode(open_mode::show)) {
        dw_master.set_read_only(true);
        for (QWidget* button : {&cb_update, &cb_out, &cb_loadpic, &cb_clearpic}) button->setEnabled(false);
        // The plain fields read better than greyed pickers.
        for (const QString& date : {QString("birthday"), columns_.joined})
            dw_master.cover_field(date, nullptr);
    }
}

// What has just been retrieved holds nothing typed, so ib_save falls before the pickers are
// filled.
void PersonForm::load(const QString& code) {
    dw_master.retrieve({code});
    ib_save = false;
    show_dates_and_photograph();
}

// By the row's key, as its code may be somebody else's by now.
void PersonForm::ue_refresh() {
    // A record not yet stored cannot be read back; returning here keeps what has been entered.
    if (!dw_master.current().is_stored()) return;
    dw_master.reselect(dw_master.current());
    ib_save = false;
    show_dates_and_photograph();
}

// Has to follow whatever replaces the row: loading, refreshing, adding and deleting. Otherwise the
// pickers would still show the previous person's days, and wf_setdate would write them into the
// new row. An empty date shows as 1900-01-01.
void PersonForm::show_dates_and_photograph() {
    const Row person = dw_master.current();
    uo_birthday.of_setdatetime(person["birthday"].or_else(no_date));
    uo_joindate.of_setdatetime(person[columns_.joined].or_else(no_date));
    person.is_stored() ? gf_show_pic(p_pic, photo_owner(person)) : p_pic.show_nobody();
}

// Adding and deleting

bool PersonForm::ue_before_add() {
    // Refusing here makes ue_add stop before the reset below, which would throw the typed record
    // away.
    if (ib_save) {
        tell("讯息", "请先保存");
        return false;
    }
    dw_master.reset();
    return true;
}

void PersonForm::ue_after_add(const Row& person) {
    // Defaults go in first, so that a default date reaches its picker as well.
    set_defaults(person);
    show_dates_and_photograph();
}

void PersonForm::delete_clicked() {
    w_main_ba::delete_clicked();
    // A row still there means that the deletion was refused or answered with no; ib_save and the
    // pickers then stay as they are.
    if (dw_master.current()) return;
    // A record that was never stored leaves nothing to save.
    ib_save = dw_master.has_changes();
    show_dates_and_photograph();
}

// Saving

Fields PersonForm::picked_dates() const {
    // Starts with both pickers' days and strikes out those that the row already has. An empty date
    // counts as 1900-01-01: a picker left on that day is struck out, while 2024-03-05 over an
    // empty date is kept. Only days are compared, so a time of day in the record makes no
    // difference. Without a row both go.
    const Row person = dw_master.current();
    Fields picked{{"birthday", uo_birthday.date()}, {columns_.joined, uo_joindate.date()}};
    std::erase_if(picked, [&](const Field& date) {
        return !person || person[date.column].or_else(no_date).date() == date.value.date();
    });
    return picked;
}

void PersonForm::wf_setdate() {
    const Fields picked = picked_dates();
    dw_master.current().set(picked);
    // The base's update_clicked does nothing while ib_save is down, so a save whose only change is
    // a picked date depends on this.
    if (!picked.empty()) ib_save = true;
}

bool PersonForm::ue_before_update() {
    // Without a row, what is being saved is its deletion.
    const auto fault = dw_master.current() ? first_fault(dw_master.current()) : std::nullopt;
    // The refusal is tied to the faulty column's cell, and its false result ends write() before
    // the transaction begins.
    return !fault ||
           report(refusal_at(dw_master.current().place(fault->column), "讯息", fault->complaint), {});
}

void PersonForm::update_clicked() {
    // Picked days must be in the row before the base looks for changes.
    wf_setdate();
    w_main_ba::update_clicked();
    // Changes that remain mean a save refused or not carried out, and reading the record again
    // would lose them. After a stored deletion ue_refresh finds no stored row and returns.
    if (!dw_master.has_changes()) ue_refresh();
}

// Closing

bool PersonForm::closequery() {
    if (!has_unsaved_changes()) return true;
    if (!may_ask_at_close()) return false;
    const Answer answer = ask_to_save("询问", "数据未保存，是否保存?");
    // No lets the window close without saving, and any answer but yes or no keeps it open.
    if (answer != Answer::yes) return answer == Answer::no;
    take_up_let_go();
    // Text still being typed goes into the row first; if it is not accepted, the window stays
    // open.
    if (!dw_master.accept_text()) return false;
    wf_setdate();
    // Calls write() and not save_changes(), so closing shows no success box. If the changes have
    // come to nothing, it closes without a transaction.
    return !dw_master.has_changes() || write();
}

void PersonForm::close_clicked() {
    // With unsaved input the opener gets an empty s_open, and so is not handed an identity that
    // may not be stored.
    close_with(ib_save ? s_open() : identity_of(dw_master.current()));
}

// What is done to the stored record

bool PersonForm::is_saved() {
    // A blank code gives false without a message; only unsaved changes are told to the user.
    if (code().trimmed().isEmpty()) return false;
    if (dw_master.has_changes()) tell("讯息", "请先保存资料!");
    return !dw_master.has_changes();
}

void PersonForm::load_photograph() {
    if (!is_saved()) return;
    if (const auto image = gf_open_pic()) gf_load_pic(*image, photo_owner(dw_master.current()));
}

void PersonForm::quit() {
    // The record is read again afterwards, which would also drop a date that has only been picked.
    wf_setdate();
    // A day picked but not saved now counts as a change, so the user is asked to save it before
    // quitting goes on.
    if (!is_saved()) return;
    const QString name = dw_master.current()[columns_.name].text();
    if (!is_in_service(dw_master.current())) return tell(staffcard::not_in_service(name).refusal);
    // The order matters: nothing is recorded before a yes, and the record is read again only once
    // the quitting is stored.
    if (ask("确认", "用户[" + name + "]确认要离职吗?", Answer::no) && record_quitting(dw_master.current()))
        ue_refresh();
}

// The default terms of a card, 20 for cost and 20 for deposit. deptid and userkindid are not set
// here; a descendant that has them overrides this.
staffcard::CardIssue PersonForm::card_for(const Row& person) const {
    return {.userid = person[columns_.code].text(),
            .username = person[columns_.name].text(),
            .cost = 20,
            .deposit = 20,
            .limitedtimes = 1,
            .logged_as = card_operation::issued};
}

bool PersonForm::wf_update_deptid(QString& as_msg) {
    // Cleared first, so that an early return leaves no message from a previous call.
    as_msg.clear();
    if (!dw_master.accept_text()) return report(refusal("讯息", "dw数据错误!"), {});
    // A record that is not stored yet counts as success with nothing done.
    if (!dw_master.current().is_stored()) return true;
    const staffcard::CardIssue card = card_for(dw_master.current());
    // An id that is empty is passed on as null and not as empty text.
    const auto if_given = [](const QString& id) { return id.isEmpty() ? null : Value(id); };
    return report_steps(staffcard::wf_update_deptid(sqlca(), card.userid, if_given(card.deptid),
                                                    if_given(card.userkindid), as_msg));
}

// Checks the record and the reader before the service is called, then tells apart a card made, a
// repeated press, a card found stored after all, and a failure.
void PersonForm::make_card() {
    if (!is_saved()) return;
    if (!staffcard::is_card_reader_set_up()) return tell("讯息", staffcard::no_card_reader());
    const staffcard::n_iccard service;
    const staffcard::CardIssue issue = card_for(dw_master.current());
    const bool made = service.of_makecard(issue);
    // Words the amounts and their sum: a deposit of 20 and a cost of 20 are announced as 40
    // together.
    const auto to_take = [&](const Value& deposit, const Value& cost) {
        return "押金 " + yuan(deposit.decimal()) + "、工本费 " + yuan(cost.decimal()) + "，共 " +
               yuan(deposit.decimal() + cost.decimal());
    };
    // The cashier takes what the card records, to be paid back in part when it is returned.
    if (made) {
        // Reads the amounts back from the person's card in use. If no record comes back, the
        // amounts asked for in the issue are announced instead.
        const auto card =
            sqlca().one_row("select deposit, cost from IC_INFO_MAIN where userid = ? and CardStatus = ?",
                            {issue.userid, card_status::in_use});
        return tell("", "制卡成功! 请收取" +
                            (card.record ? to_take((*card.record)["deposit"], (*card.record)["cost"])
                                         : to_take(issue.deposit, issue.cost)) +
                            "。");
    }
    // Found issued by the same press before: the record shows the card.
    if (service.repeated()) return ue_refresh();
    // Issued after all: the record shows the card, and a second 制卡 is refused by the books.
    if_stored_after_all(
        *this, [this] { ue_refresh(); },
        "用户:" + issue.username + "(" + issue.userid + ") 制卡，应收" + to_take(issue.deposit, issue.cost));
    // The general failure message is left out when the service reports that it has told all.
    if (!service.told_all()) tell("", "制卡失败!");
}
