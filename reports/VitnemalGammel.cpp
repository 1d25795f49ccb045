// Each diploma page is one page-high detail row of an in-memory table: every template is merged
// for every pupil when the form is made, from a fresh copy of the template, so nothing of one
// pupil can reach the next and the printed page only shows what was merged.

#include "reports/VitnemalGammel.h"

#include "platform/ui/Malform.h"
#include "reports/Dokumentmal.h"
#include "reports/Grunnskolevitnemal.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/Navn.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"

#include <QSqlQuery>

namespace {

using namespace Grunnskolevitnemal;

// The single test for written form in these reports. Whatever malformOmKode does not turn into
// Bokmål is handled as Nynorsk by the callers.
bool erBokmal(const QString& malform) {
    return malformOmKode(malform) == Malform::Bokmal;
}

// Both texts come as UTF-8 bytes and must be decoded as such, or letters like "æ" and "Å" would be
// garbled.
QString iForm(const QString& malform, const char* bm, const char* nn) {
    return QString::fromUtf8(erBokmal(malform) ? bm : nn);
}

// "Kirke-" or "Kyrkje-": the approval line of the diplomas up to 2001-2002.
QString departementslinje(const QString& malform) {
    return iForm(malform,
                 "Formularet er godkjent av Kirke-, utdannings- og forskningsdepartementet",
                 "Formularet er godkjent av Kyrkje-, utdannings- og forskningsdepartementet");
}

// Builds two page rows per pupil, with templates and captions in the pupil's own written form.
// Marks inside the template are replaced first; the finished text then becomes a row, and the
// fields outside it are set on that row.
class TRapp_003 : public TMalvitnemal {
public:
    TRapp_003(QWidget* eier, const Utvalg& u) : TMalvitnemal(eier, u, 10) {
        BusyCursor opptatt;
        Rapport.setTwoSided(true); // a diploma's two pages are one sheet
        const bool midt = u.avkrysset(QStringLiteral("chkMidtstillKarakter"));
        m_stedDato = u.tekst(QStringLiteral("Dato")).trimmed();
        m_skole = lesSkole();
        for (const Elevrad& e : lesElever(u, false)) {
            // One read serves both pages of the pupil.
            const QVector<Karakter> karakterer = varkarakterer(e.elevArId);
            // Templates 13 and 14 are the centred pair, 3 and 4 the plain one. Both pages must
            // take theirs from the same pair.
            side1(e, karakterer, midt ? 13 : 3);
            side2(e, karakterer, midt ? 14 : 4, klassestyrere(e.klasseId));
        }
        // Runs once, after the rows of every pupil are in place.
        kjor();
        SettMalformOgSkoletype();
    }

protected:
    // Chooses the fixed items to show on a page. Fields that are set on a row but not named here
    // or in kSignaturside have no say in this list.
    QStringList elementer(const QString& side) const override {
        if (side == QStringLiteral("1"))
            return {QStringLiteral("shpFodselsnr"), QStringLiteral("lblFodselsnr"),
                    QStringLiteral("Fodselsnr"), QStringLiteral("Godkjent"),
                    QStringLiteral("SideAv")};
        return kSignaturside;
    }

private:
    void side1(const Elevrad& e, const QVector<Karakter>& karakterer, int malId) {
        QString mal = LesDokumentmal(malId, e.malform);
        fellesFelt(mal, e, m_skole, false, m_ar);
        for (const Karakter& k : karakterer) {
            // KarakterTekst is treated as plain text and escaped whole, remark included, before it
            // enters the HTML template.
            const QString t = KarakterTekst(k.felt, k.verdi, e.malform, k.merknad).toHtmlEscaped();
            // A grade row without a printable value gives dashes, so that the pupil's missing
            // grade is visible on this page.
            ErstattRtf(mal, QStringLiteral("[Kar%1]").arg(k.felt),
                       t.trimmed().isEmpty() ? QStringLiteral("-----") : t);
        }
        // Follows the loop, because it is for grade marks no row has filled, and precedes
        // leggTilSide, which takes the finished text.
        FyllTommeKarakterer(mal);
        const int rad = leggTilSide(QStringLiteral("1"), mal);
        sett(rad, QStringLiteral("Fodselsnr"), e.fodselsnr);
        sett(rad, QStringLiteral("SideAvTekst"), QStringLiteral("Side 1 av 2"));
        sett(rad, QStringLiteral("Godkjent"), departementslinje(e.malform));
    }

