#include "core/shared/Fylker.h"

#include <array>

QString FylkeTekst(const QString& fylkeNr) {
    // Index = county number; 13 was never used.
    static const std::array<const char*, 21> navn = {"",
                                                     "Østfold",
                                                     "Akershus",
                                                     "Oslo",
                                                     "Hedmark",
                                                     "Oppland",
                                                     "Buskerud",
                                                     "Vestfold",
                                                     "Telemark",
                                                     "Aust-Agder",
                                                     "Vest-Agder",
                                                     "Rogaland",
                                                     "Hordaland",
                                                     "",
                                                     "Sogn og Fjordane",
                                                     "Møre og Romsdal",
                                                     "Sør-Trøndelag",
                                                     "Nord-Trøndelag",
                                                     "Nordland",
                                                     "Troms",
                                                     "Finnmark"};
    const int nr = fylkeNr.trimmed().toInt();
    if (nr < 0 || nr >= int(navn.size()))
        return {};
    return QString::fromUtf8(navn[nr]);
}
