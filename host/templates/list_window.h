#pragma once

#include "host/controls/criteria.h"
#include "host/templates/basic_windows.h"
#include "host/templates/entry_window.h"
#include "runtime/window/opening.h"

// The shape of every list: a toolbar, a row of criteria, and a read-only grid. A descendant adds its
// buttons and criteria in its constructor and overrides the events that it gives a meaning.
class w_base_template_basic_list : public w_main {
protected:
    w_base_template_basic_list(const QString& title, const QString& data_object);

    // Lists everything in the date range.
    void open() override;
    // The 检索 button: retrieves by all criteria.
    virtual void search();
    // Retrieves by the dates alone, so that a document just saved is not hidden by an old criterion.
    virtual void reread();
    // reread(), on the row that the clerk stood on, by its document's key: where that is gone, on its
    // neighbour. After a form or a dialog, the next 修改 opens the document that he stood on, whatever
    // another desk has added meanwhile.
    void reread_on_row();
    // Tells what became of an act on a listed document. Done or refused, the list then shows what the books
    // hold: a refusal often means that another desk has acted first. True when it was done.
    bool report_and_reread(const Outcome& outcome, const Notice& failed, const Notice& succeeded = {});
    // Deletes the record that the clerk stands on by `rule`, in one transaction that first looks at that
    // record as the books hold it: what another window or desk has changed there since the list was read is
    // not deleted unseen, but refused by the record's number, the field and what it holds now, and a record
    // gone meanwhile is told so. A refusal of the rule's own, as of a record audited meanwhile, says more,
    // and goes first. Then as report_and_reread().
    bool delete_as_listed(const std::function<Outcome(Database&)>& rule, const Notice& failed = delete_failed,
                          const Notice& succeeded = {});
    // The same look, with the rule's own checks `may_delete`, before the question: false, having told the
    // clerk and read the list again, where the record may not be deleted as listed.
    bool is_as_listed(const std::function<Outcome(Database&)>& may_delete = {},
                      const Notice& failed = delete_failed);
    // Declares lines that the listed documents keep, which their delete takes away with them: read, hidden,
    // for the document that the clerk stands on as he comes to it (and with the list, for its first row), and
    // looked at by the delete as the listed row is, so that a line that another window or desk has changed,
    // deleted or added since is refused by the document, the line, the field and what it holds now. `page` is
    // what the document's window calls them, empty where it shows no other; `link` the line's column of its
    // document's number.
    void keeps_lines(const QString& data_object, const QString& page = {}, const QString& link = "yw_code");
    // Opens a form or a dialog, and once it is closed, however it closed, saved or not, reads again on the
    // row that the clerk stood on: what this or another desk stored meanwhile shows.
    void open_and_reread(const QString& class_name, std::any parameter = {});

    // These act on the list as it is; 刷新 only clears the filter.
    virtual void ue_query();
    virtual void ue_reset();
    virtual void ue_sort();
    virtual void ue_print();
    virtual void ue_daochu();

    // These mean nothing until a descendant says what.
    virtual void ue_add() {}
    virtual void ue_modify() {}
    virtual void ue_del() {}
    virtual void ue_view() {}
    virtual void ue_check() {}
    virtual void ue_save() {}
    virtual void us_add1() {}
    virtual void us_add2() {}

    // Of the current row's document, in the list's column of numbers.
    QString number() const { return dw_report.current()[number_column].text(); }
    QString number_column = "yw_code";
    // The current row's document, which a press here acts on, as its audit or reversal.
    QString pressed_on() const override;
    // The buttons that most lists end with: 检索 刷新 | 导出 | and one that closes the list.
    void add_closing_buttons(const QString& close_caption = "退出");
    // "是否确定删除指定记录?"
    static bool confirm_deletion();

    rvt_vo_toolbar& dw_toolbar;
    Criteria& criteria;
    DataWindow& dw_report;

private:
    struct KeptLines {
        QString page, link;
        std::unique_ptr<DataStore> rows;
    };
    std::vector<KeptLines> kept_lines_;
    // The number of the document whose lines they hold.
    std::optional<Value> lines_of_;
    void read_kept_lines();
    // Inside the delete's transaction: the listed document's lines as they were read.
    Outcome lines_as_listed(const Row& listed) const;
};
