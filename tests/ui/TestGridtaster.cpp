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
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <optional>
#include <vector>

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

// The column as stored in the database for the set's current row ("" for null), or nothing
// when the set's rows are no table's.
std::optional<QString> iDatabasen(const DataLink& lenke) {
    Dataset& ds = *lenke.dataset();
    Database* db = ds.database();
    if (!db || ds.baseTable().isEmpty() || !ds.hasField(ds.keyField()) ||
        !db->hasColumn(ds.baseTable(), lenke.fieldName()))
        return std::nullopt;
    const QVariant nokkel = ds.value(ds.keyField());
    const QVariant v = db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(lenke.fieldName(), ds.baseTable(), ds.keyField()),
                                  {nokkel});
    // A date as the field shows it, whichever way the engine gives it back.
    if (ds.field(lenke.fieldName()).type == FieldType::Date && !v.isNull())
        return QDate::fromString(v.toString().left(10), Qt::ISODate)
            .toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString();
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
        // What is typed next goes where "Ny" left the keyboard: a field of the new row (its
        // name, selected to be typed over), or the new row's first cell.
        QWidget* fokus = QApplication::focusWidget();
        if (DataLink* lenke =
                fokus ? fokus->findChild<DataLink*>(QString(), Qt::FindDirectChildrenOnly)
                      : nullptr;
            lenke && lenke->dataset() == &ds) {
            skrivIFeltet(*fokus, *lenke, ny.objectName());
            return {};
        }
        const int rad = ds.currentRow();
        const int vrad = m_g.model()->viewRow(rad);
        if (rad < 0 || vrad < 0 || !forsteInput(vrad).isValid())
            return QStringLiteral("den nye raden fra %1 tar ikke imot").arg(ny.objectName()) + hva;
        const QModelIndex forste = forsteInput(vrad);
        const QModelIndex her = m_g.table()->currentIndex();
        if (!fokus || !m_g.isAncestorOf(fokus) || her.row() != forste.row() ||
            her.column() != forste.column()) {
            feil << navn(forste.column()) +
                        QStringLiteral(": etter %1 står tastaturet i %2, %3 rad %4")
                            .arg(ny.objectName(),
                                 fokus ? fokus->objectName() : QStringLiteral("ingenting"),
                                 navnPaa(m_g, her.column()))
                            .arg(her.isValid() ? m_g.model()->datasetRow(her.row()) : -1);
            return {};
        }
        skriv(rad, 20, false);
        return {};
    }

    QStringList feil;
    QStringList avvist; // values the grid's own checks refused (not the walk's fault)
    int kolonner = 0;
    int lesekolonner = 0;
    int felt = 0; // new rows typed into a field "Ny" gave the keyboard

