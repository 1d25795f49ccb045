#pragma once

// The registration page of the exams form: the school's written exam groups for grade 10 in
// the current school year, each with a subject code and a test variant from the directorate's
// exam plan for the spring period, its candidates and its technically responsible staff. The
// plan is downloaded on request and cached in table Pas2def; the last download of the period
// is the one in force.

#include "pupils/Pasgrupper.h"

class QComboBox;
class QLabel;

// One exam of the plan.
struct Eksamensplanrad {
    QString Fagkode; // at most 12 characters
    QString Variant; // at most 6 characters
};

// The exams of a cached plan answer, ordered by subject code; an answer without the plan's
// elements gives none.
QVector<Eksamensplanrad> LesEksamensplan(const QByteArray& xml);
// The spring exam period of a school year: "V-2025" for "2024-2025".
QString Eksamensperiode(const QString& skoleAr);

class TSideEksamensgrupper : public TPasGruppeside {
    Q_OBJECT
public:
    TSideEksamensgrupper(TPasSidevert& vert, QWidget* side);

    // "Last ned definisjoner": asks the exam service for the period's plan and caches the
    // answer as it came; then the page is shown anew.
    void btnHentPas2DefClick();
    // Reads the period's cached plan: the status label, the subject codes, and whether the
    // group list and details can be used.
    void OppdaterProvedefinisjoner();
    // "Ny": a group "<Ny>" of the period, without subject code.
    void OpprettGruppe() override;
    // A subject code is chosen: the group takes it and loses its variant.
    void cbFagClick();
    // A variant is chosen: the group takes it.
    void cbVariantClick();

    const QVector<Eksamensplanrad>& eksamensplan() const { return m_plan; }

    QLabel* lblStatusPas2Def = nullptr;
    QPushButton* btnHentPas2Def = nullptr;
    QComboBox* cbFag = nullptr;
    QComboBox* cbVariant = nullptr;

protected:
    QString gruppeSql(QVariantList& verdier) const override;
    QString elevSql(int gruppe, QVariantList& verdier) const override;
    QStringList ekstraElevkolonner() const override;
    QString trinnForValg() const override;
    const CaptionTable& tekster() const override;
    void byggOverGrupper(QVBoxLayout* over) override;
    void byggDetaljer(QVBoxLayout* detaljer) override;
    void byggLererside(QVBoxLayout* lerere) override;
    QString kodefelt() const override { return QStringLiteral("FagKode"); }
    void forberedFoer() override { OppdaterProvedefinisjoner(); }
    void visGruppe() override;

private:
    void fyllCbVariant();

    QVector<Eksamensplanrad> m_plan;
};
