// Every list reads its pupils once, when the form is made, into an in-memory table: the outcome
// lists print one row per pupil, the proposal sheets a fixed grid of slots per page (the table
// then holds one row per grid line, each page's lines under their own page key).

#include "reports/Eksamenslister.h"

#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Fylker.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"

#include <QRegularExpression>
#include <QSqlQuery>

// Splits the field at runs of spaces, semicolons, full stops and commas, so "3, 12;abc 7" gives 3,
// 12 and 7 and puts abc in avvist. Negative numbers and ones too large for an int are turned away
// the same way. Duplicates stay, and an empty field gives an empty list, which lesElever takes as
// no restriction. avvist may be null.
QVariantList LesElevnummer(const QString& tekst, QStringList* avvist) {
    QVariantList nummer;
    static const QRegularExpression skille(QStringLiteral("[\\s;.,]+"));
    for (const QString& del : tekst.trimmed().split(skille, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = del.toInt(&ok);
        if (ok && n >= 0)
            nummer << n;
        else if (avvist)
            *avvist << del;
    }
    return nummer;
}

namespace {

// The layouts behind the report ids; listeAv does the mapping. Each Art has its own column table,
// and the two Forslag kinds are grids of slots instead of plain rows.
enum class Art { Muntlig, MuntligC, Skriftlig, Norsk, Forslag, ForslagNorsk };

bool forslag(Art a) {
    return a == Art::Forslag || a == Art::ForslagNorsk;
}
// The lists for the written exams: candidate numbers may be pupil-year ids, the county shows.
bool skriftlig(Art a) {
    return a != Art::Muntlig && a != Art::MuntligC;
}

// Chooses between two literals at the moment of the call, for texts that are built up here. Plain
// captions are written in Bokmål and have their counterpart in nynorskOrd.
QString iForm(const char* bm, const char* nn) {
    return QString::fromUtf8(Nynorsk() ? nn : bm);
}

// A column of a list or a slot of a grid: item name, title lines, width, field (none: blank).
struct Kolonne {
    const char* navn;
    const char* tittel1;
    const char* tittel2;
    double bredde;
    const char* felt;
};

// Column widths are in millimetres and add up to the room between the margins: 30 + 100 + 60 = 190
// here. A column without a field is framed but left empty, to be filled in by hand. The field
// names must be columns of m_rader.
constexpr Kolonne kMuntlig[] = {{"ElevNr", "Elevnr.", "", 30, "ElevNr"},
                                {"Elevnavn", "Navn", "", 100, "Elevnavn"},
                                {"Karakter", "Karakter", "", 60, nullptr}};
constexpr Kolonne kMuntligC[] = {{"ElevNr", "Elevnr.", "", 22, "ElevNr"},
                                 {"Elevnavn", "Navn", "", 50, "Elevnavn"},
                                 {"Fag", "Fagkode og fagnavn:", "", 38, "Fag"},
                                 {"Karakter", "Karak-", "ter", 14, nullptr},
                                 {"Dato", "Dato", "", 18, nullptr},
                                 {"Sensor", "Sensor", "", 24, "Sensor"},
                                 {"Faglerer", "Faglærer", "", 24, "Faglerer"}};
// An empty first title line is a signal to tabell, not just a blank: "Karakter" then stretches
// over Tall and Bokstav, 15 + 20 = 35 mm wide.
constexpr Kolonne kSkriftlig[] = {{"Gruppe", "Gruppe", "", 30, "GruppeNavn"},
                                  {"ElevNr", "Elev-/", "Eks.nr.", 25, "ElevNr"},
                                  {"Besvarelse", "Besvarelse", "ikke levert*)", 25, nullptr},
                                  {"Tall", "Karakter", "Tall", 15, nullptr},
                                  {"Bokstav", "", "Bokstav", 20, nullptr},
                                  {"Malform", "Målform **)", "B/N", 20, nullptr},
                                  {"Merknad", "Merknad", "", 55, nullptr}};
constexpr Kolonne kNorsk[] = {{"Gruppe", "Gruppe", "", 25, "GruppeNavn"},
                              {"ElevNr", "Elev-/", "Eks.nr.", 22, "ElevNr"},
                              {"Besvarelse", "Besvarelse", "ikke levert*)", 22, nullptr},
                              {"Tall", "Karakter", "Tall", 12, nullptr},
                              {"Bokstav", "", "Bokstav", 15, nullptr},
                              {"Fagkode", "Fagkode", "", 18, nullptr},
                              {"Malform", "Målform", "Elevens hovedmål er", 28, "Malform"},
                              {"SkriverPa", "", "I dag skriver eleven på", 28, nullptr},
                              {"Merknad", "Merknad", "", 20, nullptr}};
// Only 92 mm wide, because lagRutenett sets the table twice side by side: 92 + 4 + 92 = 188.
// GruppeNavn and ElevNr are the fields that can be named here, as m_ruter holds no other pupil
// data.
constexpr Kolonne kForslag[] = {{"Gruppe", "Gruppe", "", 20, "GruppeNavn"},
                                {"ElevNr", "Elev-/", "Eks.nr.", 16, "ElevNr"},
                                {"EP", "E/P", "", 8, nullptr},
                                {"Eget", "Karakterforslag", "Eget", 12, nullptr},
                                {"Medsensor", "", "Med- sensor", 12, nullptr},
                                {"Endelig", "", "Endelig", 12, nullptr},
                                {"Malform", "Målform", "B/N", 12, nullptr}};
// Set once per page at 195 mm, which is the width left by the narrower right margin of the
// proposal sheets on a 210 mm page.
constexpr Kolonne kForslagNorsk[] = {{"Gruppe", "Gruppe", "", 22, "GruppeNavn"},
                                     {"ElevNr", "Elev-/", "Eks.nr.", 18, "ElevNr"},
                                     {"Besvarelse", "Besvarelse ikke", "levert *)", 22, nullptr},
                                     {"Eget", "Karakterer", "Eget", 14, nullptr},
                                     {"Medsensor", "", "Med- sensor", 14, nullptr},
                                     {"Endelig", "", "Endelig", 14, nullptr},
                                     {"Fagkode", "Fag-", "kode", 14, nullptr},
                                     {"Malform", "Målform", "Elevens hovedmål er", 25, nullptr},
                                     {"SkriverPa", "", "I dag skriver eleven på", 25, nullptr},
                                     {"Merknad", "Merknad", "", 27, nullptr}};

struct Liste {
    Art art;
    int ruter; // proposal sheets: slots a page
};

// Id 64 is the one that reaches default among the ids registered below, so a new id needs its own
// case. ruter must be 37 or twice that, since lagRutenett works with columns of 37 lines; 0 marks
// the lists without a grid.
Liste listeAv(int id) {
    switch (id) {
    case 36:
        return {Art::Muntlig, 0};
    case 55:
        return {Art::MuntligC, 0};
    case 43:
        return {Art::Skriftlig, 0};
    case 65:
        return {Art::Norsk, 0};
    case 61:
        return {Art::Forslag, 74};
    default:
        return {Art::ForslagNorsk, 37};
    }
}

// Six exam lists share this form, which is complete once its constructor has run: pupils in
// m_rader, then header, table and footer bands in Rapport. The proposal sheets add m_ruter, a
// rearranged copy of the same pupils. The tables are members because the pipelines are given their
// addresses.
class TSensurliste : public TRappSkjema {
public:
    TSensurliste(QWidget* eier, const Utvalg& u, int id)
        : TRappSkjema(eier, u), m_id(id), m_liste(listeAv(id)) {
        BusyCursor opptatt;
        const bool forslagsark = forslag(m_liste.art);
        Rapport.setMargins(forslagsark ? QMarginsF(10, 20, 5, 20) : QMarginsF(10, 13, 10, 20));
        Rapport.setTwoPass(true);
        // The order is fixed: lagHode takes the group name from the first pupil row and sets
        // m_tittelTopp, where the table methods then put the column titles. The language step
        // comes last, when the captions are there; called from this constructor's body, it can
        // reach this class's nynorskOrd, which the base constructor could not.
        lesElever();
        lagHode();
        if (forslagsark)
            lagRutenett();
        else
            lagRader();
        lagFot();
        SettMalformOgSkoletype();
    }

    const ReportTable& rader() const { return m_rader; }

protected:
    Ordliste nynorskOrd() const override;

private:
    void lesElever();
    void lagHode();
    void lagRader();
    void lagRutenett();
    void lagFot();
    QString overskrift() const;
    double tabell(ReportBand* hode, ReportBand* rad, double x, double y, const QString& suffiks,
                  const Kolonne* fra, const Kolonne* til) const;

    const int m_id;
    const Liste m_liste;
    // The order of the columns is the order of the values in lesElever's appendRow; the names are
    // what the felt entries of the column tables refer to.
    ReportTable m_rader{QStringList{QStringLiteral("GruppeNavn"), QStringLiteral("Elevnavn"),
                                    QStringLiteral("ElevNr"), QStringLiteral("Malform"),
                                    QStringLiteral("Fag"), QStringLiteral("Sensor"),
                                    QStringLiteral("Faglerer")}};
    // One row per grid line, with the left and right slot side by side; the endings 1 and 2 are
    // the suffixes tabell adds to the field names.
    ReportTable m_ruter{QStringList{QStringLiteral("Side"), QStringLiteral("GruppeNavn1"),
                                    QStringLiteral("ElevNr1"), QStringLiteral("GruppeNavn2"),
                                    QStringLiteral("ElevNr2")}};
    double m_tittelTopp = 0;
};

// Fills m_rader with the pupils of one group or one class, less those who have left. Both SELECTs
// return the same six columns in the same order, which the loop at the end relies on when it reads
// by position.
void TSensurliste::lesElever() {
    const Utvalg& u = utvalg();
    const bool gruppe = u.avkrysset(QStringLiteral("rbtnVelgGruppe"));
    const bool digital = skriftlig(m_liste.art) && u.avkrysset(QStringLiteral("chkDigitalEksamen"));
    QStringList avvist;
    const QVariantList nummer = LesElevnummer(u.tekst(QStringLiteral("txtSensurSkalMed")), &avvist);
    // The message is only a notice: the numbers that could be read still apply.
    if (!avvist.isEmpty())
        VisMeldingBoks(iForm("Elevnummer må være hele tall. Dette er ikke tatt med: ",
                             "Elevnummer må vere heile tal. Dette er ikkje teke med: ") +
                           avvist.join(QStringLiteral(", ")),
                       ProgNavn, mbAdvarsel);
    // A pupil's number belongs to the group or to the class; the same column serves the number
    // filter and the sorting.
    const QString nr = gruppe ? QStringLiteral("ElevGruppe.Nr") : QStringLiteral("ElevAr.Nr");
    QString sql = gruppe
                      ? QStringLiteral("SELECT Gruppe.Navn, Elev.Etternavn, Elev.Fornavn, "
                                       "ElevGruppe.Nr, ElevAr.Id, ElevAr.Malform FROM ElevGruppe "
                                       "JOIN Gruppe ON Gruppe.Id = ElevGruppe.GruppeId "
                                       "JOIN ElevAr ON ElevAr.Id = ElevGruppe.ElevArId ")
                      : QStringLiteral("SELECT Klasse.KlasseNavn, Elev.Etternavn, Elev.Fornavn, "
                                       "ElevAr.Nr, ElevAr.Id, ElevAr.Malform FROM ElevAr "
                                       "JOIN Klasse ON Klasse.Id = ElevAr.KlasseId ");
    sql += QStringLiteral("JOIN Elev ON Elev.Id = ElevAr.ElevId WHERE "
                          "(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE) AND "
                          "ElevAr.SkoleId = ? AND %1 = ?")
               .arg(gruppe ? QStringLiteral("ElevGruppe.GruppeId")
                           : QStringLiteral("ElevAr.KlasseId"));
    // Values in the order of their question marks: school, then group or class, then any pupil
    // numbers.
    QVariantList p{BrukerTilgang.SkoleId, gruppe
                                              ? u.id(QStringLiteral("cbVelgGruppe6"))
                                              : u.nokkel(QStringLiteral("VelgKlasse11")).toInt()};
    // One placeholder per number: 3, 12 and 7 add " AND ElevAr.Nr IN (?,?,?)" for a class. With no
    // numbers the condition is left out, since standard SQL has no empty IN list and the whole
    // class is then wanted.
    if (!nummer.isEmpty()) {
        QStringList spm;
        for (int i = 0; i < nummer.size(); ++i)
            spm << QStringLiteral("?");
        sql += QStringLiteral(" AND %1 IN (%2)").arg(nr, spm.join(u','));
        p += nummer;
    }
    sql += QStringLiteral(" ORDER BY %1, %2, ElevAr.Id").arg(nr, Navnenokkel());
    QSqlQuery q = DM_Skjema->dbData.exec(sql, p);
    // Typed once and copied to each row. The second examiner's field goes to the Faglerer column:
    // on the oral lists it holds the teacher.
    const QString fag = u.tekst(QStringLiteral("txtSensurFag")).trimmed();
    const QString sensor1 = u.tekst(QStringLiteral("txtSensurSensor1")).trimmed();
    const QString sensor2 = u.tekst(QStringLiteral("txtSensurSensor2")).trimmed();
    while (q.next()) {
        const QString navn = q.value(0).toString().trimmed();
        // Digital exams identify the pupil by ElevAr.Id, the other cases by class or group and
        // number, as in 10A-7.
        const QString elevNr =
            digital ? q.value(4).toString() : navn + u'-' + Felttekst(q.value(3));
        m_rader.appendRow({navn, Personnavn(q.value(1), q.value(2)), elevNr,
                           ElevMalform(q.value(5)), fag, sensor1, sensor2});
    }
}

// Returns rich text of two centred paragraphs, the first bold; to sets both in 14 pt unless told
// otherwise. The default branch serves both proposal sheets.
QString TSensurliste::overskrift() const {
    const QString form = iForm("Muntlig", "Munnleg");
    const QString endelig = iForm("endelig", "endeleg");
    auto to = [](const QString& a, const QString& b, int pt1 = 14, int pt2 = 14) {
        return QStringLiteral("<p align=\"center\" style=\"font-size:%1pt\"><b>%2</b></p>"
                              "<p align=\"center\" style=\"font-size:%3pt\">%4</p>")
            .arg(pt1)
            .arg(a)
            .arg(pt2)
            .arg(b);
    };
    switch (m_liste.art) {
    case Art::Muntlig:
        if (AktivSkoleType.trimmed() == QStringLiteral("VO"))
            return to(QStringLiteral("Utfall av sensur"),
                      form + QStringLiteral(" avgangsprøve for grunnskoleopplæring av voksne"));
        return to(form + QStringLiteral(" avgangsprøve i grunnskolen (skjema B)"),
                  QStringLiteral("Utfall av sensur"));
    case Art::MuntligC:
        return to(form + QStringLiteral(" avgangsprøve i grunnskolen (skjema C)"),
                  QStringLiteral("Utfall av sensur"));
    case Art::Skriftlig:
        return to(QStringLiteral("Karakterliste"),
                  QStringLiteral("(for påføring av %1 karakter ved sensur)").arg(endelig), 22, 11);
    case Art::Norsk:
        return to(QStringLiteral("Karakterliste norsk i grunnskolen"),
                  QStringLiteral("(for påføring av %1 karakter ved sensur)").arg(endelig), 14, 11);
    default:
        return to(iForm("Sensors karakterforslag", "Sensor sitt karakterforslag"),
                  iForm("Sensor må oppbevare denne listen til etter klagebehandlingen er over, "
                        "dvs. i ett år.",
                        "Sensor må ta vare på denne lista til etter klagehandsaminga er over, "
                        "dvs. i eitt år."),
                  14, 10);
    }
}

// Caption and value lines, 4.5 mm apart; the items are named after `navn` and the line number.
double linjer(ReportBand* band, const QString& navn, double x, double y, double etikett,
              const QList<QPair<QString, QString>>& par) {
    int i = 0;
    for (const auto& [tekst, verdi] : par) {
        ++i;
        Ledetekst(band, QStringLiteral("lbl%1%2").arg(navn).arg(i), {x, y, etikett, 4.5}, tekst);
        Ledetekst(band, QStringLiteral("%1%2").arg(navn).arg(i),
                  {x + etikett, y, 90 - etikett, 4.5}, verdi, true);
        y += 4.5;
    }
    // The y below the last line, so the caller can go on from there: five lines from 22 end at
    // 44.5. A block is 90 mm wide in all, which keeps the left one at 0 clear of the right one at
    // 100.
    return y;
}

// Builds two blocks of caption lines under the title, the exam to the left and the school to the
// right, and derives the place of the column titles from the longer one. m_rader must be filled
// already.
void TSensurliste::lagHode() {
    const Utvalg& u = utvalg();
    const Art a = m_liste.art;
    ReportBand* hode = Rapport.pageHeader();
    // The oral list prints its page and date at the top right: its title is centred left of them.
    hode->addRichText(QStringLiteral("rtOverskrift"), {0, 0, a == Art::Muntlig ? 146.0 : 190.0, 20},
                      overskrift());
    // The exam on the left.
    QList<QPair<QString, QString>> eksamen{
        {QStringLiteral("Eksamensdato:"), u.tekst(QStringLiteral("txtDato")).trimmed()},
        {m_id == 64   ? QStringLiteral("Skrivedag")
         : m_id == 65 ? QStringLiteral("Skrivedag:")
                      : QStringLiteral("Fagkode og fagnavn:"),
         u.tekst(QStringLiteral("txtSensurFag")).trimmed()}};
    if (skriftlig(a)) {
        eksamen << qMakePair(QStringLiteral("1. sensor:"),
                             u.tekst(QStringLiteral("txtSensurSensor1")).trimmed())
                << qMakePair(QStringLiteral("2. sensor:"),
                             u.tekst(QStringLiteral("txtSensurSensor2")).trimmed());
    } else {
        // All rows come from the one group or class chosen, so the first row's name stands for the
        // list; without pupils it stays blank.
        eksamen << qMakePair(QStringLiteral("Gruppe:"),
                             m_rader.rowCount()
                                 ? m_rader.value(0, QStringLiteral("GruppeNavn")).toString()
                                 : QString());
        if (a == Art::Muntlig)
            eksamen << qMakePair(QStringLiteral("Sensor"),
                                 u.tekst(QStringLiteral("txtSensurSensor1")).trimmed())
                    << qMakePair(QStringLiteral("Faglærer:"),
                                 u.tekst(QStringLiteral("txtSensurSensor2")).trimmed());
    }
    // Captions without a value leave a line to be filled in on paper.
    if (a == Art::Skriftlig || a == Art::Forslag)
        for (const char* blank : {"Elev/privatist:", "Studieretning:", "Kurs/trinn:",
                                  "Antall som har levert:", "Antall grupper på lista:"})
            eksamen << qMakePair(QString::fromUtf8(blank), QString());
    else if (a == Art::Norsk || a == Art::ForslagNorsk)
        eksamen << qMakePair(QStringLiteral("Antall som har levert:"), QString());
    double y = linjer(hode, QStringLiteral("Eksamen"), 0, 22, 42, eksamen);
    // Stands beside "Studieretning:", the sixth line: 22 + 4.5 * 5 = 44.5. The 5 counts the lines
    // above it, so it must follow when lines are added to or taken from the start of eksamen.
    if (a == Art::Skriftlig)
        Ledetekst(hode, QStringLiteral("lblGjelderVgs"), {70, 22 + 4.5 * 5, 25, 4.5},
                  QStringLiteral("(gjelder vgs)"));
    // The school on the right.
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT Skole.GSIId, Skole.Adresse, Skole.PostNr, Poststed.Poststed, "
                       "Skole.Epost, Skole.KommNavn, Skole.KommNr FROM Skole LEFT JOIN Poststed "
                       "ON Poststed.Postnr = Skole.PostNr WHERE Skole.Id = ?"),
        {BrukerTilgang.SkoleId});
    const bool har = q.next();
    auto v = [&](int i) { return har ? q.value(i).toString().trimmed() : QString(); };
    QList<QPair<QString, QString>> skole{
        {QStringLiteral("Skolens nr:"), v(0)},
        {QStringLiteral("Skolens navn:"), AktivtSkolenavn},
        {QStringLiteral("Adresse:"), v(1)},
        {QStringLiteral("Postnr./sted:"), (v(2) + u' ' + v(3)).trimmed()},
        {QStringLiteral("Epost:"), v(4)},
        {QStringLiteral("Skoleeier:"), v(5)}};
    // The first two digits of a municipality number are the county, so 0301 gives 03.
    if (skriftlig(a))
        skole << qMakePair(QStringLiteral("Fylke:"), FylkeTekst(v(6).left(2)));
    y = std::max(y, linjer(hode, QStringLiteral("Skole"), 100, 22, 28, skole));
    if (a == Art::Muntlig) {
        hode->addSystemValue(QStringLiteral("Side"), {150, 0, 40, 4.5}, SystemValue::PageNofM,
                             QStringLiteral("Side %1 av %2"));
        Ledetekst(hode, QStringLiteral("lblUtskriftsdato"), {150, 4.5, 20, 4.5},
                  QStringLiteral("Utskriftsdato:"))
            ->setShrinkToFit(true);
        hode->addSystemValue(QStringLiteral("Utskriftsdato"), {170, 4.5, 20, 4.5},
                             SystemValue::Date);
    }
    // For the written list the exam block has nine lines and the school block seven, so y is the
    // larger of 62.5 and 53.5 and the titles start at 65.5. The 10 mm added to the height hold the
    // two title lines of 4.5 mm.
    m_tittelTopp = y + 3;
    hode->setHeight(m_tittelTopp + 10);
}

