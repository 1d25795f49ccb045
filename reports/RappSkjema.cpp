/*
 * Builds the common ground of the report forms: their queries and pipelines, the standard pupil
 * selection and name order, captions in the right written form, and the title and class blocks. A
 * form gets its datasets and pipelines from TRappSkjema, which keeps them for as long as it lives,
 * while the free functions supply SQL pieces, calculated fields and report items. Captions are
 * changed by looking up the text that stands in each item, so the items must be in place before
 * the language is set. Much of the result depends on shared state: the active school, school year,
 * term, written form and DM_Skjema.
 */
#include "reports/RappSkjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/data/Dataset.h"
#include "platform/db/Dialect.h"
#include "platform/ui/Malform.h"

#include <QRegularExpression>
#include <QWidget>

namespace {

// Replaces a caption only when its whole text is a key in `ord`, case and colon included: "Navn"
// is changed, "Navn:" is left alone. Each item is looked up once, so a replacement is not
// translated again in the same pass. Subreports are handled by recursion with the same words.
void oversett(Report& rapport, const QHash<QString, QString>& ord) {
    // Group headers and footers are not among bands(): their captions change too.
    QVector<ReportBand*> alle = rapport.bands();
    for (ReportGroup* g : rapport.groups())
        alle << g->header << g->footer;
    for (ReportBand* band : alle) {
        if (!band)
            continue;
        for (ReportItem* item : band->items()) {
            if (item->kind() == ItemKind::Text) {
                const auto ny = ord.constFind(item->text());
                if (ny != ord.constEnd())
                    item->setText(*ny);
            } else if (item->kind() == ItemKind::SubReport && item->subReport()) {
                oversett(*item->subReport(), ord);
            }
        }
    }
}

// A name the report lacks is passed over, so one caller can serve reports that hold only some of
// the labels.
void settTekst(Report& rapport, const QString& navn, const QString& tekst) {
    if (ReportItem* item = rapport.findItem(navn))
        item->setText(tekst);
}

} // namespace

// ---- The form --------------------------------------------------------------------------------

TRappSkjema::TRappSkjema(QWidget* eier, const Utvalg& utvalg) : QObject(eier), m_utvalg(utvalg) {}

TRappSkjema::~TRappSkjema() = default;

// The form is handed over as parent, so the caller should not delete the dataset. When DM_Skjema
// is not set, the dataset is still returned, but without a database.
Dataset* TRappSkjema::lagSporring(const QString& navn) {
    auto* data = new Dataset(navn, this);
    if (DM_Skjema)
        data->setDatabase(&DM_Skjema->dbData);
    data->setReadOnly(true);
    return data;
}

DatasetPipeline* TRappSkjema::lagPipeline(Dataset* data, const QString& navn) {
    auto p = std::make_unique<DatasetPipeline>(data, navn);
    // The raw pointer has to be fetched before the move, which leaves `p` empty. m_pipelines owns
    // the object, and the caller only borrows it.
    DatasetPipeline* pipeline = p.get();
    m_pipelines.push_back(std::move(p));
    return pipeline;
}

TablePipeline* TRappSkjema::lagPipeline(const ReportTable* tabell, const QString& navn) {
    auto p = std::make_unique<TablePipeline>(tabell, navn);
    TablePipeline* pipeline = p.get();
    m_pipelines.push_back(std::move(p));
    return pipeline;
}

Ordliste TRappSkjema::nynorskOrd() const {
    return {{QStringLiteral("Navn"), QStringLiteral("Namn")},
            {QStringLiteral("Kontaktlærer:"), QStringLiteral("Kontaktlærar:")},
            {QStringLiteral("Antall"), QStringLiteral("Antal")},
            {QStringLiteral("Høst"), QStringLiteral("Haust")},
            {QStringLiteral("Elever"), QStringLiteral("Elevar")}};
}

// Lists the contact-teacher caption in both written forms, because in a Nynorsk report it has
// already become "Kontaktlærar:" when these words are applied.
Ordliste TRappSkjema::skoletypeOrd() const {
    return {{QStringLiteral("Klasse:"), QStringLiteral("Avdeling:")},
            {QStringLiteral("Kontaktlærer:"), QStringLiteral("Personale:")},
            {QStringLiteral("Kontaktlærar:"), QStringLiteral("Personale:")}};
}

