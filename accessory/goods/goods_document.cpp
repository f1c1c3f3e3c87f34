/*
 * Provides one window class for goods-in and goods-out, told apart by the GoodsMovement given at
 * registration. StockDocument brings the toolbar, the checks and the saving; the class here adds
 * the customer and vehicle choosers, the sum of the fees, and the calls that book an audit or its
 * reversal. The total is worked out while the clerk types and once more when a stored document is
 * saved.
 */
#include "accessory/documents/stock_document.h"
#include "accessory/goods/goods_rules.h"
#include "accessory/windows.h"
#include "cost/parties/parties.h"
#include "host/documents/vehicle_field.h"
#include "host/templates/chooser.h"
#include "runtime/window/opening.h"

namespace accessory {

namespace {

// Column names of the header. Both sums of the fees walk this list.
const QStringList fees{"装卸费", "仓储费", "运输费", "其他费用"};

class GoodsDocument : public StockDocument {
public:
    explicit GoodsDocument(const GoodsMovement& movement)
        : StockDocument({.title = movement.title,
                         .stem = movement.stem,
                         .prefix = movement.prefix,
                         .tables = movement.tables,
                         .required = {{"supplier_code", "客户名称"}},
                         .party_list = "ddw_car_purchase",
                         .line_subject = "pjmc"}),
          movement_(movement) {
        document.numbering.shared_with = movement.shared_with;
        add_exit_button();
        dw_1.on_editchanged = add_up_fees;
        add_party_look_up(cost::customer_register);
        add_look_up("carno", [this](const QString& typed) { return choose_vehicle(typed); });
        names_a_vehicle(dw_1, "carno");
    }

private:
    static void add_up_fees(const Edit& edit) {
        if (!fees.contains(edit.column)) return;
        Decimal total;
        // The fee being typed is taken from the edit, the others from the row: typing 30 over 20
        // beside 10, 0 and 0 gives 40.
        for (const QString& fee : fees) total += fee == edit.column ? edit.number() : edit.row[fee].decimal();
        edit.row.set("totalmoney", total);
    }

    // The total adds up the fees as they are stored, with this desk's own: another desk may have changed the
    // others meanwhile, and the total that the form worked out while typing is no correction of the clerk's.
    Outcome store(Database& db) override {
        // A new document has no stored fees to read back, so it keeps the total from typing.
        if (header().is_stored()) {
            QStringList stored{"totalmoney"};
            for (const QString& fee : fees)
                if (!header().is_modified(fee)) stored << fee;
            Values shown;
            // The fees must be noted before reselect replaces those that the clerk has not
            // changed. Say the form shows 10, 20, 0, 0 and the clerk makes the 20 a 25, while
            // another desk stores 15 for the 10: reselect brings in the 15, the difference sets
            // shows_unseen_changes, and the total becomes 40.
            for (const QString& fee : fees) shown.push_back(header()[fee]);
            dw_1.reselect(header(), stored);
            // What another desk stored is brought in, and the save is to say so.
            for (int i = 0; i < fees.size(); ++i)
                if (header()[fees[i]] != shown[i]) document.shows_unseen_changes = true;
            Decimal total;
            for (const QString& fee : fees) total += header()[fee].decimal();
            header().set("totalmoney", total);
        }
        return StockDocument::store(db);
    }

    bool choose_vehicle(const QString& typed) {
        const QString plate = choose_matching("w_car_data_query", typed);
        if (!plate.isEmpty()) header().set("carno", plate);
        return !plate.isEmpty();
    }

    Outcome audit(Database& db) override { return audit_goods(db, movement_, current_user(), number()); }
    Outcome reverse(Database& db) override { return reverse_goods(db, movement_, current_user(), number()); }
    void refuse_print_without_party() override { tell("温馨提示", "客户编码不能为空"); }

    const GoodsMovement movement_;
};

}  // namespace

void register_goods_documents() {
    register_window<GoodsDocument>("w_car_boutique_cg_storage", goods_in);
    register_window<GoodsDocument>("w_car_boutique_xs_storage", goods_out);
    // StockDocument forms its finder's name as "w_" + stem + "_query", so these two names must
    // keep matching the stems in goods_in and goods_out.
    register_window<StockFinder>("w_car_boutique_cg_storage_query");
    register_window<StockFinder>("w_car_boutique_xs_storage_query");
}

}  // namespace accessory
