#pragma once

#include "runtime/desktop/messages.h"

// What every shape of document form asks in the same words.

// After a save, which `saved` tells of. `name` is what the office calls the document; it may be empty.
inline bool ask_to_audit(const QString& name, const QString& saved = "存盘成功!") {
    return ask("正在存盘...",
               saved + (saved.endsWith('!') ? "" : "\n") + "是否立即审核" + name +
                   "?\n"
                   "选择<是>--该单据将会立即生效;\n"
                   "选择<否>--只保存当前单据但不生效，只到审核后，该单据才会生效！\n"
                   "在下次打开未审核的单据时，您可以进行审核！",
               Answer::no);
}

inline bool ask_to_delete(const QString& name) {
    return ask("删除确认...", "真的要删除这条 '" + name + " '吗?");
}
