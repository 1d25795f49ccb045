// The diploma of the 2006 curriculum (report 74). The grades of every selected pupil are read
// into the grade tables once, when the form is made; the report then prints one diploma per
// pupil from the pupil query and those tables, switching its captions to each pupil's own
// written form (the English diploma prints every pupil alike in English). Each diploma starts on a
// new page and numbers its own pages; an attachment text gets pages of its own after the diploma.

#include "reports/Vitnemal.h"
#include "platform/ui/Malform.h"
#include "reports/VitnemalEngelsk.h"
#include "reports/VitnemalSamisk.h"

#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"
#include "reports/Vitnemalsgrunnlag.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/Logg.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "platform/db/Database.h"
#include "platform/report/ReportEngine.h"

#include <QHash>
#include <QSqlQuery>
#include <functional>

namespace {

// The printable width: A4 less 17 mm left and 10 mm right.
constexpr double kBredde = 183;
constexpr double kRadhoyde = 5;
constexpr double kMerknadslinje = 4.763;
constexpr double kFotHoyde = 14.817;
constexpr double kVedleggTopp = 21;

// The columns of the subject table: item, field, left, width.
struct Kolonne {
    const char* navn;
    double x;
    double bredde;
};
constexpr Kolonne kKode{"FagKode", 0, 18.3};
constexpr Kolonne kFag{"FagNavn", 19.6, 49.3};
constexpr Kolonne kStp{"stpkarakter", 69.3, 21.2};
constexpr Kolonne kEks{"ekskarakter", 91.3, 19.1};
constexpr Kolonne kForm{"eksform", 111.9, 5.8};
constexpr Kolonne kAar{"Aar", 120.4, 7.4};
constexpr Kolonne kMerk{"Merknader", 129.1, 53.7};

// Captions that follow the pupil's written form: item, Bokmål, Nynorsk.
struct Ledetekstpar {
    const char* navn;
    const char* bokmal;
    const char* nynorsk;
};
constexpr Ledetekstpar kPersonlige[] = {
    {"lblNavn", "Navn:", "Namn:"},
    {"lblNavnVedlegg", "Navn:", "Namn:"},
    {"lblSted", "Sted og dato:", "Stad og dato:"},
    {"lblStedVedlegg", "Sted og dato:", "Stad og dato:"},
    {"lblSkole", "Skole:", "Skule:"},
    {"lblSkoleVedlegg", "Skole:", "Skule:"},
    {"lblKontaktlerer", "Kontaktlærer:", "Kontaktlærar:"},
    {"lblKontaktlererVedlegg", "Kontaktlærer:", "Kontaktlærar:"},
    {"lblProgramfag", "Programfag til valg", "Programfag til val"},
    {"lblFravar", "Fravær:", "Fråvær:"},
};

// The English diploma's captions; the programme block and the attachment keep their Norwegian
// ones.
constexpr std::pair<const char*, const char*> kEngelske[] = {
    {"lblNavn", "Name:"},
    {"lblFodselsnr", "Personal ID no."},
    {"lblKode", "Code"},
    {"lblFag", "Subject"},
    {"lblStandpunkt", "Final"},
    {"lblStandpunkt2", "grade"},
    {"lblEksamen", "Exam"},
    {"lblEksamen2", "grade"},
    {"lblEksform", "Exam"},
    {"lblEksform2", "form"},
    {"lblAar", "Year"},
    {"lblMerknader", "Comments"},
    {"lblMerknad", "Comments"},
    {"lblFellesfag", "Common core subjects"},
    {"lblOrden", "Order:"},
    {"lblAdferd", "Conduct:"},
    {"lblFravar", "Absence:"},
    {"lblFravar8", "8. grade:"},
    {"lblFravar9", "9. grade:"},
    {"lblFravar10", "10. grade:"},
    {"lblSted", "Place and date:"},
    {"lblSkole", "School:"},
    {"lblRektor", "Principal:"},
    {"lblKontaktlerer", "Head teacher:"},
};

bool erBokmal(const QString& malform) {
    return malformOmKode(malform) == Malform::Bokmal;
}

QString iForm(const QString& malform, const char* bokmal, const char* nynorsk) {
    return QString::fromUtf8(erBokmal(malform) ? bokmal : nynorsk);
}

ReportItem* tekst(ReportBand* band, const QString& navn, const QRectF& sted, const QString& t,
                  bool fet = false) {
    ReportItem* item = Ledetekst(band, navn, sted, t, fet);
    item->setFont(QFont(QStringLiteral("Times New Roman"), 11));
    item->setBold(fet);
    return item;
}

// The two lines of a column title in one size: the largest, up to 11 points, at which both fit
// their boxes.
void likTittelstorrelse(ReportItem* linje1, ReportItem* linje2) {
    double punkt = 11;
    auto passer = [&punkt](const ReportItem* i) {
        QFont f = i->font();
        f.setPointSizeF(punkt);
        return measureWrappedText(i->text(), f, 1e6).width() <= i->rect().width();
    };
    while (punkt > 5 && !(passer(linje1) && passer(linje2)))
        punkt -= 0.25;
    linje1->setFontSize(punkt);
    linje2->setFontSize(punkt);
}

// The name under a signature line, 60 mm wide: a name too long for it takes two lines at its
// own size, and prints smaller only where two lines do not hold it; never cut.
void underskriftsnavn(ReportItem* navn, double x, double y) {
    navn->setRect({x, y, 60, 9.5});
    navn->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    HeltNavn(navn, 0);
}

ReportItem* strek(ReportBand* band, const QString& navn, const QRectF& sted) {
    ReportItem* linje = band->addLine(navn, sted);
    linje->setPenStyle(Qt::DashLine);
    return linje;
}

double tall(const QVariant& v) {
    return v.isNull() ? 0 : v.toDouble();
}

// "ddmmyy personnr", or the D-number of a pupil without a five-character personal number (when
// the D-number is to be used at all).
QString fodselsnummer(const QVariant& fodt, const QString& personNr, const QString& dnr) {
    if (personNr.size() != 5 && !dnr.isEmpty())
        return dnr;
    return Datotekst(fodt, QStringLiteral("ddMMyy")) + u' ' + personNr;
}

class TRapp_074 : public TRappSkjema {
public:
    enum class Variant { Norsk, Engelsk, Samisk };
    TRapp_074(QWidget* eier, const Utvalg& u, Variant variant);

private:
    void lesSkole();
    void lesKontaktlerere();
    void lesElever();
    void leggTilBeregnedeFelter();
    void lesMerknader();
    void lagHode(ReportGroup& gruppe);
    void lagFagtabell();
    void lagFot(ReportBand* fot);
    void lagSidefot();
    void lagVedlegg(ReportItem* vedlegg);
    void lagSignaturer(ReportBand* band, const QString& suffiks, double y, bool kontaktlerer);
    void SettFasteTekster();
    void settEngelskeLedetekster();
    QString merknadKolonne(bool vedlegg) const;
    void SettSprak();
    QString fullforingslinje() const;
    QString fravar(const QStringList& dager, const QString& permisjon, const QStringList& timer,
                   bool vis) const;
    void settFravar();
    void settMerknader(ReportBand& fot);
    QString vitnemalNr();
    QString malform() const;
    QVariant felt(const char* navn) const;

