#include "TestElevKartotek.h"

#include "ElevkortFixtur.h"

#include "Motorfeil.h"
#include "TestDb.h"
#include "TestFRMGrunnlagsdata.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/Registrering.h"
#include "admin/grunnlagsdata/SideElever.h"
#include "admin/grunnlagsdata/SideKlasser.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Rettigheter.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Oppslag.h"
#include "core/shared/Oppslagslister.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridView.h"
#include "pupils/FRMElevKartotek.h"
#include "pupils/FRMOppslagPostNr.h"
#include "pupils/RegistrerOppslag.h"
#include "pupils/Registrering.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

SKOLE_TEST(TestElevKartotek);

using namespace ElevkortFixtur;

namespace {

// The user may choose guardians: the edit right and an open term.
void redigerbarForesatt() {
    BrukerTilgang.GrunnlagsdataRediger = true;
    TerminGodkjent = false;
}

// The class folder "1A/" in `tmp` with "Ola Nordmann.jpg" and "Eget.jpg", and "x.jpg" beside
// it; empty when it could not be made.
QString lagBildemappe(const QTemporaryDir& tmp) {
    const QString mappe = tmp.filePath(QStringLiteral("1A")) + u'/';
    QImage bilde(8, 10, QImage::Format_RGB32);
    bilde.fill(Qt::blue);
    const bool ok = QDir(tmp.path()).mkdir(QStringLiteral("1A")) &&
                    bilde.save(mappe + QStringLiteral("Ola Nordmann.jpg"), "PNG") &&
                    bilde.save(mappe + QStringLiteral("Eget.jpg"), "PNG") &&
                    bilde.save(tmp.filePath(QStringLiteral("x.jpg")), "PNG");
    return ok ? mappe : QString();
}

} // namespace

void TestElevKartotek::initTestCase() {
    RegistrerElever();
    RegistrerAdministrasjon();
    RegistrerElever();
}

void TestElevKartotek::vindu_data() {
    TestDb::addEngineRows();
}

// The logon makes the card; it stays on top, every way of closing hides it, and shown again it
// shows the list's current pupil.
void TestElevKartotek::vindu() {
    QFETCH_ENGINE(engine);
    Kort k(engine);
    QVERIFY(k.kort);
    QVERIFY(k.kort->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(k.kort->Sider->count(), 7);
    k.vis(k.nordmann);
    QVERIFY(k.kort->sqlElevKartotek.isOpen());
    QCOMPARE(k.kort->sqlElevKartotek.value(QStringLiteral("Id")), k.elevId(k.nordmann));
    QCOMPARE(k.kort->windowTitle(), QStringLiteral("Elevdata - Ola Nordmann"));
    QCOMPARE(k.kort->CB_Malform->currentText(), QStringLiteral("NN"));
    QCOMPARE(k.kort->CB_Kjonn->currentText(), QStringLiteral("Jente"));

    QTest::keyClick(k.kort, Qt::Key_F10);
    QVERIFY(!k.kort->isVisible());
    QVERIFY(!k.kort->sqlElevKartotek.isOpen());
    QCOMPARE(Skjema(QStringLiteral("FRM_ElevKartotek")), k.kort);

    // Shown again on another row: that pupil. The close button hides it too.
    k.vis(k.hansen);
    QCOMPARE(k.kort->sqlElevKartotek.value(QStringLiteral("Id")), k.elevId(k.hansen));
    k.kort->close();
    QVERIFY(!k.kort->isVisible());
    QCOMPARE(Skjema(QStringLiteral("FRM_ElevKartotek")), k.kort);

    // The base data's page change hides it; moving in the list while shown follows the row.
    k.vis(k.hansen);
    QVERIFY(k.liste().locate(QStringLiteral("Id"), k.nordmann));
    QCOMPARE(k.kort->sqlElevKartotek.value(QStringLiteral("Id")), k.elevId(k.nordmann));
    k.d.skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Rom);
    QVERIFY(!k.kort->isVisible());
}

void TestElevKartotek::tomListe_data() {
    TestDb::addEngineRows();
}

// A class without pupils: the card opens none of its datasets and is empty and read-only,
// though a pupil was shown before; what a person clicks there stores nothing and says nothing.
// Back on a pupil, the card writes again.
void TestElevKartotek::tomListe() {
    QFETCH_ENGINE(engine);
    Kort k(engine);
    Meldingssvar svar([](const Dialogs::Question&) { return int(mrYes); });
    redigerbarForesatt();
    k.vis(k.nordmann);
    k.kort->hide();
    const auto velgKlasse = [&](const QVariant& id) {
        k.d.skjema->klasser->sqlKlasse.locate(QStringLiteral("Id"), id);
        k.d.skjema->klasser->DBG_KlasselisteViewCellClick();
    };
    velgKlasse(k.b);
    QVERIFY(k.liste().isEmpty());
    k.kort->show();
    QVERIFY(!k.kort->sqlElevKartotek.isOpen());
    QVERIFY(!k.kort->sqlElevArKartotek.isOpen());
    QCOMPARE(k.kort->windowTitle(), QStringLiteral("Elevdata - "));
    QCOMPARE(k.kort->dtxtFornavn->text(), QString());
    QVERIFY(k.kort->dtxtFornavn->isReadOnly());
    QCOMPARE(k.kort->CB_Kjonn->currentIndex(), -1);
    QCOMPARE(k.kort->CB_Malform->currentIndex(), -1);

    const QStringList knapper{"chkSluttet", "btnTelefonKode", "Button1", "btnByttForesatt1"};
    for (const QString& navn : knapper) {
        auto* knapp = k.kort->findChild<QAbstractButton*>(navn);
        QVERIFY2(!knapp->isEnabled(), qPrintable(navn));
        QTest::mouseClick(knapp, Qt::LeftButton);
        // The handler as a click on an enabled control would run it: still nothing.
        if (knapp->isCheckable())
            knapp->setChecked(true);
        emit knapp->clicked(true);
    }
    QVERIFY(!k.kort->chkSluttet->isChecked());
    // The photo's menu opens at a right click with both entries off.
    QContextMenuEvent hoyreklikk(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 k.kort->pnlBilde->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(k.kort->pnlBilde, &hoyreklikk);
    auto* meny = k.kort->findChild<QMenu*>(QStringLiteral("popBilde"));
    QVERIFY(meny->isVisible());
    for (QAction* a : meny->actions()) {
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QTest::mouseClick(meny, Qt::LeftButton, {}, meny->actionGeometry(a).center());
    }
    meny->close();
    QCOMPARE(svar.tekster(), QStringList());
    QVERIFY(!k.kort->sqlElevKartotek.isOpen());

    velgKlasse(k.a);
    QVERIFY(k.kort->sqlElevKartotek.isOpen());
    for (const QString& navn : knapper)
        QVERIFY2(k.kort->findChild<QWidget*>(navn)->isEnabled(), qPrintable(navn));
    QVERIFY(k.kort->findChild<QAction*>(QStringLiteral("mnuBildeFil"))->isEnabled());
    QVERIFY(!k.kort->dtxtFornavn->isReadOnly());
    k.kort->hide();
}

void TestElevKartotek::fornavn_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<bool>("klasseside");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("classes page") << true;
        rad("another page") << false;
    });
}

// A first name typed on the card lands in Elev; the class list's row follows on any page (it
// holds the row, and its next save must not put the old name back).
void TestElevKartotek::fornavn() {
    QFETCH_ENGINE(engine);
    QFETCH(bool, klasseside);
    Kort k(engine);
    Meldingssvar svar;
    k.vis(k.nordmann);
    if (!klasseside)
        k.visFraSok(k.nordmann);
    k.skriv(k.kort->dtxtFornavn, QStringLiteral("Åse"));
    QCOMPARE(felt(k.db(), "Elev", "Fornavn", k.elevId(k.nordmann)).toString().trimmed(),
             QStringLiteral("Åse"));
    QCOMPARE(k.kort->windowTitle(), QStringLiteral("Elevdata - Åse Nordmann"));
    QVERIFY(k.liste().locate(QStringLiteral("Id"), k.nordmann));
    QCOMPARE(k.liste().text(QStringLiteral("Fornavn")), QStringLiteral("Åse"));
    k.liste().setValue(QStringLiteral("Nr"), 5);
    k.liste().post();
    QCOMPARE(felt(k.db(), "Elev", "Fornavn", k.elevId(k.nordmann)).toString().trimmed(),
             QStringLiteral("Åse"));
    QCOMPARE(svar.meldinger(), QStringList());
    k.kort->hide();
}

