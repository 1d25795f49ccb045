#include "reports/Utvalg.h"

#include "platform/text/NorDate.h"

#include <QRegularExpression>

#include <algorithm>

struct UtvalgData {
    QString side;
    QString skoleAr;
    QString termin;
    Malform malform = Malform::Bokmal;
    QHash<QString, Utvalg::Verdi> verdier;
};

namespace {

QString artnavn(Utvalg::Art art) {
    switch (art) {
    case Utvalg::Art::Valg:
        return QStringLiteral("valgboks");
    case Utvalg::Art::Avkrysning:
        return QStringLiteral("avkrysningsboks");
    case Utvalg::Art::Tekst:
        return QStringLiteral("tekstfelt");
    case Utvalg::Art::Tall:
        return QStringLiteral("tallfelt");
    case Utvalg::Art::Oppslag:
        return QStringLiteral("oppslagsboks");
    case Utvalg::Art::Liste:
        return QStringLiteral("liste");
    }
    return {};
}

QString verditekst(const Utvalg::Verdi& v) {
    switch (v.art) {
    case Utvalg::Art::Valg:
        return QStringLiteral("%1 [%2] %3").arg(v.tekst).arg(v.indeks).arg(v.data.toString());
    case Utvalg::Art::Avkrysning:
        return v.avkrysset ? QStringLiteral("ja") : QStringLiteral("nei");
    case Utvalg::Art::Tekst:
        return v.tekst;
    case Utvalg::Art::Tall:
        return QString::number(v.tall);
    case Utvalg::Art::Oppslag:
        return QStringLiteral("%1 [%2]").arg(v.tekst, v.data.toString());
    case Utvalg::Art::Liste: {
        QStringList deler;
        for (int i = 0; i < v.tekster.size(); ++i)
            deler << QStringLiteral("%1 [%2]").arg(v.tekster[i], v.ider.value(i).toString());
        return deler.join(QStringLiteral("; "));
    }
    }
    return {};
}

} // namespace

// ---- Building --------------------------------------------------------------------------------

Utvalg::Bygger::Bygger(const QString& side, const QString& skoleAr, const QString& termin,
                       Malform malform)
    : m_data(std::make_shared<UtvalgData>()) {
    m_data->side = side;
    m_data->skoleAr = skoleAr;
    m_data->termin = termin;
    m_data->malform = malform;
}

Utvalg::Bygger& Utvalg::Bygger::legg(const QString& navn, Verdi verdi) {
    if (navn.isEmpty())
        throw UtvalgFeil("Et utvalg uten navn kan ikke legges i utvalget.");
    m_data->verdier.insert(navn, std::move(verdi));
    return *this;
}

Utvalg::Bygger& Utvalg::Bygger::valg(const QString& navn, int indeks, const QString& tekst,
                                     const QVariant& data) {
    return legg(navn, {.art = Art::Valg, .tekst = tekst, .data = data, .indeks = indeks});
}

Utvalg::Bygger& Utvalg::Bygger::avkrysning(const QString& navn, bool avkrysset) {
    return legg(navn, {.art = Art::Avkrysning, .avkrysset = avkrysset});
}

Utvalg::Bygger& Utvalg::Bygger::tekst(const QString& navn, const QString& tekst) {
    return legg(navn, {.art = Art::Tekst, .tekst = tekst});
}

Utvalg::Bygger& Utvalg::Bygger::tall(const QString& navn, int tall) {
    return legg(navn, {.art = Art::Tall, .tall = tall});
}

Utvalg::Bygger& Utvalg::Bygger::oppslag(const QString& navn, const QVariant& nokkel,
                                        const QString& tekst) {
    return legg(navn, {.art = Art::Oppslag, .tekst = tekst, .data = nokkel});
}

Utvalg::Bygger& Utvalg::Bygger::liste(const QString& navn, const QVariantList& ider,
                                      const QStringList& tekster) {
    return legg(navn, {.art = Art::Liste, .ider = ider, .tekster = tekster});
}

Utvalg Utvalg::Bygger::bygg() const {
    Utvalg u;
    // A copy, so that the builder can go on without touching a snapshot handed out.
    u.m_data = std::make_shared<const UtvalgData>(*m_data);
    return u;
}

