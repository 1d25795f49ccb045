#include "TestGridtaster.h"

#include "TestDb.h"
#include "TestMain.h"
#include "TestPaalogget.h"
#include "TestTaster.h"
#include "app/Registrering.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/Skjema.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtNorsk.h"
#include "tools/gendb/MunicipalDb.h"
#include "tools/tour/Omvisning.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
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
                if (!m_g.nextInputCell(celle, true).isValid())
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
        const Sted mal = stedFor(m_g, m_g.nextInputCell(celle, true));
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

// ---- A whole row typed by keys -----------------------------------------------------------

// A row as a person reads it off the grid: its shown cells joined by "|".
QString radtekst(GridView& g, int rad) {
    QStringList celler;
    for (int k : g.shownColumns())
        celler << g.model()->displayText(rad, k);
    return celler.join(u'|');
}

// Every row so, in order, so that two readings compare whatever the grid's order.
QStringList radtekster(GridView& g) {
    QStringList ut;
    const GridModel& m = *g.model();
    for (int v = 0; v < m.rowCount(); ++v)
        if (!m.isGroupRow(v))
            ut << radtekst(g, m.datasetRow(v));
    ut.sort();
    return ut;
}

// A value of its own for the n-th cell typed into in a row: a value in the wrong column or row
// is seen. Nothing for a check box or a password (Tab passes over them).
Verdi verdiNr(GridView& g, const QModelIndex& celle, int n) {
    const QString na = g.model()->displayText(stedFor(g, celle).rad, celle.column());
    const auto annen = [&na](const QString& a, const QString& b) {
        const QString v = na.compare(a, Qt::CaseInsensitive) == 0 ? b : a;
        return Verdi{v, v};
    };
    switch (g.model()->editorOf(celle.column())) {
    case GridEditor::Check:
    case GridEditor::Password:
        return {};
    case GridEditor::Integer:
        return annen(QString::number(41 + n), QString::number(71 + n));
    case GridEditor::Date:
        return annen(QStringLiteral("%1.03.2004").arg(10 + n % 18),
                     QStringLiteral("%1.04.2005").arg(10 + n % 18));
    case GridEditor::Combo:
        return verdiFor(g, celle);
    default: {
        const int lengde = g.model()->maxLengthOf(celle.column());
        const auto kort = [lengde](QString t) { return lengde > 0 ? t.left(lengde) : t; };
        return annen(kort(QStringLiteral("R%1x").arg(n + 1)),
                     kort(QStringLiteral("Q%1y").arg(n + 1)));
    }
    }
}

// Reads the grid's rows again as stored: its set, or the form that fills it.
bool lesPaaNytt(GridView& g) {
    if (g.dataset()->readAgain())
        return true;
    for (QWidget* w = &g; w; w = w->parentWidget())
        if (auto* skjema = dynamic_cast<TSkjema*>(w)) {
            skjema->FormShow();
            return true;
        }
    return false;
}

QString statuslinje(QWidget& g) {
    auto* hoved = qobject_cast<QMainWindow*>(g.window());
    return hoved && hoved->statusBar() ? hoved->statusBar()->currentMessage() : QString();
}

// Types a row of the grid by keys alone: from its first cell that takes input, a value of its
// own into each such cell, Tab between them and Enter at the end; then reads the rows again
// and finds the values each in its own column of one row, and every other row as before. A
// key typed into a cell of the row that takes none changes nothing and gives a sign.
class Radprove {
public:
    explicit Radprove(GridView& g) : m_g(g) {}

    // False when the grid has no row that takes input.
    bool kjor() {
        GridModel& m = *m_g.model();
        int vrad = -1;
        for (int v = 0; v < m.rowCount() && vrad < 0; ++v)
            if (!m.isGroupRow(v) && m.datasetRow(v) >= 0 && forsteInput(v).isValid())
                vrad = v;
        if (vrad < 0)
            return false;
        provLesekolonner(vrad);
        skriv(m.datasetRow(vrad), 0);
        return true;
    }

