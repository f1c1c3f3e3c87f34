#pragma once

#include <QColor>

namespace theme {

inline const QColor accent{37, 99, 168};
inline const QColor window{244, 246, 249};
inline const QColor text{31, 41, 55};
inline const QColor quiet_text{91, 102, 118};
inline const QColor rule{221, 226, 233};
inline const QColor heading{233, 238, 245};
inline const QColor stripe{249, 250, 252};
inline const QColor current_row{255, 213, 141};
// In a grid that is typed into, the cells that cannot be.
inline const QColor locked{238, 241, 246};
inline const QColor locked_in_current_row{236, 222, 199};

// Chinese numbers and dates for every thread: so it comes before the first of them starts.
void set_locale();

// Reading the machine's font configuration is slow, and can begin on another core before the application
// exists.
void begin_font_search();

// Gives the application its look, its Chinese font, and Chinese words in Qt's own dialogs. Chinese numbers
// and dates come from set_locale(), before the application is made.
void apply();

// Loads the font that every window draws with.
void load_font();

}  // namespace theme
