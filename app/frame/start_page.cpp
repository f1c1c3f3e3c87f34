/*
 * Turns the menu groups into cards of buttons and reports a click through the `open` callback. The
 * cards are made once, in the constructor, and placed by hand at each resize, as the page has no
 * layout. The buttons refer to the caller's entries, so the groups must outlive the page.
 */
#include "app/frame/start_page.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "host/session/session.h"

namespace {

// The selectors match the object names set in card_of and the constructor; change both together.
constexpr auto page_style = R"(
    #card { background: white; border: 1px solid #dde2e9; border-radius: 8px; }
    #card QLabel { color: #2563a8; font-size: 12pt; font-weight: 600; padding: 2px 5px; }
    #card QPushButton { border: none; text-align: left; padding: 3px 8px; }
    #company { font-size: 17pt; font-weight: 600; }
)";

constexpr int margin = 20;
constexpr int gap = 12;

QWidget* card_of(const MenuGroup& group, const std::function<void(const MenuEntry&)>& open) {
    auto* card = new QFrame;
    card->setObjectName("card");
    auto* entries = new QVBoxLayout(card);
    entries->setContentsMargins(6, 6, 6, 6);
    entries->setSpacing(0);
    // "订单调度(&Y)" becomes "订单调度".
    entries->addWidget(plain_label(group.caption.section('(', 0, 0)));
    for (const MenuEntry& entry : group.entries) {
        if (entry.caption.isEmpty()) {
            entries->addSpacing(8);
            continue;
        }
        auto* button = new QPushButton(entry.caption);
        // Outside a dialog this is off by default; with it, Enter presses the focused button.
        button->setAutoDefault(true);
        // Copies `open` but keeps a reference to the entry in the group, not to a loop copy.
        QObject::connect(button, &QPushButton::clicked, card, [open, &entry] { open(entry); });
        entries->addWidget(button);
    }
    return card;
}

}  // namespace

QLabel* plain_label(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

StartPage::StartPage(const std::vector<MenuGroup>& groups, const std::function<void(const MenuEntry&)>& open)
    : company_(plain_label({})) {
    auto* page = new QWidget;
    page->setStyleSheet(page_style);
    company_->setObjectName("company");
    company_->setParent(page);
    for (const MenuGroup& group : groups) cards_.emplace_back(card_of(group, open))->setParent(page);
    setFrameShape(QFrame::NoFrame);
    setWidget(page);
    show_company();
}

void StartPage::show_company() {
    company_->setText(gs_company.isEmpty() ? gvar.gs_appname : gs_company);
}

// Each card goes under the column that is shortest so far.
void StartPage::arrange_cards() {
    int widest = 0;
    for (const QWidget* card : cards_) widest = std::max(widest, card->sizeHint().width());
    const int room = std::max(widest, viewport()->width() - 2 * margin);
    // n columns need only n - 1 gaps, hence room + gap. With widest 200 and a viewport of 900,
    // room is 860, 872 / 212 gives 4 columns, pitch is 218 and a card is 206 wide.
    const int columns = std::min((room + gap) / (widest + gap), int(cards_.size()));
    const int pitch = (room + gap) / columns;

    company_->setGeometry(margin, gap, room, company_->sizeHint().height());
    std::vector<int> ends(columns, company_->geometry().bottom() + gap);
    for (QWidget* card : cards_) {
        // A tie goes to the leftmost column, so the first cards run from left to right in menu
        // order.
        const auto end = std::ranges::min_element(ends);
        card->setGeometry(margin + int(end - ends.begin()) * pitch, *end, pitch - gap,
                          card->sizeHint().height());
        *end += card->height() + gap;
    }
    widget()->resize(room + 2 * margin, std::ranges::max(ends));
}

void StartPage::resizeEvent(QResizeEvent* event) {
    // Done first, so that the base class sees the page's new size.
    arrange_cards();
    QScrollArea::resizeEvent(event);
}