    // The same on the row that `ny` (the page's "Ny") makes, pressed by keys, its pick list
    // answered with its first item; the values differ from those of an existing row typed
    // before. Why not, when the button gives the grid no new row to type into.
    QString kjorNy(QAbstractButton& ny) {
        Dataset& ds = *m_g.dataset();
        const int for_ = ds.rowCount();
        QStringList spurt;
        {
            const Dialogs::ScopedAnswerer svar([&spurt](const Dialogs::Question& q) {
                spurt << q.kind + u' ' + q.text.left(60);
                return q.kind == u"dialog" ? velgForste(q.dialog) : 1;
            });
            ny.setFocus();
            QTest::keyClick(&ny, Qt::Key_Space);
            rolig();
        }
        const QString hva =
            spurt.isEmpty() ? QString() : QStringLiteral(" (") + spurt.join(u", ") + u')';
        if (!ds.isOpen() || (ds.rowCount() <= for_ && ds.state() != Dataset::State::Insert))
            return QStringLiteral("%1 ga ingen ny rad").arg(ny.objectName()) + hva;
        const int rad = ds.currentRow();
        const int vrad = m_g.model()->viewRow(rad);
        if (rad < 0 || vrad < 0 || !forsteInput(vrad).isValid())
            return QStringLiteral("den nye raden fra %1 tar ikke imot").arg(ny.objectName()) + hva;
        skriv(rad, 20);
        return {};
    }

    QStringList feil;
    QStringList avvist; // values the grid's own checks refused (not the walk's fault)
    int kolonner = 0;
    int lesekolonner = 0;

private:
    // A pick list answered as a person does who takes the first item: the first item of its
    // first list ticked by keys (or made current), then its default button (OK) by keys.
    static int velgForste(QDialog* dialog) {
        if (!dialog)
            return 1;
        for (QAbstractItemView* liste : dialog->findChildren<QAbstractItemView*>()) {
            QAbstractItemModel* m = liste->model();
            if (!m || m->rowCount() == 0)
                continue;
            QModelIndex forste = m->index(0, 0);
            for (int k = 0; k < m->columnCount(); ++k)
                if (m->index(0, k).flags() & Qt::ItemIsUserCheckable) {
                    forste = m->index(0, k);
                    break;
                }
            liste->setCurrentIndex(forste);
            if (forste.flags() & Qt::ItemIsUserCheckable)
                QTest::keyClick(liste, Qt::Key_Space);
            break;
        }
        for (QPushButton* knapp : dialog->findChildren<QPushButton*>())
            if (knapp->isDefault()) {
                QTest::keyClick(knapp, Qt::Key_Space);
                return dialog->result();
            }
        return 1;
    }

    void skriv(int rad, int forskyvning) {
        GridModel& m = *m_g.model();
        const int vrad = m.viewRow(rad);
        QVector<QModelIndex> celler;
        for (int k : m_g.shownColumns())
            if (m_g.takesInput(m.index(vrad, k)))
                celler << m.index(vrad, k);
        QVector<Verdi> verdier;
        for (int i = 0; i < celler.size(); ++i)
            verdier << verdiNr(m_g, celler[i], forskyvning + i);
        skrivRaden(rad, celler, verdier);
    }

    QModelIndex forsteInput(int vrad) const {
        for (int k : m_g.shownColumns())
            if (m_g.takesInput(m_g.model()->index(vrad, k)))
                return m_g.model()->index(vrad, k);
        return {};
    }

    QString navn(int kolonne) const { return m_g.objectName() + u'.' + navnPaa(m_g, kolonne); }

    void provLesekolonner(int vrad) {
        GridModel& m = *m_g.model();
        for (int k : m_g.shownColumns()) {
            const QModelIndex celle = m.index(vrad, k);
            if (!m_g.isFocusableColumn(k) || m_g.takesInput(celle))
                continue;
            ++lesekolonner;
            const int rad = m.datasetRow(vrad);
            const QString for_ = m.displayText(rad, k);
            if (auto* hoved = qobject_cast<QMainWindow*>(m_g.window()); hoved && hoved->statusBar())
                hoved->statusBar()->clearMessage();
            GridTable* del =
                m_g.fixedTable() && k < m_g.fixedColumnCount() ? m_g.fixedTable() : m_g.table();
            del->setFocus();
            del->selectionModel()->setCurrentIndex(celle, QItemSelectionModel::NoUpdate);
            TestTaster::tast(QStringLiteral("q"));
            rolig();
            if (m_g.isEditing() || m.displayText(rad, k) != for_)
                feil << navn(k) + QStringLiteral(": en tast endret en celle som ikke tar imot");
            else if (statuslinje(m_g).isEmpty())
                feil << navn(k) + QStringLiteral(": en tast i en lesekolonne ga ikke tegn");
        }
    }

