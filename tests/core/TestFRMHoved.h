#pragma once
#include "core/shared/Skjema.h"
#include <QObject>
#include <QWidget>

class TestFRMHoved : public QObject {
    Q_OBJECT
private slots:
    void visning_data();
    void visning();
    void rettigheter_data();
    void rettigheter();
    void velgerRekkefolge();
    void eksport_data();
    void eksport();
    void dokking();
    void startsideLenker_data();
    void startsideLenker();
    void skolebytte_data();
    void skolebytte();
    void terminbytte();
    void skrivebeskyttet();
    void menyDialoger();
    void hjelpOgPassord();
    void gridValg();
};

// Stands in for the school base data: its show handler decides read-only the way that form
// does and switches through the shared procedure; its hook applies the form's list.
class TestGrunnlagsdata : public QWidget, public TSkjema {
    Q_OBJECT
public:
    TestGrunnlagsdata();
    void FormShow() override;
    void SettLesemodus(bool skrivebeskyttet) override;
    void SettSprak(Malform) override {}
};
