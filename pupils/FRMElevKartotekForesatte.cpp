// The pupil card's guardian pages and the pupil page's address copy.
//
// A guardian is a row of the school's guardian register that several pupils (siblings) may
// point to, so what is typed here shows on every card linked to that guardian. The names are
// therefore kept read-only until the user asks to edit them.

#include "pupils/FRMElevKartotek.h"

#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Hovedbilder.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/Epostadresser.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/ForesattNavn.h"
#include "core/shared/Oppslagslister.h"
#include "core/shared/UDataDef.h"
#include "core/shared/Vakt.h"
#include "platform/data/DataWidgets.h"
#include "platform/db/DbError.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

// Captions by object name, Bokmål first and Nynorsk second. Names for both guardians are listed in
// full, because the builders make them from a pattern and the guardian number; a new control needs
// one row for each page. The two pop-up menus are in the same table, which is why foresatteSprak
// applies it to the whole card.
const CaptionTable kTekster{
    {"lblF1Navn", "Navn:", "Namn:"},
    {"lblF2Navn", "Navn:", "Namn:"},
    {"lblF1Fodt", "Født:", "Fødd:"},
    {"lblF2Fodt", "Født:", "Fødd:"},
    {"lblF1PostNr", "Postnr/-sted:", "Postnr/-stad:"},
    {"lblF2PostNr", "Postnr/-sted:", "Postnr/-stad:"},
    {"lblF1Status", "Status:", "Status:"},
    {"lblF2Status", "Status:", "Status:"},
    {"lblF1Adresse", "Adresse:", "Adresse:"},
    {"lblF2Adresse", "Adresse:", "Adresse:"},
    {"lblF1PersonNr", "Personnr:", "Personnr:"},
    {"lblF2PersonNr", "Personnr:", "Personnr:"},
    {"lblF1Dag", "Tlf Arbeid:", "Tlf Arbeid:"},
    {"lblF2Dag", "Tlf Arbeid:", "Tlf Arbeid:"},
    {"lblF1Kveld", "Tlf Privat:", "Tlf Privat:"},
    {"lblF2Kveld", "Tlf Privat:", "Tlf Privat:"},
    {"lblF1Mobil", "Mobil:", "Mobil:"},
    {"lblF2Mobil", "Mobil:", "Mobil:"},
    {"lblF1Epost", "E-post:", "E-post:"},
    {"lblF2Epost", "E-post:", "E-post:"},
    {"lblF1AbbNr", "Ab.nr.:", "Ab.nr.:"},
    {"lblF2AbbNr", "Ab.nr.:", "Ab.nr.:"},
    {"lblF1KundeNr", "Kundenr.:", "Kundenr.:"},
    {"lblF2KundeNr", "Kundenr.:", "Kundenr.:"},
    {"lblF1Merknad", "Merknad:", "Merknad:"},
    {"lblF2Merknad", "Merknad:", "Merknad:"},
    {"lblF1InternId", "Intern ID:", "Intern ID:"},
    {"lblF2InternId", "Intern ID:", "Intern ID:"},
    {"btnF1DagKode", "Landskode", "Landskode"},
    {"btnF2DagKode", "Landskode", "Landskode"},
    {"btnF1KveldKode", "Landskode", "Landskode"},
    {"btnF2KveldKode", "Landskode", "Landskode"},
    {"btnF1MobilKode", "Landskode", "Landskode"},
    {"btnF2MobilKode", "Landskode", "Landskode"},
    {"btnByttForesatt1", "Velg foresatt ...", "Velj føresett ..."},
    {"btnByttForesatt2", "Velg foresatt ...", "Velj føresett ..."},
    {"btnFjernForesatt1", "Fjern foresatt", "Fjern føresett"},
    {"btnFjernForesatt2", "Fjern foresatt", "Fjern føresett"},
    {"btnByttForesatt12_1", "Bytt foresatt 1/2", "Bytt føresett 1/2"},
    {"btnByttForesatt12_2", "Bytt foresatt 1/2", "Bytt føresett 1/2"},
    {"popForesatteBytt", "Bytt Foresatt1 og Foresatt2 ...", "Bytt Foresatt1 og Foresatt2 ..."},
    {"popElevKopierAdresse", "Kopier adresse og telefon ..", "Kopier adresse og telefon .."},
    {"popElevKopierAdresseF1", "til foresatt 1", "til foresatt 1"},
    {"popElevKopierAdresseF2", "til begge foresatte", "til begge foresatte"},
};

