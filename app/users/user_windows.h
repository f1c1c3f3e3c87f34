#pragma once

// w_user_list, in which an administrator keeps the users and their right, and its form w_user_account.
void register_user_windows();
