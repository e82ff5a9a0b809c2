#pragma once

namespace norva::host {

// What loading the library builds (the application object when the process has none, the
// load-time objects, the short date format) and what unloading takes down.
void loadLibrary() noexcept;
void unloadLibrary() noexcept;

}  // namespace norva::host
