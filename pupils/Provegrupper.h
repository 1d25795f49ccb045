#pragma once

// The registration page of the tests form: the school's national-test groups of the current
// school year, each made from a test of the directorate's catalogue, with its pupils and its
// responsible teachers.

#include "pupils/FRMVelgProve.h"
#include "pupils/Pasgrupper.h"

#include <QPointer>

class QLabel;
class QPlainTextEdit;

class TSideProvegrupper : public TPasGruppeside {
    Q_OBJECT
public:
    TSideProvegrupper(TPasSidevert& vert, QWidget* side);

    // "Ny": the catalogue dialog (made and downloaded on first use, kept after), then the
    // group list on the group made last.
    void OpprettGruppe() override;

    // The catalogue dialog, once made.
    TFRM_VelgProve* velgProve() const { return m_velgProve; }

    QPlainTextEdit* memGruppeInfo = nullptr;
    QLabel* pnlLasterNed = nullptr;

protected:
    QString gruppeSql(QVariantList& verdier) const override;
    QString elevSql(int gruppe, QVariantList& verdier) const override;
    QString trinnForValg() const override;
    const CaptionTable& tekster() const override;
    void byggDetaljer(QVBoxLayout* detaljer) override;
    void visGruppe() override;

private:
    // Owned by the form's window, kept until the program ends.
    QPointer<TFRM_VelgProve> m_velgProve;
};
