/*
 * Lets the user edit the free-field titles of one school through line edits bound to a single
 * dataset. The constructor creates the edits and binds them by column name, SettFrifelt loads the
 * current school's row, and SjekkLagring posts pending changes.
 */
#include "admin/oppsett/SideFrifelt.h"

#include "admin/grunnlagsdata/Felles.h"
#include "admin/oppsett/Oppsettdata.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/ui/CaptionTable.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

using namespace Grunnlagsdata;

namespace {

const CaptionTable kTekster{
    {"pnlTittelFrifelt", "Redigere frifelt", "Redigere frifelt"},
    {"gbElev", "Elev    ", "Elev    "},
    {"gbPersonale", "Personale    ", "Personale    "},
    {"gbKlasse", "Klasse    ", "Klasse    "},
};

} // namespace

TSideFrifelt::TSideFrifelt(QWidget* eier) : TOppsettSide(eier, "SideFrifelt", "pnlTittelFrifelt") {
    sqlOppsettFrifelt.setDatabase(DM_Skjema ? &DM_Skjema->dbData : nullptr);
    // Other forms read the titles from the data module's school row: it follows each save.
    sqlOppsettFrifelt.setAfterPost([](Dataset&) {
        // The shared row is left alone while it is closed or being edited.
        if (DM_Skjema && DM_Skjema->TSkole.isOpen() && !DM_Skjema->TSkole.isEditing())
            DM_Skjema->TSkole.refresh();
    });
    auto* rad = new QHBoxLayout;
    rad->addWidget(lagGruppe("gbElev", "Elev", 3, 3));
    rad->addWidget(lagGruppe("gbPersonale", "Lerer", 3, 3));
    rad->addWidget(lagGruppe("gbKlasse", "Klasse", 2, 0));
    innhold()->addLayout(rad);
    innhold()->addStretch();
}

// Adds one edit per title column, numbered from 1. "Elev", "FriTekst" and 1 give the column
// ElevFriTekst1Tittel with the label "FriTekst #1". A count of 0, as for the yes/no fields of
// Klasse, adds no rows.
QWidget* TSideFrifelt::lagGruppe(const char* navn, const char* tabell, int antTekst, int antJaNei) {
    auto* gruppe = lag<QGroupBox>(this, navn);
    auto* l = new QFormLayout(gruppe);
    const auto leggTil = [&](const char* art, int antall) {
        for (int i = 1; i <= antall; ++i) {
            const QString kolonne = QString::fromUtf8(tabell) + QString::fromUtf8(art) +
                                    QStringLiteral("%1Tittel").arg(i);
            auto* f = new DbEdit(gruppe);
            // The column name doubles as the object name, which is how felt finds the edit.
            f->setObjectName(kolonne);
            f->bind(&sqlOppsettFrifelt, kolonne);
            l->addRow(QString::fromUtf8(art) + QStringLiteral(" #%1").arg(i), f);
        }
    };
    leggTil("FriTekst", antTekst);
    leggTil("FriJaNei", antJaNei);
    return gruppe;
}

// Returns null when no edit has that name.
DbEdit* TSideFrifelt::felt(const QString& navn) const {
    return findChild<DbEdit*>(navn);
}

void TSideFrifelt::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
}

void TSideFrifelt::SjekkLagring() {
    if (sqlOppsettFrifelt.isEditing())
        sqlOppsettFrifelt.post();
}

void TSideFrifelt::SettFrifelt() {
    if (!sqlOppsettFrifelt.database())
        return;
    // Pending titles belong to the school still open, so they are posted before the dataset can be
    // closed and moved to another school.
    SjekkLagring();
    if (sqlOppsettFrifelt.isOpen() &&
        sqlOppsettFrifelt.value(QStringLiteral("Id")).toInt() == BrukerTilgang.SkoleId)
        return;
    sqlOppsettFrifelt.close();
    VelgFrifelttitler(sqlOppsettFrifelt, BrukerTilgang.SkoleId);
    sqlOppsettFrifelt.open();
}
