#pragma once
#include <QObject>

class TestSkjemaKit : public QObject {
    Q_OBJECT
private slots:
    void malformFromCode_data();
    void malformFromCode();
    void captionTableApplies();
    void captionTableVariant();
    void norwegianStandardButtons();
    void qtTranslationsInNorwegian();
};
