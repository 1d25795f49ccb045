/*
 * Turns a pupil file into preview rows, from either a ";" separated text or the cells of a
 * spreadsheet class list. InitDataArray builds the field table, MatchOverskrift notes in Nr which
 * column each field comes from, and LesTekst then reads the lines into rows, classes and counts of
 * skipped lines. LesKlasseliste gives the same kind of result from fixed cell positions. In all of
 * it the entry number from 1 to kAntallFelt is the shared key: it indexes the field table, the
 * cells of a row and the choices of StartValg, so the order of kFelt must not change without the
 * numbers used in the code.
 */
#include "exchange/Elevimport.h"
#include "platform/sys/Systemtekst.h"

#include "platform/text/Encoding.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace Elevimport {

namespace {

// One entry of the field table as it is designed.
struct Felt {
    const char* feltnavn;
    // The column headings accepted for the field, separated by commas and without blanks around
    // them, since MatchOverskrift compares whole titles between commas.
    const char* tittel;
    const char* skjermBokmal;
    const char* skjermNynorsk; // nullptr: as in Bokmål
    // A required field gets its fixed value even when the file has no column for it, and StartValg
    // ticks it from the start.
    bool kreves;
    // Also used when the field has a column but the cell is empty, see tekstrad.
    const char* fast; // nullptr: no fixed value (entry 1 takes the current school year)
    // Either a check box of its own, or only the number of the entry whose check box decides for
    // this one too.
    Avkrysning boks;
};

// clang-format off
const Felt kFelt[kAntallFelt + 1] = {
    {"", "", "", nullptr, false, nullptr, {}},
    {"Skolear", "Skoleår", "Skoleår", nullptr, true, nullptr, {"CB1_Skolear", "Skoleår", "Skoleår"}},
    {"Klassetrinn", "Klassetrinn", "Klassetrinn", nullptr, true, "10", {"CB2_Klassetrinn", "Klassetrinn", "Klassetrinn"}},
    {"Klassenavn", "Klassenavn,Klassenamn", "Klassenavn", "Klassenamn", true, "<Ny>", {"CB3_Klassenavn", "Klassenavn", "Klassenamn"}},
    {"Nummer", "Nummer,Nr", "Nummer", nullptr, false, nullptr, {"CB4_Nummer", "Nummer", "Nummer"}},
    {"Etternavn", "Etternavn,Etternamn", "Etternavn", "Etternamn", true, "", {"CB5_Etternavn", "Etternavn", "Etternamn"}},
    {"Fornavn", "Fornavn,Fornamn", "Fornavn", "Fornamn", false, nullptr, {"CB6_Fornavn", "Fornavn", "Fornamn"}},
    {"Født", "Fødselsdato,Født", "Fødselsdato", nullptr, false, nullptr, {"CB7_Fodselsdato", "Fødselsdato", "Fødselsdato"}},
    {"PersonNr", "Personnummer,Personnr", "Personnummer", nullptr, false, nullptr, {"CB8_Personnummer", "Personnummer", "Personnummer"}},
    {"Adresse", "Adresse", "Adresse", nullptr, false, nullptr, {"CB9_Adresse", "Adresse", "Adresse"}},
    {"PostNr", "Postnummer,Postnr", "Postnummer", nullptr, false, nullptr, {"CB10_Postnr", "Postnr", "Postnr"}},
    {"Telefon", "Telefon,Tlf", "Telefon", nullptr, false, nullptr, {"CB11_Telefon", "Telefon", "Telefon"}},
    {"Epost", "Epost,E-post", "Epost", nullptr, false, nullptr, {"CB12_Epost", "Epost", "Epost"}},
    {"Foresatt1Navn", "Foresatt1Navn,Føresett1Namn", "Foresatt1Navn", "Føresett1Namn", false, nullptr, {"CB13_F1Navn", "Navn", "Namn"}},
    {"Foresatt1Dag", "Foresatt1TlfDag,Føresett1TlfDag", "Foresatt1TlfDag", "Føresett1TlfDag", false, nullptr, {"CB14_F1TlfDag", "Tlf dag", "Tlf dag"}},
    {"Foresatt1Kveld", "Foresatt1TlfKveld,Føresett1TlfKveld", "Foresatt1TlfKveld", "Føresett1TlfKveld", false, nullptr, {"CB15_F1TlfKveld", "Tlf kveld", "Tlf kveld"}},
    {"Foresatt1Adresse", "Foresatt1Adresse,Føresett1Adresse", "Foresatt1Adresse", "Føresett1Adresse", false, nullptr, {"CB16_F1Adresse", "Adresse", "Adresse"}},
    {"Foresatt1Postnr", "Foresatt1Postnr,Føresett1Postnr", "Foresatt1Postnr", "Føresett1Postnr", false, nullptr, {"CB17_F1Postnr", "Postnr", "Postnr"}},
    {"Foresatt2Navn", "Foresatt2Navn,Føresett2Namn", "Foresatt2Navn", "Føresett2Namn", false, nullptr, {"CB18_F2Navn", "Navn", "Namn"}},
    {"Foresatt2Dag", "Foresatt2TlfDag,Føresett2TlfDag", "Foresatt2TlfDag", "Føresett2TlfDag", false, nullptr, {"CB19_F2TlfDag", "Tlf dag", "Tlf dag"}},
    {"Foresatt2Kveld", "Foresatt2TlfKveld,Føresett2TlfKveld", "Foresatt2TlfKveld", "Føresett2TlfKveld", false, nullptr, {"CB20_F2TlfKveld", "Tlf kveld", "Tlf kveld"}},
    {"Foresatt2Adresse", "Foresatt2Adresse,Føresett2Adresse", "Foresatt2Adresse", "Føresett2Adresse", false, nullptr, {"CB21_F2Adresse", "Adresse", "Adresse"}},
    {"Foresatt2Postnr", "Foresatt2Postnr,Føresett2Postnr", "Foresatt2Postnr", "Føresett2Postnr", false, nullptr, {"CB22_F2Postnr", "Postnr", "Postnr"}},
    {"Foresatt1Epost", "Foresatt1Epost,Føresett1Epost", "Foresatt1Epost", "Føresett1Epost", false, nullptr, {"CB23_F1Epost", "Epost", "Epost"}},
    {"Foresatt2Epost", "Foresatt2Epost,Føresett2Epost", "Foresatt2Epost", "Føresett2Epost", false, nullptr, {"CB24_F2Epost", "Epost", "Epost"}},
    {"Foresatt1Mobil", "Foresatt1Mobil,Føresett1Mobil", "Foresatt1Mobil", "Føresett1Mobil", false, nullptr, {"CB25_F1Mobil", "Mobil", "Mobil"}},
    {"Foresatt2Mobil", "Foresatt2Mobil,Føresett2Mobil", "Foresatt2Mobil", "Føresett2Mobil", false, nullptr, {"CB26_F2Mobil", "Mobil", "Mobil"}},
    {"Kjonn", "Kjønn,Kjonn", "Kjønn", nullptr, false, nullptr, {"CB27_Kjonn", "Kjønn", "Kjønn"}},
    {"Fritekst1", "Fritekst1,Fritekst1", "Fritekst1", nullptr, false, nullptr, {"CB28_Fritekst1", "Fritekst1", "Fritekst1"}},
    {"Fritekst2", "Fritekst2,Fritekst2", "Fritekst2", nullptr, false, nullptr, {"CB29_Fritekst2", "Fritekst2", "Fritekst2"}},
    {"Fritekst3", "Fritekst3,Fritekst3", "Fritekst3", nullptr, false, nullptr, {"CB30_Fritekst3", "Fritekst3", "Fritekst3"}},
    {"FriJaNei1", "FriJaNei1,FriJaNei1", "FriJaNei1", nullptr, false, nullptr, {"CB31_FriJaNei1", "FriJaNei1", "FriJaNei1"}},
    {"FriJaNei2", "FriJaNei2,FriJaNei2", "FriJaNei2", nullptr, false, nullptr, {"CB32_FriJaNei2", "FriJaNei2", "FriJaNei2"}},
    {"FriJaNei3", "FriJaNei3,FriJaNei3", "FriJaNei3", nullptr, false, nullptr, {"CB33_FriJaNei3", "FriJaNei3", "FriJaNei3"}},
    {"AvgiverSkoleNavn", "SkoleNavn,SkoleNamn,Skole", "Avgiverskole", nullptr, false, nullptr, {"CB34_Avgiverskole", "Avgiverskole", "Avgiverskole"}},
    {"AvgiverSkoleOrgNr", "SkoleOrgNr,SkolensOrgNr", "AvgiverskoleOrgNr", nullptr, false, nullptr, {"CB35_AvgiverskolensOrgNr", "AvgiverskoleOrgNr", "AvgiverskoleOrgNr"}},
    {"Merknad", "ElevMerknad,Merknad", "Merknad", nullptr, false, nullptr, {"CB36_ElevMerknad", "Merknad", "Merknad"}},
    {"Foresatt1Merknad", "Foresatt1Merknad", "Foresatt1Merknad", nullptr, false, nullptr, {"CB37_F1Merknad", "Merknad", "Merknad"}},
    {"Foresatt2Merknad", "Foresatt2Merknad", "Foresatt2Merknad", nullptr, false, nullptr, {"CB38_F2Merknad", "Merknad", "Merknad"}},
    {"Malform", "Målform", "Målform", nullptr, false, nullptr, {"CB39_Malform", "Målform", "Målform"}},
    {"Foresatt1Født", "Foresatt1Født,Føresett1Født", "Foresatt1Født", nullptr, false, nullptr, {"CB40_F1Fodselsdato", "Fødselsdato", "Fødselsdato"}},
    {"Foresatt1Personnr", "Foresatt1Personnr,Føresett1Personnr", "Foresatt1Personnr", nullptr, false, nullptr, {"CB41_F1Personnummer", "Personnr", "Personnr"}},
    {"Foresatt2Født", "Foresatt2Født,Føresett2Født", "Foresatt2Født", nullptr, false, nullptr, {"CB42_F2Fodselsdato", "Fødselsdato", "Fødselsdato"}},
    {"Foresatt2Personnr", "Foresatt2Personnr,Føresett2Personnr", "Foresatt2Personnr", nullptr, false, nullptr, {"CB43_F2Personnummer", "Personnr", "Personnr"}},
    {"Foresatt1MobilKode", "Foresatt1MobilKode,Føresett1MobilKode", "Foresatt1MobilKode", nullptr, false, nullptr, {nullptr, nullptr, nullptr, 25}},
    {"Foresatt2MobilKode", "Foresatt2MobilKode,Føresett2MobilKode", "Foresatt2MobilKode", nullptr, false, nullptr, {nullptr, nullptr, nullptr, 26}},
    {"Foresatt1DagKode", "Foresatt1DagKode,Føresett1DagKode", "Foresatt1DagKode", nullptr, false, nullptr, {nullptr, nullptr, nullptr, 14}},
    {"Foresatt2DagKode", "Foresatt2DagKode,Føresett2DagKode", "Foresatt2DagKode", nullptr, false, nullptr, {nullptr, nullptr, nullptr, 19}},
    {"Foresatt1KveldKode", "Foresatt1KveldKode,Føresett1KveldKode", "Foresatt1KveldKode", nullptr, false, nullptr, {nullptr, nullptr, nullptr, 15}},
    {"Foresatt2KveldKode", "Foresatt2KveldKode,Føresett2KveldKode", "Foresatt2KveldKode", nullptr, false, nullptr, {nullptr, nullptr, nullptr, 20}},
    {"MobilKode", "MobilKode,MobilKode", "MobilKode", nullptr, false, nullptr, {nullptr, nullptr, nullptr, 51}},
    {"Mobil", "Mobil,Mobil", "Mobil", nullptr, false, nullptr, {"CB51_Mobil", "Mobil", "Mobil"}},
    {"TelefonKode", "TelefonKode,TelefonKode", "TelefonKode", nullptr, false, nullptr, {nullptr, nullptr, nullptr, 11}},
};
// clang-format on

QString u8(const char* tekst) {
    return QString::fromUtf8(tekst);
}

// The entries of the preview columns a spreadsheet class list fills, with their widths.
struct Bredde {
    // The entry number in kFelt, not a column of the spreadsheet.
    int felt;
    int piksler;
};
// An entry listed here also counts as present in a class list: LesKlasseliste marks exactly the
// entries with a width. A field newly filled by klasselisterad needs a line here too.
constexpr Bredde kKlasselisteBredder[] = {{1, 50},  {2, 40},  {3, 40},  {4, 30},  {5, 80},
                                          {6, 80},  {7, 60},  {8, 60},  {9, 60},  {10, 60},
                                          {11, 50}, {12, 40}, {13, 40}, {18, 60}, {23, 80},
                                          {24, 80}, {25, 60}, {26, 60}, {27, 30}, {36, 80}};

} // namespace