// Lays out one table: titles in hode from y down, frames and values in rad. suffiks goes on both
// item and field names, so that two tables can share the bands without a clash, with "1" giving
// ElevNr1. Returns the right edge, where a second table can begin. rad must have its final height
// before the call, as frames and texts copy it.
double TSensurliste::tabell(ReportBand* hode, ReportBand* rad, double x, double y,
                            const QString& suffiks, const Kolonne* fra, const Kolonne* til) const {
    for (const Kolonne* k = fra; k != til; ++k) {
        const QString navn = QString::fromUtf8(k->navn) + suffiks;
        // A first-line title spans the columns after it that have none of their own
        // ("Karakterforslag" over "Eget", "Med- sensor" and "Endelig").
        double spenn = k->bredde;
        // For Eget in kForslag this gives 12 + 12 + 12 = 36 and stops at Malform, which has a
        // title of its own. The end test comes first, so the last column reads nothing beyond the
        // array.
        for (const Kolonne* n = k + 1; n != til && !*n->tittel1; ++n)
            spenn += n->bredde;
        int linje = 0;
        for (const char* tittel : {k->tittel1, k->tittel2}) {
            ++linje;
            if (*tittel)
                Ledetekst(
                    hode, QStringLiteral("lbl%1%2").arg(navn).arg(linje),
                    {x + 0.5, y + 4.5 * (linje - 1), (linje == 1 ? spenn : k->bredde) - 1, 4.5},
                    QString::fromUtf8(tittel), true)
                    ->setShrinkToFit(true); // a title wider than its room is made smaller
        }
        rad->addShape(QStringLiteral("shp") + navn, {x, 0, k->bredde, rad->height()});
        if (k->felt) // the whole row's height: a line of the font is 3.9 mm
            rad->addDataText(navn, {x + 1, 0, k->bredde - 2, rad->height()},
                             QString::fromUtf8(k->felt) + suffiks);
        x += k->bredde;
    }
    return x;
}

