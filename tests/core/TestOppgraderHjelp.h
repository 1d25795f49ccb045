#pragma once

// Small helpers shared by the upgrade tests.

#include "TestSvar.h"
#include "core/shared/UDataDef.h"
#include "core/upgrade/FRMOppgraderDb.h"
#include "core/upgrade/OppgraderData.h"
#include "platform/ui/Dialogs.h"

#include <QSqlRecord>
#include <QStringList>
#include <QTest>

namespace OppgraderTest {

inline int tell(Database& db, const QString& sql, const QVariantList& verdier = {}) {
    return db.scalar(sql, verdier).toInt();
}

// Every row of a query as its values joined by '|' (NULL as empty).
inline QStringList linjer(Database& db, const QString& sql, const QVariantList& verdier = {}) {
    QStringList ut;
    QSqlQuery q = db.exec(sql, verdier);
    while (q.next()) {
        QStringList verdi;
        for (int i = 0; i < q.record().count(); ++i)
            verdi << q.value(i).toString();
        ut << verdi.join(u'|');
    }
    return ut;
}

// Runs the chain from the stored version and then the data upgrade, as the logon does.
inline void oppgraderHelt(TFRM_OppgraderDb& form) {
    form.Oppgrader(form.LagretVersjon());
    QCOMPARE(form.OppgraderData(), QString());
}

inline void brukProgramversjon() {
    ProgVersjon = QString::fromUtf8(kProgVersjon);
}

// The upgrade counts the school years from this date here: spring 2025, so the list runs to
// 2025-2026 whatever day the tests run. An empty source gives today again.
inline void brukFastDato(bool fast = true) {
    if (fast)
        SettOppgraderingsdato([] { return QDate(2025, 3, 1); });
    else
        SettOppgraderingsdato({});
}

} // namespace OppgraderTest
