#include "pupils/Elevkortkobling.h"

namespace {
TElevkortVert* g_vert = nullptr;
}

void SettElevkortVert(TElevkortVert* vert) {
    g_vert = vert;
}

TElevkortVert* ElevkortVert() {
    return g_vert;
}
