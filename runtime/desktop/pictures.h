#pragma once

#include <QIcon>

// The icon that stands for a picture name of a window or a data object ("pics\\wtb_del.bmp", "Save!").
// Only the bare name counts, in any case. An unknown name gives a null icon.
QIcon picture(const QString& name);

// For a message box: "information", "error", "warning" or "question".
QIcon message_picture(const QString& kind);
