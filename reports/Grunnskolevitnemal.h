#pragma once

// What the diplomas of compulsory school up to 2006-2007 read the same way: the pupils of the
// chosen class (or the one chosen pupil), their spring grades, the school row and the class
// teachers.

#include "reports/Dokumentmal.h"
#include "reports/RappSkjema.h"
#include "reports/Utvalg.h"

#include "core/shared/Navn.h"
#include "core/shared/UDataDef.h"

#include <QString>
#include <QVector>

namespace Grunnskolevitnemal {

struct Karakter {
    int felt = 0;
    QString verdi;
    QString merknad;
    QString fagBM;
    QString fagNN;
    int fagId = 0;
};

// The pupil year's spring grades in grade-field order.
QVector<Karakter> varkarakterer(int elevArId);

// The school row the diplomas read.
struct Skoledata {
    QString kommune;
    QString lov;
    QString rektor;
};
Skoledata lesSkole();

// The class teachers of a class joined by " og ".
QString klassestyrere(int klasseId);

// What the pupil-year rows of the diplomas hold.
struct Elevrad {
    int elevArId = 0;
    int klasseId = 0;
    QString etternavn;
    QString fornavn;
    QString fodselsnr;
    QString malform;
    QString merknad;
    int kontaktlerer = 0;
};

// Takes the template's closing remark caption ("Merknad:", a paragraph of its own at the end)
// out of `mal` and returns its text; "" (and `mal` as it was) when the template has none. The
// page prints the caption at its remark box: left in the template, it would stand where the
// text above it happens to end.
QString TaUtMerknadstittel(QString& mal);

// The pupils of the chosen class (or the one chosen pupil) of the current school who have not
// left, exempt from grades or not. "Kun en elev" ticked without a pupil prints the class.
QVector<Elevrad> lesElever(const Utvalg& u, bool fritatt);

// The template diplomas: each page is one page-high detail row of an in-memory table, every
// template merged for every pupil when the form is made, from a fresh copy of the template.
inline constexpr double kSidehoyde = 267.5;

// The fields of the page table: one row is one printed page.
// The page items below the template of a page that has signatures.
inline const QStringList kSignaturside{
    QStringLiteral("shpFodselsnr"), QStringLiteral("lblFodselsnr"), QStringLiteral("Fodselsnr"),
    QStringLiteral("shpMerknad"),   QStringLiteral("Merknad"),      QStringLiteral("StedDato"),
    QStringLiteral("linRektor"),    QStringLiteral("lblRektor"),    QStringLiteral("Rektor"),
    QStringLiteral("linLerer"),     QStringLiteral("LererTekst"),   QStringLiteral("Lerer"),
    QStringLiteral("Godkjent"),     QStringLiteral("SideAv")};

inline const QStringList kFelt{
    QStringLiteral("Side"),        QStringLiteral("Sidenr"),     QStringLiteral("Mal"),
    QStringLiteral("Fodselsnr"),   QStringLiteral("Merknad"),    QStringLiteral("StedDato"),
    QStringLiteral("Rektor"),      QStringLiteral("Lerer"),      QStringLiteral("LererTekst"),
    QStringLiteral("Godkjent"),    QStringLiteral("Orden"),      QStringLiteral("Atferd"),
    QStringLiteral("AtferdTekst"), QStringLiteral("SideAvTekst")};

// The base of the template diplomas: the page table and the items every page may show; each
// page shows the items its row has values for.
// The school year the selection was made for (the current one for a report run without it).
inline QString valgtSkoleAr(const Utvalg& u) {
    return u.skoleAr().isEmpty() ? AktivtSkoleAr : u.skoleAr();
}

class TMalvitnemal : public TRappSkjema {
public:
    TMalvitnemal(QWidget* eier, const Utvalg& u, double hoyreMarg)
        : TRappSkjema(eier, u), m_ar(valgtSkoleAr(u)) {
        m_sider = ReportTable(kFelt);
        Rapport.setMargins({20, 15, hoyreMarg, 0});
        // Every row is a page of its own.
        Rapport.addGroup(QStringLiteral("grSide"), QStringLiteral("Sidenr")).newPage = true;
        ReportBand* d = Rapport.detail();
        d->setHeight(kSidehoyde);
        d->setBeforeGenerate([this](ReportBand& b) { visSide(b); });
        auto* mal =
            d->addRichText(QStringLiteral("rtMal"), {0, 0, 180 - hoyreMarg + 10, 200}, QString());
        mal->setFont(QFont(QStringLiteral("Times New Roman"), 12));
        d->addShape(QStringLiteral("shpFodselsnr"), {125, 0, 55 - hoyreMarg + 10, 12});
        Ledetekst(d, QStringLiteral("lblFodselsnr"), {127, 1, 50, 5},
                  QStringLiteral("Fødselsnummer:"));
        d->addDataText(QStringLiteral("Fodselsnr"), {127, 6, 50, 5}, QStringLiteral("Fodselsnr"));
        d->addShape(QStringLiteral("shpMerknad"), {0, 205, 180 - hoyreMarg + 10, 20});
        auto* tittel = d->addText(QStringLiteral("lblMerknad"), {0, 199.5, 100, 5.5}, QString());
        tittel->setFont(QFont(QStringLiteral("Times New Roman"), 12, QFont::Bold));
        auto* merknad =
            d->addDataText(QStringLiteral("Merknad"), {2, 206, 176 - hoyreMarg + 10, 18},
                           QStringLiteral("Merknad"));
        merknad->setWordWrap(true);
        d->addDataText(QStringLiteral("StedDato"), {0, 230, 90, 5}, QStringLiteral("StedDato"));
        // The names sign above their rules: one line where the rule's own line stands, a long
        // name (two class teachers) wrapping upwards, up to three lines at its own size, each
        // clear of the rule.
        d->addLine(QStringLiteral("linRektor"), {0, 250, 70, 0});
        Ledetekst(d, QStringLiteral("lblRektor"), {0, 251, 70, 5}, QStringLiteral("Rektor"));
        d->addDataText(QStringLiteral("Rektor"), {0, 236.5, 70, 13}, QStringLiteral("Rektor"))
            ->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        d->addLine(QStringLiteral("linLerer"), {95, 250, 70, 0});
        d->addDataText(QStringLiteral("LererTekst"), {95, 251, 70, 5},
                       QStringLiteral("LererTekst"));
        d->addDataText(QStringLiteral("Lerer"), {95, 236.5, 70, 13}, QStringLiteral("Lerer"))
            ->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        d->addDataText(QStringLiteral("SideAv"), {0, 258, 40, 4}, QStringLiteral("SideAvTekst"));
        auto* godkjent = d->addDataText(QStringLiteral("Godkjent"), {0, 262, 180, 4},
                                        QStringLiteral("Godkjent"));
        godkjent->setFontSize(6);
        Ledetekst(d, QStringLiteral("lblOrden"), {0, 185, 30, 5}, QStringLiteral("Orden"));
        d->addDataText(QStringLiteral("Orden"), {35, 185, 60, 5}, QStringLiteral("Orden"));
        d->addDataText(QStringLiteral("lblAtferd"), {0, 192, 30, 5}, QStringLiteral("AtferdTekst"));
        d->addDataText(QStringLiteral("Atferd"), {35, 192, 60, 5}, QStringLiteral("Atferd"));
        auto* ugyldig = d->addText(QStringLiteral("lblIkkeGyldig"), {0, 120, 180, 10}, QString());
        ugyldig->setFontSize(20);
        m_innhold = {QStringLiteral("shpFodselsnr"),  QStringLiteral("lblFodselsnr"),
                     QStringLiteral("Fodselsnr"),     QStringLiteral("shpMerknad"),
                     QStringLiteral("Merknad"),       QStringLiteral("StedDato"),
                     QStringLiteral("linRektor"),     QStringLiteral("lblRektor"),
                     QStringLiteral("Rektor"),        QStringLiteral("linLerer"),
                     QStringLiteral("LererTekst"),    QStringLiteral("Lerer"),
                     QStringLiteral("lblOrden"),      QStringLiteral("Orden"),
                     QStringLiteral("lblAtferd"),     QStringLiteral("Atferd"),
                     QStringLiteral("lblIkkeGyldig"), QStringLiteral("Godkjent"),
                     QStringLiteral("SideAv")};
    }

protected:
    // Appends a page; `side` names which items it shows (see visSide).
    int leggTilSide(const QString& side, const QString& mal) {
        const int rad = m_sider.appendRow();
        m_sider.setValue(rad, QStringLiteral("Side"), side);
        m_sider.setValue(rad, QStringLiteral("Sidenr"), rad);
        m_sider.setValue(rad, QStringLiteral("Mal"), mal);
        return rad;
    }
    void sett(int rad, const QString& felt, const QString& verdi) {
        m_sider.setValue(rad, felt, verdi);
    }
    void kjor() { Rapport.setPipeline(lagPipeline(&m_sider, QStringLiteral("plSider"))); }
    // The items a page kind shows besides the template.
    virtual QStringList elementer(const QString& side) const = 0;

