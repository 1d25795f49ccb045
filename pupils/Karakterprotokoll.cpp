/*
 * Turns subjects and grade fields into one flat column list, reads a class's pupils, projects and
 * grades into rows, and works out from a user's rights which columns show and take input. The
 * layout has to exist first: the snapshot drops grades whose field has no column in it, and the
 * visibility result runs parallel to its `band` and `kolonner`, so an index is good only for the
 * layout it was computed from. Columns point to their band by index, and band 0 is the pupil band.
 * Results are returned by value and no state is kept between calls.
 */
#include "pupils/Karakterprotokoll.h"

#include "platform/db/ColumnReader.h"
#include "platform/db/Database.h"
#include "platform/text/LineBreaks.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// A bound of '-' is open. School years compare as text, which sorts by year since the first year
// leads: from "2006-2007" to '-' covers "2008-2009". A null bound makes its half null, so that row
// is left out. Each OR has its own parentheses, so the condition can be joined to others with AND.
const QString kGyldigIAret = QStringLiteral("(%1 = '-' OR %1 <= :ar) AND (%2 = '-' OR %2 >= :ar)");

// The column names go into the SQL as text, so pass literals only; the year itself is bound, and
// the caller must supply :ar. The names are parameters because FagKarakter writes "Skoleår" where
// Fag writes "SkoleAr".
QString gyldig(const char* fra, const char* til) {
    return kGyldigIAret.arg(QString::fromUtf8(fra), QString::fromUtf8(til));
}

// Trimmed text for names, captions and grades; null gives an empty text. A text whose blanks must
// survive goes through somLagret() instead.
QString tekst(const ColumnReader& q, const char* felt) {
    return q.value(felt).toString().trimmed();
}

// Read by way of double because ids may be stored as floating-point numbers. A fraction is cut
// off, and null gives 0.
int heltall(const ColumnReader& q, const char* felt) {
    return int(q.value(felt).toDouble());
}

// A number as stored (null when the field is).
QVariant tallSomLagret(const ColumnReader& q, const char* felt) {
    const QVariant v = q.value(felt);
    return v.isNull() ? QVariant() : QVariant(v.toDouble());
}

// A text a cell shows and its save compares with what is stored: exactly as stored, blanks
// included, with its line breaks as a memo gives them back.
QString somLagret(const ColumnReader& q, const char* felt) {
    return LineBreaks::normalised(q.value(felt).toString());
}

bool logisk(const ColumnReader& q, const char* felt) {
    return q.value(felt).toBool();
}

// Leaves feltId, fagId and band at 0, which places the column in the pupil band. Since 0 is no
// mark of its own, other code tells these columns from grade columns by `type`.
KarakterKolonne elevkolonne(const char* navn, const char* felt, KolonneType type,
                            const char* bm = "", const char* nn = "", int bredde = 0) {
    KarakterKolonne k;
    k.navn = QString::fromUtf8(navn);
    k.felt = QString::fromUtf8(felt);
    k.type = type;
    k.tekstBM = QString::fromUtf8(bm);
    k.tekstNN = QString::fromUtf8(nn);
    k.bredde = bredde;
    return k;
}

// The marker column must stay last: les() appends the grade columns straight after these, and
// whatever follows the marker is taken for a grade column.
QVector<KarakterKolonne> elevband() {
    return {
        elevkolonne("KarakterGridElevArId", "ElevArID", KolonneType::Skjult),
        elevkolonne("KarakterGridElevFritatt", "ElevFritatt", KolonneType::Skjult),
        elevkolonne("KarakterGridElevMerknad", "ElevMerknad", KolonneType::Skjult),
        elevkolonne("KarakterGridKarakterIdMerknad", "KarakterIdMerknad", KolonneType::Skjult),
        elevkolonne("KarakterGridElevNr", "ElevNr", KolonneType::Elev, "Nr", "Nr", 25),
        elevkolonne("KarakterGridElevNavn", "ElevNavn", KolonneType::Elev, "Navn", "Namn", 150),
        elevkolonne("KarakterGridM", "M", KolonneType::Markor, " ", " ", 10),
    };
}

