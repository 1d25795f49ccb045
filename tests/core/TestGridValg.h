#pragma once
#include <QObject>

class TestGridValg : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void focusPicksTheGrid();
    void menuHasEveryEntry();
    void togglesActOnTheActiveGrid();
    void columnChooserAtTheGridsTop();
    void copyAll();
    void exports_data();
    void exports();
    void cancelledOrFailedExport();
    void norwegianSortingSetting();
};
