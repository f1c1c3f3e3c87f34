/*
 * Scans SQL once from left to right into tokens that keep their exact text, comments aside, so
 * that joining them again gives equivalent SQL.
 */
#include "runtime/database/sql_tokens.h"

#include <QStringList>

std::vector<SqlToken> sql_tokens(const QString& sql) {
    using Kind = SqlToken::Kind;
    const auto in_word = [&](qsizetype i) {
        return i < sql.size() && (sql[i].isLetterOrNumber() || sql[i] == '_');
    };
    const auto after = [&](QChar wanted, qsizetype from) {
        const qsizetype found = sql.indexOf(wanted, from);
        // Without a closing character, the comment or literal runs to the end of the text.
        return found < 0 ? sql.size() : found + 1;
    };

    std::vector<SqlToken> tokens;
    for (qsizetype at = 0, end; at < sql.size(); at = end) {
        Kind kind = sql[at].isSpace() ? Kind::space : Kind::sign;
        end = at + 1;
        if (QStringView(sql).sliced(at).startsWith(u"--")) {
            end = after('\n', at);
            tokens.push_back({Kind::space, " "});
            continue;
        }
        if (sql[at] == '\'') {
            kind = Kind::literal;
            // A doubled quote does not end the literal: in 'it''s', end moves from 4 to 7, giving
            // one token.
            end = after('\'', end);
            while (end < sql.size() && sql[end] == '\'') end = after('\'', end + 1);
        } else if (in_word(at) || (sql[at] == ':' && in_word(end))) {
            kind = Kind::word;
            while (in_word(end)) ++end;
        }
        tokens.push_back({kind, sql.mid(at, end - at)});
    }
    return tokens;
}

QStringList sql_statements(const QString& script) {
    QStringList statements{QString()};
    for (const SqlToken& token : sql_tokens(script)) {
        // A semicolon inside a literal is part of a longer token, so it splits nothing.
        if (token.is(";"))
            statements.append(QString());
        else
            statements.last() += token.text;
    }
    // A final semicolon, or an empty script, leaves a blank entry.
    statements.removeIf([](const QString& statement) { return statement.trimmed().isEmpty(); });
    return statements;
}
