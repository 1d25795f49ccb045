// The admission office's paper report of one class: a cross table of the class's pupils against
// grade fields in three sections (standpoint of the common subjects; of the special and
// minority-language subjects; exam results, spring only), each on pages of its own with a line
// for the signature. The grades of the class are read into one in-memory table with a column
// per grade field, so every section prints exactly the stored values.

#include "reports/Opptakspapir.h"

#include "reports/Opptaksformat.h"
#include "reports/RappSkjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"

#include <QFontMetricsF>
#include <QSqlQuery>

#include <vector>

namespace {

// Printable width: A4 landscape less 20 mm left and 15 mm right.
constexpr double kBredde = 262;
constexpr double kKarakterStart = 70; // the first grade column
constexpr double kKolonne = 7.6;
constexpr double kAvstand = 10;

// A column of a section: caption and field, and for classes on the 2006 curriculum the other
// field (and caption) where the curricula differ.
struct Kolonne {
    const char* tekst;
    const char* felt;
    const char* feltLK06 = nullptr;
    const char* tekstLK06 = nullptr;
};

// The term column: filled per row, not from the table.
constexpr const char* kTermin = "@termin";

const std::vector<Kolonne> kSeksjon1{{"Orden", "51"},     {"Atferd", "52"},     {"", "FraverDager"},
                                     {"", "FraverTimer"}, {"Te", kTermin},      {"KRL", "1"},
                                     {"NoH", "3"},        {"NoS", "5"},         {"NoM", "7"},
                                     {"Mat", "9"},        {"EnS", "12"},        {"EnM", "14"},
                                     {"Sam", "16"},       {"Nat", "18", "105"}, {"KHv", "20"},
                                     {"Mus", "21"},       {"MaH", "22", "90"},  {"Krø", "23"}};

// "EnDM" has no field of its own outside the 2006 curriculum and stays blank there: the field
// its old layout pointed at belongs to "SaS" and would print a Sami grade as an English one.
const std::vector<Kolonne> kSeksjon2{
    {"Te", kTermin},      {"No2S", "24"},       {"No2M", "26"},
    {"Teg", "28", "92"},  {"NoD", "30", "95"},  {"Dra", "32", "100"},
    {"EnDS", "33", "97"}, {"EnDM", "", "99"},   {"Sa123", "35", "110"},
    {"SaS", "36", "111"}, {"SaM", "38", "113"}, {"SSK", "40", "91", "ERA"},
    {"Fi2S", "41"},       {"Fi2M", "43"},       {"AnM", "46", "107", "SPRÅK"},
    {"MSM", "MSM"},       {"NSM", "NSM"},       {"PTV", "Programfag"}};

const std::vector<Kolonne> kSeksjon3{
    {"Te", kTermin},      {"KRL", "2"},         {"NoH", "4"},         {"NoS", "6"},
    {"NoM", "8"},         {"MatS", "10"},       {"MatM", "11"},       {"EnS", "13"},
    {"EnM", "15"},        {"Sam", "17"},        {"NaM", "19", "106"}, {"No2S", "25"},
    {"No2M", "27"},       {"Teg", "29", "93"},  {"NoD", "31", "96"},  {"EnD", "34", "98"},
    {"SaS", "37", "112"}, {"SaM", "39", "114"}, {"Fi2S", "42"},       {"Fi2M", "44"}};

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// The printed width of a text in millimetres, measured the way the report engine draws it (the
// font's point size as a pixel size at a fixed number of units per millimetre).
double breddeMm(const QFont& font, const QString& tekst) {
    constexpr double enheter = 100;
    QFont skalert(font);
    const double punkter = font.pointSizeF() > 0 ? font.pointSizeF() : 10;
    skalert.setPixelSize(qMax(1, qRound(punkter * 25.4 / 72.0 * enheter)));
    return QFontMetricsF(skalert).horizontalAdvance(tekst) / enheter;
}

// A grade longer than its narrow column ("Deltatt") is printed smaller, never cut: a cut value
// would print another grade than the stored one.
void passInn(ReportItem& item, double punkter) {
    QFont font = item.font();
    font.setPointSizeF(punkter);
    while (font.pointSizeF() > 4 && breddeMm(font, item.text()) > item.rect().width())
        font.setPointSizeF(font.pointSizeF() - 0.5);
    item.setFont(font);
}

class TRapp_012 : public TRappSkjema {
public:
    TRapp_012(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
        m_klasseId = u.nokkel(QStringLiteral("VelgKlasse4")).toInt();
        m_klasseNavn = u.tekst(QStringLiteral("VelgKlasse4"));
        m_host = AktivTermin == QStringLiteral("H");
        lesKarakterer();
        lesKlasse();
        Rapport.setLandscape(true);
        Rapport.setMargins({20, 15, 15, 15});
        Rapport.setTwoPass(true);
        m_en.addField(QStringLiteral("En"));
        m_en.appendRow({1});
        Rapport.setPipeline(lagPipeline(&m_en, QStringLiteral("plEn")));
        ReportBand* detalj = Rapport.band(BandKind::Detail, 0);
        const QString tittel = m_host ? u8("Data til inntakskontoret, 1. termin")
                                      : u8("Data til inntakskontoret, standpunkt.");
        lagSeksjon(detalj, 1, tittel, kSeksjon1);
        lagSeksjon(detalj, 2, tittel, kSeksjon2);
        if (!m_host)
            lagSeksjon(detalj, 3, u8("Data til inntakskontoret, prøveresultat."), kSeksjon3);
        SettMalformOgSkoletype();
    }

protected:
    Ordliste nynorskOrd() const override {
        return {{QStringLiteral("Navn"), QStringLiteral("Namn")},
                {u8("Fravær dager/timer"), u8("Fråvære dagar/timar")}};
    }

private:
    void lesKarakterer();
    void lesKlasse();
    void lagSeksjon(ReportBand* vert, int nr, const QString& tittel,
                    const std::vector<Kolonne>& kolonner);
    QString felt(const Kolonne& k) const { return u8(m_lk06 && k.feltLK06 ? k.feltLK06 : k.felt); }

