/*
 * Sets up language, fonts and colours in steps whose order matters. The locale comes first, before
 * any thread reads it, and the font search then runs on a thread of its own while the application
 * is made. apply() needs the application to exist, and load_font() comes after it, since it
 * measures with the font set there and first waits for the search through `font_search`.
 */
#include "runtime/desktop/theme.h"

#include <fontconfig/fontconfig.h>

#include <clocale>

#include <QApplication>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QPalette>
#include <QTranslator>
#include <future>

namespace {

// Of rules that match equally closely, the later one wins. So a focused button keeps its focus
// colour under the pointer, and the rule for disabled buttons has to stay below the others.
// `#home` matches the object name of a widget, which is styled together with the tabs.
constexpr auto style_sheet = R"(
    QGroupBox { border: 1px solid #d5dbe4; border-radius: 6px; margin-top: 0.7em; padding-top: 0.4em; }
    QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; color: #800000; }
    QToolBar { background: white; border: none; border-bottom: 1px solid #dde2e9; padding: 4px 6px; spacing: 2px; }
    QToolBar::separator { background: #dde2e9; width: 1px; margin: 5px 6px; }
    QToolBar > QToolButton { border: none; border-radius: 4px; padding: 4px 6px; }
    QToolBar > QToolButton:hover, QToolBar > QToolButton:focus { background: #e3ecf7; }
    QToolBar > QToolButton:pressed { background: #cddcf0; }
    QPushButton { background: white; border: 1px solid #c3cbd7; border-radius: 4px; padding: 4px 14px; outline: none; }
    QPushButton:hover { background: #eef3fa; }
    QPushButton:focus, QPushButton:default { border-color: #2563a8; }
    QPushButton:focus, QPushButton:pressed { background: #e3ecf7; }
    QCheckBox { padding: 1px 3px; border: 1px solid transparent; border-radius: 3px; }
    QCheckBox:focus { background: #e3ecf7; border-color: #2563a8; }
    QPushButton:disabled { background: #f4f6f9; border-color: #dde2e9; color: #a0a8b4; }
    QTabWidget::pane { border: none; border-top: 1px solid #dde2e9; }
    QTabBar::tab, #home { padding: 6px 14px; border: none; border-bottom: 2px solid transparent; color: #5b6676; }
    QTabBar::tab:selected, #home:checked { background: white; color: #2563a8; border-bottom-color: #2563a8; }
    #home { margin-top: 2px; }
    QTabBar::tab:selected:focus { background: #e3ecf7; }
    QTabBar::tab:hover:!selected, #home:hover:!checked { background: #e9eef5; }
    QFrame#calendar { border: 1px solid #8b96a6; }
    QListView::item, QTreeView::item { padding: 3px 4px; }
    QStatusBar { border-top: 1px solid #dde2e9; }
    QStatusBar::item { border: none; }
    QStatusBar QLabel { color: #5b6676; padding: 0 8px; }
)";

// Kept outside the function that starts the search, because the destructor of a future from
// std::async waits for its thread: a local one would make begin_font_search() as slow as the
// search itself.
std::future<void> font_search;

}  // namespace

void theme::set_locale() {
    // Qt sets the C library's locale from the environment when the application is made. Done here first, that
    // writes the same values again, and nothing changes under threads that are already reading numbers.
    setlocale(LC_ALL, "");
    // Governs QLocale objects made without naming a locale; the call above governs the C library's
    // functions.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

void theme::begin_font_search() {
    // Qt asks the same of fontconfig when it first draws a letter, and is then answered at once.
    font_search = std::async(std::launch::async, [] { FcInit(); });
}

void theme::apply() {
    // Owned by the application, since an installed translator must live as long as it is in use.
    // If the file cannot be loaded, Qt's own dialogs keep their built-in English words.
    auto* words = new QTranslator(qApp);
    if (words->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(words);

    // Fusion draws its controls from the palette, so the colours set below take effect on any
    // desktop.
    QApplication::setStyle("Fusion");
    QApplication::setFont(QFont("Noto Sans CJK SC", 10));
    // The two colours are those of buttons and of windows; Qt derives the remaining shades from
    // them.
    QPalette palette(window, window);
    for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        palette.setColor(role, text);
        // Must follow the line above, which sets the colour for all states, the disabled one
        // included; the other way round the grey would be lost.
        palette.setColor(QPalette::Disabled, role, QColor(160, 168, 180));
    }
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    QApplication::setPalette(palette);
    qApp->setStyleSheet(style_sheet);
}

void theme::load_font() {
    // get() waits for the search and leaves the future invalid, so a second call, or one without a
    // search begun, passes straight on.
    if (font_search.valid()) font_search.get();
    // Chinese and Latin letters each have their font file.
    QFontMetrics(QApplication::font()).horizontalAdvance("运输 A1");
}
