// The teachers of the chosen class: its subjects with their subject teachers (sub-page
// "Faglærere") and the editing of its contact teachers (sub-page "Generelt").

#include "admin/FRMGrunnlagsdata.h"
#include "admin/grunnlagsdata/Faggrupper.h"
#include "admin/grunnlagsdata/Felles.h"
#include "admin/grunnlagsdata/Klassedata.h"
#include "admin/grunnlagsdata/SideKlasser.h"
#include "core/shared/Dataoppslag.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "pupils/FRMOppslagFaglerer.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>

#include <optional>

using namespace Grunnlagsdata;

namespace {

const QString kId = QStringLiteral("Id");
const QString kLererId = QStringLiteral("LererId");

// From this school year on an adult-education school ("VO") uses the primary school's subjects.
const QString kVoBrukerGr = QStringLiteral("2008-2009");

constexpr int kMaksFaglerere = 250;

} // namespace

// ---- Subjects of the class ----------------------------------------------------------------------

void TSideKlasser::SettFag() {
    QString skoletype = AktivSkoleType;
    if (skoletype == QStringLiteral("VO") && AktivtSkoleAr >= kVoBrukerGr)
        skoletype = QStringLiteral("GR");
    const QVariantList verdier{skoletype,     AktivtTrinn,   BrukerTilgang.SkoleId,
                               AktivtSkoleAr, AktivtSkoleAr, AktivLereplan};
    if (!sqlFag.isOpen() || verdier != m_fagVerdier) {
        const QVariant id = gjeldendeId(sqlFag);
        sqlFag.disableControls();
        try {
            sqlFag.close();
            sqlFag.setSql(Klassedata::fagSql(), verdier);
            m_fagVerdier = verdier;
            sqlFag.open();
            if (id.isNull() || !sqlFag.locate(kId, id))
                sqlFag.first();
        } catch (...) {
            m_fagVerdier.clear();
            sqlFag.enableControls();
            throw;
        }
        sqlFag.enableControls();
    }
    chkVisAlleFagClick();
}

void TSideKlasser::chkVisAlleFagClick() {
    if (chkVisAlleFag->isChecked())
        sqlFag.clearFilter();
    else
        sqlFag.setFilter([](const Dataset& ds, int rad) {
            return ds.rawRowValue(rad, QStringLiteral("Vis")).toBool();
        });
}

void TSideKlasser::FriskOppFagOversikt() {
    SettFag();
    lesFaglerere();
    // Reopened, so that every row shows its teachers anew.
    gjenapne(sqlFag, gjeldendeId(sqlFag));
}

// The names come from one read of the class's subject-teacher rows, not one read per subject.
void TSideKlasser::lesFaglerere() {
    Dataset& lererAr = ramme().sqlLererAr;
    lererAr.close();
    lererAr.setSql(Klassedata::lererArSql(), {AktivtSkoleAr, AktivKlasseId});
    lererAr.open();
    m_faglerere.clear();
    for (int rad = 0; rad < lererAr.rowCount(); ++rad)
        m_faglerere[lererAr.valueAt(rad, QStringLiteral("FagId")).toLongLong()]
            << lererAr.valueAt(rad, QStringLiteral("Navn")).toString();
}

QVariant TSideKlasser::faglerere(const Dataset& fag, int rad) const {
    // Opening the lists while the form is made computes nothing.
    if (ramme().Oppretter())
        return QVariant();
    const qint64 fagId = fag.rawRowValue(rad, kId).toLongLong();
    return m_faglerere.value(fagId).join(QStringLiteral(", ")).left(kMaksFaglerere);
}

void TSideKlasser::velgFaglerere() {
    // The list writes the class's subject teachers: not while the form is read-only.
    if (!sqlFag.isOpen() || sqlFag.isEmpty() || !redigerbar())
        return;
    TFRM_OppslagFaglerer::Velg(sqlFag.asInt(kId), chkVisAlleFag->isChecked());
    FriskOppFagOversikt();
}

