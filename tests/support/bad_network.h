#pragma once

#include <QTemporaryDir>
#include <atomic>
#include <list>
#include <mutex>
#include <thread>

// Stands between a desk and the tests' PostgreSQL server, on a socket in a folder of its own, and
// fails as a network does.
class BadNetwork {
public:
    enum class Fault {
        answer_lost,       // The server acts and answers; the desk finds its line cut instead.
        answer_withheld,   // The same, but the line stays open and silent.
        request_lost,      // The desk's line is cut, and the server goes on waiting for it.
        request_withheld,  // The server never hears it, and the desk waits on a line open and silent.
    };
    enum class Then { back_at_once, stays_down };

    explicit BadNetwork(const QString& location);
    ~BadNetwork();

    // The same database, by way of this network.
    const QString& location() const { return location_; }
    // Strikes once, at the next request that holds `words`, or at the `nth` of them.
    void fail_at(const QByteArray& words, Fault fault, Then then = Then::back_at_once, int nth = 1);
    // Whether the fault asked for last has struck.
    bool has_struck();
    void come_back() { down_ = false; }

private:
    struct Line {
        int desk, server;  // -1 once closed.
        bool struck = false;
    };

    void relay();
    void pass_request(Line& line);
    void pass_answer(Line& line);

    QTemporaryDir folder_{"/tmp/office-network.XXXXXX"};
    QString location_, server_folder_;
    int listener_;
    std::list<Line> lines_;
    std::atomic<bool> down_ = false, ending_ = false;
    std::mutex mutex_;  // For the next three.
    QByteArray words_;
    int passing_ = 0;  // How many requests that hold them pass before it strikes.
    Fault fault_{};
    Then then_{};
    std::thread thread_;
};
