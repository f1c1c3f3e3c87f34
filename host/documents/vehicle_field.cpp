/*
 * Wraps the header's two handlers so that a plate matching several vehicles is refused in the one
 * that sees the change and kept from a second message in the one that sees the error.
 */
#include "host/documents/vehicle_field.h"

#include "host/session/session.h"
#include "host/words/vehicle_status.h"
#include "runtime/desktop/messages.h"

void names_a_vehicle(DataWindow& header, const QString& column) {
    // Shared by both handlers, which outlive this call: the first sets it and the second clears
    // it, so one refusal silences one message.
    auto told = std::make_shared<bool>(false);
    header.on_itemchanged = [=, &header, before = header.on_itemchanged](const Edit& edit) {
        const QString typed = edit.typed.isEmpty() ? edit.text : edit.typed;
        if (edit.column == column)
            if (const QStringList alike = vehicles_alike(sqlca(), typed); !alike.isEmpty()) {
                tell("输入有误",
                     header.object().field_name(header.object().index_of(column)) + "：“" +
                         typed_text(typed) + "”不止一个：" + alike.join("、") + "，请从列表中选择其中的一个",
                     Icon::exclamation);
                *told = true;
                return Verdict::refuse;
            }
        return before ? before(edit) : Verdict::accept;
    };
    // What was refused has been told of by name.
    header.on_itemerror = [=, before = header.on_itemerror](const Edit& edit) {
        if (std::exchange(*told, false)) return ErrorVerdict::refuse;
        return before ? before(edit) : ErrorVerdict::refuse_with_message;
    };
}
