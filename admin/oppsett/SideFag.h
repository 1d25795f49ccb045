#pragma once

// Page 2 of the settings dialog: which subjects of the current school year show in the program
// for the current school, one visibility row (FagVis) per subject with the tick "Vis".

#include "admin/oppsett/Side.h"
#include "platform/data/Dataset.h"
#include "pupils/Karakterkobling.h"

class GridView;

class TSideFag : public TOppsettSide, public TKarakterKobling {
    Q_OBJECT
public:
    explicit TSideFag(QWidget* eier);
    ~TSideFag() override;

    void Last() override { SettFag(); }
    void Vis() override;
    void SjekkLagring() override;
    void SettSprak(Malform malform) override;
    // The grade book reads the ticks saved.
    void PostFagVis() override { SjekkLagring(); }

    // The school's visibility rows of the subjects valid in the current school year, with each
    // subject's national code where its final-assessment field has exactly one.
    void SettFag();

    GridView* DBG_FaglisteView = nullptr;
    Dataset sqlFagVis{QStringLiteral("sqlFagVis")};
    Dataset sqlFagkoder{QStringLiteral("sqlFagkoder")};
};