void TestElevKartotek::kjonnRegel_data() {
    QTest::addColumn<QString>("personNr");
    QTest::addColumn<QString>("kjonn");
    QTest::newRow("odd") << "01334"
                         << "G";
    QTest::newRow("even") << "01234"
                          << "J";
    QTest::newRow("zero") << "00034"
                          << "J";
    QTest::newRow("short") << "0123" << QString();
    QTest::newRow("letter") << "01x34" << QString();
    QTest::newRow("non-ASCII digit") << QStringLiteral("01٣34") << QString();
}

void TestElevKartotek::kjonnRegel() {
    QFETCH(QString, personNr);
    QFETCH(QString, kjonn);
    QCOMPARE(KjonnFraPersonNr(personNr).value_or(QString()), kjonn);
}

void TestElevKartotek::kjonn_data() {
    TestDb::addEngineRows();
}

// Through the card: a number that decides sets the gender, one that doesn't leaves it.
void TestElevKartotek::kjonn() {
    QFETCH_ENGINE(engine);
    Kort k(engine);
    Meldingssvar svar;
    k.vis(k.nordmann);
    const QVariant elev = k.elevId(k.nordmann);
    k.skriv(k.kort->dtxtPersonNr, QStringLiteral("01334"));
    QCOMPARE(felt(k.db(), "Elev", "Kjonn", elev).toString(), QStringLiteral("G"));
    QCOMPARE(k.kort->CB_Kjonn->currentText(), QStringLiteral("Gutt"));
    k.skriv(k.kort->dtxtPersonNr, QStringLiteral("01x34"));
    QCOMPARE(felt(k.db(), "Elev", "PersonNr", elev).toString().trimmed(), QStringLiteral("01x34"));
    QCOMPARE(felt(k.db(), "Elev", "Kjonn", elev).toString(), QStringLiteral("G"));
    k.kort->hide();
}

void TestElevKartotek::postnr_data() {
    TestDb::addEngineRows();
}

// The municipality follows the post number: cleared, unknown, one place, several (pick list).
void TestElevKartotek::postnr() {
    QFETCH_ENGINE(engine);
    Kort k(engine);
    const Dataset& steder = DM_Skjema->sqlPoststed;
    QVERIFY(!const_cast<Dataset&>(steder).locate(QStringLiteral("Postnr"), QStringLiteral("0009")));
    QString valgtKommune;
    QStringList dialoger;
    Meldingssvar svar([&](const Dialogs::Question& q) {
        if (q.kind != u"dialog")
            return 1;
        dialoger << q.text;
        TFRM_OppslagPostNrSted& liste = *FRM_OppslagPostNrSted;
        liste.sql.last();
        valgtKommune = liste.sql.text(QStringLiteral("KommuneNr"));
        liste.btnOK->click();
        return liste.result();
    });
    k.vis(k.nordmann);
    const QVariant elev = k.elevId(k.nordmann);
    const auto kommune = [&] { return felt(k.db(), "Elev", "KommuneNr", elev).toString(); };

    k.skriv(k.kort->dtxtPostNr, QStringLiteral("0150"));
    QVERIFY(const_cast<Dataset&>(steder).locate(QStringLiteral("Postnr"), QStringLiteral("0150")));
    QCOMPARE(kommune(), steder.text(QStringLiteral("KommuneNr")));
    QVERIFY(!kommune().isEmpty());
    QCOMPARE(dialoger, QStringList());

    k.skriv(k.kort->dtxtPostNr, QString());
    QCOMPARE(kommune(), QString());

    k.skriv(k.kort->dtxtPostNr, QStringLiteral("0150"));
    k.skriv(k.kort->dtxtPostNr, QStringLiteral("0009"));
    QCOMPARE(kommune(), QString());

    k.skriv(k.kort->dtxtPostNr, QStringLiteral("15"));
    QCOMPARE(dialoger, QStringList{"FRM_OppslagPostNrSted"});
    QVERIFY(!valgtKommune.isEmpty());
    QCOMPARE(kommune(), valgtKommune);
    k.kort->hide();
    FrigiOppslag();
}

void TestElevKartotek::listeForanKortet_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("liste");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("Velg foresatt ..") << "FRM_OppslagForesatt";
        rad("Landskode") << "FRM_OppslagRetningsnummer";
        rad("post number of several places") << "FRM_OppslagPostNrSted";
    });
}

// A pick list belongs to the window that is up when it opens: used from the main window, to
// that; then used from the card, which stays on top, to the card, so that it opens in front
// of it and not hidden under it.
void TestElevKartotek::listeForanKortet() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, liste);
    Kort k(engine);
    QList<QWidget*> eiere;
    Meldingssvar svar([&](const Dialogs::Question& q) {
        if (q.kind != u"dialog" || !q.dialog)
            return int(mrOk);
        eiere << (q.dialog->parentWidget() ? q.dialog->parentWidget()->window() : nullptr);
        if (q.text != liste)
            return int(QDialog::Rejected);
        q.dialog->findChild<QPushButton*>(QStringLiteral("btnAvbryt"))->click();
        return q.dialog->result();
    });
    const auto aktiver = [](QWidget* vindu) {
        vindu->show();
        vindu->activateWindow();
        return QTest::qWaitForWindowActive(vindu);
    };
    QVERIFY(aktiver(k.d.hoved));
    if (liste == u"FRM_OppslagForesatt")
        VisOppslagForesatt(QString());
    else if (liste == u"FRM_OppslagRetningsnummer")
        VisOppslagRetningsnummer(DM_Skjema->TSkole, QStringLiteral("Telefon"));
    else
        FinnPoststed(QStringLiteral("15"));
    QCOMPARE(svar.dialoger(), QStringList{liste});
    QCOMPARE(eiere, QList<QWidget*>{k.d.hoved});

    redigerbarForesatt();
    k.vis(k.nordmann);
    QVERIFY(aktiver(k.kort));
    if (liste == u"FRM_OppslagForesatt") {
        k.kort->Sider->setCurrentIndex(TFRM_ElevKartotek::F1);
        QTest::mouseClick(k.kort->findChild<QPushButton*>(QStringLiteral("btnByttForesatt1")),
                          Qt::LeftButton);
    } else if (liste == u"FRM_OppslagRetningsnummer") {
        QTest::mouseClick(k.kort->findChild<QPushButton*>(QStringLiteral("btnTelefonKode")),
                          Qt::LeftButton);
    } else {
        k.kort->dtxtPostNr->setFocus();
        k.kort->dtxtPostNr->selectAll();
        QTest::keyClicks(k.kort->dtxtPostNr, QStringLiteral("15"));
        QTest::keyClick(k.kort->dtxtPostNr, Qt::Key_Tab);
    }
    QCOMPARE(svar.dialoger(), QStringList({liste, liste}));
    QCOMPARE(eiere.constLast(), k.kort);
    QCOMPARE(svar.meldinger(), QStringList());
    k.kort->hide();
    FrigiOppslag();
}

void TestElevKartotek::kommunenavn_data() {
    TestDb::addEngineRows();
}