    void skrivRaden(int rad, const QVector<QModelIndex>& celler, const QVector<Verdi>& verdier) {
        const QString radFor = radtekst(m_g, rad);
        QStringList andreFor = radtekster(m_g);
        andreFor.removeOne(radFor);
        QVector<int> kolonnene;
        for (const QModelIndex& c : celler)
            kolonnene << c.column();
        QStringList meldinger;
        {
            const Dialogs::ScopedAnswerer svar([&meldinger](const Dialogs::Question& q) {
                meldinger << q.text.left(80);
                return q.kind == u"melding" ? 1 : q.kind == u"dialog" ? 0 : 2;
            });
            m_g.focusFirstInputCell(rad);
            rolig();
            QVector<Verdi> tatt = verdier;
            for (int i = 0; i < kolonnene.size(); ++i) {
                const Sted her = stedFor(m_g, m_g.table()->currentIndex());
                if (her.kolonne != kolonnene[i] || her.rad != rad) {
                    feil << navn(kolonnene[i]) + QStringLiteral(": tastene kom til %1 rad %2")
                                                     .arg(navnPaa(m_g, her.kolonne))
                                                     .arg(her.rad);
                    return;
                }
                const int tast = i + 1 < kolonnene.size() ? Qt::Key_Tab : Qt::Key_Return;
                const qsizetype sagt = meldinger.size();
                TestTaster::tast(verdier[i].tastes, tast);
                rolig();
                if (meldinger.size() > sagt) {
                    // Refused by the field's own check: given up, the walk goes on.
                    avvist << navn(kolonnene[i]) +
                                  QStringLiteral(" «%1»: ").arg(verdier[i].tastes) +
                                  meldinger.last();
                    tatt[i] = {};
                    if (m_g.isEditing())
                        TestTaster::tast({}, Qt::Key_Escape);
                    rolig();
                    TestTaster::tast({}, tast);
                    rolig();
                }
            }
            if (m_g.dataset()->isEditing())
                m_g.dataset()->post(); // the last row: Enter at the very end stays put
            rolig();
            const int for_ = kolonner;
            for (int i = 0; i < kolonnene.size(); ++i)
                if (!tatt[i].tastes.isEmpty())
                    ++kolonner;
            if (kolonner > for_) // a row of nothing but refusals and ticks is found by none
                sjekkLagret(kolonnene, tatt, andreFor);
        }
    }

    void sjekkLagret(const QVector<int>& kolonnene, const QVector<Verdi>& verdier,
                     const QStringList& andreFor) {
        const QPointer<GridView> g(&m_g);
        if (!lesPaaNytt(m_g)) {
            avvist << m_g.objectName() + QStringLiteral(": radene kan ikke leses på nytt");
            return;
        }
        rolig();
        if (!g)
            return;
        GridModel& m = *m_g.model();
        QStringList treff;
        for (int v = 0; v < m.rowCount(); ++v) {
            if (m.isGroupRow(v))
                continue;
            const int rad = m.datasetRow(v);
            bool alle = true;
            for (int i = 0; i < kolonnene.size() && alle; ++i)
                alle = verdier[i].tastes.isEmpty() ||
                       m.displayText(rad, kolonnene[i])
                               .compare(verdier[i].vises, Qt::CaseInsensitive) == 0;
            if (alle)
                treff << radtekst(m_g, rad);
        }
        if (treff.size() != 1) {
            feil << m_g.objectName() +
                        QStringLiteral(": %1 rader har verdiene som ble skrevet").arg(treff.size());
            return;
        }
        QStringList andre = radtekster(m_g);
        andre.removeOne(treff.front());
        if (andre != andreFor)
            feil << m_g.objectName() + QStringLiteral(": en annen rad ble endret");
    }

