#pragma once

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <any>

#include "runtime/desktop/messages.h"
#include "runtime/desktop/script.h"
#include "runtime/view/data_window.h"

class QLineEdit;

// A window of the application. Its constructor builds the controls; open() then runs with the open
// parameter at hand, before anything is shown.
class Window : public QWidget {
public:
    enum class Kind {
        sheet,     // A tab of the main frame.
        popup,     // Floats on its own.
        response,  // Modal: the opener waits for its close value.
    };

    Window(Kind kind, const QString& title);
    // What the window took goes back to the system once it is gone.
    ~Window() override;
    Kind kind() const { return kind_; }

    // Events by name, for toolbars and menus. A name that the window has not declared is ignored.
    void trigger(const QString& event);
    // The same, after the current script.
    void post(const QString& event);

    // Runs what a button does. The pending edit is accepted first; when that is refused, nothing happens.
    // `pressed` is the button's caption, by which the clerk would know the press again.
    void act(const std::function<void()>& action, const QString& pressed = {});

    // Accepts what is typed into the fields whose values the window keeps, as closing does. A refused value
    // is told, and the cursor stays in its field: then false, and what was to follow should not.
    bool accept_kept_typing();

    // Asks closequery() and, if it agrees, hands `value` to the opener.
    void close_with(std::any value);
    bool is_closed() const { return closed_; }
    // Puts back the refused text that the close under way has let go of: its question answered by saving,
    // the save refuses that text again rather than storing the rest without it unsaid.
    void take_up_let_go();
    // The window whose close is asking what to do with its unsaved changes, if any.
    static Window* closing() { return closing_; }
    // Whether the close under way may ask what to do with unsaved changes. Esc never stands for a decision
    // about them, nor leads to a question that the next keys would answer: closing by Esc, the clerk is told
    // that the window stays, and this is false. Outside a close, true.
    static bool may_ask_at_close();

    // Where the window goes when it is shown floating; without this, to the middle of the screen.
    std::function<void()> on_placing;

    // Both are for opening.cpp.
    void run_open(std::any parameter);
    std::any take_close_value() { return std::move(close_value_); }
    std::function<void()> on_closed;

protected:
    virtual void open() {}
    // False keeps the window open.
    virtual bool closequery() { return true; }
    // While this holds, Esc does not close the window, whether or not closequery() would ask. By itself it
    // looks for text typed into an editable data window and not yet taken in, and for changes, made since the
    // window opened or took_as_untouched(), that such a data window would write to its table.
    virtual bool has_unsaved_changes();
    // Once the current script is over, what the data windows hold counts as nothing typed: a new document
    // with its defaults, say.
    void take_as_untouched();
    // What the opener gets when the window is closed without close_with().
    virtual std::any close_value() { return {}; }
    // What a press here acts on, in the clerk's words, such as the number of the document that it saves or
    // audits: should its commit be cut, the next start names the action by it (Database::doing).
    virtual QString pressed_on() const { return {}; }
    // Database::doing is the press `button` here, until what this returns is run.
    std::function<void()> doing_here(const QString& button);

    // The open parameter; a default one when the opener gave none, or one of another type.
    template <class T>
    T parameter() const {
        const T* given = std::any_cast<T>(&parameter_);
        return given ? *given : T();
    }

    // A later declaration replaces an earlier one.
    void declare(const QString& event, std::function<void()> handler);

    // A control that belongs to this window: `DataWindow& dw_1 = make<DataWindow>("dw_lines");`
    template <class Control, class... Arguments>
    Control& make(Arguments&&... arguments) {
        auto* control = new Control(std::forward<Arguments>(arguments)...);
        control->setParent(this);
        return *control;
    }