// The number is not range checked; it must lie between 0 and kAntallFelt.
const Avkrysning& Boks(int felt) {
    return kFelt[felt].boks;
}

// Entry 44 (Foresatt1MobilKode) has no box of its own and gives 25 (Foresatt1Mobil); entry 25
// gives itself. One step is enough, because the entries referred to all have their own box.
int StyrendeFelt(int felt) {
    return kFelt[felt].boks.med ? kFelt[felt].boks.med : felt;
}

// Entry 0 keeps its default values; it is there only so that the numbers can start at 1. No column
// is assigned yet, that is left to MatchOverskrift.
Felttabell InitDataArray(Malform malform, const QString& aktivtSkoleAr) {
    Felttabell ut;
    for (int n = 1; n <= kAntallFelt; ++n) {
        const Felt& f = kFelt[n];
        TData& d = ut[n];
        d.Feltnavn = u8(f.feltnavn);
        d.Tittel = u8(f.tittel);
        // A missing Nynorsk title falls back to the Bokmål one.
        d.SkjermTittel =
            u8(malform == Malform::Nynorsk && f.skjermNynorsk ? f.skjermNynorsk : f.skjermBokmal);
        d.Kreves = f.kreves;
        // The school year is the one fixed value not known until run time, so it comes from the
        // caller.
        d.FastVerdi = n == 1 ? aktivtSkoleAr : u8(f.fast ? f.fast : "");
    }
    return ut;
}

