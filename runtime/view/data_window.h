#pragma once

#include <QFrame>
#include <QPointer>
#include <optional>

#include "runtime/datawindow/data_store.h"
#include "runtime/desktop/messages.h"

class LongWork;

class View;

// What the user has entered into a cell.
struct Edit {
    Row row;
    QString column;  // In lower case.
    QString text;
    Value value;  // The text in the column's type; null when it does not fit.
    // As the clerk typed it, before it was taken in, where it was typed: "浙Ａ10001" that is taken in as
    // 浙A10001 is the spelling of neither of two vehicles that look like it.
    QString typed = {};

    // With all the places typed, for arithmetic at each keystroke; 0 when the text does not fit.
    Decimal number() const { return value.is_null() ? 0 : to_decimal(text); }
};

// The answers of itemchanged.
enum class Verdict {
    accept = 0,
    refuse = 1,     // Goes on to itemerror.
    discard = 2,    // The cell keeps its value and the cursor may leave.
    stored = 3,     // Accepted, and the handler has put it into the row itself.
    take_back = 4,  // The cell shows what the row holds, as the handler has left it, and keeps the cursor.
};

// The answers of itemerror.
enum class ErrorVerdict { refuse_with_message = 0, refuse = 1, accept = 2, discard = 3 };

// What lies under the mouse pointer.
struct Pointer {
    QPoint position;  // Within the control.
    int row = 0;
    QString name;  // Of the item; empty over none.
};

// A data store on screen, as a grid, a form or tiles, in which the user edits one cell at a time.
//
// Typing raises editchanged at each keystroke and leaves the text pending. It is accepted when the
// cursor leaves the cell or a button is pressed: itemchanged is asked, and only then is the value stored.
// Text that does not fit the column, or that itemchanged refuses, goes to itemerror. A handler of editchanged
// may accept each keystroke; what cannot be taken yet then stays pending without a word, to be refused when
// the clerk leaves the cell. So does what a handler of editchanged tells: it is held, with the text, until
// the clerk presses Enter, Tab or a button, and only then told, the cursor staying in the cell.
// Until then, Esc puts back whatever editchanged, and the events that it posted, did to any rows.
class DataWindow : public QFrame, public DataStore {
public:
    explicit DataWindow(const QString& data_object = {}, QWidget* parent = nullptr);
    ~DataWindow() override;

    // A window takes part in an event by setting its handler; a subclass overrides the function of that name.
    std::function<void(const Edit&)> on_editchanged;
    std::function<Verdict(const Edit&)> on_itemchanged;
    std::function<ErrorVerdict(const Edit&)> on_itemerror;
    std::function<bool()> on_rowfocuschanging;  // False keeps the cursor in its row.
    std::function<void(int row)> on_rowfocuschanged;
    std::function<void(const Pointer&)> on_clicked, on_doubleclicked, on_rbuttondown, on_buttonclicked;

    int retrieve(const Values& arguments = {}) override;
    // Fills in many rows, as a note's lines from its counterparty's bills, and shows them once they are all
    // there: the grid is laid out once, not at every cell set.
    void fill_in(const std::function<void()>& fill);
    // False when the pending text was refused and the cursor has to stay.
    bool accept_text() override;
    bool accept_all_text() override;
    bool has_pending_text() const;
    // What a refusal at a keystroke sent the clerk away from, waiting in its cell for him to come back.
    bool has_waiting_text() const { return waiting_.row.number() > 0; }
    bool has_let_go_waiting_text() const override { return let_go_waiting_.row.number() > 0; }
    // That text, where it waits: the cell shows it, as the box said, also while a close asks about it.
    std::optional<QString> waiting_in(int row, int item) const {
        for (const Waiting* each : {&waiting_, &let_go_waiting_})
            if (each->row.number() > 0 && each->row.number() == row && each->item == item) return each->text;
        return {};
    }
    void discard_text();
    // After a refusal of that text told elsewhere, by a button or a look-up: what is typed next replaces it.
    void select_text();
    // Takes back the text being typed if its refusal has been told and nothing typed since, as Esc would, or
    // the text that waits for the clerk to come back, told of as it went: the clerk who closes again after
    // being told means to go. Gives that text; none when there is no such text.
    std::optional<QString> let_go_of_told_refusal();
    // Puts back a text that let_go_of_told_refusal() took, as typed and told of, selected: the close that let
    // it go did not happen after all, or is to ask first.
    void take_up_told(const QString& text);
    // The text pending in the current cell, or in the date picker over it.
    QString pending_shown() const;