// Language comes first and school type second. A Nynorsk kindergarten report thus goes from
// "Kontaktlærer:" to "Kontaktlærar:" to "Personale:". Items added to the report after this call
// keep the text they were made with.
void TRappSkjema::SettMalformOgSkoletype() {
    if (Nynorsk())
        SettNynorsk();
    if (Barnehage())
        OversettTekster(Rapport, skoletypeOrd(), true);
}

// Works both ways: for any form other than Nynorsk the word list is applied in reverse, so a
// report already turned to "Namn" gets "Navn" back.
void TRappSkjema::SettSprak(Malform malform) {
    OversettTekster(Rapport, nynorskOrd(), malform == Malform::Nynorsk);
}

void TRappSkjema::SettNynorsk() {
    SettSprak(Malform::Nynorsk);
}

// Null when the object is null or not a TRappSkjema. The pointer leads into the form itself and
// must not be used after the form is gone.
Report* RapportAv(QObject* skjema) {
    auto* rapp = qobject_cast<TRappSkjema*>(skjema);
    return rapp ? &rapp->Rapport : nullptr;
}

// ---- Pupils ----------------------------------------------------------------------------------

SqlUtvalg StandardElevutvalg(const Elevfilter& filter) {
    // The conditions go in `hvor` and their values in `parametre`, in the same order. With
    // klasseId 12 and trinn 3, the values are the school, the active school year, 12 and 3. A
    // caller that puts a "?" of its own ahead of `hvor` must put its value ahead of these too.
    SqlUtvalg u;
    u.fra = QStringLiteral("ElevAr JOIN Elev ON Elev.Id = ElevAr.ElevId "
                           "JOIN Klasse ON Klasse.Id = ElevAr.KlasseId");
    // Joined only when a group is asked for: the inner join would otherwise drop pupils without a
    // group and repeat those who are in several.
    if (filter.gruppeId > 0)
        u.fra += QStringLiteral(" JOIN ElevGruppe ON ElevGruppe.ElevArId = ElevAr.Id");
    QStringList vilkar;
    // Adds a condition together with its value, which keeps the placeholders and parameters in
    // step. A condition without a "?" is passed without a value, and the invalid default QVariant
    // then adds no parameter.
    auto legg = [&](const QString& tekst, const QVariant& verdi = QVariant()) {
        vilkar << tekst;
        if (verdi.isValid())
            u.parametre << verdi;
    };
    // NULL has to be tested on its own, since a comparison with NULL is never true in SQL and
    // those pupils would fall out.
    if (!filter.medSluttet)
        legg(QStringLiteral("(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE)"));
    // Added whatever the filter says, so `hvor` is never empty and can stand directly after WHERE.
    legg(QStringLiteral("Klasse.SkoleId = ?"), BrukerTilgang.SkoleId);
    if (!filter.alleSkoleAr)
        legg(QStringLiteral("Klasse.SkoleAr = ?"), AktivtSkoleAr);
    if (filter.klasseId > 0)
        legg(QStringLiteral("ElevAr.KlasseId = ?"), filter.klasseId);
    // An optional, unlike the ids: grade 0 is a real choice here and filters on 0, whereas a
    // klasseId or gruppeId of 0 means no restriction.
    if (filter.trinn)
        legg(QStringLiteral("Klasse.KlasseTrinn = ?"), *filter.trinn);
    if (filter.gruppeId > 0)
        legg(QStringLiteral("ElevGruppe.GruppeId = ?"), filter.gruppeId);
    if (filter.skjulIkkeOffentlig)
        legg(QStringLiteral("(Elev.IkkeOffentlig IS NULL OR Elev.IkkeOffentlig = FALSE)"));
    u.hvor = vilkar.join(QStringLiteral(" AND "));
    return u;
}

QString Navnenokkel(const QString& tabell) {
    // The name is pasted into the SQL text, where a parameter cannot stand for it, so it is
    // checked first.
    SqlDialect::requireValidName(tabell);
    if (!SorterNorsk)
        return QStringLiteral("%1.Etternavn, %1.Fornavn").arg(tabell);
    return NorskNavnenokkel(tabell);
}

// Gives the Norwegian order whatever SorterNorsk says; the one-argument Navnenokkel comes here
// only when that setting is on.
QString NorskNavnenokkel(const QString& tabell) {
    SqlDialect::requireValidName(tabell);
    return Navnenokkel(tabell + QStringLiteral(".Etternavn"), tabell + QStringLiteral(".Fornavn"),
                       true);
}

