#pragma once

// Sends generated pages to a printer or a PDF file.

#include <QPrinter>
#include <QString>

class QPagedPaintDevice;
class QWidget;
class ReportDocument;

namespace ReportOutput {

// Paints pages `from` to `to` (1-based, 0 = all) on a device whose page layout has been set
// to the document's paper; false when the device can't be painted on.
bool paint(const ReportDocument& document, QPagedPaintDevice& device, int from = 0, int to = 0);

// The sides the printer is set to for the document: long-edge two-sided for a two-sided report,
// else one-sided (a job before it may have left two-sided on). A PDF ignores it.
QPrinter::DuplexMode duplexFor(const ReportDocument& document);

// Prints on `printer` as it is set up (page range from the printer, all pages when none); a
// PDF file set on the printer is written as writePdf writes one. On failure `error` gets a
// Norwegian message.
bool print(const ReportDocument& document, QPrinter& printer, QString* error = nullptr);

// Shows the print dialog (through the dialog gate, so tests can answer it) and prints when it
// is accepted. False when cancelled (`error` left empty) or when printing failed.
bool printWithDialog(const ReportDocument& document, QPrinter& printer, QWidget* parent = nullptr,
                     QString* error = nullptr);

// Writes a PDF with the given author and title. The file is written beside the target and
// moved into place only when complete, so a failure leaves any earlier file as it was and no
// part-written one. On failure `error` gets a Norwegian message.
bool writePdf(const ReportDocument& document, const QString& path, const QString& author,
              const QString& title, QString* error = nullptr);

} // namespace ReportOutput
