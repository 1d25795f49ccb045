/*
 * Turns the settings of a scheduled export between stored text, on-screen choices and an INI file.
 * A plan is kept as memo text with one line for the times and one for the days; LesPlan and
 * PlanTekst convert the whole memo, and the helpers after them split either value into lines or
 * day flags and join it again. The database readers supply the schools and system users to choose
 * from, and the user name and password hash of the chosen one. SkrivEksportoppsett then writes
 * everything as four INI sections. Throughout a plan, a null string means that the setting is
 * absent, while an empty one means that it is present without a value.
 */
#include "exchange/Eksportprogram.h"

#include "core/shared/Navn.h"
#include "platform/db/Database.h"
#include "platform/sys/IniWriter.h"

#include <QDir>
#include <QSqlQuery>

// The order here is the index shared by ValgteDager and DagerFraValg, and the spelling is what
// stored plans are matched against, so changing either alters how existing plans are read.
const QStringList& Ukedager() {
    static const QStringList dager{
        QStringLiteral("man"), QStringLiteral("tir"), QStringLiteral("ons"), QStringLiteral("tor"),
        QStringLiteral("fre"), QStringLiteral("lør"), QStringLiteral("søn")};
    return dager;
}

// The first line with a given key wins, since a later one finds the field no longer null. A key
// without a value is stored as "" rather than null, which keeps it apart from a missing key. Key
// case and surrounding blanks are ignored, so " klokka = 08:00" gives Tid "08:00".
TEksportPlan LesPlan(const QString& memo) {
    TEksportPlan plan;
    for (const QString& linje : memo.split(u'\n')) {
        const QString navn = linje.section(u'=', 0, 0).trimmed();
        const QString verdi = linje.section(u'=', 1).trimmed();
        if (plan.Tid.isNull() && navn.compare(QStringLiteral("Klokka"), Qt::CaseInsensitive) == 0)
            plan.Tid = verdi.isNull() ? QStringLiteral("") : verdi;
        else if (plan.Dager.isNull() &&
                 navn.compare(QStringLiteral("Dager"), Qt::CaseInsensitive) == 0)
            plan.Dager = verdi.isNull() ? QStringLiteral("") : verdi;
    }
    return plan;
}

// The counterpart of LesPlan: a null value leaves its line out, while an empty one still gives
// "Klokka=" or "Dager=", so the difference survives being stored and read again.
QString PlanTekst(const QString& tid, const QString& dager) {
    QStringList linjer;
    if (!tid.isNull())
        linjer << QStringLiteral("Klokka=") + tid;
    if (!dager.isNull())
        linjer << QStringLiteral("Dager=") + dager;
    return linjer.join(u'\n');
}

QStringList TiderSomLinjer(const QString& tid) {
    QStringList linjer;
    // The added comma ends the last time too, so the loop picks it up: "08:00,12:00" becomes
    // "08:00,12:00," and gives two lines. An empty text gives one empty line, which TiderFraLinjer
    // drops again.
    QString rest = tid + u',';
    while (rest.contains(u',')) {
        linjer << rest.section(u',', 0, 0);
        rest = rest.section(u',', 1);
    }
    return linjer;
}

QString TiderFraLinjer(const QStringList& linjer) {
    QStringList tider;
    for (const QString& linje : linjer)
        if (!linje.trimmed().isEmpty())
            tider << linje; // as typed: clock times are not checked here
    return tider.join(u',');
}

QVector<bool> ValgteDager(const QString& dager) {
    QVector<bool> valgt;
    // A substring search, case-sensitive, giving one flag per weekday in the order of Ukedager:
    // "man,ons" sets flags 0 and 2.
    for (const QString& dag : Ukedager())
        valgt << dager.contains(dag);
    return valgt;
}

QString DagerFraValg(const QVector<bool>& valgt) {
    QStringList dager;
    // Bounded by both lengths, so a shorter vector leaves the remaining days unselected and
    // surplus flags are ignored.
    for (qsizetype i = 0; i < Ukedager().size() && i < valgt.size(); ++i)
        if (valgt[i])
            dager << Ukedager()[i];
    return dager.join(u',');
}