// Counts separators, so an empty line has one field and "a;b;" has three.
int AntallFelt(const QString& linje) {
    return int(linje.count(u';')) + 1;
}

namespace {

// Field n (from 1) of a line already split at ";", as HentFelt gives it.
QString feltAv(const QStringList& deler, int n) {
    // Number 0, which is what Nr holds for a field without a column, gives a null string, as does
    // a number past the end of a short line. Callers can therefore pass Nr without testing it
    // first.
    return n > 0 && n <= deler.size() ? deler.at(n - 1).trimmed() : QString();
}

} // namespace

QString HentFelt(const QString& linje, int n) {
    return n <= 0 ? QString() : feltAv(linje.split(u';'), n);
}

// "10A" gives "10", while "A10" and "<Ny>" give an empty text, on which toInt fails; the readers
// use that failure to choose their default level. Only the digits 0 to 9 count.
QString NavnTilTrinn(const QString& navn) {
    int i = 0;
    while (i < navn.size() && navn.at(i) >= u'0' && navn.at(i) <= u'9')
        ++i;
    return navn.left(i);
}

// A text with a "." is taken as a finished date. Otherwise it is cut by position: "010203" becomes
// "01.02.03" and "01022003" becomes "01.02.2003". Nothing is checked, and an empty text gives
// "..", so callers must sort that out first.
QString LagDato(const QString& tekst) {
    if (tekst.contains(u'.'))
        return tekst;
    return tekst.mid(0, 2) + u'.' + tekst.mid(2, 2) + u'.' + tekst.mid(4);
}

