/*
 * Inserts rows into the notification queue: EnfileiraNotificacao writes the message and returns
 * its id, which AnexaNotificacao then needs for each attachment. Neither function commits, so
 * message and attachments can be stored together in the caller's transaction.
 */
#include "framework/routines/Notificacoes.h"

#include <filesystem>

#include "framework/routines/Sessao.h"
#include "platform/data/Query.h"
#include "platform/files/FileIO.h"

namespace U_KALDO {

std::int64_t EnfileiraNotificacao(const Notificacao& n) {
    // The id is drawn before the insert so that it can be both stored and returned.
    std::int64_t id = ProximoSequencial("KALDO.SQ_NOTIFICACAO");
    data::Query q;
    q.sql = {"INSERT INTO KALDO.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, USUARIO_CRIACAO, TIPO,",
             "       REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, CODIGO_EMPRESA)",
             "VALUES (:id, :processo, TRUNC(SYSDATE), TRIM(USER), 'E', :remetente, :destinatario, :assunto, :mensagem, 0,",
             "        :tabela, :chave, :empresa)"};
    q.paramByName("id").setInteger(id);
    q.paramByName("processo").setValue(n.processo);
    q.paramByName("remetente").setString(n.remetente);
    q.paramByName("destinatario").setString(n.destinatario);
    q.paramByName("assunto").setString(n.assunto);
    // The message is declared as a memo before its text is set, unlike the other text parameters.
    q.paramByName("mensagem").setDataType(data::FieldType::Memo);
    q.paramByName("mensagem").setString(n.mensagem);
    q.paramByName("tabela").setString(n.tabela);
    q.paramByName("chave").setString(n.chave);
    q.paramByName("empresa").setValue(n.empresa);
    q.execSql();
    return id;
}

void AnexaNotificacao(std::int64_t notificacao, const std::string& arquivo) {
    data::Query a;
    // The attachment's own id comes from the sequence inside the statement and is not returned.
    a.sql = {"INSERT INTO KALDO.NOTIFICACAO_ANEXO (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ARQUIVO, NOME_ARQUIVO)",
             "VALUES (KALDO.SQ_NOTIFICACAO_ANEXO.NEXTVAL, :notificacao, :arquivo, :nome)"};
    a.paramByName("notificacao").setInteger(notificacao);
    // The whole file is read into memory here, so later changes to it on disk do not affect the
    // queued attachment.
    a.paramByName("arquivo").setBlob(files::readFile(arquivo));
    // Only the last part of the path is stored, without the directories.
    a.paramByName("nome").setString(std::filesystem::path(arquivo).filename().string());
    a.execSql();
}

} // namespace U_KALDO
