/*
 * Shows the settings of the exports to Feide, Itslearning and Fronter and moves them between the
 * controls and an INI file. The constructor builds the controls, then sets defaults, fills the
 * lists from the database and reads the program folder's oveksport.ini if there is one. Reading
 * goes through one method for each export's section; saving collects the controls in a
 * TEksportoppsett and hands it to SkrivEksportoppsett. The controls themselves hold the settings,
 * while m_skoler links the Ids in the school lists to organisation numbers, both when reading and
 * when saving.
 */
#include "admin/SideEksportoppsett.h"

#include "admin/FRMSettSchedule.h"
#include "admin/grunnlagsdata/Bildemappe.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/CodeCompletion.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Captions by object name, one text for each written form, so a control that is renamed needs its
// row renamed too. The two Foresatte check boxes and the file name labels of Itslearning and
// Fronter have no row here; they are the four controls that TFRM_System::byggEksport takes
// pointers to.
const CaptionTable kTekster{
    {"lblEksportBruker", "Bruker (kun systembrukere):", "Brukar (berre systembrukarar):"},
    {"lblEksportmappe", "Eksportmappe:", "Eksportmappe:"},
    {"lblEksportSkolear", "Skoleår:", "Skuleår:"},
    {"tabFeide", "Feide", "Feide"},
    {"tabItslearning", "Its Learning", "Its Learning"},
    {"tabFronter", "Fronter", "Fronter"},
    {"chkFeideAktiv", "Ta med eksport til Feide", "Ta med eksport til Feide"},
    {"lblFeideMappe", "Eksportmappe:", "Eksportmappe:"},
    {"lblFeideEncoding", "Koding:", "Koding:"},
    {"lblFeideFormat", "Format:", "Format:"},
    {"lblFeideSkoler", "Skoler:", "Skular:"},
    {"lblFeideBrukId", "Bruk Id:", "Bruk Id:"},
    {"lblFeideFilnavn", "Filnavn:", "Filnamn:"},
    {"lblFeideTid", "Tidspunkt:", "Tidspunkt:"},
    {"chkFeideKommToppniva", "Kommune som toppnivå", "Kommune som toppnivå"},
    {"chkFeidePersonalgruppe", "Personalgruppe", "Personalgruppe"},
    {"chkItslearningAktiv", "Ta med eksport til It's learning", "Ta med eksport til It's learning"},
    {"lblItsLearningVersjon", "Versjon:", "Versjon:"},
    {"lblItslearningMappe", "Eksportmappe:", "Eksportmappe:"},
    {"lblItsLearningBrukId", "Bruk Id:", "Bruk Id:"},
    {"lblItsLearningTid", "Tidspunkt:", "Tidspunkt:"},
    {"lblItsLearningSkoler", "Skoler:", "Skular:"},
    {"chkItsLearningPersonalgruppe", "Personalgruppe", "Personalgruppe"},
    {"chkItsLearningFaggruppe", "Ta med faggrupper", "Ta med faggrupper"},
    {"chkFronterAktiv", "Ta med eksport til Fronter", "Ta med eksport til Fronter"},
    {"lblFronterMappe", "Eksportmappe:", "Eksportmappe:"},
    {"lblFronterBrukId", "Bruk Id:", "Bruk Id:"},
    {"lblFronterTid", "Tidspunkt:", "Tidspunkt:"},
    {"lblFronterSkoler", "Skoler:", "Skular:"},
    {"chkFronterFaggruppe", "Ta med faggrupper", "Ta med faggrupper"},
    {"chkFronterIdPrefiks", "Bruk ID prefiks", "Bruk ID-prefiks"},
    {"btnEksportHent", "Hent innstillinger fra fil", "Hent innstillingar frå fil"},
    {"btnEksportLagre", "Lagre innstillinger", "Lagre innstillingar"},
};

// Shared by the three exports. The shown text is itself the value that is saved and looked up
// again, so a change of wording here changes the setting.
const QStringList kBrukId{QStringLiteral("Personnummer"), QStringLiteral("InternId"),
                          QStringLiteral("Personnummer,InternId")};
// The schedule shown until a file is read, in the two-line form that LesPlan parses. It must stay
// readable by LesPlan, since mal and endrePlan read the memo's text back.
const QString kStartTid = QStringLiteral("Klokka=0800,1600\nDager=man,tir,ons,tor,fre,lør,søn");
// The export files' names until the settings give others.
const QString kFeideFil = QStringLiteral("FeideExport.xml");
const QString kItslearningFil = QStringLiteral("ItslearningEksport.xml");
const QString kFronterFil = QStringLiteral("FronterEksport.xml");

// A folder under the program folder.
QString undermappe(const QString& navn) {
    // "Feide" gives Eksport/Feide under the program folder, with the platform's separators.
    // ExeMappe is joined on as it is, so it has to end in a separator.
    return QDir::toNativeSeparators(ExeMappe + QStringLiteral("Eksport/") + navn);
}