namespace {
// Where a name splits into last and first name: the first comma, else the first blank.
qsizetype navneskille(const QString& navn) {
    // The comma goes first so that a last name of several words stays whole: "Van Berg, Ola"
    // splits after "Berg", while "Berg Ola Per" splits after the first word. Gives -1 when there
    // is neither.
    const qsizetype komma = navn.indexOf(u',');
    return komma >= 0 ? komma : navn.indexOf(u' ');
}
} // namespace

// A name of a single word has no last name here; Fornavn returns the whole of it instead, so that
// nothing is lost between the two.
QString Etternavn(const QString& navn) {
    const qsizetype i = navneskille(navn);
    return i < 0 ? QString() : navn.left(i).trimmed();
}

QString Fornavn(const QString& navn) {
    const qsizetype i = navneskille(navn);
    return i < 0 ? navn.trimmed() : navn.mid(i + 1).trimmed();
}

// Sets Nr, counted from 1, on the fields whose titles occur in the header. Fields that are not
// found keep the Nr they had, so the table should come in with zeros. If two columns name the same
// field, the later one wins.
void MatchOverskrift(Felttabell& felt, const QString& overskrift) {
    // Split once: a header of thousands of fields must not be split once per field.
    const QStringList deler = overskrift.split(u';');
    for (int n = 1; n <= deler.size(); ++n) {
        const QString kolonne = deler.at(n - 1).trimmed();
        if (kolonne.isEmpty()) // a blank heading names no field, not one without a title
            continue;
        // The commas at both ends make only whole titles match: ",NR," is found in ",NUMMER,NR,"
        // but not in ",POSTNUMMER,POSTNR,". Upper case on both sides makes the comparison ignore
        // case.
        const QString navn = u',' + kolonne.toUpper() + u',';
        for (int f = 1; f <= kAntallFelt; ++f)
            if ((u',' + felt[f].Tittel.toUpper() + u',').contains(navn))
                felt[f].Nr = n;
    }
}

namespace {

// The classes met, in the order met, and which are met already.
class Klassemottak {
public:
    // Keeps a reference to the caller's list, which must outlive this object. The set starts
    // empty, so classes already in the list are not recognised.
    explicit Klassemottak(QVector<TKlasser>& klasser) : m_klasser(klasser) {}
    // Adds the class unless one with the same name, level and year is there.
    void leggTil(const QString& skoleAr, const QString& navn, int trinn) {
        // The set answers this without searching the list for each pupil row, while the list alone
        // keeps the order.
        if (m_sett.contains({{navn, skoleAr}, trinn}))
            return;
        m_sett.insert({{navn, skoleAr}, trinn});
        m_klasser.append({0, skoleAr, navn, trinn});
    }

private:
    QVector<TKlasser>& m_klasser;
    QSet<QPair<QPair<QString, QString>, int>> m_sett;
};

// Builds one preview row where cell n belongs to entry n. Year and level come in ready, because
// LesTekst has already applied its fallbacks to them.
QStringList tekstrad(const Felttabell& felt, const QStringList& deler, int radNr,
                     const QString& skoleAr, int trinn) {
    // One more than the number of fields, since cell 0 holds the row number.
    QStringList rad(kAntallFelt + 1);
    rad[0] = QString::number(radNr);
    rad[1] = skoleAr;
    rad[2] = QString::number(trinn);
    for (int n = 3; n <= kAntallFelt; ++n) {
        const TData& d = felt[n];
        if (d.Nr) {
            // A line shorter than the header counts as having empty cells at its end.
            const QString verdi = d.Nr <= deler.size() ? deler.at(d.Nr - 1).trimmed() : QString();
            // With a fixed value "<Ny>", an empty class cell shows "<Ny>" and the cell "9B" shows
            // "9B".
            rad[n] = verdi.isEmpty() ? d.FastVerdi : verdi;
        } else if (d.Kreves) {
            // An optional field without a column stays empty.
            rad[n] = d.FastVerdi;
        }
    }
    return rad;
}

} // namespace