// Takes whole SQL expressions, not just column names, and puts them in the text unchecked. Without
// `norsk` the names are only collated, and "aa" is not read as "å".
QString Navnenokkel(const QString& etternavn, const QString& fornavn, bool norsk) {
    if (!norsk)
        return QStringLiteral("%1 COLLATE norsk, %2 COLLATE norsk").arg(etternavn, fornavn);
    const QString e = QStringLiteral("rtrim(COALESCE(%1, ''))").arg(etternavn);
    const QString f = QStringLiteral("COALESCE(%1, '')").arg(fornavn);
    // Names alike once "aa" reads as "å" stand as a Norwegian collator puts them: the written
    // "å" before "aa" (Bårdsen before Baardsen), so that every engine and the grids agree.
    const QString skrevetAaForst = QStringLiteral("lower(%1) COLLATE norsk DESC");
    // The surname keys come before the first-name keys, so first names decide only between
    // surnames written alike apart from case and trailing blanks. The descending key puts
    // "bårdsen" before "baardsen", as "å" sorts after "a" in Norwegian; it matters only where the
    // folded keys are equal.
    return AaSomAaNokkel(e) + QStringLiteral(", ") + skrevetAaForst.arg(e) + QStringLiteral(", ") +
           AaSomAaNokkel(f) + QStringLiteral(", ") + skrevetAaForst.arg(f);
}

// Lowering first lets one replace catch "Aa", "AA" and "aa" alike: "Aasen" becomes "aasen" and
// then "åsen", which sorts among the names on "å".
QString AaSomAaNokkel(const QString& uttrykk) {
    return QStringLiteral("replace(lower(%1), 'aa', 'å') COLLATE norsk").arg(uttrykk);
}

// A null or blank value means that the pupil has no form of their own, and the active one applies.
QString ElevMalform(const QVariant& elevArMalform) {
    const QString egen = elevArMalform.toString().trimmed();
    return egen.isEmpty() ? AktivMalform : egen;
}

void LeggTilElevMalform(Dataset& sporring, const QString& felt) {
    // `felt` is captured by value because the function is kept by the dataset and runs after this
    // call has returned. The query must select that field.
    sporring.addCalculatedField(QStringLiteral("ElevMalform"), [felt](const Dataset& ds, int rad) {
        return QVariant(ElevMalform(ds.rawRowValue(rad, felt)));
    });
}

Klassetelling TellKlasse(int klasseId, bool skjulIkkeOffentlig) {
    if (klasseId < 1)
        return {}; // counts belong to one class
    Elevfilter filter;
    filter.klasseId = klasseId;
    // The class id already settles the year. With the active year as a further condition, a class
    // from another year would count as empty.
    filter.alleSkoleAr = true;
    filter.skjulIkkeOffentlig = skjulIkkeOffentlig;
    const SqlUtvalg u = StandardElevutvalg(filter);
    Dataset telling(QStringLiteral("sqlTelling"));
    telling.setDatabase(&DM_Skjema->dbData);
    // One row per combination of gender and written form, which the loop adds up. Rows of 4 "G", 6
    // "J" and 1 without gender, none with a form, give 4 gutter, 6 jenter, 1 ukjent and 11 totalt,
    // with all 11 under the school's form.
    telling.setSql(QStringLiteral("SELECT Elev.Kjonn AS Kjonn, ElevAr.Malform AS Malform, "
                                  "COUNT(*) AS Antall FROM %1 WHERE %2 "
                                  "GROUP BY Elev.Kjonn, ElevAr.Malform")
                       .arg(u.fra, u.hvor),
                   u.parametre);
    telling.open();
    const QString skolens = SkoleMalform();
    Klassetelling t;
    for (int rad = 0; rad < telling.rowCount(); ++rad) {
        const int antall = telling.valueAt(rad, QStringLiteral("Antall")).toInt();
        const QString kjonn = telling.valueAt(rad, QStringLiteral("Kjonn")).toString().trimmed();
        QString malform = telling.valueAt(rad, QStringLiteral("Malform")).toString().trimmed();
        if (malform.isEmpty())
            malform = skolens;
        if (kjonn.compare(QString::fromUtf8("G"), Qt::CaseInsensitive) == 0)
            t.gutter += antall;
        else if (kjonn.compare(QString::fromUtf8("J"), Qt::CaseInsensitive) == 0)
            t.jenter += antall;
        else if (kjonn.isEmpty())
            t.ukjent += antall;
        // Counts every row, also one whose gender code is neither "G", "J" nor blank, so the total
        // can exceed the sum of the three. In the same way, a form that malformOmKode does not
        // recognise adds to neither nynorsk nor bokmal.
        t.totalt += antall;
        const std::optional<Malform> m = malformOmKode(malform);
        if (m == Malform::Nynorsk)
            t.nynorsk += antall;
        else if (m == Malform::Bokmal)
            t.bokmal += antall;
    }
    return t;
}

