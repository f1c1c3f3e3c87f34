#pragma once

#include "host/session/session.h"

// Asks who is there; on an empty database, asks for its first administrator. Nothing when the user gives up.
std::optional<User> sign_in();
