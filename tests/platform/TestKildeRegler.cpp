#include "TestKildeRegler.h"

#include "TestMain.h"

#include <QDirIterator>
#include <QFile>
#include <QMultiHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

SKOLE_TEST(TestKildeRegler);

namespace {

// The C++ sources (.cpp, .h) under `mapper` of the source tree: each file's path from the tree's
// root and its text (empty for a file that can't be read).
QList<std::pair<QString, QString>> kildefiler(std::initializer_list<const char*> mapper) {
    const QDir rot(QStringLiteral(SKOLE_SOURCE_DIR));
    QList<std::pair<QString, QString>> filer;
    for (const char* mappe : mapper) {
        QDirIterator it(rot.filePath(QString::fromUtf8(mappe)),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString sti = rot.relativeFilePath(it.next());
            QFile f(rot.filePath(sti));
            filer.append(
                {sti, f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString()});
        }
    }
    return filer;
}

// ---- Handlers outside the guard ----------------------------------------------------------------
//
// A plain text reading of the sources, enough for the way this code is written (clang-format,
// definitions at column 0): it finds the handlers (lambdas and member functions given to
// connect() or a single-shot timer, and the event overrides), and says which of them reach the
// database, a file or the network without the guard. "Reaches" is a call the data layer or Qt
// makes for such work in the handler itself, or in a function of the same class (or a free
// function of the same file) that it calls, at any depth. A function that catches for itself
// (trygt or a catch) counts as guarded, and calls through other objects are not followed: the
// rule finds the handler that works on data in its own form, which is where new ones come from.

// Comments, string literals and character literals blanked (their length kept).
QString blankTekst(const QString& s) {
    QString ut = s;
    enum { Kode, Linje, Blokk, Streng, Tegn } tilstand = Kode;
    for (int i = 0; i < ut.size(); ++i) {
        const QChar c = s[i];
        const QChar neste = i + 1 < s.size() ? s[i + 1] : QChar();
        switch (tilstand) {
        case Kode:
            if (c == u'/' && neste == u'/')
                tilstand = Linje;
            else if (c == u'/' && neste == u'*')
                tilstand = Blokk;
            else if (c == u'"')
                tilstand = Streng;
            else if (c == u'\'' && !(i > 0 && s[i - 1].isDigit()))
                tilstand = Tegn;
            else
                continue;
            if (tilstand == Linje || tilstand == Blokk)
                ut[i] = u' ';
            break;
        case Linje:
            if (c == u'\n')
                tilstand = Kode;
            else
                ut[i] = u' ';
            break;
        case Blokk:
            if (c == u'*' && neste == u'/') {
                ut[i] = ut[i + 1] = u' ';
                ++i;
                tilstand = Kode;
            } else if (c != u'\n') {
                ut[i] = u' ';
            }
            break;
        case Streng:
        case Tegn:
            if (c == u'\\') {
                ut[i] = u' ';
                if (i + 1 < ut.size())
                    ut[++i] = u' ';
            } else if (c == (tilstand == Streng ? u'"' : u'\'')) {
                tilstand = Kode;
            } else if (c != u'\n') {
                ut[i] = u' ';
            }
            break;
        }
    }
    return ut;
}

// The position after the bracket that closes the one at `start`; -1 when it is not closed.
int lukking(const QString& s, int start) {
    const QChar apen = s[start];
    const QChar lukk = apen == u'(' ? u')' : apen == u'{' ? u'}' : u']';
    int dybde = 0;
    for (int i = start; i < s.size(); ++i) {
        if (s[i] == apen)
            ++dybde;
        else if (s[i] == lukk && --dybde == 0)
            return i + 1;
    }
    return -1;
}

struct Funksjon {
    QString fil;
    int linje = 0;
    QString klasse; // empty for a free function
    QString navn;
    QString kropp;
    bool vaktet = false;  // guards itself
    bool direkte = false; // does the work itself
    bool nar = false;     // reaches it, itself or through its calls
    QStringList kall;
};

const QRegularExpression& arbeid() {
    static const QRegularExpression r(QStringLiteral(
        R"((\.|->)(exec|scalar|insertReturningId|execMany|runScript)\((?!\s*\)))"
        R"(|(\.|->)(post|edit|insert|append|remove|refresh|open)\(\))"
        R"(|\b(UtforSql|SlettMappe)\s*\(|\b(Transaction|CheckedUpdate|QSaveFile|QNetworkRequest)\b)"));
    return r;
}

bool vakter(const QString& kropp) {
    static const QRegularExpression r(QStringLiteral(R"(\btrygt\s*\(|\bcatch\s*\()"));
    return r.match(kropp).hasMatch();
}

QStringList kallI(const QString& kropp) {
    static const QRegularExpression r(QStringLiteral(R"((?<![\w.>:])(\w+)\s*\()"));
    QStringList navn;
    for (auto it = r.globalMatch(kropp); it.hasNext();)
        navn << it.next().captured(1);
    navn.removeDuplicates();
    return navn;
}

int linjeAv(const QString& s, int pos) {
    return int(s.left(pos).count(u'\n')) + 1;
}

// The definitions at column 0: a name and its parameters, then a body before any ';'.
QList<Funksjon> definisjoner(const QString& fil, const QString& tekst) {
    static const QRegularExpression start(
        QStringLiteral(
            R"(^(?![ \t#}]|namespace\b|using\b|template\b)[^;{}()=]*?\b(?:(\w+)::)?(~?\w+)\s*\()"),
        QRegularExpression::MultilineOption);
    QList<Funksjon> ut;
    for (auto it = start.globalMatch(tekst); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int slutt = lukking(tekst, m.capturedEnd() - 1);
        if (slutt < 0)
            continue;
        const int krOll = tekst.indexOf(u'{', slutt);
        const int semi = tekst.indexOf(u';', slutt);
        if (krOll < 0 || (semi >= 0 && semi < krOll))
            continue;
        // An initializer list may hold braces of its own: the body is the last '{' before a
        // line that starts the body's statements. Take the first '{' that ends a line.
        int kropp = krOll;
        while (kropp >= 0 && kropp + 1 < tekst.size() && tekst[kropp + 1] != u'\n') {
            const int forbi = lukking(tekst, kropp);
            if (forbi < 0)
                break;
            kropp = tekst.indexOf(u'{', forbi);
        }
        if (kropp < 0)
            continue;
        const int kroppSlutt = lukking(tekst, kropp);
        if (kroppSlutt < 0)
            continue;
        Funksjon f;
        f.fil = fil;
        f.linje = linjeAv(tekst, kropp);
        f.klasse = m.captured(1);
        f.navn = m.captured(2);
        f.kropp = tekst.mid(kropp, kroppSlutt - kropp);
        f.vaktet = vakter(f.kropp);
        f.direkte = arbeid().match(f.kropp).hasMatch();
        f.kall = kallI(f.kropp);
        ut << f;
    }
    return ut;
}

struct Kildetre {
    QList<Funksjon> funksjoner;
    QMultiHash<QString, int> medlem; // "Class::name" → function
    QMultiHash<QString, int> fri;    // "file|name" → free function

