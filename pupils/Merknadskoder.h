#pragma once

// The national remark codes a grade's remark may carry, and the terms a standpunkt grade may
// come from. Which codes are offered depends on the school year and the school type; each code
// fills in a text of its own in either written form. No window and no database.

#include "platform/ui/Malform.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct Merknadskode {
    QString kode; // empty for the entry that empties the remark
    QString bm;
    QString nn;

    QString tekst(Malform malform) const { return malform == Malform::Nynorsk ? nn : bm; }
};

// The codes offered in school year `skoleAr` for school type `skoleType`, in list order, the
// empty entry first. The list for the grade printout (`karakterutskrift`) has two codes more.
QVector<Merknadskode> Merknadskoder(const QString& skoleAr, const QString& skoleType,
                                    bool karakterutskrift);

// The six terms a standpunkt grade of `skoleAr` may come from: spring and autumn of the year's
// last calendar year and of the two before it ("V25", "H25", "V24", "H24", "V23", "H23" for
// 2024-2025).
QStringList Terminvalg(const QString& skoleAr);