// The post number's municipality shows its name from the register; a number the register
// lacks leaves the name empty, and its box says why in the user's written form.
void TestElevKartotek::kommunenavn() {
    QFETCH_ENGINE(engine);
    Kort k(engine);
    k.vis(k.nordmann);
    DbEdit* navn = k.kort->dtxtKommune;
    k.skriv(k.kort->dtxtPostNr, QStringLiteral("0150"));
    QCOMPARE(k.kort->dtxtKommuneNr->text(), QStringLiteral("0301"));
    QCOMPARE(navn->text(), QStringLiteral("Oslo"));
    QCOMPARE(navn->toolTip(), QString());
    QCOMPARE(navn->placeholderText(), QString());

    // A post number the register lacks says so in the place box. Letters are no post number:
    // the municipality stays as it was; a number the register lacks has none.
    k.kort->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(k.kort));
    DbEdit* sted = k.kort->dtxtPoststed;
    for (const auto& [postNr, kommuneNr] :
         {std::pair{"abcd", "0301"}, std::pair{"9999", ""}, std::pair{"0150", "0301"}}) {
        k.kort->dtxtPostNr->setFocus();
        k.kort->dtxtPostNr->selectAll();
        QTest::keyClicks(k.kort->dtxtPostNr, QString::fromUtf8(postNr));
        QTest::keyClick(k.kort->dtxtPostNr, Qt::Key_Tab);
        QCOMPARE(felt(k.db(), "Elev", "PostNr", k.elevId(k.nordmann)).toString(),
                 QString::fromUtf8(postNr));
        QCOMPARE(k.kort->dtxtKommuneNr->text(), QString::fromUtf8(kommuneNr));
        const bool ukjent = QString::fromUtf8(postNr) != u"0150";
        QCOMPARE(sted->placeholderText(), ukjent ? QStringLiteral("(ukjent)") : QString());
        QCOMPARE(sted->toolTip(),
                 ukjent ? QStringLiteral("Postnummer %1 finnes ikke i postnummerregisteret.")
                              .arg(QString::fromUtf8(postNr))
                        : QString());
    }

    k.skriv(k.kort->dtxtKommuneNr, QStringLiteral("9999"));
    QCOMPARE(navn->text(), QString());
    QCOMPARE(navn->toolTip(),
             QStringLiteral("Kommunenummer 9999 finnes ikke i kommuneregisteret."));
    QCOMPARE(navn->placeholderText(), QStringLiteral("(ukjent)"));
    k.kort->SettSprak(Malform::Nynorsk);
    QCOMPARE(navn->toolTip(),
             QStringLiteral("Kommunenummer 9999 finst ikkje i kommuneregisteret."));
    QCOMPARE(navn->placeholderText(), QStringLiteral("(ukjend)"));

    k.skriv(k.kort->dtxtKommuneNr, QString());
    QCOMPARE(navn->toolTip(), QString());
    QCOMPARE(navn->placeholderText(), QString());
    k.kort->SettSprak(Malform::Bokmal);
    k.kort->hide();
}

// Nynorsk switches the captions of the table; every row of it finds its control; a
// kindergarten calls the after-school page "Barnehage".
void TestElevKartotek::sprak() {
    Kort k(ServerKind::Local);
    const auto etikett = [&](const char* navn) {
        return k.kort->findChild<QLabel*>(QString::fromUtf8(navn))->text();
    };
    k.kort->SettSprak(Malform::Nynorsk);
    QCOMPARE(etikett("lblFornavn"), QStringLiteral("Fornamn:"));
    QCOMPARE(etikett("lblFodt"), QStringLiteral("Fødd:"));
    QCOMPARE(k.kort->Sider->tabText(TFRM_ElevKartotek::F1), QStringLiteral("Føresett 1"));
    QCOMPARE(k.kort->Sider->tabText(TFRM_ElevKartotek::Opplysninger),
             QStringLiteral("Ekstra opplysingar"));
    QCOMPARE(k.kort->chkSluttet->text(), QStringLiteral("Slutta"));
    k.kort->SettSprak(Malform::Bokmal);
    QCOMPARE(etikett("lblFornavn"), QStringLiteral("Fornavn:"));
    QCOMPARE(k.kort->Sider->tabText(TFRM_ElevKartotek::SFO), QStringLiteral("SFO"));
    const QString var = AktivSkoleType;
    AktivSkoleType = QStringLiteral("BA");
    k.kort->SettSkoletype();
    QCOMPARE(k.kort->Sider->tabText(TFRM_ElevKartotek::SFO), QStringLiteral("Barnehage"));
    AktivSkoleType = var;
    k.kort->SettSkoletype();
}

void TestElevKartotek::sluttet_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<bool>("klasseside");
    QTest::addColumn<int>("svar");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        for (const bool klasser : {true, false})
            for (const int svar : {int(mrYes), int(mrNo)})
                rad(qPrintable(QStringLiteral("%1, %2").arg(klasser ? "classes" : "search",
                                                            svar == mrYes ? "ja" : "nei")))
                    << klasser << svar;
    });
}

// "Sluttet" asks first; No puts the box back and stores nothing; Yes stores it through the
// class list or, from another page, into the pupil year.
void TestElevKartotek::sluttet() {
    QFETCH_ENGINE(engine);
    QFETCH(bool, klasseside);
    QFETCH(int, svar);
    Kort k(engine);
    Meldingssvar svarer([svar](const Dialogs::Question&) { return svar; });
    k.vis(k.nordmann);
    if (!klasseside)
        k.visFraSok(k.nordmann);
    QVERIFY(!k.kort->chkSluttet->isChecked());
    k.kort->chkSluttet->click();
    QCOMPARE(svarer.meldinger(), QStringList{"Vil du endre status på eleven for dette skoleåret?"});
    QCOMPARE(svarer.stilt().first().caption, QStringLiteral("Endre status på elev"));
    QCOMPARE(k.kort->chkSluttet->isChecked(), svar == mrYes);
    QCOMPARE(felt(k.db(), "ElevAr", "Sluttet", k.nordmann).toBool(), svar == mrYes);
    k.kort->hide();
}

namespace {

// One step of the user: "CB_Kjonn=Gutt" chooses in a list of the card, "chkIkkeOff" ticks a box
// of the card, "dtxtPostNr=0150" types into a field of the card and leaves it, and
// "liste.Etternavn=Nordby" types into the class list's row and stores it.
void gjor(Kort& k, const QString& steg) {
    const QString navn = steg.section(u'=', 0, 0);
    const QString verdi = steg.section(u'=', 1);
    if (navn.startsWith(QStringLiteral("liste."))) {
        QVERIFY(k.liste().locate(QStringLiteral("Id"), k.nordmann));
        k.liste().setText(navn.mid(6), verdi);
        k.liste().post();
        return;
    }
    QWidget* w = k.kort->findChild<QWidget*>(navn);
    QVERIFY2(w, qPrintable(navn));
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        cb->setCurrentIndex(cb->findText(verdi));
        emit cb->activated(cb->currentIndex());
    } else if (auto* boks = qobject_cast<QCheckBox*>(w)) {
        boks->click();
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        memo->setFocus();
        memo->setPlainText(verdi);
        k.kort->FeltExit(memo);
    } else {
        k.skriv(qobject_cast<QLineEdit*>(w), verdi);
    }
}

// A field of the list as text: flags as "1"/"0", dates as yyyy-mm-dd, texts trimmed, no value
// (whatever type the driver gives it) as "".
QString somTekst(const QVariant& v, bool flagg) {
    if (flagg)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString().trimmed();
}

} // namespace

