#pragma once

// Makes the windows and data objects of the host and of all libraries known by name.
void register_everything();
