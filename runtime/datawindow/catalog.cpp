/*
 * Keeps the data objects known to the process and builds each from TOML when it is first asked
 * for. Registering a folder only queues it, while registering a text parses it at once. A request
 * first reads the queued folders, then finds the table by its lower-case name, gathers the tables
 * it extends and hands them to build_data_object. The result is kept, so later requests return the
 * same object.
 */
#include "runtime/datawindow/catalog.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <deque>

#include "runtime/datawindow/definition.h"
#include "runtime/value/error.h"

namespace {

class Catalog {
public:
    void add_folder(const QString& folder) { unread_folders_ << folder; }

    void add_file(const QString& file_name, const QByteArray& text) {
        try {
            // The file name goes into each node's source region, from which fail_at later names
            // file and line.
            files_.push_back(toml::parse(text.toStdString(), file_name.toStdString()));
        } catch (const toml::parse_error& error) {
            fail_at(error.source(), QString::fromStdString(std::string(error.description())));
        }
        for (const auto& [key, node] : files_.back()) {
            const QString name = QString::fromStdString(std::string(key.str())).toLower();
            if (!node.is_table() || tables_.contains(name))
                fail_at(node.source(), "expected a new [data object]");
            tables_[name] = node.as_table();
        }
    }

    const DataObject& named(const QString& name) {
        read_folders();
        if (!built_.contains(name)) {
            if (!tables_.contains(name)) throw Error("没有数据对象 " + name);
            // A build that throws stores nothing, so the next request for that name tries again.
            built_.emplace(name, build_data_object(name, layers_of(*tables_[name])));
        }
        return built_.at(name);
    }

    QStringList names() {
        read_folders();
        return tables_.keys();
    }

private:
    // Called before each lookup, so a folder registered after the first request is still found.
    // Taking it off the queue keeps it from being read twice.
    void read_folders() {
        while (!unread_folders_.isEmpty()) {
            QDirIterator paths(unread_folders_.takeFirst(), {"*.toml"}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (paths.hasNext()) {
                QFile file(paths.next());
                if (file.open(QIODevice::ReadOnly)) add_file(file.fileName().remove(":/"), file.readAll());
            }
        }
    }

    // Lists the farthest base first: where a extends b and b extends c, the result is c, b, a. A
    // base already in the list is refused, or a circle would never end.
    Layers layers_of(const toml::table& table) const {
        Layers layers{&table};
        while (const toml::node* extends = layers.front()->get("extends")) {
            const toml::table* base = tables_.value(QString::fromStdString(extends->value_or(std::string())));
            if (!base || std::ranges::count(layers, base)) fail_at(extends->source(), "cannot extend that");
            layers.insert(layers.begin(), base);
        }
        return layers;
    }

    QStringList unread_folders_;
    // A deque, since tables_ points into these tables and push_back must not move them.
    std::deque<toml::table> files_;
    QMap<QString, const toml::table*> tables_;
    // Callers hold references into this map, which later insertions leave valid.
    std::map<QString, DataObject> built_;
};

Catalog& catalog() {
    static Catalog catalog;
    return catalog;
}

}  // namespace

void fail_at(const toml::source_region& where, const QString& problem) {
    throw Error(
        QString("%1:%2: %3").arg(where.path ? where.path->c_str() : "").arg(where.begin.line).arg(problem));
}

void register_data_objects(const QString& folder) {
    catalog().add_folder(folder);
}

void register_data_objects(const QString& file_name, const QString& text) {
    catalog().add_file(file_name, text.toUtf8());
}

const DataObject& data_object_named(const QString& name) {
    return catalog().named(name.toLower());
}

QStringList data_object_names() {
    return catalog().names();
}
