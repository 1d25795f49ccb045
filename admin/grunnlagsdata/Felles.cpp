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

void elevkortLagrerVentende() {
    if (TElevkortKobling* k = kobling())
        k->LagreVentende();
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
