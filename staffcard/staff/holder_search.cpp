#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

#include "host/session/session.h"
#include "host/templates/basic_windows.h"
#include "runtime/value/text.h"
#include "runtime/window/opening.h"
#include "staffcard/windows.h"

namespace staffcard {
namespace {

// Asks for either the beginning of a holder's id or a part of the name; only the field that is enabled
// counts. Its close value is a condition on `userid` or `username`; cancelled, it gives none.
class w_response_userid_bak121006 : public w_response {
public:
    w_response_userid_bak121006()
        : w_response("用户信息查询"), sle_userid(make<QLineEdit>()), sle_username(make<QLineEdit>()) {
        auto* fields = new QFormLayout;
        add_field(*fields, "用户编号(F2):", Qt::Key_F2, sle_userid);
        add_field(*fields, "用户姓名(F3):", Qt::Key_F3, sle_username);
        body.addWidget(framed("查询条件", fields));
        set_default_button(add_button("确定(Ent)", [this] { search(); }), Reach::any_field);
        buttons.addWidget(&make_close_button("取消(Esc)"));
        switch_to(sle_userid);
        prefer_size(400, 0);
    }

private:
    void add_field(QFormLayout& fields, const QString& caption, Qt::Key key, QLineEdit& field) {
        fields.addRow(caption, &field);
        fields.labelForField(&field)->installEventFilter(this);
        field.installEventFilter(this);
        connect(new QShortcut(key, this), &QShortcut::activated, this, [this, &field] { switch_to(field); });
    }

    // A disabled field takes no clicks itself.
    bool eventFilter(QObject* control, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* label = qobject_cast<QLabel*>(control);
            switch_to(*static_cast<QWidget*>(label ? label->buddy() : control));
        }
        return false;
    }

    void switch_to(QWidget& chosen) {
        for (QLineEdit* field : {&sle_userid, &sle_username}) field->setEnabled(field == &chosen);
        chosen.setFocus();
    }

    void search() {
        const bool by_id = sle_userid.isEnabled();
        QLineEdit& field = by_id ? sle_userid : sle_username;
        if (field.text().trimmed().isEmpty()) {
            tell(gvar.gs_appname, by_id ? "请输入查询用户编号!" : "请输入查询用户姓名!");
            return field.setFocus();
        }
        // A number typed in full-width finds the holder whose number is stored in half-width.
        close_with(QString(by_id ? "userid like " + quoted(code_text(field.text()) + '%')
                                 : "username like " + quoted('%' + typed_text(field.text()) + '%')));
    }

    QLineEdit& sle_userid;
    QLineEdit& sle_username;
};

}  // namespace

void register_holder_search() {
    register_window<w_response_userid_bak121006>("w_response_userid_bak121006");
}

}  // namespace staffcard
