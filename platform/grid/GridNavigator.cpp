/*
 * Turns each button click into a call on the dataset and lets the dataset's own signals bring the
 * buttons up to date. The step methods never touch the buttons: oppdater, run on those signals,
 * works out every enabled state anew. The dataset pointer is taken once, in the constructor. It
 * may be null, and the step methods use it unchecked, so they rely on oppdater keeping all buttons
 * disabled then.
 */
#include "platform/grid/GridNavigator.h"

#include "platform/data/DataWidgets.h"
#include "platform/data/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {

// Runs a step of the data layer; a refusal or failure is told and leaves the row as it was.
template <typename F> void trygt(F steg) {
    // Only DbError is caught; any other exception passes on to the caller. A throw skips the rest
    // of the step, so a later call in the same lambda may rely on the earlier ones having worked.
    try {
        steg();
    } catch (const DbError& e) {
        DataWidgets::reportError(e.message());
    }
}

} // namespace

GridNavigator::GridNavigator(GridView* grid, QWidget* parent)
    : QWidget(parent), m_grid(grid), m_data(grid->dataset()) {
    setObjectName(QStringLiteral("%1Navigator").arg(grid->objectName()));
    // The layout must exist before the first call of knapp, which adds its button to layout(); the
    // order of the calls is the order on the bar.
    auto* rad = new QHBoxLayout(this);
    rad->setContentsMargins(0, 0, 0, 0);
    rad->setSpacing(1);
    m_forste = knapp("navForste", QStringLiteral("|◀"), QStringLiteral("Første rad"),
                     &GridNavigator::forste);
    m_forrige = knapp("navForrige", QStringLiteral("◀"), QStringLiteral("Forrige rad"),
                      &GridNavigator::forrige);
    m_neste =
        knapp("navNeste", QStringLiteral("▶"), QStringLiteral("Neste rad"), &GridNavigator::neste);
    m_siste =
        knapp("navSiste", QStringLiteral("▶|"), QStringLiteral("Siste rad"), &GridNavigator::siste);
    m_ny = knapp("navNy", QStringLiteral("+"), QStringLiteral("Ny rad"), &GridNavigator::nyRad);
    m_lagre = knapp("navLagre", QStringLiteral("✓"), QStringLiteral("Lagre raden"),
                    &GridNavigator::lagre);
    m_angre = knapp("navAngre", QStringLiteral("✗"), QStringLiteral("Angre endringen"),
                    &GridNavigator::angre);
    m_lesPaNytt = knapp("navLesPaNytt", QStringLiteral("⟳"), QStringLiteral("Les radene på nytt"),
                        &GridNavigator::lesPaNytt);
    rad->addStretch();
    if (m_data) {
        for (auto signal :
             {&Dataset::opened, &Dataset::closed, &Dataset::rowsChanged, &Dataset::stateChanged})
            connect(m_data, signal, this, &GridNavigator::oppdater);
        connect(m_data, &Dataset::currentRowChanged, this, &GridNavigator::oppdater);
    }
    // Sets the buttons before any signal has come; without a dataset this is the only call, and it
    // leaves them all disabled.
    oppdater();
}

QToolButton* GridNavigator::knapp(const char* navn, const QString& tekst, const QString& hint,
                                  void (GridNavigator::*handling)()) {
    auto* k = new QToolButton(this);
    k->setObjectName(QString::fromUtf8(navn));
    k->setText(tekst);
    k->setToolTip(hint);
    k->setAccessibleName(hint);
    k->setAutoRaise(true);
    connect(k, &QToolButton::clicked, this, handling);
    static_cast<QHBoxLayout*>(layout())->addWidget(k);
    return k;
}

void GridNavigator::forste() {
    trygt([this] { m_data->first(); });
}

void GridNavigator::forrige() {
    trygt([this] { m_data->setCurrentRow(m_data->currentRow() - 1); });
}

void GridNavigator::neste() {
    trygt([this] { m_data->next(); });
}

void GridNavigator::siste() {
    trygt([this] { m_data->last(); });
}

// The new row goes at the end, and the keyboard to its first cell that takes input.
void GridNavigator::nyRad() {
    trygt([this] {
        m_data->insert();
        m_grid->focusFirstInputCell(m_data->currentRow());
    });
}

void GridNavigator::lagre() {
    trygt([this] {
        // The open editor's value has to reach the row before post saves it.
        m_grid->commitEditor();
        m_data->post();
    });
}

void GridNavigator::angre() {
    trygt([this] { m_data->cancel(); });
}

void GridNavigator::lesPaNytt() {
    trygt([this] { m_data->readAgain(); });
}

void GridNavigator::oppdater() {
    const bool apen = m_data && m_data->isOpen();
    const int rad = apen ? m_data->currentRow() : -1;
    const int antall = apen ? m_data->rowCount() : 0;
    const bool redigerer = apen && m_data->isEditing();
    m_forste->setEnabled(apen && rad > 0);
    m_forrige->setEnabled(apen && rad > 0);
    // With 5 rows, row 4 gives 4 < 4, which disables both forward buttons. The test rad >= 0
    // matters when no row is current: -1 < 4 alone would enable them.
    m_neste->setEnabled(apen && rad >= 0 && rad < antall - 1);
    m_siste->setEnabled(apen && rad >= 0 && rad < antall - 1);
    m_ny->setEnabled(apen && !m_data->isReadOnly());
    m_lagre->setEnabled(redigerer);
    m_angre->setEnabled(redigerer);
    m_lesPaNytt->setEnabled(apen && !redigerer);
}