// Builds a grade column from a whole FagKarakter record. `band` must be the index its subject has
// in the layout's band list, since the visibility rules use it to index their per-band flags.
KarakterKolonne karakterkolonne(const QSqlRecord& r, int band) {
    const auto t = [&r](const char* n) {
        return r.value(QString::fromUtf8(n)).toString().trimmed();
    };
    const auto i = [&r](const char* n) { return int(r.value(QString::fromUtf8(n)).toDouble()); };
    KarakterKolonne k;
    k.feltId = i("Id");
    // Field id 22 gives the grid column KarakterGridF22 and the memory field F22; minnefelter()
    // reuses `felt`, so column and table agree.
    k.navn = QStringLiteral("KarakterGridF%1").arg(k.feltId);
    k.felt = QStringLiteral("F%1").arg(k.feltId);
    k.fagId = i("FagId");
    k.band = band;
    k.tekstBM = t("SkjermBM");
    k.tekstNN = t("SkjermNN");
    k.navnBM = t("TekstBM");
    k.navnNN = t("TekstNN");
    // A width that is null, zero or negative falls back to 40.
    k.bredde = i("BreddeSkjerm") > 0 ? i("BreddeSkjerm") : 40;
    k.valg = t("EditType") == u"Valg";
    k.valgListeId = i("ValgListeId");
    k.heltall = t("FeltType") == u"Heltall";
    k.feltStorrelse = i("FeltStorrelse");
    k.bareAvgang = r.value(QStringLiteral("BareAvgang")).toBool();
    k.tillatMerknad = r.value(QStringLiteral("TillatMerknad")).toBool();
    // Recognised by the caption alone, after trimming. BeregnKolonneSynlighet() replaces the
    // caption of these columns according to the term.
    k.standpunkt = k.tekstBM == u"St.p.";
    return k;
}

// The grade fields valid in the year, per subject, in Sortering order.
QHash<int, QVector<QSqlRecord>> karakterfelter(Database& db, const QString& skoleAr) {
    // One query serves every subject. The hash has no order of its own, but each subject's list
    // keeps the order of the query, with Id settling equal Sortering values.
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM FagKarakter WHERE ") +
                              gyldig("Skoleår", "TilSkoleår") +
                              QStringLiteral(" ORDER BY FagId, Sortering, Id"),
                          QVariantMap{{QStringLiteral(":ar"), skoleAr}});
    const ColumnReader kolonner(q);
    QHash<int, QVector<QSqlRecord>> felt;
    while (q.next())
        felt[heltall(kolonner, "FagId")] << q.record();
    return felt;
}

} // namespace

// A plain text comparison, which holds for years written like "2007-2008": that year gives true,
// "2008-2009" gives false. An empty year also gives true.
bool ForNyLereplan(const QString& skoleAr) {
    return skoleAr <= QStringLiteral("2007-2008");
}

// ---- Layout ---------------------------------------------------------------------------------

GradeLayout GradeLayout::les(Database& db, const ProtokollNokkel& nokkel,
                             const std::function<void(int, int)>& framdrift) {
    GradeLayout layout;
    layout.band << KarakterBand{0, QStringLiteral("Elev"), QStringLiteral("Elev")};
    layout.kolonner = elevband();

    // Read before the subjects, so that a subject with no valid grade field can be passed over
    // without a query for each.
    const QHash<int, QVector<QSqlRecord>> felt = karakterfelter(db, nokkel.skoleAr);
    // DISTINCT keeps a subject with several FagVis rows from getting several bands. Fag.Sortering
    // is selected though not read afterwards, because PostgreSQL requires the ORDER BY columns of
    // a DISTINCT query to be in its select list.
    QString sql = QStringLiteral(
        "SELECT DISTINCT Fag.Id, Fag.SkjermBM, Fag.SkjermNN, "
        "Fag.TekstBM, Fag.TekstNN, Fag.Sortering FROM Fag JOIN FagVis ON FagVis.FagId = Fag.Id "
        "WHERE FagVis.SkoleId = :skole");
    QVariantMap param{{QStringLiteral(":skole"), nokkel.skoleId}};
    if (ForNyLereplan(nokkel.skoleAr)) {
        sql += QStringLiteral(" AND Fag.SkoleType = :type");
        param.insert(QStringLiteral(":type"), nokkel.skoleType);
    }
    QSqlQuery fag = db.exec(sql + QStringLiteral(" ORDER BY Fag.Sortering, Fag.Id"), param);
    const ColumnReader fagkolonner(fag);
    // Collected before any band is built, so the total is known to `framdrift` from the first
    // call: with three subjects it gets (1, 3), (2, 3) and (3, 3).
    QVector<QSqlRecord> fagrader;
    while (fag.next())
        if (felt.contains(heltall(fagkolonner, "Id")))
            fagrader << fag.record();

    for (const QSqlRecord& f : fagrader) {
        const int fagId = int(f.value(QStringLiteral("Id")).toDouble());
        // The size before the append is the index the new band gets: 1 for the first subject, as
        // band 0 is already there.
        const int band = int(layout.band.size());
        const auto fagtekst = [&f](const char* navn) {
            return f.value(QString::fromUtf8(navn)).toString().trimmed();
        };
        layout.band << KarakterBand{fagId, fagtekst("SkjermBM"), fagtekst("SkjermNN"),
                                    fagtekst("TekstBM"), fagtekst("TekstNN")};
        for (const QSqlRecord& r : felt.value(fagId))
            layout.kolonner << karakterkolonne(r, band);
        if (framdrift)
            framdrift(band, int(fagrader.size()));
    }
    return layout;
}

