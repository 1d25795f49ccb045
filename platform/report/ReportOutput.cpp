/*
 * Draws a document's pages on a paged device, for a printer or for a PDF file. Both printing
 * functions set the printer up from the document and then share one routine, which hands a PDF
 * chosen on the printer to the same code as a direct PDF export. Whatever gets drawn goes through
 * the page loop in paint(), after the device has been given the document's paper. Results come
 * back as a bool, with the reason in an optional error string.
 */
#include "platform/report/ReportOutput.h"

#include "platform/report/ReportEngine.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

namespace {

// The size is given as in portrait and the orientation turns it: 210 x 297 mm in a horizontal
// document becomes 297 mm wide. The margins are zero because items are placed from the paper's
// corner.
QPageLayout layoutOf(const ReportDocument& document) {
    return QPageLayout(QPageSize(document.paperSize(), QPageSize::Millimeter),
                       document.orientation() == Qt::Horizontal ? QPageLayout::Landscape
                                                                : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QString xmlEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

// Author and title in the document's XMP metadata, where PDF viewers show them.
QByteArray xmpMetadata(const QString& author, const QString& title) {
    const QString xmp = QStringLiteral(
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
        "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%2</rdf:li></rdf:Alt></dc:title>\n"
        "<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n"
        "</rdf:Description>\n"
        "</rdf:RDF>\n"
        "</x:xmpmeta>\n"
        "<?xpacket end='w'?>");
    // One arg() call fills in both values, so a "%2" typed in an author's name stays as it is.
    // Without the escaping, an "&" in a title would break the XML.
    return xmp.arg(xmlEscaped(author), xmlEscaped(title)).toUtf8();
}

} // namespace

namespace ReportOutput {

bool paint(const ReportDocument& document, QPagedPaintDevice& device, int from, int to) {
    const int count = document.pageCount();
    // Zero leaves that end open: in a 10-page document, from 3 and to 0 paints pages 3 to 10, and
    // to 99 is cut to 10.
    const int first = from > 0 ? from : 1;
    const int last = to > 0 ? std::min(to, count) : count;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // At 600 dots per inch this gives about 23.6 pixels per millimetre.
    const double pixelsPerMm = device.logicalDpiX() / 25.4;
    for (int page = first; page <= last; ++page) {
        // The device already stands on its first page, so newPage() comes only between pages; one
        // more call would add a blank page in front.
        if (page > first && !device.newPage()) {
            painter.end();
            return false;
        }
        document.page(page - 1).paint(painter, pixelsPerMm);
    }
    return painter.end();
}

namespace {

// The printer takes the document's paper, orientation and sides; the print dialog shows them.
void prepare(const ReportDocument& document, QPrinter& printer) {
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(document));
    printer.setDuplex(duplexFor(document));
}

// Pages `from` to `to` (0 = all) as a PDF through a QSaveFile (see writePdf).
bool writePdfPages(const ReportDocument& document, const QString& path, const QString& author,
                   const QString& title, int from, int to, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(fileWriteFailure(path, file.errorString()));
    bool painted = false;
    {
        // The block ends the writer's life before the file it writes to is committed or cancelled.
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(author);
        writer.setDocumentXmpMetadata(xmpMetadata(author, title));
        writer.setResolution(600);
        writer.setPageLayout(layoutOf(document));
        painted = paint(document, writer, from, to);
    }
    // A write that failed while the pages were drawn (a full disk) is the file's failure.
    if (!painted && file.error() == QFileDevice::NoError) {
        // The file has no error to report here, so the message blames the drawing instead of
        // quoting errorString().
        file.cancelWriting();
        if (error)
            *error = QStringLiteral("Kan ikke skrive PDF-filen %1: sidene kunne ikke tegnes")
                         .arg(QDir::toNativeSeparators(path));
        return false;
    }
    // Commits only after all the pages were painted. Without a commit, QSaveFile drops its
    // temporary file and leaves the target alone.
    if (!painted || !commitWhole(file))
        return fail(fileWriteFailure(path, file.errorString()));
    return true;
}

// A PDF file chosen in the print dialog is written as writePdf writes one: whole or not at
// all, a failure told with its reason.
bool printPrepared(const ReportDocument& document, QPrinter& printer, QString* error) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return writePdfPages(document, printer.outputFileName(), printer.creator(),
                             printer.docName(), printer.fromPage(), printer.toPage(), error);
    if (paint(document, printer, printer.fromPage(), printer.toPage()))
        return true;
    if (error) {
        *error = QStringLiteral("Kan ikke skrive ut til %1.")
                     .arg(printer.outputFileName().isEmpty()
                              ? printer.printerName()
                              : QDir::toNativeSeparators(printer.outputFileName()));
    }
    return false;
}

} // namespace

QPrinter::DuplexMode duplexFor(const ReportDocument& document) {
    return document.twoSided() ? QPrinter::DuplexLongSide : QPrinter::DuplexNone;
}

bool print(const ReportDocument& document, QPrinter& printer, QString* error) {
    // An empty document counts as printed, and the printer's settings stay untouched.
    if (document.pageCount() == 0)
        return true;
    prepare(document, printer);
    return printPrepared(document, printer, error);
}

bool printWithDialog(const ReportDocument& document, QPrinter& printer, QWidget* parent,
                     QString* error) {
    if (error)
        error->clear();
    // Done before the dialog opens, so that it starts from the document's settings. After it,
    // printPrepared() is called and not print(), which would run prepare() again and overwrite the
    // user's choices.
    prepare(document, printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgSkrivUt"));
    dialog.setMinMax(1, std::max(1, document.pageCount()));
    if (Dialogs::execModal(dialog) != QDialog::Accepted)
        return false;
    // What the user chose in the dialog (another printer, one side after all) holds.
    return document.pageCount() == 0 || printPrepared(document, printer, error);
}

bool writePdf(const ReportDocument& document, const QString& path, const QString& author,
              const QString& title, QString* error) {
    return writePdfPages(document, path, author, title, 0, 0, error);
}

} // namespace ReportOutput
