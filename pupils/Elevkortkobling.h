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
    // Sets a field of the class pupil list's current row and posts it, so that the list's own
    // write-back stores it.
    virtual void SkrivListeverdi(const QString& felt, const QVariant& verdi) = 0;
    // Posts the class pupil list when a row of it is being edited (the card closes).
    virtual void PostElevliste() = 0;
};

// The registered base data (null when none is made); the base data registers itself while it
// lives.
void SettElevkortVert(TElevkortVert* vert);
TElevkortVert* ElevkortVert();
