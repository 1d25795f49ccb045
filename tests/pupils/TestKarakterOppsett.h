#pragma once

// The grade-book tests' fixture: a small set of subjects and grade fields, classes, pupils and
// grades, and a logged-on administrator with the grade book made.

#include "TestInnlogging.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/db/Database.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "pupils/FRMKarakter.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace KarakterTest {

inline const QString kAar = QStringLiteral("2010-2011");

inline void sql(Database& db, const QString& tekst, const QVariantList& param = {}) {
    db.exec(tekst, param);
}

inline void fag(Database& db, int id, const char* bm, const char* nn, int sortering, int trinn = 0,
                bool vis = true) {
    sql(db,
        QStringLiteral("INSERT INTO Fag (Id, SkoleAr, TilSkoleAr, SkoleType, KlasseTrinn, "
                       "SkjermBM, SkjermNN, Sortering, Læreplan) VALUES (?, '-', '-', 'GR', ?, "
                       "?, ?, ?, '-')"),
        {id, trinn, QString::fromUtf8(bm), QString::fromUtf8(nn), sortering});
    sql(db, QStringLiteral("INSERT INTO FagVis (FagId, Vis, SkoleId) VALUES (?, ?, 1)"), {id, vis});
}

inline void felt(Database& db, int id, int fagId, int sortering, const char* skjerm,
                 int bredde = 40, bool bareAvgang = false, const char* til = "-") {
    sql(db,
        QStringLiteral("INSERT INTO FagKarakter (Id, FagId, Sortering, BareAvgang, TillatMerknad, "
                       "FeltType, FeltStorrelse, BreddeSkjerm, EditType, ValgListeId, SkjermBM, "
                       "SkjermNN, Skoleår, TilSkoleår) VALUES (?, ?, ?, ?, TRUE, 'Tekst', 10, ?, "
                       "'Valg', 1, ?, ?, '-', ?)"),
        {id, fagId, sortering, bareAvgang, bredde, QString::fromUtf8(skjerm),
         QString::fromUtf8(skjerm), QString::fromUtf8(til)});
}

inline int klasse(Database& db, const char* navn, int trinn, const QString& ar = kAar) {
    return int(db.insertReturningId(
        QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseNavn, KlasseTrinn, SkoleId) "
                       "VALUES (?, ?, ?, 1) RETURNING Id"),
        {ar, QString::fromUtf8(navn), trinn}));
}

inline int elev(Database& db, int klasseId, int nr, const char* etternavn, bool sluttet = false,
                const QString& ar = kAar) {
    const qint64 id = db.insertReturningId(
        QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, SkoleId) VALUES (?, 'Ola', 1) "
                       "RETURNING Id"),
        {QString::fromUtf8(etternavn)});
    return int(db.insertReturningId(
        QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, Sluttet, SkoleId) "
                       "VALUES (?, ?, ?, ?, ?, 1) RETURNING Id"),
        {id, ar, klasseId, nr, sluttet}));
}

inline void karakter(Database& db, int elevArId, int feltId, const char* verdi,
                     const char* termin = "H", const char* lererMerknad = "") {
    sql(db,
        QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, Karakter, "
                       "LererMerknad, SkoleId) VALUES (?, ?, ?, ?, ?, 1)"),
        {elevArId, QString::fromUtf8(termin), feltId, QString::fromUtf8(verdi),
         QString::fromUtf8(lererMerknad)});
}

// Class 9A with pupils Aas, Berg, Dahl, ... numbered from 1; their pupil-year ids.
inline QVector<int> klasse9A(Database& db, int antall) {
    static const char* const navn[] = {"Aas", "Berg", "Dahl", "Eide", "Fossum"};
    const int k = klasse(db, "9A", 9);
    QVector<int> ut;
    for (int i = 0; i < antall && i < int(std::size(navn)); ++i)
        ut << elev(db, k, i + 1, navn[i]);
    return ut;
}

// The school's subjects replaced by a small set: Matte (one 40 px field) before Norsk (a
// standpunkt field, an exam field of the leaving term, a field that ended in 2009-2010), a
// grade-8 subject, a subject the school does not show, and the option subject (field 47).
inline void fagsett(Database& db) {
    sql(db, QStringLiteral("DELETE FROM FagVis"));
    fag(db, 9001, "Norsk", "Norsk", 20);
    fag(db, 9002, "Matte", "Matte", 10);
    fag(db, 9003, "Tysk", "Tysk", 30, 8);
    fag(db, 9004, "Gresk", "Gresk", 40, 0, false);
    felt(db, 9010, 9001, 1, "St.p.");
    felt(db, 9011, 9001, 2, "Eks.", 40, true);
    felt(db, 9012, 9001, 3, "Gml.", 40, false, "2009-2010");
    felt(db, 9020, 9002, 1, "St.p.");
    felt(db, 9030, 9003, 1, "St.p.");
    felt(db, 9040, 9004, 1, "St.p.");
    sql(db, QStringLiteral("INSERT INTO FagVis (FagId, Vis, SkoleId) VALUES (27, TRUE, 1)"));
    sql(db, QStringLiteral("UPDATE Fag SET TilSkoleAr = '-' WHERE Id = 27"));
    sql(db, QStringLiteral("UPDATE FagKarakter SET TilSkoleår = '-' WHERE FagId = 27"));
}

