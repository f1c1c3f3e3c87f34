#pragma once

#include "runtime/datawindow/data_object.h"

// Makes the data objects of every .toml file below a resource folder (":/plan") known by name.
// The files are read when the first of them is asked for.
void register_data_objects(const QString& folder);
// The same for one file's text.
void register_data_objects(const QString& file_name, const QString& text);

// Throws Error when the name is unknown or, naming file and line, when the definition is faulty.
const DataObject& data_object_named(const QString& name);
QStringList data_object_names();
