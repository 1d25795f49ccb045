/*
 * Declares a Qt Test class whose private slots the test runner calls in declaration order. A slot
 * ending in _data fills the table for the test of the same name, which then runs once for each
 * row; initTestCase runs before them.
 */
#pragma once
#include <QObject>

class TestFRMSystem : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sider();
    void sprak_data();
    void sprak();
    void orvys_data();
    void orvys();
    void varighetNullstilles();
    void vigoId_data();
    void vigoId();
    void kortnavnEtterEndre();
    void tastaturFlytterFokus();
    void skolelisten_data();
    void skolelisten();
    void ulagretEndringSkrivesVedAvslutning_data();
    void ulagretEndringSkrivesVedAvslutning();
    void avvistRadHolderSkjemaetApent_data();
    void avvistRadHolderSkjemaetApent();
    void omdoptSkoleVisesIHovedvinduet();
    void skolesidenViserLagretSkole_data();
    void skolesidenViserLagretSkole();
    void rettigheter_data();
    void rettigheter();
    void oppdatering_data();
    void oppdatering();
};
