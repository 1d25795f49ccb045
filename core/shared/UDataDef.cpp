#include "core/shared/UDataDef.h"

#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

#include <QSqlQuery>

QString ProgNavn;
QString ProgVersjon;
QString ProgDato;

QString ExeMappe;
QString ExeFil;
QString DataMappeSti;
ServerKind ServerType = ServerKind::Unsettled;
int LoggNiva = 0;

bool StartOK = false;
bool ProgrammetSlutter() {
    return Dialogs::ending();
}
TBrukerTilgang BrukerTilgang;
QVector<TTilgangKlasseFag> TilgangKlasseFag;
bool SorterNorsk = false;

QString AktivtSkoleAr;
QString AktivTermin;
QString AktivSkoleType;
QString AktivMalform;
QString AktivtSkolenavn;
QString AktivPedagogikk;
bool TerminGodkjent = false;
int AktivKlasseId = 0;
int AktivtTrinn = 0;
QString AktivLereplan;
QString AktivKarakterIdLast;

TPostNr ValgtPostNr;
TVelgElev ElevValg;
TKarMerknad KarMerknad;
TFagkodeInfo FagkodeInfo;
TEksportSchedule EksportSchedule;
QString ValgtRetningsnummer;
int FlyttemeldingId = 0;

QStringList LumoInnListe;
QStringList LumoUtListe;
QStringList StoppfilListe;
QStringList KlasselisteFeltListe;
QStringList OppsettTekstListe;

bool EgenStoppfil = false;

int FargeBits = 0;
QColor FargeNormal;
QColor FargeSkrivebeskyttet;
QColor FargeMerknad;
QColor FargeFeil;

QList<QPixmap> SkjemaBilder;
QWidget* AktivtGrid = nullptr;
GridView* AktivtGridView = nullptr;
bool ProtokollTegnet = false;

namespace {

// Colours are given as Windows colour values $00BBGGRR: blue in the high byte.
QColor fraBgr(quint32 bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace

void SettFarger(int bitsPerPixel) {
    FargeBits = bitsPerPixel;
    const bool fattig = bitsPerPixel <= 8;
    FargeNormal = fraBgr(0xFFFFFF);
    FargeSkrivebeskyttet = fraBgr(fattig ? 0x00FFFF : 0x88C4FF);
    FargeMerknad = fraBgr(fattig ? 0x00FF00 : 0x80FF80);
    FargeFeil = fraBgr(0x0000FF);
}

void InitGlobaleData(Database& db) {
    SorterNorsk = db.scalar(QStringLiteral("SELECT NorskSortering FROM Skole WHERE Id = ?"),
                            {BrukerTilgang.SkoleId})
                      .toBool();
    TilgangKlasseFag.clear();
    QSqlQuery q = db.exec(QStringLiteral("SELECT SkoleAr, KlasseId, FagId FROM LererAr WHERE "
                                         "LererId = ? ORDER BY SkoleAr, KlasseId, FagId"),
                          {BrukerTilgang.BrukerId});
    while (q.next())
        TilgangKlasseFag.append({q.value(0).toString().left(9), qRound(q.value(1).toDouble()),
                                 qRound(q.value(2).toDouble())});
    LumoInnListe.clear();
    LumoUtListe.clear();
    StoppfilListe.clear();
    KlasselisteFeltListe.clear();
    OppsettTekstListe.clear();
    EgenStoppfil = false;
}

void NullstillGlobaleData() {
    ProgNavn.clear();
    ProgVersjon.clear();
    ProgDato.clear();
    ExeMappe.clear();
    ExeFil.clear();
    DataMappeSti.clear();
    ServerType = ServerKind::Unsettled;
    LoggNiva = 0;
    StartOK = false;
    Dialogs::setEnding(false);
    BrukerTilgang = {};
    TilgangKlasseFag.clear();
    SorterNorsk = false;
    AktivtSkoleAr.clear();
    AktivTermin.clear();
    AktivSkoleType.clear();
    AktivMalform.clear();
    AktivtSkolenavn.clear();
    AktivPedagogikk.clear();
    TerminGodkjent = false;
    AktivKlasseId = 0;
    AktivtTrinn = 0;
    AktivLereplan.clear();
    AktivKarakterIdLast.clear();
    ValgtPostNr = {};
    ElevValg = {};
    KarMerknad = {};
    FagkodeInfo = {};
    EksportSchedule = {};
    ValgtRetningsnummer.clear();
    FlyttemeldingId = 0;
    LumoInnListe.clear();
    LumoUtListe.clear();
    StoppfilListe.clear();
    KlasselisteFeltListe.clear();
    OppsettTekstListe.clear();
    EgenStoppfil = false;
    FargeBits = 0;
    FargeNormal = FargeSkrivebeskyttet = FargeMerknad = FargeFeil = QColor();
    SkjemaBilder.clear();
    AktivtGrid = nullptr;
    AktivtGridView = nullptr;
    ProtokollTegnet = false;
}