    QList<int> finn(const QString& fil, const QString& klasse, const QString& navn) const {
        QList<int> treff;
        if (!klasse.isEmpty())
            treff = medlem.values(klasse + QStringLiteral("::") + navn);
        if (treff.isEmpty())
            treff = fri.values(fil + u'|' + navn);
        return treff;
    }
    // Whether code in `fil` (in class `klasse`) that calls `kall` reaches the work.
    bool nar(const QString& fil, const QString& klasse, const QStringList& kall) const {
        for (const QString& k : kall)
            for (int i : finn(fil, klasse, k))
                if (funksjoner[i].nar)
                    return true;
        return false;
    }
    void lukk() {
        for (int i = 0; i < funksjoner.size(); ++i) {
            const Funksjon& f = funksjoner[i];
            if (f.klasse.isEmpty())
                fri.insert(f.fil + u'|' + f.navn, i);
            else
                medlem.insert(f.klasse + QStringLiteral("::") + f.navn, i);
        }
        for (Funksjon& f : funksjoner)
            f.nar = !f.vaktet && f.direkte;
        for (bool endret = true; endret;) {
            endret = false;
            for (Funksjon& f : funksjoner)
                if (!f.nar && !f.vaktet && nar(f.fil, f.klasse, f.kall))
                    f.nar = endret = true;
        }
    }
};

// Splits the arguments of the call whose '(' is at `start`.
QStringList argumenter(const QString& s, int start, int* slutt) {
    QStringList ut;
    int dybde = 0;
    int fra = start + 1;
    for (int i = start; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'(' || c == u'{' || c == u'[')
            ++dybde;
        else if (c == u')' || c == u'}' || c == u']') {
            if (--dybde == 0) {
                ut << s.mid(fra, i - fra).trimmed();
                *slutt = i + 1;
                return ut;
            }
        } else if (c == u',' && dybde == 1) {
            ut << s.mid(fra, i - fra).trimmed();
            fra = i + 1;
        }
    }
    *slutt = -1;
    return {};
}

const QStringList& hendelser() {
    static const QStringList h{QStringLiteral("closeEvent"),
                               QStringLiteral("hideEvent"),
                               QStringLiteral("showEvent"),
                               QStringLiteral("keyPressEvent"),
                               QStringLiteral("keyReleaseEvent"),
                               QStringLiteral("changeEvent"),
                               QStringLiteral("eventFilter"),
                               QStringLiteral("timerEvent"),
                               QStringLiteral("mousePressEvent"),
                               QStringLiteral("mouseReleaseEvent"),
                               QStringLiteral("mouseDoubleClickEvent"),
                               QStringLiteral("focusInEvent"),
                               QStringLiteral("focusOutEvent"),
                               QStringLiteral("contextMenuEvent"),
                               QStringLiteral("dropEvent"),
                               QStringLiteral("accept"),
                               QStringLiteral("reject"),
                               QStringLiteral("done")};
    return h;
}

// The handlers that reach the work outside the guard, as "file:line handler".
QStringList uvaktede(const QDir& rot, const QStringList& mapper) {
    Kildetre tre;
    for (const QString& mappe : mapper) {
        QDirIterator it(rot.filePath(mappe), {QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString sti = rot.relativeFilePath(it.next());
            QFile f(rot.filePath(sti));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            tre.funksjoner << definisjoner(sti, blankTekst(QString::fromUtf8(f.readAll())));
        }
    }
    tre.lukk();
    QStringList funn;
    static const QRegularExpression kobling(QStringLiteral(R"(\b(?:connect|singleShot)\s*\()"));
    static const QRegularExpression medlem(QStringLiteral(R"(^&(\w+)::(\w+)$)"));
    for (const Funksjon& f : tre.funksjoner) {
        const auto sted = [&](int pos, const QString& hva) {
            return QStringLiteral("%1:%2 %3")
                .arg(f.fil)
                .arg(f.linje + linjeAv(f.kropp, pos) - 1)
                .arg(hva);
        };
        if (hendelser().contains(f.navn) && !f.klasse.isEmpty() && f.nar)
            funn << sted(0, f.klasse + QStringLiteral("::") + f.navn);
        for (auto it = kobling.globalMatch(f.kropp); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            int slutt = 0;
            const QStringList arg = argumenter(f.kropp, m.capturedEnd() - 1, &slutt);
            if (arg.size() < 2)
                continue;
            const QString h = arg.last();
            if (h.startsWith(QStringLiteral("vakt(")))
                continue;
            if (h.startsWith(u'[')) {
                const int kropp = h.indexOf(u'{');
                if (kropp < 0)
                    continue;
                const QString lambda = h.mid(kropp);
                if (vakter(lambda))
                    continue;
                if (arbeid().match(lambda).hasMatch() || tre.nar(f.fil, f.klasse, kallI(lambda)))
                    funn << sted(m.capturedStart(), QStringLiteral("lambda"));
            } else if (const auto mm = medlem.match(h); mm.hasMatch()) {
                for (int i :
                     tre.medlem.values(mm.captured(1) + QStringLiteral("::") + mm.captured(2)))
                    if (tre.funksjoner[i].nar) {
                        funn << sted(m.capturedStart(), h.mid(1));
                        break;
                    }
            }
        }
    }
    funn.sort();
    return funn;
}

} // namespace

// ---- One registration list per folder ----------------------------------------------------------
//
// Each folder above the core registers its forms, dialogs and reports in one unit,
// <folder>/Registrering.cpp, whose one function the program, the window tour and the tests call.
// A form's own registration function called from anywhere else is a second list that drifts
// from the first.

