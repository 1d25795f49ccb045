#pragma once

// The preview panel of the printouts dialog (FRM_Preview): the report viewer ppViewer with a
// button row for printing, zoom, paging and page margins. Created on the first visit to the
// preview tab and kept; the report in it belongs to the dialog's current report form.
//
// The page-margin dialog (FRM_OppsettUtskrift) changes the margins of the report now in the
// viewer only; the next run starts again from the report's own margins.

#include "platform/ui/Malform.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QToolButton;
class Report;
class ReportViewer;

// The PDF author and title every written PDF gets.
inline constexpr const char* kPdfForfatter = "Orv Skole";
inline constexpr const char* kPdfTittel = "Export to PDF!";

// The file a PDF of a report is offered as: the report's title and what it was run for (the
// pupil, class or group), as a name every file system takes ("Karakterprotokoll 10A.pdf");
// "rapport.pdf" when both are empty.
QString PdfFilnavn(const QString& tittel, const QString& utvalg);

// Opens a written PDF in the user's PDF viewer and tells where it was written ("Lagret som
// …"), and that no program could open it when none did. Tests replace the opener, which
// answers whether it opened the file (an empty function restores the system's).
void AapnePdf(const QString& fil);
void SettPdfAapner(std::function<bool(const QString&)> aapner);

class TFRM_OppsettUtskrift : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_OppsettUtskrift(QWidget* parent = nullptr);

    // Writes the report's margins into the boxes, asks, and unless cancelled takes the typed
    // margins (a box that holds no number keeps its margin). True when the margins were taken.
    bool EndreMarger(Report& rapport);

    bool Avbrutt = false;
    QLineEdit* mskMargVenstre = nullptr;
    QLineEdit* mskMargHoyre = nullptr;
    QLineEdit* mskMargTopp = nullptr;
    QLineEdit* mskMargBunn = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAvbryt = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* lagFelt(const char* navn);
};

class TFRM_Preview : public QWidget {
    Q_OBJECT
public:
    explicit TFRM_Preview(QWidget* parent = nullptr);

    // Shows `rapport` (generated now) from its first page; nullptr empties the viewer.
    void VisRapport(Report* rapport);
    // The PDF file printing from the preview offers (in the documents folder).
    void SettPdfNavn(const QString& fil) { m_pdfNavn = fil; }
    void SettSprak(Malform malform);

    ReportViewer* ppViewer = nullptr;
    QWidget* pnlKnapperad = nullptr;
    QToolButton* btnPreview = nullptr;
    QToolButton* btnPreviewWhole = nullptr;
    QToolButton* spbPreviewFirst = nullptr;
    QToolButton* spbPreviewPrior = nullptr;
    QToolButton* spbPreviewNext = nullptr;
    QToolButton* spbPreviewLast = nullptr;
    QToolButton* btnPreviewWidth = nullptr;
    QToolButton* btnPreview100Percent = nullptr;
    QToolButton* btnSideoppsett = nullptr;
    QLineEdit* mskPreviewPercentage = nullptr;
    QLineEdit* mskPreviewPage = nullptr;

    // The page-margin dialog, made on first use.
    TFRM_OppsettUtskrift* FRM_OppsettUtskrift() const { return m_oppsett; }

protected:
    bool eventFilter(QObject* objekt, QEvent* hendelse) override;

private:
    QToolButton* lagKnapp(const char* navn, const QString& hint, bool toggle = false);
    void byggKnapperad();
    void zoom(QToolButton* knapp);
    void visZoom();
    void visSide();
    void bla(const std::function<void()>& flytt);
    void skrevetZoom();
    void skrevetSide();
    void SkrivUt();
    void Sideoppsett();

    TFRM_OppsettUtskrift* m_oppsett = nullptr;
    QString m_pdfNavn = QStringLiteral("rapport.pdf");
};
