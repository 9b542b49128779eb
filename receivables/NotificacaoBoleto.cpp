// The e-mail of a boleto queued for the client's financial addresses, with the PDF attached
// and the company's text template; sending is left to the notification service.
#include <filesystem>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "integrations/U_Notify.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "receivables/U_EdocImpressaoBoleto.h"

using data::Value;

namespace {

// Shown once in a window's life: the console notice of a missing sender or recipient.
bool AvisoNotificacaoExibido = false;

// A null column becomes empty text, so tags and message fields get a blank instead of a failed
// conversion.
std::string texto(const data::Dataset& q, const char* campo) {
    const auto& f = q.fieldByName(campo);
    return f.isNull() ? std::string() : f.asString();
}

} // namespace

// The flag belongs to the whole file, not to one object, so it silences the notice for every
// TF_eDocImpressaoBoleto until this call clears it.
void reiniciaAvisoNotificacaoBoleto() { AvisoNotificacaoExibido = false; }

// Only addresses of type 'FI' count, joined with ";" in the order of their ids. An entity without
// one yields empty text, which GerarNotificacaoEnvioBoleto takes as a missing recipient.
std::string TF_eDocImpressaoBoleto::EmailsFinanceirosEntidade(const Value& entidade) {
    auto q = U_KALDO::detail::abre({"SELECT E.CODIGO_ENTIDADE, E.NOME, EM.EMAIL, EM.TIPO_MAIL",
                                    "  FROM KALDO_VEN.ENTIDADE E",
                                    "  JOIN KALDO_VEN.ENTIDADE_EMAIL EM ON EM.ID_ENTIDADE = E.ID_ENTIDADE",
                                    " WHERE E.ID_ENTIDADE = :id_entidade AND EM.TIPO_MAIL = 'FI'",
                                    " ORDER BY EM.ID_ENTIDADE_EMAIL"},
                                   {{"id_entidade", entidade}});
    std::string r;
    for (q->first(); !q->eof(); q->next()) {
        if (!r.empty()) r += ";";
        r += texto(*q, "EMAIL");
    }
    return r;
}