// Cell 5 is the last name and cell 6 the first name; one of them is enough. value() gives an empty
// text for a list that is too short.
bool UtenNavn(const QStringList& rad) {
    return rad.value(5).trimmed().isEmpty() && rad.value(6).trimmed().isEmpty();
}

bool UtenNavn(const Forhandsrad& rad) {
    return rad[5].trimmed().isEmpty() && rad[6].trimmed().isEmpty();
}

// Packs the cells into one string with the end position of each, instead of holding a string per
// cell. The cells "1", "2024/2025" and "10" become "12024/202510" with the ends 1, 10 and 12.
Forhandsrad::Forhandsrad(const QStringList& celler) {
    Q_ASSERT(celler.size() <= qsizetype(m_slutt.size()));
    // The assert is gone in a release build, so surplus cells are dropped here rather than written
    // past the end of m_slutt.
    m_antall = quint8(std::min<qsizetype>(celler.size(), m_slutt.size()));
    qsizetype lengde = 0;
    // The total length is summed first so that the text is allocated once.
    for (int n = 0; n < m_antall; ++n)
        lengde += celler[n].size();
    m_tekst.reserve(lengde);
    for (int n = 0; n < m_antall; ++n) {
        m_tekst += celler[n];
        m_slutt[n] = quint32(m_tekst.size());
    }
}

// An empty cell and a number out of range both come back as a null string, so the two can't be
// told apart here.
QString Forhandsrad::operator[](int n) const {
    const QStringView celle = vis(n);
    return celle.isNull() ? QString() : celle.toString();
}

// The view points into m_tekst and is valid only as long as this row exists and is unchanged. Use
// operator[] for a text that has to last longer.
QStringView Forhandsrad::vis(int n) const {
    if (n < 0 || n >= m_antall)
        return {};
    // A cell starts where the one before it ends; equal positions mean an empty cell.
    const quint32 start = n == 0 ? 0 : m_slutt[n - 1];
    if (m_slutt[n] == start)
        return {};
    return QStringView(m_tekst.constData() + start, m_slutt[n] - start);
}

QStringList Forhandsrad::celler() const {
    QStringList ut;
    ut.reserve(m_antall);
    for (int n = 0; n < m_antall; ++n)
        ut << (*this)[n];
    return ut;
}

namespace {

// Starts at 1 because entry 0 is not a field.
bool kjenteKolonner(const Felttabell& felt) {
    return std::any_of(felt.cbegin() + 1, felt.cend(), [](const TData& d) { return d.Nr != 0; });
}

// What the header shows the file to be instead of a ";" file; empty when nothing.
QString annetFormat(const QString& overskrift, Malform malform) {
    // An .xlsx file is a zip archive, and those begin with these four characters. The test comes
    // first because the control characters among them could otherwise end the search at the next
    // test.
    if (overskrift.startsWith(QStringLiteral("PK\u0003\u0004")))
        return iMalform(malform, "Filen er et regneark i formatet .xlsx.",
                        "Fila er eit rekneark i formatet .xlsx.");
    // Other binary content may hold tabs and commas by chance, so nothing is concluded from them.
    if (holdsNonTextCharacters(overskrift))
        return {};
    if (overskrift.contains(u'\t'))
        return iMalform(malform,
                        "Kolonnene i filen er skilt med tabulator. Filen må bruke «;» mellom "
                        "kolonnene.",
                        "Kolonnane i fila er skilde med tabulator. Fila må bruke «;» mellom "
                        "kolonnane.");
    // A comma may well stand inside a heading, so it counts as the separator only when there is no
    // ";" at all.
    if (overskrift.contains(u',') && !overskrift.contains(u';'))
        return iMalform(malform,
                        "Kolonnene i filen er skilt med komma. Filen må bruke «;» mellom "
                        "kolonnene.",
                        "Kolonnane i fila er skilde med komma. Fila må bruke «;» mellom "
                        "kolonnane.");
    return {};
}

} // namespace

// Two or three lines: that no column was recognised, what the file seems to be if annetFormat can
// tell, and what the import can read. medKlasseliste decides whether class lists are mentioned in
// the last one.
QString UkjenteKolonnerTekst(const QString& overskrift, Malform malform, bool medKlasseliste) {
    QStringList linjer{iMalform(malform, "Fant ingen kjente kolonner i filen.",
                                "Fann ingen kjende kolonnar i fila.")};
    if (const QString format = annetFormat(overskrift, malform); !format.isEmpty())
        linjer << format;
    if (medKlasseliste)
        linjer << iMalform(malform,
                           "Importen leser tekstfiler med «;» mellom kolonnene og "
                           "kolonnenavnene i første linje, og klasselister i regnearkformatet "
                           ".xls.",
                           "Importen les tekstfiler med «;» mellom kolonnane og kolonnenamna i "
                           "første linja, og klasselister i reknearkformatet .xls.");
    else
        linjer << iMalform(malform,
                           "Importen leser tekstfiler med «;» mellom kolonnene og "
                           "kolonnenavnene i første linje.",
                           "Importen les tekstfiler med «;» mellom kolonnane og kolonnenamna i "
                           "første linja.");
    return linjer.join(u'\n');
}