// Fills the guardian number into a name pattern: "lblF%1Navn" with 2 gives "lblF2Navn", the key
// used in kTekster.
QString navn(const char* monster, int nr) {
    return QString::fromUtf8(monster).arg(nr);
}

// Any answer other than yes counts as no, so closing the box leaves the data alone.
bool svarJa(const QString& tekst, const QString& tittel, int stil = mbJaNei + mbSporsmal) {
    return VisMeldingBoks(tekst, tittel, stil) == mrYes;
}

// First index is the guardian number less one, second is 0 for Bokmål and 1 for Nynorsk. The texts
// differ between the two guardians only in wording and line breaks, not in what they warn about.
const char* const kNavnAdvarsel[2][2] = {
    {"ADVARSEL! Dette vil åpne den valgte foresatte for redigering, og endringer gjort her\n\n"
     "vil slå seg gjennom på andre elever som har samme foresatte.\n"
     "Er du helt sikker på at du ønsker å redigere navn på foresatte?",
     "ADVARSEL! Dette vil åpne den valgte føresette for redigering, og endringar gjort her\n"
     "vil slå seg gjønnom til andre elevar som har samme føresette.\n"
     "Er du heilt sikker på at du ynskjer å redigere namn på føresette?"},
    {"ADVARSEL! Dette vil åpne den valgte foresatte for redigering, og endringer gjort her vil "
     "slå seg gjennom på andre elever som har samme foresatte.\n"
     "Er du helt sikker på at du ønsker å redigere navn på foresatte?",
     "ADVARSEL! Dette vil åpne den valgte føresette for redigering, og endringar gjort her vil "
     "slå seg gjønnom til andre elevar som har samme føresette.Er du heilt sikker på at du "
     "ynskjer å redigere namn på føresette?"},
};

} // namespace

// ---- Building -----------------------------------------------------------------------------

