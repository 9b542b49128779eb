#pragma once
// The recipient's manifestation (MD-e) as the purchase-invoice windows show and send it:
// the events' codes and descriptions, the event type of each choice of the dialog, the
// reading of the package's answer, the received document's colour in the list, and the
// address of the e-document manager.
#include <string>
#include <string_view>

namespace purchases {

// Description of a recorded event: "1"/"CO" "Confirmação da Operação", "2"/"CC" "Ciência
// da Operação", "3"/"DO" "Desconhecimento", "4"/"OR" "Operação não Realizada", "X"
// "Desacordo" and, when asked, "CX" "Cancelamento Desacordo"; "" for any other code.
std::string DescricaoEvento(std::string_view evento, bool comCancelamentoDesacordo);
// The same table as an SQL expression over a column (DECODE), for the lists' queries.
std::string SqlDescricaoEvento(const std::string& coluna, bool comCancelamentoDesacordo);

// The items of the manifestation dialog's event list, in order.
inline constexpr const char* kEventosDialogo[] = {"Conhecimento da Operação", "Confirmação da Operação",
                                                  "Desconhecimento da Operação", "Operação não realizada",
                                                  "Desacordo", "Cancelamento Desacordo"};
// Event type sent for the dialog's item: 0 "2", 1 "1", 2 "3", 3 "4", 4 "1", 5 "2"; "" outside.
std::string TipoEventoManifesto(int itemIndex);
// Whether the justification goes with the event (NF-e: items 2 and 3 only; CT-e: always).
bool EnviaJustificativa(std::string_view especie, int itemIndex);

// What the package's answer for a key says.
enum class RespostaManifesto { Sucesso, JaExecutada, Rejeitada, Excecao, Outra };
RespostaManifesto InterpretaResposta(std::string_view resposta, std::string_view delimitador);

// Colour of a received document in the list ("Pendente", "Manifestado", ...), from its
// MDE, XML, CADASTRADO, EVENTO and CIENCIAOPERACAO_CONFIRMADA; None: black.
enum class LegendaImportacao { Nenhuma, Pendente, Manifestado, ManifestadoConfirmado, ManifestadoDesconhecimento,
                               XmlBaixado };
struct EstadoDocumentoRecebido {
    std::string situacao, mde, xml, cadastrado, evento, ciencia;
};
LegendaImportacao LegendaDocumento(const EstadoDocumentoRecebido& d);
// A document that is not "AUTORIZADA" is drawn struck out.
bool DocumentoRiscado(std::string_view situacao);

// Base address of the e-document manager: a host that begins with "http" (also
// "https") is kept, else "http://" goes before it; ":" and the port follow.
std::string EnderecoManager(std::string_view host, std::string_view porta);

} // namespace purchases
