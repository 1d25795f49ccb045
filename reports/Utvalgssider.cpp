#include "reports/Utvalgssider.h"

#include "reports/EgendefinertRedigering.h"
#include "reports/Oppslagsboks.h"

#include "core/mainwindow/GridValg.h"
#include "platform/data/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"
#include "platform/text/WholeNumber.h"
#include "platform/ui/WholeNumberEdit.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolBar>

#include <tuple>
#include <utility>

namespace {

const QString kAlle = QStringLiteral("<Alle>");

QStringList tall(int fra, int til) {
    QStringList ut;
    for (int i = fra; i <= til; ++i)
        ut << QString::number(i);
    return ut;
}

// One page under construction: controls in rows, a caption to the left of those that have one.
class Side {
public:
    // The page itself scrolls, so that long pages stay usable in a small window.
    Side(QStackedWidget* notebook, const char* navn, const Utvalgsdata& data)
        : m_side(new QWidget), m_grid(new QGridLayout(m_side)), m_data(data) {
        auto* rull = new QScrollArea;
        rull->setObjectName(QString::fromUtf8(navn));
        rull->setFrameShape(QFrame::NoFrame);
        rull->setWidgetResizable(true);
        rull->setWidget(m_side);
        notebook->addWidget(rull);
    }
    ~Side() {
        m_grid->setRowStretch(m_rad, 1);
        m_grid->setColumnStretch(2, 1);
    }
    Side(const Side&) = delete;
    Side& operator=(const Side&) = delete;

    const Utvalgsdata& data() const { return m_data; }

    // A row of its own (check boxes, buttons, notes).
    template <class T> T* rad(T* kontroll, const char* navn) {
        kontroll->setObjectName(QString::fromUtf8(navn));
        m_grid->addWidget(kontroll, m_rad++, 0, 1, 2);
        return kontroll;
    }
    // A control with its caption; a caption without a name of its own is named after it.
    template <class T>
    T* felt(T* kontroll, const char* navn, const QString& ledetekst, const char* etikett) {
        kontroll->setObjectName(QString::fromUtf8(navn));
        if (!ledetekst.isEmpty()) {
            auto* l = new QLabel(ledetekst, m_side);
            l->setObjectName(etikett ? QString::fromUtf8(etikett)
                                     : QStringLiteral("lbl_") + QString::fromUtf8(navn));
            l->setBuddy(kontroll);
            m_grid->addWidget(l, m_rad, 0);
        }
        m_grid->addWidget(kontroll, m_rad++, 1);
        return kontroll;
    }