// Each grade column gives "field:band:whole number", so two columns of band 1 and a whole-number
// one of band 2 may read "22:1:0,47:1:0,30:2:1". A subject that moves to another band changes the
// text; a changed caption or width does not.
QString GradeLayout::feltsett() const {
    QStringList ut;
    for (const KarakterKolonne& k : kolonner)
        if (k.type == KolonneType::Karakter)
            ut << QStringLiteral("%1:%2:%3").arg(k.feltId).arg(k.band).arg(k.heltall ? 1 : 0);
    return ut.join(QLatin1Char(','));
}

// The type is checked too, because pupil columns carry feltId 0.
int GradeLayout::kolonneForFelt(int feltId) const {
    for (int i = 0; i < kolonner.size(); ++i)
        if (kolonner[i].type == KolonneType::Karakter && kolonner[i].feltId == feltId)
            return i;
    return -1;
}

int GradeLayout::kolonneForNavn(const QString& navn) const {
    for (int i = 0; i < kolonner.size(); ++i)
        if (kolonner[i].navn == navn)
            return i;
    return -1;
}

// Starts at 1 because band 0 has fagId 0 and is no subject. A subject without a band gives -1,
// which must be checked before indexing.
int GradeLayout::bandForFag(int fagId) const {
    for (int i = 1; i < band.size(); ++i)
        if (band[i].fagId == fagId)
            return i;
    return -1;
}

QVector<FieldDef> GradeLayout::minnefelter() const {
    // These local lambdas hide the reading helpers of the same names above; here `tekst` and
    // `logisk` define fields instead of reading them.
    const auto tekst = [](const char* navn, int bredde) {
        return FieldDef{QString::fromUtf8(navn), FieldType::Character, bredde, {}};
    };
    const auto tall = [](const char* navn) {
        return FieldDef{QString::fromUtf8(navn), FieldType::Integer, 0, {}};
    };
    const auto memo = [](const char* navn) {
        return FieldDef{QString::fromUtf8(navn), FieldType::Memo, 0, {}};
    };
    const auto logisk = [](const char* navn) {
        return FieldDef{QString::fromUtf8(navn), FieldType::Logical, 0, {}};
    };
    QVector<FieldDef> felt{tall("ElevArID"),
                           tall("ElevNr"),
                           tekst("ElevNavn", 40),
                           logisk("ElevFritatt"),
                           logisk("ElevMerknad"),
                           memo("Merknad"),
                           memo("LererMerknad"),
                           memo("MerknadVedlegg"),
                           tekst("ProsjektOverordnet", 100),
                           tekst("ProsjektDeltema", 200),
                           tekst("KarakterIdMerknad", 200),
                           tekst("colKarakter", 20),
                           tekst("colTermin", 3),
                           memo("colMerknad"),
                           memo("colLererMerknad"),
                           memo("colMerknadVedlegg"),
                           tall("FravTimer"),
                           tall("FravDager"),
                           tall("FravDagerTrinn8"),
                           tall("FravTimerTrinn8"),
                           tall("FravDagerTrinn9"),
                           tall("FravTimerTrinn9"),
                           tall("Permisjon"),
                           tall("PermisjonTrinn8"),
                           tall("PermisjonTrinn9")};
    // Grades are kept as the stored text, "Heltall" fields too (the column's editor takes
    // digits only), so a stored grade is shown exactly as it was written; every field takes
    // what ElevKarakter.Karakter takes (a list text may be longer than FeltStorrelse).
    for (const KarakterKolonne& k : kolonner)
        if (k.type == KolonneType::Karakter)
            felt << FieldDef{k.felt, FieldType::Character, kKarakterLengde, {}};
    return felt;
}

