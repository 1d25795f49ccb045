#include "TestGridtaster.h"

#include "TestDb.h"
#include "TestMain.h"
#include "TestPaalogget.h"
#include "TestTaster.h"
#include "app/Registrering.h"
#include "core/mainwindow/FRMHoved.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtNorsk.h"
#include "tools/gendb/MunicipalDb.h"
#include "tools/tour/Omvisning.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QSet>
#include <QTest>

SKOLE_TEST(TestGridtaster);

namespace {

void rolig() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Where a cell is, by what stays when the grid sorts or reloads: the dataset row and column.
struct Sted {
    int rad = -1;
    int kolonne = -1;
    bool operator==(const Sted&) const = default;
};

Sted stedFor(const GridView& g, const QModelIndex& celle) {
    return {g.model()->datasetRow(celle.row()), celle.column()};
}

QString navnPaa(const GridView& g, int kolonne) {
    return g.columns().value(kolonne).field;
}

// The cell's editor, opened and read without typing: a list's items, to pick a value from.
QStringList valgI(GridView& g, const QModelIndex& celle) {
    GridTable* del =
        g.fixedTable() && celle.column() < g.fixedColumnCount() ? g.fixedTable() : g.table();
    del->setFocus();
    del->selectionModel()->setCurrentIndex(celle, QItemSelectionModel::ClearAndSelect);
    del->edit(celle);
    QStringList valg;
    if (auto* liste = qobject_cast<QComboBox*>(QApplication::focusWidget())) {
        for (int i = 0; i < liste->count(); ++i)
            valg << liste->itemText(i);
    } else if (auto* linje = QApplication::focusWidget();
               linje && qobject_cast<QComboBox*>(linje->parentWidget())) {
        auto* eier = qobject_cast<QComboBox*>(linje->parentWidget());
        for (int i = 0; i < eier->count(); ++i)
            valg << eier->itemText(i);
    }
    if (QWidget* fokus = QApplication::focusWidget())
        QTest::keyClick(fokus, Qt::Key_Escape);
    rolig();
    return valg;
}

// What is typed into a cell and what the cell then shows.
struct Verdi {
    QString tastes;
    QString vises;
};

// A value the cell's column takes as typed, by its kind of editor; nothing for a check box.
Verdi verdiFor(GridView& g, const QModelIndex& celle) {
    const QString na = g.model()->displayText(stedFor(g, celle).rad, celle.column());
    const auto ny = [&na](const char* a, const char* b) {
        const QString v = na == QString::fromUtf8(a) ? QString::fromUtf8(b) : QString::fromUtf8(a);
        return Verdi{v, v};
    };
    switch (g.model()->editorOf(celle.column())) {
    case GridEditor::Check:
        return {};
    case GridEditor::Integer:
        return ny("7", "8");
    case GridEditor::Date:
        return ny("01.02.2003", "02.02.2003");
    case GridEditor::Password: // never shown: the cell shows the mark of a row that has one
        return {QStringLiteral("Tast"), QStringLiteral("******")};
    case GridEditor::Combo: {
        const QStringList valg = valgI(g, celle);
        const bool fri = g.columns().value(celle.column()).freeText;
        QSet<QChar> forbokstaver;
        for (const QString& v : valg) {
            if (v.isEmpty())
                continue;
            const QChar forste = v.front().toLower();
            const bool forst = !forbokstaver.contains(forste);
            forbokstaver.insert(forste);
            if (fri) {
                // A list that only helps typing takes the code an item starts with.
                const QString kode = v.section(u':', 0, 0).trimmed();
                if (!kode.isEmpty() && kode != na)
                    return {kode, kode};
            } else if (forst && v != na) {
                // A closed list finds the first item with the letter typed.
                return {QString(v.front()), v};
            }
        }
        return {};
    }
    default: {
        Verdi v = ny("Tast", "Tasta");
        const int lengde = g.model()->maxLengthOf(celle.column());
        if (lengde > 0)
            v.tastes = v.vises = v.tastes.left(lengde);
        return v;
    }
    }
}

struct Tilfelle {
    bool fylt;
    int tast;
};

class Proeve {
public:
    explicit Proeve(GridView& g) : m_g(g) {}

    // Tries the case on the first cells of the first rows that fit it, until one is taken
    // (a cell whose value the grid refuses keeps the user there, and the next one is tried).
    // True when a cell fitted.
    bool kjor(const Tilfelle& t) {
        GridModel& m = *m_g.model();
        for (int rad = 0; rad < std::min(m.rowCount(), 6); ++rad) {
            if (m.isGroupRow(rad))
                continue;
            for (int k : m_g.shownColumns()) {
                const QModelIndex celle = m.index(rad, k);
                if (!m_g.isFocusableColumn(k) || !(celle.flags() & Qt::ItemIsEditable))
                    continue;
                const bool fylt = !m.displayText(m.datasetRow(rad), k).isEmpty();
                if (fylt != t.fylt || m_provd.contains(k * 1000 + rad))
                    continue;
                m_provd.insert(k * 1000 + rad);
                if (!m_g.nextCell(celle, true, true).isValid())
                    continue;
                const Verdi verdi = verdiFor(m_g, m.index(rad, k));
                if (verdi.tastes.isEmpty())
                    continue;
                if (skriv(m.index(rad, k), verdi, t.tast))
                    return true;
                if (!m_feil.isEmpty())
                    return true;
            }
        }
        return false;
    }

