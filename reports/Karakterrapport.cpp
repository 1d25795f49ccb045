// The grade report per pupil. Everything a pupil's page shows is worked out when the form is
// made, into one in-memory table of printed lines (section headings, column headings, grade rows,
// free texts and the signature boxes); the report groups those lines per pupil, each pupil on
// new pages, and lays out each line by its kind. Every per-pupil text follows the pupil's own
// written form.

#include "reports/Karakterrapport.h"

#include "platform/ui/Malform.h"
#include "reports/Karakterstatistikk.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/Dataoppslag.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace {
// The text of the written form, for texts read from the database as well as fixed ones.
QString mf(Malform m, const QString& bokmal, const QString& nynorsk) {
    // Only `Malform::Nynorsk` selects the second text; any other value falls back to the bokmål
    // one.
    return m == Malform::Nynorsk ? nynorsk : bokmal;
}
} // namespace

// The keys are compared as plain strings, which puts them in time order: "24B" (autumn 2024) <
// "25A" (spring 2025) < "25B" (autumn 2025). The letter has to follow the year digits for this to
// hold.
QString Terminnokkel(const QString& skoleAr, const QString& termin) {
    // Autumn takes the digits of the first year, "24" from "2024-2025", and spring those of the
    // second, "25". A term other than "H", an empty one included, counts as spring.
    if (termin.trimmed().compare(QStringLiteral("H"), Qt::CaseInsensitive) == 0)
        return skoleAr.mid(2, 2) + u'B';
    return skoleAr.right(2) + u'A';
}

bool StandpunktSomTermin(const QString& stpTermin, const QString& skoleAr, const QString& termin,
                         int klassetrinn) {
    // The same test for autumn as in `Terminnokkel`, so the two functions agree on what counts as
    // spring.
    const bool var = termin.trimmed().compare(QStringLiteral("H"), Qt::CaseInsensitive) != 0;
    if (klassetrinn == 10 && var)
        return false;
    const QString stp = stpTermin.trimmed().toUpper();
    // Rebuilds the stored term as a key of the same shape: "V25" gives "25A" and "H24" gives
    // "24B". With "V25" in autumn 2024-2025, "25A" > "24B" is true; in the spring of that year
    // "25A" > "25A" is false. An empty term gives an empty key, which sorts before the others and
    // so yields false.
    const QString stpNokkel =
        stp.isEmpty() ? QString() : stp.mid(1, 2) + (stp.startsWith(u'H') ? u'B' : u'A');
    return stpNokkel > Terminnokkel(skoleAr, termin);
}

// The codes are matched on the trimmed text and in capitals only, so a lower-case "f" comes back
// unchanged. What is not a code is returned exactly as it was passed in, spaces included.
QString Utskriftskarakter(const QString& karakter, Malform malform) {
    const QString k = karakter.trimmed();
    if (k == QStringLiteral("F"))
        return mf(malform, QStringLiteral("Fritatt"), QStringLiteral("Friteken"));
    if (k == QStringLiteral("D"))
        return mf(malform, QStringLiteral("Deltatt"), QStringLiteral("Delteke"));
    return karakter;
}