QComboBox* valg(QWidget* eier, const char* navn, const QStringList& tekster) {
    auto* c = navngi(new QComboBox(eier), navn);
    c->addItems(tekster);
    return c;
}

// Any number other than 0 is true, so "1" and "-1" both count. toInt gives 0 for what is not a
// number, so an empty value and "true" are both false.
bool sann(const QString& verdi) {
    return verdi.trimmed().toInt() != 0;
}

// A value the list does not hold is still shown, as typed.
void settTekst(QComboBox* c, const QString& tekst) {
    // findText compares exactly and with case: "utf-8" does not find the item "UTF-8" and is shown
    // as free text below.
    const int i = c->findText(tekst);
    if (i >= 0) {
        c->setCurrentIndex(i);
        return;
    }
    // The box turns editable at the first unknown value and stays so, which also means the
    // completion is installed just once.
    if (!c->isEditable()) {
        c->setEditable(true);
        CodeCompletion::install(c);
    }
    c->setEditText(tekst);
}

// The item equal to the value, or no choice at all.
void settValg(QComboBox* c, const QString& tekst) {
    // findText gives -1 for an unknown value, and index -1 clears the choice. currentText() is
    // then empty, and so is the value that mal collects.
    c->setCurrentIndex(c->findText(tekst));
}

// Runs `gjor` with the key's value when the section holds the key.
template <typename F>
void nar(const IniFile& ini, const QString& seksjon, const char* nokkel, F gjor) {
    // A missing key leaves the control as it was, which is how the defaults survive a partial
    // file. A key that is there with an empty value still counts: an empty "Aktiv" unticks its
    // box.
    const QString n = QString::fromUtf8(nokkel);
    if (ini.contains(seksjon, n))
        gjor(ini.value(seksjon, n));
}

// The schedule memo of a section: a line for each of "tid" and "dager" that the section holds.
QString planFra(const IniFile& ini, const QString& seksjon) {
    // Keeps two cases apart for PlanTekst: a null string for a key that is missing, and an empty
    // but non-null one for a key without a value. Without the conversion below, a null value from
    // the file would look like a missing key.
    const auto verdi = [&](const char* nokkel) {
        const QString n = QString::fromUtf8(nokkel);
        if (!ini.contains(seksjon, n))
            return QString();
        const QString v = ini.value(seksjon, n);
        return v.isNull() ? QStringLiteral("") : v;
    };
    return PlanTekst(verdi("tid"), verdi("dager"));
}

} // namespace

// The order matters at the end: the captions are applied when all the named controls exist, and
// InitEksportoppsett comes last because it uses controls from the general part and from every tab.
// The tabs are added without titles; kTekster has rows under the pages' names.
TSideEksportoppsett::TSideEksportoppsett(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlEksportoppsett"));
    pcEksport = navngi(new QTabWidget(this), "pcEksport");
    pcEksport->addTab(byggFeide(), QString());
    pcEksport->addTab(byggItslearning(), QString());
    pcEksport->addTab(byggFronter(), QString());
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(byggGenerelt());
    l->addWidget(pcEksport, 1);
    l->addWidget(byggKnapper());
    kTekster.apply(this, malform());
    InitEksportoppsett();
}

// Asked anew at each use instead of being stored, so messages and captions follow the written form
// in force at that moment.
Malform TSideEksportoppsett::malform() const {
    return GjeldendeMalform();
}

void TSideEksportoppsett::showEvent(QShowEvent* e) {
    // Repeated at each showing, so a change of written form made while the panel was hidden is
    // picked up.
    kTekster.apply(this, malform());
    QWidget::showEvent(e);
}

// ---- Building ----------------------------------------------------------------------------------

QWidget* TSideEksportoppsett::mappefelt(QWidget* eier, const char* felt, const char* knapp,
                                        QLineEdit*& sti, QToolButton*& velg) {
    // Builds a path edit with a browse button beside it. The two controls are handed back through
    // the reference parameters, which are the caller's members, and the returned widget is the row
    // to put in the form.
    auto* w = new QWidget(eier);
    sti = navngi(new QLineEdit(w), felt);
    velg = navngi(new QToolButton(w), knapp);
    velg->setText(QStringLiteral("..."));
    // A plain copy of the pointer for the lambda, which runs long after the reference parameter
    // has gone out of scope.
    QLineEdit* s = sti;
    connect(velg, &QToolButton::clicked, this, [this, s] { velgMappe(s); });
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(sti, 1);
    l->addWidget(velg);
    return w;
}

QWidget* TSideEksportoppsett::tidsfelt(QWidget* eier, const char* memo, const char* knapp,
                                       QPlainTextEdit*& tid, QToolButton*& endre) {
    // Works like mappefelt, for a schedule memo with its edit button.
    auto* w = new QWidget(eier);
    tid = navngi(new QPlainTextEdit(kStartTid, w), memo);
    // The text cannot be typed in; it changes through endrePlan or when a file is read, so it
    // keeps the form that LesPlan expects.
    tid->setReadOnly(true);
    tid->setMaximumHeight(60);
    endre = navngi(new QToolButton(w), knapp);
    endre->setText(QStringLiteral("..."));
    // Copied for the lambda for the same reason as the path edit in mappefelt.
    QPlainTextEdit* m = tid;
    connect(endre, &QToolButton::clicked, this, [this, m] { endrePlan(m); });
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(tid, 1);
    l->addWidget(endre, 0, Qt::AlignTop);
    return w;
}

