/*
 * Joins a tree of branches to a read-only list and drives both by named events, fired from the
 * toolbar or by Ctrl keys. Leaving a record, refreshing and closing first ask wf_judge, so a
 * descendant guards unsaved work in one place. Selecting a branch then calls wf_list_refresh,
 * where the descendant reads the list for selected_branch().
 */
#include "staffcard/templates/tree_list_window.h"

#include <QShortcut>

#include "host/documents/s_open.h"
#include "host/session/session.h"
#include "runtime/window/opening.h"

TreeListWindow::TreeListWindow(const QString& title, const QString& list_object)
    : w_main(title),
      tv_list(make<u_tv>()),
      dw_list(make<DataWindow>(list_object)),
      st_hpanel(make<QSplitter>(Qt::Vertical)) {
    st_hpanel.addWidget(&dw_list);
    st_hpanel.setChildrenCollapsible(false);
    body.addWidget(beside_tree(tv_list, st_hpanel), 1);
    setFocusProxy(&dw_list);

    dw_list.set_read_only(true);
    // One check serves both ways of leaving a record, by another row or by another branch.
    dw_list.on_rowfocuschanging = tv_list.on_selectionchanging = [this] { return wf_judge(); };
    tv_list.on_selectionchanged = [this](const QString&) { wf_list_refresh(); };

    using Self = TreeListWindow;
    const std::tuple<Qt::Key, const char*, void (Self::*)()> commands[] = {
        {Qt::Key_A, "ue_add", &Self::ue_add},       {Qt::Key_C, "ue_cancel", &Self::ue_cancel},
        {Qt::Key_D, "ue_delete", &Self::ue_delete}, {Qt::Key_S, "ue_save", &Self::ue_save},
        {Qt::Key_P, "ue_print", &Self::ue_print},   {Qt::Key_R, "ue_refresh", &Self::ue_refresh},
        {Qt::Key_Q, "ue_find", &Self::ue_find},     {Qt::Key_T, "ue_detail", &Self::ue_detail},
    };
    // The handlers are pointers to virtual methods, so a descendant's override runs though the
    // binding is made in this constructor.
    for (const auto& [key, event, handler] : commands) {
        declare(event, std::bind_front(handler, this));
        bind_control_key(key, event);
    }
    // Stands apart because no handler for ue_close is declared in the table above.
    bind_control_key(Qt::Key_X, "ue_close");
    // Here 查询 narrows the rows shown, as the funnel does on the other toolbars.
    ivo_toolbar.does_as("ue_find", "ue_filter");
}

void TreeListWindow::bind_control_key(Qt::Key key, const QString& event) {
    auto* shortcut = new QShortcut(Qt::CTRL | key, this);
    connect(shortcut, &QShortcut::activated, this, [=, this] {
        // Text that cannot be accepted must not lock the user in.
        event == "ue_close" || event == "ue_cancel" ? trigger(event) : act([&] { trigger(event); });
    });
}

QString TreeListWindow::selected_branch() const {
    return tv_list.currentItem() ? u_tv::data_of(*tv_list.currentItem()) : all_branches;
}

void TreeListWindow::ue_refresh() {
    // Judged before the tree is built anew, since that moves the selection to the root.
    if (wf_judge()) ue_postopen();
}

void TreeListWindow::ue_print() {
    if (!dw_list.object().name.isEmpty()) open_window("w_printview", &dw_list);
}

void TreeListWindow::ue_cancel() {
    // Posted and not called directly, so that the cancel finishes before adding begins.
    if (!dw_list.current()) post("ue_add");
}

void TreeListWindow::ue_detail() {
    if (wf_judge() && !dw_list.current()) tell(gvar.gs_appname, "请选择会员记录!");
}

void TreeListWindow::find_with(const QString& dialog_class) {
    const QString condition = open_for<QString>(dialog_class).value_or("");
    // Empty means cancelled and leaves the list alone. A search with no fields filled in gives "(1
    // = 1)" and so shows the rows again.
    if (condition.isEmpty()) return;
    dw_list.set_filter(condition);
    dw_list.filter();
    // Clearing the filter text without applying it keeps the rows narrowed for now, but stops the
    // condition from carrying over to the next reading of the list.
    dw_list.set_filter({});
    dw_list.set_row(1);
}

std::any TreeListWindow::open_new_driver() {
    const QString branch = selected_branch();
    // The root is no department, so the form opens with an empty deptid there; any other branch is
    // passed on as it is.
    return open_window("w_main_ba_user_info",
                       s_open{.s_event = open_mode::add, .deptid = branch == all_branches ? "" : branch});
}
