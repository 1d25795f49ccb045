#include "admin/grunnlagsdata/Sokefelt.h"

#include "core/mainwindow/FRMHoved.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"
#include "platform/text/NorwegianText.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QSqlQuery>

namespace Grunnlagsdata {

QString alleTekst() {
    return QStringLiteral("<Alle>");
}

void fyllSkolear(QComboBox* kombo) {
    if (kombo->count() > 0)
        return;
    kombo->addItem(alleTekst());
    // The years of the main window's chooser, with its choice.
    const TFRM_Hoved* hoved = FRM_Hoved();
    if (!hoved)
        return;
    kombo->addItems(hoved->SkoleArIValget());
    kombo->setCurrentIndex(hoved->ValgtSkoleArIndeks() + 1);
}

void fyllKlassetrinn(QComboBox* kombo, const QString& skoleAr) {
    const QString forrige = kombo->currentText();
    const QSignalBlocker stille(kombo);
    kombo->clear();
    kombo->addItem(alleTekst());
    if (DM_Skjema) {
        QString sql = QStringLiteral("SELECT DISTINCT COALESCE(KlasseTrinn, 0) FROM Klasse "
                                     "WHERE SkoleId = ?");
        QVariantList verdier{BrukerTilgang.SkoleId};
        if (!skoleAr.isEmpty() && skoleAr != alleTekst()) {
            sql += QStringLiteral(" AND SkoleAr = ?");
            verdier << skoleAr;
        }
        QSqlQuery q = DM_Skjema->dbData.exec(sql + QStringLiteral(" ORDER BY 1"), verdier);
        while (q.next())
            kombo->addItem(QString::number(q.value(0).toInt()));
    }
    const int igjen = kombo->findText(forrige);
    kombo->setCurrentIndex(igjen > 0 ? igjen : 0);
}

QString valgt(const QComboBox* kombo) {
    const QString t = kombo->currentText();
    return t == alleTekst() ? QString() : t;
}

void leggTilSokeord(const QString& tekst, const QStringList& uttrykk, Ordtreff treff,
                    QStringList& vilkar, QVariantList& verdier) {
    static const QRegularExpression blanke(QStringLiteral("\\s+"));
    for (const QString& ord : tekst.split(blanke, Qt::SkipEmptyParts)) {
        // The word is upper-cased here as well: a bound value has no column's collation, so
        // the engine's upper() of it might leave letters outside A-Z alone.
        QString monster = NorwegianText::escapeLike(ord.toUpper()) + u'%';
        if (treff == Ordtreff::Inneholder)
            monster.prepend(u'%');
        QStringList del;
        for (const QString& u : uttrykk) {
            del << QStringLiteral("UPPER(%1) LIKE ? ESCAPE '\\'").arg(u);
            verdier << monster;
        }
        vilkar << u'(' + del.join(QStringLiteral(" OR ")) + u')';
    }
}

} // namespace Grunnlagsdata