namespace {

// Reads the literal as UTF-8, which the Norwegian letters in the SQL and in the printed texts
// depend on.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// The kinds of printed lines.
enum Linje {
    Overskrift = 1, // a section heading (Tekst), with Merknad as a second heading on the right
    Kolonner,       // the column headings of a grade table
    Rad,            // a grade row: Tekst, Karakter, Merknad
    Fritekst,       // a free text over the table's width
    Signatur,       // the two signature boxes: Tekst left, Merknad right
    Tom             // nothing: keeps a pupil without sections in the report
};

// Fields the subject list never prints: the choice fields and the Sami and mother-tongue
// language names that only complete other rows' texts.
const QSet<int> kIkkeIFagliste{101, 155, 157, 159, 35, 45, 110};
// These are subject ids, tested against `Karakter::fag`, while the set above holds field ids,
// tested against `Karakter::felt`. The two number ranges overlap, so an id must go in the right
// set.
const QSet<int> kIkkeFag{1, 27, 63};

// One stored grade joined with its field and its subject. Some fields hold a name or a language
// choice in `verdi` instead of a grade, and `leggTilElev` picks those out to complete the texts of
// other rows.
struct Karakter {
    int felt = 0;
    int fag = 0;
    QString verdi;
    QString merknad;
    QString stpTermin;
    QString feltBM, feltNN, fagBM, fagNN, type;
    // Stays false when the school has no `FagVis` row for the subject, since the outer join then
    // delivers null. Such a grade is left out of the subject list but can still be used by the
    // other sections.
    bool vist = false;
};

// What a pupil's pages need besides the grades. It is kept after the lines are made, because the
// page header looks the pupil up again while printing.
struct Elev {
    int elevArId = 0;
    int klasseId = 0;
    int trinn = 0;
    // `kontakt` is for the page header and includes teachers who have left when that option is
    // ticked; `kontaktAktiv` goes in the signature box and is fetched without that option.
    QString navn, klasse, identitet, kontakt, kontaktAktiv, lereplan;
    Malform malform = Malform::Bokmal;
    QString merknad1, merknad2;
    double dager1 = 0, timer1 = 0, dager2 = 0, timer2 = 0, permisjon = 0;
};

// The constructor does the whole job in order: read the choices, turn pupils into lines in
// `m_linjer`, then build the layout that prints those lines. The section methods write lines and
// never touch the layout; they meet it only through the line kind and the section number.
class TRapp_016 : public TRappSkjema {
public:
    TRapp_016(QWidget* eier, const Utvalg& u);

private:
    void lesElever();
    QVector<Karakter> lesKarakterer(int elevArId) const;
    QString nyttValgfag(const QString& lagret) const;
    void leggTilElev(const Elev& e);
    void fagliste(const Elev& e, const QVector<Karakter>& k, const QHash<int, QString>& valg);
    void tilvalg(const Elev& e, const QHash<int, const Karakter*>& felt);
    void prosjekt(const Elev& e);
    void ordenAtferd(const Elev& e, const QVector<Karakter>& k);
    void fravar(const Elev& e);
    void signaturer(const Elev& e);
    void linje(const Elev& e, Linje art, const QString& tekst, const QString& karakter = {},
               const QString& merknad = {}, int seksjon = 0);
    void lagSider();
    QString tittel() const;

