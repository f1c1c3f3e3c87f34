#include "runtime/database/postgres_link.h"

#include <poll.h>

#include <QRegularExpression>

#include "runtime/database/connection.h"
#include "runtime/value/error.h"

namespace {

// An unescaped @ or / in a password spills the rest of it into the host, the port or the database's
// name, and libpq quotes those when it cannot connect, as it quotes an address that it cannot read.
bool is_well_formed(const QByteArray& url) {
    const std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> options(
        PQ(PQconninfoParse)(url.constData(), nullptr), PQ(PQconninfoFree));
    if (!options) return false;
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        const QString key = option->keyword, value = option->val;
        if ((key == "host" || key == "dbname") && value.contains(QRegularExpression("[@=]"))) return false;
        if (key == "user" && value.contains('=')) return false;
        if (key != "port") continue;
        for (const QString& port : value.split(',', Qt::SkipEmptyParts))
            if (port.toUShort() == 0) return false;
    }
    return true;
}

// The classes of SQLSTATE in which the server says that it, not the statement, has failed: the connection,
// its resources, an operator's intervention, the system and the server itself.
bool is_servers_own(const QByteArray& state) {
    const QByteArray kind = state.left(2);
    return kind == "08" || kind == "53" || kind == "57" || kind == "58" || kind == "XX";
}

// What a clerk is told when no connection comes about: what happened, and what to do, in his own words. The
// server's words follow for whoever keeps the server.
QString unreachable(PGconn* server) {
    struct Cause {
        const char* words;  // Of libpq or the server, as a pattern.
        const char* happened;
        const char* to_do;
    };
    static const Cause causes[] = {
        {"password authentication failed|no password supplied|password is required",
         "服务器不接受这个用户名或密码。", "请检查地址中的用户名，以及 ~/.pgpass（或 PGPASSWORD）里的密码。"},
        {"database \".*\" does not exist", "服务器上没有这个数据库。",
         "请检查地址中的数据库名；新的办公室请先按 README 建立数据库。"},
        {"role \".*\" does not exist", "服务器上没有这个用户。",
         "请检查地址中的用户名；新的办公室请先按 README 建立用户。"},
        {"no pg_hba\\.conf entry", "服务器不允许这台电脑连接。",
         "请管理员在服务器的 pg_hba.conf 里允许这台电脑，再让服务器重新载入设置。"},
        {"could not translate host name|Name or service not known", "找不到这个服务器。",
         "请检查地址中的服务器名，以及这台电脑的网络。"},
        {"Connection refused|No such file or directory",
         "那里没有数据库服务器在接受连接：服务器可能没有启动，或者地址、端口不对。",
         "请确认数据库服务器已经启动、地址和端口无误，然后再试。"},
        {"timeout expired|timed out|No route to host|Network is unreachable",
         "在规定的时间内没有得到服务器的答复。", "请检查网络是否畅通、服务器是否开着，然后再试。"},
        {"starting up|shutting down|in recovery mode", "服务器正在启动或关闭。", "请稍等片刻再试。"},
        {"too many clients|remaining connection slots", "服务器的连接已经满了。",
         "请稍后再试；如果常常这样，请管理员调高服务器的 max_connections。"},
    };
    // On one line: libpq indents its hint with a tab.
    const QString words = QString::fromUtf8(PQ(PQerrorMessage)(server)).simplified();
    const auto cause = std::ranges::find_if(causes, [&](const Cause& c) {
        return words.contains(QRegularExpression(c.words, QRegularExpression::CaseInsensitiveOption));
    });
    const QString host = QString::fromUtf8(PQ(PQhost)(server)), port = QString::fromUtf8(PQ(PQport)(server));
    const QString where =
        host.startsWith('/') ? "（套接字目录 " + host + "）" : "（" + host + ":" + port + "）";
    return "无法连接数据库服务器" + where + "：" +
           (cause == std::end(causes)
                ? QString("没有建立起连接。\n请确认数据库服务器已经启动、地址无误、网络畅通，然后再试。")
                : QString(cause->happened) + "\n" + cause->to_do) +
           "\n服务器的原话：" + words;
}

