#pragma once

// A school on a fresh template database and a local stand-in for the directorate's services,
// for the tests of registration, status and results: one school (Id 1) in 2024-2025 whose
// logged-on user (staff row 1) has a valid e-mail address.

#include "TestDb.h"
#include "TestFalskPasTjener.h"
#include "TestInnlogging.h"
#include "core/shared/UDataDef.h"
#include "pupils/PasEksport.h"
#include "pupils/PasKlient.h"
#include "pupils/PasSide.h"

#include <QDate>

#include <memory>

namespace PasTest {

// A valid personal number for `fodt` (individual number from `forsok` on).
inline QString gyldigPersonNr(const QDate& fodt, int forsok = 500) {
    const QString dato = fodt.toString(QStringLiteral("ddMMyy"));
    for (int i = forsok; i < 1000; ++i) {
        const QString ni = dato + QStringLiteral("%1").arg(i, 3, 10, QChar(u'0'));
        const auto sum = [&](std::initializer_list<int> vekter, const QString& siffer) {
            int s = 0, n = 0;
            for (int v : vekter)
                s += v * siffer[n++].digitValue();
            return (11 - s % 11) % 11;
        };
        const int k1 = sum({3, 7, 6, 1, 8, 9, 4, 5, 2}, ni);
        if (k1 == 10)
            continue;
        const int k2 = sum({5, 4, 3, 2, 7, 6, 5, 4, 3, 2}, ni + QString::number(k1));
        if (k2 == 10)
            continue;
        return ni.mid(6) + QString::number(k1) + QString::number(k2);
    }
    return {};
}

// A token service that always hands out "tok", an API that accepts it, and `api` for every
// other request.
inline FalskTjener::Svar medInnlogging(const FalskTjener::Svar& api) {
    return [api](const Foresporsel& f) {
        if (f.sti == "/id/connect/token")
            return http(200, "{\"access_token\":\"tok\"}");
        if (f.sti == "/api/ping")
            return f.hoder.value("authorization") == "Bearer tok" ? http(200, "pong")
                                                                  : http(401, "", "Unauthorized");
        return api(f);
    };
}

class PasFixtur {
public:
    // `palogget`: the pages' user context too (data module, BrukerTilgang, school year), for
    // tests that drive a page; call loggPaa() once the rows are in.
    PasFixtur(ServerKind kind, PasKlient::Skjema skjema, FalskTjener::Svar api,
              bool palogget = false)
        : tjener(medInnlogging(std::move(api))), klient(skjema, tjener.profil()) {
        if (palogget)
            m_inn = std::make_unique<TestInnlogging::Innlogget>(kind);
        else
            m_db = std::make_unique<TestDb::Scratch>(kind, TestDb::Scratch::Content::Template);
        db().exec(QStringLiteral("UPDATE Lerer SET Epost = 'admin@skole.no' WHERE Id = 1"));
    }

    Database& db() { return m_inn ? m_inn->db() : m_db->db(); }
    void loggPaa() {
        m_inn->loggPaa(1, 1);
        AktivtSkoleAr = QStringLiteral("2024-2025");
        AktivMalform = malform;
        BrukerTilgang.BrukerNavn = QStringLiteral("admin");
    }
    PasKontekst k() {
        return {db(),
                klient,
                orgNr,
                1,
                QStringLiteral("2024-2025"),
                1,
                QStringLiteral("admin"),
                malform,
                QStringLiteral("Min skole")};
    }

    int klasse(const QString& navn, int trinn) {
        return id("INSERT INTO Klasse (SkoleAr, KlasseTrinn, KlasseNavn, SkoleId) VALUES "
                  "('2024-2025', ?, ?, 1)",
                  {trinn, navn});
    }
    // A pupil year in `klasseId`; a null `personNr` gives a valid one.
    int elev(const QString& fornavn, const QString& etternavn, int klasseId, QVariant personNr = {},
             const QString& elevMalform = {}, const QString& avgiver = {}) {
        const QDate fodt(2010, 3, 4 + m_teller++ % 20);
        if (personNr.isNull())
            personNr = gyldigPersonNr(fodt);
        else if (personNr.toString() == QStringLiteral("null"))
            personNr = QVariant(QMetaType::fromType<QString>());
        const int elevId = id("INSERT INTO Elev (Fornavn, Etternavn, Født, PersonNr, SkoleId, "
                              "AvgiverskoleOrgnr) VALUES (?, ?, ?, ?, 1, ?)",
                              {fornavn, etternavn, fodt, personNr, avgiver});
        return id("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Malform, SkoleId) VALUES "
                  "(?, '2024-2025', ?, ?, 1)",
                  {elevId, klasseId, elevMalform});
    }
    QString fodselsnr(int elevArId) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM ElevAr ea JOIN Elev e ON e.Id = ea.ElevId "
                                   "WHERE ea.Id = ?")
                        .arg(PasFodselsnrSql(db(), QStringLiteral("e"))),
                    {elevArId})
            .toString();
    }
    int lerer(const QString& fornavn, const QString& etternavn, const QString& epost,
              bool gyldigNr = true) {
        const QDate fodt(1980, 5, 6 + m_teller++ % 20);
        return id("INSERT INTO Lerer (Fornavn, Etternavn, Epost, Mobil, Født, PersonNr, SkoleId) "
                  "VALUES (?, ?, ?, '99887766', ?, ?, 1)",
                  {fornavn, etternavn, epost, fodt,
                   gyldigNr ? gyldigPersonNr(fodt) : QStringLiteral("12345")});
    }

    int id(const char* sql, const QVariantList& verdier) {
        return int(db().insertReturningId(QString::fromUtf8(sql) + QStringLiteral(" RETURNING Id"),
                                          verdier));
    }

    QString orgNr = QStringLiteral("987654321");
    QString malform = QStringLiteral("BM");

    FalskTjener tjener;
    PasKlient klient;

private:
    std::unique_ptr<TestDb::Scratch> m_db;
    std::unique_ptr<TestInnlogging::Innlogget> m_inn;
    int m_teller = 0;
};

// The form around a page: the school's organisation number and the form's client.
class PasVert : public TPasSidevert {
public:
    PasVert(PasKlient& klient, QString orgNr) : m_klient(klient), m_orgNr(std::move(orgNr)) {}
    QString OrgNr() const override { return m_orgNr; }
    PasKlient& Klient() override { return m_klient; }
    QWidget* Vindu() override { return nullptr; }

private:
    PasKlient& m_klient;
    QString m_orgNr;
};

} // namespace PasTest
