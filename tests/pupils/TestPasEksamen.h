/*
 * Declares a Qt Test class of private slots in pairs: Qt Test runs each _data slot first, then its
 * partner once per row.
 */
#pragma once
#include <QObject>

class TestPasEksamen : public QObject {
    Q_OBJECT
private slots:
    void sjekk_data();
    void sjekk();
    void eksport_data();
    void eksport();
    void avvist_data();
    void avvist();
    void statusoppdatering_data();
    void statusoppdatering();
    void import_data();
    void import();
    void importFeilerHelt_data();
    void importFeilerHelt();
    void uleseligSvar_data();
    void uleseligSvar();
    void sider_data();
    void sider();
};
