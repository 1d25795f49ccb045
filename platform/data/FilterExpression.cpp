#include "platform/data/FilterExpression.h"

#include "platform/db/DbError.h"

#include <QDate>

#include <optional>

namespace {

using Predicate = Dataset::RowPredicate;

enum class Tok { Name, Text, Number, Op, Open, Close, End };

struct Token {
    Tok kind = Tok::End;
    QString text;
};

[[noreturn]] void feil(const QString& hva) {
    throw DbError(QStringLiteral("Ugyldig filter: %1").arg(hva), DbError::Kind::Validation);
}

bool navnetegn(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

QVector<Token> deleOpp(const QString& s) {
    QVector<Token> ut;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'(' || c == u')') {
            ut.append({c == u'(' ? Tok::Open : Tok::Close, QString(c)});
            ++i;
        } else if (c == u'\'') {
            QString tekst;
            for (++i;; ++i) {
                if (i >= n)
                    feil(QStringLiteral("en tekst mangler avsluttende '."));
                if (s[i] == u'\'') {
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        tekst += u'\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                tekst += s[i];
            }
            ut.append({Tok::Text, tekst});
        } else if (c == u'[') {
            const int slutt = int(s.indexOf(u']', i));
            if (slutt < 0)
                feil(QStringLiteral("et feltnavn mangler avsluttende ]."));
            ut.append({Tok::Name, s.mid(i + 1, slutt - i - 1)});
            i = slutt + 1;
        } else if (c.isDigit() || ((c == u'-' || c == u'.') && i + 1 < n && s[i + 1].isDigit())) {
            int j = i + 1;
            while (j < n && (s[j].isDigit() || s[j] == u'.'))
                ++j;
            ut.append({Tok::Number, s.mid(i, j - i)});
            i = j;
        } else if (navnetegn(c)) {
            int j = i + 1;
            while (j < n && navnetegn(s[j]))
                ++j;
            ut.append({Tok::Name, s.mid(i, j - i)});
            i = j;
        } else if (QStringLiteral("=<>!").contains(c)) {
            const QString to = s.mid(i, 2);
            const bool dobbel = to == u"<>" || to == u"<=" || to == u">=" || to == u"!=";
            if (c == u'!' && !dobbel)
                feil(QStringLiteral("ukjent tegn «!»."));
            ut.append({Tok::Op, dobbel ? to : QString(c)});
            i += dobbel ? 2 : 1;
        } else {
            feil(QStringLiteral("ukjent tegn «%1».").arg(c));
        }
    }
    ut.append({Tok::End, QString()});
    return ut;
}

// The literal on the right of a comparison.
struct Verdi {
    enum { Tekst, Tall, Null } slag = Tekst;
    QString tekst;
    double tall = 0;
};

bool erTall(FieldType t) {
    return t == FieldType::AutoInc || t == FieldType::Integer || t == FieldType::ShortInt ||
           t == FieldType::Double || t == FieldType::Logical;
}

std::optional<QDate> somDato(const QString& tekst) {
    for (const QString& form :
         {QStringLiteral("dd.MM.yyyy"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("d.M.yyyy")}) {
        const QDate d = QDate::fromString(tekst, form);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

// <0, 0, >0; nullopt when the two can't be compared (the row then fails the comparison).
std::optional<int> sammenlign(const QVariant& felt, FieldType type, const Verdi& v) {
    if (v.slag == Verdi::Tall || (erTall(type) && v.slag == Verdi::Tekst)) {
        bool ok = v.slag == Verdi::Tall;
        const double hoyre = ok ? v.tall : v.tekst.toDouble(&ok);
        bool okFelt = false;
        const double venstre = felt.toDouble(&okFelt);
        if (!ok || !okFelt)
            return std::nullopt;
        return venstre < hoyre ? -1 : (venstre > hoyre ? 1 : 0);
    }
    if (type == FieldType::Date) {
        const std::optional<QDate> d = somDato(v.tekst);
        if (!d)
            return std::nullopt;
        const QDate dato = felt.toDate();
        return dato < *d ? -1 : (dato > *d ? 1 : 0);
    }
    return felt.toString().compare(v.tekst);
}

Predicate lagSammenligning(int kolonne, FieldType type, const QString& op, const Verdi& v) {
    auto verdi = [kolonne](const Dataset& ds, int rad) {
        return ds.rawRowValue(rad, ds.fields().at(kolonne).name);
    };
    if (v.slag == Verdi::Null) {
        if (op != u"=" && op != u"<>" && op != u"!=")
            feil(QStringLiteral("null kan bare sammenlignes med = eller <>."));
        const bool lik = op == u"=";
        return [verdi, lik](const Dataset& ds, int rad) { return verdi(ds, rad).isNull() == lik; };
    }
    // 'Ol*' after = or <>: only what comes before the star counts.
    if ((op == u"=" || op == u"<>" || op == u"!=") && v.slag == Verdi::Tekst &&
        v.tekst.endsWith(u'*') && !erTall(type)) {
        const QString start = v.tekst.chopped(1);
        const bool lik = op == u"=";
        return [verdi, start, lik](const Dataset& ds, int rad) {
            const QVariant x = verdi(ds, rad);
            return !x.isNull() && x.toString().startsWith(start) == lik;
        };
    }
    return [verdi, type, op, v](const Dataset& ds, int rad) {
        const QVariant x = verdi(ds, rad);
        if (x.isNull())
            return false;
        const std::optional<int> s = sammenlign(x, type, v);
        if (!s)
            return false;
        if (op == u"=")
            return *s == 0;
        if (op == u"<>" || op == u"!=")
            return *s != 0;
        if (op == u"<")
            return *s < 0;
        if (op == u">")
            return *s > 0;
        if (op == u"<=")
            return *s <= 0;
        return *s >= 0;
    };
}

class Tolker {
public:
    Tolker(const QString& tekst, const Dataset& ds) : m_tok(deleOpp(tekst)), m_ds(ds) {}

    Predicate alt() {
        Predicate p = eller();
        if (m_tok[m_i].kind != Tok::End)
            feil(QStringLiteral("uventet «%1».").arg(m_tok[m_i].text));
        return p;
    }

private:
    bool nokkelord(const char* ord) const {
        const Token& t = m_tok[m_i];
        return t.kind == Tok::Name &&
               t.text.compare(QString::fromUtf8(ord), Qt::CaseInsensitive) == 0;
    }
    bool ta(const char* ord) {
        if (!nokkelord(ord))
            return false;
        ++m_i;
        return true;
    }

    Predicate eller() {
        Predicate p = og();
        while (ta("or")) {
            Predicate q = og();
            p = [p, q](const Dataset& ds, int rad) { return p(ds, rad) || q(ds, rad); };
        }
        return p;
    }
    Predicate og() {
        Predicate p = ikke();
        while (ta("and")) {
            Predicate q = ikke();
            p = [p, q](const Dataset& ds, int rad) { return p(ds, rad) && q(ds, rad); };
        }
        return p;
    }
    Predicate ikke() {
        if (ta("not")) {
            Predicate p = ikke();
            return [p](const Dataset& ds, int rad) { return !p(ds, rad); };
        }
        if (m_tok[m_i].kind == Tok::Open) {
            ++m_i;
            Predicate p = eller();
            if (m_tok[m_i].kind != Tok::Close)
                feil(QStringLiteral("mangler ) ."));
            ++m_i;
            return p;
        }
        return sammenligning();
    }
    Predicate sammenligning() {
        const Token felt = m_tok[m_i];
        if (felt.kind != Tok::Name)
            feil(felt.kind == Tok::End
                     ? QStringLiteral("uttrykket slutter for tidlig.")
                     : QStringLiteral("venter et feltnavn ved «%1».").arg(felt.text));
        const int kolonne = m_ds.fieldIndex(felt.text);
        if (kolonne < 0)
            feil(QStringLiteral("feltet «%1» finnes ikke.").arg(felt.text));
        const FieldType type = m_ds.fields().at(kolonne).type;
        ++m_i;
        if (ta("is")) {
            const bool ikkeNull = ta("not");
            if (!ta("null"))
                feil(QStringLiteral("venter null etter is."));
            return lagSammenligning(kolonne, type,
                                    ikkeNull ? QStringLiteral("<>") : QStringLiteral("="),
                                    Verdi{Verdi::Null, {}, 0});
        }
        if (m_tok[m_i].kind != Tok::Op)
            feil(QStringLiteral("venter en sammenligning etter «%1».").arg(felt.text));
        const QString op = m_tok[m_i++].text;
        return lagSammenligning(kolonne, type, op, verdi());
    }
    Verdi verdi() {
        const Token t = m_tok[m_i++];
        if (t.kind == Tok::Text)
            return {Verdi::Tekst, t.text, 0};
        if (t.kind == Tok::Number) {
            bool ok = false;
            const double tall = t.text.toDouble(&ok);
            if (!ok)
                feil(QStringLiteral("«%1» er ikke et tall.").arg(t.text));
            return {Verdi::Tall, t.text, tall};
        }
        if (t.kind == Tok::Name && t.text.compare(u"null", Qt::CaseInsensitive) == 0)
            return {Verdi::Null, {}, 0};
        feil(t.kind == Tok::End ? QStringLiteral("uttrykket slutter for tidlig.")
                                : QStringLiteral("venter en verdi ved «%1».").arg(t.text));
    }

    QVector<Token> m_tok;
    int m_i = 0;
    const Dataset& m_ds;
};

} // namespace

namespace FilterExpression {

Dataset::RowPredicate parse(const QString& text, const Dataset& dataset) {
    return Tolker(text, dataset).alt();
}

} // namespace FilterExpression
