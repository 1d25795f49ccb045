#include "core/shared/DMSkjema.h"

#include "core/shared/Brukervern.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "core/startup/Tilkobling.h"
#include "platform/db/CheckedUpdate.h"
#include "platform/db/DbError.h"
#include "platform/ui/Malform.h"
#include "schema/Catalogue.h"

#include <QApplication>

TDM_Skjema* DM_Skjema = nullptr;

namespace {

// The staff lists show only those who have not left, unless asked to show everybody.
bool ikkeSluttet(const Dataset& ds, int rad) {
    return !ds.rawRowValue(rad, QStringLiteral("Sluttet")).toBool();
}

// Colours are given as Windows values $00BBGGRR.
QColor fraBgr(quint32 bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// A constant list: one row per constant while the current school exists, none otherwise.
QString konstantListe(const QStringList& kolonner, const QVector<QStringList>& rader) {
    QStringList deler;
    for (const QStringList& rad : rader) {
        QStringList felt;
        for (int i = 0; i < rad.size(); ++i)
            felt << rad[i] + QStringLiteral(" AS ") + kolonner[i];
        deler << QStringLiteral("SELECT %1 FROM Skole WHERE Id = :skole")
                     .arg(felt.join(QStringLiteral(", ")));
    }
    return deler.join(QStringLiteral(" UNION ALL "));
}

} // namespace

TDM_Skjema::TDM_Skjema(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("DM_Skjema"));
    byggStiler();
    settFeltRegler();
}

TDM_Skjema::~TDM_Skjema() {
    if (DM_Skjema == this)
        DM_Skjema = nullptr;
}

void TDM_Skjema::Opprett() {
    if (!m_felleslest)
        ForberedFelles();
    m_felleslest = false; // a later Opprett connects again
    // The shared lists are open first, so the school's and the staff's looked-up place names
    // have their source when these open.
    InitGlobalSql();
}

void TDM_Skjema::ForberedFelles() {
    // A save refused because another user changed the row speaks the school's written form.
    setDbMessagesNynorsk([] { return malformFraKode(AktivMalform) == Malform::Nynorsk; });
    // Messages name fields as the catalogue spells them, on either engine.
    Database::setCatalogue(
        [](const QString& tabell) { return Schema::Catalogue::instance().table(tabell); });
    m_felleslest = false;
    dbData.close();
    dbData.open(TilkoblingsParametre(DataMappeSti, ServerType));
    aapneFelles(sqlTips, QStringLiteral("SELECT * FROM Tips"), QString());
    aapneFelles(sqlHjelp, QStringLiteral("SELECT * FROM Hjelp ORDER BY Nr"),
                QStringLiteral("Hjelp"));
    aapneFelles(sqlRapporter, QStringLiteral("SELECT * FROM Rapporter ORDER BY Sortering"),
                QStringLiteral("Rapporter"));
    aapneFelles(sqlTekst, QStringLiteral("SELECT * FROM Tekst"), QStringLiteral("Tekst"));
    aapneFelles(sqlSkoleType,
                QStringLiteral("SELECT Kode, NavnBM, NavnNN, Sortering FROM SkoleType ORDER BY "
                               "Sortering"),
                QString());
    aapneFelles(sqlMerknad, QStringLiteral("SELECT * FROM VitnemalMerknad ORDER BY Kode"),
                QStringLiteral("VitnemalMerknad"));
    // The post places are opened here, not only when needed: the school's and the staff's
    // looked-up place names read them.
    sqlPoststed.setKeyField(QStringLiteral("Postnr"));
    aapneFelles(sqlPoststed, QStringLiteral("SELECT * FROM Poststed"), QStringLiteral("Poststed"));
    for (Dataset* ds : {&sqlKommune, &sqlFylke, &sqlRun, &sqlRun2})
        ds->setDatabase(&dbData);
    sqlKommune.setSql(QStringLiteral("SELECT * FROM Kommune"));
    sqlKommune.setBaseTable(QStringLiteral("Kommune"));
    sqlKommune.setKeyField(QStringLiteral("KommuneNr"));
    sqlFylke.setSql(QStringLiteral("SELECT * FROM Fylke"));
    sqlFylke.setBaseTable(QStringLiteral("Fylke"));
    sqlFylke.setKeyField(QStringLiteral("FylkeNr"));
    fyllBildeNavn();
    // The school's sets open next; the descriptions of their tables are read here, where the
    // logon waits for the password anyway (a server answers each with two statements).
    for (const char* tabell : {"Skole", "Lerer", "SkoleAr"})
        dbData.tableInfo(QString::fromUtf8(tabell));
    m_felleslest = true;
}

