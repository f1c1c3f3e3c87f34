#pragma once

#include <QTimer>

#include "runtime/desktop/script.h"

namespace cost {

// Once started, tells its object at every interval.
class u_timer : public QTimer {
public:
    u_timer() {
        callOnTimeout(this, [this] { run_script([this] { timer(); }); });
    }

    std::function<void()> object;

protected:
    virtual void timer() {
        if (object) object();
    }
};

}  // namespace cost