namespace {

const QStringList kRegistreringsmapper{QStringLiteral("pupils"), QStringLiteral("exchange"),
                                       QStringLiteral("admin"), QStringLiteral("reports")};

// Calls of a single form's registration function outside its folder's list that are meant, as
// "file: function". In the folders: a function that registers a family of forms of one unit.
// In tests: a test that needs one form registered alone, with the core's stand-ins (or its own
// stand-in reports) left in place for the rest.
const QStringList kRegistreringUnntak{
    // Families of forms registered by one function of their own unit.
    QStringLiteral("pupils/RegistrerOppslag.cpp: RegistrerOppslagElev"),
    QStringLiteral("reports/Flyttemeldingsbrev.cpp: RegistrerDokumentasjon"),
    QStringLiteral("reports/Karakterrapport.cpp: RegistrerKarakterstatistikk"),
    QStringLiteral("reports/Listerapporter.cpp: RegistrerKlasselister"),
    QStringLiteral("reports/Listerapporter.cpp: RegistrerForesatteliste"),
    QStringLiteral("reports/Listerapporter.cpp: RegistrerFagvalglister"),
    QStringLiteral("reports/Listerapporter.cpp: RegistrerGruppelister"),
    QStringLiteral("reports/Listerapporter.cpp: RegistrerPersonallister"),
    QStringLiteral("reports/Listerapporter.cpp: RegistrerElevtallOgFakturagrunnlag"),
    QStringLiteral("reports/Vitnemal2002.cpp: RegistrerVitnemal2002Samisk"),
    // Dialogs that register themselves on first use when nothing has registered them.
    QStringLiteral("pupils/FRMElevMerknad.cpp: RegistrerElevMerknad"),
    QStringLiteral("pupils/FRMKarakterMerknad.cpp: RegistrerKarakterMerknad"),
    // The printout dialog with the tests' own stand-in reports behind it.
    QStringLiteral("tests/reports/TestFRMUtskrifter.cpp: RegistrerUtskrifter"),
    QStringLiteral("tests/reports/TestRapportutdata.cpp: RegistrerUtskrifter"),
    // The pupil selection list alone: the other pick lists stay the core's stand-ins.
    QStringLiteral("tests/admin/TestGrupperElevvalg.cpp: RegistrerOppslagElev"),
    QStringLiteral("tests/pupils/TestFRMOppslagElev.cpp: RegistrerOppslagElev"),
    QStringLiteral("tests/pupils/TestPasgrupper.cpp: RegistrerOppslagElev"),
    // The menu entry with only this dialog registered, and unregistered again after.
    QStringLiteral("tests/admin/TestOverforElever.cpp: RegistrerOverforElever"),
};

// The registration functions a folder's units define (its own list's function left out), by
// name, with the folder.
QHash<QString, QString> formregistreringer(const QDir& rot) {
    static const QRegularExpression def(QStringLiteral(R"(^void (Registrer\w+)\(\)\s*\{)"),
                                        QRegularExpression::MultilineOption);
    QHash<QString, QString> ut;
    for (const QString& mappe : kRegistreringsmapper) {
        QDirIterator it(rot.filePath(mappe), {QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString sti = rot.relativeFilePath(it.next());
            if (sti == mappe + QStringLiteral("/Registrering.cpp"))
                continue;
            QFile f(rot.filePath(sti));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            for (auto m = def.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();)
                ut.insert(m.next().captured(1), mappe);
        }
    }
    return ut;
}

// Every call of one of `navn` in `tekst` (comments and strings blanked first), as the names
// called; declarations and definitions are not calls.
QStringList registreringskall(const QString& tekst, const QHash<QString, QString>& navn) {
    static const QRegularExpression kall(
        QStringLiteral(R"((?<![\w:.>])(?<!void )(Registrer\w+)\s*\(\s*\)\s*;)"));
    QStringList ut;
    for (auto m = kall.globalMatch(blankTekst(tekst)); m.hasNext();) {
        const QString n = m.next().captured(1);
        if (navn.contains(n))
            ut << n;
    }
    return ut;
}

} // namespace

void TestKildeRegler::formsRegisteredInTheirFolderList() {
    const QHash<QString, QString> proeveNavn{
        {QStringLiteral("RegistrerPas"), QStringLiteral("pupils")}};
    const QList<std::pair<const char*, QStringList>> proever{
        {"void f() {\n    RegistrerPas();\n}", {QStringLiteral("RegistrerPas")}},
        {"void RegistrerPas();\nvoid RegistrerPas() {\n}", {}},
        {"// RegistrerPas();\nauto s = \"RegistrerPas();\";", {}},
        {"RegistrerPas2();\nTFRM::RegistrerPas();\nRegistrerElever();", {}},
    };
    for (const auto& [tekst, ventet] : proever)
        QVERIFY2(registreringskall(QString::fromUtf8(tekst), proeveNavn) == ventet, tekst);

    const QDir rot(QStringLiteral(SKOLE_SOURCE_DIR));
    const QHash<QString, QString> navn = formregistreringer(rot);
    QVERIFY(navn.contains(QStringLiteral("RegistrerGrunnlagsdata")));
    QStringList funn;
    QSet<QString> listet; // registered by a folder's list, or by a family in the folder
    QStringList ubrukteUnntak = kRegistreringUnntak;
    for (const QString& omraade :
         kRegistreringsmapper + QStringList{QStringLiteral("core"), QStringLiteral("app"),
                                            QStringLiteral("tools"), QStringLiteral("tests")}) {
        QDirIterator it(rot.filePath(omraade), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString sti = rot.relativeFilePath(it.next());
            QFile f(rot.filePath(sti));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(sti));
            for (const QString& n : registreringskall(QString::fromUtf8(f.readAll()), navn)) {
                const QString hvor = sti + QStringLiteral(": ") + n;
                if (sti == navn[n] + QStringLiteral("/Registrering.cpp")) {
                    listet << n;
                } else if (kRegistreringUnntak.contains(hvor)) {
                    ubrukteUnntak.removeAll(hvor);
                    if (sti.startsWith(navn[n] + u'/'))
                        listet << n;
                } else {
                    funn << hvor;
                }
            }
        }
    }
    QVERIFY2(funn.isEmpty(),
             qPrintable(QStringLiteral("utenfor mappens liste:\n") + funn.join(u'\n')));
    QVERIFY2(ubrukteUnntak.isEmpty(),
             qPrintable(QStringLiteral("unntak uten kall:\n") + ubrukteUnntak.join(u'\n')));
    QStringList ulistet;
    for (auto i = navn.cbegin(); i != navn.cend(); ++i)
        if (!listet.contains(i.key()))
            ulistet << i.value() + QStringLiteral(": ") + i.key();
    ulistet.sort();
    QVERIFY2(ulistet.isEmpty(),
             qPrintable(QStringLiteral("i ingen liste:\n") + ulistet.join(u'\n')));
}

// Names, captions and field names hold æ, ø and å; reading their UTF-8 bytes as Latin-1 once
// emptied a staff member's birth date ("Født" became "FÃ¸dt"). Only the code-page converter
// may speak Latin-1.
void TestKildeRegler::noLatin1OutsideCodePageConverter() {
    const QDir rot(QStringLiteral(SKOLE_SOURCE_DIR));
    const QStringList mapper{
        QStringLiteral("platform"), QStringLiteral("schema"),    QStringLiteral("core"),
        QStringLiteral("admin"),    QStringLiteral("pupils"),    QStringLiteral("reports"),
        QStringLiteral("exchange"), QStringLiteral("installer"), QStringLiteral("app"),
        QStringLiteral("tools"),    QStringLiteral("bench"),     QStringLiteral("tests")};
    const QRegularExpression forbudt(QStringLiteral("QLatin1String|fromLatin1"));
    const QString unntak = QStringLiteral("platform/text/Encoding.");
    const QString denneFila = QStringLiteral("tests/platform/TestKildeRegler.cpp");
    QStringList funn;
    for (const QString& mappe : mapper) {
        if (!rot.exists(mappe))
            continue;
        QDirIterator it(rot.filePath(mappe), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString sti = rot.relativeFilePath(it.next());
            if (sti.startsWith(unntak) || sti == denneFila)
                continue;
            QFile f(rot.filePath(sti));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(sti));
            int linje = 0;
            while (!f.atEnd()) {
                ++linje;
                if (forbudt.match(QString::fromUtf8(f.readLine())).hasMatch())
                    funn << QStringLiteral("%1:%2").arg(sti).arg(linje);
            }
        }
    }
    QVERIFY2(funn.isEmpty(), qPrintable(funn.join(u'\n')));
}

