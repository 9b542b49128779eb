#pragma once
// The DACTE of the demo's CT-e: its conference DACTE before it goes to the manager, and the
// authorised DACTE that the manager hands back once it was sent.
#include <string>

#include "host/DemoPrevias.h"
#include "platform/ui/Form.h"

namespace host {

// On the console opened on a load list: brings its trip's tab forward, previews the CT-e's
// conference DACTE (the page viewer that opens is photographed), sends the CT-e and previews
// it again: the manager's DACTE that opens then is kept by `previas`.
void enviaCTeComDacteNoConsole(ui::Form& console, PreviasDemo& previas);
// On the page viewer: its pages drawn, as going to the page number does.
void desenhaVisualizacao(ui::Form& visualizador);

} // namespace host
