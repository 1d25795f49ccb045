// The templates are bilingual, so the Bokmål column is always read; the pupil's written form
// changes nothing on this diploma.

#include "reports/Vitnemal2002Samisk.h"

#include "reports/Dokumentmal.h"
#include "reports/Grunnskolevitnemal.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"

#include <QSqlQuery>

using namespace Grunnskolevitnemal;

namespace {

// The grade number is the index: grade 4 reads kTallord[4], "njeallje/fire". The empty entry 0
// only keeps the words in step with the numbers, since SamiskKarakterTekst leaves 0 out and checks
// the range before it indexes.
constexpr const char* kTallord[] = {
    "", "okta/en", "guokte/to", "golbma/tre", "njeallje/fire", "vihtta/fem", "guhtta/seks"};

// One stored code and the text printed for it. The text is finished HTML and goes out unescaped,
// so a new entry must escape any special character itself.
struct Kode {
    const char* kode;
    const char* tekst;
};
// Codes are compared whole and with case, so "F" cannot catch "FU" and the order of entries is
// free. "FD" is missing on purpose of its form: its text wraps the remark and is built in
// SamiskKarakterTekst.
constexpr Kode kKoder[] = {
    {"FU", "Čuvvon oahpahusa/<br><b>Fulgt undervisningen</b>"},
    {"F", "Beassan/Fritatt"},
    {"GF", "Ollu dohkálaš jávkan/<br>Stort gyldig fravær"},
    {"UF", "Ollu dohkkemeahttumis jávkan/<br>Stort ugyldig fravær"},
    {"S", "Buohcci/Syk"},
    {"IM", "Ii boahtán/Ikke møtt"},
    {"IF", "Ii gárven/Ikke fullført"},
    {"A", "Ii dollojuvvo/Avlyst"},
};

// Gives only the first half of a bilingual name, ending in "/" or "/<br>" because
// SamiskEksamensfag joins the Norwegian name straight on. A subject not listed gives an empty
// string and so prints with its Norwegian name alone. The result holds HTML and must not be
// escaped afterwards.
QString samiskFagnavn(int fagId) {
    switch (fagId) {
    case 2:
        return QStringLiteral("Risttalašvuođa-, oskku- ja eallinoainnumáhttu/<br>");
    case 3:
    case 5:
        return QStringLiteral("Dárogiella/");
    case 4:
        return QStringLiteral("Dárogiella nubbi dárogiella/");
    case 6:
        return QStringLiteral("Matematihkka/");
    case 7:
    case 8:
        return QStringLiteral("Engelasgiella/");
    case 9:
        return QStringLiteral("Servodatoahppu/");
    case 10:
        return QStringLiteral("Luonddu- ja birasoahppu/");
    case 15:
    case 16:
        return QStringLiteral("Dárogiella nubbingiellan/<br>");
    case 17:
        return QStringLiteral("Seavagiella vuosttašgiellan/");
    case 18:
        return QStringLiteral("Dárogiella bealjehemiide/");
    case 20:
        return QStringLiteral("Engelasgiella bealjehemiide/");
    case 21:
    case 22:
        return QStringLiteral("Sámegiella/");
    case 24:
    case 25:
        return QStringLiteral("Suomagiella nubbingiellan/<br>");
    default:
        return {};
    }
}

// School years are compared as text, which follows time order because they share the form
// "2006-2007". "2005-2006" sorts before the limit and gets the Norwegian line; "2006-2007" itself
// gets the bilingual one.
QString godkjentlinje(const QString& skoleAr) {
    return skoleAr >= QStringLiteral("2006-2007")
               ? QStringLiteral("Oahpahusdirektoráhtta lea dohkkehan lávadaga/Formularet er "
                                "godkjent av Utdanningsdirektoratet")
               : QStringLiteral("Formularet er godkjent av Utdannings- og forskningsdepartementet");
}

const QString kBokmal = QStringLiteral("BM");

// All work happens in the constructor: it adjusts the fixed items, then merges two templates per
// pupil into page rows. Text inside the template is put in by replacing marks such as [Kar51];
// text outside it goes into named row fields through sett.
class TRapp_050 : public TMalvitnemal {
public:
    TRapp_050(QWidget* eier, const Utvalg& u) : TMalvitnemal(eier, u, 10) {
        BusyCursor opptatt;
        Rapport.setTwoSided(u.avkrysset(QStringLiteral("chkDuplex")));
        Rapport.setMargins({20, 10, 0, 0});
        const bool midt = u.avkrysset(QStringLiteral("chkMidtstillKarakter"));
        m_stedDato = u.tekst(QStringLiteral("Dato")).trimmed();
        m_skole = lesSkole();
        // The bilingual caption takes two lines, so the label gets wrapping and a height of 6.5
        // from 0.5. The number below is moved to 7, exactly where the label ends (0.5 + 6.5);
        // change these values together.
        if (ReportItem* lbl = Rapport.findItem(QStringLiteral("lblFodselsnr"))) {
            lbl->setText(QStringLiteral("Riegádannummar/\nFødselsnummer:"));
            lbl->setWordWrap(true);
            lbl->setShrinkToFit(true);
            lbl->setRect({127, 0.5, 50, 6.5});
            Rapport.findItem(QStringLiteral("Fodselsnr"))->setTop(7);
        }
        Rapport.findItem(QStringLiteral("lblRektor"))->setText(QStringLiteral("Rektor/Rektor"));
        Rapport.findItem(QStringLiteral("SideAv"))->setWidth(70);
        // Only the text is set here. The item is shown by elementer under the same year test, so
        // the two conditions must be kept alike.
        if (m_ar > QStringLiteral("2006-2007"))
            Rapport.findItem(QStringLiteral("lblIkkeGyldig"))
                ->setText(QStringLiteral("Ikke gyldig som vitnemål for skoleåret ") + m_ar);
        // Up to 2002-2003 the class's own leaders sign; from 2003-2004 it is the pupil's contact
        // teacher. The flag picks both the name and the title under it, so that they cannot
        // disagree.
        const bool klassestyrer = m_ar <= QStringLiteral("2002-2003");
        for (const Elevrad& e : lesElever(u, false)) {
            // Read once per pupil and handed to both pages, which each pick what they need from
            // the same list.
            const QVector<Karakter> karakterer = varkarakterer(e.elevArId);
            // Centred grades are a matter of template, not of alignment: 32 and 33 replace 30 and
            // 31. Both pages must follow the same choice.
            side1(e, karakterer, midt ? 32 : 30);
            side2(e, karakterer, midt ? 33 : 31,
                  klassestyrer ? klassestyrere(e.klasseId) : Personalnavn(e.kontaktlerer),
                  klassestyrer ? QStringLiteral("Luohkkájodiheaddji/Klassestyrer")
                               : QStringLiteral("Gulahallanoahpaheaddji/Kontaktlærer"));
        }
        // Comes after the loop, when the page rows of all pupils have been added.
        kjor();
        SettMalformOgSkoletype();
    }

protected:
    // Names the fixed items visible on a page; every value of `side` other than "1" gets the
    // signature list. The notice of an invalid year is added to both pages.
    QStringList elementer(const QString& side) const override {
        QStringList vis =
            side == QStringLiteral("1")
                ? QStringList{QStringLiteral("shpFodselsnr"), QStringLiteral("lblFodselsnr"),
                              QStringLiteral("Fodselsnr"), QStringLiteral("Godkjent"),
                              QStringLiteral("SideAv")}
                : kSignaturside;
        if (m_ar > QStringLiteral("2006-2007"))
            vis << QStringLiteral("lblIkkeGyldig");
        return vis;
    }

private:
    // The end both pages share. Callers merge the pupil's grades first, because
    // FyllTommeKarakterer is for the grade marks still left then. `mal` is a copy, so the caller's
    // text stays as it was. The returned row number lets side2 add its own fields.
    int side(const QString& nr, QString mal, const Elevrad& e) {
        FyllTommeKarakterer(mal);
        const int rad = leggTilSide(nr, mal);
        sett(rad, QStringLiteral("Fodselsnr"), e.fodselsnr);
        // One arg call fills both places of %1, so page 1 reads "1. siidu 2 siiddus/Side 1 av 2".
        sett(rad, QStringLiteral("SideAvTekst"),
             QStringLiteral("%1. siidu 2 siiddus/Side %1 av 2").arg(nr));
        sett(rad, QStringLiteral("Godkjent"), godkjentlinje(m_ar));
        return rad;
    }

