#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/app.h"
#include "runtime/datawindow/catalog.h"
#include "runtime/desktop/file_dialogs.h"
#include "runtime/desktop/keys_ahead.h"
#include "runtime/desktop/theme.h"

namespace {

// Without a display, Qt remarks on everything that a window manager would have done.
void pass_on_real_warnings(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (!text.contains("This plugin does not support")) fprintf(stderr, "%s\n", qPrintable(text));
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests never see the developer's own settings or data.
    const QTemporaryDir home;
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        qputenv(folder, home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(pass_on_real_warnings);

    theme::set_locale();
    QApplication application(argc, argv);
    theme::apply();
    keep_every_file_dialog_off_the_books();
    register_everything();
    register_data_objects(":/tests");
    // The keys that tests type ahead reach the windows as the window system's would: a moment later, to the
    // window that it was sent to, which a dialog shown meanwhile blocks.
    keys_ahead::hand = [](QWindow& window, QKeyCombination key) {
        QTimer::singleShot(0, &window, [window = &window, key] {
            QTest::keyClick(window, key.key(), key.keyboardModifiers());
        });
    };
    return RUN_ALL_TESTS();
}