void TDM_Skjema::aapneFelles(Dataset& ds, const QString& sql, const QString& tabell) {
    ds.setDatabase(&dbData);
    ds.setSql(sql);
    ds.setBaseTable(tabell);
    ds.open();
}

void TDM_Skjema::aapneSkoleSett(Dataset& ds, const QString& sql, const QString& tabell, int skole) {
    ds.disableControls();
    ds.close();
    ds.setDatabase(&dbData);
    QString tekst = sql;
    // Named parameters may be used more than once only on some engines: give each use its own.
    QVariantList param;
    while (tekst.contains(QStringLiteral(":skole"))) {
        tekst.replace(tekst.indexOf(QStringLiteral(":skole")), 6, QStringLiteral("?"));
        param << skole;
    }
    ds.setSql(tekst, param);
    ds.setBaseTable(tabell);
    try {
        ds.open();
    } catch (...) {
        ds.enableControls();
        throw;
    }
    ds.enableControls();
}

void TDM_Skjema::InitGlobalSql() {
    const int skole = BrukerTilgang.SkoleId;
    aapneSkoleSett(TSkole, QStringLiteral("SELECT * FROM Skole WHERE Id = :skole"),
                   QStringLiteral("Skole"), skole);
    TLerer.setFilter(ikkeSluttet);
    aapneSkoleSett(TLerer,
                   QStringLiteral("SELECT * FROM Lerer WHERE SkoleId = :skole ORDER BY "
                                  "Etternavn, Fornavn"),
                   QStringLiteral("Lerer"), skole);
    const QStringList kodeTekst{QStringLiteral("Kode"), QStringLiteral("Malform")};
    aapneSkoleSett(
        sqlMalform,
        konstantListe(kodeTekst, {{QStringLiteral("'BM'"), QStringLiteral("'Bokmål'")},
                                  {QStringLiteral("'NN'"), QStringLiteral("'Nynorsk'")}}),
        QString(), skole);
    aapneSkoleSett(
        sqlLov,
        konstantListe({QStringLiteral("Kode"), QStringLiteral("Lov")},
                      {{QStringLiteral("'O'"), QStringLiteral("'Opplæringslova'")},
                       {QStringLiteral("'P'"), QStringLiteral("'Privatskulelova'")},
                       {QStringLiteral("'F'"), QStringLiteral("'Friskolelova'")},
                       {QStringLiteral("'V'"), QStringLiteral("'Voksenopplæringsloven'")}}),
        QString(), skole);
    aapneSkoleSett(sqlSkoleAr,
                   QStringLiteral("SELECT * FROM SkoleAr WHERE SkoleId = :skole ORDER BY SkoleAr"),
                   QStringLiteral("SkoleAr"), skole);
    aapneSkoleSett(sqlLMS,
                   konstantListe({QStringLiteral("Id"), QStringLiteral("LMS")},
                                 {{QStringLiteral("0"), QStringLiteral("'<Andre>'")},
                                  {QStringLiteral("1"), QStringLiteral("'ClassFronter'")},
                                  {QStringLiteral("2"), QStringLiteral("'Its learning'")}}),
                   QString(), skole);
    aapneSkoleSett(sqlPedagogikk,
                   konstantListe({QStringLiteral("Kode"), QStringLiteral("Pedagogikk")},
                                 {{QStringLiteral("'g'"), QStringLiteral("'<Ordinær>'")},
                                  {QStringLiteral("'m'"), QStringLiteral("'Montessori'")}}),
                   QString(), skole);
}

Database& TDM_Skjema::KobleTilRydd() {
    if (!dbDataRydd.isOpen())
        dbDataRydd.open(TilkoblingsParametre(DataMappeSti, ServerType));
    return dbDataRydd;
}

