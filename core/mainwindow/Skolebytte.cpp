#include "core/mainwindow/Skolebytte.h"

#include "core/shared/DMSkjema.h"
#include "core/mainwindow/Skjemaregister.h"

#include <QWidget>

const QStringList& SkoleArSkjemaer() {
    static const QStringList s{"FRM_Karakter",   "FRM_Pas", "FRM_Pas2",    "FRM_Grunnlagsdata",
                               "FRM_Utskrifter", "FRM_LMS", "FRM_Oppsett", "FRM_System"};
    return s;
}

const QStringList& TerminSkjemaer() {
    static const QStringList s{"FRM_Karakter", "FRM_Grunnlagsdata", "FRM_Utskrifter",
                               "FRM_Pas2",     "FRM_Oppsett",       "FRM_System"};
    return s;
}

void OppdaterSkjemaer(const QStringList& skjemaer) {
    for (const QString& navn : skjemaer) {
        QWidget* skjema = Skjema(navn);
        if (skjema && !skjema->isHidden())
            KjorFormShow(skjema);
    }
}

QStringList SkoleArListe() {
    QStringList ar;
    if (!DM_Skjema)
        return ar;
    const Dataset& ds = DM_Skjema->sqlSkoleAr;
    for (int r = 0; r < ds.rowCount(); ++r)
        ar << ds.valueAt(r, QStringLiteral("SkoleAr")).toString();
    return ar;
}

int VelgSkoleArIndeks(const QStringList& skoleAr, const QString& aktivtSkoleAr) {
    const int i = int(skoleAr.indexOf(aktivtSkoleAr));
    return i >= 0 ? i : int(skoleAr.size()) - 1;
}

QString TerminKode(const QString& termin) {
    return termin.startsWith(u'V') ? QStringLiteral("V") : QStringLiteral("H");
}

QString TerminTekst(const QString& kode) {
    return kode == u"V" ? QStringLiteral("Vår") : QStringLiteral("Høst");
}

Ordlyd OrdlydFor(const QString& skoletype) {
    if (skoletype == u"BA")
        return {QStringLiteral("Orv Barnehage"), QStringLiteral("Barnehagen"),
                QStringLiteral("Overfør barn ..")};
    if (skoletype == u"SF")
        return {QStringLiteral("Orv SFO"), QStringLiteral("SFO"),
                QStringLiteral("Overfør barn ..")};
    return {QStringLiteral("Orv Skole"), QStringLiteral("Skolen"),
            QStringLiteral("Overfør elever ..")};
}
