#pragma once

#include "runtime/view/data_window.h"

// The header's `column` names a vehicle: a plate typed there that looks like two plates of the register and
// spells neither as the register does, as 浙Ａ10001 beside 浙A10001 and 浙А10001 with a Cyrillic А that older
// books hold, takes neither and is refused, naming both by their codes; the clerk picks one from the list.
// Every form whose field names a vehicle says so alike.
void names_a_vehicle(DataWindow& header, const QString& column);
