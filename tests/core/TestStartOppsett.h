#pragma once
#include <QObject>

class TestStartOppsett : public QObject {
    Q_OBJECT
private slots:
    void settings_data();
    void settings();
    void writesFoldersBack();
    void rememberedSchool_data();
    void rememberedSchool();
    void unreadableFileCountsAsEmpty_data();
    void unreadableFileCountsAsEmpty();
    void builtInDefaultsAreSettings();
    void sameValuesWhateverTheFileForm_data();
    void sameValuesWhateverTheFileForm();
    void nulNeverReachesAPath();
    void oversizedFileRefused();
    void readOncePerStart();
    void waitHeldToItsRange_data();
    void waitHeldToItsRange();
};
