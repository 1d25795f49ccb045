#pragma once

#include <QObject>

// Every window keeps room for its whole title as the window manager shows it, and every
// drop-down list for its widest entry, within the screen.
class TestHelvisning : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void tittelenVisesHel_data();
    void tittelenVisesHel();
    void nedtrekkslistenVisesHel_data();
    void nedtrekkslistenVisesHel();
};
