#pragma once

// The diploma with the subject names in Northern Sami (report 76): the current diploma with the
// Sami subject names and the pupil year's Sami remark and attachment, for every pupil of the
// class (also those who have left), in Bokmål.

#include <QString>

// Heights in mm of the remark item, the group footer that holds it and where the attachment
// starts, for a remark of `linjer` lines (an empty remark counts as one line).
struct SamiskMerknadsmal {
    double merknad;
    double band;
    double vedlegg;
};
SamiskMerknadsmal SamiskMerknadshoyder(int linjer);

// The line under the name: "har i 2011 gjennomgått grunnskolen etter Opplæringslova av
// 17.juli 1998", with the year the school year ends.
QString SamiskFullforingslinje(const QString& skoleAr);