    GridView& m_g;
};

// How far up from `w` its nearest common ancestor with `annen` lies (-1: none).
int avstand(const QWidget* w, const QWidget* annen) {
    int opp = 0;
    for (const QWidget* a = w; a; a = a->parentWidget(), ++opp)
        if (a == annen || a->isAncestorOf(annen))
            return opp;
    return -1;
}

// The "Ny" of the grid's page: of the window's buttons that say "Ny", the one nearest the grid
// (its own page's, not its master list's).
QAbstractButton* nyKnappFor(const GridView& g, QWidget& vindu) {
    QAbstractButton* best = nullptr;
    int naermest = std::numeric_limits<int>::max();
    for (QAbstractButton* b : vindu.findChildren<QAbstractButton*>()) {
        const QString tekst = b->text().remove(u'&');
        if (!b->isVisible() || !b->isEnabled() || !tekst.startsWith(QStringLiteral("Ny")))
            continue;
        const int opp = avstand(&g, b);
        if (opp >= 0 && opp < naermest) {
            naermest = opp;
            best = b;
        }
    }
    return best;
}

// Logs on to a small generated municipality as a user with every right and walks every form
// of the "Vis" menu with each of its pages, calling `ved` with the main window on each.
template <typename Ved> void besokTabeller(ServerKind engine, Ved ved) {
    TestInnlogging::Paalogget innlogget(engine, [](Database& db) {
        Gendb::generate(db, Gendb::Options::small());
        db.exec(
            QStringLiteral("UPDATE Lerer SET SkoleId = 0, Utskrifter = TRUE, Karakter = TRUE, "
                           "Grunnlagsdata = TRUE, Oppsett = TRUE, System = TRUE, Eksamen = TRUE, "
                           "Personale = TRUE, GrunnlagsdataRediger = TRUE WHERE Id = 1"));
    });
    TFRM_Hoved& hoved = innlogget.hovedvindu();
    QVERIFY(QTest::qWaitForWindowActive(&hoved));
    Omvisning::Valg valg;
    valg.dialoger = false;
    valg.ved = [&](const QString& side, QWidget& vindu) { ved(side, vindu); };
    Omvisning::kjor(hoved, valg);
}

// Every grid a user types into (shown, enabled, editable, on a set), once, as `besokTabeller`
// finds them: `ved` with the page's name, its window and the grid.
template <typename Ved> void besokSkrivbare(ServerKind engine, Ved ved) {
    QSet<const GridView*> provd;
    besokTabeller(engine, [&](const QString& side, QWidget& vindu) {
        // Typing into one grid may build a page's other grids anew.
        QList<QPointer<GridView>> tabellene;
        for (GridView* g : vindu.findChildren<GridView*>())
            tabellene << g;
        for (const QPointer<GridView>& g : tabellene) {
            if (!g || !g->isVisible() || !g->isEnabled() || !g->isEditable() || !g->dataset() ||
                provd.contains(g))
                continue;
            provd.insert(g);
            ved(side, vindu, *g);
        }
    });
}

// What a row typed found, each line named by its page.
void samle(const QString& side, const Radprove& prove, QStringList& feil, QStringList& avvist) {
    for (const QString& f : prove.feil)
        feil << side + QStringLiteral(": ") + f;
    for (const QString& a : prove.avvist)
        avvist << side + QStringLiteral(": ") + a;
}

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
    QSet<const GridView*> provd;
    QStringList feil;
    QStringList utenPlass;
    int tabeller = 0;
    besokTabeller(engine, [&](const QString& side, QWidget& vindu) {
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
    });
    QVERIFY2(feil.isEmpty(), qPrintable(u'\n' + feil.join(u'\n')));
    qInfo().noquote() << tabeller << "tabeller; ingen verdi tatt i:" << utenPlass.join(u", ");
    // The grids of the small municipality that have a cell a value is typed into (the others
    // only tick, or have no rows there): a walk that stops short is seen.
    QVERIFY2(tabeller >= 8, qPrintable(QString::number(tabeller)));
}

void TestGridtaster::radenLagresSomSkrevet_data() {
    TestDb::addEngineRows();
}

