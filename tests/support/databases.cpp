/*
 * Gives a test a database of its own, either an SQLite file in a temporary folder or a PostgreSQL
 * database, and writes out a database's rows as text to compare. For PostgreSQL, the first test to
 * need the tables builds a migrated template on the server, and later ones copy it. The
 * environment variable must name the server's `postgres` database, since other locations come from
 * replacing that name.
 */
#include "tests/support/databases.h"

#include <QUuid>
#include <sstream>

#include "runtime/database/migrations.h"
#include "schema/schema.h"

namespace {

QString postgres_location(const QString& database) {
    const QString server = qEnvironmentVariable("OFFICE_TEST_POSTGRES");
    if (server.isEmpty()) throw Error("No PostgreSQL server: run the tests with ./test");
    return QString(server).replace("/postgres?", '/' + database + '?');
}

// Copying a migrated database is much quicker than migrating one for each test.
QString migrated_template(Database& server) {
    // Each script's hash seeds the next, so changing or adding a script gives a new name, and with
    // it a new template.
    size_t version = 0;
    for (const Migration& migration : read_migrations(":/schema/migrations"))
        version = qHash(migration.script, version);
    const QString name = QString("migrated_%1").arg(version);
    // Test processes running side by side wait here, so that one builds the template and the
    // others find it.
    server.query("select pg_advisory_lock(1)");
    if (!server.exists("select 1 from pg_database where datname = ?", {name})) {
        server.execute("create database " + name);
        // `fresh` must be gone before the template is copied: PostgreSQL refuses to copy a
        // database that has other sessions.
        Database fresh(postgres_location(name));
        bring_up_to_date(fresh);
    }
    server.query("select pg_advisory_unlock(1)");
    return name;
}

}  // namespace

ScratchDatabase::ScratchDatabase(Backend backend, Contents contents) {
    if (backend == Backend::sqlite) {
        location_ = folder_.filePath("test.sqlite");
        Database db(location_);
        if (contents == all_tables) bring_up_to_date(db);
        // `postgres_name_` stays empty, which tells the destructor that there is nothing to drop.
        return;
    }
    postgres_name_ = "test_" + QUuid::createUuid().toString(QUuid::Id128);
    location_ = postgres_location(postgres_name_);
    Database server(postgres_location("postgres"));
    server.execute("create database " + postgres_name_ + " template " +
                   (contents == all_tables ? migrated_template(server) : "template0"));
}

ScratchDatabase::~ScratchDatabase() {
    if (!postgres_name_.isEmpty())
        Database(postgres_location("postgres")).execute("drop database " + postgres_name_ + " with (force)");
}

std::string everything_in(Database& db) {
    const QString tables =
        db.description().startsWith("PostgreSQL")
            ? "select tablename from pg_tables where schemaname = 'public' order by 1"
            : "select name from sqlite_schema where type = 'table' and name <> 'sqlite_sequence' order by 1";
    std::ostringstream all;
    for (const QString& table : db.texts(tables)) {
        for (const Record& record : db.query("select * from " + table + " order by 1")) {
            all << table.toStdString();
            for (const Value& value : record.values()) all << ' ' << value;
            all << '\n';
        }
    }
    return all.str();
}