// One workstation alone never conflicts with itself: whatever the card or the class list
// stores, the other one's copy follows, in any order of the fields. At the end the database,
// the list's row and the card agree on every field the list shows.
void TestElevKartotek::selvkonflikt_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QStringList>("steg");
    QTest::addColumn<QStringList>("lagret");
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        row("gender, address, written form, then an even number")
            << QStringList{"CB_Kjonn=Gutt",        "dmemAdresse=Storgata 1", "dtxtPostNr=0150",
                           "dtxtTelefon=22334455", "dtxtEpost=ola@skole.no", "CB_Malform=BM",
                           "dtxtPersonNr=01234"}
            << QStringList{"Kjonn=J", "PersonNr=01234", "Malform=BM"};
        row("gender, written form, then an odd number")
            << QStringList{"CB_Kjonn=Gutt", "CB_Malform=BM", "dtxtPersonNr=01334"}
            << QStringList{"Kjonn=G", "PersonNr=01334", "Malform=BM"};
        row("number first, then gender and written form")
            << QStringList{"dtxtPersonNr=01234", "CB_Kjonn=Gutt", "CB_Malform=BM",
                           "dtxtFornavn=Åse"}
            << QStringList{"Kjonn=G", "Fornavn=Åse", "Malform=BM"};
        row("boxes and gender on the card, then a name on the card")
            << QStringList{"CB_Kjonn=Gutt", "chkIkkeOff", "chkForesatteSkilt", "dtxtFornavn=Åse"}
            << QStringList{"Kjonn=G", "IkkeOffentlig=1", "ForesatteSkilt=1", "Fornavn=Åse"};
        row("a name in the list, then on the card")
            << QStringList{"liste.Etternavn=Nordby", "dtxtEtternavn=Berg", "liste.Nr=5"}
            << QStringList{"Etternavn=Berg", "Nr=5"};
        row("a number in the list, then gender and number on the card")
            << QStringList{"liste.PersonNr=01334", "CB_Kjonn=Jente", "dtxtPersonNr=01234"}
            << QStringList{"Kjonn=J", "PersonNr=01234"};
        row("the place size in the list, then on the card")
            << QStringList{"liste.SFOPlasstørrelse=50", "dtxtSFOPlass=80", "liste.Fornavn=Per"}
            << QStringList{"SFOPlasstørrelse=80", "Fornavn=Per"};
    });
}

void TestElevKartotek::selvkonflikt() {
    QFETCH_ENGINE(engine);
    QFETCH(QStringList, steg);
    QFETCH(QStringList, lagret);
    Kort k(engine);
    Meldingssvar svar;
    k.vis(k.nordmann);
    const QVariant elev = k.elevId(k.nordmann);
    for (const QString& s : steg) {
        gjor(k, s);
        QCOMPARE(svar.meldinger(), QStringList());
    }
    // Each field the list shows, with its table and the card's dataset that holds it.
    struct Felt {
        const char* navn;
        bool elevAr;
        bool flagg;
    };
    const Felt felter[] = {{"Etternavn", false, false},      {"Fornavn", false, false},
                           {"PersonNr", false, false},       {"Kjonn", false, false},
                           {"IkkeOffentlig", false, true},   {"ForesatteSkilt", false, true},
                           {"Malform", true, false},         {"Nr", true, false},
                           {"SFOPlasstørrelse", true, false}};
    QVERIFY(k.liste().locate(QStringLiteral("Id"), k.nordmann));
    for (const Felt& f : felter) {
        const QString navn = QString::fromUtf8(f.navn);
        const QString i_basen = somTekst(felt(k.db(), f.elevAr ? "ElevAr" : "Elev", f.navn,
                                              f.elevAr ? QVariant(k.nordmann) : elev),
                                         f.flagg);
        for (const QString& l : lagret)
            if (l.section(u'=', 0, 0) == navn)
                QCOMPARE(i_basen, l.section(u'=', 1));
        QCOMPARE(somTekst(k.liste().value(navn), f.flagg), i_basen);
        const Dataset& kortet = f.elevAr ? k.kort->sqlElevArKartotek : k.kort->sqlElevKartotek;
        if (kortet.hasField(navn))
            QCOMPARE(somTekst(kortet.value(navn), f.flagg), i_basen);
    }
    k.kort->hide();
}

void TestElevKartotek::kombobokser_data() {
    TestDb::addEngineRows();
}

// "Jente" stores J, Delete on the closed list stores an empty gender; the written form goes
// into the pupil year, Delete empties it.
void TestElevKartotek::kombobokser() {
    QFETCH_ENGINE(engine);
    Kort k(engine);
    Meldingssvar svar;
    k.vis(k.nordmann);
    const QVariant elev = k.elevId(k.nordmann);
    const auto velg = [](QComboBox* cb, const QString& tekst) {
        cb->setCurrentIndex(cb->findText(tekst));
        emit cb->activated(cb->currentIndex());
    };
    velg(k.kort->CB_Kjonn, QStringLiteral("Gutt"));
    QCOMPARE(felt(k.db(), "Elev", "Kjonn", elev).toString(), QStringLiteral("G"));
    velg(k.kort->CB_Kjonn, QStringLiteral("Jente"));
    QCOMPARE(felt(k.db(), "Elev", "Kjonn", elev).toString(), QStringLiteral("J"));
    QTest::keyClick(k.kort->CB_Kjonn, Qt::Key_Delete);
    QCOMPARE(felt(k.db(), "Elev", "Kjonn", elev).toString().trimmed(), QString());
    QCOMPARE(k.kort->CB_Kjonn->currentIndex(), -1);

    velg(k.kort->CB_Malform, QStringLiteral("BM"));
    QCOMPARE(felt(k.db(), "ElevAr", "Malform", k.nordmann).toString(), QStringLiteral("BM"));
    QTest::keyClick(k.kort->CB_Malform, Qt::Key_Delete);
    QCOMPARE(felt(k.db(), "ElevAr", "Malform", k.nordmann).toString().trimmed(), QString());
    QCOMPARE(svar.meldinger(), QStringList());
    k.kort->hide();
}

// A free field has no exit handler of its own: closing the card saves what was typed.
void TestElevKartotek::friTekstVedLukking() {
    Kort k(ServerKind::Local);
    k.vis(k.nordmann);
    auto* fri = k.kort->findChild<QLineEdit*>(QStringLiteral("dtxtFriTekst1"));
    QVERIFY(fri);
    fri->setFocus();
    fri->setText(QStringLiteral("Allergi"));
    k.kort->close();
    QVERIFY(!k.kort->isVisible());
    QCOMPARE(felt(k.db(), "Elev", "FriTekst1", k.elevId(k.nordmann)).toString().trimmed(),
             QStringLiteral("Allergi"));
}

// Read-only colours exactly the card's list of fields and locks the datasets; switched back,
// the colour goes.
void TestElevKartotek::lesemodus() {
    Kort k(ServerKind::Local);
    k.vis(k.nordmann);
    const SkrivebeskyttListe& liste = SkrivebeskyttListeFor(QStringLiteral("FRM_ElevKartotek"));
    QHash<QLineEdit*, QColor> for_;
    for (QLineEdit* e : k.kort->findChildren<QLineEdit*>())
        if (!e->objectName().isEmpty() && !e->isReadOnly()) // look-ups are read-only anyway
            for_.insert(e, e->palette().color(QPalette::Base));
    const QColor normal = k.kort->dtxtFornavn->palette().color(QPalette::Base);
    const QList<QAction*> bildemeny =
        k.kort->findChild<QMenu*>(QStringLiteral("popBilde"))->actions();
    k.kort->SettLesemodus(true);
    QVERIFY(k.kort->sqlElevKartotek.isReadOnly());
    QVERIFY(k.kort->sqlElevArKartotek.isReadOnly());
    for (QAction* a : bildemeny)
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    int funnet = 0;
    for (auto it = for_.cbegin(); it != for_.cend(); ++it) {
        const bool farget = it.key()->palette().color(QPalette::Base) != it.value();
        QVERIFY2(farget == liste.felt.contains(it.key()->objectName()),
                 qPrintable(it.key()->objectName()));
        funnet += farget;
    }
    QVERIFY(funnet >= 10);
    QVERIFY(k.kort->dtxtFornavn->isReadOnly());
    k.kort->SettLesemodus(false);
    for (QAction* a : bildemeny)
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    QCOMPARE(k.kort->dtxtFornavn->palette().color(QPalette::Base), normal);
    QVERIFY(!k.kort->dtxtFornavn->isReadOnly());
    QVERIFY(k.kort->findChild<QLineEdit*>(QStringLiteral("dtxtKommune"))->isReadOnly());
    k.kort->hide();
}