void TFRM_ElevKartotek::byggForesattside(QWidget* side, int nr) {
    // Builds one of two identical pages. Everything that differs between them is held in this
    // ForesattSide, so the later methods take only the guardian number. It must be filled before
    // beskyttForesatt is called at the end.
    ForesattSide& s = foresattside(nr);
    Dataset* ds = nr == 1 ? &sqlForesatt1 : &sqlForesatt2;
    s.ds = ds;
    // The column in the pupil's row that holds this guardian's id; foresattId reads it, and
    // choosing and removing write it.
    s.idFelt = nr == 1 ? "Foresatt1Id" : "Foresatt2Id";
    ds->setDatabase(DM_Skjema ? &DM_Skjema->dbData : nullptr);
    // The parameter is the guardian's id, so the set holds a single guardian and must be reopened
    // whenever the pupil's link changes.
    ds->setSql(QStringLiteral("SELECT * FROM Foresatt WHERE Id = ?"));
    ds->setBaseTable(QStringLiteral("Foresatt"));
    // Starts protected; beskyttForesatt is the place that releases it, once a pupil is open and
    // the user has the right.
    ds->setReadOnly(true);
    // The post place is not a column of its own here but is looked up from PostNr in the shared
    // register, so it follows the number. Without the data module there is no register to look in.
    if (DM_Skjema)
        ds->addLookupField(QStringLiteral("Poststed"), QStringLiteral("PostNr"),
                           &DM_Skjema->sqlPoststed, QStringLiteral("Postnr"),
                           QStringLiteral("Poststed"));
    ds->setSetTextHook(QStringLiteral("Født"), SettDatoTekst);
    ds->setValidateHook(QStringLiteral("Epost"), EpostGodtas);
    // Runs ahead of each post of the guardian, including the one made by the address copy, so the
    // name fields are brought up to date whichever way the row is stored.
    ds->setBeforePost([](Dataset& d) { OppdaterForesattNavn(d); });

    auto* g = new QGridLayout(side);
    const auto etikett = [&](const char* monster) {
        auto* l = new QLabel(side);
        l->setObjectName(navn(monster, nr));
        return l;
    };
    // A bound editor; `fast` ones are never typed in (look-ups and dialling codes).
    const auto bundet = [&](auto* w, const char* monster, const char* felt, int tips,
                            bool fast = false) {
        // The name is set through the pattern so that the caption table and other lookups by name
        // can tell the two pages apart.
        w->setObjectName(navn(monster, nr));
        w->bind(ds, QString::fromUtf8(felt));
        // A zero means the field has no tip number, and the property is then left unset.
        if (tips)
            w->setProperty("Tag", tips);
        if (fast) {
            // Such a field is locked once and is kept out of the list `andre`, so beskyttForesatt
            // never releases it. Without focus it is also skipped by the Tab key.
            w->link().setForcedReadOnly(true);
            w->setFocusPolicy(Qt::NoFocus);
        } else {
            kobleFelt(w);
            // Fields in `andre` follow the page's protection: beskyttForesatt locks or releases
            // them all together.
            s.andre << &w->link();
        }
        return w;
    };
    const auto knapp = [&](const char* monster) {
        auto* b = new QPushButton(side);
        b->setObjectName(navn(monster, nr));
        return b;
    };

    g->addWidget(etikett("lblF%1Navn"), 0, 0);
    DbEdit* fornavn = bundet(new DbEdit(side), "dtxtF%1Fornavn", "Fornavn", 0);
    DbEdit* etternavn = bundet(new DbEdit(side), "dtxtF%1Etternavn", "Etternavn", 0);
    // The helper has just put both name fields among the ordinary editors. They must be taken out
    // again, or releasing the page would open the names too, without the warning about siblings.
    // From here on only frigiNavn controls them.
    s.andre.removeAll(&fornavn->link());
    s.andre.removeAll(&etternavn->link());
    s.navn = {&fornavn->link(), &etternavn->link()};
    g->addWidget(fornavn, 0, 1);
    g->addWidget(etternavn, 0, 2);
    s.frigi = knapp("btnRedF%1");
    s.frigi->setIcon(VerktoyBilde(Verktoy::Laas));
    s.frigi->setToolTip(QStringLiteral("Åpne for redigering"));
    g->addWidget(s.frigi, 0, 3);

    auto* knapper = new QHBoxLayout;
    s.velg = knapp("btnByttForesatt%1");
    s.fjern = knapp("btnFjernForesatt%1");
    s.bytt = knapp("btnByttForesatt12_%1");
    for (QPushButton* b : {s.velg, s.fjern, s.bytt})
        knapper->addWidget(b);
    knapper->addStretch();
    g->addLayout(knapper, 1, 1, 1, 3);

    g->addWidget(etikett("lblF%1Status"), 2, 0);
    s.status = bundet(new DbComboBox(side), "dbcF%1Status", "Status", 0);
    // The first value is an empty status that can be stored. It differs from index -1, which
    // fjernForesatt sets to show no selection at all.
    for (const char* status : {"", "aktiv", "passiv", "død"})
        s.status->addValue(QString::fromUtf8(status), QString::fromUtf8(status));
    g->addWidget(s.status, 2, 1);

    g->addWidget(etikett("lblF%1Adresse"), 3, 0);
    g->addWidget(bundet(new DbMemo(side), "dmemF%1Adresse", "Adresse", 107), 3, 1, 1, 3);
    g->addWidget(etikett("lblF%1Fodt"), 4, 0);
    g->addWidget(bundet(new DbDateEdit(side), "dtxtF%1Fodt", "Født", 1035), 4, 1);
    g->addWidget(etikett("lblF%1PersonNr"), 4, 2);
    g->addWidget(bundet(new DbEdit(side), "dtxtF%1PersonNr", "PersonNr", 1036), 4, 3);
    g->addWidget(etikett("lblF%1PostNr"), 5, 0);
    g->addWidget(bundet(new DbEdit(side), "dtxtF%1PostNr", "PostNr", 108), 5, 1);
    g->addWidget(bundet(new DbEdit(side), "dtxtF%1Poststed", "Poststed", 108, true), 5, 2, 1, 2);

    // Telephones: the dialling code (chosen from its list only), the number, the list's button.
    const struct {
        const char* etikett;
        const char* kode;
        const char* nummer;
        const char* knapp;
        const char* kodefelt;
        const char* felt;
        int tips;
    } telefoner[] = {
        {"lblF%1Dag", "dtxtF%1DagKode", "dtxtF%1Dag", "btnF%1DagKode", "DagKode", "Dag", 81},
        {"lblF%1Kveld", "dtxtF%1KveldKode", "dtxtF%1Kveld", "btnF%1KveldKode", "KveldKode", "Kveld",
         82},
        {"lblF%1Mobil", "dtxtF%1MobilKode", "dtxtF%1Mobil", "btnF%1MobilKode", "MobilKode", "Mobil",
         1018},
    };
    for (const auto& t : telefoner) {
        // The row count is one past the last row used, so each line lands below the previous one.
        // Rows 0 to 5 are taken above, which puts the telephones in 6, 7 and 8 and the e-mail
        // address in 9. It is read once per line, because adding the label already raises it.
        const int rad = g->rowCount();
        g->addWidget(etikett(t.etikett), rad, 0);
        g->addWidget(bundet(new DbEdit(side), t.kode, t.kodefelt, t.tips, true), rad, 1);
        g->addWidget(bundet(new DbEdit(side), t.nummer, t.felt, t.tips), rad, 2);
        QPushButton* kode = knapp(t.knapp);
        g->addWidget(kode, rad, 3);
        s.landskoder << kode;
        // Copied into a string that the click handler owns, since the handler runs long after the
        // loop and its table are gone.
        const QString kodefelt = QString::fromUtf8(t.kodefelt);
        connect(kode, &QPushButton::clicked, this,
                vakt([ds, kodefelt] { VisOppslagRetningsnummer(*ds, kodefelt); }));
    }

    int rad = g->rowCount();
    g->addWidget(etikett("lblF%1Epost"), rad, 0);
    g->addWidget(bundet(new DbEdit(side), "dtxtF%1Epost", "Epost", 1019), rad, 1, 1, 3);
    // The count is read anew for every line that follows, so a line added above moves these down
    // without renumbering.
    rad = g->rowCount();
    g->addWidget(etikett("lblF%1AbbNr"), rad, 0);
    g->addWidget(bundet(new DbEdit(side), "dtxtF%1AbbNr", "AbbNr", 0), rad, 1);
    g->addWidget(etikett("lblF%1KundeNr"), rad, 2);
    g->addWidget(bundet(new DbEdit(side), "dtxtF%1KundeNr", "KundeNr", 0), rad, 3);
    rad = g->rowCount();
    g->addWidget(etikett("lblF%1Merknad"), rad, 0);
    g->addWidget(bundet(new DbMemo(side), "dmemF%1Merknad", "Notat", 83), rad, 1, 1, 3);
    rad = g->rowCount();
    g->addWidget(etikett("lblF%1InternId"), rad, 0);
    g->addWidget(bundet(new DbEdit(side), "dtxtF%1InternId", "InternId", 0), rad, 1);
    // Each button has a slot of its own for its guardian number, and all of them end in a shared
    // method that takes the number.
    connect(s.velg, &QPushButton::clicked, this,
            vakt(this, nr == 1 ? &TFRM_ElevKartotek::btnByttForesatt1Click
                               : &TFRM_ElevKartotek::btnByttForesatt2Click));
    connect(s.fjern, &QPushButton::clicked, this,
            vakt(this, nr == 1 ? &TFRM_ElevKartotek::btnFjernForesatt1Click
                               : &TFRM_ElevKartotek::btnFjernForesatt2Click));
    connect(s.frigi, &QPushButton::clicked, this,
            vakt(this,
                 nr == 1 ? &TFRM_ElevKartotek::btnRedF1Click : &TFRM_ElevKartotek::btnRedF2Click));
    connect(s.bytt, &QPushButton::clicked, this,
            vakt(this, &TFRM_ElevKartotek::popForesatteByttClick));

    // Both pages share one pop-up menu with the swap.
    auto* meny = findChild<QMenu*>(QStringLiteral("popForesatte"));
    if (!meny) {
        meny = navngi(new QMenu(this), "popForesatte");
        m_popForesatteBytt = navngi(meny->addAction(QString()), "popForesatteBytt");
        connect(m_popForesatteBytt, &QAction::triggered, this,
                vakt(this, &TFRM_ElevKartotek::popForesatteByttClick));
    }
    side->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(side, &QWidget::customContextMenuRequested, this,
            [side, meny](const QPoint& p) { meny->popup(side->mapToGlobal(p)); });
    // Sets buttons and editors to the protected state before any pupil is shown. It must come
    // last, since it uses every control collected in the page's struct.
    beskyttForesatt(nr, true);
}

