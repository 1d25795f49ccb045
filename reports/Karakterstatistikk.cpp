// The grade statistics from 2007-2008. The grades are read once, counted into one table per
// kind of grade, and the three tables are printed one under the other as lines of one in-memory
// table (heading, column headings, rows and the sum row of each), so the frame and the columns
// follow each line's kind.

#include "reports/Karakterstatistikk.h"

#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"

#include <QLocale>
#include <QSqlQuery>

namespace {

QString s(const char* t) {
    return QString::fromUtf8(t);
}

const char* const kKolonner[] = {"Kar1", "Kar2", "Kar3", "Kar4", "Kar5",
                                 "Kar6", "KarF", "KarD", "Kar-"};

} // namespace

QString Karaktersnitt(const int (&antall)[6]) {
    qint64 sum = 0, n = 0;
    for (int i = 0; i < 6; ++i) {
        sum += qint64(i + 1) * antall[i];
        n += antall[i];
    }
    if (n <= 0)
        return {};
    // Hundredths rounded half away from zero in whole numbers, so 2.675 is never 2.67.
    const qint64 hundredeler = (200 * sum + n) / (2 * n);
    return QString::number(hundredeler / 100) + QLocale().decimalPoint() +
           QStringLiteral("%1").arg(hundredeler % 100, 2, 10, QChar(u'0'));
}

Karaktertelling::Karaktertelling()
    : m_tabell({s("KarId"), s("FagNavnBM"), s("FagNavnNN"), s("Kar1"), s("Kar2"), s("Kar3"),
                s("Kar4"), s("Kar5"), s("Kar6"), s("KarF"), s("KarD"), s("Kar-")}) {}

