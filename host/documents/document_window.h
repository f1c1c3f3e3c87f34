#pragma once

#include "host/documents/document.h"
#include "host/documents/s_open.h"
#include "host/documents/vehicle_field.h"
#include "host/templates/entry_window.h"

// The shape of every document form. Opened with an s_open, it starts a document or loads one; saves it
// in one transaction; asks before changes are lost; prints what is stored; and hands back its number.
// A descendant describes its document in its constructor and overrides only the steps that differ.
class DocumentWindow : public w_public_window {
protected:
    DocumentWindow(const QString& title, const QString& data_object);

    struct RequiredField {
        QString column;
        QString caption;
        QString list = {};  // The register that it names, where no list drops down from it.
    };

    // The description.
    Document document{.parts = {&dw_master}};
    std::vector<RequiredField> required_fields;  // Of the header, checked in this order; then its date.
    // Offers 打印 with that printed form, which takes the document's number.
    void offer_print(const QString& data_object);
    // Offers 删除. `may_delete` is asked before the question, and `remove` must ask it again.
    using Rule = Document::Rule;
    void offer_delete(Rule may_delete, Rule remove);

    // The state.
    const s_open& opened_with() const { return opened_with_; }
    bool is_mode(const char* mode) const { return opened_with_.s_event == mode; }
    Row header() const { return document.header(); }
    virtual QString number() const { return document.number(); }
    QString pressed_on() const override;

    // Opening.
    void open() override;
    virtual void load(const QString& number) { document.load(number); }
    // Empties the parts and starts a header with the server's time, its defaults and a number.
    void ue_add() override;
    // Once the current script is over, what the new document holds counts as untouched.
    void take_as_started();
    virtual void set_defaults(const Row& /*header*/) {}
    QString wf_get_code() const { return document.draw_number(sqlca()); }

    // Saving: prepare_save(), then store() in a transaction, then saved(). True when it was stored.
    bool save();
    // May talk to the user and change the form. False stops the save.
    virtual bool prepare_save();
    // Must not talk to the user. If it fails, the form is put back as it was.
    virtual Outcome store(Database& db) { return document.store(db); }
    virtual void saved() { tell(save_succeeded.title, document.saved_text()); }
    // Tells the user that the field with that caption has to be filled in, and returns false. `hint` follows.
    // The cursor goes to `place`, so that the keys typed next fill it.
    static bool refuse_blank(const Outcome::Place& place, const QString& caption, const QString& hint = {});

    // Runs `rule` on the document as this form shows it. One that another desk has changed is shown anew.
    Outcome audit_as_shown(const std::function<Outcome()>& rule);

    // Closing, or starting anew, over unsaved changes asks whether to save them first.
    bool may_discard_input(const QString& title) override;
    bool closequery() override { return may_discard_input(closing_title); }
    std::any close_value() override;

private:
    void delete_document(const Rule& may_delete, const Rule& remove);

    s_open opened_with_;
};

// Before a form lets go of its document: true when nothing was typed into it, or else after the question
// whether to save it, answered No or answered Yes and saved.
bool settle_unsaved_document(const Document& document, const std::function<bool()>& save,
                             const QString& title);