// The address copy sits on the pupil's page, but its entry is switched on and off by
// beskyttForesatt together with the guardian buttons.
void TFRM_ElevKartotek::byggElevmeny(QWidget* side) {
    auto* popElev = navngi(new QMenu(side), "popElev");
    m_popElevKopier = navngi(popElev->addMenu(QString()), "popElevKopierAdresse");
    // The submenu and the action that shows it in the parent menu are two objects; both get the
    // same name, so a lookup by name finds either one.
    m_popElevKopier->menuAction()->setObjectName(QStringLiteral("popElevKopierAdresse"));
    connect(navngi(m_popElevKopier->addAction(QString()), "popElevKopierAdresseF1"),
            &QAction::triggered, this, vakt(this, &TFRM_ElevKartotek::popElevKopierAdresseF1Click));
    connect(navngi(m_popElevKopier->addAction(QString()), "popElevKopierAdresseF2"),
            &QAction::triggered, this, vakt(this, &TFRM_ElevKartotek::popElevKopierAdresseF2Click));
    side->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(side, &QWidget::customContextMenuRequested, this,
            [side, popElev](const QPoint& p) { popElev->popup(side->mapToGlobal(p)); });
}

void TFRM_ElevKartotek::foresatteSprak(Malform malform) {
    // Applied from the card itself, so that it reaches both guardian pages and also the menus, one
    // of which is a child of the card and the other of the pupil page.
    kTekster.apply(this, malform);
}

