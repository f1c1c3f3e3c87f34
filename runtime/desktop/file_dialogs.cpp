#include "runtime/desktop/file_dialogs.h"

#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QSortFilterProxyModel>

#include "runtime/database/sqlite_file.h"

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

class EveryFileDialog : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Polish) return false;
        if (auto* dialog = qobject_cast<QFileDialog*>(watched)) keep_off_the_books(*dialog);
        // A field that completes file names, as 打印为文件's, lists each folder that the clerk types.
        if (auto* field = qobject_cast<QLineEdit*>(watched); field && field->completer())
            if (auto* files = qobject_cast<QFileSystemModel*>(field->completer()->model()))
                files->setIconProvider(&icons_by_name());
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
