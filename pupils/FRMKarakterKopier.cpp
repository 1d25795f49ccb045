// The grade book's operations on the whole class (methods of TFRM_Karakter): the copy entries
// of the grade grid's context menu, the science and elective conversions, the electives of
// grades 8 and 9, and the exemption of one pupil. The work itself is in Karakterkopiering.

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "pupils/FRMKarakter.h"
#include "pupils/FRMKarakterFelles.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

using namespace KarakterFelles;

namespace {

// Ties each copy value to the object name of its menu entry, so that kopierFagForKlassen can look
// up the menu rule from the value alone. The names must be spelled as in kobleKopiMeny. Entries
// that do not go through kopierFagForKlassen, such as the science transfer, have no row here.
const std::pair<const char*, Kopivalg> kKopiPunkter[] = {
    {"popKarakterKopierMusikk", Kopivalg::Musikk},
    {"popKarakterKopierHeimkunnskap", Kopivalg::Heimkunnskap},
    {"popKarakterKopierMatoghelse", Kopivalg::MatOgHelse},
    {"popKarakterKopierKunst", Kopivalg::Kunst},
    {"popKarakterKopierFremmedsprak", Kopivalg::Fremmedsprak},
    {"popKarakterKopierValgfag", Kopivalg::Valgfag},
    {"popKarakterKopierProgramfag", Kopivalg::Programfag},
    {"popKarakterKopierTilvalgsfag", Kopivalg::Tilvalgsfag},
};

// Searches the table from the top and returns the literal itself, so the pointer stays valid for
// the whole run. A value without a row gets an empty name, so a new Kopivalg needs a row above
// before its entry can be judged by its own rule.
const char* navnFor(Kopivalg valg) {
    for (const auto& [navn, v] : kKopiPunkter)
        if (v == valg)
            return navn;
    return "";
}

} // namespace

// Finds each action by object name among the children of popKarakter, so the menu must be built
// before this runs. It should run once per form: a second call would add a second connection, and
// one click would then run the handler twice.
void TFRM_Karakter::kobleKopiMeny() {
    const auto koble = [this](const char* navn, void (TFRM_Karakter::*handler)()) {
        auto* a = popKarakter->findChild<QAction*>(QString::fromUtf8(navn));
        // The member pointer is copied into the lambda and called through trygt, so an exception
        // from a handler passes there first. With the form as context object, the connection ends
        // when the form is destroyed.
        connect(a, &QAction::triggered, this,
                [this, handler] { trygt([&] { (this->*handler)(); }); });
    };
    koble("popKarakterKopierMusikk", &TFRM_Karakter::popKarakterKopierMusikkClick);
    koble("popKarakterKopierHeimkunnskap", &TFRM_Karakter::popKarakterKopierHeimkunnskapClick);
    koble("popKarakterKopierMatoghelse", &TFRM_Karakter::popKarakterKopierMatoghelseClick);
    koble("popKarakterKopierKunst", &TFRM_Karakter::popKarakterKopierKunstClick);
    koble("popKarakterKopierFremmedsprak", &TFRM_Karakter::popKarakterKopierFremmedsprakClick);
    koble("popKarakterKopierValgfag", &TFRM_Karakter::popKarakterKopierValgfagClick);
    koble("popKarakterKopierProgramfag", &TFRM_Karakter::popKarakterKopierProgramfagClick);
    koble("popKarakterKopierTilvalgsfag", &TFRM_Karakter::popKarakterKopierTilvalgsfagClick);
    koble("popKarakterKopierNatur", &TFRM_Karakter::popKarakterKopierNaturClick);
    koble("popKarakterKonvertervalgfag", &TFRM_Karakter::popKarakterKonvertervalgfagClick);
    koble("popKarakterKopierValgfagTidligereAr",
          &TFRM_Karakter::popKarakterKopierValgfagTidligereArClick);
    koble("popKarakterFritatt", &TFRM_Karakter::popKarakterFritattClick);
}

// The entry's rule for the focused cell, computed anew: the entries are public methods, and the
// rights and the focused column may have changed since the menu opened.
bool TFRM_Karakter::menyTillater(const char* navn) {
    // Has to come before the lookup, which reads m_meny; in the other order the answer would be
    // the one from the last time the menu was opened.
    popKarakterPopup();
    return MenyPunktFor(m_meny, QString::fromUtf8(navn)).aktiv;
}

