#include "host/templates/list_window.h"

#include "host/dialogs/dialogs.h"
#include "host/lists/look_alikes.h"
#include "host/session/session.h"

w_base_template_basic_list::w_base_template_basic_list(const QString& title, const QString& data_object)
    : w_main(title),
      dw_toolbar(ivo_toolbar),
      criteria(make<Criteria>()),
      dw_report(make<DataWindow>(data_object)) {
    QPushButton& search_button = make_button(
        "检索", [this] { search(); }, "wtb_search");
    criteria.set_search_button(search_button);
    set_default_button(search_button, Reach::any_field);
    dw_report.set_read_only(true);
    body.addWidget(&criteria);
    body.addWidget(&dw_report, 1);
    setFocusProxy(&dw_report);

    using List = w_base_template_basic_list;
    const std::pair<const char*, void (List::*)()> events[] = {
        {"ue_query", &List::ue_query}, {"ue_filter", &List::ue_query},  {"ue_reset", &List::ue_reset},
        {"ue_sort", &List::ue_sort},   {"ue_print", &List::ue_print},   {"ue_daochu", &List::ue_daochu},
        {"ue_add", &List::ue_add},     {"ue_modify", &List::ue_modify}, {"ue_del", &List::ue_del},
        {"ue_view", &List::ue_view},   {"ue_check", &List::ue_check},   {"ue_save", &List::ue_save},
        {"us_add1", &List::us_add1},   {"us_add2", &List::us_add2},
    };
    for (const auto& [name, handler] : events) declare(name, std::bind_front(handler, this));
}

QString w_base_template_basic_list::pressed_on() const {
    if (!dw_report.current() || !dw_report.object().find(number_column)) return {};
    const QString shown = number().trimmed();
    return shown.isEmpty() ? QString() : "单据编号 " + shown;
}

void w_base_template_basic_list::add_closing_buttons(const QString& close_caption) {
    dw_toolbar.of_add("wtb_find", "检索", "ue_query");
    dw_toolbar.of_add("wtb_refresh", "刷新", "ue_reset");
    dw_toolbar.of_addseparator();
    dw_toolbar.of_add("export", "导出", "ue_daochu");
    dw_toolbar.of_addseparator();
    dw_toolbar.of_add("wtb_close", close_caption, "ue_close");
}

void w_base_template_basic_list::open() {
    reread();
}

void w_base_template_basic_list::search() {
    tell_apart_look_alikes(dw_report);
    lines_of_.reset();
    dw_report.retrieve(criteria.arguments());
    read_kept_lines();
}

void w_base_template_basic_list::reread() {
    tell_apart_look_alikes(dw_report);
    lines_of_.reset();
    dw_report.retrieve(criteria.arguments_for_all());
    read_kept_lines();
}

void w_base_template_basic_list::keeps_lines(const QString& data_object, const QString& page,
                                             const QString& link) {
    if (kept_lines_.empty()) dw_report.on_rowfocuschanged = [this](int) { read_kept_lines(); };
    kept_lines_.push_back({page, link, std::make_unique<DataStore>(data_object)});
}

// Of the document that the clerk has come to, as he comes to it: a list of years reads no line of the
// documents that he passes by.
void w_base_template_basic_list::read_kept_lines() {
    if (kept_lines_.empty()) return;
    const Value number = dw_report.current() ? dw_report.current().original(number_column) : Value();
    if (lines_of_ && lines_of_->text() == number.text() && lines_of_->is_null() == number.is_null()) return;
    lines_of_ = number;
    const Values numbers = number.is_null() ? Values{} : Values{number};
    for (KeptLines& lines : kept_lines_) lines.rows->retrieve_owned_by(numbers, lines.link);
}

Outcome w_base_template_basic_list::lines_as_listed(const Row& listed) const {
    const QString lead = "要删除的" + dw_report.record_of(listed) + "中";
    for (const KeptLines& lines : kept_lines_)
        if (const Outcome same = lines.rows->may_delete_owned_as_read(listed.original(number_column),
                                                                      lines.link, lead + lines.page);
            !same)
            return same;
    return done();
}

void w_base_template_basic_list::reread_on_row() {
    const DataStore::Standing standing = dw_report.standing();
    reread();
    dw_report.stand_on(standing);
}

bool w_base_template_basic_list::report_and_reread(const Outcome& outcome, const Notice& failed,
                                                   const Notice& succeeded) {
    const DataStore::Standing standing = dw_report.standing();
    const bool done = report(outcome, failed, succeeded);
    // Over a broken line there is nothing to read.
    if (outcome.kind == Outcome::Kind::failed) return done;
    reread();
    dw_report.stand_on(standing);
    return done;
}

namespace {

// A record gone is said so at once; the rule's checks, or the rule itself, run next, refuse in their own
// words what they would refuse anyway, such as a record audited meanwhile, and only what they let pass is
// refused over another desk's change.
Outcome as_listed(Database& db, const DataStore& list, const Row& listed,
                  const std::function<Outcome(Database&)>& may_delete,
                  const std::function<Outcome()>& lines) {
    bool gone = false;
    Outcome as_read = list.may_delete_as_read(listed, &gone);
    if (gone) return as_read;
    // A line that another desk changed is what that desk typed, where the listed total is worked out from it.
    if (Outcome in_lines = lines(); !in_lines) as_read = std::move(in_lines);
    Outcome allowed = done();
    try {
        if (may_delete) allowed = may_delete(db);
    } catch (const Error&) {
        // A rule that deletes through a store of its own meets the same change and says so in the words
        // of a grid; the clerk is told as a list tells it, and the transaction is rolled back all the same.
        if (!as_read) return as_read;
        throw;
    }
    return allowed ? as_read : allowed;
}

}  // namespace

bool w_base_template_basic_list::delete_as_listed(const std::function<Outcome(Database&)>& rule,
                                                  const Notice& failed, const Notice& succeeded) {
    read_kept_lines();
    const Row listed = dw_report.current();
    Database& db = sqlca();
    // The rule deletes, and is rolled back where it has deleted over another desk's change.
    const Outcome outcome = db.transact(
        [&] { return as_listed(db, dw_report, listed, rule, [&] { return lines_as_listed(listed); }); });
    return report_and_reread(outcome, failed, succeeded);
}

bool w_base_template_basic_list::is_as_listed(const std::function<Outcome(Database&)>& may_delete,
                                              const Notice& failed) {
    read_kept_lines();
    const Row listed = dw_report.current();
    Database& db = sqlca();
    const Outcome as_read = db.check([&] {
        return as_listed(db, dw_report, listed, may_delete, [&] { return lines_as_listed(listed); });
    });
    return as_read || report_and_reread(as_read, failed);
}

void w_base_template_basic_list::open_and_reread(const QString& class_name, std::any parameter) {
    open_window(class_name, std::move(parameter));
    reread_on_row();
}

void w_base_template_basic_list::ue_query() {
    open_window("w_set_dwfilter", &dw_report);
}

void w_base_template_basic_list::ue_reset() {
    dw_report.set_filter({});
    dw_report.filter();
}

void w_base_template_basic_list::ue_sort() {
    sort_as_chosen(dw_report);
}

void w_base_template_basic_list::ue_print() {
    open_window("w_printview", &dw_report);
}

void w_base_template_basic_list::ue_daochu() {
    open_window("w_dw_export", &dw_report);
}

bool w_base_template_basic_list::confirm_deletion() {
    return ask(gvar.gs_appname, "是否确定删除指定记录?");
}
