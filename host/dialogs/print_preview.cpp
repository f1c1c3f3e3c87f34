/*
 * Shows the rows of a DataWindow as pages on screen and puts the same pages on paper or into a
 * PDF. The opener passes the DataWindow as the window's parameter, and open() keeps only a pointer
 * to it. Preview, printing and export all end in print_to(), which draws those rows on whichever
 * paged device it gets. One QPrinter serves the preview, the page setup and the print dialog, so a
 * page setting made in one holds in the others.
 */
#include <QBuffer>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "host/dialogs/dialogs.h"
#include "host/templates/basic_windows.h"
#include "runtime/desktop/files.h"
#include "runtime/view/printout.h"

namespace {

class w_printview : public w_main {
public:
    w_printview() : w_main("打印预览", Kind::response) {
        printer_->setPageSize(QPageSize(QPageSize::A4));
        printer_->setPageMargins({12, 12, 12, 12}, QPageLayout::Millimeter);
        body.setContentsMargins({});
        body.addWidget(&preview_);
        prefer_size(1000, 720);

        add_action("wtb_print", "打印", [this] { print_on_paper(); });
        add_action("export", "存为 PDF", [this] { save_as_pdf(); });
        add_action("pagesetup", "页面设置", [this] {
            const Idle idle;
            if (QPageSetupDialog(printer_.get(), this).exec()) preview_.updatePreview();
        });
        ivo_toolbar.of_addseparator();
        add_action("previous", "上一页", [this] { turn_pages(-1); });
        add_action("next", "下一页", [this] { turn_pages(1); });
        add_action("zoomin", "放大", [this] { preview_.zoomIn(1.2); });
        add_action("zoomout", "缩小", [this] { preview_.zoomOut(1.2); });
        ivo_toolbar.of_addseparator();
        ivo_toolbar.of_add("wtb_close", "关闭", "ue_close");

        auto* position = new QLabel;
        position->setIndent(16);
        ivo_toolbar.addWidget(position);
        connect(&preview_, &QPrintPreviewWidget::previewChanged, this, [=, this] {
            position->setText(
                QString("第 %1 页，共 %2 页").arg(preview_.currentPage()).arg(preview_.pageCount()));
        });
        // The widget emits this whenever it builds its pages anew, as after updatePreview(). What
        // is drawn on the printer then is kept for the screen and does not go to paper.
        connect(&preview_, &QPrintPreviewWidget::paintRequested, this,
                [this] { run_script([&] { print_to(*printer_); }); });
    }

    // The preview draws on the printer, so it has to go first.
    ~w_printview() override { delete &preview_; }

private:
    void open() override {
        rows_ = parameter<DataWindow*>();
        if (!rows_) return void(close());
        // The nearest title wins: the walk starts at the rows themselves and climbs through the
        // parents until one has a window title. With none on the way, the title stays empty.
        for (const QWidget* widget = rows_; widget && title_.isEmpty(); widget = widget->parentWidget())
            title_ = widget->windowTitle();
        printer_->setPageOrientation(prefers_landscape(*rows_) ? QPageLayout::Landscape
                                                               : QPageLayout::Portrait);
        preview_.setZoomMode(QPrintPreviewWidget::FitToWidth);
    }

    void add_action(const QString& picture_name, const QString& caption, std::function<void()> action) {
        declare(caption, std::move(action));
        ivo_toolbar.of_add(picture_name, caption, caption);
    }

    // The preview itself announces a new page only when it is scrolled to.
    void turn_pages(int count) {
        // The widget ignores a number outside 1 to pageCount(): on page 1, a step of -1 asks for
        // page 0 and nothing moves.
        preview_.setCurrentPage(preview_.currentPage() + count);
        Q_EMIT preview_.previewChanged();
    }

    void print_to(QPagedPaintDevice& device) const {
        const Busy busy;
        print(*rows_, title_, device);
    }

    void print_on_paper() {
        const Idle idle;
        QPrintDialog dialog(printer_.get(), this);
        // print_to() draws all the rows and takes no range, so the dialog must not offer one.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        // 打印为文件 names the file in Qt's own dialog, which refuses the books' own files.
        if (dialog.exec()) print_to(*printer_);
    }

    void save_as_pdf() {
        const QString path = choose_file_to_save("存为 PDF", "PDF 文件 (*.pdf)", "pdf");
        if (path.isEmpty()) return;
        // Built in memory first, so an exception while drawing leaves the chosen file untouched.
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&bytes);
        pdf.setPageLayout(printer_->pageLayout());
        print_to(pdf);
        report(write_whole_file(path, bytes.data(), "不能存为 PDF"), {"提示!", "导出失败!"},
               {"提示!", "已保存到 " + path});
    }

    // Declared before preview_, whose initializer already needs the printer.
    std::unique_ptr<QPrinter> printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintPreviewWidget& preview_ = make<QPrintPreviewWidget>(printer_.get());
    const DataWindow* rows_ = nullptr;
    QString title_;
};

}  // namespace

void register_print_preview() {
    register_window<w_printview>("w_printview");
}

// The window holds only the address of this local, so open_window() must not return before the
// window is done with it.
void preview_stored(const QString& data_object, const Values& arguments) {
    DataWindow dw_print(data_object);
    dw_print.retrieve(arguments);
    open_window("w_printview", &dw_print);
}
