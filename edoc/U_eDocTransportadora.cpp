// E-mails queued for the notification sender: the carrier's e-mail of a sent load list,
// from the carrier's text template, and the client's expedition file with its attachment.
#include <cctype>

#include "edoc/U_eDoc.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "integrations/U_Notify.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;

namespace {

// Every occurrence of the tag, whatever its letter case.
std::string substituiTag(std::string texto, const std::string& tag, const std::string& valor) {
    // Lowering works byte by byte, so the lowered copy keeps the length of the text and an offset
    // found in one holds in the other. The cast to unsigned char is needed because std::tolower is
    // undefined for negative char values, which accented letters can produce.
    auto baixa = [](std::string s) {
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::string t = baixa(tag);
    size_t p = 0;
    // The text is lowered again on each pass because the replacement has just changed it.
    while ((p = baixa(texto).find(t, p)) != std::string::npos) {
        texto.replace(p, tag.size(), valor);
        // Steps past the inserted value, so a value that itself holds the tag is not replaced
        // again and the loop ends. A tag found at offset 7 and replaced by 123 makes the search
        // resume at 10.
        p += valor.size();
    }
    return texto;
}

// A null becomes an empty string in the message, not a zero.
std::string numero(const Value& v) { return v.isNull() ? std::string() : rtl::floatToStr(data::valueAsFloat(v)); }

} // namespace

// Key 15 of CLAUSULA_IN carries the selection: rows of query with SITUACAO A put their invoice ids
// there, and the list query below reads them back in its subselect. The cursor of query is moved
// and stays on its last row.
void TF_eDoc::EnviarEmailTransportadora(data::Query& query) {
    U_KALDO::LimpaClausulaIn(15);
    if (query.isEmpty()) return;
    for (query.first(); !query.eof(); query.next())
        if (query.fieldByName("SITUACAO").asString() == "A") U_KALDO::InsereClausulaIn(15, query.fieldValue("ID_NOTA_FISCAL"));
    // The last row supplies the company and the notification key for all messages of this call,
    // whatever its own SITUACAO is.
    query.last();
    Value empresa = query.fieldValue("CODIGO_EMPRESA");
    std::string chaveNotificacao = query.fieldByName("ID_NOTA_FISCAL").asString();

    // The ids in key 15 only choose the load lists, so other invoices of a chosen load list come
    // back too. A null ENVIAR_EMAIL_TRANSPORTADORA counts as 0 and leaves the carrier out. The
    // sort by load list matters: the loop below forms its groups by comparing neighbouring rows.
    auto lista = U_KALDO::detail::abre(
        {"SELECT NS.SEQUENCIAL_ROMANEIO, T.SEQUENCIAL_TRANSPORTADORA, T.ID_AUTO_TEXTO, T.RAZAO_SOCIAL, R.PLACA_VEICULO,",
         "       T.ID_ENTIDADE, NS.SEQUENCIAL_PEDIDO, NS.NOTA_SAIDA, NS.DATA_EMISSAO, NF.CHAVE_ACESSO, NS.PESO_BRUTO,",
         "       NS.VALOR_TOTAL, E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA",
         "  FROM KALDO_MAT.NOTA_SAIDA NS",
         "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL",
         "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO",
         "  JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA",
         "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = NS.CODIGO_EMPRESA",
         " WHERE NS.SEQUENCIAL_ROMANEIO IN (SELECT N2.SEQUENCIAL_ROMANEIO FROM KALDO_MAT.NOTA_SAIDA N2",
         "                                   WHERE N2.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 15))",
         "   AND NVL(T.ENVIAR_EMAIL_TRANSPORTADORA, 0) = 1",
         " ORDER BY NS.SEQUENCIAL_ROMANEIO DESC, NS.NOTA_SAIDA"});
    if (lista->isEmpty()) return;
    exibirLog("Enviando e-mail para Transportadora ...");
    data::Query& l = *lista;
    l.first();
    while (!l.eof()) {
        // A group: one load list, at most ten invoices.
        Value romaneio = l.fieldValue("SEQUENCIAL_ROMANEIO");
        std::string transportadora = l.fieldByName("SEQUENCIAL_TRANSPORTADORA").asString();
        auto modelo = U_KALDO::detail::abre(
            {"SELECT ASSUNTO, MENSAGEM, ID_PROCESSO_NOTIFICACAO FROM KALDO.AUTO_TEXTO WHERE ID_AUTO_TEXTO = :id"},
            {{"id", l.fieldValue("ID_AUTO_TEXTO")}});
        // A carrier without a non-blank address gives no row here, even though the company exists,
        // so an empty result means there is no recipient.
        auto destinos = U_KALDO::detail::abre(
            {"SELECT TRIM(EE.EMAIL) DESTINO, E.MAIL_FATURAMENTO_SAIDA REMETENTE, E.RAZAO_SOCIAL",
             "  FROM KALDO_VEN.ENTIDADE_EMAIL EE, KALDO_FIS.EMPRESA E",
             " WHERE EE.ID_ENTIDADE = :entidade AND E.CODIGO_EMPRESA = :empresa AND TRIM(EE.EMAIL) IS NOT NULL"},
            {{"entidade", l.fieldValue("ID_ENTIDADE")}, {"empresa", empresa}});
        // Reads the current row of l, so it has to run before the inner loop moves the cursor to
        // another invoice or load list.
        auto etiquetas = [&](std::string t) {
            t = substituiTag(t, "<placa_veiculo>", l.fieldByName("PLACA_VEICULO").asString());
            t = substituiTag(t, "<sequencial_romaneio>", numero(romaneio));
            t = substituiTag(t, "<razao_social_empresa>", l.fieldByName("RAZAO_SOCIAL_EMPRESA").asString());
            return substituiTag(t, "<razao_social_transportadora>", l.fieldByName("RAZAO_SOCIAL").asString());
        };
        std::string assunto = modelo->isEmpty() ? std::string() : etiquetas(modelo->fieldByName("ASSUNTO").asString());
        std::string corpo = modelo->isEmpty() ? std::string() : etiquetas(modelo->fieldByName("MENSAGEM").asString());
        std::string notas;
        int contadas = 0;
        // Leaves the cursor on the first row it did not use, where the outer loop starts the next
        // message. A load list of 23 invoices gives messages with 10, 10 and 3 of them.
        while (!l.eof() && data::valueAsString(l.fieldValue("SEQUENCIAL_ROMANEIO")) == data::valueAsString(romaneio) &&
               contadas < 10) {
            notas += "     Pedido: " + numero(l.fieldValue("SEQUENCIAL_PEDIDO")) + "\r\n" +
                     "     Nota: " + numero(l.fieldValue("NOTA_SAIDA")) + "\r\n" +
                     "     Data: " + rtl::formatDateTime("dd/mm/yyyy", l.fieldByName("DATA_EMISSAO").asDateTime()) + "\r\n" +
                     "     Chave de Acesso: " + l.fieldByName("CHAVE_ACESSO").asString() + "\r\n" +
                     "     Peso Bruto: " + numero(l.fieldValue("PESO_BRUTO")) + " Kg \r\n" +
                     "     Valor Total: R$ " + numero(l.fieldValue("VALOR_TOTAL")) + "\r\n\r\n";
            ++contadas;
            l.next();
        }
        // Reaching ten does not prove that more follow. With exactly ten invoices the cursor is at
        // the end or on another load list, and no continuation mark is added.
        if (contadas == 10 && !l.eof() &&
            data::valueAsString(l.fieldValue("SEQUENCIAL_ROMANEIO")) == data::valueAsString(romaneio))
            notas += "CONTINUE...";
        // The invoice list is known only now, so this tag is filled apart from the others, and in
        // the body only.
        corpo = substituiTag(corpo, "<lista_dados_notas>", notas);
        // A missing template or recipient is logged and costs just this group: its rows are
        // already consumed, so the outer loop carries on with the next one.
        if (modelo->isEmpty()) {
            exibirLog("Texto de E-mail da Transportadora (" + transportadora + ") não configurado!");
        } else if (destinos->isEmpty()) {
            exibirLog("Nenhum e-mail da Transportadora (" + transportadora + ") configurado!");
        } else {
            bool algum = false;
            for (destinos->first(); !destinos->eof(); destinos->next()) {
                // Each recipient has its own try, so a failed insert does not keep the remaining
                // addresses from being queued. The success line below needs at least one insert
                // that worked.
                try {
                    TNotificacoes n;
                    n.idProcesso = modelo->fieldValue("ID_PROCESSO_NOTIFICACAO");
                    n.remetente = destinos->fieldByName("REMETENTE").asString();
                    n.destinatario = destinos->fieldByName("DESTINO").asString();
                    n.assunto = assunto;
                    n.mensagem = corpo;
                    n.chave = chaveNotificacao;
                    n.codigoEmpresa = empresa;
                    n.tabela = "KALDO_NFE.NOTA_FISCAL";
                    n.criadaNoDia = true;
                    integrations::InsereNotificacao(n);
                    algum = true;
                } catch (const std::exception&) {
                    exibirLog("Erro ao enviar email. Verifique os dados do Remetente e/ou Destinatário");
                }
            }
            if (algum)
                exibirLog("E-mail do Romaneio (" + numero(romaneio) + ") enviado para Transportadora (" + transportadora +
                          ").");
        }
    }
    exibirLog("Envio de email para Transportadora finalizado.");
}

void TF_eDoc::notificarArquivoExpedicao(const std::string& arquivo, const std::string& destinatario, double codigo_empresa,
                                        const std::string& chave) {
    // The left join keeps the template row even when process 7 does not exist; the sender is then
    // null, while an inner join would make the template itself look unconfigured.
    auto modelo = U_KALDO::detail::abre(
        {"SELECT A.MENSAGEM, A.ASSUNTO, PN.REMETENTE_DEFAULT, A.ID_PROCESSO_NOTIFICACAO",
         "  FROM KALDO_VEN.PARAMETROS P",
         "  JOIN KALDO.AUTO_TEXTO A ON A.ID_AUTO_TEXTO = P.ID_AUTO_TEXTO_EXPED_FAT_EMAIL",
         "  LEFT JOIN KALDO.PROCESSO_NOTIFICACAO PN ON PN.ID_PROCESSO_NOTIFICACAO = 7",
         " WHERE P.CODIGO_EMPRESA = :empresa"},
        {{"empresa", Value(codigo_empresa)}});
    vExisteAutoTexto = !modelo->isEmpty();
    if (!vExisteAutoTexto) {
        exibirLog("Não foi possível enviar o arquivo da Expedição por E-mail, porque o Auto Texto não foi configurado! Por "
                  "favor, verifique os Parâmetros Comerciais, aba Faturamento / Arquivo Expedição!",
                  ui::clRed);
        return;
    }
    // The order number comes from the row Q_Romaneio is on at this moment. If that query is closed
    // or empty, the tag is replaced by nothing.
    std::string pedido = Q_Romaneio->active() && !Q_Romaneio->isEmpty() ? Q_Romaneio->fieldByName("NUMERO_PEDIDO").asString()
                                                                        : std::string();
    TNotificacoes n;
    n.idProcesso = Value(7);
    n.remetente = modelo->fieldByName("REMETENTE_DEFAULT").asString();
    n.destinatario = destinatario;
    n.assunto = substituiTag(modelo->fieldByName("ASSUNTO").asString(), "<NUMERO_PEDIDO>", pedido);
    n.mensagem = substituiTag(modelo->fieldByName("MENSAGEM").asString(), "<NUMERO_PEDIDO>", pedido);
    n.chave = chave;
    n.codigoEmpresa = Value(codigo_empresa);
    n.tabela = "KALDO_NFE.NOTA_FISCAL";
    // The notification and its file go together or not at all.
    data::Database& db = data::Database::byName("Data_Base");
    try {
        if (!db.inTransaction()) db.startTransaction();
        TAnexo anexo;
        anexo.caminhoArquivo = arquivo;
        // The notification is inserted first because its result links the attachment to it.
        integrations::InsereAnexoNotificacao(integrations::InsereNotificacao(n), anexo);
        db.commit();
    } catch (const std::exception& e) {
        // The check covers a failure of startTransaction itself, when there is nothing to roll
        // back. The error is logged and not passed on, so the caller sees no exception.
        if (db.inTransaction()) db.rollback();
        exibirLog("ocorreu um erro e não foi possível gerar na Notificação o Layout da Expedição Verifique: " +
                      std::string(e.what()),
                  ui::clRed);
    }
}
