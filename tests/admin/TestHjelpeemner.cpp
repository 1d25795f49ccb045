#include "TestHjelpeemner.h"
#include "pupils/FRMKarakter.h"

#include "TestInnlogging.h"
#include "TestMain.h"
#include "admin/FRMGrunnlagsdata.h"
#include "admin/FRMSystem.h"
#include "admin/Registrering.h"
#include "core/help/FRMEndrePassord.h"
#include "core/help/FRMHjelp.h"
#include "core/help/FRMLagPassord.h"
#include "core/help/FRMOm.h"
#include "core/help/Hjelp.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/startup/FRMStoppfil.h"
#include "pupils/Registrering.h"
#include "reports/FRMUtskrifter.h"
#include "reports/Registrering.h"

#include <QTest>

SKOLE_TEST(TestHjelpeemner);

namespace {

// The widget and every widget below it.
QList<QWidget*> medBarn(QWidget* rot) {
    QList<QWidget*> alle{rot};
    alle += rot->findChildren<QWidget*>();
    return alle;
}

bool harForelderMedNavn(const QWidget* w, const QString& navn) {
    for (; w; w = w->parentWidget())
        if (w->objectName() == navn)
            return true;
    return false;
}

} // namespace

void TestHjelpeemner::initTestCase() {
    RegistrerAdministrasjon();
    RegistrerRapporter();
    RegistrerElever();
}

// F1 opens the topic a control (or its nearest parent) names: every topic a landed form sets
// exists in table Hjelp, and a topic written for one form is set only inside that form.
void TestHjelpeemner::hjelpeemnerFinnes() {
    TestInnlogging::Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    // The long-lived forms the logon made, and the dialogs made when they are needed.
    QList<QWidget*> skjemaer{&inn.hovedvindu()};
    for (const char* navn :
         {"FRM_Grunnlagsdata", "FRM_System", "FRM_Utskrifter", "FRM_Passord", "FRM_Karakter"}) {
        const QString n = QString::fromUtf8(navn);
        QWidget* s = Skjema(n) ? Skjema(n) : OpprettSkjema(n);
        QVERIFY2(s, navn);
        skjemaer << s;
    }
    TFRM_EndrePassord endrePassord;
    TFRM_LagPassord lagPassord(DM_Skjema->TLerer);
    TFRM_Om om;
    TFRM_Hjelp hjelp;
    TFRM_Stoppfil stoppfil;
    skjemaer << &endrePassord << &lagPassord << &om << &hjelp << &stoppfil;

    QSet<int> funnet;
    for (QWidget* skjema : skjemaer) {
        for (QWidget* w : medBarn(skjema)) {
            const int emne = w->property(Hjelp::kHjelpEmne).toInt();
            if (emne <= 0)
                continue;
            funnet << emne;
            const QString hvor = w->objectName() + QStringLiteral(" (emne %1)").arg(emne);
            const QVariant skjemaNavn = inn.db().scalar(
                QStringLiteral("SELECT COALESCE(SkjemaNavn, '') FROM Hjelp WHERE Id = ? "
                               "AND Tittel <> '' AND Tekst <> ''"),
                {emne});
            QVERIFY2(skjemaNavn.isValid() && !skjemaNavn.isNull(),
                     qPrintable(hvor + QStringLiteral(": emnet finnes ikke")));
            const QString eier = skjemaNavn.toString().trimmed();
            QVERIFY2(eier.isEmpty() || harForelderMedNavn(w, eier),
                     qPrintable(hvor + QStringLiteral(": emnet gjelder ") + eier));
        }
    }
    // The base data form and its built pages carry their own topics.
    for (const int emne : {7, 13, 17, 24, 55})
        QVERIFY2(funnet.contains(emne), qPrintable(QString::number(emne)));
}
