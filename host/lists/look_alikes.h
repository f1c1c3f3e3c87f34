#pragma once

#include "runtime/datawindow/data_store.h"

// Where a list's rows name records that look alike to a clerk's eye, as drivers 李军 (000002) and 李军 with a
// compatibility ideograph (000099), or vehicles C001 浙A10001 and C099 浙А10001 with a Cyrillic А, that older
// books may hold, each of those names shows its record's code beside it, as the drop-downs show them:
// 李军(000002), 浙A10001(C001). The registers, which are small, are read once for each retrieve; a row costs
// nothing more. A name that no other record looks like shows as it is.
void tell_apart_look_alikes(DataStore& list);
