#include <QShortcut>
#include <ranges>

#include "accessory/documents/stock_document.h"
#include "accessory/goods/goods_rules.h"
#include "accessory/returns/return_rules.h"
#include "accessory/returns/str_select.h"
#include "accessory/windows.h"
#include "host/templates/chooser.h"
#include "runtime/window/opening.h"

namespace accessory {

namespace {

QStringList chosen_in(const QString& chooser) {
    return open_for<str_select>(chooser).value_or(str_select()).s_code;
}

const cost::PartyRegister supplier_register{
    .master = {"BA_qxqp_repair_gonghuoshang_info", "gys_type", "gys_name", ""},
    .chooser = "w_parts_supplier_chooser",
    .party = "供货商",
    .code_of = [](const std::any& chosen) {
        const auto* codes = std::any_cast<str_select>(&chosen);
        return codes && !codes->s_code.isEmpty() ? codes->s_code.front() : QString();
    }};

const QString posted_elsewhere = "在需要入账的时候，请到应收应付——应收窗口入账！";

class w_car_boutique_cg_return : public StockDocument {
public:
    w_car_boutique_cg_return()
        : StockDocument(
              {.title = "精品采购退货",
               .stem = "car_boutique_cg_return",
               .prefix = "JPC",
               .tables = return_tables,
               .required = {{"supplier_code", "供应商"}, {"stockcode", "仓库"}, {"salesman", "业务员"}},
               .line_subject = "pjbm"}) {
        // A posting outlives its document, and must not be taken for that of a later one. Goods-in is
        // numbered under JPC too.
        document.numbering.shared_with = {posting_table, goods_in.tables.header};
        // A return is posted in the accounts of the repair and parts area, not here: the button says where.
        declare("ue_fk", [this] { tell("提示", posted_elsewhere); });
        dw_button.of_add("wtb_check", "入账", "ue_fk");
        dw_button.of_addseparator();
        add_exit_button();
        add_party_look_up(supplier_register);

        dw_2.on_editchanged = [this](const Edit& edit) { work_out_amount(edit); };
        // A part code typed on a line brings its part, as the chooser would; a refusal of the line over its
        // missing part puts the cursor there, where F4 opens the chooser.
        dw_2.on_itemchanged = [this](const Edit& edit) {
            return edit.column == "pjbm" ? part_typed(edit) : Verdict::accept;
        };
        dw_2.on_itemerror = [](const Edit& edit) {
            return edit.column == "pjbm" ? ErrorVerdict::refuse : ErrorVerdict::refuse_with_message;
        };
        dw_2.on_doubleclicked = [this](const Pointer& pointer) {
            if (pointer.name == "pjbm") choose_parts();
        };
        new QShortcut(
            Qt::Key_F4, &dw_2, [this] { act([&] { choose_parts(); }); }, Qt::WidgetWithChildrenShortcut);
        body.addWidget(new QLabel("双击“配件编码”或在明细中按 F4 选择配件"));
    }

private:
    void work_out_amount(const Edit& edit) {
        if (edit.column == "sl") edit.row.set("je", edit.row["dj"] * edit.number());
        if (edit.column == "dj") edit.row.set("je", edit.row["sl"] * edit.number());
        if (edit.column == "sl" || edit.column == "dj") lines_add_up();
    }

    // 合计金额 adds up the lines' amounts: one that takes it past what it keeps is refused on its line, where
    // it is typed or picked, rather than by the save.
    void lines_add_up() { refuses_past_limit(dw_1, "totalmoney", dw_2.total("sum").or_else(0)); }

    // The chosen parts take the place of the current line's part.
    void choose_parts() {
        if (is_audited()) return;
        // The warehouse typed next goes into its field.
        if (header()["stockcode"].is_blank()) {
            report(refusal_at(header().place("stockcode"), "提示", "请先选择订货仓库"), {});
            return;
        }
        std::vector<Record> parts;
        for (const QString& code : chosen_in("w_parts_chooser"))
            if (const auto part =
                    sqlca().one_row("select * from ba_car_partinfo_list where 配件编码 = ?", {code}).record)
                parts.push_back(*part);
        if (parts.empty()) return;

        // The first part goes onto the current line, which keeps the quantity typed there; the others follow
        // at the end.
        // A part whose price works out an amount past what its line or the total keeps is refused as a
        // typed price is, and no part of the pick is taken.
        const Row current = dw_2.current();
        const int first = current ? current.number() : dw_2.row_count() + 1;
        const bool taken = dw_2.work_out([&] {
            fill_in_part(current ? current : dw_2.insert_row(), parts.front());
            for (const Record& part : parts | std::views::drop(1)) fill_in_part(dw_2.insert_row(), part);
        });
        dw_2.setFocus();
        if (!taken) return;
        dw_2.set_row(first);
        dw_2.set_column("sl");
    }

