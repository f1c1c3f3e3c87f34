#include "runtime/desktop/pictures.h"

#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Picture names, and the Breeze icons that draw them.
const QHash<QString, QString> icon_names{
    {"addmoney", "view-financial-account-add"},
    {"addrow", "list-add"},
    {"alluser", "system-users"},
    {"application", "view-calendar-tasks"},
    {"backcard", "view-financial-account-close"},
    {"calendar", "view-calendar-day"},
    {"check", "dialog-ok-apply"},
    {"checknot", "document-revert"},
    {"clearcard", "edit-delete"},
    {"close", "application-exit"},
    {"continue", "view-refresh"},
    {"custom009", "edit-delete"},
    {"custom082", "document-edit"},
    {"decmoney", "view-financial-account-cash"},
    {"diag", "edit-clear-all"},
    {"dropdown", "arrow-down"},
    {"editobject", "document-edit"},
    {"executesql5", "document-new"},
    {"exit", "application-exit"},
    {"export", "document-export"},
    {"first", "go-first"},
    {"folder_close", "document-open-folder"},
    {"hangupcard", "object-locked"},
    {"last", "go-last"},
    {"makecard", "user-identity"},
    {"modify", "document-edit"},
    {"new", "document-new"},
    {"next", "go-next"},
    {"nophoto", "im-user"},
    {"notfound", "edit-delete"},
    {"orderdw", "arrow-down"},
    {"orderup", "arrow-up"},
    {"outputskip", "view-refresh"},
    {"outuser", "im-user-offline"},
    {"pagesetup", "document-properties"},
    {"password", "lock"},
    {"previous", "go-previous"},
    {"print", "document-print"},
    {"readcard", "view-financial-account-credit-card"},
    {"run", "list-remove-user"},
    {"save", "document-save"},
    {"stopcard", "media-playback-pause"},
    {"top-add", "list-add-user"},
    {"top-cancel", "view-filter"},
    {"top-exit", "application-exit"},
    {"top-find", "edit-find"},
    {"top-mod", "user-properties"},
    {"top-print", "document-print"},
    {"top-refresh", "view-refresh"},
    {"tree", "view-list-tree"},
    {"unhangupcard", "object-unlocked"},
    {"unstopcard", "media-playback-start"},
    {"wtb_add", "list-add"},
    {"wtb_check", "dialog-ok-apply"},
    {"wtb_clear", "edit-clear-all"},
    {"wtb_close", "application-exit"},
    {"wtb_del", "edit-delete"},
    {"wtb_edit", "document-new"},
    {"wtb_find", "view-filter"},
    {"wtb_find1", "document-preview"},
    {"wtb_preview", "document-print-preview"},
    {"wtb_print", "document-print"},
    {"wtb_refresh", "view-refresh"},
    {"wtb_save", "document-save"},
    {"wtb_search", "edit-find"},
    {"wtb_selectall", "edit-select-all"},
    {"wtb_sort", "view-sort"},
    {"wtb_undo", "edit-undo"},
    {"zoomin", "zoom-in"},
    {"zoomout", "zoom-out"},
};

// A button shows what it does, whatever picture its window names for it, so that one act has one icon
// throughout the program. The act is the event that the button fires.
const QHash<QString, QString> act_icons{
    // Narrows the rows shown to those that the clerk describes; reading anew by criteria is edit-find.
    {"ue_query", "view-filter"},
    {"ue_filter", "view-filter"},
    // Shows every row again, or the criteria as they were at the start.
    {"ue_reset", "view-refresh"},
    // Begins a new document. Adding a line to one is list-add.
    {"ue_add", "document-new"},
    {"ue_insertdw2", "list-add"},
    {"us_add1", "document-new"},
    {"us_add2", "document-new"},
    // Deletes the whole document, as 删除 does in a list; taking a line out of one is list-remove.
    {"ue_delete", "edit-delete"},
    {"ue_deletedw2", "list-remove"},
    // Posts an audited document, which is not auditing it again.
    {"ue_fk", "view-financial-transfer-reconcile"},
};

// By path: reading a whole icon theme's index would slow every start.
QIcon breeze_icon(const QString& path) {
    static QHash<QString, QIcon> loaded;
    if (!loaded.contains(path))
        loaded[path] = QIcon(
            QStandardPaths::locate(QStandardPaths::GenericDataLocation, "icons/breeze/" + path + ".svg"));
    return loaded[path];
}

}  // namespace

QIcon picture(const QString& name) {
    static const QRegularExpression folder_and_ending(R"(^.*[\\/]|[.!].*$)");
    const QString icon = name.isEmpty() ? name : icon_names.value(name.toLower().remove(folder_and_ending));
    return icon.isEmpty() ? QIcon() : breeze_icon("actions/22/" + icon);
}

QIcon act_picture(const QString& event, const QString& picture_name) {
    const QString icon = act_icons.value(event);
    return icon.isEmpty() ? picture(picture_name) : breeze_icon("actions/22/" + icon);
}

QIcon message_picture(const QString& kind) {
    return breeze_icon("status/64/dialog-" + kind);
}
