#include "host/session/session.h"
#include "host/templates/entry_window.h"
#include "runtime/window/opening.h"
#include "staffcard/templates/locked_grid_window.h"
#include "staffcard/templates/single_grid_window.h"
#include "staffcard/windows.h"

namespace staffcard {
namespace {

// For a transaction that changes BA_Corp: reports printed from now on carry the new name.
void follow_company_name(Database& db) {
    db.at_transaction_end([name = gf_zgs()](bool committed) {
        if (committed) gs_company = name;
    });
}

// Every print is headed by the name.
Outcome check_named(const Row& company) {
    return company["corpname"].is_blank()
               ? refusal_at(company.place("corpname"), gvar.gs_appname, "公司名称不能为空!")
               : done();
}

class w_s_bt_company : public w_main_ba {
public:
    w_s_bt_company() : w_main_ba("dw_user_company_info", "单位信息设置", Kind::response) {
        gb_title.setTitle("单位信息");
        for (QWidget* button : {&cb_edit, &cb_new, &cb_delete}) button->hide();
        prefer_size(560, 0);
    }

private:
    void ue_refresh() override {
        if (dw_master.retrieve() == 0) dw_master.insert_row();
    }

    void update_clicked() override {
        if (save_changes()) close();
    }

    // Only what this desk changed is written. What another desk changed beside it is read in, and the window
    // stays open for the clerk to look at both: then false, as if it were not stored, so that a close that
    // saved stops there too.
    bool save_changes() override {
        if (!report(check_named(dw_master.current()), {})) return false;
        bool took_in = false;
        const Outcome outcome = dw_master.show_stored_where_refused(sqlca().transact([&] {
            dw_master.write_changes();
            follow_company_name(sqlca());
            took_in = dw_master.reread_as_retrieved();
            return done();
        }));
        if (!report(outcome, {gvar.gs_appname, "数据出现异常,保存失败!"})) return false;
        ib_save = false;
        if (took_in) tell("讯息", saved_beside_others("保存成功!", took_in, "这些资料"));
        return !took_in;
    }
};

class w_ba_company : public w_basic_ba {
public:
    w_ba_company() : w_basic_ba("d_info_ba_corp", "rid") {}

private:
    Outcome store(Database& db) override {
        for (const Row& company : dw_master.rows())
            if (company.state() == RowState::data_modified || company.state() == RowState::new_modified)
                if (const Outcome named = check_named(company); !named) return named;
        const Outcome outcome = w_basic_ba::store(db);
        follow_company_name(db);
        return outcome;
    }
};

}  // namespace

void register_company_windows() {
    register_window<w_s_bt_company>("w_s_bt_company");
    register_window<w_ba_company>("w_ba_company");
}

}  // namespace staffcard