    const QStringList& feil() const { return m_feil; }
    int tatt() const { return m_tatt; }

private:
    // Types `verdi` and `tast` into the cell as a person does; false when the grid refused it.
    bool skriv(const QModelIndex& celle, const Verdi& verdi, int tast) {
        GridModel& m = *m_g.model();
        const Sted fra = stedFor(m_g, celle);
        const Sted mal = stedFor(m_g, m_g.nextCell(celle, true, true));
        const QString felt = navnPaa(m_g, celle.column());
        QStringList meldinger;
        {
            const Dialogs::ScopedAnswerer svar([&meldinger](const Dialogs::Question& q) {
                meldinger << (q.kind == u"dialog" ? q.text : q.text.left(80));
                return q.kind == u"melding" ? 1 : q.kind == u"dialog" ? 0 : 2;
            });
            TestTaster::skrivICelle(m_g, fra.rad, felt, verdi.tastes, tast);
            rolig();
        }
        const QString hvor = QStringLiteral("%1.%2 (rad %3, %4, %5)")
                                 .arg(m_g.objectName(), felt)
                                 .arg(fra.rad)
                                 .arg(tast == Qt::Key_Tab ? "Tab" : "Enter", verdi.tastes);
        QWidget* fokus = QApplication::focusWidget();
        const bool iGriden = fokus && m_g.isAncestorOf(fokus);
        if (!meldinger.isEmpty()) {
            // Refused (or asked about): the user stays in the cell with what he typed.
            if (m_g.isEditing()) {
                if (!iGriden)
                    m_feil << hvor + QStringLiteral(": avvist, men fokus utenfor tabellen");
                QTest::keyClick(fokus, Qt::Key_Escape);
                rolig();
            }
            if (meldinger.size() > 1 && meldinger.first() == meldinger.last())
                m_feil << hvor + QStringLiteral(": samme melding to ganger: ") + meldinger.first();
            return false;
        }
        const Sted na = stedFor(m_g, m_g.table()->currentIndex());
        if (!iGriden)
            m_feil << hvor + QStringLiteral(": fokus gikk ut av tabellen til ") +
                          (fokus ? fokus->objectName() : QStringLiteral("ingen"));
        else if (m_g.isEditing())
            m_feil << hvor + QStringLiteral(": redigeringen ble ikke avsluttet");
        else if (!(na == mal))
            m_feil << hvor + QStringLiteral(": havnet i %1 rad %2, ventet %3 rad %4")
                                 .arg(navnPaa(m_g, na.kolonne))
                                 .arg(na.rad)
                                 .arg(navnPaa(m_g, mal.kolonne))
                                 .arg(mal.rad);
        else if (const QString vist = m.displayText(fra.rad, celle.column());
                 vist.compare(verdi.vises, Qt::CaseInsensitive) != 0)
            m_feil << hvor + QStringLiteral(": cellen viser «%1»").arg(vist);
        ++m_tatt;
        return true;
    }

    GridView& m_g;
    QSet<int> m_provd;
    QStringList m_feil;
    int m_tatt = 0;
};

} // namespace

void TestGridtaster::initTestCase() {
    RegistrerAlleSkjemaer();
    LastQtNorsk(*qApp);
    CaptionTable::learnPairsAsShown();
}

void TestGridtaster::verdiOgTastFlytterEnCelle_data() {
    TestDb::addEngineRows();
}

// Every form of the "Vis" menu, each of its pages as the window tour visits them, on a small
// generated municipality: in every grid that takes input, a value and Tab, and a value and
// Enter, in a filled cell and in an empty one.
void TestGridtaster::verdiOgTastFlytterEnCelle() {
    QFETCH_ENGINE(engine);
    TestInnlogging::Paalogget innlogget(engine, [](Database& db) {
        Gendb::generate(db, Gendb::Options::small());
        db.exec(
            QStringLiteral("UPDATE Lerer SET SkoleId = 0, Utskrifter = TRUE, Karakter = TRUE, "
                           "Grunnlagsdata = TRUE, Oppsett = TRUE, System = TRUE, Eksamen = TRUE, "
                           "Personale = TRUE, GrunnlagsdataRediger = TRUE WHERE Id = 1"));
    });
    TFRM_Hoved& hoved = innlogget.hovedvindu();
    QVERIFY(QTest::qWaitForWindowActive(&hoved));
    QSet<const GridView*> provd;
    QStringList feil;
    QStringList utenPlass;
    int tabeller = 0;
    Omvisning::Valg valg;
    valg.dialoger = false;
    valg.ved = [&](const QString& side, QWidget& vindu) {
        // Typing into one grid may build a page's other grids anew.
        QList<QPointer<GridView>> tabellene;
        for (GridView* g : vindu.findChildren<GridView*>())
            tabellene << g;
        for (const QPointer<GridView>& g : tabellene) {
            if (!g || !g->isVisible() || !g->isEnabled() || provd.contains(g))
                continue;
            provd.insert(g);
            Proeve proeve(*g);
            bool noe = false;
            for (const Tilfelle& t :
                 {Tilfelle{true, Qt::Key_Tab}, Tilfelle{true, Qt::Key_Return},
                  Tilfelle{false, Qt::Key_Tab}, Tilfelle{false, Qt::Key_Return}})
                noe |= proeve.kjor(t);
            if (!noe)
                continue;
            ++tabeller;
            if (proeve.tatt() == 0)
                utenPlass << side + QStringLiteral(": ") + g->objectName();
            for (const QString& f : proeve.feil())
                feil << side + QStringLiteral(": ") + f;
        }
    };
    Omvisning::kjor(hoved, valg);
    QVERIFY2(feil.isEmpty(), qPrintable(u'\n' + feil.join(u'\n')));
    qInfo().noquote() << tabeller << "tabeller; ingen verdi tatt i:" << utenPlass.join(u", ");
    // The grids of the small municipality that have a cell a value is typed into (the others
    // only tick, or have no rows there): a walk that stops short is seen.
    QVERIFY2(tabeller >= 8, qPrintable(QString::number(tabeller)));
}
