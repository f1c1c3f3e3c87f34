/*
 * Puts a test at the program's controls. The constructor hooks the program's message, dialog, file
 * and camera calls to this object, so that whatever the program opens is met by answers and dialog
 * work that the test queued beforehand; both queues are served in the order in which they were
 * filled. Texts of boxes gather until said() takes them. The destructor fails the test over texts,
 * answers or dialogs left over, then removes the windows and takes back the hooks that point at
 * this object.
 */
#include "tests/support/office.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "runtime/value/clock.h"
#include "staffcard/photos/viewfinder.h"

namespace {

// A desk without a camera. No test reaches the machine's media framework, whose pipelines now and then hang
// as they are torn down; the camera window's own tests give it the cameras they need.
class NoCamera : public Camera {
public:
    QStringList device_names() const override { return {}; }
    void start(const QString&) override {}
    void stop() override {}
};

}  // namespace

// GoogleTest finds these overloads by argument-dependent lookup, so a failed comparison shows
// readable text.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{' << texts.join(", ").toStdString() << '}';
}

void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << (outcome ? "done" : (outcome.refusal.text + outcome.reason).toStdString());
}

Office::Office() {
    pinned_clock = DateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    set_sqlca(&db);
    given("tuser", {{"userid", "clerk"}, {"username", "张三"}, {"operid", "0007"}, {"is_admin", "Y"}});
    given("sys_right", {{"appname", gs_softname}, {"userid", "clerk"}, {"menu_id", 204}, {"userright", 1}});
    start_session({"clerk", "张三", "0007", true});

    answer_message = [this](const Message& message) { return answer(message); };
    work_response_window = [this](Window& dialog) { work_dialog(dialog); };
    staffcard::stand_in_camera = [] { return std::make_unique<NoCamera>(); };
    // Stays in force until will_choose_file replaces it, which then answers each later file dialog
    // of the test with the same path.
    answer_file_dialog = [](const QString& title) {
        ADD_FAILURE() << "Unexpected file dialog: " << title.toStdString();
        return QString();
    };
}

Office::~Office() {
    EXPECT_EQ(said(), "") << "The test did not look at these messages.";
    EXPECT_TRUE(answers_.empty()) << "A question that the test expected was not asked.";
    EXPECT_TRUE(dialogs_.empty()) << "A dialog that the test expected was not opened.";
    windows_.clear();
    // Deleting one window may delete another in this list; its QPointer is null by then, and
    // deleting null does nothing.
    QList<QPointer<QWidget>> still_open;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (dynamic_cast<Window*>(widget)) still_open << widget;
    for (const QPointer<QWidget>& window : still_open) delete window.data();
    settle();
    // These hooks hold a pointer to this object and must not outlive it.
    answer_message = nullptr;
    answer_file_dialog = nullptr;
    work_response_window = nullptr;
    pinned_clock.reset();
    pinned_random = nullptr;
    set_sqlca(nullptr);
}

Screen Office::open(const QString& class_name, std::any parameter) {
    // The reference stays good when windows_ grows, since the vector moves the pointers and not
    // the windows. A window may have closed itself while it was created; it is then not shown.
    Window& window = *windows_.emplace_back(create_window(class_name, std::move(parameter)));
    if (!window.is_closed()) {
        // At least 1000 by 600: a hint of 800 by 700 gives 1000 by 700.
        window.resize(static_cast<QWidget&>(window).sizeHint().expandedTo({1000, 600}));
        window.show();
        activate(window);
    }
    return Screen(window);
}

Screen Office::open(std::unique_ptr<Window> window, std::any parameter) {
    // The factory borrows this call's parameter and gives the window away, so it serves the one
    // creation that the next line asks for.
    register_window("w_under_test", WindowFactory([&] { return std::move(window); }));
    return open("w_under_test", std::move(parameter));
}

void Office::forget_closed_windows() {
    settle();
    std::erase_if(windows_, [](const std::unique_ptr<Window>& window) { return window->is_closed(); });
}

Screen Office::opened(const QString& class_name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<Window*>(widget);
            window && window->objectName() == class_name && !window->is_closed())
            return Screen(*window);
    // Inside the work of a dialog, work_dialog turns this into a test failure.
    throw std::runtime_error(class_name.toStdString() + " is not open");
}

void Office::on_dialog(const QString& class_name, std::function<void(Screen)> work) {
    dialogs_.emplace_back(class_name, std::move(work));
}

