#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A desk of its own for typing real keys at the program: a display, a session bus, an input method in the
// mode asked for, and the program on its sample books with one window open. The keys go through the window
// system as a keyboard's would (xdotool); what they did is read from the books.
class TypingDesk {
public:
    enum class Method { none, fcitx5, ibus };
    enum class Mode { english, pinyin };

    TypingDesk(Method method, Mode mode, const QString& window);
    ~TypingDesk();

    // Types `keys` as xdotool names them, `delay` ms apart; how long that took.
    qint64 type(const QStringList& keys, int delay);
    // What `sql` finds in the books once it finds `wanted`, or five seconds after the last key; `after` tells
    // how long after the last key that was.
    QString wait_for(const QString& sql, const QString& wanted, qint64* after = nullptr) const;
    QString stored(const QString& sql) const;

private:
    void start_fcitx5(Mode mode);
    void start_ibus(Mode mode);

    QTemporaryDir home_;
    QProcessEnvironment env_;
    std::unique_ptr<QProcess> display_, bus_, method_, program_;
    QString books_;
    QElapsedTimer typed_;
};

// The keys that type `text`.
QStringList keys_of(const QString& text);