    bool set_row(int number) override;
    // Puts the cursor into that column of the current row.
    bool set_column(const QString& column);
    // After a refusal that names that field, of the current row or of `row`: the cursor goes there, so that
    // what the clerk types next mends it. A field that cannot be typed into sends it to the field that fills
    // it (`filled_by`), or else keeps it where it is.
    // False, as the refusal is. Told at a keystroke, and so held, the refusal sends the cursor there once it
    // is told; what was typed waits in its cell, to be taken when the clerk comes back to it.
    bool refused_at(const QString& column, int row = 0);
    // The same for the field that an outcome names, if it is one of these rows'.
    bool refused_at(const Outcome::Place& place);
    // Fills rows as a pick from a list does, outside any typing: an amount that `filling` works out past what
    // its field keeps is refused as typing is, where the pick was made, naming what it comes from and the
    // field that the cursor is in, and the rows stay as they were. False when it was refused.
    bool work_out(const std::function<void()>& filling);
    // What is typed on that tick goes into that cell of its row, as an amount typed on a ticked line.
    void lead_typing(const QString& tick, const QString& column) { typing_led_[tick.toLower()] = column; }
    // Told where a key is typed while there is no row to type it into: how the clerk adds one.
    void tell_when_empty(const QString& how_to_add) { how_to_add_ = how_to_add; }
    // Appends a row and puts the cursor into its first cell.
    void start_new_row();
    // The index of the item that the cursor is in, or -1.
    int current_item() const { return item_; }
    bool can_edit(int row, int item) const;
    // Marks one row of a grid more strongly than the current row is; 0 marks none.
    void select_row(int number);
    int selected_row() const { return selected_.number(); }

    // For a form: `control` stands in the field's place, or with nullptr the field is back.
    // A day that the user enters into a DatePicker there goes through itemchanged into the row.
    void cover_field(const QString& column, QWidget* control);
    // For a form: `button` stands at the field's right, and F4 in the field presses it.
    void put_beside_field(const QString& column, class QAbstractButton& button);
    // Within this control; empty when the item is not laid out. Row 0 is the heading of a grid.
    QRect rect_of(const QString& item_name, int row) const;

    // Ends the visit to whichever control of that window has the cursor. False when its text was refused.
    static bool leave_all_in(const QWidget& window);
    // While a refusal brings forward the tab page that holds its field: the cursor goes to that field, not to
    // where the clerk left it on that page.
    static bool is_bringing_refusal_forward();
    // From when `window` comes back to the front until it has put the cursor back where the clerk left it;
    // nullptr after that.
    static void set_coming_back(const QWidget* window);
    // Whether `window` is still to put the cursor back: not once a refusal has put it into a field there.
    static bool is_coming_back(const QWidget& window);
    // Takes the visit up again, after a button has ended it.
    void resume();
    // Enter in the last field of `window` leads to `target`, its save, and never to whichever button comes
    // next, for that one may throw away what was typed.
    static void lead_enter_to(QWidget& window, QWidget& target);
    // Where Enter leads from the last field of that window, if anywhere.
    static QWidget* enter_target(const QWidget& window);
    // The same for the window, or the form within a window, that holds `control`.
    static QWidget* enter_target_from(const QWidget& control);
    // Enter neither lands on nor presses `button`, which ticks, clears or books: only a deliberate press may.
    static void keep_enter_off(QWidget& button);
    static bool is_kept_off_enter(const QWidget* widget);
    // For a window that has closed: nothing more is accepted or refused.
    void abandon();

    // What the views and their editors report.
    bool enter();
    bool move_to(int row, int item);
    void typed(const QString& text);
    // Shows `text` again in the cell being edited, if it means what the cell holds, as what is being typed
    // there: what the clerk typed before a press took it in, so that he goes on after it. Nothing is pending.
    bool go_on_typing(const QString& text);
    void toggle(int row, int item);
    bool picked(int item, const Value& moment);
    // After a click on a locked cell, no cell takes the typing. False when the pending text was refused.
    bool put_cursor_aside();
    bool handle_key(QKeyEvent& key);
    void handle_mouse(QEvent::Type what, const Pointer& pointer);
    // Shift+F10 or the menu key: the menu of a right click on the current row.
    void handle_menu_key();
    void handle_scroll(Qt::Orientation way) { way == Qt::Horizontal ? scrollhorizontal() : scrollvertical(); }
    bool is_editing(int item) const {
        return active_ && !aside_ && item == item_ && can_edit(current_row(), item);
    }
    bool is_active() const { return active_; }
    const QString& edit_text() const { return text_; }
    // The items that take the cursor, in tab order.
    std::vector<int> tab_stops() const;

protected:
    // On to the next field, as Tab goes; by Enter, from the window's last field to its save.
    void step(bool forward, bool by_enter = false);
    virtual void editchanged(const Edit& edit);
    virtual Verdict itemchanged(const Edit& edit);
    virtual ErrorVerdict itemerror(const Edit& edit);
    virtual void rowfocuschanged(int row);
    virtual void itemfocuschanged() {}
    virtual void getfocus() {}
    virtual void losefocus() { accept_text(); }
    virtual void scrollhorizontal() {}
    virtual void scrollvertical() {}
    virtual void sysmousedown(const Pointer& pointer) { mousedown(pointer); }
    virtual void mousedown(const Pointer&) {}
    virtual void mouseup(const Pointer&) {}
    virtual void mousemove(const Pointer&) {}
    virtual void clicked(const Pointer& pointer);
    virtual void doubleclicked(const Pointer& pointer);
    virtual void rbuttondown(const Pointer& pointer);
    virtual void buttonclicked(const Pointer& pointer);
    // True when the key has been dealt with.
    virtual bool dwnkey(const QKeyEvent&) { return false; }
    // True when Enter is to begin a new line in the current field instead of leaving it.
    virtual bool enter_breaks_line() const { return false; }