// The switch with the card open first stores what was typed, then leaves no bound control of
// any page editable and no button that writes enabled.
void TestElevKartotek::lesemodusMensKortetErApent() {
    Kort k(ServerKind::Local);
    Meldingssvar svar;
    k.vis(k.nordmann);
    k.kort->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(k.kort));
    auto* intern = k.kort->findChild<QLineEdit*>(QStringLiteral("dtxtInternId"));
    intern->setFocus();
    intern->setText(QStringLiteral("A-17"));
    {
        // The main window's switch, which the guardian pages follow.
        auto* rediger = k.d.hoved->findChild<QToolButton*>(QStringLiteral("btnRediger"));
        const QSignalBlocker stille(rediger);
        rediger->setChecked(true);
    }
    k.kort->SettLesemodus(true);
    QCOMPARE(felt(k.db(), "Elev", "InternID", k.elevId(k.nordmann)).toString(),
             QStringLiteral("A-17"));
    const QList<DataLink*> lenker = k.kort->findChildren<DataLink*>();
    QVERIFY(lenker.size() > 40);
    for (DataLink* l : lenker) {
        auto* w = qobject_cast<QWidget*>(l->parent());
        const QString navn = w->objectName();
        QVERIFY2(l->isReadOnly(), qPrintable(navn));
        if (auto* e = qobject_cast<QLineEdit*>(w))
            QVERIFY2(e->isReadOnly(), qPrintable(navn));
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            QVERIFY2(m->isReadOnly(), qPrintable(navn));
        else if (!qobject_cast<QLabel*>(w))
            QVERIFY2(!w->isEnabled(), qPrintable(navn));
    }
    for (const char* navn : {"btnTelefonKode", "Button1", "CB_Kjonn", "CB_Malform", "chkSluttet"})
        QVERIFY2(!k.kort->findChild<QWidget*>(QString::fromUtf8(navn))->isEnabled(), navn);
    QCOMPARE(svar.meldinger(), QStringList());
    k.kort->hide();
}

void TestElevKartotek::feilEnderIkkeKortet_data() {
    QTest::addColumn<QString>("kontroll");
    QTest::newRow("Landskode") << "btnTelefonKode";
    QTest::newRow("Målform") << "CB_Malform";
    QTest::newRow("Sluttet") << "chkSluttet";
}

// A store that the data layer refuses (here: the read-only card and list) is told; the card
// stays open and shows what is stored.
void TestElevKartotek::feilEnderIkkeKortet() {
    QFETCH(QString, kontroll);
    Kort k(ServerKind::Local);
    Meldingssvar svar([](const Dialogs::Question&) { return int(mrYes); });
    const auto forrigeOppslag = Oppslag().Retningsnummer;
    Oppslag().Retningsnummer = [] { ValgtRetningsnummer = QStringLiteral("+46"); };
    k.vis(k.nordmann);
    k.kort->SettLesemodus(true);
    k.liste().setReadOnly(true);
    // The handler as a click on an enabled control would run it.
    QWidget* w = k.kort->findChild<QWidget*>(kontroll);
    if (auto* knapp = qobject_cast<QAbstractButton*>(w)) {
        emit knapp->clicked(!knapp->isChecked());
        if (knapp->isCheckable())
            QVERIFY(!knapp->isChecked());
    } else {
        auto* cb = qobject_cast<QComboBox*>(w);
        cb->setCurrentIndex(cb->findText(QStringLiteral("BM")));
        emit cb->activated(cb->currentIndex());
        QCOMPARE(cb->currentText(), QStringLiteral("NN"));
    }
    Oppslag().Retningsnummer = forrigeOppslag;
    QVERIFY(svar.meldinger().contains(QStringLiteral("Dataene kan ikke endres her.")));
    QVERIFY(k.kort->isVisible());
    QCOMPARE(felt(k.db(), "ElevAr", "Malform", k.nordmann).toString(), QStringLiteral("NN"));
    QCOMPARE(felt(k.db(), "ElevAr", "Sluttet", k.nordmann).toBool(), false);
    k.liste().setReadOnly(false);
    k.kort->hide();
}

// An address longer than its column is refused at close: told, and the card stays open on the
// field. Put right, the next close stores it; a refusal while the base data hides the card is
// told and the edit goes.
void TestElevKartotek::lukkEtterAvvistLagring() {
    Kort k(ServerKind::Local);
    Meldingssvar svar;
    k.vis(k.nordmann);
    k.kort->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(k.kort));
    auto* adresse = k.kort->findChild<DbMemo*>(QStringLiteral("dmemAdresse"));
    // Typed into the field, which still has the focus when the card is closed.
    const auto skriv = [&](const QString& tekst) {
        adresse->setFocus();
        adresse->setPlainText(tekst);
    };
    skriv(QString(101, u'x'));
    k.kort->close();
    QCOMPARE(svar.meldinger().size(), 1);
    QVERIFY(k.kort->isVisible());
    QCOMPARE(k.kort->focusWidget(), static_cast<QWidget*>(adresse));
    skriv(QStringLiteral("Storgata 1"));
    k.kort->close();
    QVERIFY(!k.kort->isVisible());
    QCOMPARE(svar.meldinger().size(), 1);
    QCOMPARE(felt(k.db(), "Elev", "Adresse", k.elevId(k.nordmann)).toString(),
             QStringLiteral("Storgata 1"));

    k.vis(k.nordmann);
    skriv(QString(101, u'y'));
    k.kort->hide();
    QCOMPARE(svar.meldinger().size(), 2);
    QVERIFY(!k.kort->sqlElevKartotek.isOpen());
    QCOMPARE(felt(k.db(), "Elev", "Adresse", k.elevId(k.nordmann)).toString(),
             QStringLiteral("Storgata 1"));
}

// A refused e-mail address shows the two-line message and keeps the stored one; the user stays
// in the field with the typed address selected, and the next keys mend it there.
void TestElevKartotek::epost() {
    Kort k(ServerKind::Local);
    Meldingssvar svar;
    k.vis(k.nordmann);
    auto* epost = k.kort->findChild<QLineEdit*>(QStringLiteral("dtxtEpost"));
    k.skriv(epost, QStringLiteral("ola@skole.no"));
    k.kort->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(k.kort));
    epost->setFocus();
    QTest::keyClick(epost, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(epost, QStringLiteral("ola@@skole"));
    QTest::keyClick(epost, Qt::Key_Tab);
    QCOMPARE(svar.meldinger(),
             QStringList{"ola@@skole: Ugyldig epostadresse!\nDet kan være skjulte tegn i "
                         "epostadressen. Prøv å slett den og skriv den inn på nytt."});
    QCOMPARE(svar.ikoner(), QList<int>{mbStopp});
    QCOMPARE(felt(k.db(), "Elev", "Epost", k.elevId(k.nordmann)).toString().trimmed(),
             QStringLiteral("ola@skole.no"));
    QTRY_VERIFY(epost->hasFocus());
    QCOMPARE(epost->text(), QStringLiteral("ola@@skole"));
    QCOMPARE(epost->selectedText(), epost->text());
    QTest::keyClicks(epost, QStringLiteral("kari@skole.no"));
    QTest::keyClick(epost, Qt::Key_Tab);
    QCOMPARE(felt(k.db(), "Elev", "Epost", k.elevId(k.nordmann)).toString().trimmed(),
             QStringLiteral("kari@skole.no"));
    QCOMPARE(svar.meldinger().size(), 1);
    k.kort->hide();
}

// An impossible date says "Ugyldig dato!" once, also when the card closes with it still shown;
// the stored date stays.
void TestElevKartotek::ugyldigDato() {
    Kort k(ServerKind::Local);
    Meldingssvar svar;
    k.vis(k.nordmann);
    k.skriv(k.kort->dtxtFodt, QStringLiteral("1.2.2004"));
    QCOMPARE(felt(k.db(), "Elev", "Født", k.elevId(k.nordmann)).toDate(), QDate(2004, 2, 1));
    QCOMPARE(svar.meldinger(), QStringList());
    k.skriv(k.kort->dtxtFodt, QStringLiteral("31.02.2020"));
    QCOMPARE(svar.meldinger(), QStringList{"Ugyldig dato!"});
    QCOMPARE(felt(k.db(), "Elev", "Født", k.elevId(k.nordmann)).toDate(), QDate(2004, 2, 1));
    QCOMPARE(k.kort->dtxtFodt->text(), QStringLiteral("31.02.2020"));
    k.kort->hide();
    QCOMPARE(felt(k.db(), "Elev", "Født", k.elevId(k.nordmann)).toDate(), QDate(2004, 2, 1));
}