namespace {

// The school's own records: what users type and see in the forms. A row of these is changed or
// deleted by a Dataset or through platform/db/CheckedUpdate, which check that it still holds
// what was read.
const QStringList kPosttabeller{"Skole",         "SkoleAr",        "Lerer",
                                "LererAr",       "KontaktLerer",   "Rom",
                                "Klasse",        "Gruppe",         "ElevGruppe",
                                "LererGruppe",   "ForesattGruppe", "Elev",
                                "ElevAr",        "Foresatt",       "ElevFlyttemelding",
                                "ElevProsjekt",  "ElevMerknad",    "ElevKarakter",
                                "Eksamen",       "EksamenElev",    "EksamenLerer",
                                "EksamenSensor", "Prove",          "ProveElev",
                                "ProveLerer"};

// The other user tables hold the program's settings and layouts (reports, labels, moving
// notices, subject display, dialling codes, service definitions, the program's own state),
// each edited on its own settings page through a Dataset.
const QStringList kInnstillingstabeller{
    "FagVis",         "Pas2def",        "RapportGruppe",        "RapportGruppeRad",
    "OppsettRapport", "OppsettEtikett", "OppsettFlyttemelding", "OppsettFlyttemeldingSide",
    "Retningsnummer", "System"};

// TEMPORARY, while their owners change them to the checked update: files whose statements the
// rule does not look at yet. Empty this list once those changes are in.
const QStringList kMidlertidigUnntatt{};

// An UPDATE or DELETE whose table is named (group 1), a placeholder ("%1", group 1) or put
// together after the string ends.
const QRegularExpression kEndring(
    QStringLiteral(R"(\b(?:UPDATE|DELETE\s+FROM)\s+(\w+|%\d+)|\b(?:UPDATE|DELETE FROM)\s*")"));
const QRegularExpression kBegrunnet(QStringLiteral(R"(//\s*unchecked:\s*\S)"));
const QRegularExpression
    kEtikett(QStringLiteral(R"(^(case\b.*|default|public|private|protected)\s*:$)"));

bool erKommentar(const QString& linje) {
    const QString t = linje.trimmed();
    return t.startsWith(u"//") || t.startsWith(u'*') || t.startsWith(u"/*");
}

// True when the line changes or deletes rows of one of `tabeller` (or of a table it does not
// name).
bool endrer(const QString& linje, const QSet<QString>& tabeller) {
    if (erKommentar(linje))
        return false;
    for (auto it = kEndring.globalMatch(linje); it.hasNext();) {
        const QString tabell = it.next().captured(1);
        if (tabell.isEmpty() || tabell.startsWith(u'%') || tabeller.contains(tabell.toLower()))
            return true;
    }
    return false;
}

// True when the statement that line `i` belongs to gives its reason: "// unchecked: <reason>"
// on one of its lines (from the one that begins it, or the head of the `if` or loop that runs
// it) or in the comment right above it.
bool begrunnet(const QStringList& linjer, int i) {
    int start = i;
    while (start > 0) {
        const QString forrige = linjer[start - 1];
        if (!erKommentar(forrige)) {
            const QString kode =
                QString(forrige).remove(QRegularExpression(R"(\s+//.*$)")).trimmed();
            if (kode.isEmpty() || kode.endsWith(u';') || kode.endsWith(u'{') ||
                kode.endsWith(u'}') || kEtikett.match(kode).hasMatch())
                break;
        }
        --start;
    }
    for (int j = start; j <= i; ++j)
        if (kBegrunnet.match(linjer[j]).hasMatch())
            return true;
    return false;
}

// The lines (1-based) of `tekst` that change or delete rows of `tabeller` without a reason.
QList<int> utenSjekk(const QString& tekst, const QSet<QString>& tabeller) {
    const QStringList linjer = tekst.split(u'\n');
    QList<int> ut;
    for (int i = 0; i < linjer.size(); ++i)
        if (endrer(linjer[i], tabeller) && !begrunnet(linjer, i))
            ut << i + 1;
    return ut;
}

// The user tables of the schema ("table <Name> U").
QStringList brukertabeller(const QDir& rot) {
    QFile f(rot.filePath(QStringLiteral("schema/tables.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList ut;
    while (!f.atEnd()) {
        const QStringList ord = QString::fromUtf8(f.readLine()).split(u' ', Qt::SkipEmptyParts);
        if (ord.size() == 3 && ord[0] == QStringLiteral("table") &&
            ord[2].trimmed() == QStringLiteral("U"))
            ut << ord[1];
    }
    return ut;
}

} // namespace

// Two workstations on one database: a statement that writes a stale copy of a record back, or
// deletes a row another user has just changed, loses that user's work without a word. In the
// forms' folders such a statement must go through the checked update, or say on its own line
// why it is safe ("// unchecked: <reason>": a set-based change the user confirmed, an import
// inside the transaction that just read the rows, ...).
void TestKildeRegler::userRowsChangedOnlyThroughTheCheck() {
    const QDir rot(QStringLiteral(SKOLE_SOURCE_DIR));
    // Every user table of the schema is either a record or a setting.
    QStringList uavklart = brukertabeller(rot);
    QVERIFY(!uavklart.isEmpty());
    for (const QString& t : kPosttabeller + kInnstillingstabeller)
        QVERIFY2(uavklart.removeAll(t) == 1, qPrintable(t + QStringLiteral(" er ikke i skjemaet")));
    QVERIFY2(uavklart.isEmpty(),
             qPrintable(QStringLiteral("Post eller innstilling? ") + uavklart.join(u' ')));

    QSet<QString> tabeller;
    for (const QString& t : kPosttabeller)
        tabeller.insert(t.toLower());
    // The rule itself.
    const QString proeve = QStringLiteral(R"(void f() {
    db.exec(QStringLiteral("UPDATE ElevAr SET Nr = ? WHERE Id = ?"), {nr, id});
    for (const char* t : {"A", "B"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(t), {id});
    sql = QStringLiteral("UPDATE ") + tabell;
    db.exec(QStringLiteral("UPDATE OppsettRapport SET Tittel = ?"), {tittel});
    // one bound UPDATE per row afterwards
    db.exec(QStringLiteral("DELETE FROM Elev WHERE Id = ?"), {id}); // unchecked: the import's
    // unchecked: the rows the user confirmed
    for (const char* t : {"A", "B"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(t), {id});
    if (x)
        a();
    else
        // unchecked: the rows the user confirmed
        db.exec(QStringLiteral("UPDATE Elev SET "
                               "Nr = 1"));
    db.exec(QStringLiteral("UPDATE Elev SET Nr = 2"));
})");
    QCOMPARE(utenSjekk(proeve, tabeller), (QList<int>{2, 4, 5, 18}));
    QStringList funn;
    for (const char* mappe : {"admin", "pupils", "reports", "exchange"}) {
        QDirIterator it(rot.filePath(QString::fromUtf8(mappe)),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString sti = rot.relativeFilePath(it.next());
            if (kMidlertidigUnntatt.contains(sti))
                continue;
            QFile f(rot.filePath(sti));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(sti));
            for (const int linje : utenSjekk(QString::fromUtf8(f.readAll()), tabeller))
                funn << QStringLiteral("%1:%2").arg(sti).arg(linje);
        }
    }
    QVERIFY2(funn.isEmpty(), qPrintable(funn.join(u'\n')));
}

// Every handler that reaches the database, a file or the network runs inside the guard, so that
// a failure reaches the user as a message and the program goes on; the application object's
// last net is not the path.
void TestKildeRegler::handlersReachTheWorkInsideTheGuard() {
    const QDir rot(QStringLiteral(SKOLE_SOURCE_DIR));
    // Handlers the reading takes for unguarded that are not, and why.
    const QStringList unntak{};
    QStringList funn = uvaktede(rot, {QStringLiteral("core"), QStringLiteral("admin"),
                                      QStringLiteral("pupils"), QStringLiteral("reports"),
                                      QStringLiteral("exchange"), QStringLiteral("installer")});
    funn.removeIf([&](const QString& f) { return unntak.contains(f.section(u' ', 1)); });
    QVERIFY2(funn.isEmpty(), qPrintable(funn.join(u'\n')));
}

namespace {

// The system's own words about a failure: a file's, a reply's or a parser's errorString(), the
// engine's databaseText(), the C library's and the archive and sheet libraries' strerror.
const QRegularExpression
    kSystemtekst(QStringLiteral(R"(\berrorString\(\)|\bdatabaseText\(\)|\b\w*strerror\()"));

// Where those words may go: the log, or a function that gives the user a Norwegian reason and
// the system's words to the log (fileWriteFailure and the backup's helpers built on it take
// them for the cause they name and log them).
const QRegularExpression kTilLoggen(QStringLiteral(
    R"(\b(Systemtekst::\w+|SkrivLogg|fileWriteFailure|fileFailureKind|kopiFeil|skrivefeil)\()"));

// Files that hold such words for a caller, which passes them on to one of the above: the
// archive and spreadsheet writers' and readers' errorString(), the engine's classification of
// its own errors, and the working folders' errorString().
const QStringList kHolderForKaller{
    QStringLiteral("platform/archive/"), QStringLiteral("platform/grid/GridExport.cpp"),
    QStringLiteral("platform/db/SqliteDialect.cpp"), QStringLiteral("platform/sys/Systemtekst.cpp"),
    QStringLiteral("core/startup/Arbeidsmapper.cpp")};

// The statement around `pos`: from the end of the one before to its own semicolon.
QString setningVed(const QString& tekst, int pos) {
    int fra = pos;
    while (fra > 0 && !QStringLiteral(";{}").contains(tekst.at(fra - 1)))
        --fra;
    const int til = tekst.indexOf(u';', pos);
    return tekst.mid(fra, (til < 0 ? tekst.size() : til) - fra);
}

} // namespace

// Every place the program takes a system's own failure text hands it to the log or to a
// function that tells the user in Norwegian: none appends it to a message the user reads.
void TestKildeRegler::systemTextGoesOnlyToTheLog() {
    QStringList funn;
    int steder = 0;
    for (const auto& [sti, tekst] :
         kildefiler({"platform", "schema", "core", "admin", "pupils", "reports", "exchange",
                     "installer", "app", "tools"})) {
        if (std::any_of(kHolderForKaller.begin(), kHolderForKaller.end(),
                        [&](const QString& u) { return sti.startsWith(u); }))
            continue;
        const QString kode = blankTekst(tekst);
        for (auto m = kSystemtekst.globalMatch(kode); m.hasNext();) {
            const QRegularExpressionMatch treff = m.next();
            const QString setning = setningVed(kode, int(treff.capturedStart()));
            if (setning.contains(QStringLiteral("errorString() const")))
                continue; // a declaration
            ++steder;
            if (!kTilLoggen.match(setning).hasMatch())
                funn << QStringLiteral("%1:%2: %3")
                            .arg(sti)
                            .arg(linjeAv(kode, int(treff.capturedStart())))
                            .arg(setning.simplified());
        }
    }
    QVERIFY(steder > 10); // the reading finds the program's uses
    QVERIFY2(funn.isEmpty(), qPrintable(funn.join(u'\n')));
}

namespace {

// A written-form value (a name holding "malform": AktivMalform, u.Malform, skoleMalform, ...,
// perhaps trimmed or cased) compared with the code "BM" or "NN" as text, either way round.
bool sammenlignerMalformkode(const QString& linje) {
    static const QRegularExpression r(QStringLiteral(
        R"re((?(DEFINE)(?<kode>u?"(?:BM|NN)"|\w+(?:::\w+)?\(\s*u?"(?:BM|NN)"\s*\)))re"
        R"re((?<verdi>\b\w*[Mm]alform\w*(?:\(\))?(?:\.\w+\([^()]*\))*)))re"
        R"re((?&verdi)\s*(?:[!=]=\s*|\.compare\(\s*)(?&kode)|(?&kode)\s*[!=]=\s*(?&verdi))re"));
    return !linje.trimmed().startsWith(u"//") && r.match(linje).hasMatch();
}

} // namespace

// "nn" typed in lower case, a code with a blank after it or an empty code once gave the other
// written form in one report than in the next, as each compared the text its own way. The code
// is read once, by malformFraKode or malformOmKode, and decisions are made on the Malform type.
void TestKildeRegler::writtenFormDecidedOnItsType() {
    const QList<std::pair<const char*, bool>> linjer{
        {R"(m_nn = u.Malform == u"NN";)", true},
        {R"(throw FilFeil(AktivMalform == u"NN" ? nynorsk : bokmal);)", true},
        {R"(if (malform != QStringLiteral("BM")))", true},
        {R"(const bool bm = AktivMalform.compare(QStringLiteral("BM"), Qt::CaseInsensitive);)",
         true},
        {R"(return malform.trimmed().compare(QString::fromUtf8("NN"), Qt::CaseInsensitive);)",
         true},
        {R"(const bool b = SkoleMalform().toUpper() == s("BM");)", true},
        {R"(if (u"NN" == elevMalform))", true},
        {R"(const bool nn = malformFraKode(AktivMalform) == Malform::Nynorsk;)", false},
        {R"(CB_Malform->addItems({QStringLiteral("BM"), QStringLiteral("NN")});)", false},
        {R"(.arg(tittel(QStringLiteral("BM"), bh), tittel(QStringLiteral("NN"), bh));)", false},
        {R"(if (kjonn == u"NN"))", false},
        {R"(// "NN" when AktivMalform == "NN")", false},
    };
    for (const auto& [linje, treff] : linjer)
        QVERIFY2(sammenlignerMalformkode(QString::fromUtf8(linje)) == treff, linje);

    const QDir rot(QStringLiteral(SKOLE_SOURCE_DIR));
    const QString kodeleser = QStringLiteral("platform/ui/Malform.cpp");
    QStringList funn;
    for (const char* mappe : {"platform", "schema", "core", "admin", "pupils", "reports",
                              "exchange", "installer", "app", "tools", "bench"}) {
        QDirIterator it(rot.filePath(QString::fromUtf8(mappe)),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString sti = rot.relativeFilePath(it.next());
            if (sti == kodeleser)
                continue;
            QFile f(rot.filePath(sti));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(sti));
            int nr = 0;
            while (!f.atEnd()) {
                ++nr;
                if (sammenlignerMalformkode(QString::fromUtf8(f.readLine())))
                    funn << QStringLiteral("%1:%2").arg(sti).arg(nr);
            }
        }
    }
    QVERIFY2(funn.isEmpty(), qPrintable(funn.join(u'\n')));
}

namespace {

// A caption written where a control is made or set up, instead of in the form's caption table:
// a literal with letters given to a control's constructor, to a caption setter as the whole
// argument, or to a column or tab caption; and a maker of controls with a text parameter. Texts
// built from parts (a count, a name) and pairs picked with iMalform are not fixed captions.
QStringList fasteTekster(const QString& kilde) {
    static const QString lit = QStringLiteral(
        R"re((?:QStringLiteral\(\s*|QString::fromUtf8\(\s*|tr\(\s*)?u?"[^"\n]*\p{L}[^"\n]*"\s*\)?)re");
    static const QRegularExpression r(
        QStringLiteral(
            R"re(new\s+Q(?:Label|PushButton|CheckBox|RadioButton|GroupBox|ToolButton|Action)\s*\(\s*%1)re"
            R"re(|(?:->|\.)(?:setText|setTitle|setWindowTitle)\(\s*%1\s*\)\s*;)re"
            R"re(|(?:->|\.)(?:setTabText|addTab|insertTab|setColumnCaption)\([^;]*?,\s*%1\s*\)\s*;)re"
            R"re(|(?:->|\.)addAction\(\s*%1\s*[,)])re"
            R"re(|GridColumn\s*\w*\{[^;{}]*?,\s*%1)re"
            R"re(|^(?:Q\w+\s*\*|GridColumn)\s*\w+\([^)]*(?:QString&|char\*)\s+(?:tekst|text|tittel|caption)\b)re")
            .arg(lit),
        QRegularExpression::MultilineOption);
    QStringList funn;
    auto treff = r.globalMatch(kilde);
    while (treff.hasNext()) {
        const auto m = treff.next();
        const qsizetype linjestart = kilde.lastIndexOf(u'\n', m.capturedStart()) + 1;
        if (kilde.mid(linjestart, m.capturedStart() - linjestart).trimmed().startsWith(u"//"))
            continue;
        // A printout's own items are paper, set by the report; not a form's captions. The item
        // is found in the same statement, or in the condition of the block it stands in.
        const qsizetype setning = kilde.lastIndexOf(u';', m.capturedStart());
        if (kilde.mid(setning + 1, m.capturedStart() - setning).contains(u"findItem("))
            continue;
        funn << QString::number(kilde.left(m.capturedStart()).count(u'\n') + 1);
    }
    return funn;
}

} // namespace

// Every visible text of a form stands in its caption table, in both written forms: a caption
// given straight to a control showed in Bokmål to a Nynorsk user, and a renamed control could
// not be found by the tests that read the tables.
void TestKildeRegler::captionsStandInTheFormsTable() {
    const QList<std::pair<const char*, bool>> kilder{
        {R"(auto* l = new QLabel(QStringLiteral("Navn:"), this);)", true},
        {R"(K_Ny->setText(QStringLiteral("Ny"));)", true},
        {"grid->setColumnCaption(QStringLiteral(\"Lerer\"),\n    QStringLiteral(\"Lærer\"));",
         true},
        {R"(meny->addAction(QStringLiteral("Skriv ut"), this, [] {});)", true},
        {R"(side->setTabText(1, u"Elever");)", true},
        {R"(GridColumn k{QStringLiteral("Navn"), QStringLiteral("Navn")};)", true},
        {"QPushButton* knapp(QWidget* eier, const char* navn, const QString& tekst) {", true},
        {R"(antall->setText(QStringLiteral("Ant: ") + QString::number(n));)", false},
        {R"(K_Ny->setText(iMalform(malform, "Ny", "Ny"));)", false},
        {R"(knapp->setText(QStringLiteral("↻"));)", false},
        {R"(lbl->setText(kTekster.text(u"lblNavn", malform));)", false},
        {R"(// K_Ny->setText(QStringLiteral("Ny"));)", false},
        {"Rapport.findItem(QStringLiteral(\"lblTittel\"))\n    "
         "->setText(QStringLiteral(\"Liste\"));",
         false},
        {"if (ReportItem* l = Rapport.findItem(u\"lblNr\")) {\n    l->setText(u\"Nummer:\");",
         false},
        {R"({"K_Ny", "Ny", "Ny"},)", false},
        {R"(GridColumn k{QStringLiteral("Navn")};)", false},
    };
    for (const auto& [kilde, treff] : kilder)
        QVERIFY2(fasteTekster(QString::fromUtf8(kilde)).isEmpty() != treff, kilde);

    QStringList funn;
    for (const auto& [sti, tekst] : kildefiler(
             {"platform", "core", "admin", "pupils", "reports", "exchange", "installer", "app"}))
        for (const QString& nr : fasteTekster(tekst))
            funn << sti + u':' + nr;
    for (const QString& sted : funn)
        qWarning("Fast tekst: %s", qUtf8Printable(sted));
    QVERIFY2(funn.isEmpty(), qPrintable(QStringLiteral("%1 faste tekster").arg(funn.size())));
}

// ---- The include rule --------------------------------------------------------------------------
//
// Every library sees the whole source root, so the compiler lets any folder include any other;
// the layering holds only while each library folder includes itself and the libraries it links
// (the DEPS of its skole_library() call, and theirs in turn, as the linker follows them).

namespace {

// The libraries made by skole_library() in `cmake` (a folder's CMakeLists.txt), each with the
// names after DEPS.
QHash<QString, QStringList> bibliotekerIListe(const QString& cmake) {
    static const QRegularExpression kall(
        QStringLiteral(R"(skole_library\(\s*(\w+)((?:\s+[^\s)]+)*)\s*\))"));
    QHash<QString, QStringList> ut;
    for (auto m = kall.globalMatch(cmake); m.hasNext();) {
        const auto treff = m.next();
        QStringList ord = treff.captured(2).split(QRegularExpression(QStringLiteral(R"(\s+)")),
                                                  Qt::SkipEmptyParts);
        const qsizetype deps = ord.indexOf(QStringLiteral("DEPS"));
        ut.insert(treff.captured(1), deps < 0 ? QStringList() : ord.mid(deps + 1));
    }
    return ut;
}

// The top-level folders `kilde` includes a file of ("platform/db/Database.h" -> "platform").
QStringList inkluderteMapper(const QString& kilde) {
    static const QRegularExpression inkluder(QStringLiteral(R"(^\s*#\s*include\s*"([^"/]+)/)"),
                                             QRegularExpression::MultilineOption);
    QStringList ut;
    for (auto m = inkluder.globalMatch(kilde); m.hasNext();)
        ut << m.next().captured(1);
    return ut;
}

// The library itself and every library it links, directly or through another.
QSet<QString> sett(const QHash<QString, QStringList>& deps, const QString& bibliotek) {
    QSet<QString> ut{bibliotek};
    QStringList igjen{bibliotek};
    while (!igjen.isEmpty())
        for (const QString& d : deps.value(igjen.takeLast()))
            if (!ut.contains(d)) {
                ut.insert(d);
                igjen << d;
            }
    return ut;
}

} // namespace

void TestKildeRegler::includesOnlyOfTheLibrarysDeps() {
    const QHash<QString, QStringList> proeve = bibliotekerIListe(QStringLiteral(
        "skole_library(pupils DEPS core)\nskole_library(platform DEPS SQLite::SQLite3\n"
        "    ICU::uc)\nskole_library(core)\n"));
    QCOMPARE(proeve.value(QStringLiteral("pupils")), QStringList{QStringLiteral("core")});
    QCOMPARE(proeve.value(QStringLiteral("platform")),
             (QStringList{QStringLiteral("SQLite::SQLite3"), QStringLiteral("ICU::uc")}));
    QVERIFY(proeve.contains(QStringLiteral("core")));
    QCOMPARE(inkluderteMapper(QStringLiteral("#include \"core/shared/Vakt.h\"\n#include "
                                             "<QFile>\n#include \"Lokal.h\"\n  #  include "
                                             "\"admin/Skoler.h\"\n// #include \"x/y.h\"")),
             (QStringList{QStringLiteral("core"), QStringLiteral("admin")}));

    const QDir rot(QStringLiteral(SKOLE_SOURCE_DIR));
    QHash<QString, QStringList> deps;
    for (const QString& mappe : rot.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile liste(rot.filePath(mappe + QStringLiteral("/CMakeLists.txt")));
        if (liste.open(QIODevice::ReadOnly))
            deps.insert(bibliotekerIListe(QString::fromUtf8(liste.readAll())));
    }
    // Every library is its folder; the core's layers are found, so the reading works.
    QVERIFY(deps.contains(QStringLiteral("platform")) && deps.contains(QStringLiteral("admin")));
    QVERIFY(sett(deps, QStringLiteral("pupils")).contains(QStringLiteral("platform")));
    const QSet<QString> mapper = [&] {
        const QStringList alle = rot.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return QSet<QString>(alle.begin(), alle.end());
    }();
    QStringList funn;
    for (auto b = deps.cbegin(); b != deps.cend(); ++b) {
        QVERIFY2(mapper.contains(b.key()), qPrintable(b.key()));
        const QSet<QString> tillatt = sett(deps, b.key());
        QDirIterator it(rot.filePath(b.key()), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString sti = rot.relativeFilePath(it.next());
            QFile f(rot.filePath(sti));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(sti));
            for (const QString& m : inkluderteMapper(QString::fromUtf8(f.readAll())))
                if (mapper.contains(m) && !tillatt.contains(m))
                    funn << sti + QStringLiteral(" tar med ") + m + u'/';
        }
    }
    funn.sort();
    QVERIFY2(funn.isEmpty(), qPrintable(funn.join(u'\n')));
}

namespace {

// ---- Numbered names ----------------------------------------------------------------------------
//
// A control, menu item or handler is named for what it does; a number left by a form designer
// (Notebook1, Kopierepostadresser1Click) says nothing. These names keep a number on purpose, and
// any other numbered control or handler name in the program's sources, identifier or text, fails.

// The printouts' selection pages: each report reads its choices by these ids, and the report
// cases (tests/reports/data/*/utvalg.txt) store them.
const char kUtvalgsider[] =
    "DBG_Rapp58 Klasseliste2 VelgElev2 VelgElev3 VelgElev4 VelgKlasse11 VelgKlasse3 "
    "VelgKlasse4 VelgKlasse5 VelgKlasse6 VelgKlasse7 VelgKlasse8 VelgKlasse9 "
    "VelgKlasseSorter1 VelgKlasseSorter2 VelgKlasseSorter3 cbPersonalAnsattKode2 "
    "cbVelgGruppe2 cbVelgGruppe3 cbVelgGruppe4 cbVelgGruppe5 cbVelgGruppe6 cbVelgGruppe7 "
    "cbVelgGruppe8 cbVelgKlasse10 cbVelgKlasse11 cbVelgKlasse12 cbVelgKlasse13 cbVelgKlasse14 "
    "cbVelgKlasse15 cbVelgKlasse16 cbVelgKlasse17 cbVelgKlasse18 cbVelgKlasse19 cbVelgKlasse2 "
    "cbVelgKlasse3 cbVelgKlasse4 cbVelgKlasse5 cbVelgKlasse6 cbVelgKlasse7 cbVelgKlasse8 "
    "cbVelgKlasse9 cbVelgKlasseTrinn11 cbVelgKlasseTrinn15 cbVelgKlasseTrinn2 "
    "cbVelgKlasseTrinn3 cbVelgKlasseTrinn4 cbVelgKlasseTrinn5 cbVelgKlasseTrinn6 "
    "cbVelgKlasseTrinn7 cbVelgKlasseTrinn8 cbVelgKlasseTrinn9 cbVelgKlassetrinn10 "
    "cbVelgKlassetrinn14 cbVelgSorter10 cbVelgSortering%1 cbVelgSortering10 cbVelgSortering11 "
    "cbVelgSortering2 cbVelgSortering3 cbVelgSortering4 cbVelgSortering5 cbVelgSortering6 "
    "cbVelgSortering7 cbVelgSortering8 cbVelgSortering9 chkEnkeltElev2 chkEnkeltElev3 "
    "chkEnkeltElev4 chkFjernPostadresse2 chkFodselsdato2 chkFodselsdato3 "
    "chkFraverVitnemal0809 chkGruppeMerknad2 chkGruppeMerknad3 chkKunFornavn2 chkLiggende2 "
    "chkLiggende3 chkLiggende4 chkLiggende5 chkLiggende6 chkMalform2 chkMalform3 chkMerknad2 "
    "chkMerknad3 chkMidtstillKarakter2 chkPersonNr2 chkPersonNr3 chkPersonaleSluttet2 "
    "chkPostNr2 chkPostNr3 chkSkjulKjonnfordeling2 chkSnuNavn2 lblAntKolonner2 "
    "lblAntKolonner3 lblKolonneTitler2 lblKolonneTitler3 lblRadhoyde2 lblRadhoyde3 lblSensor2 "
    "lblVelgKlasse1 lblVelgKlasse10 lblVelgKlasse11 lblVelgKlasse12 lblVelgKlasse2 "
    "lblVelgKlasse3 lblVelgKlasse4 lblVelgKlasse5 lblVelgKlasse6 lblVelgKlasse7 "
    "lblVelgKlasse8 lblVelgKlasse9 lbl_Dato3 lbl_cbPersonalAnsattKode2 popRapp58 txtDatert2 "
    "txtLinjeHoyde3 txtLinjehoyde2 txtSensurSensor1 txtSensurSensor2 txtStartEtikett2 "
    "txtStartEtikett3 ";
// Items of printed layouts, numbered by line, column or grade field, as the reference dumps name
// them.
const char kRapportfelt[] =
    "dtxt%1 lbl%1 lblDato_%1 lblDepartement%1 lblEksamen2 lblEksamenFagnavn%1 lblEksamenKar%1 "
    "lblEksamenType%1 lblEksform2 lblEngSkr2 lblF2 lblFodselsnr_%1 lblFot%1 lblFravar10 "
    "lblFravar8 lblFravar9 lblFravar_%1 lblFriTekst%1 lblKar%1 lblKar18 lblKar22 lblKar28 "
    "lblKar30 lblKar32 lblKar33 lblKar35_%1 lblKar35_1 lblKar35_2 lblKar51 lblKar52 "
    "lblKolonne%1 lblNavn_%1 lblNote%1 lblSignatur_%1 lblSkoletype1 lblSkoletype2 "
    "lblStandpunkt2 lblTittel%1 lblTittel1 lblTittel2 lblUtvalg%1 lblUtvalg1 ";
// The number is what the control is about: guardian 1 and 2, term 1 and 2, free-text and yes/no
// fields 1-3 (the columns FriTekst1-3), a new password and its repeat, the PAS2 service, and
// the two lines of one text.
const char kTalletBetyr[] =
    "btnByttForesatt%1 btnByttForesatt1 btnByttForesatt12_%1 btnByttForesatt12_1 "
    "btnByttForesatt12_2 btnByttForesatt1Click btnByttForesatt2 btnByttForesatt2Click "
    "btnFjernForesatt%1 btnFjernForesatt1 btnFjernForesatt1Click btnFjernForesatt2 "
    "btnFjernForesatt2Click btnLogonPAS2 btnLogonPAS2Click btnPAS2 btnRedF%1 btnRedF1Click "
    "btnRedF2Click chkGodkjennTerm1 chkGodkjennTerm2 chkVisForesatt%1 chkVisForesatt1 "
    "chkVisForesatt2 dchkFriJaNei1 dchkFriJaNei2 dchkFriJaNei3 dtxtFriTekst1 dtxtFriTekst2 "
    "dtxtFriTekst3 dtxtKlasseFriTekst1 dtxtKlasseFriTekst2 lblFriTekst1 lblFriTekst2 "
    "lblFriTekst3 lblKlasseFriTekst1 lblKlasseFriTekst2 lblNyttPassord1 lblNyttPassord2 "
    "lblOppdater1 lblOppdater2 mnuVisPAS2 popElevKopierAdresseF1 popElevKopierAdresseF1Click "
    "popElevKopierAdresseF2 popElevKopierAdresseF2Click popmEpostForesatt1 popmEpostForesatt2 "
    "txtNyttPassord1 txtNyttPassord2 ";
// Named by string in the rights' read-only lists (core/mainwindow/Rettigheter.cpp).
const char kRettigheter[] = "Button1 DBCheckBox1";

// The numbered names in `tekst`: a control's name (by its kind's prefix, or a designer's class
// name) ending in a number or a "%1" it is built with, a handler ending in a number and an
// event, or a menu item's run-together caption with a number.
QStringList nummererteNavn(const QString& tekst) {
    static const QRegularExpression navn(
        QStringLiteral(
            R"(\b(?:(?:btn|cbo?|chk|dchk|lbl|d?txt|mnu|popm?|pnl|tabs?|ts|tn|grp|rg|rb|edt|dbg|DBG_|)"
            R"(memo|lst|lv|sb|spin|img|K_|Velg|Button|Label|Panel|Edit|Memo|Notebook|PageControl|)"
            R"(TabSheet|GroupBox|CheckBox|DBCheckBox|DBEdit|DBGrid|RadioGroup|RadioButton|ComboBox|)"
            R"(Bevel|Image|Splitter|Timer|PopupMenu|MainMenu|MenuItem|Shape|SpeedButton|BitBtn|)"
            R"(ToolButton|Action)(?:[A-Z_]\w*?)?(?:\d+|%\d)(?:HENDELSE)?)"
            R"(|\w*[A-Za-z]\d+(?:HENDELSE)|[A-Z][a-z]{8,}\d{1,3})\b)")
            .replace(QStringLiteral("HENDELSE"),
                     QStringLiteral("Click|Change|Changed|PageChanged|Exit|Enter|KeyPress|"
                                    "KeyDown|KeyUp|DblClick|Select|CloseUp|DropDown|Timer|"
                                    "Show|Close")));
    QStringList funnet;
    for (auto it = navn.globalMatch(tekst); it.hasNext();)
        funnet << it.next().captured(0);
    return funnet;
}

QSet<QString> beholdteNummererteNavn() {
    QSet<QString> navn;
    for (const char* liste : {kUtvalgsider, kRapportfelt, kTalletBetyr, kRettigheter})
        for (const QString& n : QString::fromUtf8(liste).split(u' ', Qt::SkipEmptyParts))
            navn.insert(n);
    return navn;
}

} // namespace

void TestKildeRegler::numberedNamesFound_data() {
    QTest::addColumn<QString>("kilde");
    QTest::addColumn<QStringList>("funnet");
    QTest::newRow("menu item and its handler")
        << "connect(Kopierepostadresser1, &QAction::triggered, this, "
           "[this] { Kopierepostadresser1Click(); });"
        << QStringList{"Kopierepostadresser1", "Kopierepostadresser1Click"};
    QTest::newRow("designer's class name")
        << "QTabWidget* Notebook1 = nullptr;" << QStringList{"Notebook1"};
    QTest::newRow("objectName in a text")
        << "btnLukk = lagKnapp(side, \"btnLukk2\");" << QStringList{"btnLukk2"};
    QTest::newRow("name built with its number")
        << "v->setObjectName(QStringLiteral(\"VelgType%1\").arg(type));"
        << QStringList{"VelgType%1"};
    QTest::newRow("numbered handler of a named control")
        << "void cboFraSkolear2Change();" << QStringList{"cboFraSkolear2Change"};
    QTest::newRow("numbers that are no control")
        << "int trinn9 = 0; QString::fromUtf8(s); tabell2; Religionstittel2007; "
           "void mnuKopierEpostadresserClick(); sha256;"
        << QStringList{};
}

void TestKildeRegler::numberedNamesFound() {
    QFETCH(QString, kilde);
    QFETCH(QStringList, funnet);
    QCOMPARE(nummererteNavn(kilde), funnet);
}

// Every numbered control or handler name in the program is one kept on purpose, and every kept
// name is still used.
void TestKildeRegler::numberedNamesOnlyWhereKept() {
    const QSet<QString> beholdt = beholdteNummererteNavn();
    QSet<QString> brukt;
    QStringList funn;
    for (const auto& [sti, tekst] :
         kildefiler({"platform", "schema", "core", "admin", "pupils", "reports", "exchange",
                     "installer", "app", "tools"}))
        for (const QString& n : nummererteNavn(tekst)) {
            if (beholdt.contains(n))
                brukt.insert(n);
            else
                funn << sti + QStringLiteral(": ") + n;
        }
    funn.removeDuplicates();
    QVERIFY2(funn.isEmpty(),
             qPrintable(QStringLiteral("nummererte navn; gi dem navn etter hva de gjør:\n") +
                        funn.join(u'\n')));
    const QSet<QString> ikkeBrukt = beholdt - brukt;
    QStringList ubrukt(ikkeBrukt.begin(), ikkeBrukt.end());
    ubrukt.sort();
    QVERIFY2(ubrukt.isEmpty(),
             qPrintable(QStringLiteral("beholdt, men ikke brukt: ") + ubrukt.join(u' ')));
}
