/*
 * Brings a schema up to date: scripts are read from a folder, steps already recorded in
 * schema_migration are dropped, and the rest run in list order, each statement with its column
 * types put in the connection's own terms.
 */
#include "runtime/database/migrations.h"

#include <QDir>
#include <QFile>

#include "runtime/database/sql_tokens.h"

namespace {

QString with_native_types(const Connection& connection, const QString& statement) {
    QString result;
    bool after_decimal = false;
    for (const SqlToken& token : sql_tokens(statement)) {
        result += connection.column_type(token.text).value_or(token.text);
        // The token after decimal is its opening parenthesis, so the digits go in right behind it:
        // decimal(2) becomes decimal(stored_digits,2).
        if (after_decimal) result += QString::number(stored_digits) + ',';
        after_decimal = token.is("decimal");
    }
    return result;
}

std::vector<Migration> lacking(Database& db, std::vector<Migration> migrations) {
    if (!db.connection().has_table("schema_migration")) return migrations;
    // With 1 and 2 applied and 1 to 3 known, 3 is left; an applied number that erases nothing is
    // unknown here and throws.
    for (const QString& applied : db.texts("select number from schema_migration"))
        if (!std::erase_if(migrations,
                           [&](const Migration& known) { return known.number == applied.toInt(); }))
            throw Error("数据库的版本比本程序新，请先升级程序");
    return migrations;
}

}  // namespace

std::vector<Migration> read_migrations(const QString& folder) {
    std::vector<Migration> migrations;
    // Sorted as text, so numbers need leading zeros: 10_ would come before 9_.
    for (const QFileInfo& entry : QDir(folder).entryInfoList({"*.sql"}, QDir::Files, QDir::Name)) {
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly)) throw Error("无法读取 " + entry.filePath());
        migrations.push_back(
            {entry.fileName().section('_', 0, 0).toInt(), QString::fromUtf8(file.readAll())});
    }
    return migrations;
}

void migrate(Database& db, const std::vector<Migration>& migrations) {
    if (lacking(db, migrations).empty() && db.connection().has_set_up()) return;
    db.connection().migrate([&] {
        db.execute("create table if not exists schema_migration (number integer primary key)");
        // Asked again, because another desk may have been starting at the same moment.
        for (const Migration& migration : lacking(db, migrations)) {
            for (const QString& statement : sql_statements(migration.script))
                db.execute(with_native_types(db.connection(), statement));
            // Recorded after its statements have run, so that lacking() drops it next time.
            db.insert("schema_migration", {{"number", migration.number}});
        }
    });
}