    void side1(const Elevrad& e, const QVector<Karakter>& karakterer, int malId) {
        QString mal = LesDokumentmal(malId, kBokmal);
        fellesFelt(mal, e, m_skole, false, m_ar);
        for (const Karakter& k : karakterer) {
            // The text is already HTML with its stored parts escaped. Escaping it again, as
            // TRapp_003 does with its plain texts, would print the tags.
            const QString t = SamiskKarakterTekst(k.felt, k.verdi, k.merknad);
            ErstattRtf(mal, QStringLiteral("[Kar%1]").arg(k.felt),
                       t.trimmed().isEmpty() ? QStringLiteral("-----") : t);
        }
        side(QStringLiteral("1"), mal, e);
    }

    // Fills page 2: exams go to numbered slots, other grades to the mark of their field. Blank
    // grades are skipped here, while side1 prints them as dashes.
    void side2(const Elevrad& e, const QVector<Karakter>& karakterer, int malId,
               const QString& lerer, const QString& lererTekst) {
        QString mal = LesDokumentmal(malId, kBokmal);
        fellesFelt(mal, e, m_skole, false, m_ar);
        settProsjekt(mal, e.elevArId);
        int prove = 0;
        for (const Karakter& k : karakterer) {
            const QString t = SamiskKarakterTekst(k.felt, k.verdi, k.merknad);
            if (t.trimmed().isEmpty())
                continue;
            // The slot number grows only for exams with a printed value, so the slots fill without
            // gaps. With three exam fields and the second blank, the third field lands in [Form2],
            // [Prove2] and [Fag2].
            if (ErEksamensfelt(k.felt)) {
                const QString n = QString::number(++prove);
                ErstattRtf(mal, QStringLiteral("[Form") + n + u']',
                           ErSkriftligEksamen(k.felt) ? QStringLiteral("Čálalaš/Skriftlig")
                                                      : QStringLiteral("Njálmmálaš/Muntlig"));
                // A stored "?" passes through SamiskKarakterTekst unchanged. It takes a slot and
                // prints form and subject, but leaves the grade itself empty.
                ErstattRtf(mal, QStringLiteral("[Prove") + n + u']',
                           t == QStringLiteral("?") ? QString() : t);
                ErstattRtf(mal, QStringLiteral("[Fag") + n + u']',
                           SamiskEksamensfag(k.fagId, k.fagBM));
            } else {
                ErstattRtf(mal, QStringLiteral("[Kar%1]").arg(k.felt), t);
            }
        }
        // Must wait until the loop has placed every exam, since it deals with the slots that are
        // left over.
        FyllTommeProver(mal);
        const int rad = side(QStringLiteral("2"), mal, e);
        sett(rad, QStringLiteral("Merknad"), e.merknad);
        sett(rad, QStringLiteral("StedDato"), m_stedDato);
        sett(rad, QStringLiteral("Rektor"), m_skole.rektor);
        sett(rad, QStringLiteral("Lerer"), lerer);
        sett(rad, QStringLiteral("LererTekst"), lererTekst);
    }