// Makes the list without rows; fyllSkoler adds the schools with their check boxes.
QListWidget* TSideEksportoppsett::skoleliste(QWidget* eier, const char* navn) {
    auto* liste = navngi(new QListWidget(eier), navn);
    liste->setMaximumHeight(90);
    return liste;
}

QWidget* TSideEksportoppsett::byggGenerelt() {
    auto* w = navngi(new QWidget(this), "pnlEksportGenerelt");
    cbEksportBruker = navngi(new QComboBox(w), "cbEksportBruker");
    cbEksportSkolear = navngi(new QComboBox(w), "cbEksportSkolear");
    auto* f = new QFormLayout(w);
    f->addRow(lagEtikett(w, "lblEksportBruker"), cbEksportBruker);
    // The call has a side effect besides giving the row: it sets txtEksportmappe and
    // sbtnEksportMappe, which have no control before it. The same goes for the folder and schedule
    // rows of the tabs.
    f->addRow(lagEtikett(w, "lblEksportmappe"), mappefelt(w, "txtEksportmappe", "sbtnEksportMappe",
                                                          txtEksportmappe, sbtnEksportMappe));
    f->addRow(lagEtikett(w, "lblEksportSkolear"), cbEksportSkolear);
    return w;
}

QWidget* TSideEksportoppsett::byggFeide() {
    // Made without a parent, since addTab in the constructor gives the page to pcEksport.
    auto* w = navngi(new QWidget, "tabFeide");
    chkFeideAktiv = lag<QCheckBox>(w, "chkFeideAktiv");
    // The chosen texts of encoding and format go into the settings as they are shown, and a file's
    // values are looked up among them by exact match.
    cbFeideEncoding = valg(w, "cbFeideEncoding", {"ISO-8859-1", "UTF-8"});
    cbFeideFormat = valg(w, "cbFeideFormat", {"IMS Enterprise", "ABC Enterprise"});
    chklFeideSkoler = skoleliste(w, "chklFeideSkoler");
    cbFeideBrukId = valg(w, "cbFeideBrukId", kBrukId);
    txtFeideFilnavn = navngi(new QLineEdit(w), "txtFeideFilnavn");
    chkFeideKommToppniva = lag<QCheckBox>(w, "chkFeideKommToppniva");
    chkFeidePersonalgruppe = lag<QCheckBox>(w, "chkFeidePersonalgruppe");
    auto* f = new QFormLayout(w);
    f->addRow(chkFeideAktiv);
    f->addRow(lagEtikett(w, "lblFeideMappe"),
              mappefelt(w, "txtFeideMappe", "sbtnFeideMappe", txtFeideMappe, sbtnFeideMappe));
    f->addRow(lagEtikett(w, "lblFeideEncoding"), cbFeideEncoding);
    f->addRow(lagEtikett(w, "lblFeideFormat"), cbFeideFormat);
    f->addRow(lagEtikett(w, "lblFeideSkoler"), chklFeideSkoler);
    f->addRow(lagEtikett(w, "lblFeideBrukId"), cbFeideBrukId);
    f->addRow(lagEtikett(w, "lblFeideFilnavn"), txtFeideFilnavn);
    f->addRow(lagEtikett(w, "lblFeideTid"),
              tidsfelt(w, "memFeideTid", "sbtnFeideTid", memFeideTid, sbtnFeideTid));
    f->addRow(chkFeideKommToppniva);
    f->addRow(chkFeidePersonalgruppe);
    return w;
}

