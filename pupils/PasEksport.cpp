#include "pupils/PasEksport.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/Epostadresser.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Personnummer.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"
#include "platform/ui/Malform.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QXmlStreamWriter>

namespace {

QString navn(const PasPerson& p) {
    return p.fornavn + u' ' + p.etternavn;
}

// One entry: the opening line and one line per fault, joined by CR LF as the status box shows
// an entry; nothing when there is no fault.
void leggTilOppforing(QStringList& status, const QString& start, const QStringList& linjer) {
    if (!linjer.isEmpty())
        status << (QStringList{start} + linjer).join(QStringLiteral("\r\n"));
}

} // namespace

QString PasFodselsnrSql(const Database& db, const QString& alias) {
    return db.dialect().birthDigitsExpression(alias + QStringLiteral(".Født")) +
           QStringLiteral(" || COALESCE(%1.PersonNr, '')").arg(alias);
}

QString EksamensPeriode(const QString& skoleAr) {
    return QStringLiteral("V-") + skoleAr.right(4);
}

QString PasMalformTekst(const QString& elevMalform, const QString& aktivMalform) {
    const Malform m = malformOmKode(elevMalform).value_or(malformFraKode(aktivMalform));
    return m == Malform::Nynorsk ? QStringLiteral("Nynorsk") : QStringLiteral("Bokmal");
}

QString EpostInnloggetBruker(Database& db, int brukerId) {
    return db.scalar(QStringLiteral("SELECT Epost FROM Lerer WHERE Id = ?"), {brukerId})
        .toString()
        .trimmed();
}

bool SjekkBrukerOgSkole(QStringList& status, const QString& epost, const QString& orgNr) {
    if (!GyldigEpost(epost)) {
        status << QStringLiteral("Innlogget bruker må ha gyldig epost");
        return false;
    }
    status << QStringLiteral("Brukers epost OK");
    if (orgNr.size() != 9) {
        status << QStringLiteral("Skolens organisasjonsnummer må ha 9 siffer.");
        return false;
    }
    status << QStringLiteral("Skolens organisasjonsnummer OK");
    return true;
}

bool SjekkAnsvarlige(QStringList& status, const QList<PasGruppe>& grupper) {
    bool ok = true;
    for (const PasGruppe& g : grupper) {
        QStringList feil;
        for (const PasPerson& l : g.ansvarlige) {
            if (!GyldigEpost(l.epost))
                feil << QStringLiteral("- ugyldig epost, ") + navn(l);
            if (!SjekkFodselsnummer(l.fodselsnr))
                feil << QStringLiteral("- ugyldig fødselsnr, ") + navn(l);
        }
        leggTilOppforing(status, QStringLiteral("Feil, lærer på gruppe %1:").arg(g.navn), feil);
        ok = ok && feil.isEmpty();
    }
    return ok;
}

bool SjekkElevFodselsnr(QStringList& status, const QList<PasGruppe>& grupper) {
    bool ok = true;
    for (const PasGruppe& g : grupper) {
        QStringList feil;
        for (const PasPerson& e : g.elever)
            if (!SjekkFodselsnummer(e.fodselsnr))
                feil << QStringLiteral("- ugyldig fødselsnr, ") + navn(e);
        leggTilOppforing(status, QStringLiteral("Feil, elever på gruppe %1:").arg(g.navn), feil);
        ok = ok && feil.isEmpty();
    }
    return ok;
}

QHash<int, QList<PasPerson>> LesPasPersoner(Database& db, const QString& sql,
                                            const QVariantList& verdier) {
    QHash<int, QList<PasPerson>> ut;
    QSqlQuery q = db.exec(sql, verdier);
    const QSqlRecord r = q.record();
    const auto felt = [&](const char* navn) {
        const int i = r.indexOf(QString::fromUtf8(navn));
        return i < 0 ? QString() : q.value(i).toString().trimmed();
    };
    while (q.next()) {
        PasPerson p;
        p.fornavn = felt("Fornavn");
        p.etternavn = felt("Etternavn");
        p.fodselsnr = felt("Fodselsnr");
        p.epost = felt("Epost");
        p.mobil = felt("Mobil");
        p.malform = felt("Malform");
        p.avgiverskoleOrgnr = felt("AvgiverskoleOrgnr");
        p.klassetrinn = int(felt("KlasseTrinn").toDouble());
        ut[int(q.value(0).toDouble())].append(p);
    }
    return ut;
}

QList<PasGruppe> LesPasGrupper(Database& db, const QString& sql, const QVariantList& verdier,
                               const QHash<int, QList<PasPerson>>& ansvarlige,
                               const QHash<int, QList<PasPerson>>& elever) {
    QList<PasGruppe> ut;
    QSqlQuery q = db.exec(sql, verdier);
    const int variant = q.record().indexOf(QStringLiteral("Variant"));
    while (q.next()) {
        PasGruppe g;
        g.id = int(q.value(QStringLiteral("Id")).toDouble());
        g.navn = q.value(QStringLiteral("Navn")).toString();
        g.kode = q.value(QStringLiteral("Kode")).toString();
        if (variant >= 0)
            g.variant = q.value(variant).toString();
        g.ansvarlige = ansvarlige.value(g.id);
        g.elever = elever.value(g.id);
        ut.append(g);
    }
    return ut;
}

void SkrivPasElement(QXmlStreamWriter& xml, const char* navn, const QString& tekst) {
    xml.writeStartElement(QString::fromUtf8(navn));
    xml.writeCharacters(tekst);
    xml.writeEndElement();
}

PasKontekst PasKontekstForBruker(PasKlient& klient, const QString& orgNr) {
    return {DM_Skjema->dbData,        klient,        orgNr,
            BrukerTilgang.SkoleId,    AktivtSkoleAr, BrukerTilgang.BrukerId,
            BrukerTilgang.BrukerNavn, AktivMalform,  AktivtSkolenavn};
}

void VisPasMelding(const QString& tekst, bool feil) {
    VisMeldingBoks(tekst, ProgNavn, feil ? 16 : 64);
}

void SkrivPasPost(QXmlStreamWriter& xml, const char* navn,
                  std::initializer_list<std::pair<const char*, QString>> felt) {
    xml.writeStartElement(QString::fromUtf8(navn));
    for (const auto& [element, tekst] : felt)
        SkrivPasElement(xml, element, tekst);
    xml.writeEndElement();
}
