/*
 * Builds a private desktop out of child processes and types at the program through it. The
 * display, the session bus, the input method and the program start in that order, because each
 * needs what the earlier ones left in env_: a display number, a bus address, the name of the input
 * module. The first line that the program prints is the path of its books, which stored() then
 * queries from outside. The destructor ends the processes in the opposite order.
 */
#include "tests/support/typing_desk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "tests/support/places.h"

namespace {

std::unique_ptr<QProcess> start(const QString& program, const QStringList& arguments,
                                const QProcessEnvironment& environment) {
    // A child keeps the environment that it was started with; what is added to env_ later reaches
    // only the processes started after that.
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setProgram(program);
    process->setArguments(arguments);
    process->start();
    if (!process->waitForStarted(10000)) throw std::runtime_error(("cannot start " + program).toStdString());
    return process;
}

// Gives what has arrived when the time is up, which is empty if the process printed nothing.
QString first_line(QProcess& process, int ms = 10000) {
    QElapsedTimer waited;
    waited.start();
    while (!process.canReadLine() && waited.elapsed() < ms) process.waitForReadyRead(100);
    return QString::fromUtf8(process.readLine()).trimmed();
}

// Runs to its end; what it printed.
QString run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    // A command that fails to start gives an empty text, which the waiting loops take as not ready
    // yet. One still running after 20 seconds is killed when the QProcess goes out of scope.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Until `done`, or `ms` have passed.
void wait_until(const std::function<bool()>& done, int ms) {
    // Running out of time is not reported: the caller goes on either way.
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms) QThread::msleep(50);
}

void write_file(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

}  // namespace

TypingDesk::TypingDesk(Method method, Mode mode, const QString& window) {
    env_ = QProcessEnvironment::systemEnvironment();
    // The settings and caches of whoever runs the tests are neither read nor changed.
    for (const char* folder : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        env_.insert(folder, home_.path());
    env_.insert("XDG_CONFIG_HOME", home_.path() + "/.config");
    // Left in place, these would tie the program to the input method of the surrounding session,
    // and Method::none would not mean none.
    for (const char* variable :
         {"QT_QPA_PLATFORM", "QT_IM_MODULE", "GTK_IM_MODULE", "XMODIFIERS", "IBUS_ADDRESS"})
        env_.remove(variable);
    env_.insert("GSETTINGS_BACKEND", "memory");

    // With -displayfd, Xvfb picks a free display itself and writes its number to standard output
    // once it takes connections: a line "99" becomes ":99".
    display_ = start("Xvfb", {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"}, env_);
    env_.insert("DISPLAY", ":" + first_line(*display_));
    // Without --nofork the daemon could leave this child process, and the destructor would have
    // nothing to end.
    bus_ = start("dbus-daemon", {"--session", "--nofork", "--print-address=1"}, env_);
    env_.insert("DBUS_SESSION_BUS_ADDRESS", first_line(*bus_));
    // Before the program, since Qt chooses its input module from QT_IM_MODULE as the application
    // starts.
    if (method == Method::fcitx5) start_fcitx5(mode);
    if (method == Method::ibus) start_ibus(mode);

    program_ = start(office_program, {"--demo", "--open", window}, env_);
    books_ = first_line(*program_, 30000);
    if (books_.isEmpty()) throw std::runtime_error("the program did not start");
    // Keys typed before its window has the keyboard wait in the program's own queue; it is shown, and then
    // settled.
    const QString pid = QString::number(program_->processId());
    wait_until(
        [&] {
            return !run("xdotool", {"search", "--onlyvisible", "--pid", pid}, env_).isEmpty();
        },
        30000);
    QThread::msleep(1500);
}

// The folder of the books is removed only if the path that the program printed ends in
// demo.sqlite; an empty path removes nothing.
TypingDesk::~TypingDesk() {
    // Asked to end, the display takes its lock away with it.
    for (auto* process : {program_.get(), method_.get(), bus_.get(), display_.get()})
        if (process) {
            process->terminate();
            if (!process->waitForFinished(3000)) {
                process->kill();
                process->waitForFinished(3000);
            }
        }
    // The demo's throw-away books, which a program that is ended leaves behind.
    if (const QFileInfo books(books_); books.fileName() == "demo.sqlite")
        QDir(books.path()).removeRecursively();
}

void TypingDesk::start_fcitx5(Mode mode) {
    // Written before the daemon starts, which reads them then. Both modes get the same two
    // entries, the plain keyboard and pinyin; ActiveByDefault decides which of them a new window
    // begins with.
    const QString config = home_.path() + "/.config/fcitx5/";
    write_file(config + "profile",
               "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=pinyin\n\n"
               "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
               "[Groups/0/Items/1]\nName=pinyin\nLayout=\n\n[GroupOrder]\n0=Default\n");
    write_file(config + "config", mode == Mode::pinyin ? "[Behavior]\nActiveByDefault=True\n"
                                                       : "[Behavior]\nActiveByDefault=False\n");
    method_ = start("fcitx5", {"--disable=wayland,kimpanel,notificationitem,xim,classicui"}, env_);
    // The remote prints a state only once it reaches the daemon.
    wait_until([&] { return !run("fcitx5-remote", {}, env_).isEmpty(); }, 20000);
    env_.insert("QT_IM_MODULE", "fcitx");
}

void TypingDesk::start_ibus(Mode mode) {
    method_ = start("ibus-daemon", {"--panel", "disable", "--emoji-extension", "disable"}, env_);
    QString address;
    // Until the daemon is up, the command prints nothing or "(null)".
    wait_until(
        [&] {
            address = run("ibus", {"address"}, env_);
            return !address.isEmpty() && !address.startsWith("(null)");
        },
        20000);
    env_.insert("IBUS_ADDRESS", address);
    const QString engine = mode == Mode::pinyin ? "libpinyin" : "xkb:us::eng";
    // A request made too early may have no effect, so it is repeated until the engine read back is
    // the one asked for.
    wait_until(
        [&] {
            run("ibus", {"engine", engine}, env_);
            return run("ibus", {"engine"}, env_) == engine;
        },
        20000);
    env_.insert("QT_IM_MODULE", "ibus");
}

// Returns once xdotool has ended, so the time includes its start. The clock that wait_for reads
// begins here, after the last key. run() cuts a command off at 20 seconds: 100 keys at 250 ms
// would not all arrive.
qint64 TypingDesk::type(const QStringList& keys, int delay) {
    QElapsedTimer typing;
    typing.start();
    run("xdotool", QStringList{"key", "--delay", QString::number(delay)} + keys, env_);
    typed_.start();
    return typing.elapsed();
}

// Needs an earlier type(), from whose end the five seconds count, not from this call. When they
// run out, the last result is returned, for the test to compare, and `after` is above 5000.
QString TypingDesk::wait_for(const QString& sql, const QString& wanted, qint64* after) const {
    QString found;
    for (;;) {
        found = stored(sql);
        if (found == wanted || typed_.elapsed() > 5000) break;
        QThread::msleep(10);
    }
    if (after) *after = typed_.elapsed();
    return found;
}

QString TypingDesk::stored(const QString& sql) const {
    // A separate process sees only what the program has committed.
    return run("sqlite3", {books_, sql}, env_);
}

QStringList keys_of(const QString& text) {
    QStringList keys;
    for (const QChar c : text) keys << (c == ' ' ? QString("space") : QString(c));
    return keys;
}
