// The console's insurance endorsement of CT-e: the run after every CT-e send, resolve and
// cancellation (and from the "Averbar Seguro" buttons), the result of each CT-e written to
// its insurance and to the MDF-e that carry it, and the cancelled CT-e whose endorsement
// cancellation is still pending.
#include "edoc/U_AverbacaoSeguro.h"
#include "edoc/U_eDoc.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;

void TF_eDoc::criaAverbacaoCTe() {
    Q_CtePendenteAverbacaoSeguro = create<data::Query>("Q_CtePendenteAverbacaoSeguro");
    Q_CtePendenteAverbacaoSeguro->sql = {
        "SELECT C.ID_CTE",
        "  FROM KALDO_FIS.CTE C",
        "  JOIN KALDO_FIS.CTE_SEGURO CS ON CS.ID_CTE_SEGURO = (SELECT MIN(S2.ID_CTE_SEGURO) FROM KALDO_FIS.CTE_SEGURO S2",
        "                                                       WHERE S2.ID_CTE = C.ID_CTE)",
        "  JOIN KALDO_FIS.SEGURADORA S ON S.ID_SEGURADORA = CS.ID_SEGURADORA",
        " WHERE C.SITUACAO = 'C'",
        "   AND CS.RESPONSAVEL_SEGURO = 4",
        "   AND CS.SITUACAO_AVERBACAO = 'P'",
        "   AND CS.XML_RETORNO_AVERBACAO IS NOT NULL",
        "   AND S.BO_ENVIAR_AVERBACAO_PENDENTE = 1",
        "   AND ABS(TRUNC(SYSDATE) - TRUNC(C.DATA_EMISSAO)) <= S.NUMERO_DIA_ENVIO"};
    Q_insereAverbacao = create<data::Query>("Q_insereAverbacao");
    Q_insereAverbacao->sql = {"BEGIN",
                              "  INSERT INTO KALDO_FIS.MDFE_SEGURO_AVERBACAO (ID_MDFE_SEGURO_AVERBACAO, ID_MDFE_SEGURO,",
                              "                                               NUMERO_AVERBACAO)",
                              "  VALUES (KALDO_FIS.SQ_MDFE_SEGURO_AVERBACAO.NEXTVAL, :id_mdfe_seguro, :numero_averbacao);",
                              "  COMMIT;",
                              "END;"};
    Q_ExcluiAverbacao = create<data::Query>("Q_ExcluiAverbacao");
    Q_ExcluiAverbacao->sql = {"BEGIN",
                              "  DELETE FROM KALDO_FIS.MDFE_SEGURO_AVERBACAO",
                              "   WHERE ID_MDFE_SEGURO_AVERBACAO = :id_mdfe_seguro_averbacao;",
                              "  COMMIT;",
                              "END;"};
    for (auto [nome, aba] : {std::pair{"btnAverbarSeguro", TabSheetCTe}, std::pair{"btnAverbarSeguroManual", TabSheetViagem}}) {
        auto* b = create<ui::Button>(nome, aba, "Averbar Seguro");
        b->setAlign(ui::Align::Bottom);
        b->onClick = [this] { btnAverbarSeguroClick(); };
        (aba == TabSheetCTe ? btnAverbarSeguro : btnAverbarSeguroManual) = b;
    }
}