    const QString m_ar; // the school year printed
    QString m_stedDato;
    Skoledata m_skole;

private:
    void visSide(ReportBand& b) {
        const QString side = b.pipeline()->value(QStringLiteral("Side")).toString();
        const QStringList vis = elementer(side);
        for (const QString& navn : m_innhold)
            if (ReportItem* item = b.item(navn))
                item->setVisible(vis.contains(navn));
        QString mal = b.pipeline()->value(QStringLiteral("Mal")).toString();
        const QString tittel =
            vis.contains(QStringLiteral("shpMerknad")) ? TaUtMerknadstittel(mal) : QString();
        b.item(QStringLiteral("rtMal"))->setText(mal);
        ReportItem* merknadstittel = b.item(QStringLiteral("lblMerknad"));
        merknadstittel->setText(tittel);
        merknadstittel->setVisible(!tittel.isEmpty());
    }

    ReportTable m_sider;
    QStringList m_innhold;
};

// The fields every page-1 and page-2 merge fills the same way. The templates are rich text, so
// what the register holds goes in escaped: a name with "&" or "<" prints as typed.
inline void fellesFelt(QString& mal, const Elevrad& e, const Skoledata& s, bool liten,
                       const QString& skoleAr) {
    ErstattRtf(mal, QStringLiteral("[Elevnavn]"),
               SnuNavn(e.etternavn + QStringLiteral(", ") + e.fornavn).toHtmlEscaped());
    ErstattRtf(mal, QStringLiteral("[Ar]"), skoleAr.mid(5, 4));
    ErstattRtf(mal, QStringLiteral("[Skolenavn]"), AktivtSkolenavn.toHtmlEscaped());
    ErstattRtf(mal, QStringLiteral("[Kommune]"), s.kommune.toHtmlEscaped());
    ErstattRtf(mal, QStringLiteral("[Lov]"), Lovtekst(s.lov, liten));
}

} // namespace Grunnskolevitnemal