    // A quantity already typed on the line stays.
    void fill_in_part(const Row& line, const Record& part) {
        const Value price = part["进价"].or_else(0);
        const Value quantity = line["sl"].or_else(0);
        line.set({{"pjbm", part["配件编码"]},
                  {"pjmc", part["配件名称"].or_else("")},
                  {"gg", part["配件规格"]},
                  {"cx", part["所属车型"]},
                  {"stock", header()["stockcode"]},
                  {"sl", quantity},
                  {"dw", part["单位"]},
                  {"dj", price},
                  {"je", quantity == 0 ? price : price * quantity}});
        lines_add_up();
    }

    Verdict part_typed(const Edit& edit) {
        const QString code = edit.text.trimmed();
        if (code.isEmpty()) return Verdict::accept;
        const auto part =
            sqlca().one_row("select * from ba_car_partinfo_list where 配件编码 = ?", {code}).record;
        if (!part) {
            tell("输入有误", "配件编码：没有这个编码的配件，请按 F4 从列表中选择", Icon::exclamation);
            return Verdict::refuse;
        }
        fill_in_part(edit.row, *part);
        return Verdict::stored;
    }

    // A line's amount is its quantity times its price as the save stores them: where another desk has
    // corrected the one that this desk left alone, both corrections count, and the amount is no change to
    // refuse.
    Outcome store(Database& db) override {
        if (const Outcome parts = chosen_parts_stand(db, dw_2); !parts) return parts;
        for (const Row& line : dw_2.rows()) {
            if (!line.is_stored() || line.state() != RowState::data_modified || !line.is_modified("je"))
                continue;
            QStringList stored{"je"};
            for (const QString factor : {"sl", "dj"})
                if (!line.is_modified(factor)) stored << factor;
            dw_2.reselect(line, stored);
            line.set("je", line["dj"] * line["sl"].decimal());
        }
        return StockDocument::store(db);
    }

    // From the stored lines, which take in those that another desk has changed.
    void lines_changed(Database& db) override {
        if (!document.is_stored()) return header().set("totalmoney", dw_2.total("sum").or_else(0));
        store_in_header(db, {{"totalmoney", return_total(db, number())}});
    }

    bool prepare_audit() override {
        if (!StockDocument::prepare_audit()) return false;
        const auto stored = read_document(sqlca(), return_tables, number());
        // Where the audit is going to be refused, there is nothing to ask.
        agreed_short_ = may_audit(return_tables, stored) ? short_parts(sqlca(), *stored) : QStringList();
        return std::ranges::all_of(agreed_short_, [](const QString& part) {
            return ask("提示",
                       "配件编码为" + part +
                           "的物料库存为0或小于出库数量,是否继续反审核？\n"
                           "选择<是>--库存会0出库，出现负数;\n"
                           "选择<否>--只保存当前单据但不生效，只到审核后，该物料才会出库！",
                       Answer::no);
        });
    }

    Outcome audit(Database& db) override { return audit_return(db, current_user(), number(), agreed_short_); }
    Outcome reverse(Database& db) override { return reverse_return(db, number()); }

    // No button leads back to the posting, so after a failure the question comes again.
    void audited() override {
        const QString question = "已审核成功!是否立即入账" + windowTitle() +
                                 "?\n"
                                 "选择<是>--该单据可立即入账处理;\n"
                                 "选择<否>--只审核当前单据但不立即入账！\n" +
                                 posted_elsewhere;
        while (!ask("正在审核...", question, Answer::no)) {
            const Outcome outcome = leave_open_posting(sqlca(), current_user(), number());
            report(outcome, {"错误", "挂账失败"});
            if (outcome.kind != Outcome::Kind::failed) return;
        }
    }

    QStringList agreed_short_;
};

}  // namespace

void register_return_document() {
    register_window<w_car_boutique_cg_return>("w_car_boutique_cg_return");
    register_window<StockFinder>("w_car_boutique_cg_return_query");
}

}  // namespace accessory