QWidget* TSideEksportoppsett::byggItslearning() {
    auto* w = navngi(new QWidget, "tabItslearning");
    chkItslearningAktiv = lag<QCheckBox>(w, "chkItslearningAktiv");
    // The code in parentheses is part of the protocol with the rest of the class: Oppsett cuts it
    // out for the file, and lesItslearning finds the item by it. A new version must follow the
    // same pattern.
    cbItsLearningVersjon =
        valg(w, "cbItsLearningVersjon", {"itslearning - A (IL-A)", "itslearning - B (IL-B)"});
    // Connected after valg has filled the list, because the first item added already changes the
    // index and the check boxes that the handler uses are made further down. The state for the
    // first item is therefore set by the explicit call in InitEksportoppsett.
    connect(cbItsLearningVersjon, &QComboBox::currentIndexChanged, this,
            &TSideEksportoppsett::cbItsLearningVersjonChange);
    cbItsLearningBrukId = valg(w, "cbItsLearningBrukId", kBrukId);
    // Kept as a member, unlike the labels made inside the addRow calls, because the system dialog
    // takes a pointer to it.
    lblItslearningFilnavn = lagEtikett(w, "lblItslearningFilnavn");
    txtItslearningFilnavn = navngi(new QLineEdit(w), "txtItslearningFilnavn");
    chklItsLearningSkoler = skoleliste(w, "chklItsLearningSkoler");
    chkItsLearningPersonalgruppe = lag<QCheckBox>(w, "chkItsLearningPersonalgruppe");
    chkItsLearningForesatte = lag<QCheckBox>(w, "chkItsLearningForesatte");
    chkItsLearningFaggruppe = lag<QCheckBox>(w, "chkItsLearningFaggruppe");
    auto* f = new QFormLayout(w);
    f->addRow(chkItslearningAktiv);
    f->addRow(lagEtikett(w, "lblItsLearningVersjon"), cbItsLearningVersjon);
    f->addRow(lagEtikett(w, "lblItslearningMappe"),
              mappefelt(w, "txtItslearningMappe", "sbtnItslearningMappe", txtItslearningMappe,
                        sbtnItslearningMappe));
    f->addRow(lagEtikett(w, "lblItsLearningBrukId"), cbItsLearningBrukId);
    f->addRow(lblItslearningFilnavn, txtItslearningFilnavn);
    f->addRow(lagEtikett(w, "lblItsLearningTid"),
              tidsfelt(w, "memItsLearningTid", "sbtnItslearningTid", memItsLearningTid,
                       sbtnItslearningTid));
    f->addRow(lagEtikett(w, "lblItsLearningSkoler"), chklItsLearningSkoler);
    f->addRow(chkItsLearningPersonalgruppe);
    f->addRow(chkItsLearningForesatte);
    f->addRow(chkItsLearningFaggruppe);
    return w;
}

QWidget* TSideEksportoppsett::byggFronter() {
    // Laid out as the other two tabs, with an identifier prefix as the choice that only this
    // export has.
    auto* w = navngi(new QWidget, "tabFronter");
    chkFronterAktiv = lag<QCheckBox>(w, "chkFronterAktiv");
    cbFronterBrukId = valg(w, "cbFronterBrukId", kBrukId);
    lblFronterFilnavn = lagEtikett(w, "lblFronterFilnavn");
    txtFronterFilnavn = navngi(new QLineEdit(w), "txtFronterFilnavn");
    chklFronterSkoler = skoleliste(w, "chklFronterSkoler");
    chkFronterForesatte = lag<QCheckBox>(w, "chkFronterForesatte");
    chkFronterFaggruppe = lag<QCheckBox>(w, "chkFronterFaggruppe");
    chkFronterIdPrefiks = lag<QCheckBox>(w, "chkFronterIdPrefiks");
    auto* f = new QFormLayout(w);
    f->addRow(chkFronterAktiv);
    f->addRow(lagEtikett(w, "lblFronterMappe"), mappefelt(w, "txtFronterMappe", "sbtnFronterMappe",
                                                          txtFronterMappe, sbtnFronterMappe));
    f->addRow(lagEtikett(w, "lblFronterBrukId"), cbFronterBrukId);
    f->addRow(lblFronterFilnavn, txtFronterFilnavn);
    f->addRow(lagEtikett(w, "lblFronterTid"),
              tidsfelt(w, "memFronterTid", "sbtnFronterTid", memFronterTid, sbtnFronterTid));
    f->addRow(lagEtikett(w, "lblFronterSkoler"), chklFronterSkoler);
    f->addRow(chkFronterForesatte);
    f->addRow(chkFronterFaggruppe);
    f->addRow(chkFronterIdPrefiks);
    return w;
}

// The two buttons apply to all the tabs, so they stand below the tab widget: one reads a chosen
// INI file, the other saves what the controls show.
QWidget* TSideEksportoppsett::byggKnapper() {
    auto* w = new QWidget(this);
    btnEksportHent = lagKnapp(w, "btnEksportHent");
    btnEksportLagre = lagKnapp(w, "btnEksportLagre");
    connect(btnEksportHent, &QPushButton::clicked, this, &TSideEksportoppsett::btnEksportHentClick);
    connect(btnEksportLagre, &QPushButton::clicked, this,
            &TSideEksportoppsett::btnEksportLagreClick);
    auto* l = knapperTilHoyre({btnEksportHent, btnEksportLagre});
    l->setContentsMargins(0, 0, 0, 0);
    w->setLayout(l);
    return w;
}

// ---- Filling -----------------------------------------------------------------------------------