// ---- Snapshot -------------------------------------------------------------------------------

namespace {

// The pupil found by its key: ElevAr.ElevId is stored as a floating-point number, and compared
// as one PostgreSQL would read every pupil of the municipality instead of using Elev's key.
const QString kElever = QStringLiteral(
    "SELECT ElevAr.*, Elev.Etternavn, Elev.Fornavn FROM ElevAr JOIN Elev ON Elev.Id = "
    "CAST(ElevAr.ElevId AS INTEGER) WHERE ElevAr.SkoleAr = :ar AND ElevAr.KlasseId = :klasse AND "
    "(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE) "
    "ORDER BY ElevAr.Nr, Elev.Etternavn, Elev.Fornavn, ElevAr.Id");

// One read per class: the rows of the class's pupil years in the term. The term is compared as
// an expression so that no planner walks the term's index (half of every grade in the database
// shares one term) instead of the pupil-year index, statistics or not.
QString klassensRader(const char* tabell, const char* felt) {
    // `felt` fills %1 and `tabell` %2, the reverse of the parameter order; both are pasted in, so
    // pass literals, with columns prefixed by the alias t. Pupils who have left are not filtered
    // out, so callers must skip unknown pupil years. The order by t.Id decides which row counts
    // when a pupil has several.
    return QStringLiteral("SELECT %1 FROM %2 t JOIN ElevAr ON ElevAr.Id = t.ElevArId WHERE "
                          "ElevAr.SkoleAr = :ar AND ElevAr.KlasseId = :klasse AND "
                          "t.Termin || '' = :termin ORDER BY t.Id")
        .arg(QString::fromUtf8(felt), QString::fromUtf8(tabell));
}

ElevRad elevrad(const ColumnReader& q, const KlasseUtvalg& u,
                const QHash<int, QString>& merknader) {
    ElevRad e;
    // Any term other than "H" reads the Term2 columns.
    const bool host = u.termin == u"H";
    e.elevArId = heltall(q, "Id");
    e.nr = heltall(q, "Nr");
    e.navn = tekst(q, "Etternavn") + QStringLiteral(", ") + tekst(q, "Fornavn");
    e.fritatt = logisk(q, "Fritatt");
    e.lererMerknad = somLagret(q, host ? "Term1Merknad" : "Term2Merknad");
    e.merknadVedlegg = somLagret(q, "MerknadVedlegg");
    e.fravTimer = tallSomLagret(q, host ? "Term1FravTimer" : "Term2FravTimer");
    e.fravDager = tallSomLagret(q, host ? "Term1FravDager" : "Term2FravDager");
    e.fravDagerTrinn8 = tallSomLagret(q, "FravDagerTrinn8");
    e.fravTimerTrinn8 = tallSomLagret(q, "FravTimerTrinn8");
    e.fravDagerTrinn9 = tallSomLagret(q, "FravDagerTrinn9");
    e.fravTimerTrinn9 = tallSomLagret(q, "FravTimerTrinn9");
    e.permisjon = tallSomLagret(q, "Permisjon");
    e.permisjonTrinn8 = tallSomLagret(q, "PermisjonTrinn8");
    e.permisjonTrinn9 = tallSomLagret(q, "PermisjonTrinn9");
    // Outside the spring of grade 10 the diploma remark stays empty; in it, a pupil missing from
    // the map also gets an empty one.
    if (u.trinn10Var)
        e.merknad = merknader.value(e.elevArId);
    // Trimming serves the test only: a remark of mere blanks does not mark the pupil, yet its text
    // is kept as stored. An attachment text is read in any term but marks the pupil only in the
    // spring of grade 10.
    e.harMerknad =
        !e.lererMerknad.trimmed().isEmpty() ||
        (u.trinn10Var && (!e.merknad.trimmed().isEmpty() || !e.merknadVedlegg.trimmed().isEmpty()));
    return e;
}

} // namespace