    Dataset* m_elever = nullptr;
    DatasetPipeline* m_plElever = nullptr;
    Karaktertabell m_karakterer;
    ReportTable m_vedleggRader;
    QHash<int, QString> m_lerere; // staff id -> "Fornavn Etternavn"
    QHash<int, QString> m_merknader;
    QHash<int, qint64> m_nummer; // pupil id -> diploma number, once read or assigned
    QString m_orgNr;
    QString m_skoleLov;
    QString m_skoleMalform;
    int m_rektorId = 0;
    QString m_rektor;
    bool m_skjulNummer = false;
    // The school year of the run.
    const QString m_ar;
    // The English diploma (report 87) rather than the pupil's own written form.
    const bool m_engelsk;
    // The diploma with Northern Sami subject names and remarks (report 76), in Bokmål.
    const bool m_samisk;
};

TRapp_074::TRapp_074(QWidget* eier, const Utvalg& u, Variant variant)
    : TRappSkjema(eier, u), m_ar(u.skoleAr().isEmpty() ? AktivtSkoleAr : u.skoleAr()),
      m_engelsk(variant == Variant::Engelsk), m_samisk(variant == Variant::Samisk) {
    SkrivLogg(QStringLiteral("Oppretter vitnemål (FormCreate)"), 1);
    Rapport.setMargins({17, 20, 10, 20});
    Rapport.setTwoPass(true);
    m_vedleggRader.addField(QStringLiteral("ElevArId"));
    m_vedleggRader.addField(QStringLiteral("MerknadVedlegg"));
    lesSkole();
    SkrivLogg(QStringLiteral("Setter SQL for kontaktlærer aktiv"), 3);
    lesKontaktlerere();
    SkrivLogg(QStringLiteral("Satt SQL for kontaktlærer aktiv"), 3);
    SkrivLogg(QStringLiteral("Setter SQL for elevar aktiv"), 3);
    lesElever();
    SkrivLogg(QStringLiteral("Satt SQL for elevar aktiv"), 3);
    lesMerknader();
    ReportGroup& gruppe =
        Rapport.addGroup(QStringLiteral("grElevAr"), QStringLiteral("ElevArId"), 58.5, kFotHoyde);
    gruppe.newPage = true;
    gruppe.restartPageNumber = true;
    gruppe.reprintHeader = true;
    lagHode(gruppe);
    lagFagtabell();
    lagFot(gruppe.footer);
    lagSidefot();
    SkrivLogg(QStringLiteral("Starter å sette synlighet og tekst på felt"), 3);
    SettFasteTekster();
    if (m_engelsk)
        settEngelskeLedetekster();
    SkrivLogg(QStringLiteral("Ferdig med å sette synlighet og tekst på felt"), 3);
}

QVariant TRapp_074::felt(const char* navn) const {
    return m_plElever->value(QString::fromUtf8(navn));
}

QString TRapp_074::malform() const {
    if (m_samisk)
        return QStringLiteral("BM");
    return ElevMalform(felt("Malform"));
}

void TRapp_074::lesSkole() {
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT OrgNr, SkoleLov, Malform, RektorId FROM Skole WHERE Id = ?"),
        {BrukerTilgang.SkoleId});
    if (!q.next())
        return;
    m_orgNr = q.value(0).toString().trimmed();
    m_skoleLov = q.value(1).toString().trimmed();
    m_skoleMalform = q.value(2).toString().trimmed();
    m_rektorId = q.value(3).toInt();
}

void TRapp_074::lesKontaktlerere() {
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT Id, rtrim(COALESCE(Fornavn, '')) || ' ' || COALESCE(Etternavn, "
                       "'') FROM Lerer WHERE SkoleId = ?"),
        {BrukerTilgang.SkoleId});
    while (q.next())
        m_lerere.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    m_rektor = m_lerere.value(m_rektorId); // empty when the school has no principal row
}

