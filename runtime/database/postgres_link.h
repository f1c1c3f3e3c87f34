#pragma once

#include "runtime/database/libpq.h"

#include <QString>
#include <memory>

// The line to a PostgreSQL server. No wait on it is endless: a server that stays silent for too long
// counts as lost, like one that has hung up. Failures throw Error, which never quotes a password.
class PostgresLink {
public:
    using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;

    // Checks the address, but does not connect yet.
    explicit PostgresLink(const QString& url);

    void open();
    bool is_open() const { return PQ(PQstatus)(server_.get()) == CONNECTION_OK; }
    bool has_failed_transaction() const { return PQ(PQtransactionStatus)(server_.get()) == PQTRANS_INERROR; }
    const QString& description() const { return description_; }

    // One statement with its $ arguments as text.
    Result ask(const QByteArray& sql, const std::vector<Oid>& types, const std::vector<const char*>& values);
    // Several statements; the result is that of the last.
    Result script(const QByteArray& sql);

private:
    Result answer(bool sent);
    bool wait_for_answer();

    QByteArray url_;
    QString description_;
    std::unique_ptr<PGconn, void (*)(PGconn*)> server_{nullptr, PQ(PQfinish)};
};
