#pragma once

// Page 8 of the settings dialog: the titles the school gives the free fields of pupils, staff
// and classes (columns of the school's Skole row).

#include "admin/oppsett/Side.h"
#include "platform/data/Dataset.h"

class DbEdit;

class TSideFrifelt : public TOppsettSide {
    Q_OBJECT
public:
    explicit TSideFrifelt(QWidget* eier);

    void Last() override { SettFrifelt(); }
    void SjekkLagring() override;
    void SettSprak(Malform malform) override;

    // Opens the titles of the current school, again only when the school changed.
    void SettFrifelt();

    // The title edits by their field name (ElevFriTekst1Tittel, ...).
    DbEdit* felt(const QString& navn) const;

    Dataset sqlOppsettFrifelt{QStringLiteral("sqlOppsettFrifelt")};

private:
    QWidget* lagGruppe(const char* navn, const char* tabell, int antTekst, int antJaNei);
};
