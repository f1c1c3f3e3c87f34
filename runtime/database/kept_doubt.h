#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

// The desk's own disk keeps what it must know of an action whose commit is in doubt, so that a later start of
// the program on the same books can find out what became of it. Each running program has a file of its own in
// the folder, locked while it runs; a file whose program has ended, killed or closed, is taken over by the
// next start on the same books.
class KeptDoubt {
public:
    // Takes over the file that an ended program left for `books` in `folder`, if there is one.
    KeptDoubt(const QString& folder, const QString& books);
    ~KeptDoubt();
    KeptDoubt(const KeptDoubt&) = delete;
    KeptDoubt& operator=(const KeptDoubt&) = delete;

    // What the file taken over held.
    const std::optional<QJsonObject>& left() const { return left_; }
    // Takes over the file of a program on the same books that has ended since, while this one has nothing in
    // doubt and has taken over none: whether it has.
    bool take_left();
    // What the copies of the program that still run on the same books keep, each as left() would give it.
    std::vector<QJsonObject> others() const;
    // Another copy of the program that still runs, or has ended, on the same books has `token` in doubt, or
    // in a batch it was pressing, and this one has stored what it stores, by that same press: its file says
    // so, for the start that takes it up.
    void note_done_elsewhere(const QString& token) const;
    // On the disk once it returns, or throws Error. Its keys take the place of the same keys kept before.
    void keep(const QJsonObject& doubt);
    // Nothing is in doubt any more. Never throws.
    void clear();

private:
    bool append(const QByteArray& bytes);

    QString folder_, books_, path_;
    int file_ = -1;
    std::optional<QJsonObject> left_;
};
