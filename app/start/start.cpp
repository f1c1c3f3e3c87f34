#include "app/start/start.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <future>
#include <iostream>

#include "app/app.h"
#include "app/frame/main_frame.h"
#include "app/users/sign_in.h"
#include "runtime/desktop/file_dialogs.h"
#include "runtime/desktop/messages.h"
#include "runtime/desktop/script.h"
#include "runtime/desktop/theme.h"
#include "schema/schema.h"
#include "staffcard/cards/card_reader.h"
#include "staffcard/cards/card_status.h"

namespace {

constexpr auto help = R"(Usage: transport-office [options]

The back office of a road-transport company. Without options it keeps its books in a SQLite
file in your data folder, which it creates at the first start.

  --database FILE             Use that SQLite file.
  --database postgresql://…   Use that PostgreSQL database. Leave the password out: it is read
                              from ~/.pgpass or PGPASSWORD.
  --demo                      Try the program on throw-away sample data, already signed in.
                              Prints where the data is; no other database is touched. The
                              file card.ini beside it is the card on the canteen's reader.
  --open CLASS                Open that menu entry after signing in, for example
                              w_car_plan_register_list.
  --help                      Show this text.
)";

constexpr int wrong_usage = 2, cannot_start = 1;

struct Options {
    QString database;
    QString open;
    bool demo = false;
    bool help = false;
};

