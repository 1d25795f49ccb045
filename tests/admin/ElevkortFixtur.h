#pragma once

// The pupil card on a logged-on fixture: class 1A with Hansen and Nordmann, class 3B empty, the
// base data docked on its classes page and the card made by the logon.

#include "TestDb.h"
#include "TestFRMGrunnlagsdata.h"
#include "admin/grunnlagsdata/SideElever.h"
#include "admin/grunnlagsdata/SideKlasser.h"
#include "core/mainwindow/Skjemaregister.h"
#include "pupils/FRMElevKartotek.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace ElevkortFixtur {

inline const QString kAar = QStringLiteral("2010-2011");

inline QVariant klasseId(Database& db, const char* navn) {
    return db.scalar(QStringLiteral("SELECT Id FROM Klasse WHERE KlasseNavn = ? AND SkoleAr = ?"),
                     {QString::fromUtf8(navn), kAar});
}

// A pupil in `klasse`: the pupil year's id.
inline qint64 leggInnElev(Database& db, const QVariant& klasse, const char* etternavn,
                          const char* fornavn, int nr) {
    const qint64 elev = db.insertReturningId(
        QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, Kjonn, SkoleId) VALUES (?, ?, "
                       "'J', 1) RETURNING Id"),
        {QString::fromUtf8(etternavn), QString::fromUtf8(fornavn)});
    return db.insertReturningId(
        QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, Sluttet, Malform, "
                       "SkoleId) VALUES (?, ?, ?, ?, ?, 'NN', 1) RETURNING Id"),
        {elev, kAar, klasse, nr, false});
}

inline QVariant felt(Database& db, const char* tabell, const char* kolonne, const QVariant& id) {
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Id = ?")
                         .arg(QString::fromUtf8(kolonne), QString::fromUtf8(tabell)),
                     {id});
}

// Class 1A with Hansen and Nordmann, class 3B empty; the base data docked on its classes page
// and the card made by the logon.
struct Kort {
    explicit Kort(ServerKind kind)
        : d(kind, [this](Database& db) {
              leggInnKlasse(db, "2010-2011", "1A", 1);
              leggInnKlasse(db, "2010-2011", "3B", 3);
              a = klasseId(db, "1A");
              b = klasseId(db, "3B");
              hansen = leggInnElev(db, a, "Hansen", "Kari", 1);
              nordmann = leggInnElev(db, a, "Nordmann", "Ola", 2);
          }) {
        // The logon's creation step: the card is made after the base data, which binds it
        // to the list of the page it shows next.
        kort = qobject_cast<TFRM_ElevKartotek*>(OpprettSkjema(QStringLiteral("FRM_ElevKartotek")));
        d.skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Sok);
        d.skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Klasser);
    }
    Dataset& liste() { return d.skjema->klasser->elever->memElever; }
    Database& db() { return d.inn.db(); }
    // The card on the class list's row of this pupil year.
    void vis(qint64 elevAr) {
        QVERIFY(liste().locate(QStringLiteral("Id"), elevAr));
        kort->show();
    }
    // The same from the search page. The search page binds its own result; the card is bound
    // back to the class list by hand so that only the active page differs.
    void visFraSok(qint64 elevAr) {
        d.skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Sok);
        kort->ByttDataSource(&liste());
        vis(elevAr);
    }
    QVariant elevId(qint64 elevAr) { return felt(db(), "ElevAr", "ElevId", elevAr); }
    // Types into a bound edit and leaves it.
    void skriv(QLineEdit* e, const QString& tekst) {
        e->setFocus();
        e->setText(tekst);
        kort->FeltExit(e);
    }

    QVariant a, b;
    qint64 hansen = 0, nordmann = 0;
    Dokket d;
    TFRM_ElevKartotek* kort = nullptr;
};

} // namespace ElevkortFixtur