void TSideEksportoppsett::InitEksportoppsett() {
    // These defaults come first so that a file can replace them one by one. The export folder
    // itself is not among the values read from a file; it stays at the program folder until the
    // user changes it.
    txtEksportmappe->setText(QDir::toNativeSeparators(ExeMappe));
    txtFeideMappe->setText(undermappe(QStringLiteral("Feide")));
    txtItslearningMappe->setText(undermappe(QStringLiteral("ItsLearning")));
    txtFronterMappe->setText(undermappe(QStringLiteral("Fronter")));
    txtFeideFilnavn->setText(kFeideFil);
    txtItslearningFilnavn->setText(kItslearningFil);
    txtFronterFilnavn->setText(kFronterFil);
    chkFeideKommToppniva->setChecked(true);
    // Sets the two check boxes that depend on the version, since no index change has reached the
    // handler yet.
    cbItsLearningVersjonChange();
    pcEksport->setCurrentIndex(0);
    // Without the data module the panel still opens with its default texts, but the lists stay
    // empty and no file is read.
    if (!DM_Skjema)
        return;
    // The lists must be filled before the file is read, because reading only picks among their
    // rows: the user by Id, the schools by organisation number.
    fyllSkoler();
    fyllBrukere();
    fyllSkolear();
    const QDir mappe(ExeMappe);
    // Goes through the folder to find the name whatever its case, so "OVEksport.ini", the name
    // given in the save message, is also found where file names are case-sensitive. The first
    // match ends the search, and a folder without the file gives no message.
    for (const QString& fil : mappe.entryList(QDir::Files))
        if (fil.compare(QStringLiteral("oveksport.ini"), Qt::CaseInsensitive) == 0) {
            HentEksportoppsettFraInifil(mappe.filePath(fil));
            break;
        }
}

void TSideEksportoppsett::fyllSkoler() {
    // Kept as a member because both FinnSkoleOrgnrListe and HentAktiveSkoler need the organisation
    // numbers, which the list rows do not hold.
    m_skoler = HentEksportSkoler(DM_Skjema->dbData);
    for (QListWidget* liste : {chklFeideSkoler, chklItsLearningSkoler, chklFronterSkoler}) {
        liste->clear();
        for (const TEksportSkole& s : m_skoler) {
            // The item adds itself to the list it is given, and the list then owns it.
            auto* rad = new QListWidgetItem(s.Navn, liste);
            // The Id is what ties a row to its entry in m_skoler; the name is only for display.
            rad->setData(Qt::UserRole, s.Id);
            rad->setFlags(rad->flags() | Qt::ItemIsUserCheckable);
            // All schools start ticked and stay so unless a file has the key "skoleorgnr".
            rad->setCheckState(Qt::Checked);
        }
    }
}

void TSideEksportoppsett::fyllBrukere() {
    cbEksportBruker->clear();
    // The Id is stored with the shown name, so the choice can be found and saved without reading
    // the text.
    for (const TSystembruker& b : HentSystembrukere(DM_Skjema->dbData))
        cbEksportBruker->addItem(b.Visning(), b.Id);
    // Suggests the logged-on user when that is a system user, and otherwise the first in the list.
    // With an empty list the index stays at -1, which btnEksportLagreClick refuses.
    const int i = cbEksportBruker->findData(BrukerTilgang.BrukerId);
    cbEksportBruker->setCurrentIndex(i >= 0 ? i : 0);
}

void TSideEksportoppsett::fyllSkolear() {
    cbEksportSkolear->clear();
    // The grouping gives each school year once, and the newest comes first, so index 0 below means
    // the newest year when the active one is not in the list.
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT SkoleAr FROM SkoleAr GROUP BY SkoleAr ORDER BY SkoleAr DESC"));
    // Trimmed so that padding in the column does not spoil the exact comparison with
    // AktivtSkoleAr.
    while (q.next())
        cbEksportSkolear->addItem(q.value(0).toString().trimmed());
    const int i = cbEksportSkolear->findText(AktivtSkoleAr);
    cbEksportSkolear->setCurrentIndex(i >= 0 ? i : 0);
}

void TSideEksportoppsett::cbItsLearningVersjonChange() {
    // Index 0 is version A, which disables both choices; so does -1, when nothing is chosen. The
    // boxes are only disabled, and their ticks stay as they were.
    const bool b = cbItsLearningVersjon->currentIndex() > 0;
    chkItsLearningForesatte->setEnabled(b);
    chkItsLearningFaggruppe->setEnabled(b);
}

// ---- Reading a file
// ------------------------------------------------------------------------------

void TSideEksportoppsett::HentEksportoppsettFraInifil(const QString& strFil) {
    QString feil;
    // Checked before anything is changed, so an unreadable file leaves all the controls as they
    // were.
    if (!QFileInfo(strFil).isReadable()) {
        VisMeldingBoks(
            iMalform(malform(), "Fikk ikke åpnet oveksport.ini", "Fekk ikkje opna oveksport.ini"),
            ProgNavn, mbStopp);
        return;
    }
    BusyCursor vent;
    const IniFile ini = IniFile::load(strFil, &feil);
    nar(ini, QStringLiteral("generelt"), "brukerid", [&](const QString& v) {
        // A value that is not a positive number, or an Id that is not in the list, gives -1 and
        // keeps the user already chosen. For "12" the row with Id 12 is looked up.
        const int i = v.toInt() > 0 ? cbEksportBruker->findData(v.toInt()) : -1;
        if (i >= 0)
            cbEksportBruker->setCurrentIndex(i);
    });
    lesFeide(ini);
    lesFronter(ini);
    lesItslearning(ini);
    // setCurrentIndex sends no signal when the index stays the same, so the dependent check boxes
    // are set explicitly after reading.
    cbItsLearningVersjonChange();
    // Must come after the three sections, since it chooses its section by the Aktiv boxes they
    // have just set.
    lesSkolear(ini);
}