// ---- Opening and protection ---------------------------------------------------------------

bool TFRM_ElevKartotek::harElev() const {
    // An open set without rows counts as no pupil; the methods below test this before they read or
    // write the pupil's row.
    return sqlElevKartotek.isOpen() && !sqlElevKartotek.isEmpty();
}

// Returns 0 with no pupil and also when the link is null, because a null value converts to 0.
// Callers test for an id above zero, so an unset link and a removed one, stored as 0, are treated
// alike.
qint64 TFRM_ElevKartotek::foresattId(int nr) const {
    if (!harElev())
        return 0;
    const ForesattSide& s = m_foresatt[nr - 1];
    return qint64(sqlElevKartotek.value(QString::fromUtf8(s.idFelt)).toDouble());
}

// Reloads one guardian from the link now in the pupil's row. With no pupil the set stays closed. A
// link of 0 still opens the set, with 0 as the parameter. A database error is shown and not passed
// on, so the caller continues with the other guardian.
void TFRM_ElevKartotek::aapneForesatt(int nr) {
    Dataset& ds = *foresattside(nr).ds;
    try {
        ds.close();
        if (harElev()) {
            ds.setParams({foresattId(nr)});
            ds.open();
        }
    } catch (const DbError& e) {
        DataWidgets::reportError(e.message());
    }
}

void TFRM_ElevKartotek::visForesatte() {
    for (int nr : {1, 2}) {
        // Opening comes before protection, since beskyttForesatt looks at the loaded row to see
        // whether the guardian has a name.
        aapneForesatt(nr);
        beskyttForesatt(nr, foresattId(nr) <= 0);
    }
}

// Stores what is being edited and leaves an untouched guardian alone. Errors are not caught here,
// unlike in the methods around it: the caller gets them, and a failure on the first guardian
// leaves the second unposted.
void TFRM_ElevKartotek::postForesatte() {
    for (Dataset* ds : {&sqlForesatt1, &sqlForesatt2})
        if (ds->isEditing())
            ds->post();
}

void TFRM_ElevKartotek::lukkForesatte() {
    for (int nr : {1, 2}) {
        // The try is inside the loop so that an error on the first guardian does not keep the
        // second from being closed and protected.
        try {
            foresattside(nr).ds->close();
        } catch (const DbError& e) {
            DataWidgets::reportError(e.message());
        }
        // Done after the close, so a change of the read-only state does not open the set again.
        beskyttForesatt(nr, true);
    }
}

