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
    if (!is_open())
        throw Error("无法连接数据库服务器：" + QString::fromUtf8(PQ(PQerrorMessage)(server_.get())).trimmed(),
                    Error::Source::line);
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
        throw Error(QString::fromUtf8(PQ(PQresultErrorField)(result.get(), PG_DIAG_MESSAGE_PRIMARY)),
                    is_servers_own(state) ? Error::Source::line : Error::Source::action);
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
