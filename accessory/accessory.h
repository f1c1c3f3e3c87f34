#pragma once

// Makes this library's windows and data objects known by name.
void register_accessory();
