#include "admin/grunnlagsdata/SideSkole.h"

#include "admin/FRMGrunnlagsdata.h"
#include "admin/grunnlagsdata/Elevkortkobling.h"
#include "admin/grunnlagsdata/Felles.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/QtNorsk.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

const CaptionTable kTekster{
    {"pnlSkoleGenerelt", " Generell informasjon", " Generell informasjon"},
    {"lblAdresse", "Adresse:", "Adresse:"},
    {"lblPostNr", "Postnummer:", "Postnummer:"},
    {"lblPoststed", "Sted:", "Stad:"},
    {"lblTelefon", "Telefon:", "Telefon:"},
    {"lblTelefax", "Telefax:", "Telefax:"},
    {"lblEpost", "Epost:", "Epost:"},
    {"lblOrgNr", "Organisasjonsnr:", "Organisasjonsnr:"},
    {"lblGsiId", "GSI-Id:", "GSI-Id:"},
    {"lblVigoId", "VIGO-Id:", "VIGO-Id:"},
    {"lblRektor", "Rektor/leder:", "Rektor/leiar:"},
    {"lblBildeMappe", "Bildemappe:", "Biletemappe:"},
    {"K_VelgPersonaleBildeMappe", "Velg ..", "Vel .."},
    {"lblSkoletype", "Type enhet:", "Type eining:"},
    {"lblLovverk", "Lovverk:", "Lovverk:"},
    {"lblPedagogikk", "Pedagogikk:", "Pedagogikk:"},
    {"lblMalform", "Målform:", "Målform:"},
    {"lblSkoleKortNavn", "Skole kortnavn:", "Skole kortnamn:"},
    {"K_EndreSkoleKortNavn", "Endre ..", "Endre .."},
    {"lblKommuneNr", "Kommune nr.:", "Kommune nr.:"},
    {"lblKommuneNavn", "Navn:", "Namn:"},
    {"lblKommunePostNr", "Kommune postnr.:", "Kommune postnr.:"},
    {"lblKommuneAdresse", "Adr:", "Adr:"},
    {"lblKommuneTlf", "Kommune tlf..:", "Kommune tlf..:"},
    {"lblKommuneEpost", "E-post::", "E-post::"},
    {"lblKommuneFax", "Kommune faks:", "Kommune faks:"},
    {"lblKommuneOrgNr", "Org.nr.:", "Org.nr.:"},
    {"lblKommKortnavn", "Kommune kortnavn:", "Kommune kortnamn:"},
    {"lblKommuneOmrade", "Kommune område:", "Kommune område:"},
};

Dataset* skole() {
    return DM_Skjema ? &DM_Skjema->TSkole : nullptr;
}

} // namespace

TSideSkole::TSideSkole(TFRM_Grunnlagsdata& ramme) : TGrunnlagSide(ramme, "SideSkolenGenerelt", 17) {
    bygg();
    koble();
    // Built with the Bokmål captions; the frame passes on any other written form.
    brukTekster(this, kTekster, Malform::Bokmal);
}

