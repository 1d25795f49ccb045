#pragma once
#include <QObject>

class TestHjelp : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void topicOfControl_data();
    void topicOfControl();
    void f1OpensTopicOfFocusedControl();
    void contentsTree_data();
    void contentsTree();
    void menuKeepsLastTopic();
    void search_data();
    void search();
    void startHelpWrittenWhileReadOnly_data();
    void startHelpWrittenWhileReadOnly();
    void shippedTopicsFormOneTree();
    void webAddresses_data();
    void webAddresses();
    void addressSettings();
    void aboutWindow_data();
    void aboutWindow();
};
