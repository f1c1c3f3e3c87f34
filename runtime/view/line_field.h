#pragma once

#include <QLineEdit>

// A line of text from which Qt::WA_InputMethodEnabled really keeps the input method out. QLineEdit tells
// the input method that it may compose whenever it is not read-only, and so in a field for a number or a
// date pinyin would still turn letters into candidates and a leading '.' into '。'.
class LineField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
        if (query == Qt::ImEnabled && !testAttribute(Qt::WA_InputMethodEnabled)) return false;
        return QLineEdit::inputMethodQuery(query);
    }
};
