#pragma once

#include <QObject>

// The window tour's checks on every window a logged-on user reaches: no English word, no cut
// text or squeezed edit, no caption of the other written form, no title the window manager
// would cut; every drop-down list as wide as its widest entry.
class TestSkjermbilder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sjekkenFinner_data();
    void sjekkenFinner();
    void alleVinduer_data();
    void alleVinduer();
    void listeverdierHele();
    void sprakOgLesemodusFoerForsteVisning_data();
    void sprakOgLesemodusFoerForsteVisning();
};
