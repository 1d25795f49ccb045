#include "TestMain.h"

#include "TestProgram.h"
#include "TestStartOppsett.h"
#include "TestUDataDef.h"

SKOLE_TEST_MAIN(TestStartOppsett, TestUDataDef, TestProgram)