// Guardians are base data: changed only with its edit right, in a term not yet approved and
// while the main window is not switched to read-only.
bool TFRM_ElevKartotek::kanRedigereForesatte() const {
    const TFRM_Hoved* hoved = FRM_Hoved();
    // If the main window does not exist, its switch counts as off, and the user's right and the
    // term decide alone.
    return BrukerTilgang.GrunnlagsdataRediger && !TerminGodkjent &&
           !(hoved && hoved->Skrivebeskyttet());
}

// Brings every control of one page in line with its state. `p` asks for protection; passing false
// is only a request, which is refused when the user may not edit or no pupil is shown. For
// example, false in an approved term makes `kan` false and `beskyttet` true. Each call also locks
// the names again, so a release by the user ends here.
void TFRM_ElevKartotek::beskyttForesatt(int nr, bool p) {
    ForesattSide& s = foresattside(nr);
    // An empty card has no pupil to give a guardian.
    const bool kan = kanRedigereForesatte() && harElev();
    const bool beskyttet = p || !kan;
    // Choosing and swapping also serve a pupil who has no such guardian yet.
    s.velg->setEnabled(kan);
    s.bytt->setEnabled(kan);
    // The menus may not have been built yet when the first page is protected, hence the null
    // checks. The shared entries depend on `kan` alone, so a call for either guardian gives them
    // the same state.
    if (m_popForesatteBytt)
        m_popForesatteBytt->setEnabled(kan);
    if (m_popElevKopier)
        m_popElevKopier->menuAction()->setEnabled(kan);
    Dataset& ds = *s.ds;
    // The set is closed and reopened around the switch, and only when the state really changes,
    // which saves a query on most calls. The parameter is kept, so it reopens on the same
    // guardian; a set that was closed stays closed.
    if (ds.isReadOnly() != beskyttet) {
        try {
            const bool apen = ds.isOpen();
            ds.close();
            ds.setReadOnly(beskyttet);
            if (apen)
                ds.open();
        } catch (const DbError& e) {
            DataWidgets::reportError(e.message());
        }
    }
    // The names are not in this list; they are handled at the end of the method.
    for (DataLink* l : s.andre)
        l->setForcedReadOnly(beskyttet);
    for (QPushButton* b : s.landskoder)
        b->setEnabled(!beskyttet);
    s.fjern->setEnabled(!beskyttet);
    s.frigi->setEnabled(!beskyttet);
    // A guardian without any name gets one typed in here.
    const bool utenNavn = ds.isOpen() && !ds.isEmpty() &&
                          ds.text(QStringLiteral("Fornavn")).trimmed().isEmpty() &&
                          ds.text(QStringLiteral("Etternavn")).trimmed().isEmpty();
    frigiNavn(nr, !beskyttet && utenNavn);
}

// Touches the two name editors and nothing else. The release is not stored anywhere; it lasts
// until the next call of beskyttForesatt for this page.
void TFRM_ElevKartotek::frigiNavn(int nr, bool frigitt) {
    for (DataLink* l : foresattside(nr).navn)
        l->setForcedReadOnly(!frigitt);
}

// ---- Choosing, removing, swapping, releasing ------------------------------------------------

void TFRM_ElevKartotek::btnByttForesatt1Click() {
    velgForesatt(1);
}

void TFRM_ElevKartotek::btnByttForesatt2Click() {
    velgForesatt(2);
}