void Office::work_dialog(Window& dialog) {
    if (dialogs_.empty() || dialogs_.front().first != dialog.objectName()) {
        ADD_FAILURE() << "Unexpected dialog: " << dialog.objectName().toStdString();
        return;
    }
    // Taken off the queue before it runs, so that a dialog opened from within the work meets the
    // entry after it, or one that the work itself has queued.
    const auto work = std::move(dialogs_.front().second);
    dialogs_.pop_front();
    activate(dialog);
    // An exception must not unwind through Qt's delivery of the click that opened the dialog.
    try {
        work(Screen(dialog));
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
    // Closing may ask a question in its turn, which takes the next queued answer.
    if (!dialog.is_closed()) dialog.close();
}

QString Office::printed_by(const std::function<void()>& action) {
    const QString path = folder.filePath("printed.pdf");
    // Without this, a print that wrote nothing would pass with the pages of an earlier one.
    QFile::remove(path);
    on_dialog("w_printview", [&](Screen preview) {
        will_choose_file(path);
        preview.click("存为 PDF");
        // Takes the notice out of the unread texts, so the test's next said() does not show it.
        EXPECT_EQ(unread_.takeLast(), "已保存到 " + path);
    });
    action();
    return text_of_pdf(path);
}

QString text_of_pdf(const QString& path) {
    QProcess reader;
    reader.start("pdftotext", {"-layout", path, "-"});
    reader.waitForFinished();
    // Without white space, a caption that the layout spreads or breaks over two lines still
    // matches. If the reader cannot be started, the text is empty.
    return QString::fromUtf8(reader.readAllStandardOutput()).remove(QRegularExpression("\\s"));
}

void Office::will_choose_file(const QString& path) {
    answer_file_dialog = [path](const QString&) { return path; };
}

// Keys typed after an answer reach the cursor once the program waits for them again.
void Office::type_on_the_way() {
    // The batch is taken out first: a box opened by one of these keys clears the member, but the
    // rest of the batch is still typed.
    const QString keys = std::exchange(keys_on_the_way_, {});
    for (const QChar key : keys) {
        // Looked up anew for each key, since a Tab or a new box moves the cursor.
        QWidget* const cursor = QApplication::focusWidget();
        if (!cursor) continue;
        if (key == '\t')
            QTest::keyClick(cursor, Qt::Key_Tab);
        else if (key == '\x16')
            QTest::keyClick(cursor, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(cursor, key.toLatin1());
    }
}

Answer Office::answer(const Message& message) {
    last_message_ = message;
    unread_ << message.notice.text;
    // A box that opens before they arrive takes them.
    if (!message.in_passing) keys_on_the_way_.clear();
    if (!message.reason.isEmpty() && message.reason != "injected failure")
        std::cout << "reason: " << message.reason.toStdString() << '\n';
    // A box with one button only tells: it uses up no queued answer and does not set off what
    // while_asked left waiting.
    if (message.buttons.size() == 1)
        return std::exchange(dismisses_next_box_, false) ? message.dismissed : Answer::ok;
    // Emptied before it is called, so a question raised by that work does not start it again.
    if (const auto meanwhile = std::exchange(meanwhile_, {})) meanwhile();
    // A queued answer goes before the standing one.
    if (answers_.empty() && standing_answer) return *standing_answer;
    if (answers_.empty()) {
        ADD_FAILURE() << "Unexpected question: " << message.notice.text.toStdString();
        return message.buttons.back();
    }
    const Answer given = answers_.front();
    answers_.pop_front();
    if (!keys_after_answer_.isEmpty()) {
        // The zero timer fires when the event loop next runs, after this answer has gone back to
        // the program.
        keys_on_the_way_ = std::exchange(keys_after_answer_, {});
        QTimer::singleShot(0, [this] { type_on_the_way(); });
    }
    return given;
}

QString Office::said() {
    return std::exchange(unread_, {}).join(" | ");
}

Rows Office::rows(const QString& sql, const Values& arguments) {
    Rows found;
    for (const Record& record : db.query(sql, arguments)) found.push_back(record.values());
    return found;
}

void Office::fail_statement(int n) {
    // The lambda counts down its own copy: 3 lets two statements pass and fails the third. Later
    // ones pass, as the count has gone below zero.
    db.before_statement = [n](const QString&) mutable {
        if (--n == 0) throw Error("injected failure");
    };
}

void Office::fail_statement(const QString& fragment) {
    // The flag turns only on a matching statement, so the first match fails and a second try goes
    // through.
    db.before_statement = [fragment, failed = false](const QString& sql) mutable {
        if (sql.contains(fragment, Qt::CaseInsensitive) && !std::exchange(failed, true))
            throw Error("injected failure");
    };
}