KlasseSnapshot KlasseSnapshot::les(Database& db, const GradeLayout& layout,
                                   const KlasseUtvalg& utvalg) {
    const QVariantMap param{{QStringLiteral(":ar"), utvalg.skoleAr},
                            {QStringLiteral(":klasse"), utvalg.klasseId}};
    KlasseSnapshot s;
    // The project and grade rows come in the order of their own ids, not the pupils', so each
    // finds its pupil through this index.
    QHash<int, int> indeks; // ElevAr.Id -> row
    // The function is tested before the call because calling an empty std::function throws.
    const QHash<int, QString> merknader =
        utvalg.trinn10Var && utvalg.elevMerknader ? utvalg.elevMerknader() : QHash<int, QString>();
    QSqlQuery elever = db.exec(kElever, param);
    const ColumnReader elevkolonner(elever);
    while (elever.next()) {
        s.elever << elevrad(elevkolonner, utvalg, merknader);
        indeks.insert(s.elever.last().elevArId, int(s.elever.size()) - 1);
    }
    // Without pupils there is nothing to attach projects or grades to, so those reads are skipped.
    if (s.elever.isEmpty())
        return s;

    // The pupil query has no :termin placeholder, so the term goes into a copy used by the two
    // term reads.
    QVariantMap iTerm = param;
    iTerm.insert(QStringLiteral(":termin"), utvalg.termin);
    QSqlQuery prosjekt =
        db.exec(klassensRader("ElevProsjekt", "t.ElevArId, t.OverordnetTema, t.DelTema"), iTerm);
    const ColumnReader p(prosjekt);
    while (prosjekt.next()) {
        // Gives -1 for a pupil year not among the rows, such as a pupil who has left.
        const int rad = indeks.value(heltall(p, "ElevArId"), -1);
        if (rad < 0 || !s.elever[rad].prosjektOverordnet.isNull())
            continue; // the first row of the term counts
        s.elever[rad].prosjektOverordnet = somLagret(p, "OverordnetTema");
        s.elever[rad].prosjektDeltema = somLagret(p, "DelTema");
    }

    QSet<int> vist; // the grade fields the grid has
    for (const KarakterKolonne& k : layout.kolonner)
        if (k.type == KolonneType::Karakter)
            vist.insert(k.feltId);
    QSqlQuery karakter =
        db.exec(klassensRader("ElevKarakter", "t.ElevArId, t.KarakterId, t.Karakter, t.Merknad, "
                                              "t.LererMerknad, t.StpTermin"),
                iTerm);
    const ColumnReader k(karakter);
    while (karakter.next()) {
        const int rad = indeks.value(heltall(k, "ElevArId"), -1);
        const int feltId = heltall(k, "KarakterId");
        if (rad < 0 || !vist.contains(feltId))
            continue; // a field the grid lacks is not shown
        ElevRad& e = s.elever[rad];
        // Should a field occur twice for a pupil, the row with the highest id decides the grade
        // shown.
        e.karakterer.insert(feltId, tekst(k, "Karakter"));
        if (!tekst(k, "Merknad").isEmpty() || !tekst(k, "LererMerknad").isEmpty() ||
            !tekst(k, "StpTermin").isEmpty())
            e.karakterIdMerknad += QString::number(feltId) + QLatin1Char(';');
    }
    return s;
}

// ---- Visibility and editing -----------------------------------------------------------------

bool Rettighetsgrunnlag::last(int feltId) const {
    // The semicolons are part of the search: in ";22;47;" field 22 is found, while field 2 looks
    // for ";2;" and is not. An empty list locks nothing.
    return karakterIdLast.contains(QStringLiteral(";%1;").arg(feltId));
}

