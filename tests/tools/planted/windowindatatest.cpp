// A test of the data layer that includes a window's header: it is built as the tests under
// tests/data are, whose include root has no windows folder, so the build stops here.
#include "datatest.h"
#include "windows/flights/vexawindow.h"
