#include "host/controls/criteria.h"

#include <QLabel>

#include "runtime/value/text.h"

namespace {

constexpr auto everything = "全部";

// All with whom the company deals: customers, fleets and units, parts suppliers, gas stations, repair shops.
constexpr auto parties =
    "select purchase_company from ba_car_purchase_info union select 车属单位 from "
    "ba_car_unit_info union select supplier from ba_car_supplier_info union select "
    "gas_station from ba_car_gasstation_info union select repair from ba_car_repair_info";

// Where the names are kept that a text criterion finds records by, by the words of its caption: the first
// that it contains. A criterion of another kind, as 单号 or 联系人, finds what is typed as it is typed.
struct Register {
    std::initializer_list<const char*> words;
    const char* names;
};
const Register registers[] = {
    {{"车牌", "车号"}, "select 车牌号码 from table_车辆登记表"},
    {{"司机", "驾驶员", "支款人"}, "select driver from ba_car_driver_info"},
    {{"车属单位", "所属车队"}, "select 车属单位 from ba_car_unit_info"},
    // The suppliers of parts, whom 精品采购退货 names, are kept apart from the others.
    {{"供货商"}, "select gys_name from BA_qxqp_repair_gonghuoshang_info"},
    {{"供应商"}, "select supplier from ba_car_supplier_info"},
    {{"配件编码"}, "select 配件编码 from ba_car_partinfo_list"},
    {{"配件名称", "货物名称"}, "select 配件名称 from ba_car_partinfo_list"},
    {{"用户编号"}, "select userid from BA_user"},
    {{"用户姓名"}, "select username from BA_user"},
    {{"经办人", "业务员"}, "select username from tuser"},
    {{"包车单位", "客户"}, "select purchase_company from ba_car_purchase_info"},
    {{"往来单位", "名称"}, parties},
};

bool names(const QString& caption, std::initializer_list<const char*> words) {
    return std::ranges::any_of(words, [&](const char* word) { return caption.contains(word); });
}

const char* register_of(const QString& caption) {
    for (const Register& kept : registers)
        if (names(caption, kept.words)) return kept.names;
    return nullptr;
}

// What a text criterion finds: what contains the text as typed, and what contains a spelling that the
// register holds of what the text looks like (name_key), however either was written: 东方旅行社 typed with
// compatibility ideographs or a Kangxi radical finds the notes of 东方旅行社, a plate with a Cyrillic А those
// of 浙A10001, and 浙A10001 those of a vehicle that older books registered with the Cyrillic А. The register
// is read once for each search; the list's rows are compared with its spellings by LIKE, as before.
QString containing(const QString& text, bool literally, const QStringList& spellings, bool plate) {
    if (text.isEmpty()) return "%";
    const auto pattern = [&](const QString& part) {
        return '%' + (literally ? literal_pattern(part) : part) + '%';
    };
    const QString typed = pattern(text), looks = pattern(name_key(text));
    QStringList patterns{typed};
    for (const QString& spelling : spellings)
        if (!is_like(spelling, typed) &&
            is_like(name_key(plate ? code_text(spelling, true) : spelling), looks))
            patterns << '%' + literal_pattern(spelling) + '%';
    patterns.removeDuplicates();
    return any_of_patterns(patterns);
}

// What a text criterion looks for, as the field that it searches takes text in: without what shows nothing,
// and a plate, a number or a code also in half-width, a plate without blanks inside, so that "浙A 10001" or
// "Ｋ００１" pasted finds 浙A10001 or K001. Nobody types the separator of patterns: it stands for any
// character.
std::function<QString(const QString&)> taken_as(const QString& caption) {
    const bool plate = names(caption, {"车牌", "车号"}),
               code = plate || names(caption, {"编号", "单号", "编码", "卡号"});
    return [plate, code](const QString& text) {
        return QString(code ? code_text(text, plate) : typed_text(text)).replace(pattern_separator, '_');
    };
}

QStringList read_register(const char* names) {
    return names ? sqlca().texts(names) : QStringList();
}

}  // namespace

Criteria::Criteria(const QString& caption) : QGroupBox(caption), fields_(new QHBoxLayout) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 8);
    row->addLayout(fields_);
    row->addStretch(1);
}