// Takes the array by reference so that N is deduced, and returns begin and end pointers, which
// have the same type whatever the table's length.
template <size_t N> std::pair<const Kolonne*, const Kolonne*> kolonner(const Kolonne (&k)[N]) {
    return {k, k + N};
}

std::pair<const Kolonne*, const Kolonne*> kolonnerAv(Art a) {
    switch (a) {
    case Art::Muntlig:
        return kolonner(kMuntlig);
    case Art::MuntligC:
        return kolonner(kMuntligC);
    case Art::Skriftlig:
        return kolonner(kSkriftlig);
    case Art::Norsk:
        return kolonner(kNorsk);
    case Art::Forslag:
        return kolonner(kForslag);
    default:
        return kolonner(kForslagNorsk);
    }
}

// The titles go in the page header and so repeat from page to page; the detail band prints once
// per row of m_rader.
void TSensurliste::lagRader() {
    ReportBand* rad = Rapport.detail();
    rad->setHeight(7);
    const auto [fra, til] = kolonnerAv(m_liste.art);
    tabell(Rapport.pageHeader(), rad, 0, m_tittelTopp, QString(), fra, til);
    Rapport.setPipeline(lagPipeline(&m_rader, QStringLiteral("plElever")));
}

// The slots of a proposal sheet: page p holds the pupil rows (p - 1) * n + 1 onwards, 37 to a
// column; the rows of one page share the page key so that each page starts a new sheet.
void TSensurliste::lagRutenett() {
    constexpr int kPerKolonne = 37;
    const int n = m_liste.ruter;
    // Rounds up: 80 pupils in 74 slots give (80 + 73) / 74 = 2 pages. With no pupils the division
    // gives 0 and max still yields one page, an empty grid.
    const int sider = std::max(1, (m_rader.rowCount() + n - 1) / n);
    // Slots past the last pupil come out empty, so that the last page is a full grid too.
    auto rute = [&](int i, const char* felt) {
        if (i >= m_rader.rowCount())
            return QString();
        QString t = m_rader.value(i, QString::fromUtf8(felt)).toString();
        if (QByteArray(felt) == "ElevNr" && t.size() == 1)
            t.prepend(u'0'); // a one-digit pupil-year id of a digital exam
        return t;
    };
    for (int side = 0; side < sider; ++side)
        for (int linje = 0; linje < kPerKolonne; ++linje) {
            const int venstre = side * n + linje;
            const int hoyre = venstre + kPerKolonne;
            // With 37 slots a page hoyre points at a pupil of the next page, so the right half is
            // left empty; no second table is drawn for it either.
            const bool toKolonner = n > kPerKolonne;
            m_ruter.appendRow({side + 1, rute(venstre, "GruppeNavn"), rute(venstre, "ElevNr"),
                               toKolonner ? rute(hoyre, "GruppeNavn") : QString(),
                               toKolonner ? rute(hoyre, "ElevNr") : QString()});
        }
    // The group breaks when Side changes, that is after 37 rows, and newPage puts the next group
    // on a fresh sheet.
    ReportGroup& gruppe = Rapport.addGroup(QStringLiteral("grSide"), QStringLiteral("Side"), 0);
    gruppe.newPage = true;
    ReportBand* rad = Rapport.detail();
    rad->setHeight(4);
    const auto [fra, til] = kolonnerAv(m_liste.art);
    const double slutt =
        tabell(Rapport.pageHeader(), rad, 0, m_tittelTopp, QStringLiteral("1"), fra, til);
    // Starts 4 mm to the right of the first, at 96, and binds to the columns ending in 2.
    if (n > kPerKolonne)
        tabell(Rapport.pageHeader(), rad, slutt + 4, m_tittelTopp, QStringLiteral("2"), fra, til);
    Rapport.setPipeline(lagPipeline(&m_ruter, QStringLiteral("plRuter")));
}