// Links the pupil to a guardian picked in the register dialog, replacing any earlier link. The
// former guardian's row is not changed by this.
void TFRM_ElevKartotek::velgForesatt(int nr) {
    if (!harElev() || !kanRedigereForesatte())
        return;
    Dataset& ds = *foresattside(nr).ds;
    const bool har = ds.isOpen() && !ds.isEmpty();
    // The dialog starts on the present guardian, written as last name, comma, first name. When
    // both names are blank only the comma would remain, and the text is then emptied so that the
    // search does not begin with a lone comma.
    QString sok = har ? ds.text(QStringLiteral("Etternavn")).trimmed() + QStringLiteral(", ") +
                            ds.text(QStringLiteral("Fornavn")).trimmed()
                      : QString();
    if (sok.trimmed() == u",")
        sok.clear();
    // The bound controls are held still while the dialog is open and the pupil's row is posted and
    // edited, and are let go after the catch, so a database error does not leave them frozen.
    sqlElevKartotek.disableControls();
    try {
        const int id = VisOppslagForesatt(sok);
        // Stores what was already pending on the pupil before the link is changed, so that the
        // second post concerns the link. It runs even if the dialog gave a negative id, in which
        // case the link stays as it was.
        sqlElevKartotek.post();
        if (id >= 0) {
            sqlElevKartotek.edit();
            sqlElevKartotek.setValue(QString::fromUtf8(foresattside(nr).idFelt), id);
            sqlElevKartotek.post();
            // The link must be posted first, because the guardian is loaded by the id now in the
            // pupil's row. The protection follows, since it depends on the loaded names.
            aapneForesatt(nr);
            beskyttForesatt(nr, false);
        }
    } catch (const DbError& e) {
        DataWidgets::reportError(e.message());
    }
    sqlElevKartotek.enableControls();
}

void TFRM_ElevKartotek::btnFjernForesatt1Click() {
    fjernForesatt(1);
}

void TFRM_ElevKartotek::btnFjernForesatt2Click() {
    fjernForesatt(2);
}

// Only the pupil's link goes; the guardian stays in the register (siblings may use it).
void TFRM_ElevKartotek::fjernForesatt(int nr) {
    if (!harElev() || !kanRedigereForesatte())
        return;
    const Malform m = GjeldendeMalform();
    const QString n = QString::number(nr);
    if (!svarJa(iMalform(m, "Vil du slette foresatt %1 fra valgt elev?",
                         "Vil du slette føresatt %1 frå vald elev?")
                    .arg(n),
                iMalform(m, "Slette foresatt %1", "Slette føresatt %1").arg(n)))
        return;
    // Fetched after the question, so a no leaves without touching the controls or the pupil's row.
    ForesattSide& s = foresattside(nr);
    sqlElevKartotek.disableControls();
    try {
        // As when choosing a guardian, pending edits are stored first and the link then gets a
        // post of its own.
        sqlElevKartotek.post();
        sqlElevKartotek.edit();
        // Removal is stored as 0 and not as null; foresattId reads both as no guardian.
        sqlElevKartotek.setValue(QString::fromUtf8(s.idFelt), 0);
        sqlElevKartotek.post();
        // Clears the status shown for the guardian just removed before the page is loaded again.
        s.status->setCurrentIndex(-1);
        aapneForesatt(nr);
        // Locks the fields and the remove button, while choosing and swapping stay available to
        // give the pupil a guardian again.
        beskyttForesatt(nr, true);
    } catch (const DbError& e) {
        DataWidgets::reportError(e.message());
    }
    sqlElevKartotek.enableControls();
}

void TFRM_ElevKartotek::popForesatteByttClick() {
    if (!harElev() || !kanRedigereForesatte())
        return;
    if (!svarJa(iMalform(GjeldendeMalform(), "Vil du bytte rekkefølge på Foresatt 1 og Foresatt 2?",
                         "Vil du bytte rekkefølgje på Føresett 1 og Føresett 2?"),
                QStringLiteral("Bytt Føresett 1 og Føresett 2")))
        return;
    try {
        // Both ids are read before either is written, or the first write would overwrite the value
        // the second needs. With 12 and 0 the row ends with 0 and 12, so a lone guardian 1 simply
        // becomes guardian 2. Only the links move; the guardians' own rows are untouched.
        const QVariant en = sqlElevKartotek.value(QStringLiteral("Foresatt1Id"));
        const QVariant to = sqlElevKartotek.value(QStringLiteral("Foresatt2Id"));
        sqlElevKartotek.edit();
        sqlElevKartotek.setValue(QStringLiteral("Foresatt1Id"), to);
        sqlElevKartotek.setValue(QStringLiteral("Foresatt2Id"), en);
        sqlElevKartotek.post();
    } catch (const DbError& e) {
        DataWidgets::reportError(e.message());
    }
    // Each page is tied to its number and not to a guardian, so both must be loaded again after
    // the swap, and each one's protection follows whether it now has a guardian.
    visForesatte();
}

