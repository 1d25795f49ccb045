#pragma once

// The two files for the county admission office. Each form writes its whole file while it is
// created, tells the user where it went and holds no report; the printouts dialog frees it.
// A folder that cannot be written throws std::runtime_error (the dialog shows it); a failed
// run never leaves a half-written file behind.

#include "reports/Utvalg.h"

#include <QObject>
#include <QString>

class QWidget;

// The grade file: every level-10 pupil marked for the office, with course, absence, order and
// conduct, remarks, attachment and grades of the current term.
class TRapp_013 : public QObject {
    Q_OBJECT
public:
    TRapp_013(QWidget* eier, const Utvalg& utvalg);
    // The file written, empty when the VIGO id was refused.
    QString fil() const { return m_fil; }

private:
    QString m_fil;
};

// The leaving-pupils file: one line per level-10 pupil who has not left.
class TRapp_022 : public QObject {
    Q_OBJECT
public:
    TRapp_022(QWidget* eier, const Utvalg& utvalg);
    QString fil() const { return m_fil; }

private:
    QString m_fil;
};
