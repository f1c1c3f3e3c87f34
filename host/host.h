#pragma once

// Makes the common dialogs, the drop-down lists and the functions of printed forms known by name.
void register_host();