    // The pipeline is given a pointer to this table, so the table has to live as long as the
    // report uses it.
    ReportTable m_linjer{
        {s("ElevArId"), s("Art"), s("Seksjon"), s("Tekst"), s("Karakter"), s("Merknad")}};
    // Keyed by `ElevArId`, the same value the lines carry, so that a printed line can find its
    // pupil.
    QHash<int, Elev> m_elever;
    // The hash above has no order of its own; this list keeps the order of the query, which
    // becomes the order of the pupils in the report.
    QVector<int> m_rekkefolge;
    QSet<int> m_fag; // the ticked subjects
    bool m_merknad = true;
    bool m_karakter = true;
};

// `m_fag` must be filled before `lesElever`, which goes on to build the subject lists from it, and
// the two column flags before `lagSider`, which copies them into its print handler. With no
// subject ticked, the set is empty and the subject list prints nothing.
TRapp_016::TRapp_016(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
    m_merknad = u.avkrysset(s("chkMerknad3"));
    m_karakter = u.avkrysset(s("chkVisKarakter"));
    for (const QVariant& id : u.ider(s("lbFag")))
        m_fag.insert(id.toInt());
    lesElever();
    lagSider();
    SettMalformOgSkoletype();
}

// Choice 1 gives the birth date, choice 2 the six-digit date followed by the person number, and
// other choices an empty text. The outer trim removes the separating space when one of the parts
// is empty.
QString Identitet(int valg, const QVariant& fodt, const QVariant& personNr) {
    if (valg == 1)
        return Datotekst(fodt, s("dd.MM.yyyy"));
    if (valg == 2)
        return (Datotekst(fodt, s("ddMMyy")) + u' ' + personNr.toString().trimmed()).trimmed();
    return {};
}

// Loads the pupils of one class, or a single pupil, who have not left, and then writes their
// lines. Conditions and parameters are added in step, because the placeholders are bound by
// position.
void TRapp_016::lesElever() {
    const Utvalg& u = utvalg();
    QStringList vilkar{s("(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE)"),
                       s("ElevAr.SkoleId = ?"), s("ElevAr.SkoleAr = ?")};
    QVariantList p{BrukerTilgang.SkoleId, AktivtSkoleAr};
    // The pupil key is read here in both cases but used only when the single-pupil box is ticked;
    // otherwise the chosen class decides.
    if (const int elevAr = u.nokkel(s("VelgElev3")).toInt(); u.avkrysset(s("chkEnkeltElev3"))) {
        vilkar << s("ElevAr.Id = ?");
        p << elevAr;
    } else {
        vilkar << s("ElevAr.KlasseId = ?");
        p << u.nokkel(s("VelgKlasse7")).toInt();
    }
    // The class number comes first, then the names; the id at the end keeps the order fixed for
    // pupils who are equal in the rest.
    QSqlQuery q = DM_Skjema->dbData.exec(
        s("SELECT ElevAr.Id, ElevAr.KlasseId, Elev.Fornavn, Elev.Etternavn, Klasse.KlasseNavn, "
          "Klasse.KlasseTrinn, Elev.Født, Elev.PersonNr, ElevAr.Malform, ElevAr.Term1Merknad, "
          "ElevAr.Term2Merknad, ElevAr.Term1FravDager, ElevAr.Term1FravTimer, "
          "ElevAr.Term2FravDager, ElevAr.Term2FravTimer, ElevAr.Permisjon, Klasse.Læreplan "
          "FROM ElevAr JOIN Elev ON Elev.Id = ElevAr.ElevId JOIN Klasse ON Klasse.Id = "
          "ElevAr.KlasseId WHERE %1 ORDER BY ElevAr.Nr, Elev.Etternavn, Elev.Fornavn, ElevAr.Id")
            .arg(vilkar.join(s(" AND "))),
        p);
    const int identitet = u.sortering(s("cbVisFodselsnr"));
    const bool medSluttet = u.avkrysset(s("chkKontaktSluttet"));
    while (q.next()) {
        Elev e;
        e.elevArId = q.value(0).toInt();
        e.klasseId = q.value(1).toInt();
        e.navn = q.value(2).toString().trimmed() + u' ' + q.value(3).toString().trimmed();
        e.klasse = q.value(4).toString().trimmed();
        e.trinn = q.value(5).toInt();
        e.identitet = Identitet(identitet, q.value(6), q.value(7));
        // This is the pupil's own form from `ElevAr`, and it decides the wording of most lines and
        // of the contact teacher label.
        e.malform = malformFraKode(ElevMalform(q.value(8)));
        e.merknad1 = q.value(9).toString();
        e.merknad2 = q.value(10).toString();
        e.dager1 = q.value(11).toDouble();
        e.timer1 = q.value(12).toDouble();
        e.dager2 = q.value(13).toDouble();
        e.timer2 = q.value(14).toDouble();
        e.permisjon = q.value(15).toDouble();
        e.lereplan = q.value(16).toString().trimmed();
        e.kontakt = HentKontaktlerere(e.elevArId, e.klasseId, false, medSluttet);
        e.kontaktAktiv = HentKontaktlerere(e.elevArId, e.klasseId, false, false);
        m_elever.insert(e.elevArId, e);
        m_rekkefolge << e.elevArId;
    }
    // Runs after the pupil query has been read to the end, since `leggTilElev` makes further
    // queries for the pupil it handles.
    for (int id : m_rekkefolge)
        leggTilElev(m_elever[id]);
}

// Reads one pupil's grades for the current term, sorted by subject and field. Hidden subjects are
// kept here and marked through `vist`: their name fields and the order and conduct grades are
// still needed, so the filtering belongs in `fagliste`.
QVector<Karakter> TRapp_016::lesKarakterer(int elevArId) const {
    QSqlQuery q = DM_Skjema->dbData.exec(
        s("SELECT ElevKarakter.KarakterId, FagKarakter.FagId, ElevKarakter.Karakter, "
          "ElevKarakter.LererMerknad, ElevKarakter.StpTermin, FagKarakter.TekstBM, "
          "FagKarakter.TekstNN, Fag.TekstBM, Fag.TekstNN, FagKarakter.KarType, FagVis.Vis "
          "FROM ElevKarakter JOIN FagKarakter ON FagKarakter.Id = ElevKarakter.KarakterId "
          "JOIN Fag ON Fag.Id = FagKarakter.FagId LEFT JOIN FagVis ON FagVis.FagId = Fag.Id "
          "AND FagVis.SkoleId = ? WHERE ElevKarakter.ElevArId = ? AND ElevKarakter.Termin = ? "
          "AND ElevKarakter.SkoleId = ? ORDER BY Fag.Sortering, FagKarakter.Sortering, "
          "ElevKarakter.Id"),
        {BrukerTilgang.SkoleId, elevArId, AktivTermin, BrukerTilgang.SkoleId});
    QVector<Karakter> k;
    while (q.next()) {
        Karakter r;
        r.felt = q.value(0).toInt();
        r.fag = q.value(1).toInt();
        r.verdi = q.value(2).toString().trimmed();
        r.merknad = q.value(3).toString();
        r.stpTermin = q.value(4).toString();
        r.feltBM = q.value(5).toString().trimmed();
        r.feltNN = q.value(6).toString().trimmed();
        r.fagBM = q.value(7).toString().trimmed();
        r.fagNN = q.value(8).toString().trimmed();
        // Lower case here lets `fagliste` compare directly with "st".
        r.type = q.value(9).toString().trimmed().toLower();
        r.vist = q.value(10).toBool();
        k << r;
    }
    return k;
}

// The elective's name of the later curricula, empty when the stored name has no new one.
QString TRapp_016::nyttValgfag(const QString& lagret) const {
    const bool nn = Nynorsk();
    QSqlQuery q =
        DM_Skjema->dbData.exec(nn ? s("SELECT NyttNavnNN FROM NyeValgfag WHERE GammeltNavnNN = ?")
                                  : s("SELECT NyttNavnBM FROM NyeValgfag WHERE GammeltNavnBM = ?"),
                               {lagret});
    // An empty result means there is no renamed elective; the comparison in `fagliste` treats that
    // as no match.
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

void TRapp_016::linje(const Elev& e, Linje art, const QString& tekst, const QString& karakter,
                      const QString& merknad, int seksjon) {
    // The values must follow the column order given for `m_linjer`, where the section comes third
    // although it is the last parameter here.
    m_linjer.appendRow({e.elevArId, int(art), seksjon, tekst, karakter, merknad});
}

// Writes one pupil's lines without a break, which the grouping on `ElevArId` relies on. The
// section numbers 1 to 8 follow the printing order, and the layout uses some of them to choose
// column widths and visibility.
void TRapp_016::leggTilElev(const Elev& e) {
    const Utvalg& u = utvalg();
    const QVector<Karakter> k = lesKarakterer(e.elevArId);
    // Points into `k`, so `k` must not be changed or go out of scope while the map is in use. If a
    // field is stored twice, the row with the higher id comes last in the query and replaces the
    // earlier one.
    QHash<int, const Karakter*> felt;
    for (const Karakter& r : k)
        felt.insert(r.felt, &r);
    // Holds only name fields the pupil has a row for. `fagliste` uses `contains` on it, so a
    // missing field differs from one stored with an empty text.
    QHash<int, QString> valg;
    for (int f : {101, 155, 157, 159, 35, 45, 110})
        if (felt.contains(f))
            valg.insert(f, felt[f]->verdi);
    // Remembered so that the end of the method can tell whether the pupil got a line at all.
    const int start = m_linjer.rowCount();
    fagliste(e, k, valg);
    if (u.avkrysset(s("chkTilvalgsfag")))
        tilvalg(e, felt);
    if (u.avkrysset(s("chkProsjekt")))
        prosjekt(e);
    if (u.avkrysset(s("chkOrdenAtferd")))
        ordenAtferd(e, k);
    if (u.avkrysset(s("chkFraverH")) || u.avkrysset(s("chkFraverV")))
        fravar(e);
    if (u.avkrysset(s("chkMerknad2"))) {
        linje(e, Overskrift, s("Merknader"), {}, {}, 6);
        // Term 1 is the autumn term; a current term other than "H" takes the remark of term 2.
        linje(e, Fritekst, AktivTermin == s("H") ? e.merknad1 : e.merknad2, {}, {}, 6);
    }
    if (u.avkrysset(s("chkBunntekst"))) {
        linje(e, Overskrift, s("Klage på karakter"), {}, {}, 7);
        linje(e, Fritekst, u.tekst(s("memoBunntekst")), {}, {}, 7);
    }
    if (u.avkrysset(s("chkUnderskriftForesatt")))
        signaturer(e);
    // The groups are made from the lines, so a pupil without a line would get no page. The empty
    // line opens the group and is hidden when printed.
    if (m_linjer.rowCount() == start)
        linje(e, Tom, {});
}

void TRapp_016::fagliste(const Elev& e, const QVector<Karakter>& k,
                         const QHash<int, QString>& valg) {
    // Electives renamed with the later curricula are compared by their new names, so that one
    // elective stored under its old and its new name is printed once.
    auto effektiv = [&](int f) {
        const QString lagret = valg.value(f);
        if ((AktivtSkoleAr == s("2020-2021") && (f == 157 || f == 159)) ||
            (AktivtSkoleAr == s("2021-2022") && f == 157))
            return nyttValgfag(lagret);
        return lagret;
    };
    // Only names that are there are compared: two electives without a (new) name are not the
    // same elective.
    auto lik = [](const QString& a, const QString& b) { return !a.isEmpty() && a == b; };
    // Subjects 90, 91 and 92 take their names from fields 155, 157 and 159. With the same name in
    // the three fields, 91 and 92 are both dropped and 90 remains; if only 157 and 159 agree, 91
    // is dropped and 92 is printed.
    QSet<int> dubletter;
    const QString v155 = valg.value(155), v157 = effektiv(157), v159 = effektiv(159);
    if (lik(v157, v159) || lik(v157, v155))
        dubletter << 91;
    if (lik(v159, v155))
        dubletter << 92;
    const bool eksamen = utvalg().avkrysset(s("chkVisEksamen"));
    const Malform m = e.malform;
    const bool lav2021 = AktivtSkoleAr == s("2020-2021") && (e.trinn == 8 || e.trinn == 9);
    bool forste = true;
    for (const Karakter& r : k) {
        // A row must be in a ticked subject the school shows, and be neither a name field, an
        // excluded subject nor a duplicate elective.
        if (!m_fag.contains(r.fag) || !r.vist || kIkkeFag.contains(r.fag) ||
            kIkkeIFagliste.contains(r.felt) || dubletter.contains(r.fag))
            continue;
        // Without the exam option, only fields of type "st" or with no type get through.
        if (!eksamen && !(r.type.isEmpty() || r.type == s("st")))
            continue;
        QString fag = mf(m, r.fagBM, r.fagNN);
        // These subjects print the name stored for the pupil instead of the general subject name.
        // If the field is missing, the name is empty.
        if (r.fag == 56)
            fag = valg.value(101);
        else if (r.fag == 90)
            fag = valg.value(155);
        else if (r.fag == 91)
            fag = valg.value(157) + s(" (8. trinn)");
        else if (r.fag == 92)
            fag = valg.value(159) + s(" (9. trinn)");
        // Lowered before the replacement below, which looks for "st.punkt" in lower case.
        QString felttekst = mf(m, r.feltBM, r.feltNN).toLower();
        if (StandpunktSomTermin(r.stpTermin, AktivtSkoleAr, AktivTermin, e.trinn))
            felttekst.replace(s("st.punkt"), s("termin"));
        QString tekst = fag + s(", ") + felttekst;
        // Language fields get the pupil's choice appended: the value "2" in field 35 adds ", 2.
        // språk". Field 110 is consulted only when field 35 has no row, even if field 35 is stored
        // empty.
        if ((r.felt >= 36 && r.felt <= 39) || (r.felt >= 111 && r.felt <= 114)) {
            if (valg.contains(35))
                tekst += s(", ") + valg.value(35) + s(". språk");
            else if (valg.contains(110))
                tekst += s(" - Samisk ") + valg.value(110);
        } else if (r.felt == 46) {
            tekst += s(", ") + valg.value(45);
        }
        // Replaces the whole text built above, field name included, for subjects 3 and 7 in levels
        // 8 and 9 of 2020-2021.
        if (lav2021 && r.fag == 3)
            tekst = mf(m, s("Norsk, skriftlig, termin"), s("Norsk, skriftleg, termin"));
        else if (lav2021 && r.fag == 7)
            tekst = s("Engelsk, termin");
        // The headings wait for the first row that passes the filters, so a pupil with no such row
        // gets no empty table.
        if (forste) {
            linje(e, Overskrift, s("Obligatoriske fag"), {}, {}, 1);
            linje(e, Kolonner, {}, s("Karakter"), s("Merknad"), 1);
            forste = false;
        }
        linje(e, Rad, tekst, Utskriftskarakter(r.verdi, m), r.merknad, 1);
    }
}

// Pairs each field with a ready-made text and prints those that have content, in the order of the
// list. The row texts follow the pupil's form, while some headings follow the school's, held in
// `bmSkole`.
void TRapp_016::tilvalg(const Elev& e, const QHash<int, const Karakter*>& felt) {
    const Malform m = e.malform;
    const bool bmSkole = malformOmKode(AktivMalform) == Malform::Bokmal;
    const QString skriftlig = mf(m, s(", skriftlig"), s(", skriftleg"));
    const QString muntlig = mf(m, s(", muntlig"), s(", munnleg"));
    // Field 47 holds the name of the choice, shared by the written (48), oral (49) and plain (50)
    // grades.
    const QString navn = felt.contains(47) ? felt[47]->verdi : QString();
    QList<QPair<int, QString>> rader{{48, navn + skriftlig}, {49, navn + muntlig}, {50, navn}};
    QString overskrift = bmSkole ? s("Tilvalgsfag") : s("Tilvalsfag");
    // Only pupils under this curriculum get the extra rows, whose name comes from field 109, and
    // the other headings.
    if (e.lereplan.compare(s("LK06"), Qt::CaseInsensitive) == 0) {
        const bool bm = m == Malform::Bokmal;
        // School years have the same length and start with four digits, so comparing them as text
        // gives their order in time.
        overskrift = AktivtSkoleAr > s("2007-2008")
                         ? (bm ? s("Språkvalg") : s("Språkval"))
                         : (bm ? s("Programfag / språkvalg") : s("Programfag / språkval"));
        // A stored field 47 overrides the heading chosen by year, even when its text is empty.
        if (felt.contains(47))
            overskrift = bmSkole ? s("Tilvalg / programfag / språkvalg")
                                 : s("Tilval / programfag / språkval");
        const QString programfag =
            s("Programfag - ") + (felt.contains(109) ? felt[109]->verdi : QString());
        rader << QPair{88, programfag + skriftlig} << QPair{89, programfag + muntlig}
              << QPair{87, programfag} << QPair{121, programfag};
    }
    bool forste = true;
    for (const auto& [f, tekst] : rader) {
        const Karakter* r = felt.value(f);
        // A row with a remark but no grade is still printed; it is skipped when the field is
        // missing or both are blank.
        if (!r || (r->verdi.isEmpty() && r->merknad.trimmed().isEmpty()))
            continue;
        if (forste) {
            linje(e, Overskrift, overskrift, {}, {}, 2);
            linje(e, Kolonner, {}, s("Karakter"), s("Merknad"), 2);
            forste = false;
        }
        linje(e, Rad, tekst, Utskriftskarakter(r->verdi, m), r->merknad, 2);
    }
}

// The heading is printed even when the pupil has no project. With several projects in the term,
// the one with the lowest id is used.
void TRapp_016::prosjekt(const Elev& e) {
    QSqlQuery q = DM_Skjema->dbData.exec(
        s("SELECT OverordnetTema, DelTema FROM ElevProsjekt WHERE ElevArId = ? AND Termin = ? "
          "ORDER BY Id"),
        {e.elevArId, AktivTermin});
    linje(e, Overskrift, s("Prosjekt"), {}, {}, 3);
    if (q.next()) {
        linje(e, Fritekst, s("Tema: ") + q.value(0).toString().trimmed(), {}, {}, 3);
        linje(e, Fritekst, q.value(1).toString().trimmed(), {}, {}, 3);
    }
}

// Takes the full grade list and ignores the ticked subjects and the `vist` mark, so fields 51 and
// 52 print whatever subjects were chosen. From 2024-2025 the heading is the same in both forms.
void TRapp_016::ordenAtferd(const Elev& e, const QVector<Karakter>& k) {
    const Malform m = e.malform;
    const QString overskrift = AktivtSkoleAr > s("2023-2024")
                                   ? s("Orden / oppførsel")
                                   : mf(m, s("Orden / atferd"), s("Orden / åtferd"));
    linje(e, Overskrift, overskrift, {}, {}, 4);
    linje(e, Kolonner, {}, s("Karakter"), s("Merknad"), 4);
    for (const Karakter& r : k)
        if (r.felt == 51 || r.felt == 52)
            linje(e, Rad, mf(m, r.feltBM, r.feltNN), Utskriftskarakter(r.verdi, m), r.merknad, 4);
}

// Drops trailing zeros, so 2.0 prints as "2" and 1.5 as "1.5".
QString Tall(double v) {
    return QString::number(v, 'g', 10);
}

// Reuses the grade table: days go in the grade column and hours in the remark column. The layout
// therefore keeps both columns visible for section 5, whatever the column options say.
void TRapp_016::fravar(const Elev& e) {
    const Malform m = e.malform;
    const bool host = utvalg().avkrysset(s("chkFraverH"));
    const bool var = utvalg().avkrysset(s("chkFraverV"));
    linje(e, Overskrift, mf(m, s("Fravær"), s("Fråvær")), {}, {}, 5);
    linje(e, Kolonner, {}, mf(m, s("Dager"), s("Dagar")), mf(m, s("Timer"), s("Timar")), 5);
    if (host)
        linje(e, Rad, mf(m, s("Høst"), s("Haust")), Tall(e.dager1), Tall(e.timer1), 5);
    if (var)
        linje(e, Rad, s("Vår"), Tall(e.dager2), Tall(e.timer2), 5);
    // Can only appear together with at least one absence term, since `leggTilElev` calls this
    // method on that condition. The explanation takes the place of the hours.
    if (utvalg().avkrysset(s("chkPermisjon")))
        linje(e, Rad, mf(m, s("Fratrekk dager:"), s("Fråtrekk dagar:")), Tall(e.permisjon),
              mf(m, s("(Fradrag på vitnemålet, gjelder hele skoleåret)"),
                 s("(Frådrag på vitnemålet, gjeld heile skoleåret)")),
              5);
}

void TRapp_016::signaturer(const Elev& e) {
    const Malform m = e.malform;
    const QString sted = mf(m, s("Sted / dato:"), s("Stad / dato:"));
    // For this school type the right half stays blank, both in the heading and in the signature
    // box.
    const bool vo = AktivSkoleType.compare(s("VO"), Qt::CaseInsensitive) == 0;
    const QString signer = utvalg().sortering(s("cbUnderskrift")) == 1
                               ? s("Underskrift elev")
                               : mf(m, s("Underskrift foresatte"), s("Underskrift føresette"));
    // Section 8 is the one section whose heading uses two halves; the print handler recognises it
    // by that number.
    linje(e, Overskrift, s("Underskrift"), {}, vo ? QString() : mf(m, s("Forevist"), s("Vist til")),
          8);
    // The signature line is drawn as a rule of underscores between the place and the name.
    const QString strek = s("\n\n") + QString(40, u'_') + u'\n';
    linje(e, Signatur, sted + u' ' + utvalg().tekst(s("Dato2")) + strek + e.kontaktAktiv, {},
          vo ? QString() : sted + strek + signer, 8);
}

// A title typed by the user wins unless it is blank. One title serves the whole report, so the
// autumn word follows `Nynorsk()` and not the form of a single pupil.
QString TRapp_016::tittel() const {
    const QString egen = utvalg().tekst(s("txtEgenTittel"));
    if (!egen.trimmed().isEmpty())
        return egen;
    return s("Karakterutskrift, ") + AktivtSkoleAr + s(", ") +
           (AktivTermin != s("H") ? s("vår") : (Nynorsk() ? s("haust") : s("høst")));
}

void TRapp_016::lagSider() {
    Rapport.setPaperSize({210, 297});
    // Side margins of 20 leave 170 of the page width of 210, which is the width of the frames
    // below.
    Rapport.setMargins(QMarginsF(20, 15, 20, 20));
    Rapport.setPipeline(lagPipeline(&m_linjer, s("pipeLinjer")));
    const DataPipeline* p = Rapport.pipeline();
    // Called while printing, so it finds the pupil of the line the pipeline stands on at that
    // moment. An unknown id yields a shared empty pupil, which keeps the returned reference valid.
    auto elev = [this, p]() -> const Elev& {
        static const Elev ingen;
        const auto it = m_elever.constFind(p->value(s("ElevArId")).toInt());
        return it == m_elever.cend() ? ingen : *it;
    };
    // A new group starts when `ElevArId` changes, and with it a new page.
    ReportGroup& gruppe = Rapport.addGroup(s("grpElev"), s("ElevArId"), 30);
    gruppe.newPage = true;
    ReportBand* hode = gruppe.header;
    auto ramme = [](ReportBand* b, const char* navn, const QRectF& r) {
        b->addShape(s(navn), r)->setPenWidth(0.2);
    };
    ramme(hode, "shpTittel", {0, 0, 170, 9});
    ReportItem* t = Ledetekst(hode, s("lblTittel"), {2, 1, 166, 7}, tittel(), true);
    t->setFontSize(14);
    ramme(hode, "shpElev", {0, 10, 170, 18});
    Ledetekst(hode, s("lblSkolenavn"), {2, 11, 166, 5}, AktivtSkolenavn);
    Ledetekst(hode, s("lblElev"), {2, 16, 15, 6}, s("Elev:"));
    ReportItem* navn = hode->addCalcText(s("txtElevnavn"), {17, 16, 110, 6},
                                         [elev](const ReportItem&) { return elev().navn; });
    QFont f = navn->font();
    f.setPointSizeF(11);
    f.setBold(true);
    f.setItalic(true);
    navn->setFont(f);
    hode->addCalcText(s("txtIdentitet"), {127, 16, 41, 6},
                      [elev](const ReportItem&) { return elev().identitet; })
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Ledetekst(hode, s("lblKlasse"), {2, 22, 15, 5}, s("Klasse:"));
    hode->addCalcText(s("txtKlasse"), {17, 22, 40, 5},
                      [elev](const ReportItem&) { return elev().klasse; });
    hode->addCalcText(s("lblKontaktlerer"), {60, 22, 28, 5}, [elev](const ReportItem&) {
        return mf(elev().malform, s("Kontaktlærer:"), s("Kontaktlærar:"));
    });
    hode->addCalcText(s("txtKontaktlerer"), {88, 22, 80, 5},
                      [elev](const ReportItem&) { return elev().kontakt; });

    ReportBand* d = Rapport.detail();
    d->setHeight(6);
    ReportItem* ramme1 = d->addShape(s("shpRad"), {0, 0, 170, 6});
    ramme1->setPenWidth(0.2);
    ramme1->setStretchWithBand(true);
    ReportItem* tekst = d->addDataText(s("Tekst"), {1, 0.5, 60, 5}, s("Tekst"));
    ReportItem* kar = d->addDataText(s("Karakter"), {61, 0.5, 24, 5}, s("Karakter"));
    ReportItem* merk = d->addDataText(s("Merknad"), {86, 0.5, 83, 5}, s("Merknad"));
    // Long remarks wrap and make the row higher; the frame is set to stretch with the band and so
    // follows.
    for (ReportItem* i : {tekst, kar, merk}) {
        i->setWordWrap(true);
        i->setStretch(true);
    }
    const bool merknad = m_merknad, karakter = m_karakter;
    // The same three items are reused for line after line, so what an earlier line changed is
    // still in force. A branch must therefore set again each property it depends on, visibility
    // included.
    d->setBeforePrint([=](ReportBand& b) {
        const int art = p->value(s("Art")).toInt();
        const int seksjon = p->value(s("Seksjon")).toInt();
        b.setVisible(art != Tom);
        QFont ft = tekst->font();
        // Section headings are bold; the column headings of the grade tables are not.
        ft.setBold(art == Overskrift);
        tekst->setFont(ft);
        kar->setFont(ft);
        merk->setFont(ft);
        kar->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // Free texts span the table; a signature or heading row is split in two halves.
        if (art == Fritekst || (art == Overskrift && seksjon != 8)) {
            tekst->setRect({1, 0.5, 168, 5});
            kar->setVisible(false);
            merk->setVisible(false);
            return;
        }
        if (art == Signatur || art == Overskrift) {
            tekst->setRect({1, 0.5, 84, 5});
            kar->setVisible(false);
            merk->setVisible(true);
            merk->setRect({86, 0.5, 83, 5});
            return;
        }
        // Grade tables: the choice section has a narrower grade column; without grades the
        // remark column takes the grade column's place.
        const double tekstB = 61, karB = seksjon == 2 ? 21 : 24;
        // The column options apply to the subject and choice tables only: conduct and absence keep
        // the middle column, and absence its right column too.
        const bool visKar = karakter || seksjon >= 4;
        const bool visMerk = merknad || seksjon == 5;
        tekst->setRect({1, 0.5, tekstB - 1, 5});
        kar->setVisible(visKar);
        kar->setRect({tekstB, 0.5, karB, 5});
        merk->setVisible(visMerk);
        const double mStart = visKar ? tekstB + karB + 1 : tekstB;
        merk->setRect({mStart, 0.5, 169 - mStart, 5});
    });
}

} // namespace

// Registers the statistics forms as well, so program start needs no separate call for them.
void RegistrerKarakterrapport() {
    RegistrerKarakterstatistikk();
    RegistrerRapportskjema(s("TRapp_016"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_016(eier, u); });
}
