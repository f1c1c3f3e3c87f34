/*
 * Resolves libpq functions by name at run time; a missing library or function throws.
 */
#include "runtime/database/libpq.h"

#include <QLibrary>

#include "runtime/value/error.h"

QFunctionPointer libpq_function(const char* name) {
    const QFunctionPointer function = QLibrary::resolve("pq", 5, name);
    if (!function) throw Error("无法加载 libpq，不能连接数据库服务器");
    return function;
}
