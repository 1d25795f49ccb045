#include "pupils/Karaktervalidering.h"

#include "platform/db/Database.h"
#include "platform/ui/CodeCompletion.h"

#include <QComboBox>

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

bool gyldig(const QString& fra, const QString& til, const QString& ar) {
    return (fra == u"-" || fra <= ar) && (til == u"-" || til >= ar);
}

} // namespace

QVector<ValglisteRad> LesValglister(Database& db) {
    QVector<ValglisteRad> rader;
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT ListeId, Verdi, TekstBM, TekstNN, Sortering, Skoleår, TilSkoleår, SkoleType "
        "FROM Valgliste ORDER BY Sortering, Id"));
    while (q.next()) {
        const auto t = [&q](int i) { return q.value(i).toString().trimmed(); };
        rader << ValglisteRad{int(q.value(0).toDouble()), t(1), t(2), t(3),
                              q.value(4).toDouble(),      t(5), t(6), t(7)};
    }
    return rader;
}

GradeValidator::GradeValidator(const QVector<ValglisteRad>& rader, const QString& skoleAr,
                               const QString& skoleType) {
    for (const ValglisteRad& r : rader)
        if (gyldig(r.skoleAr, r.tilSkoleAr, skoleAr) &&
            (r.skoleType == u"-" || r.skoleType.isEmpty() || r.skoleType == skoleType))
            m_rader << r;
    std::stable_sort(
        m_rader.begin(), m_rader.end(),
        [](const ValglisteRad& a, const ValglisteRad& b) { return a.sortering < b.sortering; });
}

bool GradeValidator::navneliste(int listeId) {
    return listeId == 10 || listeId == 13 || listeId == 15 || listeId == 16 || listeId == 17;
}

QStringList GradeValidator::valg(int listeId, Malform malform) const {
    QStringList ut;
    for (const ValglisteRad& r : m_rader)
        if (r.listeId == listeId)
            ut << (malform == Malform::Nynorsk ? r.tekstNN : r.tekstBM);
    return ut;
}

std::optional<QString> GradeValidator::godta(int feltId, int listeId, const QString& verdi) const {
    if (friTekst(feltId))
        return verdi;
    // The same cut as a combo's own codes: "FU: Fulgt underv." and "fu: x" both give FU. Blanks
    // after the value go, a no-break space pasted from a web page ("4\u00A0") as a space does.
    QString v = CodeCompletion::codeOf(verdi);
    while (!v.isEmpty() && v.back().isSpace())
        v.chop(1);
    const QString stor = v.toUpper();
    bool harRader = false;
    for (const ValglisteRad& r : m_rader) {
        if (r.listeId != listeId)
            continue;
        harRader = true;
        if (navneliste(listeId)) {
            if (stor == r.tekstBM.toUpper())
                return r.tekstBM;
            if (stor == r.tekstNN.toUpper())
                return r.tekstNN;
        }
        if (stor == r.verdi.toUpper())
            return r.verdi;
    }
    if (!harRader)
        return v;
    return std::nullopt;
}

void FyllKarakterliste(QComboBox* combo, const GradeValidator& validator, int feltId, int listeId,
                       const QStringList& valg) {
    combo->clear();
    combo->addItems(valg);
    combo->setMaxVisibleItems(std::max(1, int(valg.size())));
    CodeCompletion::install(combo, [validator, feltId, listeId](const QString& tekst) {
        return validator.godta(feltId, listeId, tekst).has_value();
    });
}