void TRapp_074::lesElever() {
    const Utvalg& u = utvalg();
    const int klasseId = u.nokkel(QStringLiteral("VelgKlasse9")).toInt();
    // The Sami diploma is also printed for pupils who have left the class.
    QStringList vilkar{QStringLiteral("ElevAr.KlasseId = ?")};
    if (!m_samisk)
        vilkar << QStringLiteral("(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE)");
    QVariantList p{klasseId};
    if (const int elevAr = u.nokkel(QStringLiteral("VelgElev4")).toInt();
        u.avkrysset(QStringLiteral("chkEnkeltElev4")) && elevAr > 0) {
        vilkar << QStringLiteral("ElevAr.Id = ?");
        p << elevAr;
    }
    if (!m_samisk && u.avkrysset(QStringLiteral("chkMalform3")) &&
        u.sortering(QStringLiteral("cbMalform")) > 0) {
        // An empty written form is the school's: it counts as the school's own form.
        const QString m = u.tekst(QStringLiteral("cbMalform")).trimmed();
        vilkar << (m.compare(AktivMalform, Qt::CaseInsensitive) == 0
                       ? QStringLiteral("(ElevAr.Malform = ? OR COALESCE(ElevAr.Malform, '') = '')")
                       : QStringLiteral("ElevAr.Malform = ?"));
        p << m;
    }
    m_elever = lagSporring(QStringLiteral("sqlElevAr"));
    m_elever->setSql(
        QStringLiteral(
            "SELECT ElevAr.KlasseId, rtrim(COALESCE(Elev.Fornavn, '')) || ' ' || "
            "COALESCE(Elev.Etternavn, '') AS Navn, Elev.Født AS Fodt, Elev.PersonNr, Elev.Dnr, "
            "ElevAr.Fritatt, ElevAr.Id AS ElevArId, ElevAr.ElevId, %2 AS Merknad, "
            "%3 AS MerknadVedlegg, ElevAr.KontaktLererId AS KontaktlererId, ElevAr.Malform, "
            "(SELECT MIN(K.Karakter) FROM ElevKarakter K WHERE K.ElevArId = ElevAr.Id AND "
            "K.Termin || '' = 'V' AND K.KarakterId + 0 = 51) AS OrdenVerdi, "
            "(SELECT MIN(K.Karakter) FROM ElevKarakter K WHERE K.ElevArId = ElevAr.Id AND "
            "K.Termin || '' = 'V' AND K.KarakterId + 0 = 52) AS AdferdVerdi, "
            "ElevAr.Term1FravDager, ElevAr.Term2FravDager, ElevAr.Permisjon, "
            "ElevAr.Term1FravTimer, ElevAr.Term2FravTimer, ElevAr.FravDagerTrinn9, "
            "ElevAr.PermisjonTrinn9, ElevAr.FravTimerTrinn9, ElevAr.FravDagerTrinn8, "
            "ElevAr.PermisjonTrinn8, ElevAr.FravTimerTrinn8 "
            "FROM ElevAr JOIN Elev ON Elev.Id = ElevAr.ElevId WHERE %1 "
            "ORDER BY ElevAr.KlasseId, Elev.Etternavn, Elev.Fornavn, ElevAr.Id")
            .arg(vilkar.join(QStringLiteral(" AND ")), merknadKolonne(false), merknadKolonne(true)),
        p);
    leggTilBeregnedeFelter();
    m_elever->open();
    m_plElever = lagPipeline(m_elever, QStringLiteral("plElevAr"));
    Rapport.setPipeline(m_plElever);

    QVector<Karakterelev> elever;
    for (int r = 0; r < m_elever->rowCount(); ++r) {
        elever.append({m_elever->valueAt(r, QStringLiteral("ElevArId")).toInt(),
                       m_elever->valueAt(r, QStringLiteral("ElevMalform")).toString()});
        const QString vedlegg = Radtekst(*m_elever, r, QStringLiteral("MerknadVedlegg"));
        if (!vedlegg.isEmpty())
            m_vedleggRader.appendRow({elever.last().elevArId, vedlegg});
    }
    SkrivLogg(QStringLiteral("Starter fylling av karaktertabell"), 3);
    const Karakterkontekst kontekst{m_ar, BrukerTilgang.SkoleId, AktivPedagogikk, m_skoleMalform,
                                    m_engelsk};
    if (m_samisk) {
        QVector<int> ider;
        for (const Karakterelev& e : elever)
            ider << e.elevArId;
        m_karakterer.fyllSamisk(DM_Skjema->dbData, klasseId, ider, kontekst);
    } else {
        m_karakterer.fyll(DM_Skjema->dbData, klasseId, elever, kontekst);
    }
    // The tables follow the pupil being printed through their link to the pupil pipeline.
    SkrivLogg(QStringLiteral("Setter filter på minnetabell"), 3);
    SkrivLogg(QStringLiteral("Satt filter på minnetabell"), 3);
    SkrivLogg(QStringLiteral("Ferdig med fylling av karaktertabell"), 3);
}

void TRapp_074::leggTilBeregnedeFelter() {
    LeggTilElevMalform(*m_elever);
    // The English diploma has no D-number rule.
    const bool dnr = !m_engelsk && !m_samisk;
    m_elever->addCalculatedField(QStringLiteral("Fodselsnr"), [dnr](const Dataset& ds, int rad) {
        return QVariant(fodselsnummer(
            ds.rawRowValue(rad, QStringLiteral("Fodt")),
            ds.rawRowValue(rad, QStringLiteral("PersonNr")).toString().trimmed(),
            dnr ? ds.rawRowValue(rad, QStringLiteral("Dnr")).toString().trimmed() : QString()));
    });
    for (const char* navn : {"Orden", "Adferd"}) {
        const QString verdi = QString::fromUtf8(navn) + QStringLiteral("Verdi");
        m_elever->addCalculatedField(
            QString::fromUtf8(navn) + QStringLiteral("Korr"),
            [this, verdi](const Dataset& ds, int rad) {
                const QString v = ds.rawRowValue(rad, verdi).toString();
                if (m_engelsk)
                    return QVariant(OrdenAdferdEngelsk(v));
                if (m_samisk) // printed as stored
                    return QVariant(v.trimmed());
                return QVariant(
                    OrdenAdferdKorr(OrdenAdferdTekst(v),
                                    ElevMalform(ds.rawRowValue(rad, QStringLiteral("Malform")))));
            });
    }
    m_elever->addCalculatedField(
        QStringLiteral("Kontaktlerer"), [this](const Dataset& ds, int rad) {
            return QVariant(
                m_lerere.value(ds.rawRowValue(rad, QStringLiteral("KontaktlererId")).toInt()));
        });
}

