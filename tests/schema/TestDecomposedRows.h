#pragma once
#include <QObject>

// A row an older client stored with its letters decomposed ("a" and a ring above) is saved and
// deleted as the user saw it, in every table of the school database a form or a checked write
// may change: no refusal as if another user had changed it, and what is written is composed.
class TestDecomposedRows : public QObject {
    Q_OBJECT
private slots:
    void savedAndDeletedAsSeen_data();
    void savedAndDeletedAsSeen();
};
