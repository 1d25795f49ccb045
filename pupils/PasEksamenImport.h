#pragma once

// The exams form's import page: downloads the spring period's written-exam results and
// stores them as spring grades of the school's grade-10 pupils, never over a stored grade.

#include "pupils/PasSide.h"

#include <QObject>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TPasEksamenImport : public QObject, public TPasSide {
    Q_OBJECT
public:
    TPasEksamenImport(QWidget* side, TPasSidevert& vert);

    // The page lists nothing of its own.
    void Forbered() override {}

    QPushButton* btnStartImport = nullptr;
    QPlainTextEdit* memoStatus = nullptr;

private:
    void btnStartImportClick();

    TPasSidevert& m_vert;
};