void TDM_Skjema::fyllBildeNavn() {
    memBildeNavn.defineFields({{QStringLiteral("Kode"), FieldType::Integer, 0, {}},
                               {QStringLiteral("TekstBM"), FieldType::Memo, 0, {}},
                               {QStringLiteral("TekstNN"), FieldType::Memo, 0, {}}});
    memBildeNavn.setLoading(true);
    memBildeNavn.open();
    const QVector<QStringList> rader{
        {QStringLiteral("Fornavn Etternavn"), QStringLiteral("Fornamn Etternamn")},
        {QStringLiteral("Etternavn Fornavn"), QStringLiteral("Etternamn Fornamn")},
        {QStringLiteral("Id-*"), QStringLiteral("Id-*")},
        {QStringLiteral("Idkortnr"), QStringLiteral("Idkortnr")}};
    for (int i = 0; i < rader.size(); ++i) {
        memBildeNavn.insert();
        memBildeNavn.setValue(QStringLiteral("Kode"), i + 1);
        memBildeNavn.setValue(QStringLiteral("TekstBM"), rader[i][0]);
        memBildeNavn.setValue(QStringLiteral("TekstNN"), rader[i][1]);
        memBildeNavn.post();
    }
    memBildeNavn.setLoading(false);
    memBildeNavn.first();
}

void TDM_Skjema::settFeltRegler() {
    TSkole.addLookupField(QStringLiteral("Poststed"), QStringLiteral("PostNr"), &sqlPoststed,
                          QStringLiteral("Postnr"), QStringLiteral("Poststed"));
    TSkole.addLookupField(QStringLiteral("KommPoststed"), QStringLiteral("KommPostNr"),
                          &sqlPoststed, QStringLiteral("Postnr"), QStringLiteral("Poststed"));
    TLerer.addLookupField(QStringLiteral("LererPoststed"), QStringLiteral("PostNr"), &sqlPoststed,
                          QStringLiteral("Postnr"), QStringLiteral("Poststed"));
    TLerer.setSetTextHook(QStringLiteral("Født"), SettDatoTekst);
    // A member of staff just marked as left goes from the filtered list at once, not at the
    // next opening.
    TLerer.setAfterPost([](Dataset& ds) {
        if (ds.isFiltered() && ds.asBool(QStringLiteral("Sluttet")))
            ds.setFilter(ikkeSluttet);
    });
    TLerer.setBeforePost([](Dataset& ds) {
        Brukervern::sjekkLagring(ds);
        const QString felt = QStringLiteral("Epost");
        const QString epost = ds.text(felt);
        // Only an address posted changed is checked: a kept one was reported when it came.
        // It is kept even when it fails the check: hidden characters from a paste are the
        // usual cause, and the user is told how to get rid of them.
        if (ds.value(felt).toString() == ds.oldValue(felt).toString())
            return;
        if (!SjekkEpost(epost, true))
            VisMeldingBoks(UgyldigEpostMelding(epost), ProgNavn, mbAdvarsel);
    });
}

void TDM_Skjema::byggStiler() {
    const QColor gul(255, 255, 0);
    dbgStiler.insert(QStringLiteral("Oppslag"), {fraBgr(0xDEFEE3), {}, false, {}});
    dbgStiler.insert(QStringLiteral("Sperret"), {gul, {}, false, {}});
    dbgStiler.insert(QStringLiteral("Normal"), {});
    dbgStiler.insert(QStringLiteral("Selection"),
                     {QApplication::palette().color(QPalette::Highlight),
                      QApplication::palette().color(QPalette::HighlightedText),
                      false,
                      {}});
    dbgStiler.insert(QStringLiteral("Feil"), {QColor(255, 0, 0), {}, false, {}});
    dbgStiler.insert(
        QStringLiteral("KarakterOppslagNormal"),
        {gul, QApplication::palette().color(QPalette::Link), true, QStringLiteral("Tahoma")});
    dbgStiler.insert(
        QStringLiteral("KarakterOppslagFocus"),
        {gul, QApplication::palette().color(QPalette::Highlight), true, QStringLiteral("Tahoma")});
    dbgStiler.insert(QStringLiteral("SkriveBeskytt"), {fraBgr(0x88C4FF), {}, false, {}});
    dbgStiler.insert(QStringLiteral("SelectionFreg"),
                     {{}, QColor(0, 0, 0), true, QStringLiteral("Tahoma")});
}

void TDM_Skjema::SettSkriveBeskyttFarge(const QColor& farge) {
    dbgStiler[QStringLiteral("SkriveBeskytt")].bakgrunn = farge;
}

void SettDatoTekst(Dataset& ds, const QString& felt, const QString& tekst) {
    if (tekst.trimmed().isEmpty()) {
        ds.setValue(felt, QVariant());
        return;
    }
    bool ok = false;
    const QDate dato = TolkDato(tekst, ok);
    if (!ok)
        throw DbError(QStringLiteral("Ugyldig dato!"), DbError::Kind::Validation);
    ds.setValue(felt, dato);
}
