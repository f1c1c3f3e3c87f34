#pragma once

#include <QLabel>

#include "host/controls/criteria.h"
#include "host/templates/basic_windows.h"

// The open parameter of a chooser for what the clerk has typed into a field: the chooser searches for it at
// once, and takes a row that alone matches without showing itself.
struct TypedSearch {
    QString text;
    // The rows to offer instead, by the returned column, where the text names several exactly: one's name may
    // be another's code, which a search by name would not find, nor let the clerk pick.
    QStringList among;
};

// What a chooser opened on a TypedSearch closes with, unshown, when no row matches.
struct FoundNothing {};

// What F4 over `typed` takes from `chooser`, as text: one of the rows that the text matches, or the one row
// alone, unseen; where nothing is typed or nothing matches, one of the whole list. Empty when none is chosen.
QString choose_matching(const QString& chooser, const QString& typed);

// A dialog in which one row is picked, by double-click or Enter. Its close value is that row's text in
// `returned_column`; closed in any other way, it gives none. A descendant adds the criteria.
class Chooser : public w_response {
protected:
    Chooser(const QString& title, const QString& data_object, const QString& returned_column);

    void open() override;
    virtual void search();
    virtual std::any value_of(const Row& row) const { return row[returned_column_].text(); }

    void choose();
    // In place of 确定 and 取消.
    void caption_buttons(const QString& choose, const QString& cancel);

    Criteria& criteria;
    DataWindow& dw_1;
    // Where what is typed in the list goes: by default the first criterion that takes text.
    QWidget* typed_into = nullptr;
    // A party is named by its name or its code: what 检索 takes from that field is looked for in both, as
    // when the chooser opens over text typed into the party's field.
    bool searches_codes = false;

    void keyPressEvent(QKeyEvent* key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* search_field() const;
    // Puts the cursor into the search field and gives its line, if there is one.
    QLineEdit* go_to_search(Qt::FocusReason reason = Qt::ShortcutFocusReason);
    QLineEdit* search_line() const;
    // What the input method composes while the cursor is in the list, it composes in the search field.
    bool compose_in_search(QEvent& event);
    // Lists the rows that the criteria find, `literally` or as patterns, and those that the others find whose
    // returned column holds `typed`, the search field's text. Gives how many.
    int offer_matching(const QString& typed, bool literally);
    // Lists just the rows whose returned column is one of `keys`.
    void offer_only(const QStringList& keys);

    // Where the list is filled, while it is empty.
    void show_where_filled();

    QString returned_column_;
    bool composing_ = false;
    bool moving_to_search_ = false;
    QLabel& empty_note_ = make<QLabel>();
    QString filled_in_;
};