// While it lives, a grid's refusal of what was typed is told in a message box, as the main
// window has it told.
struct RefusjonSomMelding {
    RefusjonSomMelding() { DataWidgets::setErrorHandler(VisLagringsfeil); }
    ~RefusjonSomMelding() { DataWidgets::setErrorHandler({}); }
};

// A logged-on administrator in school year 2010-2011, autumn, with the grade book made.
struct Protokoll {
    explicit Protokoll(ServerKind kind, const std::function<void(Database&)>& forbered = {})
        : inn(kind) {
        fagsett(inn.db());
        if (forbered)
            forbered(inn.db());
        inn.loggPaa();
        AktivtSkoleAr = kAar;
        AktivTermin = QStringLiteral("H");
        AktivSkoleType = QStringLiteral("GR");
        AktivMalform = QStringLiteral("BM");
        skjema = std::make_unique<TFRM_Karakter>();
    }
    Database& db() { return inn.db(); }
    TFRM_Karakter& f() { return *skjema; }
    // Shows the grade book on the screen with the class `klasse` (the first when empty) and the
    // page `side`, active as after a click on it: keys go where a person's would. False when the
    // window did not become active.
    bool visAktiv(const char* klasse = "", int side = TFRM_Karakter::SideFag) {
        f().resize(900, 500);
        f().show();
        f().FormShow();
        if (*klasse)
            velg(klasse);
        f().Sider->setCurrentIndex(side);
        f().activateWindow(); // after the progress window of the class read
        return QTest::qWaitForWindowActive(&f());
    }
    GridView& grid() { return *skjema->KarakterGridView; }
    void velg(const char* klasse) {
        f().CB_Klasse->setCurrentIndex(f().CB_Klasse->findText(QString::fromUtf8(klasse)));
    }
    bool vist(const char* kolonne) {
        return grid().isColumnShown(grid().columnIndex(QString::fromUtf8(kolonne)));
    }
    bool redigerbar(const char* kolonne) {
        return !grid().columns()[grid().columnIndex(QString::fromUtf8(kolonne))].readOnly;
    }
    QString tekst(const char* kolonne) {
        return grid().columns()[grid().columnIndex(QString::fromUtf8(kolonne))].caption;
    }
    bool bandVist(int fagId) {
        const int b = f().layout().bandForFag(fagId);
        return b > 0 && grid().bands()[b].visible;
    }
    QColor bakgrunn(int rad, const char* kolonne) {
        GridModel& m = *grid().model();
        return m
            .data(m.index(m.viewRow(rad), grid().columnIndex(QString::fromUtf8(kolonne))),
                  Qt::BackgroundRole)
            .value<QColor>();
    }
    // Commits `tekst` to a cell as the grid's editor does.
    bool skriv(int rad, const char* kolonne, const QString& tekst) {
        GridModel& m = *grid().model();
        return m.setData(m.index(m.viewRow(rad), grid().columnIndex(QString::fromUtf8(kolonne))),
                         tekst);
    }
    void fokus(int rad, const char* kolonne) {
        GridModel& m = *grid().model();
        f().dxMemGrid.setCurrentRow(rad);
        grid().table()->selectionModel()->setCurrentIndex(
            m.index(m.viewRow(rad), grid().columnIndex(QString::fromUtf8(kolonne))),
            QItemSelectionModel::NoUpdate);
    }
    QString minne(int rad, const char* felt) {
        return f().dxMemGrid.valueAt(rad, QString::fromUtf8(felt)).toString();
    }
    QAction* punkt(const char* navn) {
        return f().popKarakter->findChild<QAction*>(QString::fromUtf8(navn));
    }
    QStringList navn() {
        QStringList ut;
        for (int r = 0; r < f().dxMemGrid.rowCount(); ++r)
            ut << f().dxMemGrid.valueAt(r, QStringLiteral("ElevNavn")).toString();
        return ut;
    }
    TestInnlogging::Innlogget inn;
    std::unique_ptr<TFRM_Karakter> skjema;
};

} // namespace KarakterTest
