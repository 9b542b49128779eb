#pragma once
// What both libraries do when the host loads them and when it hands them its connection.
namespace deliverables {

// Start-up: the search dialogs, then the error dialog and the data module.
void Inicializa();
// Real windows unless the host already drives the window model itself.
void GaranteDriverJanelas();
// The windows' driver made by GaranteDriverJanelas goes (LibExit).
void LiberaDriverJanelas();

} // namespace deliverables