    QLabel* tekst(const char* navn, const QString& tekst) {
        auto* l = rad(new QLabel(tekst, m_side), navn);
        l->setWordWrap(true);
        return l;
    }
    QComboBox* combo(const char* navn, const QString& ledetekst, const QStringList& valg = {},
                     const QString& standard = {}, const char* etikett = nullptr) {
        auto* c = felt(new QComboBox(m_side), navn, ledetekst, etikett);
        c->addItems(valg);
        c->setCurrentIndex(standard.isNull() ? -1 : int(valg.indexOf(standard)));
        return c;
    }
    // Read by its text: a number is the level, "<Alle>" every level.
    QComboBox* trinn(const char* navn, const QString& ledetekst, const QString& standard,
                     int fra = 0) {
        return combo(navn, ledetekst, QStringList{kAlle} + tall(fra, 10), standard);
    }
    QComboBox* sortering(const char* navn, const QString& standard, bool postnr = false) {
        QStringList valg{QStringLiteral("Navn"), QStringLiteral("Nr")};
        if (postnr)
            valg << QStringLiteral("Postnr");
        return combo(navn, QStringLiteral("Sorter etter:"), valg, standard);
    }
    QComboBox* klasse(const char* navn, const QString& ledetekst = QStringLiteral("Klasse:")) {
        return combo(navn, ledetekst);
    }
    QComboBox* gruppe(const char* navn, const QString& ledetekst = QStringLiteral("Gruppe:")) {
        return combo(navn, ledetekst);
    }
    QCheckBox* check(const char* navn, const QString& tekst, bool avkrysset = false) {
        auto* c = rad(new QCheckBox(tekst, m_side), navn);
        c->setChecked(avkrysset);
        return c;
    }
    QLineEdit* edit(const char* navn, const QString& ledetekst, const QString& standard = {},
                    const char* etikett = nullptr) {
        auto* e = felt(new QLineEdit(standard, m_side), navn, ledetekst, etikett);
        return e;
    }
    // A whole number of at most two digits; anything else is refused as the choice is read.
    WholeNumberEdit* nummer(const char* navn, const QString& ledetekst) {
        auto* s = felt(new WholeNumberEdit(0, 99, m_side), navn, ledetekst, nullptr);
        s->setNumber(1);
        s->setMaximumWidth(s->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        return s;
    }
    TOppslagsboks* oppslag(const char* navn, const QString& ledetekst, Dataset* liste,
                           const QString& vis, const char* etikett = nullptr) {
        auto* o = felt(new TOppslagsboks(m_side), navn, ledetekst, etikett);
        o->settListe(liste, QStringLiteral("Id"), vis);
        return o;
    }
    TOppslagsboks* klasseOppslag(const char* navn, const QString& ledetekst = {}) {
        return oppslag(navn, ledetekst, m_data.klasser, QStringLiteral("KlasseNavn"));
    }
    // A pupil lookup, usable only while its "Kun en elev" box is ticked.
    TOppslagsboks* elevOppslag(const char* navn) {
        auto* o = oppslag(navn, QStringLiteral("Elev:"), m_data.elever, QStringLiteral("Navn"));
        o->setEnabled(false);
        return o;
    }
    QPushButton* knapp(const char* navn, const QString& tekst) {
        return rad(new QPushButton(tekst, m_side), navn);
    }
    QRadioButton* radio(const char* navn, const QString& tekst, bool paa) {
        auto* r = rad(new QRadioButton(tekst, m_side), navn);
        r->setChecked(paa);
        return r;
    }
    QWidget* side() const { return m_side; }

private:
    QWidget* m_side;
    QGridLayout* m_grid;
    int m_rad = 0;
    const Utvalgsdata& m_data;
};

void skjul(QWidget* w) {
    w->setVisible(false);
}

// ---- The pages -------------------------------------------------------------------------------

void ikkeValgt(Side& s) {
    s.tekst("pnlIkkeValgt", QStringLiteral("Klikk en rapport i lista"))
        ->setAlignment(Qt::AlignCenter);
}

void ingen(Side& s) {
    s.tekst("pnlIngenUtvalg", QStringLiteral("Ingen utvalg"))->setAlignment(Qt::AlignCenter);
}

void klasseliste(Side& s) {
    s.klasse("cbVelgKlasse8");
    s.sortering("cbVelgSortering", QStringLiteral("Nr"));
    s.check("chkFodselsdato", QStringLiteral("Fødselsdato"));
    s.check("chkPersonNr", QStringLiteral("Personnummer"));
    s.check("chkKontaktlerer", QStringLiteral("Kontaktlærer"));
    s.check("chkMalform2", QStringLiteral("Målform"));
    s.check("chkAntallKjonn", QStringLiteral("Antall pr. kjønn"));
    s.check("chkKl1OffListe", QStringLiteral("Skjul elever fra off. liste"))
        ->setToolTip(QStringLiteral("Skjuler elever som ikke skal være med på offentlige "
                                    "lister..."));
}

void klasseliste2(Side& s) {
    s.klasse("cbVelgKlasse9");
    s.sortering("cbVelgSortering5", QStringLiteral("Nr"));
    s.check("chkFodselsdato2", QStringLiteral("Fødselsdato"));
    s.check("chkTelefon", QStringLiteral("Telefon"));
    s.check("chkKl2OffListe", QStringLiteral("Skjul elever fra off. liste"));
    s.check("chkKL2PostNr", QStringLiteral("Postnummer"));
}

// The column and row choices of the three table reports.
void tabellvalg(Side& s, const char* kolonner, int maks, const char* titler, const char* nr) {
    const QByteArray n(nr);
    s.combo(kolonner, QStringLiteral("Antall kolonner:"), tall(1, maks), QStringLiteral("5"),
            QByteArray("lblAntKolonner" + n).constData());
    s.edit(titler, QStringLiteral("Kolonnetitler: (semikolon mellom)"), {},
           QByteArray("lblKolonneTitler" + n).constData());
}

void linjehoyde(Side& s, const char* navn, const char* nr) {
    s.edit(navn, QStringLiteral("Radhøyde i millimeter:"), QStringLiteral("5,3"),
           QByteArray(QByteArray("lblRadhoyde") + nr).constData());
}

void blankeRader(Side& s, const char* navn) {
    s.combo(navn, QStringLiteral("Blanke rader nederst:"), tall(0, 3), QStringLiteral("0"));
}

void klassetabell(Side& s) {
    s.klasseOppslag("VelgKlasse8", QStringLiteral("Klasse:"));
    tabellvalg(s, "cbKlasseTabellKolonner", 35, "txtKlasseTabellTitler", "");
    s.sortering("cbVelgSortering2", QStringLiteral("Nr"));
    s.check("chkLiggende3", QStringLiteral("Liggende utskrift"));
    linjehoyde(s, "txtLinjeHoyde", "");
    s.check("chkFodselsdato3", QStringLiteral("Fødselsdato"));
    s.check("chkPersonNr3", QStringLiteral("Personnummer"));
    blankeRader(s, "cbKlasseTabellBlankeRader");
}

void gruppetabell(Side& s) {
    s.trinn("cbVelgKlasseTrinn4", QStringLiteral("Årstrinn:"), kAlle);
    s.klasse("cbVelgKlasse3");
    s.gruppe("cbVelgGruppe2");
    tabellvalg(s, "cbGruppeTabellKolonner", 35, "txtGruppeTabellTitler", "2");
    s.check("chkLiggende2", QStringLiteral("Liggende utskrift"));
    linjehoyde(s, "txtLinjehoyde2", "2");
    s.sortering("cbVelgSortering10", QStringLiteral("Nr"));
    s.check("chkVisFodt", QStringLiteral("Vis fødselsdato"));
    blankeRader(s, "cbGruppeTabellBlankeRader");
}

void personalliste(Side& s) {
    s.check("chkPersonaleSluttet", QStringLiteral("Vis de som har sluttet"));
    s.check("chkPersonalAdresse", QStringLiteral("Adresse"), true);
    s.check("chkPersonalTlfEpost", QStringLiteral("Tlf/epost"), true);
    s.check("chkPersonalFodt", QStringLiteral("Fødselsdato"));
    s.check("chkPersonalKode", QStringLiteral("Ansattkode"));
    s.check("chkPersonalInitialer", QStringLiteral("Initialer"));
    s.check("chkPersonalPersonnr", QStringLiteral("Personnr"))->setEnabled(false);
    s.combo("cbPersonalAnsattKode", QStringLiteral("Ansattkode:"), {}, {}, "lblAnsattKode");
}

void personaltabell(Side& s) {
    tabellvalg(s, "cbPersonalTabellKolonner", 30, "txtPersonalTabellTitler", "3");
    s.combo("cbPersonalAnsattKode2", QStringLiteral("Ansattkode:"));
    s.check("chkPersonaleSluttet2", QStringLiteral("Vis de som har sluttet"));
    s.check("chkLiggende4", QStringLiteral("Liggende utskrift"));
    linjehoyde(s, "txtLinjeHoyde3", "3");
    blankeRader(s, "cbPersonalTabellBlankeRader");
}

void elevData(Side& s) {
    s.klasseOppslag("VelgKlasse5", QStringLiteral("Klasse:"));
    s.check("chkEnkeltElev2", QStringLiteral("Kun en elev"));
    s.elevOppslag("VelgElev2");
    s.sortering("cbVelgSortering3", QStringLiteral("Nr"));
    s.check("chkForesatte", QStringLiteral("Ta med foresatte"), true);
    s.check("chkPersonNr2", QStringLiteral("Ta med personnr"));
    s.check("chkElevMerknad", QStringLiteral("Ta med elev merknad"), true);
    s.check("chkForesattMerknad", QStringLiteral("Ta med foresatt merknad"), true);
    s.check("chkElevMobil", QStringLiteral("Ta med mobilnr"));
    s.check("chkElevDataEkstraInfo", QStringLiteral("Ta med ekstra informasjon"));
    s.check("chkEnSidePerElev", QStringLiteral("En side per elev"));
}

void elevTall(Side& s) {
    s.check("chkMalform", QStringLiteral("Ta med målform"));
    s.check("chkKontaktLererRom", QStringLiteral("Ta med kontaktlærer, rom"));
}

void velgGruppe(Side& s) {
    s.gruppe("cbVelgGruppe");
    s.trinn("cbVelgKlasseTrinn3", QStringLiteral("Årstrinn:"), kAlle);
    s.klasse("cbVelgKlasse2");
    s.sortering("cbVelgSortering8", QStringLiteral("Navn"));
    for (const auto& [navn, tekst] :
         {std::pair{"chkKjonn", "Kjønnsfordeling"}, std::pair{"chkGruppeMerknad", "Merknad1"},
          std::pair{"chkGruppeMerknad2", "Merknad2"}, std::pair{"chkGruppeMerknad3", "Merknad3"},
          std::pair{"chkAdresse", "Adresse"}, std::pair{"chkFodt", "Født"},
          std::pair{"chkSorterTrinnKlasse", "Sorter først på årstrinn/klasse"}})
        s.check(navn, QString::fromUtf8(tekst), true);
    s.check("chkLiggende6", QStringLiteral("Liggende utskrift"));
}

// A level, its class and the choice values of one grade field.
void valgside(Side& s, const char* trinn, const QString& trinnTekst, const QString& standard,
              const char* klasse, const char* valg, const QString& valgTekst,
              const char* valgEtikett = nullptr) {
    s.trinn(trinn, trinnTekst, standard);
    s.klasse(klasse);
    s.combo(valg, valgTekst, {}, {}, valgEtikett);
}

void tilvalgsfag(Side& s) {
    valgside(s, "cbVelgKlasseTrinn2", QStringLiteral("Klassetrinn:"), QStringLiteral("10"),
             "cbVelgKlasse", "cbVelgTilvalgsfag", QStringLiteral("Tilvalgsfag:"), "lblTilvalgsfag");
}

void fremmedsprak(Side& s) {
    valgside(s, "cbVelgKlassetrinn10", QStringLiteral("Årstrinn"), kAlle, "cbVelgKlasse11",
             "cbVelgFremmedsprak", QStringLiteral("Språk"));
}

void programfag(Side& s) {
    valgside(s, "cbVelgKlasseTrinn11", QStringLiteral("Årstrinn"), kAlle, "cbVelgKlasse12",
             "cbVelgProgramfag", QStringLiteral("Programfag"));
}

void valgfag(Side& s) {
    s.trinn("cbVelgKlasseTrinn15", QStringLiteral("Årstrinn:"), kAlle, 1);
    s.klasse("cbVelgKlasse19");
    s.combo("cbVelgValgfag", QStringLiteral("Fag:"));
}

void velgKlasse(Side& s) {
    s.klasseOppslag("VelgKlasse4", QStringLiteral("Klasse:"));
}

void velgKlasseTrinn(Side& s) {
    s.trinn("cbVelgKlasseTrinn", QStringLiteral("Årstrinn:"), QStringLiteral("10"));
}

void velgKlasseTrinnKlasse(Side& s) {
    s.trinn("cbVelgKlasseTrinn7", QStringLiteral("Årstrinn:"), kAlle);
    s.klasse("cbVelgKlasse6");
}

void fakturagrunnlag(Side& s) {
    s.trinn("cbVelgKlasseTrinn9", QStringLiteral("Årstrinn:"), kAlle);
    s.klasse("cbVelgKlasse10");
    s.gruppe("cbVelgGruppe7");
}

void velgKlasseFag(Side& s) {
    s.trinn("cbVelgKlassetrinn14", QStringLiteral("Trinn:"), kAlle);
    s.klasse("cbVelgKlasse17");
    s.combo("cbVelgFag", QStringLiteral("Fag/karakter:"));
    // Shown only for the subjects that have a choice of values.
    skjul(s.combo("cbValgfag", QStringLiteral("Valgfag:"), {}, {}, "lblValgfag"));
    skjul(s.side()->findChild<QWidget*>(QStringLiteral("lblValgfag")));
    s.sortering("cbVelgSortering4", QStringLiteral("Nr"));
}

void velgKlasseSorter(Side& s) {
    s.klasse("cbVelgKlasse13");
    s.sortering("cbVelgSortering7", QStringLiteral("Nr"));
    s.check("chkKl3InaktivForesatte", QStringLiteral("Vis inaktive foresatte"));
    s.check("chkKl3OffListe", QStringLiteral("Skjul elever fra off. liste"));
    s.check("chkKl3Parorende", QStringLiteral("Skjul andre pårørende"));
}

void velgKlasseSorter1(Side& s) {
    s.klasse("cbVelgKlasse18");
    s.sortering("cbVelgSortering11", QStringLiteral("Navn"));
}

void velgKlasseSorter2(Side& s) {
    s.klasse("cbVelgKlasse14");
    s.sortering("cbVelgSortering9", QStringLiteral("Nr"));
    for (const auto& [navn, tekst] :
         {std::pair{"chkLiggende5", "Liggende utskrift"},
          std::pair{"chkByttTlfPnr", "Bytt ut elevtelefon med personnr"},
          std::pair{"chkForesattMobil", "Bytt ut Telefonnr med Mobilnr"},
          std::pair{"chkVisMalform", "Vis målform"},
          std::pair{"chkKl4InaktivForesatte", "Vis inaktive foresatte"},
          std::pair{"chkKl4OffListe", "Skjul elever fra off. liste"},
          std::pair{"chkKl4Parorende", "Skjul andre pårørende"},
          std::pair{"chkKL4SkjulPostNr", "Skjul postnummer"},
          std::pair{"chkSkjulKjonnfordeling2", "Skjul kjønnfordeling"}})
        s.check(navn, QString::fromUtf8(tekst));
}

void velgKlasseSorter3(Side& s) {
    s.klasse("cbVelgKlasse15");
    s.sortering("cbVelgSorter10", QStringLiteral("Navn"));
    for (const auto& [navn, tekst] :
         {std::pair{"chkVisPersNr", "Vis personnummer"},
          std::pair{"chkKl5TlfPrivat", "Bytte ut Tlf, Arbeid med Tlf, Privat"},
          std::pair{"chkKl5InaktivForesatte", "Vis inaktive foresatte"},
          std::pair{"chkKl5OffListe", "Skjul elever fra off. liste"},
          std::pair{"chkKl5Parorende", "Skjul andre pårørende"},
          std::pair{"chkKL5SkjulPostNr", "Skjul postnummer"},
          std::pair{"chkKL5SkjulFodt", "Skjul fødselsdato"},
          std::pair{"chkKL5SkjulTlf", "Skjul telefon"},
          std::pair{"chkSkjulKjonnfordeling", "Skjul kjønnfordeling"}})
        s.check(navn, QString::fromUtf8(tekst));
}

void velgKlasseForesatte(Side& s) {
    s.klasse("cbVelgKlasse16");
    s.check("chkVisAlleSkolear", QStringLiteral("Vis elever fra alle skoleår"));
    s.gruppe("cbVelgGruppeForesatt");
    s.check("chkVisForesatt1", QStringLiteral("Vis foresatt1"), true);
    s.check("chkVisForesatt2", QStringLiteral("Vis foresatt2"), true);
    s.check("chkForesatteInaktiveForesatte", QStringLiteral("Vis inaktive foresatte"));
    s.check("chkForesattUtenElev", QStringLiteral("Vis foresatte med elev som har sluttet"));
}

QStringList foresattAdresser() {
    return {QStringLiteral("<Ikke ta med>"), QStringLiteral("Elev sin adr."),
            QStringLiteral("Foresatte sin adr."), QStringLiteral("Foresatte til [Elev]")};
}

void etikett(Side& s) {
    s.trinn("cbVelgKlasseTrinn5", QStringLiteral("Årstrinn:"), kAlle);
    s.klasse("cbVelgKlasse4");
    s.gruppe("cbVelgGruppe3");
    s.nummer("txtStartEtikett", QStringLiteral("Start med etikett nr."));
    s.sortering("cbVelgSortering6", QStringLiteral("Nr"), true);
    s.check("chkFjernPostadresse2", QStringLiteral("Fjern postadresse"));
    s.check("chkSnuNavn2", QStringLiteral("Snu navn"));
    s.check("chkKunFornavn", QStringLiteral("Kun fornavn"));
    s.edit("txtForTekst", QStringLiteral("Tekst før navn:"), {}, "lblTekstForNavn");
    s.edit("txtEtterTekst", QStringLiteral("Tekst etter navn:"), {}, "lblTekstEtterNavn");
    s.tekst("lblEtikettForhandsvisning", QStringLiteral("Forhåndsvisning"));
    s.tekst("lblEtikettEksempel", QStringLiteral("Ola Normann"));
}

void etikettForesatt(Side& s) {
    s.trinn("cbVelgKlasseTrinn6", QStringLiteral("Årstrinn:"), kAlle);
    s.klasse("cbVelgKlasse5");
    s.gruppe("cbVelgGruppe4");
    s.check("chkPostNr2", QStringLiteral("Sorter etter postnr"));
    s.nummer("txtStartEtikett2", QStringLiteral("Start med etikett nr."));
    s.combo("cbEtikettForesatt1Adresse", QStringLiteral("Foresatt1:"), foresattAdresser(),
            QStringLiteral("Elev sin adr."), "lblEtikettForesatt1Adresse");
    s.combo("cbEtikettForesatt2Adresse", QStringLiteral("Foresatt2:"), foresattAdresser(),
            QStringLiteral("<Ikke ta med>"), "lblEtikettForesatt2Adresse");
    s.check("chkEtikettForesatteInaktivForesatte", QStringLiteral("Vis inaktive foresatte"));
    // Kept for the component names; no report reads them.
    skjul(s.check("chkEtikettForesatteSammen",
                  QStringLiteral("Vis kun foresatt 1 hvis foresatte bor sammen")));
    skjul(s.check("chkEtikettForesatteGruppe", QStringLiteral("Ta med foresatte fra gruppe")));
}

void etikettPersonale(Side& s) {
    s.check("chkPostNr3", QStringLiteral("Sorter etter postnr"));
    s.nummer("txtStartEtikett3", QStringLiteral("Start med etikett nr."));
    s.check("chkSluttet", QStringLiteral("Sluttet personale"));
    s.check("chkFjernPostadresse", QStringLiteral("Fjern postadresse"));
    s.check("chkSnuNavn", QStringLiteral("Snu navn"));
    s.check("chkKunFornavn2", QStringLiteral("Kun fornavn"));
    s.gruppe("cbVelgGruppe8", QStringLiteral("Filter på gruppe:"));
}

void klasseEgendef(Side& s) {
    s.combo("cbKontaktlererNavn", QStringLiteral("Kontaktlærer:"), {}, {},
            "lblEgendefKontaktlerer");
    s.gruppe("cbVelgGruppe5");
    s.trinn("cbVelgKlasseTrinn8", QStringLiteral("Årstrinn:"), kAlle);
    s.klasse("cbVelgKlasse7");
    s.check("chkMinKlVisKL", QStringLiteral("Vis kontaktlærer(e)"), true);
    s.check("chkMinKlVisUvalgsinfo", QStringLiteral("Vis utvalgsinformasjon"), true);
    s.rad(new TEgendefRedigering, "EgendefRedigering");
}

void klasseEgenDef2(Side& s) {
    s.felt(new QListWidget, "lbFelt", QStringLiteral("Tilgjengelige felt:"), nullptr);
    skjul(s.rad(new QListWidget, "lbVerdier"));
    auto* grid = s.rad(new GridView, "DBG_Rapp58");
    s.felt(new QFontComboBox, "cbRapp58Skrift", QStringLiteral("Skrift:"), nullptr);
    s.knapp("btnLeggTilFelt", QStringLiteral("-->"));
    s.knapp("btnFjernFelt", QStringLiteral("<--"));
    s.check("chkRapp58Liggende", QStringLiteral("Liggende utskrift"));
    auto* verktoy = s.rad(new QToolBar, "tbRapp58");
    for (const char* hint : {"Fet", "Kursiv", "Understrek", "Ramme", "Skygge"})
        verktoy->addAction(QString::fromUtf8(hint))->setToolTip(QString::fromUtf8(hint));
    auto* meny = new QMenu(grid);
    meny->setObjectName(QStringLiteral("popRapp58"));
    for (const char* valg : {"Ny rad", "Fjern rad", "Hent mal", "Lagre mal", "Nullstill utvalg"})
        meny->addAction(QString::fromUtf8(valg));
    grid->setPopupMenu(meny);
}

void karakterutskrift(Side& s) {
    s.klasseOppslag("VelgKlasse7", QStringLiteral("Klasse:"));
    s.check("chkEnkeltElev3", QStringLiteral("Kun en elev"));
    s.elevOppslag("VelgElev3");
    s.edit("Dato2", QStringLiteral("NB! Sted og dato:"), {}, "lblStedDato");
    s.combo(
        "cbVisFodselsnr", QStringLiteral("Fødselsdato / fødselsnr:"),
        {QStringLiteral("<Ikke vis>"), QStringLiteral("Fødselsdato"), QStringLiteral("Fødselsnr")},
        QStringLiteral("Fødselsdato"));
    s.edit("txtEgenTittel", QStringLiteral("Egen tittel:"), {}, "lblEgenTittel");
    auto* fag = s.felt(new QListWidget, "lbFag", QStringLiteral("Fag:"), nullptr);
    fag->setSelectionMode(QAbstractItemView::MultiSelection);
    s.check("chkFraverH", QStringLiteral("Fravær høst"));
    s.check("chkFraverV", QStringLiteral("Fravær vår"));
    s.check("chkPermisjon", QStringLiteral("Fratrekk"));
    for (const auto& [navn, tekst, paa] :
         {std::tuple{"chkOrdenAtferd", "Orden/Atferd", true},
          std::tuple{"chkProsjekt", "Prosjekt", false},
          std::tuple{"chkMerknad2", "Utskrift Merkn.", true},
          std::tuple{"chkMerknad3", "Karakter Merkn.", true},
          std::tuple{"chkVisEksamen", "Vis eksamenskar.", true},
          std::tuple{"chkVisKarakter", "Karakterer", true},
          std::tuple{"chkTilvalgsfag", "Tilvalgsfag", true},
          std::tuple{"chkKontaktSluttet", "Kontaklærer, sluttet", false},
          std::tuple{"chkBunntekst", "Bunntekst", false}})
        s.check(navn, QString::fromUtf8(tekst), paa);
    s.rad(new QPlainTextEdit, "memoBunntekst");
    s.check("chkUnderskriftForesatt", QStringLiteral("Underskrift"), true)
        ->setToolTip(QStringLiteral("Velg om underskrift til foresatt skal være med..."));
    s.combo("cbUnderskrift", {}, {QStringLiteral("Foresatte"), QStringLiteral("Elev")},
            QStringLiteral("Foresatte"));
}

void karakterProtokoll(Side& s) {
    s.edit("txtDatert2", QStringLiteral("Datert:"));
    s.klasseOppslag("VelgKlasse6", QStringLiteral("Klasse:"));
    s.check("chkKarakterMerknad", QStringLiteral("Karaktermerknad (vedlegg)"), true);
    s.check("chkIkkeFraver", QStringLiteral("Tomme fraværsfelt"));
    skjul(s.combo("cmbProtokollTermin", {},
                  {QStringLiteral("< alle >"), QStringLiteral("Høst"), QStringLiteral("Vår")}));
}

void protokoll(Side& s) {
    s.edit("txtDatert", QStringLiteral("Datert:"));
    s.klasseOppslag("VelgKlasse3", QStringLiteral("Klasse:"));
}

void vitnemal(Side& s) {
    s.klasseOppslag("VelgKlasse", QStringLiteral("Klasse:"));
    s.check("chkEnkeltElev", QStringLiteral("Kun en elev"));
    s.elevOppslag("VelgElev");
    s.edit("Dato", QStringLiteral("NB! Sted og dato:"), {}, "lblStedOgDato");
    s.check("chkMidtstillKarakter", QStringLiteral("Midtstill karakterer"));
    s.check("chkDuplex", QStringLiteral("Tosidig utskrift"), true);
    s.check("chkSkjulVitnemalnummer",
            QStringLiteral("Skjul vitnemålsnummer (NB! skal ikke være avkrysset hvis "
                           "utskriften skal brukes som vitnemål!"));
}

void vitnemalLK06(Side& s) {
    s.klasseOppslag("VelgKlasse9", QStringLiteral("Klasse:"));
    s.check("chkEnkeltElev4", QStringLiteral("Kun en elev"));
    s.elevOppslag("VelgElev4");
    s.edit("Dato3", QStringLiteral("NB! Sted og dato:"));
    s.check("chkMalform3", QStringLiteral("Filtrer på målform"));
    s.combo("cbMalform", {},
            {QStringLiteral("<Ikke valgt>"), QStringLiteral("BM"), QStringLiteral("NN")},
            QStringLiteral("<Ikke valgt>"))
        ->setEnabled(false);
    s.check("chkFraverVitnemal", QStringLiteral("Vis fravær"), true);
    s.check("chkFraverVitnemal0809", QStringLiteral("Ta med fravær fra og med 2008-09"));
    s.check("chkVisKontaktlerer", QStringLiteral("Vis kontaktlærer"), true);
    s.check("chkKompetansebevis", QStringLiteral("Kompetansebevis voksne"));
    s.tekst("lblRetningslinjerVitnemal",
            QStringLiteral("(Se retningslinjer for føring av vitnemål på www.udir.no, "
                           "punkt 3.1)"));
    skjul(s.check("chkMidtstillKarakter2", QStringLiteral("Midtstill karakterer")));
}

void sensur(Side& s) {
    auto* klasse = s.radio("rbtnVelgKlasse", QStringLiteral("Klasse:"), true);
    s.klasseOppslag("VelgKlasse11");
    auto* gruppe = s.radio("rbtnVelgGruppe", QStringLiteral("Gruppe:"), false);
    s.gruppe("cbVelgGruppe6", {})->setEnabled(false);
    auto* valg = new QButtonGroup(s.side());
    valg->addButton(klasse);
    valg->addButton(gruppe);
    s.edit("txtSensurSkalMed", QStringLiteral("Aktuelle elever (liste med nr.):"), {},
           "lblSensurElever");
    s.edit("txtSensurFag", QStringLiteral("Fag:"));
    s.edit("txtSensurSensor1", QStringLiteral("Sensor:"));
    s.edit("txtSensurSensor2", QStringLiteral("Sensor2 (faglærer):"), {}, "lblSensor2");
    s.edit("txtDato", QStringLiteral("Eksamensdato:"));
    // Shown only to users with the exam right (SettUtvalgstilgang).
    skjul(
        s.check("chkDigitalEksamen", QStringLiteral("Digital eksamen (NB! Andre elev-/eks.nr.)")));
    skjul(s.check("chkKlassebokstav", QStringLiteral("Klassebokstav i nr."), true));
}

void pinkodeliste(Side& s) {
    s.tekst("lblPinkodeliste", QStringLiteral("Pinkodeliste for digital eksamen"));
    s.combo("cbVelgEksamen", QStringLiteral("Eksamen:"));
}

void mappevalg(Side& s, const char* mappe, const char* knapp, const char* etikett) {
    // The user's documents folder, as the grid export proposes: a run without choosing a
    // folder then writes somewhere that exists.
    s.edit(mappe, QStringLiteral("Fil skal legges i mappe:"),
           QDir::toNativeSeparators(Dokumentmappe()), etikett);
    s.knapp(knapp, QStringLiteral("Velg mappe"));
}

void tilFil(Side& s) {
    mappevalg(s, "txtMappe", "btnVelgMappe", "lblMappe");
    skjul(s.check("chkVigoInternational", QStringLiteral("VIGO International")));
}

void gsi(Side& s) {
    mappevalg(s, "txtGSIMappe", "btnGSIVelgMappe", nullptr);
    // Bound to the school list and offering no choice of its own: it names the list's current
    // row, the school (or "< alle >") the report takes.
    auto* skole = s.oppslag("dcmbGSIVelgSkole", QStringLiteral("Velg skole:"), s.data().skoler,
                            QStringLiteral("SkoleNavnNytt"));
    skole->visListensRad();
    skole->setEnabled(false);
}

using Sidebygger = void (*)(Side&);

const QVector<std::pair<const char*, Sidebygger>>& sider() {
    static const QVector<std::pair<const char*, Sidebygger>> s{
        {"IkkeValgt", ikkeValgt},
        {"Ingen", ingen},
        {"Klasseliste", klasseliste},
        {"Klasseliste2", klasseliste2},
        {"Klassetabell", klassetabell},
        {"GruppeTabell", gruppetabell},
        {"Personalliste", personalliste},
        {"Personaltabell", personaltabell},
        {"ElevData", elevData},
        {"ElevTall", elevTall},
        {"VelgGruppe", velgGruppe},
        {"Tilvalgsfag", tilvalgsfag},
        {"Fremmedsprak", fremmedsprak},
        {"Programfag", programfag},
        {"Valgfag", valgfag},
        {"VelgKlasse", velgKlasse},
        {"VelgKlasseTrinn", velgKlasseTrinn},
        {"VelgKlasseTrinnKlasse", velgKlasseTrinnKlasse},
        {"Fakturagrunnlag", fakturagrunnlag},
        {"VelgKlasseFag", velgKlasseFag},
        {"VelgKlasseSorter", velgKlasseSorter},
        {"VelgKlasseSorter1", velgKlasseSorter1},
        {"VelgKlasseSorter2", velgKlasseSorter2},
        {"VelgKlasseSorter3", velgKlasseSorter3},
        {"VelgKlasseForesatte", velgKlasseForesatte},
        {"Etikett", etikett},
        {"EtikettForesatt", etikettForesatt},
        {"EtikettPersonale", etikettPersonale},
        {"KlasseEgendef", klasseEgendef},
        {"KlasseEgenDef2", klasseEgenDef2},
        {"Karakterutskrift", karakterutskrift},
        {"KarakterProtokoll", karakterProtokoll},
        {"Protokoll", protokoll},
        {"Vitnemal", vitnemal},
        {"Vitnemal_LK06", vitnemalLK06},
        {"Sensur", sensur},
        {"Pinkodeliste", pinkodeliste},
        {"TilFil", tilFil},
        {"GSI", gsi},
    };
    return s;
}

} // namespace

void ByggUtvalgssider(QStackedWidget* notebook, const Utvalgsdata& data) {
    for (const auto& [navn, bygg] : sider()) {
        Side side(notebook, navn, data);
        bygg(side);
    }
}

QWidget* FinnUtvalgsside(QStackedWidget* notebook, const QString& navn) {
    for (int i = 0; i < notebook->count(); ++i) {
        QWidget* side = notebook->widget(i);
        if (side->objectName().compare(navn, Qt::CaseInsensitive) == 0)
            return side;
    }
    return nullptr;
}

void SettUtvalgstilgang(QStackedWidget* notebook, bool personale, bool eksamen) {
    if (auto* c = notebook->findChild<QCheckBox*>(QStringLiteral("chkPersonalPersonnr"))) {
        c->setEnabled(personale);
        if (!personale)
            c->setChecked(false);
    }
    if (auto* c = notebook->findChild<QCheckBox*>(QStringLiteral("chkDigitalEksamen"))) {
        c->setVisible(eksamen);
        if (!eksamen)
            c->setChecked(false);
    }
}

namespace {

// The caption of the label that names `w` on its page.
QString ledetekst(const QWidget* w) {
    for (const QLabel* l : w->parentWidget()->findChildren<QLabel*>())
        if (l->buddy() == w)
            return l->text();
    return w->objectName();
}

void lesKontroll(Utvalg::Bygger& u, const QWidget* w, Malform malform) {
    const QString navn = w->objectName();
    if (const auto* n = qobject_cast<const WholeNumberEdit*>(w)) {
        const std::optional<int> tall = n->number();
        // Read as the report starts, maybe from the preview, where the field is not in sight:
        // the message names it.
        if (!tall)
            throw DbError(notAWholeNumberIn(n->text(), ledetekst(n), malform),
                          DbError::Kind::Validation);
        u.tall(navn, *tall);
    } else if (const auto* o = qobject_cast<const TOppslagsboks*>(w))
        u.oppslag(navn, o->keyValue(), o->currentText());
    else if (const auto* c = qobject_cast<const QComboBox*>(w))
        u.valg(navn, c->currentIndex(), c->currentText(), c->currentData());
    else if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
        u.avkrysning(navn, b->isChecked());
    else if (const auto* e = qobject_cast<const QLineEdit*>(w))
        u.tekst(navn, e->text());
    else if (const auto* m = qobject_cast<const QPlainTextEdit*>(w))
        u.tekst(navn, m->toPlainText());
    else if (const auto* l = qobject_cast<const QListWidget*>(w)) {
        QVariantList ider;
        QStringList tekster;
        for (int i = 0; i < l->count(); ++i) {
            if (l->item(i)->isSelected()) {
                ider << l->item(i)->data(Qt::UserRole);
                tekster << l->item(i)->text();
            }
        }
        u.liste(navn, ider, tekster);
    }
}

} // namespace

// Controls a page's reports read from another page: the diplomas of the 2006 curriculum hide
// the diploma number by the box on the older diplomas' page.
const QList<QPair<const char*, const char*>> kFraAndreSider{
    {"Vitnemal_LK06", "chkSkjulVitnemalnummer"}};

QString Utvalgsnavn(const QWidget* side) {
    if (!side)
        return {};
    for (const char* slag :
         {R"(^VelgElev\d*$)", R"(^(cb)?VelgKlasse\d*$)", R"(^cbVelgGruppe\w*$)"}) {
        const QRegularExpression navn(QString::fromUtf8(slag));
        for (const QWidget* w : side->findChildren<QWidget*>(navn)) {
            const auto* c = qobject_cast<const QComboBox*>(w); // a lookup box is one too
            const QString tekst = c ? c->currentText().trimmed() : QString();
            if (w->isEnabled() && !tekst.isEmpty() && !tekst.startsWith(u'<'))
                return tekst;
        }
    }
    return {};
}

Utvalg LesUtvalg(const QWidget* side, const QString& skoleAr, const QString& termin,
                 Malform malform) {
    Utvalg::Bygger u(side ? side->objectName() : QString(), skoleAr, termin, malform);
    if (side) {
        for (const QWidget* w : side->findChildren<QWidget*>()) {
            // Qt's own parts (a combo's line edit, a spin box's edit) have no name or "qt_".
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
                lesKontroll(u, w, malform);
        }
        const QWidget* sider = side->parentWidget();
        for (const auto& [sidenavn, kontroll] : kFraAndreSider) {
            const QWidget* w = sider && side->objectName() == QString::fromUtf8(sidenavn)
                                   ? sider->findChild<QWidget*>(QString::fromUtf8(kontroll))
                                   : nullptr;
            if (w)
                lesKontroll(u, w, malform);
        }
    }
    return u.bygg();
}