    void side2(const Elevrad& e, const QVector<Karakter>& karakterer, int malId,
               const QString& klasselerere) {
        QString mal = LesDokumentmal(malId, e.malform);
        fellesFelt(mal, e, m_skole, false, m_ar);
        settProsjekt(mal, e.elevArId);
        // Counts the exams actually printed. Blank ones are skipped before the count, so the
        // second exam with a value gets slot 2 even if a blank one lies between.
        int prove = 0;
        for (const Karakter& k : karakterer) {
            const QString t = KarakterTekst(k.felt, k.verdi, e.malform, k.merknad).toHtmlEscaped();
            if (t.trimmed().isEmpty())
                continue;
            // An exam needs its slot number, form, subject and grade placed together, which
            // SettProve does; any other grade has a mark of its own, named by field number. The
            // subject name follows the pupil's written form.
            if (ErEksamensfelt(k.felt))
                SettProve(mal, k.felt, ++prove, e.malform,
                          (erBokmal(e.malform) ? k.fagBM : k.fagNN).toHtmlEscaped(), t);
            else
                ErstattRtf(mal, QStringLiteral("[Kar%1]").arg(k.felt), t);
        }
        // Both fillers must come after the loop: run earlier, they would treat slots and marks as
        // unused that a later grade still needs.
        FyllTommeProver(mal);
        FyllTommeKarakterer(mal);
        const int rad = leggTilSide(QStringLiteral("2"), mal);
        sett(rad, QStringLiteral("Fodselsnr"), e.fodselsnr);
        sett(rad, QStringLiteral("Merknad"), e.merknad);
        sett(rad, QStringLiteral("StedDato"), m_stedDato);
        sett(rad, QStringLiteral("Rektor"), m_skole.rektor);
        sett(rad, QStringLiteral("Lerer"), klasselerere);
        sett(rad, QStringLiteral("LererTekst"), iForm(e.malform, "Klassestyrer", "Klassestyrar"));
        sett(rad, QStringLiteral("SideAvTekst"), QStringLiteral("Side 2 av 2"));
        sett(rad, QStringLiteral("Godkjent"), departementslinje(e.malform));
    }