// Gives either a preview or a text in feil, the latter when the header has no known column. A line
// that can't be used does not stop the reading: it is counted in hoppetOver under the first reason
// that fits, so the order of the tests below decides what the user is told.
Forhandsvisning LesTekst(const QString& tekst, const Felttabell& felt, const QString& aktivtSkoleAr,
                         Malform malform, bool medKlasseliste) {
    Forhandsvisning ut;
    ut.felt = felt;
    // "\r\n" has to stand first in the pattern; otherwise a Windows line ending would split twice
    // and leave a blank line after each row.
    QStringList linjer = tekst.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // Remembered for the last line: without a line ending after it, it may have been cut off.
    const bool linjeslutt = tekst.endsWith(u'\n') || tekst.endsWith(u'\r');
    const QString overskrift = linjer.takeFirst();
    // A header that is too long or not text is not matched at all, which leads to the error below.
    if (overskrift.size() <= kMaksLinje && !holdsNonTextCharacters(overskrift))
        MatchOverskrift(ut.felt, overskrift);
    if (!kjenteKolonner(ut.felt)) {
        ut.felt = felt;
        // The header is shortened to kMaksLinje so that a huge first line is not searched in full.
        ut.feil = UkjenteKolonnerTekst(overskrift.left(kMaksLinje), malform, medKlasseliste);
        return ut;
    }
    const int kolonner = AntallFelt(overskrift);
    Klassemottak klasser(ut.klasser);
    ut.rader.reserve(linjer.size());
    for (qsizetype i = 0; i < linjer.size(); ++i) {
        const QString& linje = linjer.at(i);
        // A blank line is no pupil: taking it would make a nameless pupil in class "<Ny>".
        if (linje.trimmed().isEmpty())
            continue;
        // Tested before the character tests and the split, so that these never work on an overlong
        // line.
        if (linje.size() > kMaksLinje) {
            ++ut.hoppetOver.forLang;
            continue;
        }
        if (holdsUndecodedBytes(linje)) {
            ut.hoppetOver.annenKoding << int(i) + 2;
            continue;
        }
        if (holdsNonTextCharacters(linje)) {
            ++ut.hoppetOver.fremmedTegn;
            continue;
        }
        // Only the last line can be cut off, and only if no line ending follows it. With six
        // headings, a final line of four fields is skipped, while one of six is kept. Short lines
        // earlier in the file are accepted, with their missing cells empty.
        if (i == linjer.size() - 1 && !linjeslutt && AntallFelt(linje) < kolonner) {
            ++ut.hoppetOver.avkuttet;
            continue;
        }
        const QStringList deler = linje.split(u';');
        QString skoleAr = feltAv(deler, ut.felt[1].Nr);
        // A school year is taken from the file only if it has nine characters, as in "2024/2025";
        // a missing column gives an empty text and so the active year.
        if (skoleAr.size() != 9)
            skoleAr = aktivtSkoleAr;
        QString navn = feltAv(deler, ut.felt[3].Nr);
        if (navn.isEmpty())
            navn = ut.felt[3].FastVerdi;
        bool ok = false;
        // The level comes from its own column, else from the digits the class name starts with,
        // else it is 10. Without a level column, "9B" gives 9 and "<Ny>" gives 10. toInt reports
        // failure for an empty text, so a missing column needs no test.
        int trinn = feltAv(deler, ut.felt[2].Nr).toInt(&ok);
        if (!ok)
            trinn = NavnTilTrinn(navn).toInt(&ok);
        if (!ok)
            trinn = 10;
        // Numbered by the rows kept so far, so skipped lines leave no gap in the numbers.
        const QStringList rad = tekstrad(ut.felt, deler, int(ut.rader.size()) + 1, skoleAr, trinn);
        if (UtenNavn(rad)) {
            ++ut.hoppetOver.utenNavn;
            continue;
        }
        // Waits until the row has passed the name test, so that a skipped line does not leave
        // behind a class without pupils.
        klasser.leggTil(skoleAr, navn, trinn);
        ut.rader.append(Forhandsrad(rad));
    }
    return ut;
}

namespace {

// "4, 7, 9" of the first ten line numbers, "…" after them when there are more.
QString linjeliste(const QList<int>& linjer) {
    QStringList ut;
    for (int i = 0; i < linjer.size() && i < 10; ++i)
        ut << QString::number(linjer[i]);
    if (linjer.size() > 10)
        ut << QStringLiteral("…");
    return ut.join(QStringLiteral(", "));
}

} // namespace

