// A libFuzzer program for one reader of Lesere.h; SKOLE_FUZZ_MAAL names it.

#include "Lesere.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::SKOLE_FUZZ_MAAL(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
