#pragma once

// Makes the common dialogs, the drop-down lists and gf_zgs() known by name.
void register_host();
