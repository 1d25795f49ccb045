#pragma once
#include <QObject>

// The grid's own menus, filter bar and hints in the written form of the form it stands in.
class TestGridTekster : public QObject {
    Q_OBJECT
private slots:
    void ownTextsFollowTheForm_data();
    void ownTextsFollowTheForm();
};
