#pragma once

#include "runtime/value/decimal.h"

// An amount as it is written on a voucher, where it must not be alterable: 壹仟零伍元陆角.
QString f_amount_upper(const Decimal& amount);
