/*
 * Shows the Quit button only where the host can quit, and forwards its press as a request.
 */
#include "frontend/QuitControls.h"

#include "hub/Engine.h"

namespace rb {

void QuitControls::start() { QuitButton->setActive(engine().input().hostCanQuit()); }

void QuitControls::Quit() { engine().input().requestQuit(); }

}  // namespace rb