void TF_eDoc::btnAverbarSeguroClick() {
    if (FSemControle) {
        ui::messageDlg("Atenção! \"Não poder ser efetuada a Averbação do Documento Fiscal\"! Processo sem Controle.",
                       ui::MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    try {
        RichProgresso->clear();
        exibirLog("Iniciando processo de Averbação Seguro CTe...");
        averbarSeguroCTe(*selecionarCTe());
    } catch (const std::exception&) {
    }
}

// The follow-ups of a CT-e send, resolve or cancellation: the endorsement run.
void TF_eDoc::concluirOperacaoCTe(data::Query& selecao) { averbarSeguroCTe(selecao); }

void TF_eDoc::averbarSeguroCTe(data::Query& selecao) {
    // The caller's selection: the pending endorsements reuse the selection query.
    std::vector<Value> selecionados;
    for (selecao.first(); !selecao.eof(); selecao.next()) selecionados.push_back(selecao.fieldValue("ID_CTE"));
    auto restauraSelecao = [&] {
        U_KALDO::LimpaClausulaIn(1);
        for (const Value& id : selecionados) U_KALDO::InsereClausulaIn(1, id);
        Q_CTeSelecionado->close();
        Q_CTeSelecionado->open();
        atualizarSelecaoCTe(*Q_CTeSelecionado);
    };
    try {
        if (!selecionados.empty()) consultarStatusServicoCTe();
        processarAverbacaoCTe(selecao);
        processarAverbacaoCTe(*selecionarCTeAverbacaoPendente());
        restauraSelecao();
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        restauraSelecao();
        exibirLog(e.what(), ui::clRed);
    }
}

void TF_eDoc::processarAverbacaoCTe(data::Query& ctes) {
    for (ctes.first(); !ctes.eof(); ctes.next()) {
        bool cancelamento = ctes.fieldByName("SITUACAO").asString() == "C";
        const std::string rotulo = cancelamento ? "Cancelamento Averbação" : "Averbado";
        double id = ctes.fieldByName("ID_CTE").asFloat();
        edoc::TXMLAverbacao r;
        edoc::AverbarCTe(cancelamento ? 1 : 0, r, id);
        switch (r.tipoRetorno) {
        case edoc::trAverbado:
        case edoc::trTeste:
            exibirLog("", ui::clGreen);
            exibirLog("Averbação Seguro. CTe " + r.NumDoc + " " +
                          (r.tipoRetorno == edoc::trTeste ? std::string("Averbado") : rotulo) +
                          " com Sucesso! Protocolo Averbação: " + r.ProtocoloAverbacao,
                      ui::clGreen);
            gravarRetornoAverbacao(r, cancelamento, id);
            break;
        case edoc::trErroAverbacao:
            exibirLog("", ui::clRed);
            if (r.CodigoErro == "001") {
                // Already endorsed at the insurer: logged, the insurance left as it is.
                exibirLog("Averbação Seguro. CTe " + r.NumDoc + ". Erro: " + r.CodigoErro + " | " + r.DescCompletaErro,
                          ui::clRed);
                break;
            }
            exibirLog("Averbação Seguro. CTe " + ctes.fieldByName("NUMERO_DOCUMENTO").asString() + ". Erro: " + r.CodigoErro +
                          " | " + r.DescCompletaErro,
                      ui::clRed);
            gravarRetornoAverbacao(r, cancelamento, id);
            break;
        case edoc::trNaoUtilizaWebService:
        case edoc::trNaoPossuiSeguradora: break;
        }
    }
}

void TF_eDoc::gravarRetornoAverbacao(const edoc::TXMLAverbacao& r, bool cancelamento, double id_cte) {
    bool aceita = r.tipoRetorno == edoc::trAverbado || r.tipoRetorno == edoc::trTeste;
    const Value id(id_cte);
    if (!aceita) {
        U_KALDO::detail::executa({"BEGIN",
                                  "  UPDATE KALDO_FIS.CTE_SEGURO SET SITUACAO_AVERBACAO = 'P'",
                                  "   WHERE ID_CTE = :id_cte AND RESPONSAVEL_SEGURO = 4;",
                                  "  COMMIT;",
                                  "END;"},
                                 {{"id_cte", id}});
        return;
    }
    std::string data = rtl::trim(r.DataAverbacao).empty()
                           ? rtl::formatDateTime("dd/mm/yyyy hh:nn:ss", U_KALDO::ServerDateTime())
                           : r.DataAverbacao + " " + r.HoraAverbacao;
    // The insurer's reply on the CT-e's own insurance (responsible 4), committed.
    auto grava = [&](std::initializer_list<std::string> sql) {
        U_KALDO::detail::executa(sql, {{"xml", Value(r.XML)},
                                                  {"protocolo", Value(r.ProtocoloAverbacao)},
                                                  {"data", Value(data)},
                                                  {"id_cte", id}});
    };
    if (!cancelamento) {
        grava({"BEGIN",
              "  UPDATE KALDO_FIS.CTE_SEGURO",
              "     SET ORIGEM_AVERBACAO = 'A', XML_RETORNO_AVERBACAO = :xml, NUMERO_AVERBACAO = :protocolo,",
              "         USUARIO_AVERBACAO = USER, DATA_AVERBACAO = TO_DATE(:data, 'DD/MM/YYYY HH24:MI:SS'),",
              "         SITUACAO_AVERBACAO = 'A'",
              "   WHERE ID_CTE = :id_cte AND RESPONSAVEL_SEGURO = 4;",
              "  UPDATE KALDO_FIS.CTE_VIAGEM_PEDIDO_SEGURO SET NUMERO_AVERBACAO = :protocolo",
              "   WHERE ID_CTE_VIAGEM_PEDIDO IN (SELECT VP.ID_CTE_VIAGEM_PEDIDO FROM KALDO_FIS.CTE_VIAGEM_PEDIDO VP",
              "                                   WHERE VP.ID_CTE = :id_cte)",
              "     AND ID_SEGURADORA IN (SELECT S.ID_SEGURADORA FROM KALDO_FIS.CTE_SEGURO S",
              "                            WHERE S.ID_CTE = :id_cte AND S.RESPONSAVEL_SEGURO = 4);",
              "  COMMIT;",
              "END;"});
        // The first MDF-e insurance carrying this CT-e without this endorsement gets it.
        Value seguro = U_KALDO::detail::valor(
            {"SELECT MIN(MS.ID_MDFE_SEGURO) FROM KALDO_FIS.MDFE_DOCUMENTO D",
             "  JOIN KALDO_FIS.MDFE_SEGURO MS ON MS.ID_MDFE = D.ID_MDFE",
             " WHERE D.ID_CTE = :id_cte",
             "   AND NOT EXISTS (SELECT 1 FROM KALDO_FIS.MDFE_SEGURO_AVERBACAO A",
             "                    WHERE A.ID_MDFE_SEGURO = MS.ID_MDFE_SEGURO AND A.NUMERO_AVERBACAO = :numero)"},
            {{"id_cte", id}, {"numero", Value(r.ProtocoloAverbacao)}});
        if (!seguro.isNull()) {
            Q_insereAverbacao->paramByName("id_mdfe_seguro").setValue(seguro);
            Q_insereAverbacao->paramByName("numero_averbacao").setString(r.ProtocoloAverbacao);
            Q_insereAverbacao->execSql();
        }
        return;
    }
    grava({"BEGIN",
          "  UPDATE KALDO_FIS.CTE_SEGURO",
          "     SET XML_RETORNO_CANCELAMENTO = :xml, NUMERO_AVERBACAO = :protocolo, USUARIO_CANCELAMENTO = USER,",
          "         DATA_CANCELAMENTO = TO_DATE(:data, 'DD/MM/YYYY HH24:MI:SS'), SITUACAO_AVERBACAO = 'C'",
          "   WHERE ID_CTE = :id_cte AND RESPONSAVEL_SEGURO = 4;",
          "  COMMIT;",
          "END;"});
    // The MDF-e endorsement row of that number goes.
    Value linha = U_KALDO::detail::valor(
        {"SELECT MIN(A.ID_MDFE_SEGURO_AVERBACAO) FROM KALDO_FIS.MDFE_DOCUMENTO D",
         "  JOIN KALDO_FIS.MDFE_SEGURO MS ON MS.ID_MDFE = D.ID_MDFE",
         "  JOIN KALDO_FIS.MDFE_SEGURO_AVERBACAO A ON A.ID_MDFE_SEGURO = MS.ID_MDFE_SEGURO",
         " WHERE D.ID_CTE = :id_cte AND A.NUMERO_AVERBACAO = :numero"},
        {{"id_cte", id}, {"numero", Value(r.ProtocoloAverbacao)}});
    if (!linha.isNull()) {
        Q_ExcluiAverbacao->paramByName("id_mdfe_seguro_averbacao").setValue(linha);
        Q_ExcluiAverbacao->execSql();
    }
}

data::Query* TF_eDoc::selecionarCTeAverbacaoPendente() {
    U_KALDO::LimpaClausulaIn(1);
    Q_CtePendenteAverbacaoSeguro->close();
    Q_CtePendenteAverbacaoSeguro->open();
    for (Q_CtePendenteAverbacaoSeguro->first(); !Q_CtePendenteAverbacaoSeguro->eof(); Q_CtePendenteAverbacaoSeguro->next())
        U_KALDO::InsereClausulaIn(1, Q_CtePendenteAverbacaoSeguro->fieldValue("ID_CTE"));
    Q_CtePendenteAverbacaoSeguro->close();
    Q_CTeSelecionado->close();
    Q_CTeSelecionado->open();
    return Q_CTeSelecionado;
}
