#include "platform/ui/Fildialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>

namespace {

constexpr int kMinBredde = 900;
constexpr int kMinHoyde = 520;
constexpr int kStorrelse = 1;
constexpr int kDato = 3;
constexpr const char* kTilkoblet = "fildialogTilpasset";

// The widest size and date the model writes, in the formats it uses, so that the columns fit
// before the folder has been read.
QString provetekst(int kolonne, const QLocale& sprak) {
    if (kolonne == kStorrelse)
        return sprak.formattedDataSize(qint64{1023} * 1024 * 1024 + 1000 * 1024);
    if (kolonne == kDato)
        return sprak.toString(QDateTime(QDate(2028, 12, 28), QTime(23, 58)), QLocale::ShortFormat);
    return {};
}

// The width a column's header and its rows on screen need.
int kolonnebehov(const QTreeView& tre, int kolonne) {
    const QAbstractItemView& visning = tre; // where the size hint of a column is public
    const QFontMetrics fm(tre.font());
    const int luft = 2 * tre.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &tre) + 8;
    int behov =
        std::max(tre.header()->sectionSizeHint(kolonne), visning.sizeHintForColumn(kolonne));
    for (const QLocale& sprak : {QLocale(), QLocale::system()})
        behov = std::max(behov, fm.horizontalAdvance(provetekst(kolonne, sprak)) + luft);
    return behov;
}

// Widens every column but the name to what it needs.
void bredeKolonner(QTreeView& tre) {
    QHeaderView* hode = tre.header();
    for (int kolonne = 1; kolonne < hode->count(); ++kolonne)
        if (const int behov = kolonnebehov(tre, kolonne); hode->sectionSize(kolonne) < behov)
            hode->resizeSection(kolonne, behov);
}

// The columns side by side; the last one counts with what it needs, not with the room it
// stretches into.
int kolonnebredde(const QTreeView& tre) {
    const QHeaderView* hode = tre.header();
    const int siste = hode->count() - 1;
    int sum = siste >= 0 ? kolonnebehov(tre, siste) : 0;
    for (int kolonne = 0; kolonne < siste; ++kolonne)
        sum += hode->sectionSize(kolonne);
    return sum;
}

// Lets the list of places show its names ("Datamaskin") whole, up to a third of the dialog.
void bredSidestolpe(QFileDialog& dialog) {
    auto* stolpe = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    if (!stolpe)
        return;
    const QAbstractItemView& visning = *stolpe;
    const int behov = visning.sizeHintForColumn(0) + 2 * stolpe->frameWidth() +
                      stolpe->verticalScrollBar()->sizeHint().width();
    stolpe->setMinimumWidth(std::max(stolpe->minimumWidth(), std::min(behov, kMinBredde / 3)));
}

// The room the dialog needs besides the tree: the list of places, frames and margins.
int ekstrabredde(const QFileDialog& dialog, const QTreeView& tre) {
    const auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    const auto* stolpe = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    int sidestolpe = stolpe ? stolpe->minimumWidth() : 0;
    if (splitter && splitter->count() > 1)
        sidestolpe = std::max(sidestolpe, splitter->sizes().value(0));
    return sidestolpe + tre.verticalScrollBar()->sizeHint().width() + 2 * tre.frameWidth() + 60;
}

void giPlass(QFileDialog& dialog, const QTreeView& tre) {
    QSize onsket(std::max(kMinBredde, kolonnebredde(tre) + ekstrabredde(dialog, tre)), kMinHoyde);
    const QScreen* skjerm = dialog.screen();
    if (QWidget* eier = dialog.parentWidget())
        skjerm = eier->screen();
    if (skjerm)
        onsket = onsket.boundedTo(skjerm->availableGeometry().size());
    dialog.resize(dialog.size().expandedTo(onsket));
}

} // namespace

void tilpassFildialog(QFileDialog& dialog) {
    auto* tre = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tre) // a native dialog sizes itself
        return;
    bredeKolonner(*tre);
    bredSidestolpe(dialog);
    giPlass(dialog, *tre);
    if (dialog.property(kTilkoblet).toBool())
        return;
    dialog.setProperty(kTilkoblet, true);
    if (auto* modell = dialog.findChild<QFileSystemModel*>())
        QObject::connect(modell, &QFileSystemModel::directoryLoaded, tre, [d = &dialog, tre] {
            bredeKolonner(*tre);
            giPlass(*d, *tre);
        });
}
