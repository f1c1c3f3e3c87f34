#pragma once

#include <QString>

// What a text looks like, by Unicode's own data, for the checks that keep names and codes apart: its
// compatibility forms, widths and case folded away (NFKC_Casefold: Ｋ is K, the compatibility ideograph
// U+F9E1 is 李), and every character of another script as the character of ours that it looks like (the
// confusable skeleton of UTS #39: a Cyrillic А or a Greek Α is A, a Cyrillic К is K, a katakana ロ is 口).
//
// ASCII and Han characters stand for themselves. They are what a clerk types from his own keyboard and input
// method, and he tells them apart on the screen: K001 is not K01 nor KOO1, 浙A10001 not 浙A10007, 士 not 土,
// though the skeleton would take 0 for O, 1 for l and 士 for 土. A character of another script that looks
// like several of ours (Ukrainian І like I, l and 1) is taken for the letter of its own case where it is a
// letter, the digit where it is a digit.
QString look_of(const QString& text);