void Criteria::set_search_button(QWidget& button) {
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->insertSpacing(1, 6);
    row->insertWidget(2, &button);
}

void Criteria::add_control(QWidget& control, const QString& caption) {
    if (fields_->count() > 0) fields_->addSpacing(4);
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption);
        label->setBuddy(&control);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        fields_->addWidget(label);
    }
    fields_->addWidget(&control);
}

void Criteria::add_date_range(const QString& caption, const QString& end_caption) {
    add_control(*(uo_1 = new uo_comctl_datetime), caption);
    add_control(*(uo_2 = new uo_comctl_datetime), end_caption);
    // A refusal names the end of the range as a clerk would say it: 日期至, not just 至.
    const auto bare = [](QString text) { return text.remove(':').remove(u'：').trimmed(); };
    uo_1->field_name = bare(caption);
    uo_2->field_name =
        uo_1->field_name.endsWith("从") ? uo_1->field_name.chopped(1) + bare(end_caption) : bare(end_caption);
    arguments_.push_back({[this](bool) { return dates().first; }, false, uo_1});
    arguments_.push_back({[this](bool) { return dates().second; }, false, uo_2});
}

std::pair<Value, Value> Criteria::dates() const {
    if (!uo_1) throw std::logic_error("no date range");
    // Up to the end of the last day.
    return {gf_getdate(*uo_1), DateTime::after(gf_getdate(*uo_2))};
}

QComboBox& Criteria::add_choice(const QString& caption, const QStringList& items,
                                const QHash<QString, QString>& stored_as) {
    auto* choice = new QComboBox;
    choice->setEditable(true);
    choice->setInsertPolicy(QComboBox::NoInsert);
    // A fragment is searched for as typed, so it must not be completed to the first name that begins with it.
    choice->setCompleter(nullptr);
    choice->setFixedWidth(fontMetrics().horizontalAdvance(QChar(u'汉')) * 10);
    choice->addItems(QStringList{everything} + items);
    choice->setCurrentIndex(-1);
    add_control(*choice, caption);
    // The entries offered are the register's names, as the books held them when the list opened.
    arguments_.push_back({[=, plate = names(caption, {"车牌", "车号"})](bool literally) {
                              const QString text =
                                  typed_text(choice->currentText()).replace(pattern_separator, '_');
                              if (text.isEmpty() || text == everything)
                                  return containing({}, literally, {}, plate);
                              QStringList spellings;
                              for (int i = 1; i < choice->count(); ++i) spellings << choice->itemText(i);
                              return containing(stored_as.value(text, text), literally, spellings, plate);
                          },
                          true, choice});
    return *choice;
}

QComboBox& Criteria::add_fixed_choice(const QString& caption, const QStringList& items) {
    QComboBox& choice = add_choice(caption, items);
    choice.setEditable(false);
    return choice;
}

QLineEdit& Criteria::add_text(const QString& caption) {
    auto* field = new QLineEdit;
    field->setMaxLength(200);
    field->setMaximumWidth(fontMetrics().horizontalAdvance(QChar(u'汉')) * 10);
    add_control(*field, caption);
    arguments_.push_back({[field, taken = taken_as(caption), kept = register_of(caption),
                           plate = names(caption, {"车牌", "车号"})](bool literally) {
                              const QString text = taken(field->text());
                              return containing(text, literally,
                                                text.isEmpty() ? QStringList() : read_register(kept), plate);
                          },
                          true, field});
    return *field;
}

Values Criteria::arguments() const {
    Values values;
    for (const Argument& argument : arguments_) values.push_back(argument.read(false));
    return values;
}

Values Criteria::literal_arguments() const {
    Values values;
    for (const Argument& argument : arguments_) values.push_back(argument.read(true));
    return values;
}

Values Criteria::arguments_for_all() const {
    Values values;
    for (const Argument& argument : arguments_)
        values.push_back(argument.is_pattern ? "%" : argument.read(false));
    return values;
}

Values Criteria::arguments_without(const QWidget& field, bool literally) const {
    Values values;
    for (const Argument& argument : arguments_)
        values.push_back(argument.field == &field ? Value("%") : argument.read(literally));
    return values;
}

QStringList distinct_values(const QString& table, const QString& column) {
    return sqlca().texts(QString("select distinct %1 from %2 where %1 <> '' order by 1").arg(column, table));
}
