#include "admin/grunnlagsdata/Faggrupper.h"

#include "core/shared/FRMMelding.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace Grunnlagsdata {

namespace {

constexpr int kNavnDel = 3;
constexpr int kSisteTrinn = 10;

// The buttons of the one-line question.
const CaptionTable kSporTekster{
    {"btnOK", "OK", "OK"},
    {"btnAvbryt", "Avbryt", "Avbryt"},
};

} // namespace

QString GyldigIAret(const char* tabell) {
    return QStringLiteral("(%1.Skoleår = '-' OR %1.Skoleår <= ?) AND (%1.TilSkoleår = '-' OR "
                          "%1.TilSkoleår >= ?)")
        .arg(QString::fromUtf8(tabell));
}

QString AvPedagogikken(const char* tabell) {
    return QStringLiteral("(COALESCE(%1.Pedagogikk, '') = '' OR %1.Pedagogikk = ?)")
        .arg(QString::fromUtf8(tabell));
}

QString StandardFaggruppenavn(const QString& klasseNavn, const QString& fagNavn) {
    return klasseNavn.trimmed() + u'_' + fagNavn.trimmed().left(kNavnDel);
}

// A grade field with two or more codes of level 10 serves several subjects (such as the
// languages); its code says nothing about this one.
QString FinnFagkodeForKlasse(Database& db, const TFaggruppegrunnlag& g) {
    const QString sql =
        QStringLiteral("SELECT fk.Fagkode FROM FagKoder fk JOIN FagKarakter k ON k.Id = "
                       "fk.KarakterId WHERE k.KarType = 'st' AND k.FagId = ? AND ") +
        GyldigIAret("k") + QStringLiteral(" AND ") + GyldigIAret("fk") + QStringLiteral(" AND ") +
        AvPedagogikken("fk") +
        QStringLiteral(" AND fk.Årstrinn = ? AND (SELECT COUNT(*) FROM FagKoder t WHERE "
                       "t.KarakterId = fk.KarakterId AND t.Årstrinn = ? AND ") +
        GyldigIAret("t") + QStringLiteral(" AND ") + AvPedagogikken("t") +
        QStringLiteral(") < 2 ORDER BY fk.Fagkode");
    const QVariant kode =
        db.scalar(sql, {g.fagId, g.skoleAr, g.skoleAr, g.skoleAr, g.skoleAr, g.pedagogikk,
                        g.klasseTrinn, kSisteTrinn, g.skoleAr, g.skoleAr, g.pedagogikk});
    return kode.toString().trimmed();
}

int LagFaggruppe(Database& db, const TFaggruppegrunnlag& g, const QString& navn) {
    Transaction t(db);
    QVariantList elever;
    QSqlQuery q = db.exec(QStringLiteral("SELECT ea.Id FROM ElevAr ea JOIN Elev e ON e.Id = "
                                         "ea.ElevId WHERE e.SkoleId = ? AND ea.KlasseId = ? AND "
                                         "COALESCE(ea.Sluttet, FALSE) = FALSE ORDER BY ea.Id"),
                          {g.skoleId, g.klasseId});
    while (q.next())
        elever << q.value(0);
    if (elever.isEmpty())
        return 0;
    // The subject's teachers as the class's subject-teacher list shows them, each once.
    QVariantList lerere;
    q = db.exec(QStringLiteral("SELECT LererAr.LererId FROM LererAr JOIN Lerer ON Lerer.Id = "
                               "LererAr.LererId WHERE LererAr.SkoleAr = ? AND LererAr.KlasseId "
                               "= ? AND LererAr.FagId = ? ORDER BY LererAr.Id"),
                {g.skoleAr, g.klasseId, g.fagId});
    while (q.next())
        if (!lerere.contains(q.value(0)))
            lerere << q.value(0);
    const QString kode = FinnFagkodeForKlasse(db, g);
    const int gruppe = int(db.insertReturningId(
        QStringLiteral("INSERT INTO Gruppe (Navn, SkoleId, SkoleAr, TilLMS, FagId, Klassetrinn, "
                       "Fagkode, Fagnavn) VALUES (?, ?, ?, TRUE, ?, ?, ?, ?) RETURNING Id"),
        {navn, g.skoleId, g.skoleAr, g.fagId, g.klasseTrinn,
         kode.isEmpty() ? QVariant() : QVariant(kode), g.fagNavn.trimmed()}));
    for (const QVariant& lerer : lerere)
        db.exec(QStringLiteral("INSERT INTO LererGruppe (GruppeId, LererId, SkoleId) VALUES (?, "
                               "?, ?)"),
                {gruppe, lerer, g.skoleId});
    for (const QVariant& elevAr : elever)
        db.exec(QStringLiteral("INSERT INTO ElevGruppe (GruppeId, ElevArId, SkoleId) VALUES (?, "
                               "?, ?)"),
                {gruppe, elevAr, g.skoleId});
    t.commit();
    return gruppe;
}

std::optional<QString> SporTekst(QWidget* eier, const char* navn, const QString& tittel,
                                 const QString& ledetekst, const QString& start, int lengde) {
    QDialog dialog(eier);
    dialog.setObjectName(QString::fromUtf8(navn));
    dialog.setWindowTitle(tittel);
    auto* tekst = navngi(new QLabel(ledetekst, &dialog), "lblSporsmal");
    auto* svar = navngi(new QLineEdit(start, &dialog), "txtSvar");
    if (lengde > 0)
        svar->setMaxLength(lengde);
    svar->selectAll();
    auto* ok = lagKnapp(&dialog, "btnOK");
    auto* avbryt = lagKnapp(&dialog, "btnAvbryt");
    brukTekster(&dialog, kSporTekster, GjeldendeMalform());
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(avbryt, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* l = new QVBoxLayout(&dialog);
    l->addWidget(tekst);
    l->addWidget(svar);
    l->addLayout(knapperTilHoyre({ok, avbryt}));
    if (Dialogs::execModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    return svar->text();
}

void Nummerer(GridView* liste, Dataset& ds, const char* bokmal, const char* nynorsk,
              const std::function<void()>& lesPaNytt, const QString& felt) {
    if (!ds.isOpen() || ds.isEmpty() || ds.isReadOnly())
        return;
    if (VisMeldingBoks(iMalform(GjeldendeMalform(), bokmal, nynorsk),
                       QStringLiteral("Automatisk nummerering"), mbJaNei + mbSporsmal) != mrYes)
        return;
    const BusyCursor venter;
    ds.post();
    const QString id = QStringLiteral("Id");
    const QVariant naa = ds.value(id);
    QVariantList ider;
    for (int rad : liste->rowsInViewOrder())
        ider << ds.valueAt(rad, id);
    Database& db = *ds.database();
    try {
        Transaction t(db);
        int nr = 0;
        for (const QVariant& rad : ider) {
            if (!ds.locate(id, rad))
                continue;
            ds.edit();
            ds.setValue(felt, ++nr);
            ds.post();
        }
        t.commit();
    } catch (...) {
        if (ds.isEditing())
            ds.cancel();
        lesPaNytt();
        throw;
    }
    ds.locate(id, naa);
}

} // namespace Grunnlagsdata
