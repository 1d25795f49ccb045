#pragma once

// Reference files: a text that a test produces (a report's page dump, say) is compared with a
// file checked in under the source tree. A deliberate change is one command: run the test
// program with SKOLE_UPDATE_REFERENCE=1 and it writes the files it compares instead, for the
// change to be reviewed in the diff.

#include <QString>

namespace ReferenceFile {

// The file's path: `relative` to the source tree.
QString path(const QString& relative);

// True when SKOLE_UPDATE_REFERENCE is set to 1.
bool updating();

// Compares `actual` with the file (line endings ignored); on a difference `why` names the file
// and its first differing line. While updating, writes the file and returns true.
bool matches(const QString& actual, const QString& relative, QString* why);

} // namespace ReferenceFile

// Fails the calling test when `actual` differs from the reference file `relative`.
#define SKOLE_COMPARE_REFERENCE(actual, relative)                                                  \
    do {                                                                                           \
        QString referenceWhy;                                                                      \
        if (!ReferenceFile::matches((actual), (relative), &referenceWhy))                          \
            QFAIL(qPrintable(referenceWhy));                                                       \
    } while (false)
