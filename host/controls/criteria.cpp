#include "host/controls/criteria.h"

#include <QLabel>

#include "runtime/value/text.h"

namespace {

constexpr auto everything = "全部";

QString containing(const QString& text, bool literally) {
    return text.isEmpty() ? "%" : '%' + (literally ? literal_pattern(text) : text) + '%';
}

// What a text criterion looks for, as the field that it searches takes text in: without what shows nothing,
// and a plate, a number or a code also in half-width, a plate without blanks inside, so that "浙A 10001" or
// "Ｋ００１" pasted finds 浙A10001 or K001.
std::function<QString(const QString&)> taken_as(const QString& caption) {
    const auto names = [&](std::initializer_list<const char*> words) {
        return std::ranges::any_of(words, [&](const char* word) { return caption.contains(word); });
    };
    const bool plate = names({"车牌", "车号"}), code = plate || names({"编号", "单号", "编码", "卡号"});
    if (!code) return typed_text;
    return [plate](const QString& text) { return code_text(text, plate); };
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
    arguments_.push_back({[=](bool literally) {
                              const QString text = choice->currentText().trimmed();
                              return containing(text == everything ? QString() : stored_as.value(text, text),
                                                literally);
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
    arguments_.push_back({[field, taken = taken_as(caption)](bool literally) {
                              return containing(taken(field->text()), literally);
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