QString Kontaktlererlinje(int klasseId, bool initialer) {
    return HentKontaktlerere(0, klasseId, initialer, false);
}

// ---- Texts -----------------------------------------------------------------------------------

bool Nynorsk() {
    return malformFraKode(AktivMalform) == Malform::Nynorsk;
}

bool Barnehage() {
    return AktivSkoleType == QString::fromUtf8("BA") || AktivSkoleType == QString::fromUtf8("SF");
}

// Any term other than "V" gives the autumn name. "Vår" is spelt alike in both written forms and
// needs no choice.
QString Terminnavn() {
    if (AktivTermin == QString::fromUtf8("V"))
        return QStringLiteral("Vår");
    return Nynorsk() ? QStringLiteral("Haust") : QStringLiteral("Høst");
}

// Empty when the data module is missing or its school table is not open, so it can be called
// before a school is loaded.
QString SkoleMalform() {
    return DM_Skjema && DM_Skjema->TSkole.isOpen()
               ? DM_Skjema->TSkole.text(QStringLiteral("Malform")).trimmed()
               : QString();
}

QString Kommunenavn() {
    return DM_Skjema && DM_Skjema->TSkole.isOpen()
               ? DM_Skjema->TSkole.text(QStringLiteral("KommNavn")).trimmed()
               : QString();
}

// Meant for labels found by name, such as those LagTittelhode and LagKlasseblokk make. The school
// year is added to the title after a blank, so `tittel` should come without it.
void SettTittelblokk(Report& rapport, const QString& tittel) {
    settTekst(rapport, QStringLiteral("lblSkolenavn"), AktivtSkolenavn);
    settTekst(rapport, QStringLiteral("lblSkole"), AktivtSkolenavn);
    settTekst(rapport, QStringLiteral("lblTittel"), tittel + u' ' + AktivtSkoleAr);
    settTekst(rapport, QStringLiteral("lblTermin"), Terminnavn());
    settTekst(rapport, QStringLiteral("lblKommune"), Kommunenavn());
}

void OversettTekster(Report& rapport, const Ordliste& ord, bool tilNynorsk) {
    // When two pairs share the target word, the reverse direction keeps only the last: in the
    // school-type list "Personale:" would go back to "Kontaktlærar:".
    QHash<QString, QString> kart;
    for (const auto& [bokmal, nynorsk] : ord) {
        if (tilNynorsk)
            kart.insert(bokmal, nynorsk);
        else
            kart.insert(nynorsk, bokmal);
    }
    oversett(rapport, kart);
}

void VisKolonne(Report& rapport, const QStringList& elementer, bool vis) {
    for (const QString& navn : elementer)
        if (ReportItem* item = rapport.findItem(navn))
            item->setVisible(vis);
}

QString Felttekst(const QVariant& verdi) {
    if (verdi.isNull())
        return {};
    switch (verdi.typeId()) {
    case QMetaType::QDate:
        return verdi.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return verdi.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::Double:
    case QMetaType::Float: {
        const double tall = verdi.toDouble();
        // Whole numbers print without decimals: 3.0 gives "3", while 3.5 stays "3.5".
        if (tall == double(qint64(tall)))
            return QString::number(qint64(tall));
        return QString::number(tall);
    }
    default:
        break;
    }
    const QString tekst = verdi.toString().trimmed();
    // Catches dates that arrive as text: "2006-08-17T10:30" prints as "17.08.2006", without the
    // time. The part after the day must be "T", white space or nothing, so other texts that begin
    // with digits stay as they are. A match that is no real date, such as "2006-13-40", prints as
    // empty.
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}(T|\\s|$)"));
    if (iso.match(tekst).hasMatch())
        return QDate::fromString(tekst.left(10), Qt::ISODate)
            .toString(QStringLiteral("dd.MM.yyyy"));
    return tekst;
}