// Label, control, field and hint id of each row; two pairs share a row where the layout has
// them side by side.
void TSideSkole::bygg() {
    auto* felt = lag<QWidget>(this, "pnlSkoleFelt");
    auto* g = new QGridLayout(felt);
    Dataset* ds = skole();
    int r = 0;
    int k = 0;
    const auto plasser = [&](const char* lbl, QWidget* w, int tips) {
        w->setProperty("Tag", tips);
        g->addWidget(lagEtikett(felt, lbl), r, k);
        g->addWidget(w, r, k + 1);
        k += 2;
    };
    const auto nyRad = [&] {
        ++r;
        k = 0;
    };
    const auto edit = [&](const char* navn, const char* kol) {
        auto* e = lag<DbEdit>(felt, navn);
        if (ds)
            e->bind(ds, QString::fromUtf8(kol));
        return e;
    };
    const auto kombo = [&](const char* navn, const char* kol, Dataset* liste, const char* nokkel,
                           const char* tekst) {
        auto* c = lag<DbComboBox>(felt, navn);
        if (ds)
            c->bind(ds, QString::fromUtf8(kol));
        if (liste && liste->isOpen())
            c->fillFrom(*liste, QString::fromUtf8(nokkel), QString::fromUtf8(tekst));
        return c;
    };
    auto* adresse = lag<DbMemo>(felt, "F_Adresse");
    if (ds)
        adresse->bind(ds, QStringLiteral("Adresse"));
    adresse->setMaximumHeight(50);
    begrensLengde(adresse, 100);
    plasser("lblAdresse", adresse, 126);
    nyRad();
    F_PostNr = edit("F_PostNr", "PostNr");
    plasser("lblPostNr", F_PostNr, 117);
    F_Poststed = edit("F_Poststed", "Poststed");
    F_Poststed->link().setForcedReadOnly(true);
    plasser("lblPoststed", F_Poststed, 117);
    nyRad();
    plasser("lblTelefon", edit("F_Telefon", "Telefon"), 127);
    plasser("lblTelefax", edit("F_Telefax", "Telefax"), 128);
    nyRad();
    plasser("lblEpost", edit("F_Epost", "Epost"), 1026);
    nyRad();
    plasser("lblOrgNr", edit("F_OrgNr", "OrgNr"), 29);
    plasser("lblGsiId", edit("F_GsiId", "GSIId"), 30);
    nyRad();
    plasser("lblVigoId", edit("F_VigoId", "VIGOId"), 27);
    nyRad();
    CB_Rektor = kombo("CB_Rektor", "RektorId", &ramme().sqlVelgLerer, "Id", "Navn");
    CB_Rektor->setProperty("Tag", 31);
    lblRektor = lagEtikett(felt, "lblRektor");
    g->addWidget(lblRektor, r, 0);
    g->addWidget(CB_Rektor, r, 1);
    nyRad();
    F_BildeMappe = edit("F_BildeMappe", "BildeMappe");
    lagreMedSkilletegn(F_BildeMappe);
    plasser("lblBildeMappe", F_BildeMappe, 111);
    K_VelgPersonaleBildeMappe = lagKnapp(felt, "K_VelgPersonaleBildeMappe", true);
    g->addWidget(K_VelgPersonaleBildeMappe, r, 2);
    nyRad();
    CB_Skoletype = kombo("CB_Skoletype", "SkoleType",
                         DM_Skjema ? &DM_Skjema->sqlSkoleType : nullptr, "Kode", "NavnBM");
    CB_Skoletype->setProperty("Tag", 32);
    lblSkoletype = lagEtikett(felt, "lblSkoletype");
    g->addWidget(lblSkoletype, r, 0);
    g->addWidget(CB_Skoletype, r, 1);
    k = 2;
    CB_Lovverk =
        kombo("CB_Lovverk", "SkoleLov", DM_Skjema ? &DM_Skjema->sqlLov : nullptr, "Kode", "Lov");
    plasser("lblLovverk", CB_Lovverk, 35);
    nyRad();
    CB_Pedagogikk = kombo("CB_Pedagogikk", "Pedagogikk",
                          DM_Skjema ? &DM_Skjema->sqlPedagogikk : nullptr, "Kode", "Pedagogikk");
    plasser("lblPedagogikk", CB_Pedagogikk, 33);
    CB_Malform = kombo("CB_Malform", "Malform", DM_Skjema ? &DM_Skjema->sqlMalform : nullptr,
                       "Kode", "Malform");
    plasser("lblMalform", CB_Malform, 33);
    nyRad();
    txtSkoleKortNavn = edit("txtSkoleKortNavn", "SkolePrefix");
    txtSkoleKortNavn->link().setForcedReadOnly(true);
    plasser("lblSkoleKortNavn", txtSkoleKortNavn, 127);
    K_EndreSkoleKortNavn = lagKnapp(felt, "K_EndreSkoleKortNavn", true);
    g->addWidget(K_EndreSkoleKortNavn, r, 2);
    nyRad();
    plasser("lblKommuneNr", edit("F_KommuneNr", "KommNr"), 34);
    plasser("lblKommuneNavn", edit("F_KommuneNavn", "KommNavn"), 28);
    nyRad();
    plasser("lblKommunePostNr", edit("F_KommunePostNr", "KommPostNr"), 34);
    plasser("lblKommuneAdresse", edit("F_KommuneAdresse", "KommAdr"), 28);
    nyRad();
    plasser("lblKommuneTlf", edit("F_KommuneTlf", "KommTlf"), 34);
    plasser("lblKommuneEpost", edit("F_KommuneEpost", "KommEpost"), 28);
    nyRad();
    plasser("lblKommuneFax", edit("F_KommuneFax", "KommFax"), 34);
    plasser("lblKommuneOrgNr", edit("F_KommuneOrgNr", "KommOrgNr"), 28);
    nyRad();
    plasser("lblKommKortnavn", edit("dtxtKommPrefix", "KommPrefix"), 127);
    nyRad();
    plasser("lblKommuneOmrade", edit("dtxtKommuneOmrade", "KommuneOmrade"), 127);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    QVBoxLayout* l = lodrett(this);
    l->addWidget(lagOverskrift(this, "pnlSkoleGenerelt"));
    l->addWidget(rullefelt(this, "sbSkoleFelt", felt), 1);
}