// True also covers the cases with nothing to send: Enviar off, the company's switch off, or a
// notice already given. False comes from the notification service's own result or from the
// missing-address notice at the end, so a caller can't read true as proof that a message was
// queued.
bool TF_eDocImpressaoBoleto::GerarNotificacaoEnvioBoleto(double SequencialTitulo, const std::string& Caminho,
                                                         bool Enviar) {
    if (!Enviar) return true;
    const Value titulo(SequencialTitulo);
    // The switch is tested alone first, so a company that doesn't send boletos by e-mail leaves
    // silently, before the larger query and its warning.
    if (U_KALDO::detail::valor({"SELECT 1 FROM KALDO_FIN.TITULO_RECEBER TR",
                                "  JOIN KALDO_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = TR.CODIGO_EMPRESA",
                                " WHERE TR.SEQUENCIAL_TITULO_RECEBER = :TITULO AND P.ENVIAR_EMAIL_BOLETO = 1"},
                               {{"TITULO", titulo}})
            .isNull())
        return true;
    // The text template, its process and the outgoing invoice are left joins: a title without them
    // still gives a row, with those columns null. A missing process thus shows up later as an
    // empty sender. Client and company are inner joins, so without either there is no row at all.
    auto d = U_KALDO::detail::abre(
        {"SELECT P.ENVIAR_EMAIL_BOLETO, P.ID_AUTO_TEXTO, ATXT.ASSUNTO, ATXT.MENSAGEM, PN.REMETENTE_DEFAULT,",
         "       CL.ID_ENTIDADE, CL.RAZAO_SOCIAL, CL.CGC CLIENTE_CNPJ, ATXT.ID_PROCESSO_NOTIFICACAO, TR.CODIGO_EMPRESA,",
         "       TR.SEQUENCIAL_TITULO_RECEBER, E.CGC EMPRESA_CNPJ, E.RAZAO_SOCIAL EMPRESA_RAZAO_SOCIAL,",
         "       E.ENDERECO EMPRESA_ENDERECO, E.CEP EMPRESA_CEP, E.UF EMPRESA_UF, E.CIDADE EMPRESA_CIDADE,",
         "       NS.NOTA_SAIDA, TR.DATA_VENCIMENTO",
         "  FROM KALDO_FIN.TITULO_RECEBER TR",
         "  JOIN KALDO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = TR.CODIGO_CLIENTE",
         "  JOIN KALDO_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = TR.CODIGO_EMPRESA AND P.ENVIAR_EMAIL_BOLETO = 1",
         "  LEFT JOIN KALDO.AUTO_TEXTO ATXT ON ATXT.ID_AUTO_TEXTO = P.ID_AUTO_TEXTO",
         "  LEFT JOIN KALDO.PROCESSO_NOTIFICACAO PN ON PN.ID_PROCESSO_NOTIFICACAO = ATXT.ID_PROCESSO_NOTIFICACAO",
         "  LEFT JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER",
         "  LEFT JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA",
         "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = TR.CODIGO_EMPRESA",
         " WHERE TR.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER"},
        {{"SEQUENCIAL_TITULO_RECEBER", titulo}});
    if (d->isEmpty()) {
        // The warning takes the channel that suits the run: the console when there is one, an
        // exception that interrupts the caller when printing from the title window, otherwise a
        // dialog. The console and the dialog let the caller go on with true.
        const std::string t = "Esta empresa não está com parâmetros de Notificação configurados.";
        if (ConsoleEdocBoleto) ConsoleEdocBoleto->exibirLogBoleto(t, true);
        else if (ImpressaoBoletoPelaTelaTituloReceber) throw rtl::Exception("ATENÇÃO! " + t);
        else ui::messageDlg("ATENÇÃO! " + t, ui::MsgType::Warning, ui::Buttons_OK);
        return true;
    }
    // A title related to several invoices gives several rows; the message is built from the first
    // alone.
    d->first();
    const std::string destinatarios = EmailsFinanceirosEntidade(d->fieldValue("ID_ENTIDADE"));
    TNotificacoes n;
    // The title's number as text, paired with the table name set in tabela below.
    n.chave = rtl::floatToStr(SequencialTitulo);
    n.remetente = texto(*d, "REMETENTE_DEFAULT");
    n.destinatario = destinatarios;
    n.assunto = texto(*d, "ASSUNTO");
    n.mensagem = texto(*d, "MENSAGEM");
    n.nome = texto(*d, "RAZAO_SOCIAL");
    n.codigoEmpresa = d->fieldValue("CODIGO_EMPRESA");
    n.idProcesso = d->fieldValue("ID_PROCESSO_NOTIFICACAO");
    // Each tag is the column's alias between angle brackets, so a name added here must also be an
    // alias in the query above. The client's name is added apart because its column lacks the
    // CLIENTE_ prefix.
    for (const char* c : {"EMPRESA_CNPJ", "EMPRESA_RAZAO_SOCIAL", "EMPRESA_ENDERECO", "EMPRESA_CEP", "EMPRESA_UF",
                          "EMPRESA_CIDADE", "CLIENTE_CNPJ"})
        n.Entidade.adicionarTag("<" + std::string(c) + ">", texto(*d, c));
    n.Entidade.adicionarTag("<CLIENTE_RAZAO_SOCIAL>", texto(*d, "RAZAO_SOCIAL"));
    // These tags get empty text: the message concerns a single title, and no lists, totals or
    // credit limits are computed here.
    for (const char* c : {"<CLIENTE_LISTA_ATRASADOS>", "<CLIENTE_TOTAL_ATRASADOS>", "<CLIENTE_LISTA_VENCER>",
                          "<CLIENTE_TOTAL_VENCER>", "<CLIENTE_LISTA_ABERTOS>", "<CLIENTE_TOTAL_ABERTOS>",
                          "<CLIENTE_LIMITE_CREDITO>", "<CLIENTE_SALDO_LIMITE_CREDITO>"})
        n.Entidade.adicionarTag(c, "");
    // A null due date gives a blank tag instead of a formatted zero date.
    n.Entidade.adicionarTag("<TITULO_DATA_VENCIMENTO>", d->fieldByName("DATA_VENCIMENTO").isNull()
                                                        ? std::string()
                                                        : rtl::dateToStr(d->fieldByName("DATA_VENCIMENTO").asDateTime()));
    n.Entidade.adicionarTag("<TITULO_NUMERO_NOTA>", texto(*d, "NOTA_SAIDA"));
    n.tabela = "KALDO_FIN.TITULO_RECEBER";
    n.Entidade.idEntidade = d->fieldByName("ID_ENTIDADE").asFloat();
    // The caller's path wins; carregarBoleto supplies the file only when none was given. If that
    // is empty too, the message goes on with neither an attachment nor the attachment-list tag.
    const std::string arquivo = Caminho.empty() ? carregarBoleto(SequencialTitulo) : Caminho;
    if (!arquivo.empty()) {
        const std::string nome = std::filesystem::path(arquivo).filename().string();
        n.ListaAnexos.push_back({nome, arquivo, getTamanhoArquivoFormatado(arquivo), 0});
        n.Entidade.adicionarTag("<LISTA_ANEXO>", nome);
    }

    // Both addresses are required, and text made only of spaces counts as missing.
    if (!rtl::trim(destinatarios).empty() && !rtl::trim(n.remetente).empty()) return integrations::notificar({n});
    // Without a console nothing is shown and the flag stays unset, so a later run with a console
    // can still give the notice.
    if (AvisoNotificacaoExibido || !ConsoleEdocBoleto) return true;
    // Read only to name the invoice in the notice. If no row meets both status conditions, number
    // and series stay blank and the notice is still given.
    auto nfe = U_KALDO::detail::abre(
        {"SELECT NF.NUMERO_DOCUMENTO, NF.SERIE FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R",
         "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA AND NS.SITUACAO = 'I'",
         "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL AND NF.SITUACAO = 'A'",
         " WHERE R.SEQUENCIAL_TITULO_RECEBER = :TITULO"},
        {{"TITULO", titulo}});
    const std::string numero = nfe->isEmpty() ? std::string() : texto(*nfe, "NUMERO_DOCUMENTO");
    const std::string serie = nfe->isEmpty() ? std::string() : texto(*nfe, "SERIE");
    // The two tests are independent: a title lacking both sender and recipient gets both lines
    // before the flag is set.
    if (rtl::trim(n.remetente).empty())
        ConsoleEdocBoleto->exibirLogBoleto("É necessário informar o email do remetente(Processo Notificação 1) para a NFe " +
                                               numero + " série " + serie,
                                           true);
    if (rtl::trim(destinatarios).empty())
        ConsoleEdocBoleto->exibirLogBoleto("É necessário informar o email do destinatário(Grupo Financeiro dos emails da "
                                           "Entidade) para a NFe " +
                                               numero + " série " + serie,
                                           true);
    // Set after both lines, so later titles with the same lack return true without repeating them.
    AvisoNotificacaoExibido = true;
    return false;
}
