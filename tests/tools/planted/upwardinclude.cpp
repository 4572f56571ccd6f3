// A data-layer source that reaches up to the windows: its library's include root has no windows
// folder, so the build stops here.
#include <windows/general/appservices.h>
