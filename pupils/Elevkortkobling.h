#pragma once

// The two directions between the school base data (admin/) and the pupil card (pupils/).
// pupils/ sits below admin/, so both interfaces live here: the card implements
// TElevkortKobling, the base data implements TElevkortVert and registers it.

#include <QString>
#include <QVariant>

class Dataset;

// What the school base data asks of the pupil card.
class TElevkortKobling {
public:
    virtual ~TElevkortKobling() = default;
    // The list whose current row the card shows: the class's pupils or the search result.
    virtual void ByttDataSource(Dataset* kilde) = 0;
    // The chosen class changed while the card is shown.
    virtual void SiderChange() = 0;
    // The kindergarten, after-school care or school wording of AktivSkoleType, switched on the
    // school page.
    virtual void SettSkoletype() {}
    // The base data has stored `verdi` in `felt` of row `id` of `tabell` (Elev or ElevAr): the
    // card takes it into its copy of that row, so that its next save expects it.
    virtual void ElevlisteLagret(const QString& /*tabell*/, const QVariant& /*id*/,
                                 const QString& /*felt*/, const QVariant& /*verdi*/) {}
    // The list the card follows is about to be read again: a shown card stores what it is
    // editing (the field being typed in, the pupil's rows, the guardians), each save checked
    // as every save of the card. An edit that is refused has been told and goes.
    virtual void LagreVentende() {}
};

// What the pupil card asks of the school base data.
class TElevkortVert {
public:
    virtual ~TElevkortVert() = default;
    // True while the classes page (with the class's pupil list) is the active page.
    virtual bool KlassesideAktiv() const = 0;
    // The pupil's class: the class list's current class on the classes and groups pages, the
    // search row's class elsewhere; null when there is none.
    virtual QVariant KlasseId() const = 0;
    // The same class's name; empty when there is none.
    virtual QString KlasseNavn() const = 0;
    // The card has stored `verdi` in `felt` of row `id` of `tabell` (Elev or ElevAr): the class
    // pupil list takes it into its copy of that row, if it holds the row, and writes nothing.
    virtual void ElevkortLagret(const QString& tabell, const QVariant& id, const QString& felt,
                                const QVariant& verdi) = 0;
    // Posts the class pupil list when a row of it is being edited (the card closes).
    virtual void PostElevliste() = 0;
};

// The registered base data (null when none is made); the base data registers itself while it
// lives.
void SettElevkortVert(TElevkortVert* vert);
TElevkortVert* ElevkortVert();