// The server ends the connection under a typed e-mail address: the user is told that it was
// not stored, and it is not stored behind that message either (the message box takes the
// focus from the card); the next exit from the field stores what is still shown.
void TestElevKartotek::forbindelsenBrutt_data() {
    QTest::addColumn<QString>("lagret");
    QTest::newRow("empty field") << QString();
    QTest::newRow("filled field") << QStringLiteral("ola@skole.no");
}

void TestElevKartotek::forbindelsenBrutt() {
    QFETCH(QString, lagret);
    REQUIRE_ENGINE(ServerKind::Remote);
    Kort k(ServerKind::Remote);
    k.vis(k.nordmann);
    k.kort->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(k.kort));
    auto* epost = k.kort->findChild<QLineEdit*>(QStringLiteral("dtxtEpost"));
    const QVariant id = k.elevId(k.nordmann);
    if (!lagret.isEmpty())
        k.skriv(epost, lagret);
    QStringList meldinger, bakMeldingen;
    // The main window's way of telling a refused store: a modal message box over the card.
    DataWidgets::setErrorHandler([&](const QString& melding) {
        meldinger << melding;
        QDialog boks(k.kort);
        boks.setModal(true);
        boks.show();
        if (QTest::qWaitForWindowActive(&boks))
            bakMeldingen << felt(k.db(), "Elev", "Epost", id).toString().trimmed();
    });
    epost->setFocus();
    QTest::keyClick(epost, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(epost, QStringLiteral("ny@skole.no"));
    {
        // The program's own connection ends once the save has begun, before it writes (a
        // connection lost while idle is taken up again at the save's first statement).
        const Motorfeil::EtterSetning kutt(QStringLiteral("BEGIN"),
                                           [] { Motorfeil::kuttForbindelsen(DM_Skjema->dbData); });
        QTest::keyClick(epost, Qt::Key_Tab);
    }
    QCOMPARE(meldinger.size(), 1);
    QVERIFY2(meldinger.constFirst().contains(QStringLiteral("ble ikke lagret")),
             qPrintable(meldinger.constFirst()));
    QCOMPARE(bakMeldingen, QStringList{lagret});
    QCOMPARE(felt(k.db(), "Elev", "Epost", id).toString().trimmed(), lagret);
    QCOMPARE(epost->text(), QStringLiteral("ny@skole.no"));

    epost->setFocus();
    QTest::keyClick(epost, Qt::Key_Tab);
    DataWidgets::setErrorHandler({});
    QCOMPARE(meldinger.size(), 1);
    QCOMPARE(felt(k.db(), "Elev", "Epost", id).toString(), QStringLiteral("ny@skole.no"));
    k.kort->hide();
}

void TestElevKartotek::tabIMemo_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("kolonne");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("Adresse") << int(TFRM_ElevKartotek::Elev) << "dmemAdresse"
                       << "Adresse";
        rad("Merknad") << int(TFRM_ElevKartotek::Elev) << "dmemMerknad"
                       << "Merknad";
        rad("TidlSkoler") << int(TFRM_ElevKartotek::Opplysninger) << "dmemTidSkoler"
                          << "TidlSkoler";
    });
}

// Tab in a multi-line field goes on to the next field, as in a line: no tab character is
// typed into the stored text (it would be printed on labels and exported).
void TestElevKartotek::tabIMemo() {
    QFETCH_ENGINE(engine);
    QFETCH(int, side);
    QFETCH(QString, memo);
    QFETCH(QString, kolonne);
    Kort k(engine);
    Meldingssvar svar;
    k.vis(k.nordmann);
    k.kort->Sider->setCurrentIndex(side);
    k.kort->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(k.kort));
    auto* m = k.kort->findChild<QPlainTextEdit*>(memo);
    QVERIFY(m);
    m->setFocus(Qt::MouseFocusReason);
    QVERIFY(m->hasFocus());
    QTest::keyClicks(m, QStringLiteral("Løkkeveien 14"));
    QTest::keyClick(m, Qt::Key_Tab);
    QVERIFY(!m->hasFocus());
    QCOMPARE(m->toPlainText(), QStringLiteral("Løkkeveien 14"));
    QCOMPARE(felt(k.db(), "Elev", qPrintable(kolonne), k.elevId(k.nordmann)).toString(),
             QStringLiteral("Løkkeveien 14"));
    QCOMPARE(svar.meldinger(), QStringList());
    k.kort->hide();
}

void TestElevKartotek::bilde_data() {
    TestDb::addEngineRows();
}

// The photo panel: the class's scheme in brackets, the pupil's own file without, "Bruk
// standard bilde" back to the scheme; a name leading out of the folder shows nothing.
void TestElevKartotek::bilde() {
    QFETCH_ENGINE(engine);
    QTemporaryDir tmp;
    const QString mappe = lagBildemappe(tmp);
    QVERIFY(!mappe.isEmpty());
    Kort k(engine);
    Meldingssvar svar;
    k.db().exec(QStringLiteral("UPDATE Klasse SET BildeMappe = ?, BildeNavnKode = 1, BildeType = "
                               "'jpg' WHERE Id = ?"),
                {mappe, k.a});
    const QVariant elev = k.elevId(k.nordmann);
    const auto vist = [&] { return k.kort->imgBilde->isVisibleTo(k.kort->pnlBilde); };
    k.vis(k.nordmann);
    QVERIFY(vist());
    QCOMPARE(k.kort->lblBildeFil->text(), QStringLiteral("[Ola Nordmann.jpg]"));

    const auto medBildeFil = [&](const char* navn) {
        k.kort->hide();
        k.db().exec(QStringLiteral("UPDATE Elev SET BildeFil = ? WHERE Id = ?"),
                    {QString::fromUtf8(navn), elev});
        k.kort->show();
    };
    medBildeFil("Eget.jpg");
    QVERIFY(vist());
    QCOMPARE(k.kort->lblBildeFil->text(), QStringLiteral("Eget.jpg"));
    k.kort->mnuBrukStandardBildeClick();
    QCOMPARE(felt(k.db(), "Elev", "BildeFil", elev).toString().trimmed(), QString());
    QCOMPARE(k.kort->lblBildeFil->text(), QStringLiteral("[Ola Nordmann.jpg]"));

    medBildeFil("../x.jpg");
    QVERIFY(!vist());
    QCOMPARE(k.kort->lblBildeFil->text(), QStringLiteral("../x.jpg"));
    QCOMPARE(svar.meldinger(), QStringList());
    k.kort->hide();
}

void TestElevKartotek::velgBilde_data() {
    TestDb::addEngineRows();
}