// Moves the "feide" section into its tab. A missing key leaves its control alone, except that the
// schedule memo is always replaced.
void TSideEksportoppsett::lesFeide(const IniFile& ini) {
    const QString s = QStringLiteral("feide");
    nar(ini, s, "Aktiv", [&](const QString& v) { chkFeideAktiv->setChecked(sann(v)); });
    nar(ini, s, "eksportmappe", [&](const QString& v) { txtFeideMappe->setText(v); });
    nar(ini, s, "eksportformat", [&](const QString& v) { settTekst(cbFeideFormat, v); });
    nar(ini, s, "encoding", [&](const QString& v) { settTekst(cbFeideEncoding, v); });
    // Here an unknown value is kept and shown as text, while the other two exports use settValg
    // and end with no choice.
    nar(ini, s, "brukid", [&](const QString& v) { settTekst(cbFeideBrukId, v); });
    nar(ini, s, "skoleorgnr", [&](const QString& v) { HentAktiveSkoler(v, chklFeideSkoler); });
    nar(ini, s, "kommunetopp",
        [&](const QString& v) { chkFeideKommToppniva->setChecked(sann(v)); });
    nar(ini, s, "personalgruppe",
        [&](const QString& v) { chkFeidePersonalgruppe->setChecked(sann(v)); });
    nar(ini, s, "eksportfilnavn", [&](const QString& v) { txtFeideFilnavn->setText(v); });
    // Does not go through nar, so the start schedule is replaced even when the section has neither
    // "tid" nor "dager".
    memFeideTid->setPlainText(planFra(ini, s));
}

void TSideEksportoppsett::lesFronter(const IniFile& ini) {
    const QString s = QStringLiteral("fronter");
    nar(ini, s, "Aktiv", [&](const QString& v) { chkFronterAktiv->setChecked(sann(v)); });
    nar(ini, s, "eksportmappe", [&](const QString& v) { txtFronterMappe->setText(v); });
    // Without this key the ticks are left as they are; with it, every row is set on or off.
    nar(ini, s, "skoleorgnr", [&](const QString& v) { HentAktiveSkoler(v, chklFronterSkoler); });
    nar(ini, s, "brukid", [&](const QString& v) { settValg(cbFronterBrukId, v); });
    nar(ini, s, "brukidprefiks",
        [&](const QString& v) { chkFronterIdPrefiks->setChecked(sann(v)); });
    nar(ini, s, "faggruppe", [&](const QString& v) { chkFronterFaggruppe->setChecked(sann(v)); });
    nar(ini, s, "foresatte", [&](const QString& v) { chkFronterForesatte->setChecked(sann(v)); });
    nar(ini, s, "eksportfilnavn", [&](const QString& v) { txtFronterFilnavn->setText(v); });
    memFronterTid->setPlainText(planFra(ini, s));
}

void TSideEksportoppsett::lesItslearning(const IniFile& ini) {
    const QString s = QStringLiteral("itslearning");
    nar(ini, s, "Aktiv", [&](const QString& v) { chkItslearningAktiv->setChecked(sann(v)); });
    // Set back to version A first, so that a choice made earlier does not survive a file without a
    // version. A file without the key is read as "IL-A", the same version.
    cbItsLearningVersjon->setCurrentIndex(0);
    const QString versjon = ini.value(s, QStringLiteral("versjon"), QStringLiteral("IL-A"));
    // Looks for the code inside the item's text: "IL-B" is found in "itslearning - B (IL-B)" and
    // gives index 1. An unknown code matches nothing and leaves version A.
    for (int i = 0; i < cbItsLearningVersjon->count(); ++i)
        if (cbItsLearningVersjon->itemText(i).contains(versjon))
            cbItsLearningVersjon->setCurrentIndex(i);
    nar(ini, s, "eksportmappe", [&](const QString& v) { txtItslearningMappe->setText(v); });
    nar(ini, s, "skoleorgnr",
        [&](const QString& v) { HentAktiveSkoler(v, chklItsLearningSkoler); });
    nar(ini, s, "brukid", [&](const QString& v) { settValg(cbItsLearningBrukId, v); });
    nar(ini, s, "personalgruppe",
        [&](const QString& v) { chkItsLearningPersonalgruppe->setChecked(sann(v)); });
    nar(ini, s, "foresatte",
        [&](const QString& v) { chkItsLearningForesatte->setChecked(sann(v)); });
    nar(ini, s, "faggruppe",
        [&](const QString& v) { chkItsLearningFaggruppe->setChecked(sann(v)); });
    nar(ini, s, "eksportfilnavn", [&](const QString& v) { txtItslearningFilnavn->setText(v); });
    memItsLearningTid->setPlainText(planFra(ini, s));
}

