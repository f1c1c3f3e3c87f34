#pragma once

#include <QLabel>

#include "cost/bases/datawin_base.h"
#include "cost/bases/window_ancestors.h"
#include "host/documents/document.h"
#include "host/templates/entry_window.h"

namespace cost {

// The shape of the fee and stock documents, which have no list: one window starts a document, saves it,
// audits it, deletes it, prints it, and brings a stored one back through its finder.
// A descendant describes `document` in its constructor and overrides only the steps that differ.
class ToolbarDocument : public w_public_window_new {
protected:
    struct Names {
        QString title;
        QString header, lines, print;  // Data objects; each takes the document's number.
        QString finder, finder_list;   // A window, and the data object that it lists.
    };
    enum class State { unsaved, stored, audited };

    explicit ToolbarDocument(const Names& names, Kind kind = Kind::sheet);

    // The description.
    u_dw& dw_1;  // The header.
    u_dw& dw_2;  // The lines.
    Document document;
    Document::Rule may_delete;  // Asked inside the deletion.
    Notice audit_succeeded{"提示", "已审核成功！"};
    // 新单 删单 保存 打印 | 打开 审核 | 关闭
    void add_standard_buttons();

    // The state.
    Row header() const { return document.header(); }
    QString number() const { return document.number(); }
    QString pressed_on() const override;
    bool is_audited() const { return state_ == State::audited; }
    // Whether the header that has just been read carries an audit stamp.
    virtual bool has_audit_stamp() const { return header()["checkstates"] == "Y"; }
    // Locks an audited document and switches 删单, 保存 and 审核.
    virtual void show_state(State state);
    // The red stamp beside the buttons; without a text there is none.
    void show_stamp(const QString& text);

    // A new document: the server's time, then set_defaults(), which also numbers it and adds its first line.
    // 新单 fires ue_add once may_start_anew() agrees.
    void open() override;
    virtual void ue_add() { ue_open(); }
    void ue_open() override;
    virtual bool may_start_anew() { return may_discard_input(starting_anew_title); }
    virtual void set_defaults(const Row& header) = 0;

    // A stored one, once may_start_anew() agrees. A finder that is cancelled, or a number that is gone,
    // leaves the window as it is.
    void ue_find() override {
        if (may_start_anew()) find();
    }
    // False when nothing was chosen.
    bool find();
    virtual void load(const QString& number);

    // Saving: prepare_save(), which may talk to the user, then store() in a transaction, then the question
    // whether to audit at once.
    bool ue_save() override;
    virtual bool prepare_save() = 0;
    // A save that would store nothing is refused in these words, and never says "存盘成功!".
    QString unchanged_refusal = "数据没有修改，无法保存";
    // Whether the form shows anything that is not stored, in its rows or beside them.
    virtual bool has_changes() const { return document.has_changes(); }
    virtual Outcome store(Database& db) { return document.store(db); }
    // The question has said that it is stored; the clerk who answers 否 goes on typing in the document.
    virtual void audit_declined() { tell_in_passing(document.saved_text()); }
    // Tells the user that something has to be filled in, in the words of a save, and returns false. The
    // cursor goes to `place`, so that the keys typed next fill it.
    static bool refuse_blank(const Outcome::Place& place, const QString& what, const QString& hint = {});

    // Auditing: prepare_audit(), which may talk to the user, then audit() in a transaction that stands only
    // if the stored document is the one shown. True when it is audited.
    bool ue_sh();
    virtual bool prepare_audit() = 0;
    virtual Outcome audit(Database& db) = 0;
    virtual void audited() { tell(audit_succeeded); }
    // After a rule has changed the stored document. It gets its new look even if it cannot be read again.
    void reload_as(State state);

    void ue_delete() override;
    // What the question before a deletion calls the document.
    virtual QString name_in_question() const { return windowTitle(); }

    // Of what is stored.
    void ue_print() override;
    void ue_close() override { close(); }

    // Closing, or starting anew, over what was typed asks whether to save it first. A new document that
    // nothing has changed since it was started goes without a question.
    virtual bool may_discard_input(const QString& title);
    bool closequery() override { return may_discard_input(closing_title); }

private:
    const Names names_;
    QLabel& st_sh = make<QLabel>();
    State state_ = State::unsaved;
};

}  // namespace cost