// The common course of the operations on a class: check that a class is chosen, refuse if the term
// is approved, ask, run gjor, read the class again and report. The callers supply only the texts
// and the operation, so a change in the order here affects all of them.
void TFRM_Karakter::utforForKlassen(const QString& avslag, const QString& tittel,
                                    const QString& sporsmal,
                                    const std::function<void(Database&, const KopiKlasse&)>& gjor,
                                    const QString& ferdig, bool sjekkGodkjent) {
    // Index -1 means that no class is chosen. The call then ends without a message.
    if (!DM_Skjema || CB_Klasse->currentIndex() < 0)
        return;
    Database& db = DM_Skjema->dbData;
    // Filled once, before the question, so the approval check and the operation work on the same
    // school, class, year and term.
    const KopiKlasse k{BrukerTilgang.SkoleId, CB_Klasse->currentData().toInt(), AktivtSkoleAr,
                       AktivTermin};
    // Asks with the database at hand instead of relying on the menu rule alone, and does so before
    // the question, so the user is not asked to confirm something that is then refused. With
    // sjekkGodkjent false the call is skipped and avslag is never shown.
    if (sjekkGodkjent && TerminGodkjentNa(db, k.skoleId, k.skoleAr, k.termin)) {
        VisMeldingBoks(avslag, ProgNavn);
        return;
    }
    // Any answer other than Ja ends here, before anything is written or read again.
    if (VisMeldingBoks(sporsmal, tittel, mbJaNei + mbSporsmal) != mrYes)
        return;
    bool ok = true;
    {
        // Lives to the end of this block, so the busy cursor covers both the operation and the new
        // reading, and is gone before the closing message.
        const BusyCursor venter;
        try {
            // Only KopiFeil is handled here. Another exception leaves the function at once,
            // without the new reading and without the closing message.
            gjor(db, k);
        } catch (const KopiFeil& f) {
            // Nothing of the operation was written; the class is read again all the same.
            ok = false;
            VisSqlFeil(f.sql, f.feil);
        }
        K_FriskOppDataClick();
    }
    // After a failure the user has already seen the SQL error, so the text about success is held
    // back.
    if (ok)
        VisMeldingBoks(ferdig, ProgNavn);
}

// Checks the menu rule first, then settles which field to copy, then hands over to
// utforForKlassen. The field is settled before the question is shown, and the lambda holds its own
// copy of the number.
void TFRM_Karakter::kopierFagForKlassen(Kopivalg valg) {
    if (!menyTillater(navnFor(valg)))
        return;
    int felt = Kopifelt(valg);
    // Zero means that the choice has no fixed field, and the field of the focused column is copied
    // instead. A negative column index means no usable focus, and nothing happens.
    if (felt == 0) {
        const int i = fokusKolonne();
        if (i < 0)
            return;
        felt = m_layout.kolonner[i].feltId;
    }
    const Kopitekster t = KopiMeldinger(valg, GjeldendeMalform(), AktivTermin, AktivtSkoleAr);
    utforForKlassen(
        t.avslag, t.tittel, t.sporsmal,
        [felt](Database& db, const KopiKlasse& k) { KopierFag(db, k, felt, 0, false); },
        t.avslutning);
}

// Like the seven handlers below, this one only names its Kopivalg. The rule, the field and the
// texts all follow from that value in kopierFagForKlassen.
void TFRM_Karakter::popKarakterKopierMusikkClick() {
    kopierFagForKlassen(Kopivalg::Musikk);
}
void TFRM_Karakter::popKarakterKopierHeimkunnskapClick() {
    kopierFagForKlassen(Kopivalg::Heimkunnskap);
}
void TFRM_Karakter::popKarakterKopierMatoghelseClick() {
    kopierFagForKlassen(Kopivalg::MatOgHelse);
}
void TFRM_Karakter::popKarakterKopierKunstClick() {
    kopierFagForKlassen(Kopivalg::Kunst);
}
void TFRM_Karakter::popKarakterKopierFremmedsprakClick() {
    kopierFagForKlassen(Kopivalg::Fremmedsprak);
}
void TFRM_Karakter::popKarakterKopierValgfagClick() {
    kopierFagForKlassen(Kopivalg::Valgfag);
}
void TFRM_Karakter::popKarakterKopierProgramfagClick() {
    kopierFagForKlassen(Kopivalg::Programfag);
}
void TFRM_Karakter::popKarakterKopierTilvalgsfagClick() {
    kopierFagForKlassen(Kopivalg::Tilvalgsfag);
}

// Does not use kopierFagForKlassen, since it has its own operation and texts, so it must call
// menyTillater itself before anything else.
void TFRM_Karakter::popKarakterKopierNaturClick() {
    if (!menyTillater("popKarakterKopierNatur"))
        return;
    const Malform m = GjeldendeMalform();
    utforForKlassen(
        iMalform(m, "Protokollen er låst.\nNaturfagkarakteren kan ikke oppdateres!",
                 "Protokollen er låst.\nNaturfagkarakteren kan ikkje oppdaterast!"),
        QStringLiteral("Overføre natur og miljø-karakteren"),
        iMalform(m,
                 "Vil du overføre Natur og miljø-karakteren for\nalle elevene i klassen til "
                 "Naturfag (LK06)?",
                 "Vil du overføre Natur og miljø-karakteren for\nalle elevane i klassen til "
                 "Naturfag (LK06)?"),
        [](Database& db, const KopiKlasse& k) { OverforNaturTilNaturfag(db, k); },
        iMalform(m, "Alle natur og miljø-karakterene for klassen er\noverført til naturfag (LK06)!",
                 "Alle natur og miljø-karakterane for klassen er\noverført til naturfag (LK06)!"));
}

