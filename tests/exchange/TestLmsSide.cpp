/*
 * Drives the TFRM_LMS form against a real database: its selection lists, the grid of user names
 * and passwords, and the writing of the export file. Each test builds a Side, which fills the
 * database, logs on and opens the form, then sets widgets and calls the form's handlers directly.
 * Results are read from the widgets, from the grid's dataset or back from the Elev table. A
 * Meldingssvar stands in for the user wherever the form may ask or tell something, and must exist
 * before the handler that does so is called.
 */
#include "TestLmsSide.h"

#include "TestInnlogging.h"
#include "TestLmsFixtur.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "exchange/FRMLMS.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestLmsSide);

namespace {

// The fixture's school, logged on, in the year 2010-2011; Dagny Dalen (7B) shares Dag Dal's
// first letters.
struct Side {
    // The order matters: the school must be stored and the year set before the form opens, as its
    // lists are filled from them.
    explicit Side(ServerKind kind) : inn(kind) {
        LmsFixtur::lagSkole(inn.db());
        inn.db().exec(QStringLiteral("INSERT INTO Elev (Id, Etternavn, Fornavn, SkoleId) VALUES "
                                     "(9506, 'Dalen', 'Dagny', 1)"));
        inn.db().exec(QStringLiteral("INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, Nr, "
                                     "SkoleId) VALUES (10506, 9506, '2010-2011', 9302, 2, 1)"));
        inn.loggPaa();
        AktivtSkoleAr = QStringLiteral("2010-2011");
        skjema = std::make_unique<TFRM_LMS>();
        skjema->FormShow();
    }
    // Selecting a row from code emits no click, so the click handler is called by hand.
    void visSide(int side) {
        skjema->lbSystem->setCurrentRow(side);
        skjema->lbSystemClick();
    }
    QStringList klasser() const {
        QStringList ut;
        for (int i = 0; i < skjema->cbVelgKlasse->count(); ++i)
            ut << skjema->cbVelgKlasse->itemText(i);
        return ut;
    }
    // A column name can't be bound as a parameter, so felt is put into the SQL text and must be a
    // plain column name. Outer blanks are trimmed away, so a test can't detect them.
    QString lagret(int id, const char* felt) {
        return inn.db()
            .scalar(QStringLiteral("SELECT %1 FROM Elev WHERE Id = ?").arg(QString::fromUtf8(felt)),
                    {id})
            .toString()
            .trimmed();
    }
    // Declared before skjema so that it is destroyed after it: the form goes while the login and
    // its database still exist.
    TestInnlogging::Innlogget inn;
    std::unique_ptr<TFRM_LMS> skjema;
};

} // namespace

void TestLmsSide::utvalgslister_data() {
    TestDb::addEngineRows();
}

// The class list follows the level and keeps the class chosen while it is still listed.
void TestLmsSide::utvalgslister() {
    QFETCH_ENGINE(engine);
    Side s(engine);
    QVERIFY(s.skjema->txtFilnavn->text().endsWith(QStringLiteral("FronterEksport.xml")));
    s.visSide(TFRM_LMS::Oppsett);
    QCOMPARE(s.skjema->cbVelgKlasseTrinn->currentText(), QStringLiteral("<Alle>"));
    QCOMPARE(s.klasser(), (QStringList{"<Alle>", "<Ingen>", "6A", "7A", "7B"}));
    QCOMPARE(s.skjema->cbVelgGruppe->count(), 4);
    // Index 4 is 7B, after <Alle>, <Ingen>, 6A and 7A. Once level 7 drops 6A the same class sits
    // at index 3, so the choice has to be kept by class and not by position.
    s.skjema->cbVelgKlasse->setCurrentIndex(4);
    s.skjema->cbVelgKlasseTrinn->setCurrentIndex(7);
    s.skjema->cbVelgKlasseTrinnChange();
    QCOMPARE(s.klasser(), (QStringList{"<Alle>", "<Ingen>", "7A", "7B"}));
    QCOMPARE(s.skjema->cbVelgKlasse->currentText(), QStringLiteral("7B"));
    // 7B is not in level 6, so the choice falls back to <Alle>, which ValgtUtvalg gives as
    // kLmsAlle.
    s.skjema->cbVelgKlasseTrinn->setCurrentIndex(6);
    s.skjema->cbVelgKlasseTrinnChange();
    QCOMPARE(s.skjema->cbVelgKlasse->currentText(), QStringLiteral("<Alle>"));
    const TLmsUtvalg u = s.skjema->ValgtUtvalg();
    QCOMPARE(u.Trinn, 6);
    QCOMPARE(u.KlasseId, kLmsAlle);
}