    // Takes the spring project with the lowest Id at the user's school. Without one, both marks
    // are still replaced, by nothing, so that they do not show on the diploma.
    static void settProsjekt(QString& mal, int elevArId) {
        QSqlQuery q = DM_Skjema->dbData.exec(
            QStringLiteral("SELECT OverordnetTema, DelTema FROM ElevProsjekt WHERE ElevArId = ? "
                           "AND SkoleId = ? AND Termin = 'V' ORDER BY Id"),
            {elevArId, BrukerTilgang.SkoleId});
        const bool har = q.next();
        ErstattRtf(mal, QStringLiteral("[ProsjektTema]"),
                   har ? q.value(0).toString().trimmed().toHtmlEscaped() : QString());
        ErstattRtf(mal, QStringLiteral("[ProsjektDeltema]"),
                   har ? q.value(1).toString().trimmed().toHtmlEscaped() : QString());
    }
};

// The explanation sheet of the Sami diploma: one bilingual template with the year filled in.
class TRapp_051 : public TRappSkjema {
public:
    TRapp_051(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
        Rapport.setMargins({10, 15, 10, 10});
        QString mal = LesDokumentmal(34, kBokmal);
        // The leaving year is the second half of the school year: "2005-2006" gives "2006". It
        // must be merged before `mal` is handed to the rich-text item.
        ErstattRtf(mal, QStringLiteral("[Ar]"), valgtSkoleAr(u).mid(5, 4));
        // The sheet has no data of its own; this single row makes the detail band print once.
        m_rad.appendRow({1});
        Rapport.setPipeline(lagPipeline(&m_rad, QStringLiteral("plForklaring")));
        ReportBand* d = Rapport.detail();
        d->setHeight(20);
        // The height of 20 is only a start: stretching lets the band's text grow to its full
        // length.
        d->addRichText(QStringLiteral("rtForklaring"), {0, 0, 190, 20}, mal)->setStretch(true);
        SettMalformOgSkoletype();
    }

private:
    // Held as a member because the pipeline gets its address and uses it after the constructor has
    // returned.
    ReportTable m_rad{QStringList{QStringLiteral("Id")}};
};

} // namespace

