// The user's own class list. The columns are laid out from the set-up at run time; the query
// selects every catalogue field, so any column can name any field.

#include "reports/EgendefinertKlasseliste.h"

#include "reports/Egendefinert.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "platform/db/Database.h"

#include <QColor>
#include <QFont>

namespace {

const QColor kSkygge(192, 192, 192);

// A number typed with a decimal comma (or point); `standard` when it is none.
double desimaltall(const QString& tekst, double standard) {
    // "3,7" gives 3.7. Zero and negative numbers also give `standard`, so the result is positive
    // as long as `standard` is.
    bool ok = false;
    const double verdi = QString(tekst).replace(u',', u'.').trimmed().toDouble(&ok);
    return ok && verdi > 0 ? verdi : standard;
}

// An empty or unknown word means left.
Qt::Alignment justering(const QString& j) {
    if (j == u"Høyre")
        return Qt::AlignRight | Qt::AlignVCenter;
    if (j == u"Midtstill")
        return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Builds the whole report in its constructor, and the order of the steps matters. lesOppsett fills
// m_oppsett, m_filter and m_hoyde, which the later steps read. lagSider then sets the paper and
// the title position, SettOppKolonner places columns that name query fields, and lesElever runs
// the query that supplies them. lagUtvalgslinjer comes last because it moves the column titles
// already placed.
class TRapp_046 : public TRappSkjema {
public:
    TRapp_046(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
        lesOppsett();
        lagSider();
        SettOppKolonner();
        const QString varsel = Breddevarsel(m_oppsett);
        // Only a warning: the list is built with the columns as they are.
        if (!varsel.isEmpty())
            VisMeldingBoks(varsel, ProgNavn, mbAdvarsel);
        lesElever();
        SettTittelblokk(Rapport, utvalg().tekst(QStringLiteral("txtEgendefTittel")));
        lagUtvalgslinjer();
    }

private:
    void lesOppsett();
    void lagSider();
    void SettOppKolonner();
    void lesElever();
    void lagUtvalgslinjer();
    QFont kolonneskrift(const Egenkolonne& k) const;

    Egenoppsett m_oppsett;
    Egenfilter m_filter;
    // Row height in millimetres, shared by the detail band and all that is drawn in it.
    double m_hoyde = 0;
    // Top of the column titles before the selection lines push them down.
    double m_tittelY = 0;
    Dataset* m_elever = nullptr;
};

// The columns and sort rows come from the editor; the general values from the page's boxes.
void TRapp_046::lesOppsett() {
    // Font, size, row height, orientation and underline in this text are overwritten below; only
    // its columns and sort rows are used.
    m_oppsett = LesEgenoppsett(utvalg().tekst(QStringLiteral("memEgendefOppsett")));
    m_oppsett.skrift = utvalg().tekst(QStringLiteral("cbFont"));
    m_oppsett.skriftStr = utvalg().tekst(QStringLiteral("txtSkriftStr"));
    m_oppsett.hoyde = utvalg().tekst(QStringLiteral("txt"));
    m_oppsett.liggende = utvalg().avkrysset(QStringLiteral("chkEgendefLiggende"));
    m_oppsett.understrek = utvalg().avkrysset(QStringLiteral("chkUnderstrek"));
    // An empty or invalid height falls back to 3.704 millimetres.
    m_hoyde = desimaltall(m_oppsett.hoyde, 3.704);

    m_filter.skoleId = BrukerTilgang.SkoleId;
    m_filter.skoleAr = AktivtSkoleAr;
    m_filter.trinn = utvalg().trinn(QStringLiteral("cbVelgKlasseTrinn8"));
    m_filter.klasseId = utvalg().id(QStringLiteral("cbVelgKlasse7"));
    m_filter.gruppeId = utvalg().id(QStringLiteral("cbVelgGruppe5"));
    m_filter.lererId = utvalg().id(QStringLiteral("cbKontaktlererNavn"));
}

void TRapp_046::lagSider() {
    Rapport.setPaperSize({210, 297});
    Rapport.setLandscape(m_oppsett.liggende);
    // Utskriftsbredde counts on these side margins; other values here would make its warning
    // wrong.
    Rapport.setMargins(QMarginsF(20, 20, 20, 20));
    ReportBand* topp = LagTittelhode(Rapport, 0);
    Ledetekst(topp, QStringLiteral("lblTermin"), {0, 9, 30, 5}, {});
    const double datoX = m_oppsett.liggende ? 229.4 : 142.3;
    Ledetekst(topp, QStringLiteral("lblDato"), {datoX, 9, 10, 5}, QStringLiteral("Dato:"));
    topp->addSystemValue(QStringLiteral("Dato"), {datoX + 10, 9, 20, 5}, SystemValue::Date);
    // Leaves 2 millimetres below the term and date line, which ends at 9 + 5 = 14.
    m_tittelY = 16;
    ReportBand* slutt = Rapport.summary();
    slutt->setHeight(8);
    Ledetekst(slutt, QStringLiteral("lblAntall"), {0, 2, 30, 5},
              Nynorsk() ? QStringLiteral("Antal elevar") : QStringLiteral("Antall elever:"), true);
}

QFont TRapp_046::kolonneskrift(const Egenkolonne& k) const {
    QFont f(m_oppsett.skrift);
    bool ok = false;
    const double str = m_oppsett.skriftStr.trimmed().toDouble(&ok);
    // A size that is empty, not a number or not above zero becomes 10 points, as Qt needs a
    // positive size.
    f.setPointSizeF(ok && str > 0 ? str : 10);
    f.setBold(k.fet);
    f.setItalic(k.uthev);
    f.setUnderline(k.understrek);
    return f;
}

// Places the ten column slots from left to right; a slot without a field prints nothing.
void TRapp_046::SettOppKolonner() {
    ReportBand* detalj = Rapport.detail();
    detalj->setHeight(m_hoyde);
    // The line lies inside the row, its thickness taken off the height, so it does not make the
    // row taller.
    if (m_oppsett.understrek)
        detalj->addLine(QStringLiteral("linUnderstrek"),
                        {0, m_hoyde - 0.265, Rapport.printableWidth(), 0.265});
    struct Kolonnetittel {
        int id;
        QString tekst;
        QRectF sted;
    };
    QList<Kolonnetittel> titler;
    double x = 0;
    for (const Egenkolonne& k : m_oppsett.kolonner) {
        const QString n = QString::number(k.id);
        // x holds the right edge of the column before. With the standard set-up the first column
        // spans 0 to 15, the second 17 to 57 and the third 59 to 84.
        const double venstre = x + k.avstand;
        x = venstre + k.bredde;
        // Skipped only after x has moved on, so an empty slot with a width leaves a gap, in line
        // with Kolonnebredde.
        if (k.felt == kIngenFelt)
            continue;
        titler << Kolonnetittel{k.id, k.tittel, QRectF(venstre, 0, k.bredde, 5)};
        // The left side is moved in by 0.1 and the width cut by the same, so the right edge still
        // meets the column's edge.
        if (k.skygge) {
            ReportItem* fig = detalj->addShape(QStringLiteral("fig") + n,
                                               {venstre + 0.1, 0, k.bredde - 0.1, m_hoyde});
            fig->setFillColor(kSkygge);
            fig->setColor(kSkygge);
        }
        // Draws the bottom, left and right sides but no top. The names carry the column id and a
        // side number: column 3 has "vstrek31" and "vstrek32".
        if (k.ramme) {
            detalj->addLine(QStringLiteral("hstrek") + n,
                            {venstre, m_hoyde - 0.265, double(k.bredde), 0.265});
            detalj->addLine(QStringLiteral("vstrek") + n + u'1', {venstre, 0, 0.265, m_hoyde});
            detalj->addLine(QStringLiteral("vstrek") + n + u'2',
                            {venstre + k.bredde, 0, 0.265, m_hoyde});
        }
        // An empty box has a title and may have shading and a frame, but no text item, since the
        // query has no column of that name.
        if (k.felt == kRuteFelt)
            continue;
        // The field name is the alias that ByggEgensporring gives the column, so the two must
        // match.
        ReportItem* d = detalj->addDataText(QStringLiteral("dtxt") + n,
                                            {venstre + 0.1, 0, k.bredde - 0.1, m_hoyde}, k.felt);
        d->setFont(kolonneskrift(k));
        d->setAlignment(justering(k.justering));
        d->setFormat(Felttekst);
    }
    ReportBand* topp = Rapport.pageHeader();
    // The names "lbl1", "lbl2" and so on are how lagUtvalgslinjer finds the titles again.
    for (const Kolonnetittel& t : titler)
        Ledetekst(topp, QStringLiteral("lbl%1").arg(t.id), t.sted.translated(0, m_tittelY), t.tekst,
                  true);
    // The selection lines are placed above the titles once they are known (lagUtvalgslinjer).
}

void TRapp_046::lesElever() {
    const Egensporring s =
        ByggEgensporring(LesKatalog(DM_Skjema->dbData), m_oppsett, m_filter, SorterNorsk);
    m_elever = lagSporring(QStringLiteral("sqlElevAr"));
    m_elever->setSql(s.sql, s.parametre);
    // The query must be open before its rows are counted for the summary below.
    m_elever->open();
    Rapport.setPipeline(lagPipeline(m_elever, QStringLiteral("pipeElevAr")));
    ReportItem* antall = Rapport.summary()->addText(QStringLiteral("Antall"), {30, 2, 20, 5},
                                                    QString::number(m_elever->rowCount()));
    antall->setBold(true);
}

// The chosen contact teacher, level, class and group above the column titles.
void TRapp_046::lagUtvalgslinjer() {
    const bool nn = Nynorsk();
    const bool ba = Barnehage();
    QList<QPair<QString, QString>> linjer;
    // The contact teacher is shown for a chosen class as well, not only when a teacher is chosen.
    if (m_filter.klasseId > 0 || m_filter.lererId > 0)
        linjer << qMakePair(
            ba ? QStringLiteral("Personale:")
               : (nn ? QStringLiteral("Kontaktlærar:") : QStringLiteral("Kontaktlærer:")),
            utvalg().tekst(QStringLiteral("cbKontaktlererNavn")));
    if (m_filter.trinn)
        linjer << qMakePair(QStringLiteral("Årstrinn:"), QString::number(*m_filter.trinn));
    if (m_filter.klasseId > 0)
        linjer << qMakePair(ba ? QStringLiteral("Avdeling:") : QStringLiteral("Klasse:"),
                            utvalg().tekst(QStringLiteral("cbVelgKlasse7")));
    // A chosen group gives two lines, its name and its remark; the remark line is there even when
    // the text is blank.
    if (m_filter.gruppeId > 0) {
        linjer << qMakePair(QStringLiteral("Gruppe:"),
                            utvalg().tekst(QStringLiteral("cbVelgGruppe5")));
        linjer << qMakePair(QStringLiteral("Merknad:"),
                            DM_Skjema->dbData
                                .scalar(QStringLiteral("SELECT Merknad FROM Gruppe WHERE Id = ?"),
                                        {m_filter.gruppeId})
                                .toString()
                                .trimmed());
    }
    ReportBand* topp = Rapport.pageHeader();
    // Each line takes 4.5 millimetres. With only a class chosen there are two, teacher and class,
    // so the titles move 9 down, from 16 to 25. Only names with a number after "lbl" are moved:
    // "lblDato" gives 0 and stays.
    const double ekstra = 4.5 * linjer.size();
    // Move the column titles below the selection lines.
    for (ReportItem* item : topp->items())
        if (item->name().startsWith(u"lbl") && item->name().mid(3).toInt() > 0)
            item->setTop(item->rect().top() + ekstra);
    // The lines start where the titles stood before they were moved.
    if (!linjer.isEmpty())
        Utvalgslinjer(topp, m_tittelY, 30, linjer);
    // The titles are 5 high, so the rule lies half a millimetre below them. In the example above
    // that is 16 + 9 + 5.5 = 30.5, and the header becomes 31.5 high.
    const double bunn = m_tittelY + ekstra + 5.5;
    topp->addLine(QStringLiteral("linTitler"), {0, bunn, Rapport.printableWidth(), 0.265});
    topp->setHeight(bunn + 1);
}

} // namespace

void RegistrerEgendefinertKlasseliste() {
    // The function only stores a way to make the report under its name; each call of it builds a
    // new one, query included.
    RegistrerRapportskjema(QStringLiteral("TRapp_046"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_046(eier, u); });
}