// Gives an empty text when nothing was skipped. Otherwise one sentence with the total and the
// reasons that occurred, such as "3 rader i filen er hoppet over: 2 uten navn, 1 med for lang
// linje."
QString HoppetOverTekst(const HoppetOver& h, Malform malform) {
    if (h.sum() == 0)
        return {};
    QStringList grunner;
    // A reason with the count 0 is left out, so the calls below need no tests of their own.
    const auto grunn = [&](int antall, const QString& tekst) {
        if (antall)
            grunner << QStringLiteral("%1 %2").arg(antall).arg(tekst);
    };
    grunn(h.utenNavn, iMalform(malform, "uten navn", "utan namn"));
    grunn(h.fremmedTegn, iMalform(malform, "med tegn som ikke hører hjemme i en tekstfil",
                                  "med teikn som ikkje høyrer heime i ei tekstfil"));
    // The line numbers are filled into the text here, before grunn puts the finished text into its
    // own pattern.
    grunn(int(h.annenKoding.size()),
          iMalform(malform,
                   "med tegn som verken kan leses som UTF-8 eller som Windows-1252 (linje %1)",
                   "med teikn som korkje kan lesast som UTF-8 eller som Windows-1252 (linje %1)")
              .arg(linjeliste(h.annenKoding)));
    grunn(h.forLang, h.forLang == 1 ? QStringLiteral("med for lang linje")
                                    : QStringLiteral("med for lange linjer"));
    grunn(h.avkuttet, iMalform(malform, "avkuttet på slutten av filen (filen er ikke hel)",
                               "avkutta på slutten av fila (fila er ikkje heil)"));
    const QString rader = h.sum() == 1 ? iMalform(malform, "%1 rad i filen er hoppet over: %2.",
                                                  "%1 rad i fila er hoppa over: %2.")
                                       : iMalform(malform, "%1 rader i filen er hoppet over: %2.",
                                                  "%1 rader i fila er hoppa over: %2.");
    return rader.arg(h.sum()).arg(grunner.join(QStringLiteral(", ")));
}

// On failure tekst is left as it was, and the reason is written only if the caller passed
// somewhere to put it.
bool LesTekstfil(const QString& fil, QString& tekst, QString* feil) {
    QFile f(fil);
    if (!f.open(QIODevice::ReadOnly)) {
        if (feil)
            *feil = Systemtekst::kanIkkeLese(fil, f);
        return false;
    }
    tekst = decodeTextFile(f.readAll());
    return true;
}

// 0 means that a class list does not fill the field, which LesKlasseliste relies on as its test.
int KlasselisteBredde(int felt) {
    for (const Bredde& b : kKlasselisteBredder)
        if (b.felt == felt)
            return b.piksler;
    return 0;
}