void TSideSkole::koble() {
    for (DbComboBox* c : {CB_Skoletype, CB_Malform, CB_Pedagogikk})
        connect(c, &QComboBox::activated, this, [this] { trygt([this] { CB_MalformClick(); }); });
    connect(K_VelgPersonaleBildeMappe, &QPushButton::clicked, this,
            [this] { trygt([this] { K_VelgPersonaleBildeMappeClick(); }); });
    connect(K_EndreSkoleKortNavn, &QPushButton::clicked, this,
            [this] { trygt([this] { K_EndreSkoleKortNavnClick(); }); });
    F_BildeMappe->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* fra, QWidget* til) {
        if (fra && isAncestorOf(fra) && !(til && isAncestorOf(til)))
            trygt([this] { SideSkolenGenereltExit(); });
    });
}

bool TSideSkole::eventFilter(QObject* objekt, QEvent* hendelse) {
    if (hendelse->type() == QEvent::FocusOut && objekt == F_BildeMappe)
        trygt([this] { F_BildeMappeExit(); });
    return TGrunnlagSide::eventFilter(objekt, hendelse);
}

void TSideSkole::Vis() {
    if (DM_Skjema)
        DM_Skjema->TSkole.refresh();
    CB_Rektor->fillFrom(ramme().sqlVelgLerer, QStringLiteral("Id"), QStringLiteral("Navn"));
}

void TSideSkole::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
    byttListeFelt(CB_Skoletype, DM_Skjema ? &DM_Skjema->sqlSkoleType : nullptr, malform, "NavnBM",
                  "NavnNN");
    dlgVelgKatalog = bildemappeTekster(malform);
}

void TSideSkole::SettLesemodus(bool skrivebeskyttet) {
    m_lesemodus = skrivebeskyttet;
    for (DbEdit* e : findChildren<DbEdit*>())
        if (e != F_Poststed)
            e->link().setForcedReadOnly(skrivebeskyttet ||
                                        (e == txtSkoleKortNavn && !m_kortnavnApent));
    findChild<DbMemo*>(QStringLiteral("F_Adresse"))->link().setForcedReadOnly(skrivebeskyttet);
    for (DbComboBox* c : findChildren<DbComboBox*>()) {
        c->link().setForcedReadOnly(skrivebeskyttet);
        c->setEnabled(!skrivebeskyttet);
    }
    K_VelgPersonaleBildeMappe->setEnabled(!skrivebeskyttet);
    K_EndreSkoleKortNavn->setEnabled(!skrivebeskyttet);
}

// ---- Type, written form and pedagogy ------------------------------------------------------------

void TSideSkole::CB_MalformClick() {
    Dataset* ds = skole();
    if (!ds || !ds->isOpen())
        return;
    if (ds->isEditing())
        ds->post();
    AktivSkoleType = ds->text(QStringLiteral("SkoleType")).left(2);
    AktivMalform = ds->text(QStringLiteral("Malform")).left(2);
    AktivPedagogikk = ds->text(QStringLiteral("Pedagogikk"));
    const Malform malform = GjeldendeMalform();
    VelgQtMalform(malform);
    ramme().SettSprak(malform);
    ramme().SettSkoletype();
    if (TFRM_Hoved* hoved = FRM_Hoved()) {
        hoved->SettSprak(malform);
        hoved->SettSkoletype();
    }
    QWidget* kort = elevkort();
    if (kort && kort->isVisible()) {
        if (auto* skjema = dynamic_cast<TSkjema*>(kort))
            skjema->SettSprak(malform);
        if (auto* kobling = dynamic_cast<TElevkortKobling*>(kort))
            kobling->SettSkoletype();
    }
}

void TSideSkole::SideSkolenGenereltExit() {
    Dataset* ds = skole();
    if (!ds || ds->state() != Dataset::State::Edit || !ds->postUnlessRefused())
        return;
    AktivSkoleType = ds->text(QStringLiteral("SkoleType")).left(2);
    AktivMalform = ds->text(QStringLiteral("Malform")).left(2);
    VelgQtMalform(GjeldendeMalform());
}

// ---- Picture folder and short name --------------------------------------------------------------

void TSideSkole::F_BildeMappeExit() {
    if (Dataset* ds = skole())
        bildemappeForlatt(*ds, F_BildeMappe);
}

void TSideSkole::K_VelgPersonaleBildeMappeClick() {
    if (Dataset* ds = skole())
        velgBildemappe(this, dlgVelgKatalog, *ds, F_BildeMappe);
}

void TSideSkole::K_EndreSkoleKortNavnClick() {
    VisMeldingBoks(QStringLiteral("Skolens kortnavn brukes i forbindelse med eksport. Så om det er "
                                  "brukt i eksport, så vil endring bryte eksporten"),
                   ProgNavn, mbInfo);
    m_kortnavnApent = true;
    txtSkoleKortNavn->link().setForcedReadOnly(m_lesemodus);
    txtSkoleKortNavn->setFocus();
}