void TSideEksportoppsett::lesSkolear(const IniFile& ini) {
    // The file can hold a school year in each section, but the panel has one for all. The first
    // active export decides, in the order Itslearning, Fronter, Feide: with Fronter and Feide both
    // active, the year comes from "fronter".
    QString seksjon;
    if (chkItslearningAktiv->isChecked())
        seksjon = QStringLiteral("itslearning");
    else if (chkFronterAktiv->isChecked())
        seksjon = QStringLiteral("fronter");
    else if (chkFeideAktiv->isChecked())
        seksjon = QStringLiteral("feide");
    // With no active export the years in the file are passed over and the program's active year is
    // used, as free text if the list does not have it.
    if (seksjon.isEmpty()) {
        settTekst(cbEksportSkolear, AktivtSkoleAr);
        return;
    }
    // An active section without the key keeps the year that was already chosen.
    nar(ini, seksjon, "skolear", [&](const QString& v) { settTekst(cbEksportSkolear, v); });
}

// Turns the ticked rows into a comma-separated list by looking up each row's Id in m_skoler. A
// ticked school without an organisation number adds nothing: of three ticked schools where one has
// no number, the result holds two numbers and one comma.
QString TSideEksportoppsett::FinnSkoleOrgnrListe(const QListWidget* liste) const {
    QStringList nr;
    for (int i = 0; i < liste->count(); ++i) {
        if (liste->item(i)->checkState() != Qt::Checked)
            continue;
        const int id = liste->item(i)->data(Qt::UserRole).toInt();
        for (const TEksportSkole& s : m_skoler)
            if (s.Id == id && !s.OrgNr.isEmpty())
                nr << s.OrgNr;
    }
    return nr.join(u',');
}

void TSideEksportoppsett::HentAktiveSkoler(const QString& strOrgnrString, QListWidget* liste) {
    // The opposite way of FinnSkoleOrgnrListe: the text becomes a set of school Ids, and each row
    // is compared with it.
    const QSet<int> valgt = SkolerMedOrgnr(m_skoler, strOrgnrString);
    // Rows outside the set are unticked too, so the result does not depend on the earlier ticks.
    for (int i = 0; i < liste->count(); ++i)
        liste->item(i)->setCheckState(valgt.contains(liste->item(i)->data(Qt::UserRole).toInt())
                                          ? Qt::Checked
                                          : Qt::Unchecked);
}

// ---- Writing
// -------------------------------------------------------------------------------------

TEksportMal TSideEksportoppsett::mal(QCheckBox* aktiv, QListWidget* skoler, QComboBox* brukId,
                                     QPlainTextEdit* tid, QLineEdit* filnavn,
                                     QLineEdit* mappe) const {
    // Collects the part that the three exports have in common. Choices that only some of them
    // offer keep the values of a new TEksportMal until Oppsett sets them.
    TEksportMal m;
    m.Aktiv = aktiv->isChecked();
    m.OrgNr = FinnSkoleOrgnrListe(skoler);
    m.BrukId = brukId->currentText();
    // The schedule has no other storage than the memo, so its text is parsed back into times and
    // days here.
    m.Plan = LesPlan(tid->toPlainText());
    m.Filnavn = filnavn->text();
    m.Mappe = mappe->text();
    return m;
}

TEksportoppsett TSideEksportoppsett::Oppsett() const {
    // Gathers a snapshot of the controls without checking it. The user's name and password hash
    // are not in the controls; btnEksportLagreClick fills them in afterwards.
    TEksportoppsett o;
    o.Programmappe = QDir::toNativeSeparators(ExeMappe);
    // Without a chosen user currentData() is invalid and gives 0, so the caller has to check the
    // index before it relies on this Id.
    o.BrukerId = cbEksportBruker->currentData().toInt();
    o.SkoleAr = cbEksportSkolear->currentText();
    o.Feide = mal(chkFeideAktiv, chklFeideSkoler, cbFeideBrukId, memFeideTid, txtFeideFilnavn,
                  txtFeideMappe);
    // Feide has no controls for guardians or subject groups, and Fronter has none for the staff
    // group, so those fields are not set for them.
    o.Feide.Personalgruppe = chkFeidePersonalgruppe->isChecked();
    o.FeideFormat = cbFeideFormat->currentText();
    o.FeideEncoding = cbFeideEncoding->currentText();
    o.FeideKommunetopp = chkFeideKommToppniva->isChecked();
    o.Fronter = mal(chkFronterAktiv, chklFronterSkoler, cbFronterBrukId, memFronterTid,
                    txtFronterFilnavn, txtFronterMappe);
    o.Fronter.Foresatte = chkFronterForesatte->isChecked();
    o.Fronter.Faggruppe = chkFronterFaggruppe->isChecked();
    o.FronterIdPrefiks = chkFronterIdPrefiks->isChecked();
    o.Itslearning = mal(chkItslearningAktiv, chklItsLearningSkoler, cbItsLearningBrukId,
                        memItsLearningTid, txtItslearningFilnavn, txtItslearningMappe);
    o.Itslearning.Personalgruppe = chkItsLearningPersonalgruppe->isChecked();
    o.Itslearning.Foresatte = chkItsLearningForesatte->isChecked();
    o.Itslearning.Faggruppe = chkItsLearningFaggruppe->isChecked();
    // Takes the code between the parentheses: "itslearning - B (IL-B)" gives "IL-B)" after the
    // first cut and "IL-B" after the second.
    o.ItslearningVersjon = cbItsLearningVersjon->currentText().section(u'(', 1).section(u')', 0, 0);
    return o;
}

