#include "runtime/desktop/file_dialogs.h"

#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPointer>
#include <QSortFilterProxyModel>

#include "runtime/database/sqlite_file.h"
#include "runtime/desktop/files.h"
#include "runtime/desktop/messages.h"
#include "runtime/desktop/script.h"

namespace {

class IconsByName : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }

    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot()) return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }

    QString type(const QFileInfo& info) const override {
        if (info.isRoot()) return "驱动器";
        if (info.isDir()) return "文件夹";
        const QList<QMimeType> named = QMimeDatabase().mimeTypesForFileName(info.fileName());
        if (!named.isEmpty()) return named.first().comment();
        return info.suffix().isEmpty() ? QString("文件") : info.suffix() + " 文件";
    }
};

class WithoutTheBooks : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        return !files || open_books_file(files->filePath(files->index(row, 0, parent))).isEmpty();
    }
};

IconsByName& icons_by_name() {
    static IconsByName icons;
    return icons;
}

constexpr auto kept_off = "kept off the books";

bool completes_file_names(const QLineEdit& field) {
    return field.completer() && qobject_cast<QFileSystemModel*>(field.completer()->model());
}

// Qt's print dialog opens the file named for 打印到文件 for writing, and asks whether to overwrite one that
// is there, as soon as it is accepted: the books' own file, or their log, is refused before that, by name,
// and the clerk stays in the field to name another.
bool names_no_books_file(QDialog& dialog) {
    for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
        if (!field->isEnabled() || !completes_file_names(*field)) continue;
        const Outcome usable = may_use_file(field->text().trimmed(), "不能打印到这个文件");
        if (usable) continue;
        report(usable, {});
        after_keys_typed_ahead([field = QPointer(field)] {
            if (!field) return;
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
        });
        return false;
    }
    return true;
}

void keep_print_off_the_books(QDialog& dialog) {
    if (dialog.property(kept_off).toBool()) return;
    dialog.setProperty(kept_off, true);
    for (auto* buttons : dialog.findChildren<QDialogButtonBox*>()) {
        if (!QObject::disconnect(buttons, SIGNAL(accepted()), &dialog, nullptr)) continue;
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog] {
            run_script([&] {
                if (names_no_books_file(dialog)) dialog.accept();
            });
        });
    }
}

class EveryFileDialog : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Polish) return false;
        if (auto* dialog = qobject_cast<QFileDialog*>(watched)) keep_off_the_books(*dialog);
        // Known by its class name, which keeps printing out of what every window needs.
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->inherits("QPrintDialog"))
            keep_print_off_the_books(*dialog);
        // A field that completes file names, as 打印为文件's, lists each folder that the clerk types.
        if (auto* field = qobject_cast<QLineEdit*>(watched); field && completes_file_names(*field))
            qobject_cast<QFileSystemModel*>(field->completer()->model())->setIconProvider(&icons_by_name());
        return false;
    }
};

}  // namespace

void keep_off_the_books(QFileDialog& dialog) {
    if (dialog.property(kept_off).toBool()) return;
    dialog.setProperty(kept_off, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons_by_name());
    dialog.setProxyModel(new WithoutTheBooks(&dialog));
}

void keep_every_file_dialog_off_the_books() {
    // The desktop's own dialogs, as GTK's, sniff every file they list and cannot be told otherwise.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    qApp->installEventFilter(new EveryFileDialog(qApp));
}
