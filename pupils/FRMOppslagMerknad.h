#pragma once

// The remark-code pick list: the diploma remark codes of the data module's remark list, from
// which the pupil-remark dialog takes one. Opened through VisOppslagMerknad; created on first
// use and kept until the program ends. Its modal result is the chosen remark's id, or -1.

#include "platform/ui/Malform.h"

#include <QDialog>
#include <QPointer>
#include <optional>

class GridView;
class QPushButton;

class TFRM_OppslagMerknad : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_OppslagMerknad(QWidget* parent = nullptr);

    // Bokmål only.
    void SettSprak(Malform malform);

    // Creates the list on first use and shows it modally; returns its modal result.
    static int Vis();
    // The same, returning the chosen remark's id, or nothing.
    static std::optional<int> Velg();

    GridView* dbgOppslagMerknad = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnAvbryt = nullptr;

public slots:
    // The focused row's id (-1 when the list is empty).
    void btnOkClick();
    void btnAvbrytClick();

protected:
    void reject() override;

private:
    void byggSkjema();
};

extern QPointer<TFRM_OppslagMerknad> FRM_OppslagMerknad;