    int m_klasseId = 0;
    QString m_klasseNavn;
    bool m_host = false;
    bool m_lk06 = false;
    QString m_kommune;
    ReportTable m_elever; // one row per pupil, a column per grade field
    ReportTable m_en;     // the one row the sections hang on
};

void TRapp_012::lesKarakterer() {
    Database& db = DM_Skjema->dbData;
    for (const char* f : {"ElevArId", "Nr", "Navn", "PersNr", "FraverDager", "FraverTimer", "MSM",
                          "NSM", "Programfag"})
        m_elever.addField(u8(f));
    // A column for every field the class has grades in this term, and for every field the
    // layout shows, so a column no pupil has a grade in stays blank.
    QSqlQuery felter = db.exec(
        QStringLiteral("SELECT DISTINCT ElevKarakter.KarakterId FROM ElevKarakter JOIN ElevAr ON "
                       "ElevAr.Id = ElevKarakter.ElevArId WHERE ElevAr.KlasseId = ? AND "
                       "ElevKarakter.Termin = ? ORDER BY ElevKarakter.KarakterId"),
        {m_klasseId, AktivTermin});
    while (felter.next())
        m_elever.addField(QString::number(felter.value(0).toInt()));
    for (const auto* seksjon : {&kSeksjon1, &kSeksjon2, &kSeksjon3})
        for (const Kolonne& k : *seksjon)
            for (const char* f : {k.felt, k.feltLK06})
                if (f && *f && f != kTermin)
                    m_elever.addField(u8(f));

    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ElevAr.Id, ElevAr.Nr, Elev.Etternavn, Elev.Fornavn, Elev.Født, "
                       "Elev.PersonNr, ElevAr.Term1FravDager, ElevAr.Term2FravDager, "
                       "ElevAr.Term1FravTimer, ElevAr.Term2FravTimer FROM ElevAr JOIN Elev ON "
                       "Elev.Id = ElevAr.ElevId WHERE ElevAr.KlasseId = ? AND (ElevAr.Sluttet "
                       "IS NULL OR ElevAr.Sluttet = FALSE) ORDER BY ElevAr.Nr, %1")
            .arg(Navnenokkel()),
        {m_klasseId});
    while (q.next()) {
        const int r = m_elever.appendRow();
        m_elever.setValue(r, QStringLiteral("ElevArId"), q.value(0).toInt());
        m_elever.setValue(r, QStringLiteral("Nr"), q.value(1).toInt());
        m_elever.setValue(r, QStringLiteral("Navn"), Personnavn(q.value(2), q.value(3)));
        m_elever.setValue(r, QStringLiteral("PersNr"),
                          Datotekst(q.value(4), QStringLiteral("ddMMyy")) +
                              q.value(5).toString().trimmed());
        m_elever.setValue(r, QStringLiteral("FraverDager"),
                          Heltall(q.value(6)) + Heltall(q.value(7)));
        m_elever.setValue(r, QStringLiteral("FraverTimer"),
                          Heltall(q.value(8)) + Heltall(q.value(9)));
    }

    for (int r = 0; r < m_elever.rowCount(); ++r) {
        QSqlQuery k = db.exec(QStringLiteral("SELECT KarakterId, Karakter FROM ElevKarakter WHERE "
                                             "ElevArId = ? AND Termin = ? ORDER BY Id"),
                              {m_elever.value(r, QStringLiteral("ElevArId")), AktivTermin});
        int programfagFelt = 0;
        while (k.next()) {
            const int id = k.value(0).toInt();
            const QString verdi = k.value(1).toString().trimmed();
            if (id >= 115 && id <= 120) {
                if (!verdi.isEmpty())
                    m_elever.setValue(r, id <= 117 ? QStringLiteral("MSM") : QStringLiteral("NSM"),
                                      QStringLiteral("%1/D").arg((id - 115) % 3 + 1));
            } else if ((id >= 48 && id <= 50) || id == 121) {
                // The elective's grade: the first of its fields sets it; a lower of the fields
                // 48 to 50 and field 121 take over.
                if (programfagFelt == 0 || id == 121 || id < programfagFelt) {
                    m_elever.setValue(r, QStringLiteral("Programfag"), verdi);
                    programfagFelt = id;
                }
            } else {
                m_elever.setValue(r, QString::number(id), verdi);
            }
        }
    }
}