// Saves in three steps, and each must succeed before the next: the folder exists or is made, the
// chosen user is found, and the file is written. A failed step shows its message and ends the
// method, so no file is written for an invalid user.
void TSideEksportoppsett::btnEksportLagreClick() {
    const Malform m = malform();
    const QString mappe = txtEksportmappe->text();
    // mkdir makes only the last folder of the path. If the folder above it is missing, it fails
    // and the message is shown.
    if (!QDir(mappe).exists() && !QDir().mkdir(mappe)) {
        VisMeldingBoks(
            iMalform(m, "Klarte ikke å opprette mappen ", "Klarte ikkje å opprette mappa ") + mappe,
            ProgNavn, mbStopp);
        return;
    }
    // Not const, because the user lookup below fills in Brukernavn and PassordHash through
    // references.
    TEksportoppsett o = Oppsett();
    // The order of the tests matters: the data module and the choice are checked first, so the
    // lookup runs only with a database and with the Id of an actual row.
    if (!DM_Skjema || cbEksportBruker->currentIndex() < 0 ||
        !HentEksportBruker(DM_Skjema->dbData, o.BrukerId, o.Brukernavn, o.PassordHash)) {
        VisMeldingBoks(iMalform(m,
                                "Det er ikke valgt gyldig systembruker. Systembrukere "
                                "opprettes enten under Oppsett - Tilgang eller under System - "
                                "Brukere (sett kryss i kolonnen System).",
                                "Det er ikkje valt gyldig systembrukar. Systembrukarar blir "
                                "oppretta anten under Oppsett - Tilgang eller under System - "
                                "Brukarar (set kryss i kolonnen System)."),
                       ProgNavn, mbAdvarsel);
        return;
    }
    QString feil;
    // The folder comes from the edit, not from `o`, whose Programmappe is the program folder.
    if (!SkrivEksportoppsett(QDir(mappe).filePath(QString::fromUtf8(kEksportIni)), o, &feil)) {
        VisMeldingBoks(feil, ProgNavn, mbStopp);
        return;
    }
    VisMeldingBoks(iMalform(m, "Filen OVEksport.ini er lagt i mappen ",
                            "Fila OVEksport.ini er lagd i mappa ") +
                       mappe,
                   ProgNavn, mbInfo);
}

// ---- Dialogs
// -------------------------------------------------------------------------------------

void TSideEksportoppsett::btnEksportHentClick() {
    // Opens in the program folder, the same place that InitEksportoppsett reads from at the start.
    QFileDialog dlg(this, QStringLiteral("Hent inn konfigurasjon fra INI-fil..."), ExeMappe,
                    QStringLiteral("Konfigurasjonsfiler (*.ini *.INI)"));
    dlg.setObjectName(QStringLiteral("dlgOpenIni"));
    dlg.setDefaultSuffix(QStringLiteral("ini"));
    dlg.setFileMode(QFileDialog::ExistingFile);
    // Uses the same reader as the start, but on top of what the controls show now: a key missing
    // from the chosen file keeps the present value and does not bring back the default.
    if (Dialogs::execModal(dlg) == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        HentEksportoppsettFraInifil(dlg.selectedFiles().constFirst());
}

void TSideEksportoppsett::velgMappe(QLineEdit* sti) {
    const QString mappe =
        Grunnlagsdata::velgMappe(this,
                                 iMalform(malform(), "Velg mappe som filen skal lagres i",
                                          "Velj mappe som fila skal lagrast i"),
                                 {}, "dlgVelgEksportMappe");
    // An empty answer leaves the path as it was.
    if (!mappe.isEmpty())
        sti->setText(mappe);
}

void TSideEksportoppsett::endrePlan(QPlainTextEdit* memo) {
    // The memo's text is the only source for the dialog, so it is parsed first and written back in
    // the same form with the new times and days.
    const TEksportPlan plan = LesPlan(memo->toPlainText());
    const TEksportSchedule ny = SettSchedule(plan.Tid, plan.Dager);
    // Without Oppdatert the schedule is left alone, apart from the trimming below.
    if (ny.Oppdatert)
        memo->setPlainText(PlanTekst(ny.Tid, ny.Dager));
    // Removes blank space and line breaks around the text, whether or not the schedule was
    // changed.
    memo->setPlainText(memo->toPlainText().trimmed());
}