    void changed(Changed what) override;
    void current_row_changed() override;
    void rows_read(int count) const override;
    std::optional<int> measured(const QString& name, const QString& property) const override;
    bool event(QEvent* event) override;

private:
    // The retrieve under way, which tells how far it has come.
    LongWork* reading_ = nullptr;
    // Rows are being filled in, and have changed, or the current row has, meanwhile.
    bool filling_ = false, filled_ = false, moved_while_filling_ = false;
    void build_view();
    bool offer(const Edit& edit, bool fits, bool aloud = true);
    std::function<void(const DataStore&, int, const Value&)> limit_worked_out(bool& passed);
    // Replayed, the typing is no keystroke, and what the handler tells then is not held.
    void follow_typing(const Edit& edit, bool replayed = false);
    void take_typing_back();
    void end_typing();
    void load_text();
    bool text_means_held_value() const;
    bool leave();
    // Behind another tab page the refused text could be neither mended nor left: its page comes forward, with
    // the cursor in the cell.
    void bring_refused_forward();
    // Those of that window that `is_left` says the cursor leaves.
    static bool leave_each_in(const QWidget& window, const std::function<bool(const DataWindow&)>& is_left);
    void focus_moved_to(const QWidget* widget);
    bool is_last_before(const QWidget& target) const;
    void step_out(bool forward, bool by_enter = false);
    void press(const Pointer& pointer);
    bool lead_typed_key(const QKeyEvent& event);
    bool tell_how_to_add(const QKeyEvent& event);

    std::unique_ptr<View> view_;
    int item_ = -1;
    QString text_;
    bool pending_ = false;
    std::optional<QString> told_;  // The pending text whose refusal has been told, as it showed then.
    bool accepting_ = false;
    bool active_ = false;
    bool aside_ = false;
    bool typing_ = false;  // Also while a handler accepts each keystroke, so that nothing is pending.
    bool in_editchanged_ = false;
    static inline DataWindow* at_keystroke_ = nullptr;  // Whose editchanged is being handled.
    static inline QPointer<const QWidget> coming_back_;
    std::vector<Message> held_;  // Told at a keystroke, for when the clerk leaves the cell.
    // The field that what is held names, elsewhere, and the typing that waits for the clerk to come back.
    struct Place {
        QPointer<DataWindow> control;
        QString column;
        int row = 0;
    } sent_to_;
    struct Waiting {
        Row row;
        int item = -1;
        QString text;
    } waiting_, let_go_waiting_;
    bool sent_away_ = false;
    // The value offered last was refused, and the cell shows what the handler left: the cursor stays.
    bool taken_back_ = false;
    bool send_away();
    void mend_after_keys_ahead(bool taken_back, const QString& refused_text = {});
    void take_up_waiting();
    DataWindow* filler_of(const QString& column, int& row) const;
    Undo typing_undo_;
    std::map<QString, QString> typing_led_;
    QString how_to_add_;
    Row edited_row_;
    Row selected_;
};

// A plain control, such as a date picker of a dialog, that stands for that field of a data object: a refusal
// that names the field puts the cursor there, its text selected, as it would in a data window.
void stand_for(QWidget& control, const Outcome::Place& field);

// A window of its own, also where it stands as a tab of another, as a sheet does in the main frame: while it
// is behind, a refusal told over another never reaches into it.
void stand_as_window(QWidget& window);
// The window that `control` belongs to.
const QWidget& window_holding(const QWidget& control);
// Whether the cursor, now in `focused`, has left `field` for another control of its window, which the clerk
// sees beside it. Gone out of view, behind another tab or page, or to the menu or a box over the window,
// it has only looked away, and takes in nothing of what he typed there.
bool has_left_for(const QWidget& field, const QWidget* focused);