// ---- Subject groups -----------------------------------------------------------------------------

void TSideKlasser::mnuLagFaggruppeClick() {
    if (!redigerbar() || !sqlKlasse.isOpen() || sqlKlasse.isEmpty() || !sqlFag.isOpen() ||
        sqlFag.isEmpty())
        return;
    TFaggruppegrunnlag g;
    g.klasseId = sqlKlasse.asInt(kId);
    g.klasseNavn = sqlKlasse.text(QStringLiteral("KlasseNavn")).trimmed();
    g.klasseTrinn = sqlKlasse.asInt(QStringLiteral("KlasseTrinn"));
    g.fagId = sqlFag.asInt(kId);
    g.fagNavn = sqlFag.text(QStringLiteral("SkjermBM")).trimmed();
    g.skoleId = BrukerTilgang.SkoleId;
    g.skoleAr = AktivtSkoleAr;
    g.pedagogikk = AktivPedagogikk;
    const std::optional<QString> navn =
        SporTekst(this, "dlgNyFaggruppe", QStringLiteral("Ny faggruppe"),
                  QStringLiteral("Angi navn på faggruppe:"),
                  StandardFaggruppenavn(g.klasseNavn, g.fagNavn), kGruppenavnLengde);
    // A group needs a name: an empty answer is taken as "Avbryt".
    if (!navn || navn->trimmed().isEmpty())
        return;
    int gruppe = 0;
    {
        const BusyCursor venter;
        gruppe = LagFaggruppe(*sqlKlasse.database(), g, navn->trimmed());
    }
    if (gruppe == 0)
        VisMeldingBoks(QStringLiteral("Ingen elever i klasen"), ProgNavn, mbAdvarsel);
    else
        VisMeldingBoks(QStringLiteral("Opprettet faggruppe:") + navn->trimmed(), ProgNavn, mbInfo);
}

// ---- Contact teachers ---------------------------------------------------------------------------

void TSideKlasser::kobleLerere() {
    connect(chkVisAlleFag, &QCheckBox::clicked, this,
            [this] { trygt([this] { chkVisAlleFagClick(); }); });
    const auto endreFaglerere = [this](int, const QString& felt) {
        if (felt == QStringLiteral("Faglerere"))
            trygt([this] { velgFaglerere(); });
    };
    connect(DBG_FaglisteView, &GridView::buttonClicked, this, endreFaglerere);
    connect(DBG_FaglisteView, &GridView::cellDoubleClicked, this, endreFaglerere);

    Dataset& kontakt = ramme().sqlKontaktLerer;
    kontakt.setAfterInsert([](Dataset& ds) {
        ds.setValue(QStringLiteral("SkoleAr"), AktivtSkoleAr);
        ds.setValue(QStringLiteral("KlasseId"), AktivKlasseId);
        ds.setValue(QStringLiteral("SkoleId"), BrukerTilgang.SkoleId);
    });
    connect(K_Ny_KontaktLerer, &QPushButton::clicked, this,
            [this] { trygt([this] { K_Ny_KontaktLererClick(); }); });
    connect(K_Slett_KontaktLerer, &QPushButton::clicked, this,
            [this] { trygt([this] { K_Slett_KontaktLererClick(); }); });
    DBG_KontaktLererView->setKeyHook([this](QKeyEvent* e) { return kontaktLererTast(e); });
    // A move to another control of the window leaves the list (not a list popup of its own).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* fra, QWidget* til) {
        if (fra && DBG_KontaktLererView->isAncestorOf(fra) && til && til->window() == window() &&
            !DBG_KontaktLererView->isAncestorOf(til))
            trygt([this] { DBG_KontaktLererExit(); });
    });
}