private:
    // A name typed at once into the field "Ny" left the keyboard in, then Tab: stored in the
    // new row, which the set stays on.
    void skrivIFeltet(QWidget& fokus, DataLink& lenke, const QString& ny) {
        Dataset& ds = *lenke.dataset();
        const int rad = ds.currentRow();
        const QVariant nokkel = ds.hasField(ds.keyField()) ? ds.value(ds.keyField()) : QVariant();
        const int bredde = ds.hasField(lenke.fieldName()) ? ds.field(lenke.fieldName()).width : 0;
        const QString verdi = QStringLiteral("Nyrad Q").left(bredde > 0 ? bredde : 7);
        TestTaster::tast(verdi, Qt::Key_Tab);
        rolig();
        rolig();
        const QString hvor = ny + QStringLiteral(" → ") + fokus.objectName();
        ++felt;
        if (ds.currentRow() != rad || (!nokkel.isNull() && ds.value(ds.keyField()) != nokkel))
            feil << hvor + QStringLiteral(": settet gikk til en annen rad");
        else if (ds.text(lenke.fieldName()) != verdi)
            feil << hvor + QStringLiteral(": raden har «%1», skrevet «%2»")
                               .arg(ds.text(lenke.fieldName()), verdi);
        else if (const auto lagret = iDatabasen(lenke); lagret && *lagret != verdi)
            feil << hvor + QStringLiteral(": lagret «%1»").arg(*lagret);
    }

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

    // From the row's first input cell, made current first unless the keyboard is there.
    void skriv(int rad, int forskyvning, bool tilForsteCelle = true) {
        GridModel& m = *m_g.model();
        const int vrad = m.viewRow(rad);
        QVector<QModelIndex> celler;
        for (int k : m_g.shownColumns())
            if (m_g.takesInput(m.index(vrad, k)))
                celler << m.index(vrad, k);
        QVector<Verdi> verdier;
        for (int i = 0; i < celler.size(); ++i)
            verdier << verdiNr(m_g, celler[i], forskyvning + i);
        skrivRaden(rad, celler, verdier, tilForsteCelle);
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

    void skrivRaden(int rad, const QVector<QModelIndex>& celler, const QVector<Verdi>& verdier,
                    bool tilForsteCelle) {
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
            if (tilForsteCelle)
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
    if (auto* hoved = qobject_cast<QMainWindow*>(felt.window()); hoved && hoved->statusBar())
        hoved->statusBar()->clearMessage();
    QTest::keyClicks(&felt, QString(bredde + 1, u'7'));
    if (felt.text().size() != bredde)
        return QStringLiteral("tok %1 tegn av %2").arg(felt.text().size()).arg(bredde + 1);
    // The key the full field dropped gave a sign, naming the field and what it holds.
    if (const QString tegn = statuslinje(felt);
        qobject_cast<QMainWindow*>(felt.window()) &&
        !tegn.contains(QStringLiteral("er fullt: det tar høyst %1 tegn").arg(bredde)))
        return QStringLiteral("tasten ga ikke tegn: «%1»").arg(tegn);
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

namespace {

// A row of the grid found again after its set is read anew: by its key where the set has one.
struct Radnokkel {
    QVariant nokkel;
    int rad = -1;
};

Radnokkel nokkelFor(GridView& g, int rad) {
    Dataset& ds = *g.dataset();
    const int k = ds.keyField().isEmpty() ? -1 : ds.fieldIndex(ds.keyField());
    return {k >= 0 ? ds.valueAt(rad, k) : QVariant(), rad};
}

int radFor(GridView& g, const Radnokkel& n) {
    Dataset& ds = *g.dataset();
    const int k = ds.keyField().isEmpty() ? -1 : ds.fieldIndex(ds.keyField());
    if (k < 0 || n.nokkel.isNull())
        return n.rad;
    for (int r = 0; r < ds.rowCount(); ++r)
        if (ds.valueAt(r, k) == n.nokkel)
            return r;
    return -1;
}

// A cell whose value is typed as text: a line, a number, a date, or a list that takes what is
// typed (a grade).
bool tasteskrevet(GridView& g, const QModelIndex& celle) {
    const GridEditor e = g.model()->editorOf(celle.column());
    return g.takesInput(celle) &&
           (e == GridEditor::Text || e == GridEditor::Integer || e == GridEditor::Date ||
            (e == GridEditor::Combo && g.columns().value(celle.column()).freeText));
}

// A press and a release of the left button on the cell, as a person clicks it.
void klikk(GridView& g, const QModelIndex& celle) {
    GridTable* del =
        g.fixedTable() && celle.column() < g.fixedColumnCount() ? g.fixedTable() : g.table();
    del->scrollTo(celle);
    QTest::mouseClick(del->viewport(), Qt::LeftButton, {}, del->visualRect(celle).center());
}

// How long a click waits to be a double-click: a click after it is a click of its own, and an
// editor the click opens late has opened.
void forbiKlikktiden() {
    QTest::qWait(QApplication::doubleClickInterval() + 150);
}

// The three clicks a person gives before typing (the current cell, another cell of the current
// row, a cell of another row), each followed by a value of its own typed 0, 100 and 300 ms
// after the click and Enter; then the rows read again, each value whole in its own cell.
class Klikkprove {
public:
    explicit Klikkprove(GridView& g) : m_g(g) {}

    // False when the grid has no cell typed as text. A grid with one such column or one row
    // has the cases it can have.
    bool kjor() {
        GridModel& m = *m_g.model();
        // A cell of one row, another cell of that row, a cell of another row.
        QVector<QModelIndex> celler(3);
        for (int v = 0; v < m.rowCount() && !celler[2].isValid(); ++v) {
            if (m.isGroupRow(v) || m.datasetRow(v) < 0)
                continue;
            QVector<QModelIndex> iRaden;
            for (int k : m_g.shownColumns())
                if (tasteskrevet(m_g, m.index(v, k)))
                    iRaden << m.index(v, k);
            if (iRaden.isEmpty())
                continue;
            if (celler[0].isValid()) {
                celler[2] = iRaden[0];
            } else {
                celler[0] = iRaden[0];
                celler[1] = iRaden.value(1);
            }
        }
        if (!celler[0].isValid())
            return false;
        for (const QModelIndex& c : celler)
            m_steder.push_back(
                {c.isValid() ? nokkelFor(m_g, m.datasetRow(c.row())) : Radnokkel{}, c.column()});
        struct Mal {
            Radnokkel rad;
            int kolonne;
            QString verdi;
            QString hvor;
        };
        QVector<Mal> maal;
        int n = 0;
        for (const int etter : {0, 100, 300}) {
            const char* hvilke[] = {"cellen som er valgt", "en annen celle i raden",
                                    "en celle i en annen rad"};
            for (int i = 0; i < 3; ++i) {
                if (m_steder[i].second < 0)
                    continue; // no such cell in this grid
                // The first cell current, its row selected, before each click.
                const QModelIndex forst = gjenfinn(0);
                const QModelIndex celle = gjenfinn(i);
                if (!forst.isValid() || !celle.isValid()) {
                    feil << m_g.objectName() + QStringLiteral(": raden ble borte");
                    return true;
                }
                // A list's value is one of its items, read off its editor before the clicks.
                const Verdi v = verdiNr(m_g, celle, 30 + n++);
                if (v.tastes.isEmpty())
                    continue;
                klikk(m_g, forst);
                forbiKlikktiden();
                if (m_g.isEditing())
                    TestTaster::tast({}, Qt::Key_Escape);
                QStringList meldinger;
                {
                    const Dialogs::ScopedAnswerer svar([&meldinger](const Dialogs::Question& q) {
                        meldinger << q.text.left(80);
                        return q.kind == u"melding" ? 1 : q.kind == u"dialog" ? 0 : 2;
                    });
                    klikk(m_g, celle);
                    if (etter > 0)
                        QTest::qWait(etter);
                    TestTaster::tast(v.tastes, Qt::Key_Return);
                    forbiKlikktiden();
                    if (m_g.isEditing())
                        TestTaster::tast({}, Qt::Key_Return);
                    rolig();
                }
                const QString hvor = QStringLiteral("%1.%2, %3, %4 ms")
                                         .arg(m_g.objectName(), navnPaa(m_g, celle.column()),
                                              QString::fromUtf8(hvilke[i]))
                                         .arg(etter);
                if (!meldinger.isEmpty())
                    feil << hvor + QStringLiteral(": melding ") + meldinger.join(u" / ");
                maal << Mal{nokkelFor(m_g, m.datasetRow(celle.row())), celle.column(), v.vises,
                            hvor};
                ++celler_;
                // What was typed is stored now: the rows as another look at them reads them.
                if (!lesPaaNytt(m_g)) {
                    feil << hvor + QStringLiteral(": radene kan ikke leses på nytt");
                    return true;
                }
                rolig();
                const Mal& mal = maal.last();
                const int rad = radFor(m_g, mal.rad);
                const QString lagret =
                    rad < 0 ? QStringLiteral("(raden er borte)") : m.displayText(rad, mal.kolonne);
                if (lagret.compare(mal.verdi, Qt::CaseInsensitive) != 0)
                    feil << mal.hvor + QStringLiteral(": lagret «%1», skrevet «%2»")
                                           .arg(lagret, mal.verdi);
            }
        }
        return true;
    }

    QStringList feil;
    int celler_ = 0;

private:
    // The i-th cell, at the same row (by its key) and column after the rows were read again.
    QModelIndex gjenfinn(int i) {
        GridModel& m = *m_g.model();
        const int rad = m_steder[i].second < 0 ? -1 : radFor(m_g, m_steder[i].first);
        return rad < 0 ? QModelIndex() : m.index(m.viewRow(rad), m_steder[i].second);
    }

    GridView& m_g;
    std::vector<std::pair<Radnokkel, int>> m_steder;
};

} // namespace

void TestGridtaster::klikkOgSkrivLandeHelt_data() {
    TestDb::addEngineRows();
}

// Every grid of every form and page that takes typed values: a click on a cell followed by a
// value typed at once (0, 100 and 300 ms after it, within the double-click time) stores the
// whole value in the clicked cell, whichever cell the click was on.
void TestGridtaster::klikkOgSkrivLandeHelt() {
    QFETCH_ENGINE(engine);
    QStringList feil, navn;
    int celler = 0;
    besokSkrivbare(engine, [&](const QString& side, QWidget&, GridView& g) {
        Klikkprove prove(g);
        if (!prove.kjor())
            return;
        navn << g.objectName();
        celler += prove.celler_;
        for (const QString& f : prove.feil)
            feil << side + QStringLiteral(": ") + f;
    });
    QVERIFY2(feil.isEmpty(), qPrintable(u'\n' + feil.join(u'\n')));
    qInfo().noquote() << navn.size() << "tabeller (" << navn.join(u", ") << ")," << celler
                      << "klikk fulgt av tastene";
    QVERIFY2(navn.size() >= 8, qPrintable(navn.join(u", ")));
}

namespace {

// What a field's check is tried with: a value it refuses and the message that says so (none:
// the check refuses nothing, it puts the value in its stored form), a value it takes, and that
// value as stored.
struct Sjekkprove {
    QString avvises;
    QString melding; // the start of the message
    QString godtas;
    QString lagres;
};

// The checks the program makes of a field's value before it is stored, by the field: the form's
// own (the field's link has a check) and the set's (a check of the column's value); a check the
// table does not know is a fault of the table, and is named.
std::optional<Sjekkprove> proveFor(QWidget& felt, DataLink& lenke) {
    const QString navn = felt.objectName();
    const QString mappe = QDir::tempPath();
    if (lenke.hasCheck()) {
        if (navn == u"F_VigoId")
            return Sjekkprove{QStringLiteral("1234"),
                              QStringLiteral("VIGO-id skal bestå av 5 siffer!"),
                              QStringLiteral("54321"), QStringLiteral("54321")};
        if (navn == u"dtxtPersonnr")
            return Sjekkprove{QStringLiteral("1,2"),
                              QStringLiteral("Personnummer kan kun inneholde nummer!"),
                              QStringLiteral("12345"), QStringLiteral("12345")};
        if (navn == u"F_BildeMappe" || navn == u"dtxtKlasseBildeMappe")
            return Sjekkprove{{}, {}, mappe, mappe + u'/'};
        return std::nullopt;
    }
    Dataset& ds = *lenke.dataset();
    const Dataset::Field& f = ds.field(lenke.fieldName());
    if (f.type == FieldType::Date)
        return Sjekkprove{QStringLiteral("3x.1y"), QStringLiteral("Ugyldig dato"),
                          QStringLiteral("02.03.2004"), QStringLiteral("02.03.2004")};
    if (lenke.fieldName().contains(QStringLiteral("post"), Qt::CaseInsensitive))
        return Sjekkprove{QStringLiteral("a b@c"), QStringLiteral("a b@c: Ugyldig epostadresse"),
                          QStringLiteral("ola.n@skole.no"), QStringLiteral("ola.n@skole.no")};
    return std::nullopt;
}

void klikkPaa(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Puts `tekst` in place of the field's text by keys, as a person does.
void skrivOver(QWidget* felt, const QString& tekst) {
    QTest::keyClick(felt, Qt::Key_A, Qt::ControlModifier);
    if (tekst.isEmpty())
        QTest::keyClick(felt, Qt::Key_Delete);
    else
        QTest::keyClicks(felt, tekst);
}

// Another field of the same window a click can go to.
QWidget* annetFelt(QWidget& vindu, const QWidget* felt) {
    for (DbEdit* e : vindu.findChildren<DbEdit*>())
        if (e != felt && e->isVisible() && e->isEnabled() && !e->isReadOnly() &&
            !e->link().hasCheck() && e->window() == felt->window())
            return e;
    return nullptr;
}

// The refused value typed by keys, then Tab, then a click on another field: told once, the
// keyboard back in the field each time, nothing stored. Then the value the check takes: stored
// as it should be. Then the value the field held, back. What went wrong, or "".
QString provSjekk(QWidget& vindu, QWidget* felt, DataLink& lenke, const Sjekkprove& p) {
    const std::optional<QString> for_ = iDatabasen(lenke);
    if (!for_)
        return {};
    const QString vistFor = lenke.dataset()->text(lenke.fieldName());
    QWidget* annet = annetFelt(vindu, felt);
    QStringList meldinger;
    const Dialogs::ScopedAnswerer svar([&meldinger](const Dialogs::Question& q) {
        meldinger << q.text;
        return 1;
    });
    QString galt;
    const auto feil = [&galt](const QString& hva) {
        if (galt.isEmpty())
            galt = hva;
    };
    klikkPaa(felt);
    rolig();
    if (!p.avvises.isEmpty()) {
        skrivOver(felt, p.avvises);
        QTest::keyClick(felt, Qt::Key_Tab);
        rolig();
        rolig();
        if (QApplication::focusWidget() != felt)
            feil(QStringLiteral("Tab: tastaturet kom ikke tilbake"));
        if (const auto* linje = qobject_cast<QLineEdit*>(felt); linje && linje->text() != p.avvises)
            feil(QStringLiteral("det skrevne er borte: «%1»").arg(linje->text()));
        if (annet) {
            klikkPaa(annet);
            rolig();
            rolig();
            if (QApplication::focusWidget() != felt)
                feil(QStringLiteral("klikk: tastaturet kom ikke tilbake"));
        }
        if (meldinger.size() != 1 || !meldinger.front().startsWith(p.melding))
            feil(QStringLiteral("%1 meldinger: %2")
                     .arg(meldinger.size())
                     .arg(meldinger.join(u" / ")));
        if (const auto na = iDatabasen(lenke); na != for_)
            feil(QStringLiteral("«%1» ble lagret").arg(na.value_or(QString())));
        meldinger.clear();
    }
    skrivOver(felt, p.godtas);
    QTest::keyClick(felt, Qt::Key_Tab);
    rolig();
    rolig();
    if (!meldinger.isEmpty())
        feil(QStringLiteral("rettet verdi: ") + meldinger.join(u" / "));
    if (const auto na = iDatabasen(lenke); na != p.lagres)
        feil(QStringLiteral("rettet verdi lagret som «%1»").arg(na.value_or(QString())));
    // The field's own value back, as the user would type it.
    klikkPaa(felt);
    skrivOver(felt, vistFor);
    QTest::keyClick(felt, Qt::Key_Tab);
    rolig();
    return galt;
}

} // namespace

void TestGridtaster::feltetsSjekkForLagring_data() {
    TestDb::addEngineRows();
}

// Every field of every form and page whose value is checked before it is stored (by the form
// or by its set), as the tour finds them: a refused value typed by keys, then Tab and a click
// elsewhere, is told once and never stored, the keyboard back in the field; put right, it is
// stored.
void TestGridtaster::feltetsSjekkForLagring() {
    QFETCH_ENGINE(engine);
    QSet<const QObject*> provd;
    QStringList feil, ukjente, provde;
    besokTabeller(engine, [&](const QString& side, QWidget& vindu) {
        for (DataLink* lenke : vindu.findChildren<DataLink*>()) {
            auto* felt = qobject_cast<QWidget*>(lenke->parent());
            Dataset* ds = lenke->dataset();
            if (!felt || provd.contains(felt) || !felt->isVisible() || !felt->isEnabled() ||
                lenke->isReadOnly() || !ds || ds->currentRow() < 0 ||
                !(qobject_cast<QLineEdit*>(felt)))
                continue;
            if (!lenke->hasCheck() && !ds->checksField(lenke->fieldName()))
                continue;
            provd.insert(felt);
            const QString hvor = side + QStringLiteral(": ") + felt->objectName();
            const std::optional<Sjekkprove> p = proveFor(*felt, *lenke);
            if (!p && lenke->hasCheck()) {
                feil << hvor + QStringLiteral(": en sjekk tabellen ikke kjenner");
                continue;
            }
            if (!p) { // a check of the set's that refuses no usual junk of its kind
                ukjente << hvor + u' ' + lenke->fieldName();
                continue;
            }
            provde << felt->objectName();
            if (const QString galt = provSjekk(vindu, felt, *lenke, *p); !galt.isEmpty())
                feil << hvor + QStringLiteral(": ") + galt;
        }
    });
    QVERIFY2(feil.isEmpty(), qPrintable(u'\n' + feil.join(u'\n')));
    qInfo().noquote() << provde.size() << "felt med sjekk (" << provde.join(u", ")
                      << "); uten kjent avvisning:\n"
                      << ukjente.join(u'\n');
    // The form's own checks of the small municipality's pages are all among them.
    for (const char* navn : {"F_VigoId", "dtxtPersonnr", "F_BildeMappe", "dtxtKlasseBildeMappe"})
        QVERIFY2(provde.contains(QString::fromUtf8(navn)), navn);
}

namespace {

// A value the page refuses, typed by keys: a text longer than its column pasted into the first
// cell of a grid that takes one, or else into a field. The widget that holds it (its editor or
// the field), or nothing when the page has neither.
QWidget* skrivAvvistPaaSiden(QWidget& side) {
    for (GridView* g : side.findChildren<GridView*>()) {
        if (!g->isVisible() || !g->isEnabled() || !g->isEditable() || !g->dataset())
            continue;
        GridModel& m = *g->model();
        for (int k : g->shownColumns()) {
            if (m.editorOf(k) != GridEditor::Text || m.maxLengthOf(k) <= 0)
                continue;
            for (int v = 0; v < m.rowCount(); ++v) {
                const QModelIndex celle = m.index(v, k);
                if (!g->takesInput(celle))
                    continue;
                GridTable* del =
                    g->fixedTable() && k < g->fixedColumnCount() ? g->fixedTable() : g->table();
                del->setFocus();
                del->selectionModel()->setCurrentIndex(celle, QItemSelectionModel::ClearAndSelect);
                TestTaster::tast(QStringLiteral("7"));
                auto* linje = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                if (!linje)
                    return nullptr;
                lim(linje, QString(m.maxLengthOf(k) + 20, u'8'));
                return linje;
            }
        }
    }
    for (DbEdit* e : side.findChildren<DbEdit*>()) {
        Dataset* ds = e->link().dataset();
        if (!e->isVisible() || !e->isEnabled() || e->isReadOnly() || !ds || !ds->isOpen() ||
            ds->currentRow() < 0 || !ds->hasField(e->link().fieldName()) ||
            ds->field(e->link().fieldName()).width <= 0 || e->link().hasCheck())
            continue;
        e->setFocus();
        rolig();
        lim(e, QString(ds->field(e->link().fieldName()).width + 20, u'8'));
        return e;
    }
    return nullptr;
}

// A click on the first other tab that can be clicked; false when there is none.
bool klikkAnnenFane(QTabWidget& faner) {
    QTabBar* bar = faner.tabBar();
    for (int i = 0; i < faner.count(); ++i) {
        if (i == faner.currentIndex() || !faner.isTabEnabled(i) || !faner.isTabVisible(i))
            continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        return true;
    }
    return false;
}

} // namespace

void TestGridtaster::avvistVerdiHolderSiden_data() {
    TestDb::addEngineRows();
}

// Every tabbed form and page the tour shows: with a refused value on the current page (a cell
// or a field), a click on another tab tells the refusal once and keeps the page, the value
// there to mend; dropped with Esc, the click changes the page.
void TestGridtaster::avvistVerdiHolderSiden() {
    QFETCH_ENGINE(engine);
    QSet<const QTabWidget*> provd;
    QStringList feil, provde, utenVerdi;
    besokTabeller(engine, [&](const QString& side, QWidget& vindu) {
        for (QTabWidget* faner : vindu.findChildren<QTabWidget*>()) {
            if (provd.contains(faner) || !faner->isVisible() || faner->count() < 2)
                continue;
            provd.insert(faner);
            const QString hvor = side + QStringLiteral(": ") + faner->objectName();
            QWidget* siden = faner->currentWidget();
            const int her = faner->currentIndex();
            QStringList meldinger;
            const Dialogs::ScopedAnswerer svar([&meldinger](const Dialogs::Question& q) {
                meldinger << q.text.left(80);
                return 1;
            });
            QWidget* avvist = skrivAvvistPaaSiden(*siden);
            if (!avvist) {
                utenVerdi << hvor;
                continue;
            }
            const QString skrevet = qobject_cast<QLineEdit*>(avvist)->text();
            if (!klikkAnnenFane(*faner)) {
                utenVerdi << hvor;
                continue;
            }
            rolig();
            rolig();
            provde << faner->objectName();
            QString galt;
            if (faner->currentIndex() != her)
                galt = QStringLiteral("siden ble byttet");
            else if (meldinger.size() != 1)
                galt = QStringLiteral("%1 meldinger: %2")
                           .arg(meldinger.size())
                           .arg(meldinger.join(u" / "));
            else if (QApplication::focusWidget() != avvist ||
                     qobject_cast<QLineEdit*>(avvist)->text() != skrevet)
                galt = QStringLiteral("det skrevne er ikke der å rette");
            if (!galt.isEmpty())
                feil << hvor + QStringLiteral(": ") + galt;
            // Dropped, the page can be left.
            if (QWidget* fokus = QApplication::focusWidget())
                QTest::keyClick(fokus, Qt::Key_Escape);
            rolig();
            klikkAnnenFane(*faner);
            rolig();
            if (faner->currentIndex() == her)
                feil << hvor + QStringLiteral(": siden kan ikke forlates etter Esc");
            faner->setCurrentIndex(her);
            rolig();
        }
    });
    QVERIFY2(feil.isEmpty(), qPrintable(u'\n' + feil.join(u'\n')));
    qInfo().noquote() << provde.size() << "sidesett (" << provde.join(u", ")
                      << "); uten en verdi å avvise:\n"
                      << utenVerdi.join(u'\n');
    QVERIFY2(provde.size() >= 3, qPrintable(provde.join(u", ")));
}