void TFRM_ElevKartotek::btnRedF1Click() {
    frigiNavnKlikk(1);
}

void TFRM_ElevKartotek::btnRedF2Click() {
    frigiNavnKlikk(2);
}

void TFRM_ElevKartotek::frigiNavnKlikk(int nr) {
    // The button's state already reflects rights, pupil and protection, as set by beskyttForesatt,
    // so it serves as the check for a call that did not come from a click.
    if (!foresattside(nr).frigi->isEnabled())
        return;
    const int malform = GjeldendeMalform() == Malform::Nynorsk ? 1 : 0;
    // Guardian 2 in Nynorsk, for example, takes the text at [1][1]. Only a yes releases the names,
    // and the next time the page is protected or reloaded the question must be answered again.
    if (svarJa(QString::fromUtf8(kNavnAdvarsel[nr - 1][malform]),
               QStringLiteral("Åpne for redigering"), 4 + 48))
        frigiNavn(nr, true);
}

// ---- The pupil's address and telephone to the guardians -----------------------------------

void TFRM_ElevKartotek::popElevKopierAdresseF1Click() {
    KopierAdresseTelefon(false);
}

void TFRM_ElevKartotek::popElevKopierAdresseF2Click() {
    KopierAdresseTelefon(true);
}

// Copies from the pupil to guardian 1, or to both when `begge` is true. The question comes after
// the checks, so the user is not asked about a copy that cannot be made.
void TFRM_ElevKartotek::KopierAdresseTelefon(bool begge) {
    if (!harElev() || !kanRedigereForesatte())
        return;
    const Malform m = GjeldendeMalform();
    // Guardian 1 is required even when copying to both; a pupil with only guardian 2 gets this
    // message and nothing is copied.
    if (foresattId(1) <= 0) {
        VisMeldingBoks(iMalform(m, "Foresatt 1 er ikke definert på eleven.",
                                "Føresatt 1 er ikkje definert på eleven."),
                       ProgNavn, mbAdvarsel);
        return;
    }
    const QString sporsmal =
        begge ? iMalform(m, "Vil du kopiere elevens adresse og telefon til begge foresatte?",
                         "Vil du kopiere eleven si adresse og telefon til begge føresette?")
              : iMalform(m, "Vil du kopiere eleven si adresse og telefon til foresatt 1?",
                         "Vil du kopiere eleven si adresse og telefon til føresett 1?");
    if (!svarJa(sporsmal, QStringLiteral("Kopier adresse og telefon")))
        return;
    // Each guardian is stored on its own: one that fails says why and the other keeps its copy.
    kopierTilForesatt(sqlForesatt1);
    // A missing guardian 2 is passed over without a message. The result of the first copy is not
    // looked at, so this one runs either way.
    if (begge && foresattId(2) > 0)
        kopierTilForesatt(sqlForesatt2);
}

bool TFRM_ElevKartotek::kopierTilForesatt(Dataset& foresatt) {
    try {
        // A link may point to a guardian that is no longer in the register, or the page may have
        // failed to open. Throwing here sends that case through the same message and return value
        // as a failed post.
        if (!foresatt.isOpen() || foresatt.isEmpty())
            throw DbError(QStringLiteral("Fant ikke den foresatte i registeret."),
                          DbError::Kind::General);
        foresatt.edit();
        // These columns have the same name in both tables, so one name serves for reading and
        // writing. What the guardian had there is overwritten, also by an empty value.
        for (const char* felt : {"Adresse", "PostNr"})
            foresatt.setValue(QString::fromUtf8(felt),
                              sqlElevKartotek.value(QString::fromUtf8(felt)));
        // The pupil's single telephone number goes into the guardian's private number, the field
        // labelled "Tlf Privat"; the work and mobile numbers are left alone.
        foresatt.setValue(QStringLiteral("Kveld"),
                          sqlElevKartotek.value(QStringLiteral("Telefon")));
        foresatt.post();
        return true;
    } catch (const DbError& e) {
        // Drops the half-finished copy, so that the guardian's page shows the stored values again
        // and a later post does not write them by accident. The check is needed because the error
        // may come before editing began.
        if (foresatt.isEditing())
            foresatt.cancel();
        VisMeldingBoks(e.message(), ProgNavn, mbStopp);
        return false;
    }
}