// The diploma remarks of each pupil year, one line each in the order they were written; the
// English diploma prints their codes, as the texts are Norwegian.
void TRapp_074::lesMerknader() {
    if (m_samisk) {
        // The Sami diploma's remark is the pupil year's own text.
        for (int r = 0; r < m_elever->rowCount(); ++r)
            m_merknader.insert(m_elever->valueAt(r, QStringLiteral("ElevArId")).toInt(),
                               Radtekst(*m_elever, r, QStringLiteral("Merknad")));
        return;
    }
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT ElevMerknad.ElevArId, ElevMerknad.%1 FROM ElevMerknad JOIN "
                       "ElevAr ON ElevAr.Id = ElevMerknad.ElevArId WHERE ElevAr.KlasseId = ? "
                       "ORDER BY ElevMerknad.Id")
            .arg(m_engelsk ? QStringLiteral("Kode") : QStringLiteral("Merknad")),
        {utvalg().nokkel(QStringLiteral("VelgKlasse9")).toInt()});
    while (q.next()) {
        QString& tekst = m_merknader[q.value(0).toInt()];
        if (!tekst.trimmed().isEmpty())
            tekst += u'\n';
        tekst += m_engelsk ? q.value(1).toString().trimmed() : q.value(1).toString();
    }
}

void TRapp_074::lagHode(ReportGroup& gruppe) {
    ReportBand* hode = gruppe.header;
    tekst(hode, QStringLiteral("lblNavn"), {0, 24, 32, 5}, QStringLiteral("Navn:"), true);
    hode->addDataText(QStringLiteral("Navn"), {32, 24, 150, 5}, QStringLiteral("Navn"))
        ->setFont(QFont(QStringLiteral("Times New Roman"), 11, QFont::Bold));
    tekst(hode, QStringLiteral("lblFodselsnr"), {0, 29.5, 32, 5}, QStringLiteral("Fødselsnummer:"),
          true);
    hode->addDataText(QStringLiteral("Fodselsnr"), {32, 29.5, 80, 5}, QStringLiteral("Fodselsnr"))
        ->setFont(QFont(QStringLiteral("Times New Roman"), 11, QFont::Bold));
    tekst(hode, QStringLiteral("lblOverskrift"), {0, 36, kBredde, 5}, QString());
    // The column titles (regionTittel), between two dashed lines.
    strek(hode, QStringLiteral("linTittelTopp"), {0, 43, kBredde, 0});
    const struct {
        const char* navn;
        const Kolonne& kolonne;
        const char* linje1;
        const char* linje2;
    } titler[] = {{"lblKode", kKode, "Kode", ""},
                  {"lblFag", kFag, "Fag", ""},
                  {"lblStandpunkt", kStp, "Standpunkt-", "karakter"},
                  {"lblEksamen", kEks, "Eksamens-", "karakter"},
                  {"lblEksform", kForm, "Eks-", "form"},
                  {"lblAar", kAar, "År", ""},
                  {"lblMerknader", kMerk, "Merknader", ""}};
    const int antall = int(std::size(titler));
    for (int i = 0; i < antall; ++i) {
        const auto& t = titler[i];
        // A bold title has the room up to the next column, and shrinks where that is too
        // little (the English "Exam" over the narrow exam-form column).
        const double neste = i + 1 < antall ? titler[i + 1].kolonne.x : kBredde;
        const double bredde = std::max(t.kolonne.bredde, neste - t.kolonne.x - 0.5);
        const QString navn = QString::fromUtf8(t.navn);
        tekst(hode, navn, {t.kolonne.x, 44, bredde, 4.5}, QString::fromUtf8(t.linje1), true)
            ->setShrinkToFit(true);
        if (*t.linje2)
            tekst(hode, navn + u'2', {t.kolonne.x, 48.5, bredde, 4.5}, QString::fromUtf8(t.linje2),
                  true)
                ->setShrinkToFit(true);
    }
    strek(hode, QStringLiteral("linTittelBunn"), {0, 54, kBredde, 0});
    QStringList tolinjers;
    for (const auto& t : titler)
        if (*t.linje2)
            tolinjers << QString::fromUtf8(t.navn);
    hode->setBeforeGenerate([this, tolinjers](ReportBand& band) {
        SkrivLogg(QStringLiteral("Setter målform på vitnemål"), 3);
        SettSprak();
        for (const QString& navn : tolinjers)
            likTittelstorrelse(band.item(navn), band.item(navn + u'2'));
        if (!m_engelsk)
            SkrivLogg(QStringLiteral("Satt målform på vitnemål"), 3);
        // An exempt pupil gets no subject table and no column titles.
        const bool fritatt = felt("Fritatt").toBool();
        for (ReportItem* item : band.items())
            if (item->name().startsWith(u"lin") ||
                (item->name().startsWith(u"lbl") && item->rect().top() >= 43))
                item->setVisible(!fritatt);
    });
}