namespace {

// Row and column count from 1. A position outside the sheet, or past the end of a short row, gives
// a null string, so the fixed positions used below need no checks.
QString celle(const QVector<QStringList>& celler, int rad, int kolonne) {
    if (rad < 1 || rad > celler.size())
        return {};
    const QStringList& r = celler.at(rad - 1);
    return kolonne >= 1 && kolonne <= r.size() ? r.at(kolonne - 1) : QString();
}

// "name: mobile, e-mail" of one guardian into the name, mobile and e-mail columns.
void foresattFraCelle(const QString& tekst, QStringList& rad, int navn, int mobil, int epost) {
    if (tekst.isEmpty())
        return;
    // "Navn: 123, post" gives the name "Navn", the mobile "123" and the e-mail "post". Without a
    // ":" the whole cell is the name, and without a "," all that follows the colon is the mobile.
    const qsizetype kolon = tekst.indexOf(u':');
    rad[navn] = kolon < 0 ? tekst : tekst.left(kolon);
    if (kolon < 0)
        return;
    const QString resten = tekst.mid(kolon + 1);
    const qsizetype komma = resten.indexOf(u',');
    rad[mobil] = (komma < 0 ? resten : resten.left(komma)).trimmed();
    if (komma >= 0)
        rad[epost] = resten.mid(komma + 1).trimmed();
}

// A date cell "mm/dd/yyyy" as "dd.mm.yyyy"; an empty cell stays empty rather than becoming a
// date text "..". The spreadsheet's calendar starts on 1 January 1900: its day 0 ("01/00/1900")
// and the days before it (written as their serial number, 0 or below) are a date before 1900,
// which the preview and the birth-date message name as such.
QString klasselistedato(const QString& fodt) {
    if (fodt.isEmpty())
        return {};
    bool tall = false;
    const double serie = fodt.toDouble(&tall);
    if (fodt == QStringLiteral("01/00/1900") || (tall && serie < 1))
        return QStringLiteral("før 01.01.1900");
    // Cut by position, so month and day need two digits each: "03/25/2010" becomes "25.03.2010".
    return fodt.mid(3, 2) + u'.' + fodt.mid(0, 2) + u'.' + fodt.mid(6, 4);
}

// Picks the cells of sheet row t by fixed column and puts them under their entry numbers. Entries
// that the list has nothing for stay empty.
QStringList klasselisterad(const QVector<QStringList>& celler, int t, const QString& skoleAr,
                           const QString& klasse, int trinn) {
    QStringList rad(kAntallFelt + 1);
    // The pupils start in sheet row 6, which gets number 1. The number follows the sheet, so a row
    // left out later leaves a gap, unlike in LesTekst.
    rad[0] = QString::number(t - 5);
    rad[1] = skoleAr;
    rad[2] = QString::number(trinn);
    rad[3] = klasse;
    rad[4] = QStringLiteral("0");
    rad[5] = celle(celler, t, 1);
    rad[6] = celle(celler, t, 2);
    rad[7] = klasselistedato(celle(celler, t, 4));
    // Keeps the last five characters: "01020312345" gives "12345", and a shorter cell is taken
    // whole.
    rad[8] = celle(celler, t, 5).right(5);
    const QString adresse = celle(celler, t, 10);
    // The cell is read as street, postcode and place: "Gate 1, 1234, By" gives the address "Gate
    // 1" and the postcode "1234". The postcode is taken only when a second comma closes it; the
    // place is not kept.
    const qsizetype komma = adresse.indexOf(u',');
    if (komma >= 0) {
        rad[9] = adresse.left(komma);
        const QString resten = adresse.mid(komma + 1).trimmed();
        const qsizetype neste = resten.indexOf(u',');
        if (neste >= 0)
            rad[10] = resten.left(neste).trimmed();
    }
    rad[11] = celle(celler, t, 14);
    rad[12] = celle(celler, t, 12);
    // One guardian per line in the cell. The numbers passed on are the entries for name, mobile
    // and e-mail: 13, 25 and 23 for the first guardian, 18, 26 and 24 for the second.
    const QString foresatte = celle(celler, t, 16);
    const qsizetype linjeskift = foresatte.indexOf(u'\n');
    foresattFraCelle(linjeskift < 0 ? foresatte : foresatte.left(linjeskift), rad, 13, 25, 23);
    if (linjeskift >= 0)
        foresattFraCelle(foresatte.mid(linjeskift + 1), rad, 18, 26, 24);
    rad[27] = celle(celler, t, 6);
    const QString kontakter = celle(celler, t, 17);
    // A cell of blanks only would otherwise give a remark with nothing but the heading.
    if (!kontakter.trimmed().isEmpty())
        rad[36] = QStringLiteral("Kontaktpersoner:\n") + kontakter;
    return rad;
}

} // namespace

// The whole sheet is one class, so class and level are read once from the heading and used for
// every row. The year is the active one.
Forhandsvisning LesKlasseliste(const QVector<QStringList>& celler, const Felttabell& felt,
                               const QString& aktivtSkoleAr) {
    Forhandsvisning ut;
    ut.felt = felt;
    // Nr serves only as a mark here, not as a column number: 1 for the fields a class list fills,
    // 0 for the rest. StartValg then ticks the marked ones.
    for (int n = 1; n <= kAntallFelt; ++n)
        ut.felt[n].Nr = KlasselisteBredde(n) ? 1 : 0;
    const QString klassetekst = celle(celler, 1, 11);
    const qsizetype komma = klassetekst.indexOf(u',');
    QString klasse = klassetekst.mid(komma + 1).trimmed(); // the whole cell without a ","
    if (klasse.isEmpty())
        klasse = felt[3].FastVerdi;
    // "Skole, 8B" gives the class "8B" and the level 8. A name that does not start with digits
    // gives level 1 here, not 10 as in LesTekst.
    bool ok = false;
    int trinn = NavnTilTrinn(klasse).toInt(&ok);
    if (!ok)
        trinn = 1;
    // Added before any pupil is read, so the class is there even when no row is kept.
    ut.klasser.append({0, aktivtSkoleAr, klasse, trinn});
    // The first five rows are the list's heading and the last four its footing.
    const int antall = int(celler.size());
    // Ten rows is the least that holds a pupil: five above, four below and one between, where t
    // runs from 6 to 6.
    if (antall >= 10)
        for (int t = 6; t <= antall - 4; ++t) {
            const QStringList rad = klasselisterad(celler, t, aktivtSkoleAr, klasse, trinn);
            if (UtenNavn(rad))
                ++ut.hoppetOver.utenNavn;
            else
                ut.rader.append(Forhandsrad(rad));
        }
    return ut;
}

// Proposes the fields that the file has and the required ones. Call it with the table from the
// preview, where Nr is set; straight from InitDataArray only the required ones would be ticked.
Valg StartValg(const Felttabell& felt) {
    Valg valg{};
    for (int n = 1; n <= kAntallFelt; ++n)
        valg[n] = felt[n].Nr != 0 || felt[n].Kreves;
    return valg;
}

// A field without a box of its own follows the one it belongs to: the answer for entry 50
// (MobilKode) is the choice made for 51 (Mobil), whatever valg holds at 50.
bool Tatt(const Valg& valg, int felt) {
    return valg[StyrendeFelt(felt)];
}

} // namespace Elevimport