// "Velg bilde ..": an empty or missing folder says why (both written forms) and opens no
// dialog; a file of the folder stores its name only; a file elsewhere is refused.
void TestElevKartotek::velgBilde() {
    QFETCH_ENGINE(engine);
    QTemporaryDir tmp;
    const QString mappe = lagBildemappe(tmp);
    QVERIFY(!mappe.isEmpty());
    Kort k(engine);
    QString valgt;
    Meldingssvar svar([&](const Dialogs::Question& q) {
        if (q.kind != u"dialog")
            return int(mrOk);
        auto* dialog = k.kort->findChild<QFileDialog*>(q.text);
        if (!dialog || dialog->windowTitle() != u"Velg bildefil")
            return 0;
        if (valgt.isEmpty())
            return int(QDialog::Rejected);
        dialog->selectFile(valgt);
        return int(QDialog::Accepted);
    });
    const QVariant elev = k.elevId(k.nordmann);
    const auto bildeFil = [&] {
        return felt(k.db(), "Elev", "BildeFil", elev).toString().trimmed();
    };
    const auto settMappe = [&](const QString& m) {
        k.kort->hide();
        k.db().exec(QStringLiteral("UPDATE Klasse SET BildeMappe = ?, BildeNavnKode = 1, "
                                   "BildeType = 'jpg' WHERE Id = ?"),
                    {m, k.a});
        k.kort->show();
    };
    auto* valg = k.kort->findChild<QAction*>(QStringLiteral("mnuBildeFil"));
    QVERIFY(valg);

    k.vis(k.nordmann);
    QVERIFY(valg->isEnabled());
    for (const auto& [malform, tekst] :
         {std::pair{Malform::Bokmal,
                    QStringLiteral("Du har ikke gitt inn sti til mappen som inneholder bilde av "
                                   "elevene!\nDu må fylle inn dette før du kan legge til bilde.\n"
                                   "Sti til mappen med bilder finner du under Skolen - Klasser - "
                                   "Generelt.")},
          std::pair{Malform::Nynorsk,
                    QStringLiteral("Du har ikkje gitt inn sti til mappa som inneheld bilete av "
                                   "elevane!\nDu må fylle inn dette før du kan leggje til "
                                   "bilete.\nSti til mappa med bilete finn du under Skolen - "
                                   "Klasser - Generelt.")}}) {
        AktivMalform = malformKode(malform);
        valg->trigger();
        QCOMPARE(svar.meldinger().constLast(), tekst);
        QCOMPARE(svar.dialoger(), QStringList());
    }
    settMappe(tmp.filePath(QStringLiteral("borte")) + u'/');
    valg->trigger();
    QCOMPARE(
        svar.meldinger().constLast(),
        QStringLiteral("Mappa som er oppført som klassa si biletemappe er ugyldig!!\nDu må rette "
                       "opp dette før du kan leggje til bilete.\nSti til mappa med bilete finn "
                       "du under Skolen - Klasser - Generelt."));
    AktivMalform = QStringLiteral("BM");
    valg->trigger();
    QCOMPARE(svar.meldinger().size(), 4);
    QVERIFY(svar.meldinger().constLast().startsWith(
        u"Mappen som er oppført som klassens bildemappe er ugyldig!!\n"));
    QCOMPARE(svar.dialoger(), QStringList());

    settMappe(mappe);
    valg->trigger(); // cancelled: nothing stored
    QCOMPARE(svar.dialoger(), QStringList{"dlgVelgFil"});
    QCOMPARE(bildeFil(), QString());
    valgt = mappe + QStringLiteral("Eget.jpg");
    valg->trigger();
    QCOMPARE(bildeFil(), QStringLiteral("Eget.jpg"));
    QCOMPARE(k.kort->lblBildeFil->text(), QStringLiteral("Eget.jpg"));
    QVERIFY(k.kort->imgBilde->isVisibleTo(k.kort->pnlBilde));
    QCOMPARE(svar.meldinger().size(), 4);

    valgt = tmp.filePath(QStringLiteral("x.jpg"));
    valg->trigger();
    QCOMPARE(svar.meldinger().constLast(),
             QStringLiteral("Bildefilen må ligge i klassens bildemappe."));
    QCOMPARE(bildeFil(), QStringLiteral("Eget.jpg"));
    k.kort->hide();
}

// A click on the photo shows its hint in the main window's tips.
void TestElevKartotek::bildeTips() {
    Kort k(ServerKind::Local);
    Dataset& tips = DM_Skjema->sqlTips;
    tips.close();
    tips.open();
    k.d.hoved->VisTips(424242);
    QVERIFY(tips.isEmpty());
    k.vis(k.nordmann);
    QTest::mouseClick(k.kort->imgBilde, Qt::LeftButton);
    QVERIFY(!tips.isEmpty());
    QCOMPARE(tips.value(QStringLiteral("Id")).toInt(), 78);
    k.kort->hide();
}

// Closing the card stores a class list row left in edit mode.
void TestElevKartotek::lukkPosterListe() {
    Kort k(ServerKind::Local);
    k.vis(k.nordmann);
    k.liste().edit();
    k.liste().setValue(QStringLiteral("Fornavn"), QStringLiteral("Per"));
    k.kort->close();
    QVERIFY(!k.kort->isVisible());
    QVERIFY(!k.liste().isEditing());
    QCOMPARE(felt(k.db(), "Elev", "Fornavn", k.elevId(k.nordmann)).toString(),
             QStringLiteral("Per"));
}

void TestElevKartotek::grupper_data() {
    TestDb::addEngineRows();
}

// The groups page lists the pupil year's groups by name, read-only, and says whose they are;
// coming back to it stays on the group that was current.
void TestElevKartotek::grupper() {
    QFETCH_ENGINE(engine);
    Kort k(engine);
    for (const char* navn : {"Kor", "Ball"}) {
        const qint64 gruppe = k.db().insertReturningId(
            QStringLiteral("INSERT INTO Gruppe (SkoleAr, Navn, SkoleId) VALUES (?, ?, 1) "
                           "RETURNING Id"),
            {kAar, QString::fromUtf8(navn)});
        k.db().exec(QStringLiteral("INSERT INTO ElevGruppe (GruppeId, ElevArId, Merknad, SkoleId) "
                                   "VALUES (?, ?, ?, 1)"),
                    {gruppe, k.nordmann, QStringLiteral("m-") + QString::fromUtf8(navn)});
    }
    k.vis(k.nordmann);
    k.kort->Sider->setCurrentIndex(TFRM_ElevKartotek::Grupper);
    Dataset& g = k.kort->sqlElevGruppe;
    QVERIFY(g.isOpen());
    QCOMPARE(g.rowCount(), 2);
    QCOMPARE(g.text(QStringLiteral("Navn")).trimmed(), QStringLiteral("Ball"));
    QVERIFY(!k.kort->DBG_ElevGruppeView->isEditable());
    QCOMPARE(k.kort->DBG_ElevGruppeView->toolTip(),
             QStringLiteral("Elev: Ola Nordmann, Skoleår: %1, Klasse: 1A").arg(AktivtSkoleAr));
    QVERIFY(g.locate(QStringLiteral("Merknad"), QStringLiteral("m-Kor")));
    k.kort->SiderChange();
    QCOMPARE(g.text(QStringLiteral("Navn")).trimmed(), QStringLiteral("Kor"));
    // Another pupil without groups: an empty list.
    QVERIFY(k.liste().locate(QStringLiteral("Id"), k.hansen));
    QCOMPARE(g.rowCount(), 0);
}

void TestElevKartotek::frifelt_data() {
    TestDb::addEngineRows();
}

// The free fields take the school's titles; a field the school leaves unnamed keeps its
// default caption. The name display follows the pupil.
void TestElevKartotek::frifelt() {
    QFETCH_ENGINE(engine);
    Kort k(engine);
    k.db().exec(
        QStringLiteral("UPDATE Skole SET ElevFriTekst1Tittel = ?, ElevFriTekst2Tittel = "
                       "'', ElevFriJaNei3Tittel = ? WHERE Id = ?"),
        {QStringLiteral("Skostørrelse"), QStringLiteral("Får melk"), BrukerTilgang.SkoleId});
    k.vis(k.nordmann);
    k.kort->Sider->setCurrentIndex(TFRM_ElevKartotek::Opplysninger);
    const auto tekst = [&](const char* navn) {
        QWidget* w = k.kort->findChild<QWidget*>(QString::fromUtf8(navn));
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        auto* b = qobject_cast<QAbstractButton*>(w);
        return b ? b->text() : QStringLiteral("(mangler)");
    };
    QCOMPARE(tekst("lblFriTekst1"), QStringLiteral("Skostørrelse"));
    QCOMPARE(tekst("lblFriTekst2"), QStringLiteral("FriTekst2"));
    QCOMPARE(tekst("dchkFriJaNei1"), QStringLiteral("FriJaNei1"));
    QCOMPARE(tekst("dchkFriJaNei3"), QStringLiteral("Får melk"));
    auto* navn = k.kort->findChild<QLineEdit*>(QStringLiteral("dtxtElevNOpp"));
    QCOMPARE(navn->text(), QStringLiteral("Ola Nordmann"));
    QVERIFY(k.liste().locate(QStringLiteral("Id"), k.hansen));
    QCOMPARE(navn->text(), QStringLiteral("Kari Hansen"));
    // Reached with Page Down, the page is refreshed as well.
    k.db().exec(QStringLiteral("UPDATE Skole SET ElevFriTekst2Tittel = ? WHERE Id = ?"),
                {QStringLiteral("Buss"), BrukerTilgang.SkoleId});
    k.kort->Sider->setCurrentIndex(TFRM_ElevKartotek::Flyttemelding);
    QTest::keyClick(k.kort, Qt::Key_PageDown);
    QCOMPARE(k.kort->Sider->currentIndex(), int(TFRM_ElevKartotek::Opplysninger));
    QCOMPARE(tekst("lblFriTekst2"), QStringLiteral("Buss"));
}