// Gives an invalid QDate for null and for text that does not begin with an ISO date; callers test
// isValid(), as Datotekst does.
QDate Datoverdi(const QVariant& verdi) {
    if (verdi.isNull())
        return {};
    if (verdi.typeId() == QMetaType::QDate)
        return verdi.toDate();
    if (verdi.typeId() == QMetaType::QDateTime)
        return verdi.toDateTime().date();
    return QDate::fromString(verdi.toString().trimmed().left(10), Qt::ISODate);
}

QString Datotekst(const QVariant& verdi, const QString& monster) {
    const QDate dato = Datoverdi(verdi);
    return dato.isValid() ? dato.toString(monster) : QString();
}

// The street line keeps its line break even when no postal line follows. Without a postal number
// the place is left out altogether.
QString Adressetekst(const QVariant& adresse, const QVariant& postNr, const QVariant& sted,
                     const QString& ukjentSted) {
    QString tekst;
    const QString gate = adresse.toString().trimmed();
    if (!gate.isEmpty())
        tekst = gate + u'\n';
    const QString nr = postNr.toString().trimmed();
    // `ukjentSted` stands in only for a null place; one that is present but blank leaves nothing
    // after the number.
    if (!postNr.isNull() && !nr.isEmpty())
        tekst += nr + u' ' + (sted.isNull() ? ukjentSted : sted.toString().trimmed());
    return tekst;
}

// The query must select Adresse, PostNr and Sted, as the text is worked out from the row's raw
// values under those names.
void LeggTilAdressefelt(Dataset& sporring, const QString& felt, const QString& ukjentSted) {
    sporring.addCalculatedField(felt, [ukjentSted](const Dataset& ds, int rad) {
        return QVariant(Adressetekst(ds.rawRowValue(rad, QStringLiteral("Adresse")),
                                     ds.rawRowValue(rad, QStringLiteral("PostNr")),
                                     ds.rawRowValue(rad, QStringLiteral("Sted")), ukjentSted));
    });
}

// Takes a plain function so that each report can choose how names are put together; Personnavn has
// the signature it needs. The query must select Etternavn and Fornavn.
void LeggTilNavnefelt(Dataset& sporring,
                      QString (*navn)(const QVariant& etternavn, const QVariant& fornavn)) {
    sporring.addCalculatedField(QStringLiteral("Navn"), [navn](const Dataset& ds, int rad) {
        return QVariant(navn(ds.rawRowValue(rad, QStringLiteral("Etternavn")),
                             ds.rawRowValue(rad, QStringLiteral("Fornavn"))));
    });
}

QString Radtekst(const Dataset& sporring, int rad, const QString& felt) {
    return sporring.rawRowValue(rad, felt).toString().trimmed();
}

// The comma stands even when just one of the names is there; only when both are blank is the
// result empty.
QString Personnavn(const QVariant& etternavn, const QVariant& fornavn) {
    const QString etter = etternavn.toString().trimmed();
    const QString for_ = fornavn.toString().trimmed();
    if (etter.isEmpty() && for_.isEmpty())
        return {};
    return etter + QStringLiteral(", ") + for_;
}

// A null or blank status counts as active, so only an explicit other status rules a guardian out.
bool ForesattAktiv(const QVariant& status) {
    const QString s = status.toString().trimmed();
    return s.isEmpty() || s.compare(QStringLiteral("aktiv"), Qt::CaseInsensitive) == 0;
}

// ---- The class block -------------------------------------------------------------------------

ReportBand* LagTittelhode(Report& rapport, double hoyde) {
    const double bredde = rapport.printableWidth();
    ReportBand* topp = rapport.pageHeader();
    topp->setHeight(hoyde);
    // Both labels start out empty and are filled by SettTittelblokk, which finds them by these
    // names. Their boxes overlap in the middle: at a width of 180 the title has 0 to 108 and the
    // school 72 to 180. Right alignment keeps the school name away from the title as long as the
    // two are not both long.
    ReportItem* tittel = topp->addText(QStringLiteral("lblTittel"), {0, 0, bredde * 0.6, 8}, {});
    tittel->setFontSize(14);
    tittel->setBold(true);
    ReportItem* skole =
        topp->addText(QStringLiteral("lblSkolenavn"), {bredde * 0.4, 1, bredde * 0.6, 6}, {});
    skole->setBold(true);
    skole->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return topp;
}

