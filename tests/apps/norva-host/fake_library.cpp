// A library that has only one of the three entry points a host looks for.
#include "norva/host_api.h"

extern "C" NORVA_EXPORT void NORVA_CALL DBSync(uint32_t, NorvaDbHandle*, uint32_t) {}