// Decides column by column and lets the subject bands follow from the columns. Showing comes
// first, since a column can be open for input only when it is visible.
Kolonnesynlighet BeregnKolonneSynlighet(const GradeLayout& layout, const Rettighetsgrunnlag& r) {
    Kolonnesynlighet v;
    v.bandSynlig.fill(false, layout.band.size());
    v.kolonner.resize(layout.kolonner.size());
    // The pupil band shows whatever the rights are; the check covers a layout that has no bands.
    if (!v.bandSynlig.isEmpty())
        v.bandSynlig[0] = true;
    // klasseEgenRediger is absent because it has effect only together with kontaktlerer, which
    // already gives sight of everything.
    const bool seAlle = r.fagAlleVis || r.fagAlleRediger || r.klasseAlleVis ||
                        r.klasseAlleRediger || r.kontaktlerer;
    const QString standpunkt = r.trinn10Var ? QStringLiteral("St.p.") : QStringLiteral("Termin");
    QVector<bool> harSynligKolonne(layout.band.size(), false);
    for (int i = 0; i < layout.kolonner.size(); ++i) {
        const KarakterKolonne& k = layout.kolonner[i];
        KolonneTilstand& t = v.kolonner[i];
        // Pupil and marker columns show regardless of rights and stay closed for input here, as
        // redigerbar keeps its default of false.
        if (k.type != KolonneType::Karakter) {
            t.synlig = k.type != KolonneType::Skjult;
            continue;
        }
        // A subject the class does not show stays hidden even from the teacher who teaches it or a
        // user who may see all.
        if (!r.visteFag.contains(k.fagId)) {
            t.synlig = false;
            continue;
        }
        const bool underviser = r.underviser.contains(k.fagId);
        const bool bandSynlig = underviser || seAlle;
        // A field marked bareAvgang appears only in the spring of grade 10, whoever is looking.
        t.synlig = bandSynlig && (!k.bareAvgang || r.trinn10Var);
        if (k.standpunkt)
            t.tekst = standpunkt;
        // Comes after the standpunkt caption and so wins over it: with trinn 9 the caption becomes
        // "Fag 9. klasse".
        if (k.feltId == 47)
            t.tekst = QStringLiteral("Fag %1. klasse").arg(r.trinn);
        // fagEgenRediger opens only subjects the user teaches, while a class editor may write in
        // all that are visible. A user teaching one subject with only that right can thus see
        // others through fagAlleVis but not change them.
        const bool retten = r.klasseredaktor() || (underviser && r.fagEgenRediger);
        // A locked field or a frozen term closes the column for class editors as well.
        t.redigerbar = t.synlig && retten && !r.last(k.feltId) && !r.frosset;
        if (t.synlig)
            harSynligKolonne[k.band] = true;
    }
    // A subject band without a visible column is hidden, as when all its fields are bareAvgang
    // outside the spring of grade 10. Starting at 1 leaves the pupil band alone.
    for (int b = 1; b < layout.band.size(); ++b)
        v.bandSynlig[b] = harSynligKolonne[b];
    return v;
}

// The year is tested against the subject's own validity, not that of its grade fields, so the set
// may hold subjects that have no band in the layout. A curriculum of '-' fits every class.
QSet<int> VisteFag(Database& db, int skoleId, const QString& skoleAr, const QString& lereplan,
                   int trinn, const QString& skoleType) {
    QString sql = QStringLiteral("SELECT FagVis.FagId FROM FagVis JOIN Fag ON Fag.Id = "
                                 "FagVis.FagId WHERE FagVis.SkoleId = :skole AND FagVis.Vis = "
                                 "TRUE AND (Fag.Læreplan = :plan OR Fag.Læreplan = '-') AND ") +
                  gyldig("Fag.SkoleAr", "Fag.TilSkoleAr");
    QVariantMap param{{QStringLiteral(":skole"), skoleId},
                      {QStringLiteral(":plan"), lereplan},
                      {QStringLiteral(":ar"), skoleAr}};
    if (ForNyLereplan(skoleAr)) {
        sql += QStringLiteral(" AND Fag.SkoleType = :type");
        param.insert(QStringLiteral(":type"), skoleType);
    } else {
        // Level 0 fits every level: a class of trinn 9 gets subjects with KlasseTrinn 0 or 9, but
        // not 8.
        sql += QStringLiteral(" AND (Fag.KlasseTrinn = 0 OR Fag.KlasseTrinn = :trinn)");
        param.insert(QStringLiteral(":trinn"), trinn);
    }
    QSet<int> fag;
    QSqlQuery q = db.exec(sql, param);
    while (q.next())
        fag.insert(int(q.value(0).toDouble()));
    return fag;
}