void TSensurliste::lagFot() {
    ReportBand* fot = Rapport.pageFooter();
    fot->setHeight(18);
    QStringList tekster;
    // Only the outcome lists are signed; the proposal sheets go to default and get notes alone.
    switch (m_liste.art) {
    case Art::Muntlig:
    case Art::MuntligC:
        tekster << QStringLiteral("Dato:") << QStringLiteral("Sensors underskrift:");
        break;
    case Art::Skriftlig:
    case Art::Norsk:
        tekster << QStringLiteral("Sensorenes gruppenr:") << QStringLiteral("Dato:")
                << QStringLiteral("1. sensors underskrift:")
                << QStringLiteral("2. sensors underskrift");
        break;
    default:
        break;
    }
    double x = 0;
    for (const QString& t : tekster) {
        Ledetekst(fot, QStringLiteral("lblFot%1").arg(int(x / 48) + 1), {x, 0, 47, 4.5}, t);
        x += 48;
    }
    // The notes explain the marks in the column titles: on the written list *) stands in "ikke
    // levert*)" and **) in "Målform **)", so marks and notes must change together.
    QStringList noter;
    if (m_liste.art == Art::Skriftlig || m_liste.art == Art::Norsk)
        noter << QStringLiteral("*)  Sett kryss (%1 ut av skolen)")
                     .arg(iForm("fylles", "skal fyllast"));
    if (m_liste.art == Art::Skriftlig)
        noter << QStringLiteral("**) Målform eleven/privatisten har svart på. %1 ut av skolen (B "
                                "for bokmål, N for nynorsk). %2 norskfaget.")
                     .arg(iForm("Fylles", "Skal fyllast"), iForm("Gjelder bare", "Gjeld berre"));
    if (forslag(m_liste.art))
        noter << iForm("De endelige karakterene overføres til karakterlisten",
                       "Dei endelege karakterane skal overførast til karakterlista");
    if (m_liste.art == Art::Forslag)
        noter << QStringLiteral("**) ") +
                     iForm("Målform eleven/privatisten har svart på. Fylles ut av skolen (B for "
                           "bokmål, N for nynorsk). Gjelder bare norskfaget.",
                           "Målform eleven/privatisten har svart på. Skal fyllast ut av skolen (B "
                           "for bokmål, N for nynorsk). Gjeld berre norskfaget.");
    // Two notes is the most a list gets: they lie at 7 and 11.5 and end at 16, inside the footer's
    // 18.
    for (int i = 0; i < noter.size(); ++i)
        Ledetekst(fot, QStringLiteral("lblNote%1").arg(i + 1), {0, 7 + 4.5 * i, 190, 4.5},
                  noter[i]);
}