// One row per subject: code, name in the pupil's written form (or in English), standpoint grade,
// exam grade, exam form, year and remark (the English diploma's remark codes).
void lagFagrad(Report* tabell, const std::function<QString()>& malform, bool jfVedlegg,
               const QString& navnefelt, bool engelsk) {
    ReportBand* rad = tabell->band(BandKind::Detail, kRadhoyde);
    const QFont font(QStringLiteral("Times New Roman"), 11);
    for (const Kolonne* k : {&kKode, &kStp, &kEks, &kForm, &kAar, &kMerk}) {
        if (k == &kMerk && jfVedlegg)
            continue;
        const QString felt =
            k == &kMerk && engelsk ? QStringLiteral("FagMerknadKode") : QString::fromUtf8(k->navn);
        rad->addDataText(QString::fromUtf8(k->navn), {k->x, 0, k->bredde, kRadhoyde}, felt)
            ->setFont(font);
    }
    ReportItem* navn =
        rad->addCalcText(QString::fromUtf8(kFag.navn), {kFag.x, 0, kFag.bredde, kRadhoyde},
                         [malform, navnefelt](const ReportItem& item) {
                             const QString felt = !navnefelt.isEmpty() ? navnefelt
                                                  : erBokmal(malform())
                                                      ? QStringLiteral("FagNavnBM")
                                                      : QStringLiteral("FagNavnNN");
                             return item.pipeline()->value(felt).toString();
                         });
    // A long subject name goes on to a second line and the row grows with it.
    navn->setFont(font);
    navn->setWordWrap(true);
    navn->setStretch(true);
    if (jfVedlegg)
        rad->addText(QStringLiteral("lblJfVedlegg"), {kMerk.x, 0, kMerk.bredde, kRadhoyde},
                     QStringLiteral("Jf. vedlegg"))
            ->setFont(font);
}

void TRapp_074::lagFagtabell() {
    ReportBand* detalj = Rapport.band(BandKind::Detail, 17);
    tekst(detalj, QStringLiteral("lblFellesfag"), {0, 1, 60, 5}, QStringLiteral("Fellesfag"), true);
    const auto malformNa = [this] { return malform(); };

    ReportItem* felles = detalj->addSubReport(QStringLiteral("subFag"), {0, 6, kBredde, kRadhoyde});
    auto* plFelles = lagPipeline(&m_karakterer.fellesfag(), QStringLiteral("plFagKarakter"));
    plFelles->setMaster(m_plElever, QStringLiteral("ElevArId"), QStringLiteral("ElevArId"));
    felles->subReport()->setPipeline(plFelles);
    const QString navnefelt = m_engelsk  ? QStringLiteral("FagNavnEngelsk")
                              : m_samisk ? QStringLiteral("FagNavnSamiskNord")
                                         : QString();
    lagFagrad(felles->subReport(), malformNa, false, navnefelt, m_engelsk);

    ReportItem* program =
        detalj->addSubReport(QStringLiteral("subProgramfag"), {0, 12, kBredde, kRadhoyde});
    program->setKeepTogether(true);
    auto* plProgram =
        lagPipeline(&m_karakterer.programfag(), QStringLiteral("plFagKarakterProgramfag"));
    plProgram->setMaster(m_plElever, QStringLiteral("ElevArId"), QStringLiteral("ElevArId"));
    program->subReport()->setPipeline(plProgram);
    tekst(program->subReport()->band(BandKind::Title, 6), QStringLiteral("lblProgramfag"),
          {0, 1, 80, 5}, QStringLiteral("Programfag til valg"), true);
    lagFagrad(program->subReport(), malformNa, true, navnefelt, m_engelsk);

    detalj->setBeforeGenerate([this, program](ReportBand& band) {
        band.setVisible(!felt("Fritatt").toBool());
        // The programme block is left out when the pupil has no programme subject.
        program->setVisible(m_karakterer.antallProgramfag(felt("ElevArId").toInt()) > 0);
    });
}

void TRapp_074::lagFot(ReportBand* fot) {
    strek(fot, QStringLiteral("linFot"), {0, 0.5, kBredde, 0});
    tekst(fot, QStringLiteral("lblOrden"), {0, 1, 20, 4.5}, QStringLiteral("Orden:"));
    // The values in the captions' font, so that they stand on the captions' line.
    const QFont times(QStringLiteral("Times New Roman"), 11);
    fot->addDataText(QStringLiteral("OrdenKorr"), {20, 1, 35, 4.5}, QStringLiteral("OrdenKorr"))
        ->setFont(times);
    tekst(fot, QStringLiteral("lblAdferd"), {60, 1, 25, 4.5}, QStringLiteral("Atferd:"));
    fot->addDataText(QStringLiteral("AdferdKorr"), {85, 1, 35, 4.5}, QStringLiteral("AdferdKorr"))
        ->setFont(times);
    tekst(fot, QStringLiteral("lblFravar"), {0, 5.5, 20, 4.5}, QStringLiteral("Fravær:"));
    const struct {
        const char* navn;
        const char* tekst;
        double x;
    } trinn[] = {{"Fravar8", "8. trinn:", 20},
                 {"Fravar9", "9. trinn:", 75},
                 {"Fravar10", "10. trinn:", 128}};
    for (const auto& t : trinn) {
        const QString navn = QString::fromUtf8(t.navn);
        tekst(fot, QStringLiteral("lbl") + navn, {t.x, 5.5, 16, 4.5}, QString::fromUtf8(t.tekst));
        tekst(fot, navn, {t.x + 16, 5.5, 38, 4.5}, QString());
    }
    tekst(fot, QStringLiteral("lblMerknad"), {0, kFotHoyde - kMerknadslinje, 30, 4.5},
          QStringLiteral("Merknader"), true);
    ReportItem* memo = fot->addCalcText(
        QStringLiteral("memMerknad"),
        {30, kFotHoyde - kMerknadslinje, kBredde - 30, kMerknadslinje},
        [this](const ReportItem&) { return m_merknader.value(felt("ElevArId").toInt()); });
    memo->setFont(QFont(QStringLiteral("Times New Roman"), 11));
    memo->setWordWrap(true);
    memo->setStretch(true);
    ReportItem* vedlegg =
        fot->addSubReport(QStringLiteral("subVedlegg"), {0, kVedleggTopp, kBredde, 0});
    lagVedlegg(vedlegg);
    fot->setBeforeGenerate([this](ReportBand& band) {
        band.item(QStringLiteral("linFot"))->setVisible(!felt("Fritatt").toBool());
        settFravar();
        settMerknader(band);
    });
    for (const char* navn : {"lblOrden", "OrdenKorr", "lblAdferd", "AdferdKorr"})
        fot->item(QString::fromUtf8(navn))->setVisible(AktivSkoleType != QStringLiteral("VO"));
}

