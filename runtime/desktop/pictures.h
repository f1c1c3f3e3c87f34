#pragma once

#include <QIcon>

// The icon that stands for a picture name of a window or a data object ("pics\\wtb_del.bmp", "Save!").
// Only the bare name counts, in any case. An unknown name gives a null icon.
QIcon picture(const QString& name);

// The icon of a button that fires `event`: one icon for each act throughout the program, and the picture
// for the rest.
QIcon act_picture(const QString& event, const QString& picture_name);

// For a message box: "information", "error", "warning" or "question".
QIcon message_picture(const QString& kind);
