#pragma once

#include "host/controls/date_picker.h"
#include "host/documents/s_open.h"
#include "staffcard/cards/card_issue.h"
#include "staffcard/photos/photographs.h"
#include "staffcard/templates/single_grid_window.h"

// One person's record beside the photograph. Opened with an s_open, it starts a record or loads that of
// `userid`, and asks before changes are lost.
class PersonForm : public w_main_ba {
public:
    // Gives the person's live cards the department and category shown, and says in `as_msg` what it changed.
    // False when that has failed, and the user has been told.
    bool wf_update_deptid(QString& as_msg);

protected:
    // The record's columns. The data object takes the code as its argument, and has `birthday` too.
    struct Columns {
        QString code;
        QString name;
        QString joined;
    };
    PersonForm(const QString& data_object, const QString& title, Columns columns);

    // A column that stops the save, and why.
    struct Fault {
        QString column;
        QString complaint;
    };

    // What a descendant supplies, beside store().
    virtual void set_defaults(const Row& person) = 0;
    virtual std::optional<Fault> first_fault(const Row& person) const = 0;
    virtual bool is_in_service(const Row& person) const = 0;
    // Records that the person has left, and tells the user how that ended. True when it is stored.
    virtual bool record_quitting(const Row& person) = 0;
    virtual PhotoOwner photo_owner(const Row& person) const = 0;
    virtual staffcard::CardIssue card_for(const Row& person) const;
    virtual void make_card();
    // For the opener, when nothing is unsaved.
    virtual s_open identity_of(const Row& person) const { return {.userid = person[columns_.code].text()}; }

    void open() override;
    bool closequery() override;
    // Whatever the clerk typed since the last save, which closing asks about.
    bool has_unsaved_changes() override { return ib_save || w_main_ba::has_unsaved_changes(); }
    void ue_refresh() override;
    void delete_clicked() override;
    void update_clicked() override;
    void close_clicked() override;
    bool ue_before_add() override;
    void ue_after_add(const Row& person) override;
    bool ue_before_update() override;

    const s_open& opened_with() const { return opened_with_; }
    bool is_mode(const char* mode) const { return opened_with_.s_event == mode; }
    QString code() const { return dw_master.current()[columns_.code].text(); }
    // Whether the record on screen is the stored one. If it has changes, tells the user to save first.
    bool is_saved();
    QPushButton& add_photo_button(const QString& caption, std::function<void()> action);

private:
    void load(const QString& code);
    void show_dates_and_photograph();
    // The days that the pickers show and the record does not hold yet.
    Fields picked_dates() const;
    void wf_setdate();

    void load_photograph();
    void quit();

    const Columns columns_;
    s_open opened_with_;
    QVBoxLayout& photo_column_;
    Photograph& p_pic;
    uo_comctl_datetime_nodefault& uo_birthday;
    uo_comctl_datetime_nodefault& uo_joindate;

protected:
    u_command& cb_loadpic;
    u_command& cb_clearpic;
    u_command& cb_makecard;  // Hidden.
    uo_supperbutton& cb_out;
};