void TRapp_012::lesKlasse() {
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT Klasse.Læreplan, Skole.KommNr, Skole.KommNavn FROM Skole LEFT JOIN "
                       "Klasse ON Klasse.SkoleId = Skole.Id AND Klasse.Id = ? WHERE Skole.Id = ?"),
        {m_klasseId, BrukerTilgang.SkoleId});
    if (!q.next())
        return;
    m_lk06 = q.value(0).toString().trimmed() == QStringLiteral("LK06");
    m_kommune = q.value(1).toString().trimmed() + u' ' + q.value(2).toString().trimmed();
}

void TRapp_012::lagSeksjon(ReportBand* vert, int nr, const QString& tittel,
                           const std::vector<Kolonne>& kolonner) {
    ReportItem* item = vert->addSubReport(QStringLiteral("Seksjon%1").arg(nr), {0, 0, kBredde, 0});
    item->setSection(true);
    Report* s = item->subReport();
    s->setMargins(Rapport.margins());
    s->setPipeline(lagPipeline(&m_elever, QStringLiteral("plSeksjon%1").arg(nr)));

    ReportBand* hode = s->band(BandKind::PageHeader, 25);
    Ledetekst(hode, QStringLiteral("lblTittel%1").arg(nr), {0, 0, 150, 7}, tittel, true)
        ->setFontSize(14);
    const QList<std::pair<const char*, QString>> linje{
        {"Skole:", AktivtSkolenavn}, {"Kommune:", m_kommune}, {"Klasse:", m_klasseNavn}};
    // School, municipality and class share the line with the date, which ends at the margin.
    constexpr double kDatoBredde = 34;
    const double steg = (Rapport.printableWidth() - kDatoBredde) / 3;
    double x = 0;
    for (const auto& [ledetekst, verdi] : linje) {
        Ledetekst(hode, QStringLiteral("lbl%1_%2").arg(u8(ledetekst).chopped(1)).arg(nr),
                  {x, 9, 18, 5}, u8(ledetekst));
        Ledetekst(hode, QStringLiteral("%1_%2").arg(u8(ledetekst).chopped(1)).arg(nr),
                  {x + 18, 9, steg - 20, 5}, verdi, true)
            ->setShrinkToFit(true);
        x += steg;
    }
    Ledetekst(hode, QStringLiteral("lblDato_%1").arg(nr), {x, 9, 12, 5}, u8("Dato:"));
    hode->addSystemValue(QStringLiteral("Dato_%1").arg(nr), {x + 12, 9, 22, 5}, SystemValue::Date,
                         QStringLiteral("dd.MM.yyyy"));
    Ledetekst(hode, QStringLiteral("lblFodselsnr_%1").arg(nr), {0, 17, 22, 5}, u8("Fødselsnr"),
              true);
    Ledetekst(hode, QStringLiteral("lblNavn_%1").arg(nr), {23, 17, 45, 5}, u8("Navn"), true);
    hode->addLine(QStringLiteral("Strek_%1").arg(nr), {0, 23.5, kBredde, 0});

    ReportBand* detalj = s->band(BandKind::Detail, 6);
    detalj->addDataText(QStringLiteral("PersNr_%1").arg(nr), {0, 0.5, 22, 5},
                        QStringLiteral("PersNr"));
    detalj->addDataText(QStringLiteral("Navn_%1").arg(nr), {23, 0.5, 45, 5},
                        QStringLiteral("Navn"));
    detalj->addLine(QStringLiteral("Linje_%1").arg(nr), {0, 5.8, kBredde, 0});

    const double avstand =
        std::min(kAvstand, (kBredde - kKarakterStart) / static_cast<double>(kolonner.size()));
    x = kKarakterStart;
    for (const Kolonne& k : kolonner) {
        const QString tekst = u8(m_lk06 && k.tekstLK06 ? k.tekstLK06 : k.tekst);
        const QString navn =
            QStringLiteral("%1_%2").arg(tekst.isEmpty() ? u8(k.felt) : tekst).arg(nr);
        ReportItem* overskrift = nullptr;
        if (u8(k.felt) == QStringLiteral("FraverDager"))
            overskrift =
                Ledetekst(hode, QStringLiteral("lblFravar_%1").arg(nr),
                          {x - 1, 14, kKolonne + avstand + 2, 9}, u8("Fravær dager/timer"), true);
        else if (!tekst.isEmpty())
            overskrift =
                Ledetekst(hode, QStringLiteral("lbl") + navn, {x, 17, kKolonne, 5}, tekst, true);
        if (overskrift) {
            overskrift->setFontSize(7);
            overskrift->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            // Words wrap; one word wider than its column ("SPRÅK") shrinks instead.
            const bool ettOrd = !overskrift->text().contains(u' ');
            overskrift->setWordWrap(!ettOrd);
            overskrift->setShrinkToFit(ettOrd);
        }
        ReportItem* verdi = nullptr;
        if (k.felt == kTermin)
            verdi =
                detalj->addText(QStringLiteral("Kol") + navn, {x, 0.5, kKolonne, 5},
                                nr == 3 || !m_host ? QStringLiteral("ST") : QStringLiteral("T1"));
        else if (!felt(k).isEmpty())
            verdi =
                detalj->addDataText(QStringLiteral("Kol") + navn, {x, 0.5, kKolonne, 5}, felt(k));
        if (verdi) {
            verdi->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            const double punkter = verdi->font().pointSizeF() > 0 ? verdi->font().pointSizeF() : 10;
            verdi->setBeforePrint([punkter](ReportItem& i) { passInn(i, punkter); });
        }
        x += avstand;
    }

    ReportBand* fot = s->band(BandKind::PageFooter, 12);
    Ledetekst(fot, QStringLiteral("lblSignatur_%1").arg(nr), {0, 4, 20, 5}, u8("Signatur:"));
    fot->addLine(QStringLiteral("Signaturlinje_%1").arg(nr), {22, 8.5, 100, 0});
}

} // namespace

QObject* LagOpptakspapir(QWidget* eier, const Utvalg& utvalg) {
    return new TRapp_012(eier, utvalg);
}
