#pragma once
#include <functional>
#include <string>
// The e-document part of the demo: a stand-in e-document manager on a free loopback port,
// the company's manager settings pointing at it, and the clerk's steps that hand a billed
// load list over to the console and send its NF-e there.
#include <memory>
#include <vector>

#include "edoc/testing/ManagerStandin.h"
#include "host/Conferencia.h"
#include "host/DemoPrevias.h"
#include "host/EnderecoDemo.h"
#include "integrations/testing/CadastroStandin.h"
#include "integrations/testing/MonitoramentoViagemStandin.h"
#include "integrations/testing/RavexStandin.h"
#include "integrations/testing/SafeTraceStandin.h"
#include "platform/net/testing/SmtpStandin.h"
#include "platform/data/Connection.h"
#include "platform/ui/Form.h"

namespace host {

// Starts the stand-in manager at the address the company's e-document parameters name (another
// host's on this machine serves it while that one runs; see EnderecoDemo), and writes its
// address and login there only when they name none yet (or one of no use on this machine): the
// rows every workstation reads stay as they are. Its password is the parameters' own, or for a
// first one the installation setting (made up once).
std::unique_ptr<edoc::testing::ManagerStandin> iniciaManagerDemo(data::Connection& c, EnderecosDemo& enderecos);
// A manager keeps what it authorised: the stand-in learns the company's authorised CT-e and
// MDF-e the database holds (of earlier runs, or of another workstation's stand-in that served the
// shared address until it ended), whose DACTE and DAMDFE the console previews.
void conheceAutorizados(data::Connection& c, edoc::testing::ManagerStandin& manager);

// The documents the stand-in manager received in this run (NF-e, CT-e, MDF-e...), each as its
// kind and key and the TX2 text sent, into `<pasta>/edocumentos-recebidos.txt`.
void gravaDocumentosRecebidos(const edoc::testing::ManagerStandin& manager, const std::string& pasta);

// A stand-in mail server on a free loopback port that the manager sends its e-mails to.
std::unique_ptr<net::testing::SmtpStandin> iniciaEmailDemo(edoc::testing::ManagerStandin& manager);

// The manager's taxpayer-registry query answers every client firm of the demo as enabled,
// and the demo's sales category asks for the check before billing and expedition.
std::unique_ptr<integrations::testing::CadastroStandin> iniciaCadastroDemo(data::Connection& c,
                                                                           edoc::testing::ManagerStandin& manager);
// The delivery-monitoring and traceability services on free loopback ports, company 1
// set up to use them, the demo carrier monitored and the demo client taking part in
// traceability: the console sends the trip and the boxes of an authorised load list.
struct IntegracoesDemo {
    integrations::testing::RavexStandin monitoramento;
    integrations::testing::SafeTraceStandin rastreabilidade;
    std::unique_ptr<integrations::testing::PathFindStandin> pathfind;
};
// Their addresses as for the manager: the company is set up only when it names none of them yet.
std::unique_ptr<IntegracoesDemo> iniciaIntegracoesDemo(data::Connection& c, EnderecosDemo& enderecos);
void relataIntegracoesDemo(const IntegracoesDemo& i);
// Trip monitoring at PathFind for the company (its API on a stand-in, the load list's orders on
// a route); `encerra` sets the company back to delivery monitoring. Both commit what they set.
void iniciaPathFindDemo(data::Connection& c, IntegracoesDemo& i, long long romaneio);
void encerraPathFindDemo(data::Connection& c);
// On the billing window: ticks the authorised load list and presses "Monitoramento".
void abreMonitoramentoDemo(ui::Form& faturamento, long long romaneio);
// On the trip-monitoring window: "Envia".
void enviaMonitoramentoDemo(ui::Form& janela);

// One line per e-mail received: its recipients and attached files.
void relataEmailsDemo(const net::testing::SmtpStandin& smtp);

// On the billing window: ticks the load list on the "Faturamento" tab and presses "eDoc".
void enviaRomaneioAoEdoc(ui::Form& faturamento, long long romaneio);
// The demo company's load lists but `romaneio` with notes a host left in processing (it ended
// while it sent them, their access keys given), in order: of today's billing (`hoje`), or of
// other days.
std::vector<long long> romaneiosEmProcessamento(data::Connection& c, long long romaneio, bool hoje = true);
// Before the demo sends `romaneio`: every other load list of the demo company with notes left in
// processing on today's billing is handed to the console ("eDoc" with their rows ticked on the
// "Faturamento" tab), where those notes are ticked alone and settled with "Resolve", which asks
// the manager what it holds of them; the lists are unticked after. Those of other days (which
// the console takes on their own billing day) are named on the terminal.
// `console` queues the console's steps ahead of those queued already. With `conferencia`,
// another session then reads none of them in processing. False when a list is not on the tab.
bool resolvePendentesDemo(ui::Form& faturamento, data::Connection& c, long long romaneio,
                          const std::function<void(std::function<void(ui::Form&)>)>& console,
                          Conferencia* conferencia = nullptr);
// On the console: asks the manager's status, selects every note and presses "Envia"; then
// e-mails the notes to their clients ("Reenvia Email"), prints them ("Imprime") and, with
// `previas`, previews their DANFE.
void enviaNotasNoConsole(ui::Form& console, PreviasDemo* previas = nullptr);
// On the console, with the authorised load lists handed over again: their notes are selected
// and their trips go to the delivery-monitoring service ("Monitoramento", confirmed).
void monitoraViagemNoConsole(ui::Form& console);
inline constexpr const char* kConfirmaMonitoramento = "Confirma o envio do XML Viagem para Monitoramento?";
// On the billing window's "MDFe" tab: the load list listed without MDF-e ("Sem MDFe", picture
// `foto("mdfe-1-sem-mdfe")`), its MDF-e generated ("Gerar MDFe", "mdfe-2-aberto"), handed to the
// console ("eDoc", where it is sent and authorised) and listed again with its new state
// ("mdfe-3-emitido"). False when the list is not on the tab. With `conferencia`, another session
// reads the MDF-e generated, then authorised, and no step leaves a transaction open.
bool enviaMDFeDoRomaneio(ui::Form& faturamento, long long romaneio,
                         const std::function<void(const std::string&)>& foto = {}, Conferencia* conferencia = nullptr);
// On the console: asks the manager's status, selects every document of its tab and presses "Envia".
void enviaDocumentosNoConsole(ui::Form& console);
// The demo load list whose trip has a CT-e waiting to be sent.
inline constexpr long long kRomaneioCTeDemo = 1005;
// On the console opened on a load list: brings its trip's tab ("Viagem") forward and sends its CT-e.
void enviaCTeDaViagemNoConsole(ui::Form& console);

} // namespace host
