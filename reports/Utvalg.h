#pragma once

// The selection a report runs with: an immutable snapshot that the printouts dialog takes of the
// chosen report's selection page just before the report form is made. The report asks it by the
// controls' component names and never sees a widget.
//
// Asking for a name the page does not offer, or asking a control for what it cannot hold (a
// check box for an id, say), throws UtvalgFeil: a misspelt name is a programming error that
// must fail loudly, not read as "no choice".

#include "platform/ui/Malform.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>
#include <stdexcept>

class UtvalgFeil : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Utvalg {
public:
    // What kind of control a name stands for.
    enum class Art { Valg, Avkrysning, Tekst, Tall, Oppslag, Liste };

    struct Verdi {
        Art art = Art::Tekst;
        QString tekst{}; // shown text (combo, lookup, edit)
        QVariant data{}; // combo item data, lookup key; null when none
        int indeks = -1; // combo item index
        bool avkrysset = false;
        int tall = 0;
        QVariantList ider{};   // list: ids of the selected items
        QStringList tekster{}; // list: texts of the selected items
    };

    // The dialog (and tests) build a snapshot with this; once built it never changes.
    class Bygger {
    public:
        Bygger(const QString& side, const QString& skoleAr, const QString& termin, Malform malform);
        Bygger& valg(const QString& navn, int indeks, const QString& tekst, const QVariant& data);
        Bygger& avkrysning(const QString& navn, bool avkrysset);
        Bygger& tekst(const QString& navn, const QString& tekst);
        Bygger& tall(const QString& navn, int tall);
        Bygger& oppslag(const QString& navn, const QVariant& nokkel, const QString& tekst);
        Bygger& liste(const QString& navn, const QVariantList& ider, const QStringList& tekster);
        Utvalg bygg() const;

    private:
        Bygger& legg(const QString& navn, Verdi verdi);
        std::shared_ptr<struct UtvalgData> m_data;
    };

    // An empty snapshot: no page, nothing offered (for reports run without the dialog).
    Utvalg();

    QString side() const;    // the selection page's name
    QString skoleAr() const; // the school year, "2026-2027"
    QString termin() const;  // "H" or "V"
    Malform malform() const; // the user's written form

    bool har(const QString& navn) const;
    QStringList navn() const; // every name offered, sorted

    // A picker combo: the chosen item's id; 0 for "<Alle>", none or any id below 1.
    int id(const QString& navn) const;
    // A level combo: the level when its text is a number, else none (every level).
    std::optional<int> trinn(const QString& navn) const;
    // A combo's item index (a sort combo: 0 "Navn", 1 "Nr", 2 "Postnr"); 0 when none.
    int sortering(const QString& navn) const;
    // The text of a combo, lookup box or edit (line or memo).
    QString tekst(const QString& navn) const;
    // An edit read as a Norwegian date; null when it holds none.
    QDate dato(const QString& navn) const;
    // A check box or radio button.
    bool avkrysset(const QString& navn) const;
    // A lookup box's key; with a check box named, only while that box is ticked. Null when none.
    QVariant nokkel(const QString& navn, const QString& avkrysning = QString()) const;
    // A numeric edit.
    int tall(const QString& navn) const;
    // A list's selected items: their ids and texts, in list order.
    QVariantList ider(const QString& navn) const;
    QStringList valgte(const QString& navn) const;

    // One line per name, sorted: "navn=verdi", stable for reference files.
    QString dump() const;

private:
    const Verdi& finn(const QString& navn, std::initializer_list<Art> arter) const;
    std::shared_ptr<const struct UtvalgData> m_data;
};