// Every grid of every form and page that takes input: a row typed by keys alone is stored
// value by value where it was typed, and no other row changes.
void TestGridtaster::radenLagresSomSkrevet() {
    QFETCH_ENGINE(engine);
    QStringList feil;
    QStringList avvist;
    int tabeller = 0, kolonner = 0, lesekolonner = 0;
    besokSkrivbare(engine, [&](const QString& side, QWidget&, GridView& g) {
        Radprove prove(g);
        if (!prove.kjor())
            return;
        ++tabeller;
        kolonner += prove.kolonner;
        lesekolonner += prove.lesekolonner;
        samle(side, prove, feil, avvist);
    });
    QVERIFY2(feil.isEmpty(), qPrintable(u'\n' + feil.join(u'\n')));
    qInfo().noquote() << tabeller << "tabeller," << kolonner << "kolonner skrevet," << lesekolonner
                      << "lesekolonner; avvist av feltets egen sjekk:\n"
                      << avvist.join(u'\n');
    QVERIFY2(tabeller >= 8, qPrintable(QString::number(tabeller)));
}

void TestGridtaster::nyRadLagresSomSkrevet_data() {
    TestDb::addEngineRows();
}

// Every grid of every form and page that takes input, on a new row: its page's "Ny" pressed by
// keys (a pick list answered with its first item), then the row typed by keys alone is stored
// value by value where it was typed, and no other row changes. A grid whose "Ny" makes no row
// to type into is named, with why.
void TestGridtaster::nyRadLagresSomSkrevet() {
    QFETCH_ENGINE(engine);
    QStringList feil, avvist, utenNy, medNy;
    int tabeller = 0, kolonner = 0;
    besokSkrivbare(engine, [&](const QString& side, QWidget& vindu, GridView& g) {
        const QString hvor = side + QStringLiteral(": ") + g.objectName();
        QAbstractButton* ny = nyKnappFor(g, vindu);
        if (!ny) {
            utenNy << hvor + QStringLiteral(": ingen Ny på siden");
            return;
        }
        Radprove prove(g);
        if (const QString hvorfor = prove.kjorNy(*ny); !hvorfor.isEmpty()) {
            utenNy << hvor + QStringLiteral(": ") + hvorfor;
            return;
        }
        ++tabeller;
        medNy << g.objectName();
        kolonner += prove.kolonner;
        samle(side, prove, feil, avvist);
    });
    QVERIFY2(feil.isEmpty(), qPrintable(u'\n' + feil.join(u'\n')));
    qInfo().noquote() << tabeller << "tabeller med ny rad (" << medNy.join(u", ") << "),"
                      << kolonner << "kolonner skrevet; uten ny rad:\n"
                      << utenNy.join(u'\n') << "\navvist av feltets egen sjekk:\n"
                      << avvist.join(u'\n');
    QVERIFY2(tabeller >= 5, qPrintable(QString::number(tabeller)));
}