void TestLmsSide::brukernavnOgPassord_data() {
    TestDb::addEngineRows();
}

// "Yes" fills only the empty names and passwords, and one run never gives two rows the same
// name; "No" renews the current row's name; leaving the sub-page stores the grid.
void TestLmsSide::brukernavnOgPassord() {
    QFETCH_ENGINE(engine);
    Side s(engine);
    Meldingssvar svar([](const Dialogs::Question&) { return int(mrYes); });
    s.visSide(TFRM_LMS::Oppsett);
    s.skjema->SiderUtvalg->setCurrentIndex(TFRM_LMS::Brukere);
    Dataset& ds = s.skjema->memBrukerPass;
    // Four pupils and Kari: Bo and Per have left, and pupil 9505 belongs to school 2.
    QCOMPARE(ds.rowCount(), 5);
    s.skjema->mnuLagBrukernavnClick();
    // The second run finds every name filled and must change none; the list below would show a new
    // number if it did.
    s.skjema->mnuLagBrukernavnClick();
    s.skjema->mnuLagPassordClick();
    QStringList navn;
    for (int i = 0; i < ds.rowCount(); ++i) {
        navn << ds.valueAt(i, QStringLiteral("Brukernavn")).toString();
        // Pupil 9501 keeps the stored five-character password, while the others get new ones of
        // eight.
        QCOMPARE(ds.valueAt(i, QStringLiteral("Passord")).toString().size(),
                 ds.valueAt(i, QStringLiteral("Id")).toInt() == 9501 ? 5 : 8);
    }
    // A name is three letters of the first name and three of the last, in lower case: Dag Dal
    // gives dagdal, and Dagny Dalen, who would get the same, dagdal1. Åse Ås has only two letters
    // to give, hence åseås.
    QCOMPARE(navn, (QStringList{"dagdal", "dagdal1", "žoføde", "åseås", "karlær"}));
    QCOMPARE(svar.meldinger().size(), 3);

    svar.svarMed([](const Dialogs::Question&) { return int(mrNo); });
    QVERIFY(ds.locate(QStringLiteral("Id"), 9503));
    s.skjema->mnuLagBrukernavnClick();
    // Both dagdal and dagdal1 are in the grid, Dag's own old name included, so the renewed name is
    // dagdal12.
    QCOMPARE(ds.text(QStringLiteral("Brukernavn")), QStringLiteral("dagdal12"));
    // Nothing is saved explicitly here; changing the sub-page is what writes the grid to Elev.
    s.skjema->SiderUtvalg->setCurrentIndex(TFRM_LMS::Utvalg);
    QCOMPARE(s.lagret(9503, "FronterBruker"), QStringLiteral("dagdal12"));
    QCOMPARE(s.lagret(9501, "FronterPWD"), QStringLiteral("p<&\">"));
    QCOMPARE(s.lagret(9506, "FronterPWD").size(), 8);
}

void TestLmsSide::lagFil_data() {
    TestDb::addEngineRows();
}

// A written file is told in the status memo; a file that can't be written is told in a message
// and leaves the memo alone.
void TestLmsSide::lagFil() {
    QFETCH_ENGINE(engine);
    Side s(engine);
    Meldingssvar svar;
    QTemporaryDir dir;
    s.skjema->txtFilnavn->setText(dir.filePath(QStringLiteral("FronterEksport.xml")));
    s.skjema->btnLagXMLClick();
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("FronterEksport.xml"))));
    const QString status = s.skjema->mStatus->toPlainText();
    // Only the end is compared, since the memo has more text in front of it.
    QVERIFY2(status.endsWith(QStringLiteral(" - Filen FronterEksport.xml er lagt i mappen ") +
                             QDir::toNativeSeparators(dir.path())),
             qPrintable(status));
    QVERIFY(svar.meldinger().isEmpty());

    // The folder mangler doesn't exist in the temporary folder, so the file can't be opened for
    // writing.
    s.skjema->txtFilnavn->setText(dir.filePath(QStringLiteral("mangler/fil.xml")));
    s.skjema->btnLagXMLClick();
    QCOMPARE(svar.meldinger().size(), 1);
    QCOMPARE(s.skjema->mStatus->toPlainText(), status);
}