    // `caption` may hold an accelerator: "保存(&U)".
    QPushButton& make_button(const QString& caption, std::function<void()> action,
                             const QString& picture_name = {});
    // A button beside `column` of `control`, pressed by F4 there, that looks up a row to fill the field with.
    // Pressed while the clerk is typing in that field, `look_up` is given his text, untaken: a name or part
    // of one is what is looked for, and taking it first would refuse it and send him back to the button. Once
    // a row is taken (`look_up` gives true), the field shows what it filled in; otherwise the text is
    // selected, to be typed over. Pressed otherwise, or over blanks, it takes what is pending first, as every
    // button does, and is given no text.
    QPushButton& make_look_up(DataWindow& control, const QString& column, const QString& caption,
                              std::function<bool(const QString& typed)> look_up);
    // A button that closes the window. Like every way of closing, it stops at typed text that is refused.
    QPushButton& make_close_button(const QString& caption, const QString& picture_name = {});
    // Enter presses it from the last field, where no control has a use for that key; from the others it goes
    // on to the next field. A search, which neither books nor clears, Enter presses from any field.
    enum class Reach { last_field, any_field };
    void set_default_button(QPushButton& button, Reach reach = Reach::last_field);
    // Enter from the last field goes to it: the save of a form.
    void lead_enter_to(QPushButton& button);
    // The size that the window opens in, as far as the screen allows.
    void prefer_size(int width, int height) { preferred_size_ = {width, height}; }

    QSize sizeHint() const override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* key) override;

private:
    void escape();
    void tell_escape_keeps_it();
    // Puts the cursor back where the clerk left it, as the window comes to the front.
    void come_back();
    void keep_place_on_pages();
    void enter_next();
    void leave_caret_after_chosen(const DataWindow& control, int field);

    Kind kind_;
    std::map<QString, std::function<void()>> events_;
    std::any parameter_;
    std::any close_value_;
    QPushButton* default_button_ = nullptr;
    Reach default_reach_ = Reach::last_field;
    QSize preferred_size_;
    // Where the clerk's cursor was in the window, or in one of its tab pages, as that went out of view: a tab
    // or a page that comes back to the front puts it there again, whether he went to another tab or closed
    // one over it. A data window stands for its cells, whose editors come and go, and shows again the cell
    // that he stood in.
    struct Place {
        QPointer<QWidget> control;
        int row = 0, item = -1;
        // The line that the cursor was in, and where in it: the anchor and the caret of its selection, the
        // same where nothing is selected.
        QPointer<QLineEdit> line;
        QString
            typed;  // What it held then: it is another text, whose caret this is not, if the line has moved.
        std::pair<int, int> caret;

        // The cursor has come to `focused`, in `part`.
        void follow(QWidget& focused, const QWidget& part);
        // As `part` goes out of view.
        void note_leaving(const QWidget& part);
        void put_back() const;
    };
    Place left_;
    void go_on_typing(const Place& typing);
    std::map<const QWidget*, Place> pages_left_;
    // The page that is coming to the front: the cursor that the tab widget puts there is not the clerk's.
    const QWidget* arriving_ = nullptr;
    bool coming_back_ = false;
    bool comes_back_when_active_ = false;                  // Shown while no window was active: once one is.
    std::map<const DataWindow*, quint64> untouched_;       // Their revisions.
    std::vector<std::pair<DataWindow*, QString>> let_go_;  // By the close under way: the refused texts.
    bool closed_ = false;
    bool escaping_ = false;  // The close under way is Esc's.
    inline static Window* closing_ = nullptr;
};

// Letters for buttons whose captions show none, by caption ("关闭" → 'C'). A window gives them to its buttons
// when it opens, where no other button of it shows that letter.
void set_button_letters(std::map<QString, QChar> letters);

// A plain line that holds a code, such as a clerk's 工号: taken in as a code is, in half-width.
void take_in_as_code(QLineEdit& line);

// A frame with a caption around `content`.
QWidget* framed(const QString& caption, QLayout* content);
QWidget* framed(const QString& caption, QWidget& content);
// Controls side by side; nullptr stands for the free space.
QHBoxLayout* side_by_side(std::initializer_list<QWidget*> controls);