namespace {

// A column that shows a text for the key it stores: a look-up of another set's rows, or a fixed
// list whose items say something else than their keys.
bool visesForNokkel(const GridView& g, int k) {
    const GridColumn& kol = g.columns()[k];
    if (g.model()->editorOf(k) != GridEditor::Combo || kol.freeText)
        return false;
    if (kol.lookup)
        return true;
    return std::any_of(kol.choices.begin(), kol.choices.end(),
                       [](const GridChoice& c) { return c.text != c.value.toString(); });
}

// A stored key no row or item has: a number for a number, a text as wide as the field takes.
QVariant hengendeNokkel(const Dataset::Field& f) {
    if (f.type != FieldType::Character && f.type != FieldType::Memo)
        return 987654;
    return QStringLiteral("~Q9").left(f.width > 0 ? f.width : 3);
}

// The look-up column `k` of the grid with the key of its first row's base-table row made one
// no look-up row has, written with SQL as another client would, and the rows read again: what
// the cell then shows ("" when no row of the grid could be found again). The stored key is put
// back after.
struct Hengende {
    QString vist;
    QString hvorfor; // why it could not be tried
};

Hengende provHengende(GridView& g, int k) {
    Dataset& ds = *g.dataset();
    GridModel& m = *g.model();
    const QString felt = g.columns()[k].field;
    Database* db = ds.database();
    if (ds.baseTable().isEmpty() || !db || !db->hasColumn(ds.baseTable(), felt) ||
        !ds.hasField(ds.keyField()))
        return {{}, QStringLiteral("rader fra en minnetabell eller en sammenstilling")};
    int rad = -1;
    for (int v = 0; v < m.rowCount() && rad < 0; ++v)
        if (!m.isGroupRow(v))
            rad = m.datasetRow(v);
    if (rad < 0)
        return {{}, QStringLiteral("ingen rad")};
    const QVariant nokkel = ds.valueAt(rad, ds.fieldIndex(ds.keyField()));
    const QVariant lagret = ds.valueAt(rad, ds.fieldIndex(felt));
    const QString skriv = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                              .arg(ds.baseTable(), felt, ds.keyField());
    db->exec(skriv, {hengendeNokkel(ds.field(felt)), nokkel});
    Hengende ut;
    if (!lesPaaNytt(g)) {
        ut.hvorfor = QStringLiteral("radene kan ikke leses på nytt");
    } else {
        rolig();
        ut.hvorfor = QStringLiteral("raden er ikke lenger i tabellen");
        for (int r = 0; r < ds.rowCount(); ++r)
            if (ds.valueAt(r, ds.fieldIndex(ds.keyField())) == nokkel) {
                ut = {m.displayText(r, k), {}};
                break;
            }
    }
    db->exec(skriv, {lagret, nokkel});
    lesPaaNytt(g);
    rolig();
    return ut;
}

} // namespace

void TestGridtaster::hengendeOppslagVisesTomt_data() {
    TestDb::addEngineRows();
}

// Every look-up column of every grid of every form and page: a row whose stored key no
// look-up row has (written as another client would) shows an empty cell, never the key.
void TestGridtaster::hengendeOppslagVisesTomt() {
    QFETCH_ENGINE(engine);
    QSet<QString> provd; // grid and field
    QStringList feil, utenProve, provde;
    QSet<QString> tabeller;
    besokTabeller(engine, [&](const QString& side, QWidget& vindu) {
        QList<QPointer<GridView>> tabellene;
        for (GridView* g : vindu.findChildren<GridView*>())
            tabellene << g;
        for (const QPointer<GridView>& g : tabellene) {
            if (!g || !g->isVisible() || !g->dataset() || !g->dataset()->isOpen())
                continue;
            for (int k : g->shownColumns()) {
                const QString hvilken = g->objectName() + u'.' + g->columns()[k].field;
                if (!g || !visesForNokkel(*g, k) || provd.contains(hvilken))
                    continue;
                provd.insert(hvilken);
                const Hengende h = provHengende(*g, k);
                const QString hvor = side + QStringLiteral(": ") + hvilken;
                if (!h.hvorfor.isEmpty()) {
                    utenProve << hvor + QStringLiteral(": ") + h.hvorfor;
                    continue;
                }
                provde << hvilken;
                tabeller.insert(g->objectName());
                if (!h.vist.isEmpty())
                    feil << hvor + QStringLiteral(": viser «%1»").arg(h.vist);
            }
        }
    });
    QVERIFY2(feil.isEmpty(), qPrintable(u'\n' + feil.join(u'\n')));
    qInfo().noquote() << provde.size() << "oppslagskolonner i" << tabeller.size() << "tabeller ("
                      << provde.join(u", ") << "); ikke prøvd:\n"
                      << utenProve.join(u'\n');
    // The look-ups of the small municipality's grids that have a row: a walk that finds fewer
    // has lost some.
    QVERIFY2(provde.size() >= 2, qPrintable(provde.join(u", ")));
}