    // The project with the lowest Id in the spring term counts; further ones are ignored. The
    // texts are escaped for the template, and a pupil without a project gets both marks replaced
    // by nothing.
    static void settProsjekt(QString& mal, int elevArId) {
        QSqlQuery q = DM_Skjema->dbData.exec(
            QStringLiteral("SELECT OverordnetTema, DelTema FROM ElevProsjekt WHERE ElevArId = ? "
                           "AND Termin = 'V' ORDER BY Id"),
            {elevArId});
        const bool har = q.next();
        ErstattRtf(mal, QStringLiteral("[ProsjektTema]"),
                   har ? q.value(0).toString().trimmed().toHtmlEscaped() : QString());
        ErstattRtf(mal, QStringLiteral("[ProsjektDeltema]"),
                   har ? q.value(1).toString().trimmed().toHtmlEscaped() : QString());
    }
};

// The approval line of the exemption diploma by school year and written form.
QString godkjentFritak(const QString& ar, const QString& malform) {
    // The limits are tested from the newest down, and the order matters: "2006-2007" also passes
    // the second test. "2004-2005" stops at the second, and "2001-2002" reaches the last line, the
    // only one that depends on written form.
    if (ar >= QStringLiteral("2006-2007"))
        return QStringLiteral("Formularet er godkjent av Utdanningsdirektoratet");
    if (ar >= QStringLiteral("2002-2003"))
        return QStringLiteral("Formularet er godkjent av Utdannings- og forskningsdepartementet");
    return departementslinje(malform);
}

// Order and conduct are the only grades handled here, and they are report items beside the
// template rather than marks in it. The second page is a template printed without any merging.
class TRapp_005 : public TMalvitnemal {
public:
    TRapp_005(QWidget* eier, const Utvalg& u) : TMalvitnemal(eier, u, 15) {
        BusyCursor opptatt;
        m_stedDato = u.tekst(QStringLiteral("Dato")).trimmed();
        m_skole = lesSkole();
        // Because these two grades are items, centring is set on them directly instead of by
        // choosing another template as TRapp_003 does.
        const Qt::Alignment justering =
            u.avkrysset(QStringLiteral("chkMidtstillKarakter")) ? Qt::AlignHCenter : Qt::AlignLeft;
        for (const char* navn : {"Orden", "Atferd"})
            Rapport.findItem(QString::fromUtf8(navn))->setAlignment(justering | Qt::AlignTop);
        Rapport.findItem(QStringLiteral("Godkjent"))->setFontSize(8);
        // The text is set for every year; elementer decides whether it shows, which is only after
        // 2006-2007.
        Rapport.findItem(QStringLiteral("lblIkkeGyldig"))
            ->setText(QStringLiteral("Ikke gyldig som vitnemål for skoleåret ") + m_ar);
        for (const Elevrad& e : lesElever(u, true)) {
            side1(e);
            // Page 2 gets no row fields, which fits elementer returning no items for it.
            leggTilSide(QStringLiteral("2"), LesDokumentmal(7, e.malform));
        }
        kjor();
        SettMalformOgSkoletype();
    }

protected:
    QStringList elementer(const QString& side) const override {
        if (side != QStringLiteral("1"))
            return {};
        // A copy, so adding and removing names here leaves the shared list untouched for the other
        // diplomas.
        QStringList vis = kSignaturside;
        vis << QStringLiteral("lblOrden") << QStringLiteral("Orden") << QStringLiteral("lblAtferd")
            << QStringLiteral("Atferd");
        vis.removeAll(QStringLiteral("SideAv"));
        if (m_ar > QStringLiteral("2006-2007"))
            vis << QStringLiteral("lblIkkeGyldig");
        return vis;
    }

private:
    void side1(const Elevrad& e) {
        QString mal = LesDokumentmal(6, e.malform);
        // The name as the register holds it, not turned.
        ErstattRtf(mal, QStringLiteral("[Elevnavn]"),
                   (e.fornavn + u' ' + e.etternavn).toHtmlEscaped());
        // Comes after the name on purpose: the [Elevnavn] mark is already gone, so this call
        // cannot put another form of the name there.
        fellesFelt(mal, e, m_skole, true, m_ar);
        const int rad = leggTilSide(QStringLiteral("1"), mal);
        // The dashes stand unless a grade with text is found, so both a missing row and a blank
        // value print as "-----".
        QString orden = QStringLiteral("-----");
        QString atferd = QStringLiteral("-----");
        // If a field occurs more than once, the last value with text wins; a blank one does not
        // erase an earlier one.
        for (const Karakter& k : varkarakterer(e.elevArId)) {
            const QString t = KarakterTekst(k.felt, k.verdi, e.malform, k.merknad).trimmed();
            if (k.felt == 51 && !t.isEmpty())
                orden = t;
            else if (k.felt == 52 && !t.isEmpty())
                atferd = t;
        }
        const QString& ar = m_ar;
        // The change of teacher role lies between 2002-2003 and 2003-2004. Name and title below
        // both use this flag and must stay together.
        const bool kontakt = ar >= QStringLiteral("2003-2004");
        sett(rad, QStringLiteral("Fodselsnr"), e.fodselsnr);
        sett(rad, QStringLiteral("Merknad"), e.merknad);
        sett(rad, QStringLiteral("StedDato"), m_stedDato);
        sett(rad, QStringLiteral("Rektor"), m_skole.rektor);
        sett(rad, QStringLiteral("Lerer"),
             kontakt ? Personalnavn(e.kontaktlerer) : klassestyrere(e.klasseId));
        sett(rad, QStringLiteral("LererTekst"),
             kontakt ? iForm(e.malform, "Kontaktlærer", "Kontaktlærar")
                     : iForm(e.malform, "Klassestyrer", "Klassestyrar"));
        // Given to the row as plain text, without the HTML escaping that values merged into a
        // template need.
        sett(rad, QStringLiteral("Orden"), orden);
        sett(rad, QStringLiteral("Atferd"), atferd);
        sett(rad, QStringLiteral("AtferdTekst"), iForm(e.malform, "Atferd", "Åtferd"));
        sett(rad, QStringLiteral("Godkjent"), godkjentFritak(ar, e.malform));
    }
};

// The explanation sheet: one template, in the user's written form, with the year filled in.
class TRapp_006 : public TRappSkjema {
public:
    TRapp_006(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
        Rapport.setMargins({15, 15, 15, 10});
        const QString ar = valgtSkoleAr(u);
        // Years from 2002-2003 on use template 27, earlier ones 5. No pupil is involved, so the
        // written form is the user's.
        QString mal = LesDokumentmal(ar > QStringLiteral("2001-2002") ? 27 : 5, AktivMalform);
        // Takes the year the school year ends: "2001-2002" gives "2002".
        ErstattRtf(mal, QStringLiteral("[Ar]"), ar.mid(5, 4));
        // A single row with no meaning of its own, there so that the detail band prints once.
        m_rad.appendRow({1});
        Rapport.setPipeline(lagPipeline(&m_rad, QStringLiteral("plForklaring")));
        ReportBand* d = Rapport.detail();
        d->setHeight(20);
        ReportItem* tekst = d->addRichText(QStringLiteral("rtForklaring"), {0, 0, 180, 20}, mal);
        // Lets the text grow past the starting height of 20.
        tekst->setStretch(true);
        SettMalformOgSkoletype();
    }

private:
    // A member, since the pipeline keeps working on this table by address after construction.
    ReportTable m_rad{QStringList{QStringLiteral("Id")}};
};

} // namespace

// Each name must equal the one the form is asked for by. The order of registration does not
// matter, as every entry has its own name.
void RegistrerVitnemalGammel() {
    RegistrerRapportskjema(QStringLiteral("TRapp_005"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_005(eier, u); });
    RegistrerRapportskjema(QStringLiteral("TRapp_006"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_006(eier, u); });
    RegistrerRapportskjema(QStringLiteral("TRapp_003"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_003(eier, u); });
}