// The remarks memo is one line high per remark line; the footer and the attachment below it
// move down with it. Beyond what fits on a page the memo stretches instead and runs over onto
// the diploma's next page: a band designed taller than the page could not be placed at all.
void TRapp_074::settMerknader(ReportBand& fot) {
    constexpr int kMaksLinjer = 20;
    const QString merknad = m_merknader.value(felt("ElevArId").toInt());
    const int linjer = std::min(kMaksLinjer, merknad.isEmpty() ? 0 : int(merknad.count(u'\n')) + 1);
    ReportItem* memo = fot.item(QStringLiteral("memMerknad"));
    if (m_samisk) {
        const SamiskMerknadsmal mal = SamiskMerknadshoyder(linjer);
        memo->setHeight(mal.merknad);
        fot.setHeight(mal.band);
        fot.item(QStringLiteral("subVedlegg"))->setTop(mal.vedlegg);
        fot.item(QStringLiteral("subVedlegg"))
            ->setVisible(!felt("MerknadVedlegg").toString().trimmed().isEmpty());
        return;
    }
    memo->setHeight(kMerknadslinje * std::max(linjer, 1));
    fot.setHeight(linjer > 1 ? kFotHoyde + kMerknadslinje * linjer : kFotHoyde);
    ReportItem* vedlegg = fot.item(QStringLiteral("subVedlegg"));
    vedlegg->setTop(linjer > 1 ? kVedleggTopp + kMerknadslinje * linjer : kVedleggTopp);
    vedlegg->setVisible(!felt("MerknadVedlegg").toString().trimmed().isEmpty());
}

// "n dager n timer" from the sums of the fields (nulls count as 0), or the placeholder when that
// grade's absence is not to be shown.
QString TRapp_074::fravar(const QStringList& dager, const QString& permisjon,
                          const QStringList& timer, bool vis) const {
    const QString m = malform();
    const auto ord = [&](const char* bokmal, const char* nynorsk, const char* engelsk) {
        return m_engelsk ? QString::fromUtf8(engelsk) : iForm(m, bokmal, nynorsk);
    };
    if (!vis)
        return ord("-- dager -- timer", "-- dagar -- timar", "-- days -- hours");
    double antallDager = -tall(m_plElever->value(permisjon));
    for (const QString& f : dager)
        antallDager += tall(m_plElever->value(f));
    double antallTimer = 0;
    for (const QString& f : timer)
        antallTimer += tall(m_plElever->value(f));
    return Felttekst(antallDager) + ord(" dager ", " dagar ", " days ") + Felttekst(antallTimer) +
           ord(" timer", " timar", " hours");
}

void TRapp_074::settFravar() {
    const QString& y = m_ar;
    // The Sami diploma has no absence line.
    const bool vis = !m_samisk && y > QStringLiteral("2008-2009") &&
                     utvalg().avkrysset(QStringLiteral("chkFraverVitnemal"));
    const bool tidligere = utvalg().avkrysset(QStringLiteral("chkFraverVitnemal0809"));
    for (const char* navn :
         {"lblFravar", "lblFravar8", "Fravar8", "lblFravar9", "Fravar9", "lblFravar10", "Fravar10"})
        Rapport.findItem(QString::fromUtf8(navn))->setVisible(vis);
    if (!vis)
        return;
    const bool ni = y >= QStringLiteral("2010-2011") || tidligere;
    const bool atte =
        y >= QStringLiteral("2011-2012") || (y >= QStringLiteral("2010-2011") && tidligere);
    Rapport.findItem(QStringLiteral("Fravar10"))
        ->setText(fravar({QStringLiteral("Term1FravDager"), QStringLiteral("Term2FravDager")},
                         QStringLiteral("Permisjon"),
                         {QStringLiteral("Term1FravTimer"), QStringLiteral("Term2FravTimer")},
                         true));
    Rapport.findItem(QStringLiteral("Fravar9"))
        ->setText(fravar({QStringLiteral("FravDagerTrinn9")}, QStringLiteral("PermisjonTrinn9"),
                         {QStringLiteral("FravTimerTrinn9")}, ni));
    Rapport.findItem(QStringLiteral("Fravar8"))
        ->setText(fravar({QStringLiteral("FravDagerTrinn8")}, QStringLiteral("PermisjonTrinn8"),
                         {QStringLiteral("FravTimerTrinn8")}, atte));
}