Options read_options(int argc, char** argv) {
    QStringList words;
    for (int i = 0; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.addOptions(
        {{"database", "", "where"}, {"open", "", "class"}, {"demo", ""}, {QStringList{"h", "help"}, ""}});
    if (!parser.parse(words)) throw Error(parser.errorText());
    if (!parser.positionalArguments().isEmpty()) throw Error("Unexpected argument.");
    if (parser.isSet("demo") && parser.isSet("database")) throw Error("--demo brings its own database.");
    if (parser.isSet("open") && !find_menu_entry(parser.value("open")))
        throw Error("No menu entry opens the class " + parser.value("open") + ".");
    return {parser.value("database"), parser.value("open"), parser.isSet("demo"), parser.isSet("help")};
}

QDir data_folder() {
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (!folder.mkpath(".")) throw Error("无法建立数据文件夹 " + folder.path());
    return folder;
}

QString default_database() {
    const QDir folder = data_folder();
    // Wages and password hashes are not for the machine's other users.
    const QString books = folder.filePath("office.sqlite");
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(books, QFileInfo(books).permissions() & (QFile::ReadOwner | QFile::WriteOwner));
    return books;
}

// Started from a desktop icon, nobody reads standard error; started from a script, nobody closes a box.
void report_failed_start(const QString& reason) {
    std::cerr << "transport-office: " << reason.toStdString() << std::endl;
    if (QApplication::platformName() == "offscreen") return;
    QMessageBox box(QMessageBox::Critical, gvar.gs_appname, "程序无法启动。\n" + reason);
    box.setTextFormat(Qt::PlainText);
    QTimer::singleShot(10'000, &box, &QDialog::reject);
    box.exec();
}

User prepare_demo(Database& db) {
    add_sample_data(db);
    std::cout << db.description().toStdString() << std::endl;
    const Record first = db.query("select * from tuser order by xh").front();
    return {first["userid"].text(), first["username"].text(), first["operid"].text(),
            first["is_admin"] == "Y"};
}

// The demo's desk keeps its files beside its data, and has a reader with a card on it.
void prepare_demo_desk(Database& db, const QTemporaryDir& folder) {
    gs_currentpath = folder.path();
    for (const Record& card :
         db.query("select cardno, userid from IC_INFO_MAIN where CardStatus = ? order by id limit 1",
                  {card_status::in_use}))
        staffcard::stand_in_for_reader(folder.filePath("card.ini"),
                                       {card["cardno"].text(), card["userid"].text()});
}

// The books, and the folder of a demo's throw-away books.
struct Books {
    std::unique_ptr<QTemporaryDir> throw_away;
    DeskBooks desk;
};

// Opening the books takes as long as Qt takes to reach the display, so they are opened meanwhile on another
// core, before the application exists: nothing in opening them may need it. The connection is used by one
// thread at a time: that one, then the window's. Qt ends the program on the spot when it finds no display, so
// a demo makes its throw-away books only once the application stands, or they would be left behind.
std::future<Books> open_books(const Options& options) {
    return std::async(options.demo ? std::launch::deferred : std::launch::async, [options] {
        Books books;
        if (options.demo) {
            books.throw_away = std::make_unique<QTemporaryDir>();
            if (!books.throw_away->isValid()) throw Error(books.throw_away->errorString());
        }
        const QString location = options.demo                 ? books.throw_away->filePath("demo.sqlite")
                                 : options.database.isEmpty() ? default_database()
                                                              : options.database;
        // Books begun by a start that failed, as on a full disk, are taken away again: left empty, the file
        // would stand for books at the next start.
        const bool is_server = location.startsWith("postgresql://") || location.startsWith("postgres://");
        const bool is_begun_here = !is_server && !QFileInfo::exists(location);
        try {
            books.desk = open_desk_books(location, options.demo ? books.throw_away->path()
                                                                : data_folder().filePath("presses_in_doubt"));
        } catch (const Error&) {
            books.desk = {};
            if (is_begun_here)
                for (const char* part : {"", "-wal", "-shm", "-journal"}) QFile::remove(location + part);
            throw;
        }
        return books;
    });
}

int work(const Options& options, std::future<Books> opening) {
    theme::load_font();
    const Books books = opening.get();
    Database& db = *books.desk.db;
    set_sqlca(&db);
    const auto disconnect = qScopeGuard([] { set_sqlca(nullptr); });

    const std::optional<User> user = options.demo ? prepare_demo(db) : sign_in();
    if (!user) return 0;
    start_session(*user);
    if (options.demo) prepare_demo_desk(db, *books.throw_away);
    register_everything();

    MainFrame frame;
    frame.showMaximized();
    QTimer::singleShot(0, &frame, [&] {
        // Before anything else is pressed, the clerk hears what became of the press that the last start left
        // in doubt.
        if (!books.desk.news.isEmpty())
            run_script([&] {
                tell("讯息", books.desk.news);
                db.kept_doubt_told();
            });
        if (!options.open.isEmpty()) frame.open_entry(*find_menu_entry(options.open));
    });
    return QApplication::exec();
}

}  // namespace

DeskBooks open_desk_books(const QString& location, const QString& doubt_folder) {
    find_presses_in_books();
    DeskBooks books{std::make_unique<Database>(location)};
    bring_up_to_date(*books.db);
    books.db->keep_doubt_in(doubt_folder);
    books.news = books.db->kept_doubt_news();
    return books;
}

int run_program(int argc, char** argv) {
    Options options;
    try {
        options = read_options(argc, argv);
    } catch (const Error& error) {
        std::cerr << "transport-office: " << error.what() << " See --help." << std::endl;
        return wrong_usage;
    }
    if (options.help) {
        std::cout << help;
        return 0;
    }

    // Before any other thread starts. Qt takes the first thread that asks for its own to be the main one.
    QThread::currentThread();
    // Keys typed ahead go through a queue that reads them from the X window system. A Wayland desktop runs
    // the program as an X client of its own X server, unless the clerk asked for another platform himself.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Numbers and dates are Chinese in all threads.
    theme::set_locale();
    theme::begin_font_search();
    QApplication::setApplicationName(gs_softname);
    // The application takes a launcher's start-up token out of the environment while the other threads read
    // it, and taking out a variable moves those after it. Put back now, the token is the last one.
    for (const char* token : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"})
        if (const QByteArray value = qgetenv(token); !value.isNull()) {
            qunsetenv(token);
            qputenv(token, value);
        }
    std::future<Books> opening = open_books(options);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    theme::apply();
    keep_every_file_dialog_off_the_books();
    try {
        return work(options, std::move(opening));
    } catch (const Error& error) {
        report_failed_start(error.reason());
        return cannot_start;
    }
}
