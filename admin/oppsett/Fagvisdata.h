#pragma once

// The subjects page's statements: the subject codes its list looks up and the school's rows of
// the subjects shown.

#include <QString>

class Dataset;

// Points `ds` at the national codes of level 10 valid in the school year `ar` (FagId, FagKode),
// each of a final-assessment field of its own; from 2014-2015 only those of no pedagogy or of
// `pedagogikk`.
void VelgFagkoder(Dataset& ds, const QString& ar, const QString& pedagogikk);

// Points `ds` at the school's rows of the subjects valid in `ar` (writing to FagVis), by id; up
// to 2007-2008 only the subjects of the school type `skoleType`.
void VelgFagVis(Dataset& ds, int skoleId, const QString& ar, const QString& skoleType);