// Pairs of whole captions, colon included, so "Faglærer" and "Faglærer:" need one each. Titles
// split over two lines change as a pair: "Besvarelse" and "ikke levert*)" become "Svar ikkje" and
// "levert*)", where the negation moves up a line. A new wording of a caption has to be made here
// as well.
Ordliste TSensurliste::nynorskOrd() const {
    const bool namn = m_id == 36 || m_id == 43 || m_id == 65;
    return {{QStringLiteral("Fagkode og fagnavn:"), QStringLiteral("Fagkode og fagnamn:")},
            {QStringLiteral("Skolens navn:"),
             namn ? QStringLiteral("Skolenamn:") : QStringLiteral("Skolens namn:")},
            {QStringLiteral("Postnr./sted:"), QStringLiteral("Postnr./stad:")},
            {QStringLiteral("Skoleeier:"), QStringLiteral("Skoleeigar:")},
            {QStringLiteral("Navn"), QStringLiteral("Namn")},
            {QStringLiteral("Faglærer"), QStringLiteral("Faglærar")},
            {QStringLiteral("Faglærer:"), QStringLiteral("Faglærar:")},
            {QStringLiteral("Sensors underskrift:"), QStringLiteral("Sensor si underskrift:")},
            {QStringLiteral("Antall som har levert:"), QStringLiteral("Tal som har levert:")},
            {QStringLiteral("Antall grupper på lista:"), QStringLiteral("Tal grupper på lista:")},
            {QStringLiteral("Tall"), QStringLiteral("Tal")},
            {QStringLiteral("Sensorenes gruppenr:"), QStringLiteral("Sensorane sitt gruppenr:")},
            {QStringLiteral("1. sensors underskrift:"), QStringLiteral("1. sensor si underskrift")},
            {QStringLiteral("2. sensors underskrift"), QStringLiteral("2. sensor si underskrift")},
            {QStringLiteral("Besvarelse"), QStringLiteral("Svar ikkje")},
            {QStringLiteral("ikke levert*)"), QStringLiteral("levert*)")},
            {QStringLiteral("Besvarelse ikke"), QStringLiteral("Svar ikkje")},
            {QStringLiteral("Karakterer"), QStringLiteral("Karakterar")},
            {QStringLiteral("Eget"), QStringLiteral("Eige")},
            {QStringLiteral("Endelig"), QStringLiteral("Endeleg")},
            {QStringLiteral("Elevens hovedmål er"),
             m_id == 64 ? QStringLiteral("Eleven sitt hovud-mål er")
                        : QStringLiteral("Eleven sitt hovudmål er")},
            {QStringLiteral("I dag skriver eleven på"), QStringLiteral("I dag skriv eleven på")}};
}