bool Karaktertelling::tell(int karId, const QString& karakter, const QString& navnBM,
                           const QString& navnNN) {
    const QString k = karakter.trimmed().toUpper();
    bool tall = false;
    const int n = k.toInt(&tall);
    // Whole numbers above 6 have no column to count in.
    if (!(tall && n >= 1 && n <= 6) && k != s("F") && k != s("D") && k != s("-"))
        return false;
    const QString felt = s("Kar") + (tall ? QString::number(n) : k);
    int rad = -1;
    for (int r = 0; r < m_tabell.rowCount() && rad < 0; ++r)
        if (m_tabell.value(r, s("KarId")).toInt() == karId)
            rad = r;
    if (rad < 0)
        rad = m_tabell.appendRow({karId, navnBM, navnNN, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    m_tabell.setValue(rad, felt, m_tabell.value(rad, felt).toInt() + 1);
    return true;
}

QString Karaktertelling::snitt(int rad) const {
    int antall[6] = {};
    for (int r = 0; r < m_tabell.rowCount(); ++r)
        if (rad < 0 || r == rad)
            for (int i = 0; i < 6; ++i)
                antall[i] += m_tabell.value(r, s(kKolonner[i])).toInt();
    return Karaktersnitt(antall);
}

namespace {

enum Linje { Overskrift = 1, Kolonner, Rad, Sum };

struct Tabelldel {
    const char* type;
    const char* overskriftBM;
    const char* overskriftNN;
    bool standpunkt;
};

class TRapp_077 : public TRappSkjema {
public:
    TRapp_077(QWidget* eier, const Utvalg& u);

private:
    void tell();
    void fyllLinjer();
    void leggTilTabell(const Karaktertelling& t, const QString& overskrift, bool standpunkt);
    void lagSider();
    QString titler(bool standpunkt) const;

    Karaktertelling m_st, m_sp, m_mp;
    ReportTable m_linjer{{s("Art"), s("Fag"), s("K1"), s("K2"), s("K3"), s("K4"), s("K5"), s("K6"),
                          s("Snitt"), s("X1"), s("X2"), s("X3")}};
    QString m_skolenr, m_telefon, m_fax, m_epost, m_rektor;
};

TRapp_077::TRapp_077(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
    tell();
    fyllLinjer();
    lagSider();
}

void TRapp_077::tell() {
    const Utvalg& u = utvalg();
    QVariantList p{BrukerTilgang.SkoleId, AktivtSkoleAr, AktivTermin,   s("LK06"),
                   AktivtSkoleAr,         AktivtSkoleAr, AktivtSkoleAr, AktivtSkoleAr};
    QString sql =
        s("SELECT FagKarakter.KarType, ElevKarakter.Karakter, ElevKarakter.KarakterId, "
          "Fag.SkjermBM, Fag.SkjermNN, FagKarakter.TekstBM, FagKarakter.TekstNN FROM ElevKarakter "
          "JOIN ElevAr ON ElevAr.Id = ElevKarakter.ElevArId JOIN Klasse ON Klasse.Id = "
          "ElevAr.KlasseId JOIN FagKarakter ON FagKarakter.Id = ElevKarakter.KarakterId JOIN Fag "
          "ON Fag.Id = FagKarakter.FagId WHERE ElevAr.SkoleId = ? AND ElevAr.SkoleAr = ? AND "
          "ElevKarakter.Termin = ? AND (Fag.Læreplan = ? OR Fag.Læreplan = '-') AND Fag.Id NOT "
          "IN (1, 58, 79) AND (Fag.SkoleAr = '-' OR Fag.SkoleAr <= ?) AND (Fag.TilSkoleAr = '-' "
          "OR Fag.TilSkoleAr >= ?) AND (FagKarakter.Skoleår = '-' OR FagKarakter.Skoleår <= ?) "
          "AND (FagKarakter.TilSkoleår = '-' OR FagKarakter.TilSkoleår >= ?)");
    if (const auto trinn = u.trinn(s("cbVelgKlasseTrinn7"))) {
        sql += s(" AND Klasse.KlasseTrinn = ?");
        p << *trinn;
    }
    if (const int klasse = u.id(s("cbVelgKlasse6")); klasse > 0) {
        sql += s(" AND ElevAr.KlasseId = ?");
        p << klasse;
    }
    sql += s(" ORDER BY FagKarakter.KarType, Fag.Sortering, FagKarakter.Sortering, "
             "FagKarakter.Id, ElevKarakter.Id");
    QSqlQuery q = DM_Skjema->dbData.exec(sql, p);
    while (q.next()) {
        const QString type = q.value(0).toString().trimmed().toLower();
        Karaktertelling* t = type == s("st")   ? &m_st
                             : type == s("sp") ? &m_sp
                             : type == s("mp") ? &m_mp
                                               : nullptr;
        if (!t)
            continue;
        const QString bm =
            q.value(3).toString().trimmed() + s(", ") + q.value(5).toString().trimmed().toLower();
        const QString nn =
            q.value(4).toString().trimmed() + s(", ") + q.value(6).toString().trimmed().toLower();
        t->tell(q.value(2).toInt(), q.value(1).toString(), bm, nn);
    }
    QSqlQuery skole = DM_Skjema->dbData.exec(
        s("SELECT Skole.GSIId, Skole.Telefon, Skole.Telefax, Skole.Epost, Lerer.Fornavn, "
          "Lerer.Etternavn FROM Skole LEFT JOIN Lerer ON Lerer.Id = Skole.RektorId WHERE "
          "Skole.Id = ?"),
        {BrukerTilgang.SkoleId});
    if (skole.next()) {
        m_skolenr = skole.value(0).toString().trimmed();
        m_telefon = skole.value(1).toString().trimmed();
        m_fax = skole.value(2).toString().trimmed();
        m_epost = skole.value(3).toString().trimmed();
        if (!skole.value(5).isNull())
            m_rektor =
                skole.value(4).toString().trimmed() + u' ' + skole.value(5).toString().trimmed();
    }
}

// The page title (or, for the standpunkt table, its heading) by term, level and written form.
QString TRapp_077::titler(bool standpunkt) const {
    const bool nn = Nynorsk();
    if (AktivTermin == s("V") && utvalg().tekst(s("cbVelgKlasseTrinn7")) == s("10"))
        return standpunkt ? (nn ? s("Standpunktkarakterar") : s("Standpunktkarakterer"))
                          : (nn ? s("Avgangskarakterar i grunnskolen")
                                : s("Avgangskarakterer i grunnskolen"));
    if (standpunkt)
        return nn ? s("Terminkarakterar") : s("Terminkarakterer");
    if (AktivTermin == s("V"))
        return nn ? s("Terminkarakterar vår") : s("Terminkarakterer vår");
    return nn ? s("Terminkarakterar haust") : s("Terminkarakterer høst");
}

void TRapp_077::fyllLinjer() {
    const bool nn = Nynorsk();
    leggTilTabell(m_sp, nn ? s("Skriftlege avgangsprøvar") : s("Skriftlige avgangsprøver"), false);
    leggTilTabell(m_mp, nn ? s("Munnlege avgangsprøvar") : s("Muntlige avgangsprøver"), false);
    leggTilTabell(m_st, titler(true), true);
}

void TRapp_077::leggTilTabell(const Karaktertelling& t, const QString& overskrift,
                              bool standpunkt) {
    const bool nn = Nynorsk();
    const QString ikkeSatt = nn ? s("Ikkje satt") : s("Ikke satt");
    const QString ikkeAvlagt = nn ? s("Ikkje avlagt") : s("Ikke avlagt");
    m_linjer.appendRow(
        {Overskrift, overskrift, nn ? s("Antal karakterar") : s("Antall karakterer")});
    m_linjer.appendRow({Kolonner, s("Fag"), s("1"), s("2"), s("3"), s("4"), s("5"), s("6"),
                        s("Snitt"), standpunkt ? (nn ? s("Delteke") : s("Deltatt")) : ikkeAvlagt,
                        standpunkt ? (nn ? s("Friteken") : s("Fritatt")) : QString(),
                        standpunkt ? ikkeSatt : QString()});
    const ReportTable& tab = t.tabell();
    // Exam tables show only those not taken; standpunkt shows participated, exempt, not set.
    const QStringList ekstra =
        standpunkt ? QStringList{s("KarD"), s("KarF"), s("Kar-")} : QStringList{s("Kar-")};
    int sum[9] = {};
    for (int r = 0; r < tab.rowCount(); ++r) {
        QVariantList rad{Rad, tab.value(r, nn ? s("FagNavnNN") : s("FagNavnBM"))};
        for (int i = 0; i < 6; ++i) {
            const int n = tab.value(r, s(kKolonner[i])).toInt();
            sum[i] += n;
            rad << n;
        }
        rad << t.snitt(r);
        for (int i = 0; i < ekstra.size(); ++i) {
            const int n = tab.value(r, ekstra[i]).toInt();
            sum[6 + i] += n;
            rad << n;
        }
        m_linjer.appendRow(rad);
    }
    QVariantList sumrad{Sum, s("Sum")};
    for (int i = 0; i < 6; ++i)
        sumrad << sum[i];
    // The table's average is 0 when it has no grade at all.
    const QString snitt = t.snitt(-1);
    sumrad << (snitt.isEmpty() ? s("0") + QLocale().decimalPoint() + s("00") : snitt);
    for (int i = 0; i < ekstra.size(); ++i)
        sumrad << sum[6 + i];
    m_linjer.appendRow(sumrad);
}

void TRapp_077::lagSider() {
    Rapport.setPaperSize({210, 297});
    Rapport.setMargins(QMarginsF(20, 20, 20, 20));
    Rapport.setTwoPass(true);
    Rapport.setPipeline(lagPipeline(&m_linjer, s("pipeLinjer")));
    const DataPipeline* p = Rapport.pipeline();

    ReportBand* hode = Rapport.pageHeader();
    hode->setHeight(18);
    Ledetekst(hode, s("lblTittel"), {0, 0, 130, 6}, titler(false), true)->setFontSize(12);
    hode->addSystemValue(s("sysSide"), {130, 0, 40, 5}, SystemValue::PageNofM, s("Side %1 av %2"))
        ->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Ledetekst(hode, s("lblSkolearet"), {0, 7, 100, 5}, s("Skoleåret ") + AktivtSkoleAr);
    Ledetekst(hode, s("lblSkolenummer"), {0, 12, 25, 5}, s("Skolenummer:"));
    Ledetekst(hode, s("txtSkolenummer"), {25, 12, 30, 5}, m_skolenr);
    Ledetekst(hode, s("lblSkole"), {60, 12, 15, 5}, s("Skole:"));
    Ledetekst(hode, s("txtSkole"), {75, 12, 95, 5}, AktivtSkolenavn);

    ReportBand* topp = Rapport.title();
    topp->setHeight(16);
    Utvalgslinjer(topp, 0, 25,
                  {{s("Telefon:"), m_telefon}, {s("Fax:"), m_fax}, {s("Epost:"), m_epost}});
    Ledetekst(topp, s("lblArstrinn"), {90, 0, 20, 4.5}, s("Årstrinn:"));
    Ledetekst(topp, s("txtArstrinn"), {110, 0, 60, 4.5}, utvalg().tekst(s("cbVelgKlasseTrinn7")),
              true);
    Ledetekst(topp, s("lblKlasse"), {90, 4.5, 20, 4.5}, s("Klasse:"));
    Ledetekst(topp, s("txtKlasse"), {110, 4.5, 60, 4.5}, utvalg().tekst(s("cbVelgKlasse6")), true);

    ReportBand* d = Rapport.detail();
    d->setHeight(5);
    ReportItem* ramme = d->addShape(s("shpRad"), {0, 0, 170, 5});
    ramme->setPenWidth(0.2);
    struct Kol {
        const char* felt;
        double x, b;
    };
    const Kol kol[] = {{"Fag", 1, 52},  {"K1", 54, 9},   {"K2", 63, 9},  {"K3", 72, 9},
                       {"K4", 81, 9},   {"K5", 90, 9},   {"K6", 99, 9},  {"Snitt", 108, 13},
                       {"X1", 121, 16}, {"X2", 137, 16}, {"X3", 153, 16}};
    QVector<ReportItem*> celler;
    for (const Kol& k : kol) {
        ReportItem* i = d->addDataText(s(k.felt), {k.x, 0.5, k.b, 4}, s(k.felt));
        i->setAlignment(k.x < 2 ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignHCenter | Qt::AlignTop);
        QFont f = i->font();
        f.setPointSizeF(8);
        i->setFont(f);
        celler << i;
    }
    d->setBeforePrint([p, celler, ramme](ReportBand& b) {
        const int art = p->value(s("Art")).toInt();
        // A heading line names the table on the left and "Antall karakterer" over the grades.
        celler[1]->setRect(art == Overskrift ? QRectF(54, 0.5, 54, 4) : QRectF(54, 0.5, 9, 4));
        for (ReportItem* c : celler) {
            QFont f = c->font();
            f.setBold(art != Rad);
            c->setFont(f);
        }
        ramme->setVisible(art != Overskrift);
        b.setHeight(art == Overskrift ? 7 : 5);
        for (int i = 1; i < celler.size(); ++i) {
            celler[i]->setTop(art == Overskrift ? 2.5 : 0.5);
            celler[i]->setVisible(art != Overskrift || i == 1);
        }
        celler[0]->setTop(art == Overskrift ? 2.5 : 0.5);
    });

    ReportBand* slutt = Rapport.summary();
    slutt->setHeight(25);
    Ledetekst(slutt, s("lblDato"), {0, 8, 12, 5}, s("Dato:"));
    slutt->addSystemValue(s("sysDato"), {12, 8, 40, 5}, SystemValue::Date, s("dd.MM.yyyy"));
    Ledetekst(slutt, s("lblRektor"), {70, 8, 40, 5}, s("Rektors underskrift:"));
    slutt->addLine(s("linRektor"), {110, 13, 60, 0});
    Ledetekst(slutt, s("txtRektor"), {110, 14, 60, 5}, m_rektor)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

} // namespace

void RegistrerKarakterstatistikk() {
    RegistrerRapportskjema(s("TRapp_077"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_077(eier, u); });
}
