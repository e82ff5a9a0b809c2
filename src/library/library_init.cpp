// The library's load and unload hooks. This unit is linked after every static layer and the
// loader runs a library's initialisers in link order, so the load finds the namespace-scope
// objects of all other units initialised.
#include "library/library_init.h"

namespace {

__attribute__((constructor)) void onLoad() {
    norva::host::loadLibrary();
}

__attribute__((destructor)) void onUnload() {
    norva::host::unloadLibrary();
}

}  // namespace

// Referenced from the link command (--undefined) so that this unit is always linked in.
extern "C" const int norva_desossa_init_anchor = 0;