QString SamiskKarakterTekst(int feltId, const QString& karakter, const QString& merknad) {
    const QString m = merknad.trimmed().toHtmlEscaped();
    // Field 35 stores a language choice as 1 or 2. It must be tested before the numbers, or "1"
    // would print as the grade "1 - okta/en".
    if (feltId == 35) {
        if (karakter == QStringLiteral("1"))
            return QStringLiteral("Vuosttašgiellan/Førstespråk");
        if (karakter == QStringLiteral("2"))
            return QStringLiteral("Nubbingielan/Andrespråk");
    }
    if (feltId == 51 || feltId == 52) {
        if (karakter == QStringLiteral("G"))
            return QStringLiteral("Buorre/God");
        if (karakter == QStringLiteral("Ng"))
            return QStringLiteral("Oalle buorre/Nokså god");
        if (karakter == QStringLiteral("Lg"))
            return QStringLiteral("Unnán buorre/Lite god");
    }
    bool tall = false;
    const int n = karakter.trimmed().toInt(&tall);
    // Grade "4" with remark "x" becomes "4 - njeallje/fire, x". A number outside 1 to 6 gets no
    // word, and "0" falls through and prints as stored.
    if (tall && n != 0) {
        const QString t = karakter.trimmed() + QStringLiteral(" - ") +
                          QString::fromUtf8(n >= 1 && n <= 6 ? kTallord[n] : "");
        return m.isEmpty() ? t : t + QStringLiteral(", ") + m;
    }
    // The remark holds the date or time the teaching was followed from and is put in twice, once
    // per language, so it is not added after the text as with number grades.
    if (karakter == QStringLiteral("FD"))
        return QStringLiteral("Čuvvon oahpahusa ") + m +
               QStringLiteral(" rájes/<br><b>Fulgt undervisningen fra ") + m +
               QStringLiteral("</b>");
    for (const Kode& k : kKoder)
        if (karakter == QString::fromUtf8(k.kode))
            return QString::fromUtf8(k.tekst);
    // An unknown value prints as stored, escaped. An empty one stays empty, which side1 turns into
    // dashes and side2 skips.
    return karakter.toHtmlEscaped();
}

QString SamiskEksamensfag(int fagId, const QString& fagBM) {
    const QString norsk = fagId == 3 ? QStringLiteral("Norsk") : fagBM;
    // Only the Norwegian name tells the exam form; the Sami name of subject 2 has a comma of
    // its own and must stay whole.
    return samiskFagnavn(fagId) + Eksamensfag(norsk).toHtmlEscaped();
}

// The text is the key a form is looked up by and must match its users exactly. Making the object
// is enough to build the report, as both constructors do all the reading and merging.
void RegistrerVitnemal2002Samisk() {
    RegistrerRapportskjema(QStringLiteral("TRapp_050"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_050(eier, u); });
    RegistrerRapportskjema(QStringLiteral("TRapp_051"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_051(eier, u); });
}