namespace {

// The label texts of the window, as a message would name them.
QSet<QString> etiketter(QWidget& vindu) {
    QSet<QString> ut;
    for (QLabel* l : vindu.findChildren<QLabel*>()) {
        QString t = l->text().remove(u'&').trimmed();
        while (t.endsWith(u':'))
            t.chop(1);
        if (!t.isEmpty())
            ut.insert(t.trimmed());
    }
    return ut;
}

// The field the message names: "Teksten i feltet <name> er for lang: …".
QString navngitt(const QString& melding) {
    static const QString foran = QStringLiteral("Teksten i feltet ");
    const qsizetype slutt = melding.indexOf(QStringLiteral(" er for lang"));
    return melding.startsWith(foran) && slutt > 0 ? melding.mid(foran.size(), slutt - foran.size())
                                                  : QString();
}

void lim(QWidget* felt, const QString& tekst) {
    QGuiApplication::clipboard()->setText(tekst);
    QTest::keyClick(felt, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(felt, Qt::Key_V, Qt::ControlModifier);
}

// A bound line of `bredde` characters: typing stops at the width, a longer paste stays whole
// and is refused once on leaving, naming the label beside it; the keyboard comes back to it,
// and nothing longer is stored.
QString provFelt(DbEdit& felt, int bredde, const QSet<QString>& etikettene) {
    Dataset& ds = *felt.link().dataset();
    const QString lagret = ds.value(felt.link().fieldName()).toString();
    felt.setFocus();
    rolig();
    QTest::keyClick(&felt, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&felt, QString(bredde + 1, u'7'));
    if (felt.text().size() != bredde)
        return QStringLiteral("tok %1 tegn av %2").arg(felt.text().size()).arg(bredde + 1);
    QStringList meldinger;
    {
        const Dialogs::ScopedAnswerer svar([&meldinger](const Dialogs::Question& q) {
            meldinger << q.text;
            return 1;
        });
        lim(&felt, QString(bredde + 20, u'8'));
        if (felt.text().size() != bredde + 20)
            return QStringLiteral("limte inn %1 tegn av %2")
                .arg(felt.text().size())
                .arg(bredde + 20);
        QTest::keyClick(&felt, Qt::Key_Tab);
        rolig();
        rolig();
    }
    QString galt;
    if (meldinger.size() != 1)
        galt = QStringLiteral("%1 meldinger: %2").arg(meldinger.size()).arg(meldinger.join(u'/'));
    else if (!etikettene.contains(navngitt(meldinger.front())))
        galt = QStringLiteral("meldingen nevner ingen etikett: ") + meldinger.front();
    else if (QApplication::focusWidget() != &felt)
        galt = QStringLiteral("tastaturet ble ikke i feltet");
    else if (ds.value(felt.link().fieldName()).toString().size() > bredde)
        galt = QStringLiteral("lagret for lang tekst");
    QTest::keyClick(&felt, Qt::Key_Escape);
    rolig();
    if (galt.isEmpty() && (felt.text() != lagret || ds.holdsRefusal()))
        galt = QStringLiteral("Esc ga ikke tilbake det lagrede");
    return galt;
}

// A text column of `bredde`: the same in its cell editor, the message naming the column as the
// user knows it (a grade column by its subject), the editor left open for mending.
QString provKolonne(GridView& g, const QModelIndex& celle, int bredde) {
    const int rad = stedFor(g, celle).rad;
    const QString for_ = g.model()->displayText(rad, celle.column());
    GridTable* del =
        g.fixedTable() && celle.column() < g.fixedColumnCount() ? g.fixedTable() : g.table();
    del->setFocus();
    del->selectionModel()->setCurrentIndex(celle, QItemSelectionModel::ClearAndSelect);
    TestTaster::tast(QStringLiteral("7")); // opens the cell's editor
    QWidget* fokus = QApplication::focusWidget();
    if (fokus)
        QTest::keyClicks(fokus, QString(bredde, u'7'));
    auto* linje = qobject_cast<QLineEdit*>(fokus);
    if (auto* liste = qobject_cast<QComboBox*>(fokus); liste && liste->lineEdit())
        linje = liste->lineEdit();
    if (!linje)
        return QStringLiteral("ingen tekstredigering");
    if (linje->text().size() != bredde)
        return QStringLiteral("tok %1 tegn av %2").arg(linje->text().size()).arg(bredde + 1);
    QStringList meldinger;
    QString galt;
    {
        const Dialogs::ScopedAnswerer svar([&meldinger](const Dialogs::Question& q) {
            meldinger << q.text;
            return 1;
        });
        lim(linje, QString(bredde + 20, u'8'));
        if (linje->text().size() != bredde + 20)
            galt = QStringLiteral("limte inn %1 tegn").arg(linje->text().size());
        TestTaster::tast({}, Qt::Key_Return);
        rolig();
    }
    const QString kolonne = g.model()->columnName(celle.column());
    if (!galt.isEmpty()) {
    } else if (meldinger.size() != 1) {
        galt = QStringLiteral("%1 meldinger: %2").arg(meldinger.size()).arg(meldinger.join(u'/'));
    } else if (navngitt(meldinger.front()) != kolonne) {
        galt = QStringLiteral("meldingen nevner ikke kolonnen: ") + meldinger.front();
    } else if (!g.isEditing() || QApplication::focusWidget() != fokus) {
        galt = QStringLiteral("redigeringen ble lukket");
    }
    if (g.isEditing())
        TestTaster::tast({}, Qt::Key_Escape);
    rolig();
    if (const QString na = g.model()->displayText(rad, celle.column());
        galt.isEmpty() && na != for_)
        galt = QStringLiteral("cellen viser «%1», ikke «%2»").arg(na, for_);
    return galt;
}

} // namespace

void TestGridtaster::forLangTekstStoppesIFeltet_data() {
    TestDb::addEngineRows();
}

// Every bound line and every text column with a width, in every form and page: width + 1
// typed, and a longer text pasted.
void TestGridtaster::forLangTekstStoppesIFeltet() {
    QFETCH_ENGINE(engine);
    QSet<const QObject*> provd;
    QSet<QString> provdeKolonner; // grid and field
    QStringList feil;
    int felt = 0, kolonner = 0;
    besokTabeller(engine, [&](const QString& side, QWidget& vindu) {
        const QSet<QString> etikettene = etiketter(vindu);
        for (DbEdit* e : vindu.findChildren<DbEdit*>()) {
            Dataset* ds = e->link().dataset();
            if (provd.contains(e) || !e->isVisible() || !e->isEnabled() || e->isReadOnly() || !ds ||
                !ds->isOpen() || ds->currentRow() < 0 || !ds->hasField(e->link().fieldName()))
                continue;
            const Dataset::Field& f = ds->field(e->link().fieldName());
            if (f.type != FieldType::Character || f.width <= 0)
                continue;
            provd.insert(e);
            ++felt;
            if (const QString galt = provFelt(*e, f.width, etikettene); !galt.isEmpty())
                feil << side + QStringLiteral(": ") + e->objectName() + QStringLiteral(": ") + galt;
        }
        for (GridView* g : vindu.findChildren<GridView*>()) {
            if (!g->isVisible() || !g->isEnabled() || !g->isEditable() || !g->dataset())
                continue;
            GridModel& m = *g->model();
            for (int k : g->shownColumns()) {
                const GridEditor redigering = m.editorOf(k);
                const bool tekst = redigering == GridEditor::Text ||
                                   (redigering == GridEditor::Combo && g->columns()[k].freeText);
                const QString hvilken = QString::number(quintptr(g)) + u'.' + g->columns()[k].field;
                if (!tekst || m.maxLengthOf(k) <= 0 || provdeKolonner.contains(hvilken))
                    continue;
                QModelIndex celle;
                for (int v = 0; v < m.rowCount() && !celle.isValid(); ++v)
                    if (g->takesInput(m.index(v, k)))
                        celle = m.index(v, k);
                if (!celle.isValid())
                    continue;
                provdeKolonner.insert(hvilken);
                ++kolonner;
                if (const QString galt = provKolonne(*g, celle, m.maxLengthOf(k)); !galt.isEmpty())
                    feil << side + QStringLiteral(": ") + navnPaa(*g, k) + QStringLiteral(": ") +
                                galt;
            }
        }
    });
    QVERIFY2(feil.isEmpty(), qPrintable(u'\n' + feil.join(u'\n')));
    qInfo().noquote() << felt << "felt," << kolonner << "tekstkolonner";
    QVERIFY(felt >= 20);
    QVERIFY(kolonner >= 5);
}
