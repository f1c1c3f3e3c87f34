#pragma once

#include <QString>
#include <vector>

struct SqlToken {
    enum class Kind { word, literal, space, sign };

    Kind kind;
    QString text;

    bool is(const char* wanted) const {
        return text.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
    }
};

// Cuts SQL up just far enough to rewrite words and signs without touching 'literals'.
// Comments become spaces, and ":name" is one word.
std::vector<SqlToken> sql_tokens(const QString& sql);

// The statements of a script, without their semicolons.
QStringList sql_statements(const QString& script);