// Enter and Down move to the next field of the page, Up to the previous one; a memo keeps its
// keys, and the last field of the page keeps the focus.
void TestElevKartotek::tastatur() {
    Kort k(ServerKind::Local);
    k.vis(k.nordmann);
    k.kort->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(k.kort));
    const auto fokus = [&] {
        QWidget* w = k.kort->focusWidget();
        return w ? w->objectName() : QString();
    };
    k.kort->dtxtFornavn->setFocus();
    QTest::keyClick(k.kort->dtxtFornavn, Qt::Key_Return);
    QCOMPARE(fokus(), QStringLiteral("dtxtEtternavn"));
    QTest::keyClick(k.kort->focusWidget(), Qt::Key_Down);
    QCOMPARE(fokus(), QStringLiteral("dtxtFodt"));
    QTest::keyClick(k.kort->focusWidget(), Qt::Key_Up);
    QCOMPARE(fokus(), QStringLiteral("dtxtEtternavn"));
    auto* adresse = k.kort->findChild<QPlainTextEdit*>(QStringLiteral("dmemAdresse"));
    adresse->setFocus();
    QTest::keyClick(adresse, Qt::Key_Down);
    QCOMPARE(fokus(), QStringLiteral("dmemAdresse"));
    auto* fiktiv = k.kort->findChild<QLineEdit*>(QStringLiteral("dtxtFiktivId"));
    fiktiv->setFocus();
    QTest::keyClick(fiktiv, Qt::Key_Up);
    QCOMPARE(fokus(), QStringLiteral("dtxtDnr"));
}

void TestElevKartotek::listeLesesEtterKortet_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("kontroll"); // the card's field typed into and not left
    QTest::addColumn<QString>("kolonne");
    QTest::addColumn<bool>("filter");   // read again by the contact-teacher filter, else directly
    QTest::addColumn<QString>("annen"); // another workstation's value meanwhile (empty: none)
    QTest::addColumn<QString>("etter");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("first name, read again") << "dtxtFornavn"
                                      << "Fornavn" << false << QString() << "Åse";
        rad("first name, the contact-teacher filter") << "dtxtFornavn"
                                                      << "Fornavn" << true << QString() << "Åse";
        rad("address memo, read again") << "dmemAdresse"
                                        << "Adresse" << false << QString() << "Åse";
        rad("first name the other changed stays") << "dtxtFornavn"
                                                  << "Fornavn" << false << "Per"
                                                  << "Per";
    });
}

// What is typed on the open card and not yet stored is stored, checked, before the class list is
// read again in the same window; the list then shows what is stored.
void TestElevKartotek::listeLesesEtterKortet() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, kontroll);
    QFETCH(QString, kolonne);
    QFETCH(bool, filter);
    QFETCH(QString, annen);
    QFETCH(QString, etter);
    Kort k(engine);
    Meldingssvar svar;
    k.vis(k.nordmann);
    k.kort->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(k.kort));
    auto* w = k.kort->findChild<QWidget*>(kontroll);
    QVERIFY(w);
    w->setFocus(Qt::MouseFocusReason);
    QVERIFY(w->hasFocus());
    if (auto* linje = qobject_cast<QLineEdit*>(w))
        linje->selectAll();
    QTest::keyClicks(w, QStringLiteral("Åse"));
    const QVariant elev = k.elevId(k.nordmann);
    if (!annen.isEmpty())
        TestDb::execElsewhere(k.db(),
                              QStringLiteral("UPDATE Elev SET %1 = ? WHERE Id = ?").arg(kolonne),
                              {annen, elev});
    TSideElever& elever = *k.d.skjema->klasser->elever;
    if (filter)
        emit elever.CB_EleverKontaktLerer->activated(0);
    else
        elever.SettFilterElever();
    QCOMPARE(felt(k.db(), "Elev", qPrintable(kolonne), elev).toString().trimmed(), etter);
    QCOMPARE(svar.meldinger(),
             annen.isEmpty() ? QStringList()
                             : QStringList{"Raden er endret eller slettet av en annen bruker. "
                                           "Data leses inn på nytt."});
    QVERIFY(k.liste().locate(QStringLiteral("Id"), k.nordmann));
    if (kolonne == u"Fornavn")
        QCOMPARE(k.liste().text(kolonne).trimmed(), etter);
    k.kort->hide();
}

void TestElevKartotek::memoMedLinjeskift_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("lagret"); // the address as stored when the card shows it
    QTest::addColumn<QString>("annen");  // another workstation's address meanwhile (empty: none)
    QTest::addColumn<QString>("taster"); // typed at the end of the memo before it is left
    QTest::addColumn<QString>("etter");
    QTest::addColumn<bool>("avvist");
    const QString crlf = QStringLiteral("Gate 1\r\n0150 Oslo");
    const QString cr = QStringLiteral("Gate 1\r0150 Oslo");
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("CR LF left as it was") << crlf << QString() << QString() << crlf << false;
        rad("lone CR left as it was") << cr << QString() << QString() << cr << false;
        rad("CR LF left, the other's change stays")
            << crlf << "Veien 2" << QString() << "Veien 2" << false;
        rad("CR LF typed at") << crlf << QString() << " B"
                              << "Gate 1\n0150 Oslo B" << false;
        rad("CR LF typed at, the other's change stays") << crlf << "Veien 2"
                                                        << " B"
                                                        << "Veien 2" << true;
    });
}

// A memo whose stored lines break with CR LF or CR shows them as lines; left as it was, nothing
// is written (the memo's own LF is no change of the user's); typed at, the text is stored unless
// another workstation changed it meanwhile.
void TestElevKartotek::memoMedLinjeskift() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, lagret);
    QFETCH(QString, annen);
    QFETCH(QString, taster);
    QFETCH(QString, etter);
    QFETCH(bool, avvist);
    Kort k(engine);
    const QVariant elev = k.elevId(k.nordmann);
    k.db().exec(QStringLiteral("UPDATE Elev SET Adresse = ? WHERE Id = ?"), {lagret, elev});
    Meldingssvar svar;
    k.vis(k.nordmann);
    k.kort->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(k.kort));
    auto* m = k.kort->findChild<QPlainTextEdit*>(QStringLiteral("dmemAdresse"));
    QVERIFY(m);
    QCOMPARE(m->toPlainText(), QStringLiteral("Gate 1\n0150 Oslo"));
    if (!annen.isEmpty())
        TestDb::execElsewhere(k.db(), QStringLiteral("UPDATE Elev SET Adresse = ? WHERE Id = ?"),
                              {annen, elev});
    m->setFocus(Qt::MouseFocusReason);
    m->moveCursor(QTextCursor::End);
    QTest::keyClicks(m, taster);
    QTest::keyClick(m, Qt::Key_Tab);
    QCOMPARE(felt(k.db(), "Elev", "Adresse", elev).toString(), etter);
    QCOMPARE(svar.meldinger(),
             avvist ? QStringList{"Raden er endret eller slettet av en annen bruker. Data leses "
                                  "inn på nytt."}
                    : QStringList());
    k.kort->hide();
}
