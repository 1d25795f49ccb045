#include "TestMain.h"

#include "TestIniFile.h"
#include "TestNorDate.h"

SKOLE_TEST_MAIN(TestIniFile, TestNorDate)
