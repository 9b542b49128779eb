#pragma once
// The e-mail notification queue (KALDO.NOTIFICACAO with its attachments in
// KALDO.NOTIFICACAO_ANEXO), which a sender outside these libraries delivers, and the composer
// "Notificação", in which the user writes one message for several recipient entities. Every
// write of the queue goes through this unit.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

// A template variable ("<EMPRESA_CNPJ>") and its replacement.
struct TTag {
    std::string variavel, valor;
};

// A recipient entity and its tags.
struct TEntidade {
    double idEntidade = 0;
    std::vector<TTag> ListaTags;
    void adicionarTag(const TTag& tag) { ListaTags.push_back(tag); }
    void adicionarTag(const std::string& variavel, const std::string& valor) { ListaTags.push_back({variavel, valor}); }
};

// A file attached for every recipient (idEntidade 0) or for one entity only.
struct TAnexo {
    std::string nomeArquivo, caminhoArquivo, tamanhoArquivo;
    double idEntidade = 0;
};

// One queued message.
struct TNotificacoes {
    std::string chave, tabela, remetente, destinatario, assunto, mensagem;
    std::string nome;   // the recipient's name, for messages
    data::Value codigoEmpresa, idProcesso;
    std::vector<TAnexo> ListaAnexos;
    TEntidade Entidade;
    bool criadaNoDia = false;   // DATA_CRIACAO holds the day only
};

namespace integrations {

// The row of one message as given (tags not replaced), type 'E', not sent; returns its id.
// The caller commits.
std::int64_t InsereNotificacao(const TNotificacoes& n);
// The file's bytes attached to a queued message. The caller commits.
void InsereAnexoNotificacao(std::int64_t idNotificacao, const TAnexo& anexo);
// Queues every message in order, its tags replaced and the attachments that apply to its
// entity with it, each message committed with its attachments. A failure is shown and the
// next message follows; true when the last insertion succeeded.
bool notificar(const std::vector<TNotificacoes>& pListaNotificacoes);

} // namespace integrations

// Every tag's variable replaced in the text by its value, ignoring case.
std::string SubstituiVariavelMensagem(const std::vector<TTag>& ListaTags, const std::string& mensagemOriginal);
// An address the queue accepts.
bool validarEmail(const std::string& email);
// The file's size in bytes, -1 when it cannot be found; and as text ("1,5 Kb").
std::int64_t TamanhoArquivoBytes(const std::string& arquivo);
std::string getTamanhoArquivoFormatado(const std::string& Caminho);

class TF_Notify : public TF_Single_Form5 {
public:
    explicit TF_Notify(ui::Component* owner);

    // Prepares the composer for the process, the table the messages are about and the
    // recipient entities (their ids with their tags); the caller then shows it modally.
    void gerenciarNotificacoes(double idTipoProcesso, const std::string& tabela, const std::vector<TEntidade>& ListaEntidade,
                               double vCodigoEmpresa, bool vExibiListaAnexos);
    bool notificar(const std::vector<TNotificacoes>& pListaNotificacoes) { return integrations::notificar(pListaNotificacoes); }
    bool validarListaDeEmail(const std::vector<TNotificacoes>& pListaNotificacoes);
    std::vector<TNotificacoes> alimentarListaNotificacoes();
    void alimentarGridDestinatario(const std::vector<TEntidade>& ListaEntidade);
    bool adicionarAnexo(const TAnexo& anexo, double idEntidade);
    void removerAnexo(const std::string& arquivo);
    const std::vector<TAnexo>& anexos() const { return listaAnexos; }

    ui::ComboBox* cmbRemetente;
    ui::Edit* edtAssunto;
    ui::Button *btnLocalizarAssunto, *btnEmailDestinatario, *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao;
    ui::Memo* meMensagens;
    data::MemTable* qryDestinatario;
    data::DataSource* dsDestinatario;
    ui::Grid* grdDestinatario;
    ui::Panel* pnlAnexo;
    data::MemTable* tbAnexos;
    ui::Grid* lvAnexos;
    ui::Button *btnAnexarArquivo, *btnRemoverAnexo, *btnEnviar;
    data::Query* qryRemetente;

    void btnLocalizarAssuntoClick();
    void btnEmailDestinatarioClick();
    void b_SelecionarTodosClick() { marca([](int) { return 1; }); }
    void b_DesmarcarTodosClick() { marca([](int) { return 0; }); }
    void b_InverterSelecaoClick() { marca([](int v) { return v == 1 ? 0 : 1; }); }
    void btnAnexarArquivoClick();
    void btnRemoverAnexoClick();
    void lvAnexosDblClick();
    void btnEnviarClick();

private:
    void FormShow();
    void listaAnexos_();
    void marca(int (*novo)(int));
    void registrarEmailsEntidade(const std::vector<TNotificacoes>& lista);
    bool existeDestinatarioSelecionado();
    std::string tipoEmailProcesso() const;

    double idProcesso = 0, codigoEmpresa = 0;
    std::string vTabela;
    std::vector<TAnexo> listaAnexos;
    std::vector<TEntidade> ListaEntidades;
};
