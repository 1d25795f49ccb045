#pragma once

// The work behind the rollover dialog's page "Grupper", apart from its controls: copying groups
// with their pupils and staff from one school year into another. A pupil comes along only when
// he or she has a pupil-year row in the target year that is not marked as left; the source
// year's memberships stay as they are, and a membership the target group holds already is not
// made twice. Each run is one transaction, so a failure leaves the database as it was.

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class Database;

// The years and school of a run.
struct TGruppevalg {
    QString fraSkoleAr;
    QString tilSkoleAr;
    int skoleId = 0;
    // The school's pedagogy (AktivPedagogikk); empty when it has none.
    QString pedagogikk;
};

// One group to copy: into group `malId` of the target year, or into a new group when it is 0,
// named `nyttNavn` (the source group's own name when that is empty).
struct TGruppekopi {
    int kildeId = 0;
    int malId = 0;
    QString nyttNavn;
};

// The first four characters of the target year as a number minus those of the source year.
int FinnAntallAr(const QString& fraSkoleAr, const QString& tilSkoleAr);

// The national subject code that follows `gammelKode` when a group moves from `fraSkoleAr` to
// `tilSkoleAr`: the code of the same grade field at the level the years move it to, with the
// same grade conditions, valid in the target year. The old code stays when it is unknown, an
// elective or another subject that keeps its code (grade fields 156, 158, 160) or already of
// level 10; empty when there is no successor.
QString FinnNyFagkode(Database& db, const QString& gammelKode, const QString& fraSkoleAr,
                      const QString& tilSkoleAr, const QString& pedagogikk);

class TGruppeoverforing {
public:
    TGruppeoverforing(Database& db, TGruppevalg valg);

    // Copies every group of `kopier` in order, in one transaction, and gives the target group
    // of each. Throws DbError (nothing stored) when a step fails.
    QVector<int> Overfor(const QVector<TGruppekopi>& kopier);

private:
    int OverforGruppe(const TGruppekopi& kopi);
    int lagGruppe(int kildeId, const QString& nyttNavn);
    void kopierElever(int kildeId, int malId);
    void kopierLerere(int kildeId, int malId);
    void kopierMedlemmer(const char* tabell, const char* nokkel, const QString& les, int kildeId,
                         int malId, const std::function<qint64(const QVariant&)>& nokkelFor);
    void lesNyttAr();

    Database& m_db;
    TGruppevalg m_valg;
    QHash<qint64, qint64> m_elevArNyttAr; // pupil → first pupil-year row of the target year
};
