/*
 * Opens the given address in a new browser tab through JavaScript.
 */
#include "web/WebLinks.h"

#include <emscripten.h>

namespace rb {

void WebLinks::open(const std::string& address) {
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
}

}  // namespace rb