void TRapp_074::lagSignaturer(ReportBand* band, const QString& suffiks, double y,
                              bool kontaktlerer) {
    tekst(band, QStringLiteral("lblSted") + suffiks, {0, y, 30, 4.5},
          QStringLiteral("Sted og dato:"));
    tekst(band, QStringLiteral("lblStedDato") + suffiks, {30, y, 150, 4.5}, QString());
    tekst(band, QStringLiteral("lblSkole") + suffiks, {0, y + 6, 30, 4.5},
          QStringLiteral("Skole:"));
    tekst(band, QStringLiteral("lblSkolenavn") + suffiks, {30, y + 6, 150, 4.5}, QString());
    tekst(band, QStringLiteral("lblRektor") + suffiks, {0, y + 20, 30, 4.5},
          QStringLiteral("Rektor:"));
    strek(band, QStringLiteral("linRektor") + suffiks, {30, y + 24, 60, 0});
    underskriftsnavn(tekst(band, QStringLiteral("lblRektorNavn") + suffiks, {}, m_rektor), 30,
                     y + 25);
    if (!kontaktlerer)
        return;
    tekst(band, QStringLiteral("lblKontaktlerer") + suffiks, {95, y + 20, 30, 4.5},
          QStringLiteral("Kontaktlærer:"));
    strek(band, QStringLiteral("linKontaktlerer") + suffiks, {123, y + 24, 60, 0});
    ReportItem* navn = band->addDataText(QStringLiteral("KontaktlererNavn") + suffiks, {},
                                         QStringLiteral("Kontaktlerer"));
    navn->setFont(QFont(QStringLiteral("Times New Roman"), 11));
    navn->setPipeline(m_plElever);
    underskriftsnavn(navn, 123, y + 25);
}

void TRapp_074::lagSidefot() {
    ReportBand* fot = Rapport.band(BandKind::PageFooter, 53.7);
    // The dashed line at the top shows only on the first page of a diploma of several pages.
    ReportItem* topp = strek(fot, QStringLiteral("ppLine2"), {0, 0, kBredde, 0});
    topp->setBeforePrint([this](ReportItem& item) {
        const ReportContext& c = Rapport.context();
        item.setVisible(c.pageNumber == 1 && c.pageCountInNumbering > 1);
    });
    lagSignaturer(fot, QString(), 3, true);
    tekst(fot, QStringLiteral("lblVitnemalNr"), {0, 49, 100, 4}, QString())->setFontSize(9);
    fot->addSystemValue(QStringLiteral("Side"), {133, 49, 50, 4}, SystemValue::PageNofM,
                        QStringLiteral("Side %1 av %2"))
        ->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Rapport.findItem(QStringLiteral("Side"))->setFont(QFont(QStringLiteral("Times New Roman"), 9));
    fot->setBeforeGenerate([this, fot](ReportBand&) {
        SettSprak();
        fot->item(QStringLiteral("lblVitnemalNr"))->setText(vitnemalNr());
    });
}

void TRapp_074::lagVedlegg(ReportItem* vedlegg) {
    vedlegg->setSection(true);
    Report* seksjon = vedlegg->subReport();
    seksjon->setMargins(Rapport.margins());
    auto* pipeline = lagPipeline(&m_vedleggRader, QStringLiteral("plVedlegg"));
    pipeline->setMaster(m_plElever, QStringLiteral("ElevArId"), QStringLiteral("ElevArId"));
    seksjon->setPipeline(pipeline);
    ReportBand* topp = seksjon->band(BandKind::Detail, 24);
    tekst(topp, QStringLiteral("lblNavnVedlegg"), {0, 0, 32, 5}, QStringLiteral("Navn:"), true);
    tekst(topp, QStringLiteral("NavnVedlegg"), {32, 0, 150, 5}, QString(), true)
        ->setBeforePrint([this](ReportItem& i) { i.setText(felt("Navn").toString()); });
    tekst(topp, QStringLiteral("lblFodselsnrVedlegg"), {0, 5.5, 32, 5},
          QStringLiteral("Fødselsnummer:"), true);
    tekst(topp, QStringLiteral("FodselsnrVedlegg"), {32, 5.5, 80, 5}, QString(), true)
        ->setBeforePrint([this](ReportItem& i) { i.setText(felt("Fodselsnr").toString()); });
    strek(topp, QStringLiteral("linVedlegg"), {0, 12, kBredde, 0});
    ReportItem* memo = topp->addDataText(QStringLiteral("memVedlegg"), {0, 14, kBredde, 5},
                                         QStringLiteral("MerknadVedlegg"));
    memo->setFont(QFont(QStringLiteral("Times New Roman"), 11));
    memo->setWordWrap(true);
    memo->setStretch(true);
    ReportBand* fot = seksjon->band(BandKind::PageFooter, 53.7);
    lagSignaturer(fot, QStringLiteral("Vedlegg"), 3, true);
    tekst(fot, QStringLiteral("lblVitnemalNrVedlegg"), {0, 49, 100, 4}, QString())->setFontSize(9);
    fot->addSystemValue(QStringLiteral("SideVedlegg"), {133, 49, 50, 4}, SystemValue::PageNofM,
                        QStringLiteral("Vedlegg nr %1 av %2"))
        ->setAlignment(Qt::AlignRight | Qt::AlignTop);
    fot->item(QStringLiteral("SideVedlegg"))->setFont(QFont(QStringLiteral("Times New Roman"), 9));
    fot->setBeforeGenerate([this, fot](ReportBand&) {
        fot->item(QStringLiteral("lblVitnemalNrVedlegg"))->setText(vitnemalNr());
    });
}

// The diploma number of the pupil being printed; assigned when the first page is laid out
// (also in preview and when the number is hidden), to every pupil of the run at once in the
// order the pages come, and the same on every later print.
QString TRapp_074::vitnemalNr() {
    const int elevId = felt("ElevId").toInt();
    if (elevId < 1)
        return {};
    if (m_nummer.isEmpty()) {
        QVector<int> ider;
        for (int r = 0; r < m_elever->rowCount(); ++r)
            ider << m_elever->valueAt(r, QStringLiteral("ElevId")).toInt();
        m_nummer = TildelVitnemalNumre(DM_Skjema->dbData, ider, BrukerTilgang.SkoleId);
    }
    auto nr = m_nummer.constFind(elevId);
    if (nr == m_nummer.constEnd())
        nr = m_nummer.insert(elevId,
                             TildelVitnemalNr(DM_Skjema->dbData, elevId, BrukerTilgang.SkoleId));
    return Vitnemalnummertekst(m_orgNr, m_ar, *nr);
}