// Same course as the science transfer, with KonverterValgfag as the operation. The approval check
// applies here too, which is why a refusal text is given.
void TFRM_Karakter::popKarakterKonvertervalgfagClick() {
    if (!menyTillater("popKarakterKonvertervalgfag"))
        return;
    const Malform m = GjeldendeMalform();
    utforForKlassen(
        iMalform(m, "Protokollen er låst.\nValgfag kan ikke oppdateres!",
                 "Protokollen er låst.\nValfag kan ikkje oppdaterast!"),
        iMalform(m, "Konvertere valgfag", "Konvertere valfag"),
        iMalform(m, "Vil du konvertere valgfagene for\nalle elevene i klassen til ny læreplan?",
                 "Vil du konvertere valfaga for\nalle elevane i klassen til ny læreplan?"),
        [](Database& db, const KopiKlasse& k) { KonverterValgfag(db, k); },
        iMalform(m, "Alle valgfagene for klassen er\nkonvertert til ny læreplan!",
                 "Alle valfaga for klassen er\nkonvertert til ny læreplan!"));
}

void TFRM_Karakter::popKarakterKopierValgfagTidligereArClick() {
    if (!menyTillater("popKarakterKopierValgfagTidligereAr"))
        return;
    const Malform m = GjeldendeMalform();
    // Not offered while the term is approved; it does not read the approval again.
    utforForKlassen(
        QString(), iMalform(m, "Kopiere valgfag", "Kopiere valfag"),
        iMalform(m, "Vil du kopiere valgfagene for\nalle elevene i klassen fra 8. og 9. trinn?",
                 "Vil du kopiere valfaga for\nalle elevane i klassen frå 8. og 9. trinn?"),
        [](Database& db, const KopiKlasse& k) { KopierValgfagTidligereAr(db, k); },
        iMalform(m, "Alle valgfagene for klassen er\nkopiert fra 8. og 9. trinn!",
                 "Alle valfaga for klassen er\nkopiert frå 8. og 9. trinn!"),
        false);
}

void TFRM_Karakter::popKarakterFritattClick() {
    // A closed or empty grid counts as not exempt. The tests stand before value() so that no field
    // is read without a row.
    const bool fritatt = dxMemGrid.isOpen() && !dxMemGrid.isEmpty() &&
                         dxMemGrid.value(QStringLiteral("ElevFritatt")).toBool();
    // A checkable entry ticks itself when chosen; it shows what is stored.
    popKarakterFritatt->setChecked(fritatt);
    if (!DM_Skjema || dxMemGrid.isEmpty() || !menyTillater("popKarakterFritatt"))
        return;
    const Malform m = GjeldendeMalform();
    // The question comes only when SporOmFritak asks for it; otherwise the && stops and the change
    // goes straight on. Any answer but Ja leaves the stored value, and the tick set above already
    // matches it.
    if (SporOmFritak(fritatt, AktivtSkoleAr) &&
        VisMeldingBoks(
            iMalform(m,
                     "Dette gjør at det ikke blir vist karakterer på vitnemålet for eleven. "
                     "Normalt skal det vises karakterer, selv om eleven har fritak på "
                     "enkeltfag. \nVil du virkelig gjøre dette?",
                     "Dette gjer at det ikkje blir vist karakterar på vitnemålet til eleven. "
                     "Normalt skal det visast karakterar, sjølv om eleven har fritak på "
                     "enkeltfag. \nVil du verkeleg gjere dette?"),
            iMalform(m, "Fritatt for karakterer", "Friteken for karakterar"),
            mbJaNei + mbSporsmal) != mrYes)
        return;
    const int elevArId = int(dxMemGrid.value(QStringLiteral("ElevArID")).toDouble());
    try {
        // The database is written before the grid row. For a pupil who is not exempt, true is
        // stored first, and then the row and the tick become true; if the write fails, both still
        // show false.
        SettElevFritatt(DM_Skjema->dbData, elevArId, !fritatt);
    } catch (const KopiFeil& f) {
        VisSqlFeil(f.sql, f.feil);
        return;
    }
    // Brings the row in memory level with the database without reading the whole class again. The
    // post completes the edit before oppdaterRader runs.
    dxMemGrid.setValue(QStringLiteral("ElevFritatt"), !fritatt);
    dxMemGrid.post();
    popKarakterFritatt->setChecked(!fritatt);
    oppdaterRader();
}