// ---- Asking ----------------------------------------------------------------------------------

Utvalg::Utvalg() : m_data(std::make_shared<const UtvalgData>()) {}

QString Utvalg::side() const {
    return m_data->side;
}

QString Utvalg::skoleAr() const {
    return m_data->skoleAr;
}

QString Utvalg::termin() const {
    return m_data->termin;
}

Malform Utvalg::malform() const {
    return m_data->malform;
}

bool Utvalg::har(const QString& navn) const {
    return m_data->verdier.contains(navn);
}

QStringList Utvalg::navn() const {
    QStringList ut = m_data->verdier.keys();
    std::sort(ut.begin(), ut.end());
    return ut;
}

const Utvalg::Verdi& Utvalg::finn(const QString& navn, std::initializer_list<Art> arter) const {
    const auto v = m_data->verdier.constFind(navn);
    if (v == m_data->verdier.constEnd()) {
        throw UtvalgFeil(
            QStringLiteral("Utvalgssiden %1 har ikke noe utvalg som heter %2.")
                .arg(m_data->side.isEmpty() ? QStringLiteral("(ingen)") : m_data->side, navn)
                .toStdString());
    }
    if (std::find(arter.begin(), arter.end(), v->art) == arter.end()) {
        throw UtvalgFeil(QStringLiteral("Utvalget %1 er en %2 og kan ikke leses slik.")
                             .arg(navn, artnavn(v->art))
                             .toStdString());
    }
    return *v;
}

int Utvalg::id(const QString& navn) const {
    const Verdi& v = finn(navn, {Art::Valg});
    if (v.indeks < 0)
        return 0;
    const int id = v.data.toInt();
    return id < 1 ? 0 : id;
}

std::optional<int> Utvalg::trinn(const QString& navn) const {
    const Verdi& v = finn(navn, {Art::Valg});
    bool ok = false;
    const int trinn = v.tekst.trimmed().toInt(&ok);
    return ok ? std::optional<int>(trinn) : std::nullopt;
}

int Utvalg::sortering(const QString& navn) const {
    return std::max(0, finn(navn, {Art::Valg}).indeks);
}

QString Utvalg::tekst(const QString& navn) const {
    return finn(navn, {Art::Valg, Art::Tekst, Art::Oppslag}).tekst;
}

QDate Utvalg::dato(const QString& navn) const {
    const QString tekst = finn(navn, {Art::Tekst}).tekst.trimmed();
    const QDate hel = parseNorwegianDate(tekst);
    if (hel.isValid() || tekst.isEmpty())
        return hel;
    // "Sted, dd.mm.yyyy": the date is the last word.
    static const QRegularExpression skille(QStringLiteral("[\\s,]+"));
    const QStringList ord = tekst.split(skille, Qt::SkipEmptyParts);
    return ord.isEmpty() ? QDate() : parseNorwegianDate(ord.last());
}

bool Utvalg::avkrysset(const QString& navn) const {
    return finn(navn, {Art::Avkrysning}).avkrysset;
}

QVariant Utvalg::nokkel(const QString& navn, const QString& avkrysning) const {
    const Verdi& v = finn(navn, {Art::Oppslag});
    if (!avkrysning.isEmpty() && !avkrysset(avkrysning))
        return {};
    return v.data;
}

int Utvalg::tall(const QString& navn) const {
    return finn(navn, {Art::Tall}).tall;
}

QVariantList Utvalg::ider(const QString& navn) const {
    return finn(navn, {Art::Liste}).ider;
}

QStringList Utvalg::valgte(const QString& navn) const {
    return finn(navn, {Art::Liste}).tekster;
}

QString Utvalg::dump() const {
    QStringList linjer{QStringLiteral("side=") + m_data->side,
                       QStringLiteral("skoleår=") + m_data->skoleAr,
                       QStringLiteral("termin=") + m_data->termin,
                       QStringLiteral("målform=") + malformKode(m_data->malform)};
    for (const QString& n : navn())
        linjer << n + u'=' + verditekst(m_data->verdier.value(n));
    return linjer.join(u'\n') + u'\n';
}