// The same for a failure that the server reports as its own, in the middle of the work.
QString servers_failure(const QByteArray& state, const QString& words) {
    QString happened = "数据库服务器出错，这次操作没有完成。请稍后再试；如果一直这样，请告诉管理员。";
    if (state.startsWith("08"))
        happened = "与数据库服务器的连接已中断，这次操作没有完成。请再试一次。";
    else if (state == "57014")
        happened = "数据库服务器取消了这次操作（等得太久，或是管理员取消的），操作没有完成。请再试一次。";
    else if (state.startsWith("57"))
        happened = "数据库服务器正在关闭或重新启动，这次操作没有完成。请稍等片刻再试。";
    else if (state.startsWith("53"))
        happened = "数据库服务器的资源不够用（例如磁盘已满或内存不足），这次操作没有完成。请告诉管理员。";
    return happened + "\n服务器的原话：" + words;
}

}  // namespace

PostgresLink::PostgresLink(const QString& url) : url_(url.toUtf8()) {
    if (!is_well_formed(url_)) throw Error(malformed_address);
}

void PostgresLink::open() {
    // The keepalives notice a dead network within half a minute, however long the server may be working.
    // What stands before the address can be overridden in it.
    const std::pair<const char*, const char*> settings[] = {
        {"connect_timeout", "10"},     {"keepalives_idle", "10"},
        {"keepalives_interval", "5"},  {"keepalives_count", "4"},
        {"tcp_user_timeout", "30000"}, {"dbname", url_.constData()},
        {"client_encoding", "UTF8"},   {nullptr, nullptr}};
    std::vector<const char*> keys, values;
    for (const auto& [key, value] : settings) {
        keys.push_back(key);
        values.push_back(value);
    }
    server_.reset(PQ(PQconnectdbParams)(keys.data(), values.data(), /*expand_dbname=*/1));
    if (!is_open()) throw Error(unreachable(server_.get()), Error::Source::line);
    PQ(PQsetnonblocking)(server_.get(), 1);
    description_ = QString("PostgreSQL %1 (%2)").arg(PQ(PQdb)(server_.get()), PQ(PQhost)(server_.get()));
}

PostgresLink::Result PostgresLink::ask(const QByteArray& sql, const std::vector<Oid>& types,
                                       const std::vector<const char*>& values) {
    return answer(PQ(PQsendQueryParams)(server_.get(), sql.constData(), int(values.size()), types.data(),
                                        values.data(), nullptr, nullptr, 0));
}

PostgresLink::Result PostgresLink::script(const QByteArray& sql) {
    return answer(PQ(PQsendQuery)(server_.get(), sql.constData()));
}

PostgresLink::Result PostgresLink::answer(bool sent) {
    Result result(nullptr, PQ(PQclear));
    while (sent && wait_for_answer()) {
        if (PGresult* next = PQ(PQgetResult)(server_.get())) {
            result.reset(next);
            continue;
        }
        if (!is_open()) break;
        const ExecStatusType status = PQ(PQresultStatus)(result.get());
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
        const QByteArray state = PQ(PQresultErrorField)(result.get(), PG_DIAG_SQLSTATE);
        if (state == "55P03") throw Error("数据库正忙，请稍后再试", Error::Source::line);
        if (state == "22003") throw Error("金额超出范围");
        const QString words =
            QString::fromUtf8(PQ(PQresultErrorField)(result.get(), PG_DIAG_MESSAGE_PRIMARY));
        if (is_servers_own(state)) throw Error(servers_failure(state, words), Error::Source::line);
        throw Error(words);
    }
    // An answer that still came would be taken for that of the next statement.
    server_.reset();
    throw Error("与数据库服务器的连接已中断，请再试一次", Error::Source::line);
}

// False when the line is broken, or has been silent for too long.
bool PostgresLink::wait_for_answer() {
    PGconn* server = server_.get();
    while (PQ(PQisBusy)(server)) {
        const int unsent = PQ(PQflush)(server);
        if (unsent < 0 || !is_open()) return false;
        // Sending may have read the answer on the way.
        if (!PQ(PQisBusy)(server)) break;
        pollfd line{.fd = PQ(PQsocket)(server), .events = short(unsent ? POLLIN | POLLOUT : POLLIN)};
        const int ready = poll(&line, 1, answer_timeout_ms);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || !PQ(PQconsumeInput)(server)) return false;
    }
    return true;
}
