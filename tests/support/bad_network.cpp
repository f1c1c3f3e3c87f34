/*
 * Relays bytes between desk and server over Unix sockets, on one background thread that alone
 * touches the lines while it runs. Each pass polls, moves what the lines hold, then takes at most
 * one new connection. A test arms one fault under the mutex; the request that matches marks its
 * line as struck, and from then on that line's answers no longer reach the desk.
 */
#include "tests/support/bad_network.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QUrl>
#include <QUrlQuery>
#include <utility>

namespace {

// `attach` is bind or connect.
int socket_in(const QString& folder, int (*attach)(int, const sockaddr*, socklen_t)) {
    sockaddr_un address{.sun_family = AF_UNIX};
    qstrncpy(address.sun_path, qPrintable(folder + "/.s.PGSQL.5432"), sizeof address.sun_path);
    const int end = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    attach(end, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return end;
}

void hang_up(int& end) {
    if (end >= 0) close(std::exchange(end, -1));
}

// Empty when nothing has come; nothing when the other side has hung up.
std::optional<QByteArray> receive(int end) {
    if (end < 0) return QByteArray();
    char bytes[65536];
    const ssize_t count = recv(end, bytes, sizeof bytes, MSG_DONTWAIT);
    // A count of 0 is the other side's orderly close, so it falls through to nothing, as does any
    // error but EAGAIN.
    if (count > 0) return QByteArray(bytes, count);
    return count < 0 && errno == EAGAIN ? std::optional(QByteArray()) : std::nullopt;
}

void pass_on(const QByteArray& bytes, int end) {
    if (!bytes.isEmpty()) send(end, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
}

}  // namespace

BadNetwork::BadNetwork(const QString& location)
    : server_folder_(QUrlQuery(QUrl(location)).queryItemValue("host")),
      listener_(socket_in(folder_.path(), bind)) {
    location_ = QString(location).replace(server_folder_, folder_.path());
    listen(listener_, 8);
    thread_ = std::thread([this] { relay(); });
}

BadNetwork::~BadNetwork() {
    ending_ = true;
    // The relay uses the descriptors until it ends, so they are closed only after the join.
    thread_.join();
    hang_up(listener_);
    for (Line& line : lines_) hang_up(line.desk), hang_up(line.server);
}

void BadNetwork::fail_at(const QByteArray& words, Fault fault, Then then, int nth) {
    const std::lock_guard lock(mutex_);
    words_ = words;
    fault_ = fault;
    then_ = then;
    // With nth = 3 this is 2: two matching requests pass, and the third finds 0 and strikes.
    passing_ = nth - 1;
}

bool BadNetwork::has_struck() {
    const std::lock_guard lock(mutex_);
    return words_.isEmpty();
}

void BadNetwork::relay() {
    while (!ending_) {
        std::vector<pollfd> ends{{listener_, POLLIN}};
        for (const Line& line : lines_) ends.insert(ends.end(), {{line.desk, POLLIN}, {line.server, POLLIN}});
        // The 20 ms limit lets the loop notice ending_ on a silent network; poll skips ends that
        // are -1.
        poll(ends.data(), ends.size(), 20);

        const std::lock_guard lock(mutex_);
        for (Line& line : lines_) pass_request(line), pass_answer(line);
        if (!ends.front().revents) continue;
        int desk = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (down_)
            hang_up(desk);
        else
            lines_.push_back({desk, socket_in(server_folder_, connect)});
    }
}

void BadNetwork::pass_request(Line& line) {
    const auto request = receive(line.desk);
    if (!request) hang_up(line.desk);
    // The server never hears that the desk has given up on a line that was struck.
    if (line.struck) return;
    if (!request) return hang_up(line.server);

    if (!words_.isEmpty() && request->contains(words_) && passing_-- <= 0) {
        // Empty words disarm the fault, so it strikes once, and tell has_struck that it has.
        words_.clear();
        line.struck = true;
        down_ = then_ == Then::stays_down;
        if (fault_ == Fault::request_lost) return hang_up(line.desk);
        if (fault_ == Fault::request_withheld) return;
    }
    pass_on(*request, line.server);
}

// Reads a struck line's answer even when dropping it; with answer_lost its first bytes cut the
// desk's line.
void BadNetwork::pass_answer(Line& line) {
    const auto answer = receive(line.server);
    if (!answer)
        hang_up(line.server), hang_up(line.desk);
    else if (!line.struck)
        pass_on(*answer, line.desk);
    else if (!answer->isEmpty() && fault_ == Fault::answer_lost)
        hang_up(line.desk);
}
