#include "admin/grunnlagsdata/Felles.h"

#include "admin/grunnlagsdata/Elevkortkobling.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/data/DataWidgets.h"
#include "platform/data/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Grunnlagsdata {

// ---- The pupil card ---------------------------------------------------------------------------

QWidget* elevkort() {
    return Skjema(QStringLiteral("FRM_ElevKartotek"));
}

namespace {
TElevkortKobling* kobling() {
    return dynamic_cast<TElevkortKobling*>(elevkort());
}
} // namespace

void byttElevkortKilde(Dataset* kilde) {
    if (TElevkortKobling* kort = kobling())
        kort->ByttDataSource(kilde);
}

void elevkortFolgerKlasse() {
    QWidget* kort = elevkort();
    if (kort && kort->isVisible())
        if (TElevkortKobling* k = kobling())
            k->SiderChange();
}

void elevkortFolgerLagring(const QString& tabell, const QVariant& id, const QString& felt,
                           const QVariant& verdi) {
    if (TElevkortKobling* k = kobling())
        k->ElevlisteLagret(tabell, id, felt, verdi);
}

void lukkElevkort() {
    QWidget* kort = elevkort();
    if (kort && kort->isVisible())
        kort->close();
}

// ---- Keys -------------------------------------------------------------------------------------

int tastkode(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kTastEnter;
    case Qt::Key_PageUp:
        return kTastPgUp;
    case Qt::Key_PageDown:
        return kTastPgDn;
    case Qt::Key_Up:
        return kTastOpp;
    case Qt::Key_Down:
        return kTastNed;
    case Qt::Key_Right:
        return kTastHoyre;
    case Qt::Key_Delete:
        return kTastDelete;
    default:
        return 0;
    }
}

// ---- Captions -----------------------------------------------------------------------------------

QStringList brukTekster(QWidget* rot, const CaptionTable& tabell, Malform malform) {
    QStringList mangler;
    for (const QString& navn : tabell.apply(rot, malform)) {
        const qsizetype punkt = navn.indexOf(u'.');
        auto* grid = punkt > 0 ? rot->findChild<GridView*>(navn.left(punkt)) : nullptr;
        const QString kolonne = navn.mid(punkt + 1);
        if (grid && grid->columnIndex(kolonne) >= 0)
            grid->setColumnCaption(kolonne, tabell.text(navn, malform));
        else
            mangler << navn;
    }
    // A row whose control was renamed would leave a caption in the wrong written form.
    for (const QString& navn : mangler)
        qWarning("Tekst uten kontroll: %s under %s", qUtf8Printable(navn),
                 qUtf8Printable(rot->objectName()));
    return mangler;
}

void byttListeFelt(DbComboBox* kombo, Dataset* kilde, Malform malform, const char* bokmal,
                   const char* nynorsk) {
    const QString felt = iMalform(malform, bokmal, nynorsk);
    kombo->setProperty("listeFelt", felt);
    if (kilde && kilde->isOpen())
        kombo->fillFrom(*kilde, QStringLiteral("Kode"), felt);
}

QString friTittel(const Dataset& skole, const char* felt, const char* standard) {
    const QString t = skole.text(QString::fromUtf8(felt));
    return t.trimmed().isEmpty() ? QString::fromUtf8(standard) : t;
}

// ---- Widget makers ------------------------------------------------------------------------------

QLabel* etikett(QWidget* eier, const char* navn, const QString& tekst) {
    auto* l = lag<QLabel>(eier, navn);
    l->setText(tekst);
    return l;
}

QLabel* overskrift(QWidget* eier, const char* navn, const QString& tekst) {
    QLabel* l = etikett(eier, navn, tekst);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    return l;
}

QPushButton* knapp(QWidget* eier, const char* navn, const QString& tekst) {
    auto* k = lag<QPushButton>(eier, navn);
    k->setText(tekst);
    k->setToolTip(tekst);
    return k;
}

GridView* tabell(QWidget* eier, const char* navn, Dataset* data, const QVector<GridColumn>& kol,
                 int tipsId) {
    auto* g = lag<GridView>(eier, navn);
    g->setDataset(data);
    g->setColumns(kol);
    g->setTag(tipsId);
    return g;
}

GridColumn skjult(const char* felt) {
    GridColumn k{QString::fromUtf8(felt)};
    k.visible = false;
    k.inChooser = false;
    return k;
}

GridColumn kolonne(const char* felt, const QString& tekst) {
    return GridColumn{QString::fromUtf8(felt), tekst};
}

GridColumn lesbar(const char* felt, const QString& tekst) {
    GridColumn k = kolonne(felt, tekst);
    k.readOnly = true;
    return k;
}

QAction* valg(QMenu* meny, const char* navn, const QString& tekst) {
    QAction* a = meny->addAction(tekst);
    a->setObjectName(QString::fromUtf8(navn));
    QObject::connect(a, &QAction::triggered, meny,
                     [] { VisMeldingBoks(IkkeFerdigTekst(), ProgNavn, mbInfo); });
    return a;
}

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

void gjenapne(Dataset& ds, const QVariant& id) {
    ds.disableControls();
    try {
        ds.close();
        ds.open();
        if (id.isNull() || !ds.locate(QStringLiteral("Id"), id))
            ds.first();
    } catch (...) {
        ds.enableControls();
        throw;
    }
    ds.enableControls();
}

void byttLesemodus(Dataset& ds, bool skrivebeskyttet) {
    ds.close();
    ds.setReadOnly(skrivebeskyttet);
    if (!ds.sql().isEmpty())
        ds.open();
}

QString antallTekst(const Dataset& ds) {
    return QStringLiteral("Ant: ") + QString::number(ds.isOpen() ? ds.rowCount() : 0);
}

QVariant gjeldendeId(const Dataset& ds) {
    return ds.isOpen() && !ds.isEmpty() ? ds.value(QStringLiteral("Id")) : QVariant();
}

QScrollArea* rullefelt(QWidget* eier, const char* navn, QWidget* felt) {
    auto* rull = lag<QScrollArea>(eier, navn);
    rull->setFrameShape(QFrame::NoFrame);
    rull->setWidgetResizable(true);
    rull->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* innhold = new QWidget;
    QVBoxLayout* l = lodrett(innhold);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(felt);
    l->addStretch();
    rull->setWidget(innhold);
    // The page's own background shows through, as it does behind the fields without scrolling.
    innhold->setAutoFillBackground(false);
    rull->viewport()->setAutoFillBackground(false);
    return rull;
}

void begrensLengde(QPlainTextEdit* memo, int lengde) {
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, lengde] {
        if (memo->toPlainText().size() <= lengde)
            return;
        memo->setPlainText(memo->toPlainText().left(lengde));
        QTextCursor c = memo->textCursor();
        c.movePosition(QTextCursor::End);
        memo->setTextCursor(c);
    });
}

} // namespace Grunnlagsdata