bool TSideKlasser::kontaktLererTast(QKeyEvent* e) {
    const int tast = tastkode(e);
    if (tast == kTastPgUp || tast == kTastPgDn) {
        trygt([&] { ByttFlippKlasser(tast); });
        return true;
    }
    if (e->key() != Qt::Key_Insert)
        return false;
    if (redigerbar())
        trygt([this] { K_Ny_KontaktLererClick(); });
    return true;
}

void TSideKlasser::DBG_KontaktLererExit() {
    Dataset& kontakt = ramme().sqlKontaktLerer;
    if (kontakt.isEditing())
        kontakt.postUnlessRefused();
}

void TSideKlasser::K_Ny_KontaktLererClick() {
    Dataset& kontakt = ramme().sqlKontaktLerer;
    if (!redigerbar() || sqlKlasse.isEmpty())
        return;
    if (!kontakt.isOpen())
        SettFilterKontaktLerer();
    if (kontakt.isReadOnly())
        return;
    kontakt.insert();
    DBG_KontaktLererView->setFocus();
    DBG_KontaktLererView->editCell(kontakt.currentRow(), QStringLiteral("Lerer"));
}

// The pupils' link and the row go together: when the link can't be removed, the row stays
// (pupils would otherwise point at a contact teacher the class no longer has).
bool TSideKlasser::slettKontaktLerer(const QVariant& id, const QVariant& lererId) {
    const std::optional<DbError> feil = Klassedata::slettKontaktLerer(
        *ramme().sqlKontaktLerer.database(), id, AktivKlasseId, lererId, BrukerTilgang.SkoleId);
    if (feil)
        VisSqlFeil(Klassedata::fjernKoblingSql(), *feil);
    return !feil;
}

void TSideKlasser::K_Slett_KontaktLererClick() {
    Dataset& kontakt = ramme().sqlKontaktLerer;
    if (!kontakt.isOpen() || kontakt.isEmpty() || kontakt.isReadOnly() || !redigerbar())
        return;
    if (kontakt.isEditing())
        kontakt.post();
    const QVector<int> rader = DBG_KontaktLererView->selectedOrCurrentRows();
    const QString klasse = sqlKlasse.text(QStringLiteral("KlasseNavn")).trimmed();
    const Malform m = GjeldendeMalform();
    QString sporsmal;
    QString tittel;
    if (rader.size() < 2) {
        const QString navn = kontakt.text(QStringLiteral("Lerer")).trimmed();
        sporsmal =
            navn.isEmpty()
                ? iMalform(m, "Vil du slette den valgte kontaktlæreren for klasse ",
                           "Vil du slette den valde kontaktlæraren for klasse ")
                : iMalform(m, "Vil du slette kontaktlæreren ", "Vil du slette kontaktlæraren ") +
                      navn + QStringLiteral(" for klasse ");
        tittel = iMalform(m, "Slette kontaktlærer", "Slette kontaktlærar");
    } else {
        sporsmal = iMalform(m, "Vil du slette de valgte kontaktlærerne for klasse ",
                            "Vil du slette dei valde kontaktlærarane for klasse ");
        tittel = iMalform(m, "Slette kontaktlærere", "Slette kontaktlærarar");
    }
    if (VisMeldingBoks(sporsmal + klasse + u'?', tittel, mbJaNei + mbSporsmal) != mrYes)
        return;
    const BusyCursor venter;
    // From the last selected to the first; the ids are taken before anything is deleted.
    QVector<std::pair<QVariant, QVariant>> slett;
    for (auto it = rader.crbegin(); it != rader.crend(); ++it)
        slett.append({kontakt.valueAt(*it, kId), kontakt.valueAt(*it, kLererId)});
    for (const auto& [id, lererId] : slett)
        if (!slettKontaktLerer(id, lererId))
            break;
    DBG_KontaktLererView->selectRows({});
    // Read again with the staff offered: one who left and is no longer contact teacher here
    // is no longer offered.
    SettFilterKontaktLerer();
}