// The learning-platform user names and passwords of one exam's pupils, for the exam room.
class TRapp_060 : public TRappSkjema {
public:
    TRapp_060(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
        Rapport.setMargins({20, 20, 20, 20});
        // The list holds passwords: only users with the exam right get rows.
        const int eksamen = BrukerTilgang.Eksamen ? u.id(QStringLiteral("cbVelgEksamen")) : 0;
        Dataset* rader = lagSporring(QStringLiteral("sqlLms"));
        // The school is tested on the exam itself, so an exam id from another school gives no
        // rows.
        rader->setSql(
            QStringLiteral(
                "SELECT Eksamen.Navn AS EksamenNavn, Eksamen.Dato, Eksamen.TidStart, "
                "Eksamen.TidSlutt, "
                "ElevAr.Id AS ElevArId, rtrim(ltrim(Elev.Etternavn)) || ' ' || "
                "rtrim(ltrim(Elev.Fornavn)) AS Navn, Klasse.KlasseNavn, Elev.LmsBruker, "
                "Elev.LmsPassord FROM EksamenElev JOIN Eksamen ON Eksamen.Id = "
                "EksamenElev.EksamenId JOIN ElevAr ON ElevAr.Id = EksamenElev.ElevArId JOIN "
                "Klasse ON Klasse.Id = ElevAr.KlasseId JOIN Elev ON Elev.Id = ElevAr.ElevId "
                "WHERE EksamenElev.EksamenId = ? AND Eksamen.SkoleId = ? ORDER BY %1")
                .arg(Navnenokkel()),
            {eksamen, BrukerTilgang.SkoleId});
        // Opened here because lagSider reads the exam's name, date and times from the first row.
        rader->open();
        Rapport.setPipeline(lagPipeline(rader, QStringLiteral("plLms")));
        lagSider(rader);
        SettMalformOgSkoletype();
    }

protected:
    Ordliste nynorskOrd() const override {
        return {{QStringLiteral("Navn"), QStringLiteral("Namn")},
                {QStringLiteral("Brukernavn"), QStringLiteral("Brukarnamn")}};
    }

private:
    // Writes the exam's data once, as fixed texts in the page header, since all rows belong to the
    // same exam; only the pupil columns are bound to fields in the detail band.
    void lagSider(Dataset* rader) {
        ReportBand* hode = Rapport.pageHeader();
        hode->setHeight(30);
        ReportItem* tittel = Ledetekst(
            hode, QStringLiteral("lblTittel"), {0, 0, 120, 7},
            iForm("LMS - Brukernavn/passord ", "LMS - Brukarnamn/passord ") + AktivtSkoleAr, true);
        tittel->setFontSize(14);
        ReportItem* skole =
            Ledetekst(hode, QStringLiteral("lblSkolenavn"), {120, 0, 50, 7}, AktivtSkolenavn);
        skole->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const bool har = rader->rowCount() > 0;
        auto v = [&](const char* felt) {
            return har ? Felttekst(rader->valueAt(0, QString::fromUtf8(felt))) : QString();
        };
        Ledetekst(hode, QStringLiteral("lblEksamen"), {0, 10, 20, 5}, QStringLiteral("Eksamen:"));
        Ledetekst(hode, QStringLiteral("Eksamen"), {20, 10, 150, 5}, v("EksamenNavn"), true);
        Ledetekst(hode, QStringLiteral("lblDato"), {0, 15, 20, 5}, QStringLiteral("Dato:"));
        Ledetekst(hode, QStringLiteral("Dato"), {20, 15, 30, 5}, v("Dato"));
        Ledetekst(hode, QStringLiteral("lblStart"), {55, 15, 15, 5}, QStringLiteral("Start:"));
        Ledetekst(hode, QStringLiteral("Start"), {70, 15, 20, 5}, v("TidStart"));
        Ledetekst(hode, QStringLiteral("lblSlutt"), {95, 15, 15, 5}, QStringLiteral("Slutt:"));
        Ledetekst(hode, QStringLiteral("Slutt"), {110, 15, 20, 5}, v("TidSlutt"));
        // navn serves as both item and field name and has to match a column of the query; x and b
        // are the left edge and width in millimetres.
        struct K {
            const char* navn;
            const char* tittel;
            double x, b;
        };
        constexpr K kol[] = {{"ElevArId", "Eksaminandnr.", 0, 25},
                             {"KlasseNavn", "Klasse", 28, 20},
                             {"Navn", "Navn", 50, 55},
                             {"LmsBruker", "Brukernavn", 107, 33},
                             {"LmsPassord", "Passord", 142, 28}};
        ReportBand* rad = Rapport.detail();
        rad->setHeight(5);
        for (const K& k : kol) {
            Ledetekst(hode, QStringLiteral("lbl") + QString::fromUtf8(k.navn), {k.x, 24, k.b, 5},
                      QString::fromUtf8(k.tittel), true);
            ReportItem* item = rad->addDataText(QString::fromUtf8(k.navn), {k.x, 0, k.b, 5},
                                                QString::fromUtf8(k.navn));
            // Wrapped in QByteArray to compare the text; two char pointers would compare
            // addresses.
            if (QByteArray(k.navn) == "ElevArId")
                item->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
};

} // namespace

void RegistrerEksamenslister() {
    // The class names come from Rapportklasse for the six ids that share TSensurliste. id is
    // captured by value, since the loop variable is gone by the time a form is made.
    for (int id : {36, 55, 43, 65, 61, 64})
        RegistrerRapportskjema(Rapportklasse(id), [id](QWidget* eier, const Utvalg& u) {
            return new TSensurliste(eier, u, id);
        });
    RegistrerRapportskjema(QStringLiteral("TRapp_060"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_060(eier, u); });
}
