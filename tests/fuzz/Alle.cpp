/*
 * Pairs reader names with reader functions in one table, built on first use and shared afterwards.
 */
#include "Lesere.h"

namespace Fuzz {

const QVector<Maal>& alle() {
    static const QVector<Maal> maal{{"xls", xls},       {"zip", zip},   {"csv", csv},  {"ini", ini},
                                    {"linjer", linjer}, {"lumo", lumo}, {"freg", freg}};
    return maal;
}

} // namespace Fuzz
