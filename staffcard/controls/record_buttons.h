#pragma once

#include "host/controls/controls.h"
#include "runtime/desktop/pictures.h"
#include "runtime/window/window.h"

// The four buttons for keeping records, as one control. The window that places it says what they do.
class n_public_oper : public QWidget {
public:
    n_public_oper() { setLayout(side_by_side({&cb_refresh, &cb_new, &cb_edit, &cb_del})); }

    uo_supperbutton cb_refresh{picture("OutputSkip!"), "刷新(&R)"};
    uo_supperbutton cb_new{picture("ExecuteSQL5!"), "新增(&N)"};
    uo_supperbutton cb_edit{picture("Custom082!"), "编辑(&E)"};
    uo_supperbutton cb_del{picture("Custom009!"), "删除(&D)"};
};
