#pragma once
// Key lists (KALDO.CLAUSULA_IN), the audit log and user preferences of U_KALDO.
#include <concepts>
#include <string>
#include <vector>

#include "platform/data/Value.h"

namespace ui {
class Control;
}

namespace U_KALDO {

// Key lists: rows of the session's table, written in the session's transaction and
// never committed here.
void LimpaClausulaIn(int chave);
// Numbers go to NUMERO, dates to DATA, texts to CARACTER; any other type raises
// "Tipo de dado inválido!" before anything is written.
void InsereClausulaIn(int chave, const data::Value& valor);
// Each of the values, in order (a list's keys at once).
void InsereClausulaIn(int chave, const std::vector<data::Value>& valores);
template <class T>
    requires std::same_as<T, bool>
void InsereClausulaIn(int chave, T) = delete;   // a boolean is not a list member

// The flag that list windows set when they are created; the audit log waits for it.
void MarcaJanelaListaCriada();
bool JanelaListaCriada();
void LimpaJanelaListaCriada();   // tests only: the library never clears it

// One audit row (user, server time, window, action, text) when auditing is on
// ("ativa_log_auditoria" = 0), the user is not KALDO and a list window was created.
// Inside an open transaction the row joins it; otherwise it is committed at once, with
// whatever else the session had pending.
// A failing insert is swallowed.
void Registra_Log_Kaldo(const std::string& log, const std::string& acao, const std::string& janela);

// Checked state of the check boxes inside the container (at any depth), per database
// user and window name, as INI text in KALDO.PREFERENCIA_USUARIO. Nothing is committed.
void GravaPreferenciaUsuario(const std::string& janela, ui::Control& grupo);
// Restores them; boxes without a saved boolean keep their state.
void CarregaPreferenciaUsuario(const std::string& janela, ui::Control& grupo);

} // namespace U_KALDO