QVector<TEksportSkole> HentEksportSkoler(Database& db) {
    // Id settles the order of schools with equal names, so the list comes out the same each time;
    // SkolerMedOrgnr depends on the order when a number occurs twice.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT Id, SkoleNavnNytt, OrgNr FROM Skole ORDER BY SkoleNavnNytt, Id"));
    QVector<TEksportSkole> ut;
    while (q.next())
        ut.append(
            {q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    return ut;
}

QSet<int> SkolerMedOrgnr(const QVector<TEksportSkole>& skoler, const QString& liste) {
    QSet<int> ut;
    for (const QString& del : liste.split(u',')) {
        const QString nr = del.trimmed();
        // Without this, an empty list or a doubled comma would select a school that has no
        // organisation number.
        if (nr.isEmpty())
            continue;
        for (const TEksportSkole& s : skoler)
            if (s.OrgNr == nr) {
                ut.insert(s.Id);
                // When several schools share a number, only the first in the list is selected.
                break;
            }
    }
    return ut;
}

QString TSystembruker::Visning() const {
    return Brukernavn + QStringLiteral(" (") + Etternavn + u',' + Fornavn + u')';
}

QVector<TSystembruker> HentSystembrukere(Database& db) {
    QSqlQuery q = db.exec(QStringLiteral("SELECT Id, Brukernavn, Etternavn, Fornavn FROM Lerer "
                                         "WHERE System = TRUE ORDER BY Brukernavn, Id"));
    QVector<TSystembruker> ut;
    while (q.next())
        ut.append({q.value(0).toInt(), q.value(1).toString().trimmed(),
                   q.value(2).toString().trimmed(), q.value(3).toString().trimmed()});
    return ut;
}

// Returns false and leaves both output strings untouched when no row has this id.
bool HentEksportBruker(Database& db, int lererId, QString& brukernavn, QString& passordhash) {
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT Brukernavn, PassordHash, Passord FROM Lerer WHERE Id = ?"),
                {lererId});
    if (!q.next())
        return false;
    brukernavn = q.value(0).toString().trimmed();
    const QString lagret = q.value(1).toString().trimmed();
    const QString klar = q.value(2).toString();
    // A stored hash takes precedence; otherwise the plain password is hashed, untrimmed, so blanks
    // in it count. With neither, the hash is a null string.
    passordhash = !lagret.isEmpty() ? lagret : klar.isEmpty() ? QString() : Md5Hex(klar);
    return true;
}

namespace {

QString bool01(bool b) {
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// Writes a key only when its value is not null, so an absent setting gives no key and an empty one
// gives a key with an empty value.
void plan(IniWriter& ini, const QString& seksjon, const TEksportPlan& p) {
    if (!p.Dager.isNull())
        ini.setValue(seksjon, QStringLiteral("dager"), p.Dager);
    if (!p.Tid.isNull())
        ini.setValue(seksjon, QStringLiteral("tid"), p.Tid);
}

void filOgMappe(IniWriter& ini, const QString& seksjon, const TEksportMal& m) {
    ini.setValue(seksjon, QStringLiteral("eksportfilnavn"), m.Filnavn);
    ini.setValue(seksjon, QStringLiteral("eksportmappe"), m.Mappe);
}

void generelt(IniWriter& ini, const TEksportoppsett& o) {
    const QString s = QStringLiteral("generelt");
    QString mappe = o.Programmappe;
    // Removes one trailing separator of either kind, because the path to OrvSkole.ini below adds
    // its own and would otherwise contain two in a row.
    if (mappe.endsWith(u'/') || mappe.endsWith(u'\\'))
        mappe.chop(1);
    ini.setValue(s, QStringLiteral("programmappe"), mappe);
    ini.setValue(s, QStringLiteral("brukernavn"), o.Brukernavn);
    ini.setValue(s, QStringLiteral("brukerid"), QString::number(o.BrukerId));
    ini.setValue(s, QStringLiteral("passordhash"), o.PassordHash);
    ini.setValue(s, QStringLiteral("eksporttype"), QStringLiteral("test"));
    ini.setValue(s, QStringLiteral("ovini"),
                 mappe + QDir::separator() + QStringLiteral("OrvSkole.ini"));
}

// The Foresatte and Faggruppe choices of the template are not written to this section, so setting
// them for Feide has no effect on the file.
void feide(IniWriter& ini, const TEksportoppsett& o) {
    const QString s = QStringLiteral("feide");
    const TEksportMal& m = o.Feide;
    ini.setValue(s, QStringLiteral("Aktiv"), bool01(m.Aktiv));
    ini.setValue(s, QStringLiteral("skoleorgnr"), m.OrgNr);
    ini.setValue(s, QStringLiteral("eksportformat"), o.FeideFormat);
    ini.setValue(s, QStringLiteral("encoding"), o.FeideEncoding);
    ini.setValue(s, QStringLiteral("brukid"), m.BrukId);
    ini.setValue(s, QStringLiteral("personalgruppe"), bool01(m.Personalgruppe));
    ini.setValue(s, QStringLiteral("kommunetopp"), bool01(o.FeideKommunetopp));
    plan(ini, s, m.Plan);
    ini.setValue(s, QStringLiteral("skolear"), o.SkoleAr);
    filOgMappe(ini, s, m);
}

// Guardians and subject groups are written as chosen, without the version condition used for
// itslearning.
void fronter(IniWriter& ini, const TEksportoppsett& o) {
    const QString s = QStringLiteral("fronter");
    const TEksportMal& m = o.Fronter;
    ini.setValue(s, QStringLiteral("Aktiv"), bool01(m.Aktiv));
    ini.setValue(s, QStringLiteral("skoleorgnr"), m.OrgNr);
    ini.setValue(s, QStringLiteral("skolear"), o.SkoleAr);
    ini.setValue(s, QStringLiteral("brukid"), m.BrukId);
    plan(ini, s, m.Plan);
    ini.setValue(s, QStringLiteral("brukidprefiks"), bool01(o.FronterIdPrefiks));
    ini.setValue(s, QStringLiteral("foresatte"), bool01(m.Foresatte));
    ini.setValue(s, QStringLiteral("faggruppe"), bool01(m.Faggruppe));
    filOgMappe(ini, s, m);
}

void itslearning(IniWriter& ini, const TEksportoppsett& o) {
    const QString s = QStringLiteral("itslearning");
    const TEksportMal& m = o.Itslearning;
    // Guardians and subject groups exist only in version B.
    const bool b = o.ItslearningVersjon == u"IL-B";
    ini.setValue(s, QStringLiteral("Aktiv"), bool01(m.Aktiv));
    ini.setValue(s, QStringLiteral("versjon"), o.ItslearningVersjon);
    ini.setValue(s, QStringLiteral("skolear"), o.SkoleAr);
    ini.setValue(s, QStringLiteral("skoleorgnr"), m.OrgNr);
    ini.setValue(s, QStringLiteral("brukid"), m.BrukId);
    ini.setValue(s, QStringLiteral("personalgruppe"), bool01(m.Personalgruppe));
    // For versions other than IL-B this writes "0" even when the choice is set, so a selection
    // left over from version B does not reach the file.
    ini.setValue(s, QStringLiteral("foresatte"), bool01(b && m.Foresatte));
    ini.setValue(s, QStringLiteral("faggruppe"), bool01(b && m.Faggruppe));
    plan(ini, s, m.Plan);
    filOgMappe(ini, s, m);
}

} // namespace

// The section functions only fill the writer; the result and any error text come from the final
// save.
bool SkrivEksportoppsett(const QString& fil, const TEksportoppsett& o, QString* feil) {
    IniWriter ini(fil);
    generelt(ini, o);
    feide(ini, o);
    fronter(ini, o);
    itslearning(ini, o);
    return ini.save(feil);
}