QString TRapp_074::fullforingslinje() const {
    const QString m = malform();
    const ReportContext& c = Rapport.context();
    if (c.reprint)
        return (m_engelsk ? QStringLiteral("forts. fra side ")
                          : iForm(m, "forts. fra side ", "forts. frå side ")) +
               QString::number(std::max(1, c.pageNumber - 1));
    if (m_engelsk)
        return EngelskFullforingslinje(utvalg().avkrysset(QStringLiteral("chkKompetansebevis")),
                                       m_ar);
    if (m_samisk)
        return SamiskFullforingslinje(m_ar);
    if (utvalg().avkrysset(QStringLiteral("chkKompetansebevis")))
        return QStringLiteral("Har gjennomført opplæring som omfatter");
    const QString ar = QStringLiteral("har i ") + m_ar.right(4);
    if (m_ar > QStringLiteral("2017-2018"))
        return ar + iForm(m, " fullført grunnskoleopplæringen", " fullført grunnskoleopplæringa");
    static const QHash<QString, QString> lover{
        {QStringLiteral("V"), QStringLiteral("Voksenopplæringsloven av 19. juni 2009")},
        {QStringLiteral("P"), QStringLiteral("Privatskolelova av 4. juli 2003")},
        {QStringLiteral("F"), QStringLiteral("Friskolelova av 4. juli 2003")}};
    return ar + QStringLiteral(" gjennomgått grunnskolen etter ") +
           lover.value(m_skoleLov.toUpper(), QStringLiteral("Opplæringslova av 17. juli 1998"));
}

// The captions of the pupil being printed, in the pupil's written form.
void TRapp_074::SettSprak() {
    if (m_plElever->eof())
        return;
    if (m_engelsk) {
        // No caption of the English diploma follows the pupil's written form.
        Rapport.findItem(QStringLiteral("lblOverskrift"))->setText(fullforingslinje());
        return;
    }
    const QString m = malform();
    for (const Ledetekstpar& p : kPersonlige)
        if (ReportItem* item = Rapport.findItem(QString::fromUtf8(p.navn)))
            item->setText(iForm(m, p.bokmal, p.nynorsk));
    Rapport.findItem(QStringLiteral("lblAdferd"))
        ->setText(!erBokmal(m)                                      ? QStringLiteral("Åtferd:")
                  : m_ar > QStringLiteral("2023-2024") && !m_samisk ? QStringLiteral("Oppførsel:")
                                                                    : QStringLiteral("Atferd:"));
    Rapport.findItem(QStringLiteral("lblOverskrift"))->setText(fullforingslinje());
}

void TRapp_074::SettFasteTekster() {
    const Utvalg& u = utvalg();
    const QString sted = u.tekst(QStringLiteral("Dato3"));
    for (const char* suffiks : {"", "Vedlegg"}) {
        const QString s = QString::fromUtf8(suffiks);
        Rapport.findItem(QStringLiteral("lblSkolenavn") + s)->setText(AktivtSkolenavn);
        Rapport.findItem(QStringLiteral("lblStedDato") + s)->setText(sted);
    }
    // The number is still assigned when it is hidden.
    // The Sami diploma reads neither switch: number and contact teacher always show.
    m_skjulNummer = !m_samisk && u.har(QStringLiteral("chkSkjulVitnemalnummer")) &&
                    u.avkrysset(QStringLiteral("chkSkjulVitnemalnummer"));
    for (const char* navn : {"lblVitnemalNr", "lblVitnemalNrVedlegg"})
        Rapport.findItem(QString::fromUtf8(navn))->setVisible(!m_skjulNummer);
    const bool kontaktlerer = m_samisk || u.avkrysset(QStringLiteral("chkVisKontaktlerer"));
    for (const char* navn : {"lblKontaktlerer", "linKontaktlerer", "KontaktlererNavn"})
        Rapport.pageFooter()->item(QString::fromUtf8(navn))->setVisible(kontaktlerer);
    // A class without pupils gives no diploma, not an empty signature page.
    Rapport.pageFooter()->setVisible(m_elever->rowCount() > 0);
}

void TRapp_074::settEngelskeLedetekster() {
    for (const auto& [navn, tekst] : kEngelske)
        Rapport.findItem(QString::fromUtf8(navn))->setText(QString::fromUtf8(tekst));
    // A page-number item holds its pattern as its text.
    Rapport.findItem(QStringLiteral("Side"))->setText(QStringLiteral("Page %1 of %2"));
}

// The remark columns: the Sami diploma reads the pupil year's Sami remark and attachment, which
// a database made before they were added does not have (its diplomas then print none).
QString TRapp_074::merknadKolonne(bool vedlegg) const {
    if (!m_samisk)
        return vedlegg ? QStringLiteral("ElevAr.MerknadVedlegg") : QStringLiteral("ElevAr.Merknad");
    const QString kolonne =
        vedlegg ? QStringLiteral("MerknadVedleggSamisk") : QStringLiteral("MerknadSamisk");
    return DM_Skjema->dbData.hasColumn(QStringLiteral("ElevAr"), kolonne)
               ? QStringLiteral("ElevAr.") + kolonne
               : QStringLiteral("NULL");
}

void registrer(const char* klasse, TRapp_074::Variant variant) {
    RegistrerRapportskjema(QString::fromUtf8(klasse), [variant](QWidget* eier, const Utvalg& u) {
        return new TRapp_074(eier, u, variant);
    });
}

} // namespace

void RegistrerVitnemal() {
    registrer("TRapp_074", TRapp_074::Variant::Norsk);
}

// The registry never lists the Sami diploma; it is reached only through its form name.
void RegistrerVitnemalVarianter() {
    registrer("TRapp_087", TRapp_074::Variant::Engelsk);
    registrer("TRapp_076", TRapp_074::Variant::Samisk);
}
