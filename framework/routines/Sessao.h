#pragma once
// Session values, lookups and yes/no checks of the routine unit U_KALDO. Each routine
// creates its own query on "Data_Base" and keeps no state; database errors reach the
// caller unless a routine says otherwise.
//
// Table, column and sequence names and the extra condition of RetornaCampo and
// RetornaRegistro are written into the statement: callers pass program constants
// there, never text typed by a user. Every value is a bound parameter.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/data/Value.h"
#include "platform/rtl/DateTime.h"

namespace U_KALDO {

// Values of the session ------------------------------------------------------------

// The column of KALDO.CONFIG_KALDO's first row; null when the table has no row.
data::Value ConfigValue(const std::string& coluna);
// Those columns of the first row read in one statement, in the order given; nulls when the
// table has no row.
std::vector<data::Value> ConfigValues(const std::vector<std::string>& colunas);
// KALDO.PKG_KALDO.Get_Empresa, as an integer (null when not set).
data::Value CurrentCompany();
rtl::DateTime ServerDateTime();
std::string UsuarioAtual();
std::int64_t CodigoUsuario();
// The plant's zone, whose calendar the records keep: the installation's setting FusoHorario
// (BRENVO_FUSO_HORARIO), else the zone of the company's state `ufEmpresa`, else "" (the
// workstation's own). A setting that names no zone of the zone database is refused.
std::string FusoDaPlanta(const std::string& ufEmpresa);
// Sets the plant's zone of the session's company (KALDO.PKG_KALDO.GET_EMPRESA, else company 1)
// as the zone the system's clock keeps (rtl::setWorkstationZone; none found: the zone it keeps
// stays) and returns the zone kept ("" the process's own).
std::string AjustaFusoDaPlanta(data::Connection& c);
// The upper-case smallest NAME of KALDO.PARAMETERS.
std::string NomeInstalacao();
// The client machine of a terminal session ("ClientName"), else this computer's name.
std::string NomeEstacao();

// Lookups -------------------------------------------------------------------------

// First column of "SELECT campo FROM tabela WHERE campoChave = :1 [AND (condicao)]",
// the key bound as text; null when no row.
data::Value RetornaCampo(const std::string& tabela, const std::string& campo, const std::string& campoChave,
                         const std::string& condicao, const data::Value& chave);
// The same row with a column list, the key bound with its own type: one in-out
// parameter per column holding its value as text ("" for null); nullptr when no row.
std::unique_ptr<data::QueryParams> RetornaRegistro(const std::string& tabela, const std::string& campos,
                                                   const std::string& campoChave, const std::string& condicao,
                                                   const data::Value& chave);
// Next value of the sequence (name trimmed); "Sequence X não existe!" on any failure.
std::int64_t ProximoSequencial(const std::string& sequence);
// Enables the ERP's role KALDO_USER on a session, with the installation's role password.
void HabilitaPapel(data::Database& db);
// "<Todas>" for codes <= 0, else the upper-case company name ("" when none).
std::string RazaoSocialEmpresa(std::int64_t empresa);
// The current company's logo (image bytes); nothing when missing or on any failure.
std::optional<data::Blob> LogotipoEmpresa();
std::string RamoAtividadeEmpresa(std::int64_t empresa);
// ATIVA of the entity, 0 when no row or null.
int EntidadeAtiva(std::int64_t idEntidade);
// KALDO.PKG_ERRO.MENSAGEM_PKG of the text; the text itself when that is blank.
std::string MensagemErroPkg(const std::string& texto);
int VerificaLiberacaoVencimento(const std::string& numeroTitulo, const std::string& usuarioLiberacao,
                                rtl::DateTime vencimento, std::int64_t fornecedor, std::int64_t empresa);
std::string FormataNumeroTituloReceber(const std::string& numeroTitulo, const std::string& separador,
                                       const std::string& formato, int parcela, std::int64_t empresa);

// Yes/no checks -------------------------------------------------------------------

bool CNPJValido(const std::string& cnpj);
bool IntegracaoApiConfigurada(const std::string& api, const std::string& recurso);
// Category 0 is always active; an inactive or missing category shows its message.
bool CategoriaPedidoAtiva(std::int64_t categoria);
bool VerificaPermissao(const std::string& acao, const std::string& janela);
// Returns when the user may issue CT-e; otherwise shows the refusal and raises rtl::Abort.
void VerificaPermissaoCTe();

// Conditional values --------------------------------------------------------------

data::Value IIf(const data::Value& condicao, const data::Value& verdadeiro, const data::Value& falso);
data::Value Nvl(const data::Value& valor, const data::Value& padrao);

} // namespace U_KALDO
