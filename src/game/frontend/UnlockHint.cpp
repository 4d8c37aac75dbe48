/*
 * Passes the component's text to the engine's notice when asked.
 */
#include "frontend/UnlockHint.h"

#include "hub/Engine.h"
#include "ui/Notice.h"

namespace rb {

void UnlockHint::Explain() { engine().notice().say(text); }

}  // namespace rb
