#pragma once

// What the shared procedures' topic files share among themselves; not for callers.

#include <QChar>

class TDM_Skjema;

namespace progkode {

inline bool erAsciiSiffer(QChar c) {
    return c >= u'0' && c <= u'9';
}

inline bool erAsciiBokstav(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The data module; throws DbError (not open) when it has not been made.
TDM_Skjema& dataModul();

} // namespace progkode
