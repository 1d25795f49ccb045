/*
 * Builds the parts of a form in code: named controls, grid columns, layouts and paging between
 * tabs. The makers set a name and a look but no caption; brukTekster fills in the texts afterwards
 * for a whole tree, so it must run once the controls under its root exist. Nothing is kept here
 * between calls, as all state lies in the widgets and columns handed back.
 */
#include "platform/ui/Widgets.h"

#include "platform/ui/Feltbredde.h"

#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

QPushButton* lagKnapp(QWidget* eier, const char* navn, bool tipsSomTekst) {
    auto* knapp = lag<QPushButton>(eier, navn);
    if (tipsSomTekst)
        knapp->setProperty(CaptionTable::kTipFollowsCaption, true);
    return knapp;
}

QLabel* lagEtikett(QWidget* eier, const char* navn) {
    return lag<QLabel>(eier, navn);
}

QLabel* lagOverskrift(QWidget* eier, const char* navn) {
    QLabel* l = lagEtikett(eier, navn);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    return l;
}

QLabel* lagTittel(QWidget* eier, const char* navn) {
    auto* etikett = lagEtikett(eier, navn);
    // The font is changed in a copy, so the label turns bold first at setFont.
    QFont skrift = etikett->font();
    skrift.setBold(true);
    etikett->setFont(skrift);
    return etikett;
}

QPlainTextEdit* lagLesememo(QWidget* eier, const char* navn) {
    auto* memo = navngi(new QPlainTextEdit(eier), navn);
    memo->setReadOnly(true);
    return memo;
}

QLineEdit* lagVisningsfelt(QWidget* eier, const char* navn) {
    auto* felt = navngi(new QLineEdit(eier), navn);
    felt->setReadOnly(true);
    return felt;
}

GridView* lagTabell(QWidget* eier, const char* navn, Dataset* data, const QVector<GridColumn>& kol,
                    int tipsId) {
    auto* g = lag<GridView>(eier, navn);
    g->setDataset(data);
    g->setColumns(kol);
    g->setTag(tipsId);
    return g;
}

GridColumn kolonne(const char* felt) {
    return GridColumn{QString::fromUtf8(felt)};
}

GridColumn lesbarKolonne(const char* felt) {
    GridColumn k = kolonne(felt);
    k.readOnly = true;
    return k;
}

GridColumn lesbarKolonne(const char* felt, int bredde) {
    GridColumn k = lesbarKolonne(felt);
    k.width = bredde;
    return k;
}

GridColumn skjultKolonne(const char* felt) {
    GridColumn k = kolonne(felt);
    k.visible = false;
    k.inChooser = false;
    return k;
}

// The layout is installed on `w` at once, so `w` must not have one already.
QVBoxLayout* lodrett(QWidget* w) {
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(4, 4, 4, 4);
    return l;
}

QHBoxLayout* vannrett(QWidget* w) {
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}

QScrollArea* rullefelt(QWidget* eier, const char* navn, QWidget* felt) {
    auto* rull = lag<QScrollArea>(eier, navn);
    rull->setFrameShape(QFrame::NoFrame);
    rull->setWidgetResizable(true);
    // The content follows the width of the view, so a field whose minimum width is larger is cut
    // off at the side with no bar to reach the rest.
    rull->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* innhold = new QWidget;
    QVBoxLayout* l = lodrett(innhold);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(felt);
    // The stretch takes the spare height, which keeps `felt` at the top.
    l->addStretch();
    // setWidget takes ownership of the parentless content and turns its background filling on, so
    // the filling must be cleared after this call.
    rull->setWidget(innhold);
    // The page's own background shows through, as it does behind the fields without scrolling.
    innhold->setAutoFillBackground(false);
    rull->viewport()->setAutoFillBackground(false);
    return rull;
}

QStringList brukTekster(QWidget* rot, const CaptionTable& tabell, Malform malform,
                        QStringView variant) {
    const QStringList mangler = tabell.apply(rot, malform, variant);
    Feltbredde::settMalform(rot, malform); // the signs its fields give are in its written form
    // The grids' own menus and hints follow the form's written form.
    if (auto* grid = qobject_cast<GridView*>(rot))
        grid->setMalform(malform);
    // findChildren searches all levels but leaves out `rot` itself, hence the separate test above.
    for (GridView* grid : rot->findChildren<GridView*>())
        grid->setMalform(malform);
    for (const QString& navn : mangler)
        qWarning("Tekst uten kontroll: %s under %s", qUtf8Printable(navn),
                 qUtf8Printable(rot->objectName()));
    return mangler;
}

QHBoxLayout* knapperTilHoyre(std::initializer_list<QWidget*> knapper) {
    // The row has no parent yet; the caller must add it to a layout, which then owns it.
    auto* rad = new QHBoxLayout;
    rad->addStretch(1);
    for (QWidget* k : knapper)
        rad->addWidget(k);
    return rad;
}

bool blaSider(QTabWidget* sider, int tast) {
    const int steg = tast == 33 ? -1 : tast == 34 ? 1 : 0;
    const int antall = sider->count();
    if (steg == 0 || antall == 0)
        return false;
    const int fra = sider->currentIndex();
    for (int i = 1; i <= antall; ++i) {
        // Adding `antall` keeps the index from going negative: with three tabs, one step back from
        // 0 gives -1, then 2. The last round lands on the starting tab, so a single visible tab
        // still returns true.
        const int side = ((fra + steg * i) % antall + antall) % antall;
        if (sider->isTabVisible(side)) {
            // The page changes, but the tab widget's currentChanged is not sent, so a caller that
            // relies on its handler must do that work itself.
            const QSignalBlocker stille(sider);
            sider->setCurrentIndex(side);
            return true;
        }
    }
    return false;
}

void kolonnerEtterTitler(QTableView* tabell) {
    QHeaderView* h = tabell->horizontalHeader();
    // Columns only grow: one of 40 px whose title needs 65 becomes 65, one of 120 stays. Hidden
    // columns report 0 for both sizes and are left alone.
    for (int i = 0; i < h->count(); ++i)
        if (h->sectionSize(i) < h->sectionSizeHint(i))
            h->resizeSection(i, h->sectionSizeHint(i));
}
