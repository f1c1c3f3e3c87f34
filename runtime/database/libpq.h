#pragma once

#include <libpq-fe.h>

#include <QFunctionPointer>

// libpq brings a score of libraries with it (TLS, Kerberos, LDAP), and a desk that keeps its books in a
// file needs none of them; so it is loaded when books on a server are first opened, not at every start.
QFunctionPointer libpq_function(const char* name);

// A function of libpq, looked up once for each place that calls it.
#define PQ(name)                                                                               \
    ([] {                                                                                      \
        static const auto function = reinterpret_cast<decltype(&name)>(libpq_function(#name)); \
        return function;                                                                       \
    }())