ReportItem* Ledetekst(ReportBand* band, const QString& navn, const QRectF& sted,
                      const QString& tekst, bool fet) {
    ReportItem* item = band->addText(navn, sted, tekst);
    item->setBold(fet);
    return item;
}

ReportItem* HeltNavn(ReportItem* navn, double floor) {
    navn->setWordWrap(true);
    navn->setShrinkToFit(true);
    navn->setShrinkFloor(floor);
    return navn;
}

// The lines stand 4.5 apart: from y = 10 they come at 10, 14.5 and 19. Numbering starts at 1 on
// each call, so a second call on the same report would repeat the item names.
void Utvalgslinjer(ReportBand* band, double y, double etikettbredde,
                   const QList<QPair<QString, QString>>& linjer) {
    int i = 0;
    for (const auto& [etikett, verdi] : linjer) {
        ++i;
        Ledetekst(band, QStringLiteral("lblUtvalg%1").arg(i), {0, y, etikettbredde, 4.5}, etikett);
        Ledetekst(band, QStringLiteral("Utvalg%1").arg(i), {etikettbredde, y, 60, 4.5}, verdi,
                  true);
        y += 4.5;
    }
}

// Lays out the header once and fills in the contact teachers class by class while the report is
// generated. The rows must have KlasseId, KlasseNavn and Rom.
Klasseblokk LagKlasseblokk(Report& rapport, double hoyde, bool initialer,
                           std::function<void(int klasseId)> perKlasse) {
    Klasseblokk blokk;
    blokk.gruppe = &rapport.addGroup(QStringLiteral("grKlasse"), QStringLiteral("KlasseId"), hoyde);
    blokk.gruppe->newPage = true;
    ReportBand* hode = blokk.hode = blokk.gruppe->header;
    auto ledetekst = [hode](const QString& navn, const QRectF& sted, const QString& tekst) {
        return hode->addText(navn, sted, tekst);
    };
    auto fet = [](ReportItem* item) {
        item->setBold(true);
        return item;
    };
    ledetekst(QStringLiteral("lblKlasse"), {0, 0, 26, 5}, QStringLiteral("Klasse:"));
    fet(hode->addDataText(QStringLiteral("KlasseNavn"), {26, 0, 60, 5},
                          QStringLiteral("KlasseNavn")))
        ->setFormat(Felttekst);
    ledetekst(QStringLiteral("lblKontaktlerer"), {0, 5.5, 26, 5}, QStringLiteral("Kontaktlærer:"));
    // The box ends at 15, just above the term line at 15.5, which leaves height for the names to
    // wrap.
    ReportItem* lerere =
        ledetekst(QStringLiteral("Kontaktlerere"), {26, 5.5, 60.6, 9.5}, QString());
    lerere->setWordWrap(true);
    ledetekst(QStringLiteral("lblTerminTekst"), {0, 15.5, 26, 5}, QStringLiteral("Termin:"));
    // The term name is fixed when the block is built; SettTittelblokk writes to an item of the
    // same name and can renew it later.
    fet(ledetekst(QStringLiteral("lblTermin"), {26, 15.5, 20, 5}, Terminnavn()));
    ledetekst(QStringLiteral("lblDato"), {48, 15.5, 10, 5}, QStringLiteral("Dato:"));
    hode->addSystemValue(QStringLiteral("Dato"), {58, 15.5, 22, 5}, SystemValue::Date,
                         QStringLiteral("dd.MM.yyyy"));
    ledetekst(QStringLiteral("lblRom"), {82, 15.5, 10, 5}, QStringLiteral("Rom:"));
    fet(hode->addDataText(QStringLiteral("Rom"), {92, 15.5, 70, 5}, QStringLiteral("Rom")))
        ->setFormat(Felttekst);
    // Captures by value, as the function runs after LagKlasseblokk has returned. Without a
    // pipeline the class id is 0. `perKlasse` may be empty; when given, it runs after the teacher
    // line is set and can therefore still change it.
    hode->setBeforeGenerate([lerere, initialer, perKlasse](ReportBand& band) {
        DataPipeline* rader = band.pipeline();
        const int klasseId = rader ? rader->value(QStringLiteral("KlasseId")).toInt() : 0;
        lerere->setText(Kontaktlererlinje(klasseId, initialer));
        if (perKlasse)
            perKlasse(klasseId);
    });
    return blokk;
}
