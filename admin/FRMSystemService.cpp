// The service page of the system dialog: the administrator's free SQL, its row filter and the
// reconnect of the data connection.

#include "admin/FRMSystem.h"

#include "admin/FriSql.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Logg.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/data/FilterExpression.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"

#include <QLineEdit>
#include <QPlainTextEdit>

// A blank text stops here because KjorFriSql closes the open result before it looks at the text;
// this way the earlier rows in sqlKjor stay on screen behind the message.
void TFRM_System::btnSQLClick() {
    if (!DM_Skjema)
        return;
    const QString tekst = memSQL->toPlainText();
    FriSqlUtfall utfall = FriSqlUtfall::IngenTekst;
    if (!tekst.trimmed().isEmpty()) {
        // Scoped to the run alone, so the busy cursor is gone before a message box below opens.
        const BusyCursor venter;
        utfall = KjorFriSql(DM_Skjema->dbData, sqlKjor, tekst);
    }
    switch (utfall) {
    case FriSqlUtfall::IngenTekst:
        VisMeldingBoks(
            QStringLiteral("Vennligst skriv inn en SQL-tekst før du forsøker å kjøre SQL!"),
            ProgNavn);
        break;
    case FriSqlUtfall::Resultat:
        // Each statement can give other columns, so the grid takes them from the newly opened set.
        // Editing follows the read-only flag that the run left on sqlKjor.
        dbgKjorSQL->setColumnsFromFields();
        dbgKjorSQL->setEditable(!sqlKjor.isReadOnly());
        break;
    case FriSqlUtfall::Utfort:
        VisMeldingBoks(QStringLiteral("SQL-operasjonen ble utført!"), ProgNavn);
        break;
    case FriSqlUtfall::Feil:
        VisMeldingBoks(QStringLiteral("Fikk ikke satt SQL aktiv, eller kjørt SQL-skript. "
                                      "Vennligst kontroller SQL-teksten!"),
                       ProgNavn);
        break;
    }
}

void TFRM_System::btnSettFilterClick() {
    if (!sqlKjor.isOpen())
        return;
    // Cleared before the new text is parsed: a blank text then works as removing the filter, and a
    // text that fails to parse leaves the rows unfiltered.
    sqlKjor.clearFilter();
    if (txtFilter->text().trimmed().isEmpty())
        return;
    try {
        sqlKjor.setFilter(FilterExpression::parse(txtFilter->text(), sqlKjor));
    } catch (const DbError& e) {
        DataWidgets::reportError(e.message());
    }
}

void TFRM_System::btnTomFilterClick() {
    sqlKjor.clearFilter();
}

void TFRM_System::btnResettDBClick() {
    if (VisMeldingBoks(QStringLiteral("Orv Skole må startes på nytt etter at endringer er gjort "
                                      "når man resetter databasen. Er du sikker på at du vil "
                                      "resette tilkoblingen?"),
                       QStringLiteral("Resett database"), mbJaNei + mbSporsmal) != mrYes ||
        !DM_Skjema)
        return;
    // Logged before the attempt, so the line is there even when reconnect() throws.
    SkrivRevisjonslogg(QStringLiteral("Systemtilgang (%1): databasetilkoblingen resettes")
                           .arg(BrukerTilgang.BrukerNavn));
    try {
        const BusyCursor venter;
        DM_Skjema->dbData.reconnect();
    } catch (const DbError& e) {
        DataWidgets::reportError(e.message());
    }
}
