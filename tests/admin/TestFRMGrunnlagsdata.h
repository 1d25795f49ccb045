#pragma once
#include "TestDokket.h"
#include "TestInnlogging.h"
#include "admin/FRMGrunnlagsdata.h"
#include "admin/grunnlagsdata/Elevkortkobling.h"
#include "admin/grunnlagsdata/SideElever.h"
#include "admin/grunnlagsdata/SideForesatte.h"
#include "admin/grunnlagsdata/SideGrupper.h"
#include "admin/grunnlagsdata/SideKlasser.h"
#include "admin/grunnlagsdata/SidePersonale.h"
#include "admin/grunnlagsdata/SideRom.h"
#include "admin/grunnlagsdata/SideSkole.h"
#include "admin/grunnlagsdata/SideSok.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/Skjema.h"
#include "platform/data/Dataset.h"

#include <functional>

#include <QObject>
#include <QWidget>

class TestFRMGrunnlagsdata : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void ramme();
    void ingenKlasse_data();
    void ingenKlasse();
    void malform();
    void skoletype_data();
    void skoletype();
    void godkjentTermin_data();
    void godkjentTermin();
    void personaleSide_data();
    void personaleSide();
    void feltTaster_data();
    void feltTaster();
    void frifelt_data();
    void frifelt();
    void lukking();
    void avvistFeltHolderSkjemaet();
    void epostfelt_data();
    void epostfelt();
    void litenHoyde();
    void elevkort();
    void oppslagslister_data();
    void oppslagslister();
};

// Stands in for the pupil card: records the list the base data binds it to.
class TestElevkort : public QWidget, public TSkjema, public TElevkortKobling {
    Q_OBJECT
public:
    void FormShow() override {}
    void SettLesemodus(bool) override {}
    void SettSprak(Malform) override {}
    void ByttDataSource(Dataset* kilde) override {
        this->kilde = kilde;
        ++bytter;
    }
    void SiderChange() override { ++sideskift; }
    Dataset* kilde = nullptr;
    int bytter = 0;
    int sideskift = 0; // SiderChange calls: the card follows the chosen class
};

// While it lives the register makes TestElevkort as the pupil card; the program's stand-in
// comes back after. Make it before the form that uses the card.
struct TestElevkortRegistrert {
    TestElevkortRegistrert() {
        RegistrerSkjema(kNavn, [] { return new TestElevkort; });
    }
    ~TestElevkortRegistrert() {
        RegistrerSkjema(kNavn, [] { return new TStandinSkjema(kNavn); });
    }
    // The card, made now.
    TestElevkort* lag() const { return qobject_cast<TestElevkort*>(OpprettSkjema(kNavn)); }
    inline static const QString kNavn = QStringLiteral("FRM_ElevKartotek");
};

using Dokket = DokketSkjema<TFRM_Grunnlagsdata, 5, &FRM_Grunnlagsdata>;

inline void leggInnKlasse(Database& db, const char* skoleAr, const char* navn, int trinn,
                          int skole = 1) {
    db.exec(QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseNavn, KlasseTrinn, SkoleId) "
                           "VALUES (?, ?, ?, ?)"),
            {QString::fromUtf8(skoleAr), QString::fromUtf8(navn), trinn, skole});
}
