#pragma once

#include <toml++/toml.h>

#include "runtime/datawindow/data_object.h"

// A table of a definition file together with the tables that it extends, the base first.
using Layers = std::vector<const toml::table*>;

DataObject build_data_object(const QString& name, const Layers& layers);

[[noreturn]] void fail_at(const toml::source_region& where, const QString& problem);
