// Closing and reopening a purchase invoice, its conference against the database's
// validation, and sending its divergences for analysis.
#include <exception>

#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "integrations/Reclassificacao.h"
#include "framework/bases/U_Login_Confirmacao.h"
#include "purchases/CamposJanela.h"
#include "purchases/U_Consulta_Divergencia.h"
#include "purchases/FechamentoNotaEntrada.h"
#include "purchases/Importacao.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;

namespace {

using purchases::editando;

// Shows the message, then throws Abort to stop the whole operation. It doesn't return, so callers
// write no return after it. It opens a dialog, which is why the checks that an import can reach
// test ImportacaoGravando before using it.
[[noreturn]] void recusa(const std::string& msg, ui::MsgType tipo = ui::MsgType::Error) {
    ui::messageDlg(msg, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

// Reads a null flag or count as 0, so an unset flag behaves as switched off.
long long inteiro(const Value& v) { return v.isNull() ? 0 : data::valueAsInteger(v); }

// The situation fields restored when the final save fails.
const char* const kCamposSituacao[] = {"SITUACAO", "DESCRICAO_SITUACAO", "USUARIO_BAIXA_DIVERGENCIA",
                                       "DATA_BAIXA_DIVERGENCIA", "JUSTIFICATIVA_BAIXA_DIVERGEN"};

} // namespace

// During an import the key comes from the sequence the import reserved and not from the header
// field. Code that runs on both paths has to ask for the key here.
Value TF_Nota_Entrada_Detalhe_Novo::chaveNota() const {
    if (ImportacaoGravando) return Value(SequenceNotaEntradaImportacao);
    return campo("SEQUENCIAL_NOTA_ENTRADA");
}

// Has the database validate the stored invoice, counts the divergences it recorded and puts the
// resulting situation in the header. It doesn't save: b_conferir_notaClick does that afterwards
// and can restore the earlier situation.
void TF_Nota_Entrada_Detalhe_Novo::Verifica_Divergencia(bool mostraDivergencias) {
    Value chave = chaveNota();
    // the validation's rows are stored before the divergence window waits for the clerk
    U_KALDO::detail::semTransacao([&] {
        executa({"/*PRG# 1754*/ BEGIN KALDO_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(:SEQUENCIAL_NOTA); END;"},
                {{"SEQUENCIAL_NOTA", chave}});
        executa({"/*PRG# 1754*/ BEGIN KALDO.PKG_RPL.ENABLE_REPLICATION_MODE;",
                 "  KALDO_FIN.PKG_TITULO_PAGAR.CONCATENA_ITENS_OBS_TITULO(:SEQUENCIAL_NOTA);",
                 "  KALDO.PKG_RPL.DISABLE_REPLICATION_MODE; END;"},
                {{"SEQUENCIAL_NOTA", chave}});
    });
    // Type O counts as mandatory and type A as a warning. Rows in situation R are left out, a null
    // situation is read as P and so counts, and the NVL around each sum gives 0 when there are no
    // rows.
    auto contagem = abre({"/*PRG# 1754*/ SELECT NVL(SUM(DECODE(TIPO, 'O', 1, 0)), 0) OBRIGATORIAS,",
                          "       NVL(SUM(DECODE(TIPO, 'A', 1, 0)), 0) ADVERTENCIAS",
                          "  FROM KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA",
                          " WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA AND NVL(SITUACAO, 'P') <> 'R'"},
                         {{"SEQUENCIAL_NOTA", chave}});
    long long obrigatorias = contagem->fieldByName("OBRIGATORIAS").asInteger();
    bool advertencia = contagem->fieldByName("ADVERTENCIAS").asInteger() > 0;
    // an imported invoice whose unit costs cannot be recomputed closes with warnings
    if (inteiro(campo("IMPORTADA")) == 1) {
        // A refusal and an error are treated alike: neither stops the closing, both only raise the
        // warning flag.
        try {
            atualizaDadosCustoMedioUnitario();
        } catch (const rtl::Abort&) {
            advertencia = true;
        } catch (const std::exception&) {
            advertencia = true;
        }
    }
    editaNota();
    data::Query& n = nota();
    // Mandatory divergences win over warnings. Two mandatory and one warning give D, one warning
    // alone gives V, none gives F. An imported invoice with no divergences but a failed cost
    // update gives V. Only F arms the webhook.
    if (obrigatorias > 0) {
        n.fieldByName("SITUACAO").setString("D");
        n.fieldByName("DESCRICAO_SITUACAO").setString("DIVERGÊNCIAS");
    } else if (advertencia) {
        n.fieldByName("SITUACAO").setString("V");
        n.fieldByName("DESCRICAO_SITUACAO").setString("ADVERTÊNCIAS");
    } else {
        n.fieldByName("SITUACAO").setString("F");
        n.fieldByName("DESCRICAO_SITUACAO").setString("FECHADA");
        EnviaWebHooks = "S";
    }
    if (V_Ressarcimento_Automatico != "N") CalculaRessarcimento();
    // The query is closed and opened again so that it reads with the key just set.
    Q_Compra->close();
    Q_Compra->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chave);
    Q_Compra->open();
    std::string sit = situacao();
    if (sit == "D" || sit == "V") {
        // An import has no clerk in front of the window, so it only leaves a flag in the browser
        // and opens nothing.
        if (ImportacaoGravando) {
            browser_.encontrouDivergencia = true;
        } else if (mostraDivergencias) {
            F_Consulta_Divergencia_Detalhe_Novo->Mostra(chave);
            PageControl1->setActivePage(TabSheetConferencia);
        }
    }
    b_baixar->setEnabled(sit == "V" && !b_reabrir->enabled());
    BaixarDivergncias1->enabled = sit == "V";
    ReabrirDivergncias1->enabled = false;
}

// One button both closes and reopens the invoice, and its caption tells which. The order is:
// checks, preparation, situation change in the header, one save, screen refresh. Database updates
// that must go with the save are queued in comAGravacao_ and not run on the spot.
void TF_Nota_Entrada_Detalhe_Novo::b_conferir_notaClick() {
    // what waits for the save is dropped when a check refuses before it
    GravacoesAdiadas::Enquanto adiando(comAGravacao_);
    // Both webhook flags start neutral, so a value left by an earlier action on the same window
    // can't send a notice for this one.
    Tipo_Operacao = "N";
    EnviaWebHooks = "N";
    // The caption is compared whole, accelerator mark included. Changing the text, here or where
    // it is set, changes which action runs.
    bool fechar = b_conferir_nota->caption() == "&Fechar Nota";
    if (fechar) {
        verificaSefaz();
        verificaRecepcaoFisicaDevolucao();
    }

    // Checks and preparations of both actions.
    if (!campo("IMPORTACAO_VARQUEL_API").isNull())
        recusa("Esse Documento foi importado pela API Contábil e não pode ser Reaberto! Para manutenção utilizar o "
               "cadastro de Manutenção Nota Entrada! ");
    ValidaRegraFinanceiraBoletim();
    exigeDataEmissao();
    // Pending edits are stored first because the validation and most checks below read the
    // database by key and wouldn't see what is only on the screen.
    if (editando(nota())) gravaNota();
    if (inteiro(campo("IMPORTADA")) == 1) b_gera_tributacao->click();
    if (texto("ORIGEM") == "A")
        recusa("Essa Nota de Entrada foi gerada automaticamente pelo sistema e não poderá ser reaberta. Por favor "
               "Verifique.",
               ui::MsgType::Warning);
    auto devolucao = abre({"/*PRG# 1754*/ SELECT NF.SITUACAO FROM KALDO_MAT.ENTRADA_NOTA_DEVOLUCAO E",
                           "  JOIN KALDO_MAT.NOTA_DEVOLUCAO D ON D.SEQUENCIAL_NOTA_DEVOLUCAO = E.SEQUENCIAL_NOTA_DEVOLUCAO",
                           "  JOIN KALDO_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = D.SEQUENCIAL_NOTA_SAIDA",
                           "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL",
                           " WHERE E.SEQUENCIAL_NOTA_ENTRADA = :nota"},
                          {{"nota", chaveNota()}});
    // A linked return invoice in any situation but C blocks reopening a closed invoice. In
    // situation C the imported mark is cleared instead, so Verifica_Divergencia then skips the
    // cost update; that change is stored by the save at the end.
    if (!devolucao->isEmpty()) {
        std::string sitDevolucao = devolucao->fieldByName("SITUACAO").asString();
        if (sitDevolucao != "C" && situacao() == "F")
            recusa("Atenção! Não é possivel reabrir a Nota, pois a mesma esta vinculada a uma Nota de Devolução. "
                   "\r\nPor favor, verifique!");
        if (sitDevolucao == "C") {
            editaNota();
            nota().fieldByName("IMPORTADA").setInteger(0);
        }
    }
    // The call does more than count: it loads the lots into key 80 of the IN table. The queued
    // update reads that key only when the save runs, so key 80 mustn't be refilled with other
    // values in between.
    if (lotesDevolucao() > 0)
        comAGravacao_.adia([this] {
            executa({"/*PRG# 1754*/ UPDATE KALDO_VEN.LOTE_DEVOLUCAO SET DATA_FIM_PROCESSO = SYSDATE, USUARIO_FIM_PROCESSO = USER",
                     " WHERE ID_LOTE_DEVOLUCAO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 80)"});
        });
    // Copied before the action changes them and in the order of kCamposSituacao, because the
    // restore below pairs both lists by index.
    std::vector<Value> lembrados;
    for (const char* c : kCamposSituacao) lembrados.push_back(campo(c));

    if (fechar) {
        // The inventory check has already shown its message, so the operation ends with a bare
        // Abort.
        if (ExisteInventarioFinalizado("Fechar")) throw rtl::Abort();
        Verifica_Divergencia();
        // Marks the operation for the webhook, but it is sent only if EnviaWebHooks is S too. A
        // closing that ended in D or V leaves that flag at N and sends nothing.
        Tipo_Operacao = "I";
    } else {
        if (ExisteInventarioFinalizado("Reabrir") ||
            VerificaApuracaoFechada(data::valueAsFloat(chaveNota())))
            throw rtl::Abort();
        reabreNota();
    }

    // The result is saved whole; a failed save stores the record with its situation as it was,
    // without the webhook, and the first error is raised.
    try {
        gravaNota();
    } catch (...) {
        // The first error is held while the record is stored again with its old situation, then
        // raised as if nothing came between. Should this second save fail too, its own error
        // leaves the handler instead.
        std::exception_ptr erro = std::current_exception();
        editaNota();
        for (size_t i = 0; i < lembrados.size(); ++i) nota().fieldByName(kCamposSituacao[i]).setValue(lembrados[i]);
        EnviaWebHooks = "N";
        gravaNota();
        std::rethrow_exception(erro);
    }
    // Runs after the save because it locks or unlocks the screen by the final situation and
    // requeries data by the invoice's key.
    aposGravarSituacao();
    if (fechar) controlaBotoesTitulosPagar();
}

// An import closes through the same handler as the clerk. The captions are set first because the
// handler reads the button's caption to choose between closing and reopening.
void TF_Nota_Entrada_Detalhe_Novo::FechaNotaImportada() {
    b_conferir_nota->setCaption("&Fechar Nota");
    FecharNota1->setCaption("Fechar Nota");
    b_conferir_notaClick();
}

// Closing needs the issue date (an import closes what it booked whatever the date).
void TF_Nota_Entrada_Detalhe_Novo::exigeDataEmissao() {
    if (!campo("DATA_EMISSAO").isNull() || ImportacaoGravando) return;
    // The page is switched before the focus is set, as a control on a hidden page can't take it.
    // When the window isn't showing, both are skipped and only the refusal remains.
    if (Mostrando()) {
        PageControl1->setActivePage(TabSheetItens);
        if (dbDataEmissao->canFocus()) dbDataEmissao->setFocus();
    }
    recusa("Data de Emissão deve ser preenchida! ");
}

// The tax authority's situation of the key, and the recipient's confirmation when missing.
void TF_Nota_Entrada_Detalhe_Novo::verificaSefaz() {
    std::string chave = texto("CHAVE_ACESSO_NFE");
    std::string especie = rtl::upper(texto("ESPECIE"));
    // The check needs the parameter on, species NFE and a filled key; if one is lacking, neither
    // the situation nor the confirmation is looked at.
    if (configInt("VALIDA_SITUACAO_NE_FECHAMENTO") != 1 || especie != "NFE" || rtl::trim(chave).empty()) return;
    Value empresa(texto("CODIGO_EMPRESA"));
    Value situacaoChave = valor({"/*PRG# 1754*/ SELECT KALDO_FIS.PKG_MDE.FN_SITUACAO_CHAVE(:empresa, :tipo, :chave)",
                                 "  FROM DUAL"},
                                {{"empresa", empresa}, {"tipo", Value(especie)}, {"chave", Value(chave)}});
    // RecusaSituacaoSefaz returns the refusal's text, and an empty text lets the closing go on.
    std::string msg = purchases::RecusaSituacaoSefaz(texto("NOTA_ENTRADA"), chave,
                                                     situacaoChave.isNull() ? "" : data::valueAsString(situacaoChave));
    if (!msg.empty()) {
        // An import gets the reason as an exception with its text, so its caller can report it
        // without a dialog.
        if (ImportacaoGravando) throw rtl::Exception(msg);
        recusa(msg);
    }
    Value confirmada = valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_NFE.HISTORICO_MANIFESTO",
                              " WHERE CHAVE_ACESSO = :chave AND EVENTO = '1'"},
                             {{"chave", Value(chave)}});
    // A confirmation already in the history ends here, so closing a reopened invoice doesn't send
    // the same event twice.
    if (inteiro(confirmada) > 0) return;
    executa({"/*PRG# 1754*/ BEGIN KALDO_FIS.PKG_MDE.MANIFESTO_MDE_INDIVIDUAL(:tipo_manifesto, :tipo, :chave, :empresa,",
             "  :justificativa); END;"},
            {{"tipo_manifesto", Value("1")},
             {"tipo", Value(especie)},
             {"chave", Value(chave)},
             {"empresa", empresa},
             {"justificativa", Value()}});
    if (!ImportacaoGravando) nota_entrada::gravaSemTransacao();
}

// A return whose weight loss the reason accepts, received without physical reception, may
// not close while the reception still differs from the invoice.
void TF_Nota_Entrada_Detalhe_Novo::verificaRecepcaoFisicaDevolucao() {
    if (!GroupBox6->visible()) return;
    Q_Parametros->close();
    Q_Parametros->paramByName("codigo_empresa").setValue(campo("CODIGO_EMPRESA"));
    Q_Parametros->open();
    // Without parameters the limit is 0, which switches the whole check off in the test below.
    double limite = Q_Parametros->isEmpty() ? 0 : data::valueAsFloat(Q_Parametros->fieldByName("LIMITE_QUEBRA_PESO").value());
    Value nota = chaveNota();
    auto boletim = abre({"/*PRG# 1754*/ SELECT NVL(B.GERA_RECEPCAO_FISICA, 0) GERA_RECEPCAO_FISICA,",
                         "       NVL(M.QUEBRA_PESO, 0) QUEBRA_PESO",
                         "  FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV B",
                         "  JOIN KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA M ON M.CODIGO_MOTIVO_DEVOLUCAO_VENDA = B.SEQUENCIAL_MOTIVO_DEVOLUCAO",
                         " WHERE B.SEQUENCIAL_NOTA_ENTRADA = :nota",
                         " ORDER BY B.ID_BOLETIM_OCORRENCIA_DEV"},
                        {{"nota", nota}});
    // Goes on only if the bulletin generated no physical reception, its reason accepts weight loss
    // and the limit is above 0. Several bulletins may point at the invoice; the one with the
    // lowest id decides.
    if (boletim->isEmpty() || inteiro(boletim->fieldByName("GERA_RECEPCAO_FISICA").value()) != 0 ||
        inteiro(boletim->fieldByName("QUEBRA_PESO").value()) != 1 || limite <= 0)
        return;
    Value diferencas = valor({"/*PRG# 1754*/ SELECT COUNT(*)",
                              "  FROM TABLE(KALDO_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA(:nota)) D",
                              " WHERE D.DIFERENCA_AJUSTE_MANUAL >= 1"},
                             {{"nota", nota}});
    if (inteiro(diferencas) == 0) return;
    // During an import the difference doesn't stop the closing; it only sets the browser's flag.
    if (ImportacaoGravando) {
        browser_.encontrouDivergencia = true;
        return;
    }
    recusa("Existe divergência, por favor verificar na aba conferência, detalhes da recepção física (Diferença)!");
}

void TF_Nota_Entrada_Detalhe_Novo::reabreNota() {
    // refused before anything is written: the titles' approvals read nothing the reopening writes
    verificaReabertura();
    Value chave = chaveNota();
    // Key, number and series are copied into the queued step because it runs later, at the save,
    // and has to act on the invoice as it was when the reopening was asked for.
    comAGravacao_.adia([this, chave, numero = campo("NOTA_ENTRADA"), serie = campo("SERIE")] {
        executa({"/*PRG# 1754*/ BEGIN KALDO.PKG_RPL.ENABLE_REPLICATION_MODE;",
                 "  KALDO_FIN.PKG_TITULO_PAGAR.APAGAR_ITENS_OBS_TITULO(:nota);",
                 "  UPDATE KALDO_VEN.RECEPCAO_PRODUTO SET DATA_FIM_PROCESSO = NULL, USUARIO_FIM_PROCESSO = NULL",
                 "   WHERE NUMERO_NOTA_ENTRADA = :numero AND SERIE = :serie;",
                 "  KALDO.PKG_RPL.DISABLE_REPLICATION_MODE; END;"},
                {{"nota", chave}, {"numero", numero}, {"serie", serie}});
    });
    // Fills key 80 again and queues the update that takes the end of processing off the return
    // lots, the reverse of what closing records.
    if (lotesDevolucao() > 0)
        comAGravacao_.adia([this] {
            executa({"/*PRG# 1754*/ UPDATE KALDO_VEN.LOTE_DEVOLUCAO SET DATA_FIM_PROCESSO = NULL, USUARIO_FIM_PROCESSO = NULL",
                     " WHERE ID_LOTE_DEVOLUCAO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 80)"});
        });
    editaNota();
    data::Query& n = nota();
    n.fieldByName("SITUACAO").setString("A");
    n.fieldByName("DESCRICAO_SITUACAO").setString("Aberta");
    // Traces of an earlier divergence write-off go too, so the next closing starts clean. If the
    // save fails, b_conferir_notaClick puts these three back along with the situation.
    for (const char* c : {"USUARIO_BAIXA_DIVERGENCIA", "DATA_BAIXA_DIVERGENCIA", "JUSTIFICATIVA_BAIXA_DIVERGEN"})
        n.fieldByName(c).clear();
    n.fieldByName("VALOR_RESSARCIMENTO").setFloat(0);
    // Operation D with the flag at S is the pair that lets EnviaWebHookReclassificacao report the
    // reopening; closing uses I.
    Tipo_Operacao = "D";
    EnviaWebHooks = "S";
}

// Titles that passed the financial approval forbid reopening (approval of payments on).
void TF_Nota_Entrada_Detalhe_Novo::verificaReabertura() {
    Q_ParametrosFinanceiro->close();
    Q_ParametrosFinanceiro->paramByName("codigo_empresa").setValue(campo("CODIGO_EMPRESA"));
    Q_ParametrosFinanceiro->paramByName("data_entrada").setValue(campo("DATA_ENTRADA"));
    Q_ParametrosFinanceiro->open();
    std::string origem = texto("ORIGEM");
    // The approval rule holds only with the parameter at 1 and for invoices of origin M, D or R;
    // others may be reopened whatever their titles' approval.
    if (configInt("APROVACAO_PAGAMENTO") != 1 || (origem != "M" && origem != "D" && origem != "R")) return;
    Value chave = chaveNota();
    // Titles are found through the invoice's due dates. The direct link from title to invoice
    // counts only when no due dates are stored. Titles with approval in situation C and those of
    // origin A or T are left out.
    auto titulos = abre(
        {"/*PRG# 1754*/ SELECT T.SEQUENCIAL_TITULO_PAGAR, T.SITUACAO_APROVACAO, NVL(E.NECESSITA_APROVACAO, 0) NECESSITA_APROVACAO,",
         "       E.ID_TIPO_ALCADA",
         "  FROM KALDO_FIN.TITULO_PAGAR T",
         "  LEFT JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
         " WHERE (T.SEQUENCIAL_TITULO_PAGAR IN (SELECT VN.SEQUENCIAL_TITULO_PAGAR FROM KALDO_MAT.VENCIMENTOS_NOTA VN",
         "                                      WHERE VN.SEQUENCIAL_NOTA_ENTRADA = :nota)",
         "        OR (T.SEQUENCIAL_NOTA_ENTRADA = :nota AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.VENCIMENTOS_NOTA VN",
         "                                                               WHERE VN.SEQUENCIAL_NOTA_ENTRADA = :nota)))",
         "   AND NVL(T.SITUACAO_APROVACAO, 'X') <> 'C' AND NVL(T.ORIGEM, 'X') NOT IN ('A', 'T')"},
        {{"nota", chave}});
    std::vector<purchases::TituloAprovacao> lista;
    // Key 10 is emptied before it is filled, since rows of an earlier call would otherwise join
    // the count below. It has to be complete before that query runs.
    U_KALDO::LimpaClausulaIn(10);
    for (titulos->first(); !titulos->eof(); titulos->next()) {
        U_KALDO::InsereClausulaIn(10, titulos->fieldByName("SEQUENCIAL_TITULO_PAGAR").value());
        lista.push_back({titulos->fieldByName("SITUACAO_APROVACAO").asString(),
                         int(titulos->fieldByName("NECESSITA_APROVACAO").asInteger())});
    }
    // Counts whether the connected user is in the approval hierarchy, as type V or A, of at least
    // one of these titles; only zero or more matters.
    Value alcada = valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_FIN.TITULO_PAGAR T",
                          "  JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
                          "  JOIN KALDO_GER.ALCADA A ON A.ID_TIPO_ALCADA = E.ID_TIPO_ALCADA",
                          "  JOIN KALDO_GER.ALCADA_HIERARQUIA H ON H.ID_ALCADA = A.ID_ALCADA AND H.TIPO IN ('V', 'A')",
                          "  JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = H.CODIGO_FUNCIONARIO",
                          " WHERE F.USERNAME = USER",
                          "   AND T.SEQUENCIAL_TITULO_PAGAR IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 10)"});
    purchases::ParametrosAprovacao p;
    if (!Q_ParametrosFinanceiro->isEmpty()) {
        p.APROVA_TITULO_FECHAMENTO_NOTA = int(Q_ParametrosFinanceiro->fieldByName("APROVA_TITULO_FECHAMENTO_NOTA").asInteger());
        p.PERMITE_APROVACAO_CRIADOR = int(Q_ParametrosFinanceiro->fieldByName("PERMITE_APROVACAO_CRIADOR").asInteger());
    }
    // The decision is made by a function that gets only the titles, the parameters and the user's
    // approver status, so the rule can be changed without touching the queries.
    if (purchases::ReaberturaBloqueadaPorAprovacao(lista, p, inteiro(alcada) > 0))
        recusa("Os títulos a pagar dessa nota já passaram por aprovação financeira! Por favor efetue o cancelamento da "
               "aprovação para depois reabrir a nota!");
}

// Brings the window in line with the situation just stored: physical reception queries, field
// locks, titles and buttons.
void TF_Nota_Entrada_Detalhe_Novo::aposGravarSituacao() {
    mostraSituacao();
    Value chave = chaveNota();
    Q_DivergenciaRecepcaoFisica->close();
    Q_DivergenciaRecepcaoFisica->paramByName("P_SEQUENCIAL_NOTA_ENTRADA").setValue(chave);
    Q_DivergenciaRecepcaoFisica->open();
    Q_DivergenciaRecepcaoFisicaDet->close();
    Q_DivergenciaRecepcaoFisicaDet->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chave);
    Q_DivergenciaRecepcaoFisicaDet->open();
    std::string sit = situacao();
    // Situations F, C, R and O lock the screen; any other, such as A, D or V, leaves it open for
    // editing, and the issuer's fields are then set up again on top of the general unlocking.
    bool editavel = sit != "F" && sit != "C" && sit != "R" && sit != "O";
    ativaDesativaTela(editavel);
    if (editavel) ConfiguraCamposEmitente();
    // The titles are queried again only while their page is the one showing, which spares the
    // query otherwise.
    if (PageControl1->activePage() == TabSheetFinanceiro) {
        Q_Titulo_Pagar->close();
        Q_Titulo_Pagar->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(campo("SEQUENCIAL_NOTA_ENTRADA"));
        Q_Titulo_Pagar->open();
        if (tbsTituloReceber->tabVisible()) ReabreTituloCompensacao();
        controlaBotoesTitulosPagar();
        PageControl1Change();
    }
    // Replaces the state Verifica_Divergencia gave the button: here D enables it as well as V.
    b_baixar->setEnabled(sit == "D" || sit == "V");
    ExibeConsultaSefaz();
    HabilitaTransporte();
}

// Sends the divergences for analysis or takes them back, depending on the button's caption. The
// situation is written straight to the table and not through the dataset, so the invoice has to be
// reloaded afterwards.
void TF_Nota_Entrada_Detalhe_Novo::b_EnviarAnaliseClick() {
    Value chave = campo("SEQUENCIAL_NOTA_ENTRADA");
    bool enviar = b_EnviarAnalise->caption() == "Enviar para Análise";
    if (enviar) {
        if (ui::messageDlg("Confirma o envio das divergências da Nota Fiscal de Entrada para Análise?",
                           ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
            throw rtl::Abort();
        // Both assignments in an SQL update read the row as it was before, so the order is
        // harmless: an invoice in D ends with D in SITUACAO_ANTERIOR and O in SITUACAO. The undo
        // below moves it back the same way.
        executa({"/*PRG# 1754*/ UPDATE KALDO_MAT.NOTA_ENTRADA SET SITUACAO_ANTERIOR = SITUACAO, SITUACAO = 'O'",
                 " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota"},
                {{"nota", chave}});
    } else {
        if (ui::messageDlg("Deseja \"desfazer\" o envio das divergências da Nota Fiscal de Entrada para Análise?",
                           ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
            throw rtl::Abort();
        // One divergence that has left situation P is enough to refuse the undo, because its
        // resolution would otherwise stay on an invoice no longer under analysis.
        Value resolvidas = valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA",
                                  " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota AND NVL(SITUACAO, 'P') <> 'P'"},
                                 {{"nota", chave}});
        if (inteiro(resolvidas) > 0)
            recusa("É necessário desfazer a Resolução no Console de Divergências Compras Suprimentos antes de Desfazer "
                   "o Envio!");
        executa({"/*PRG# 1754*/ UPDATE KALDO_MAT.NOTA_ENTRADA SET SITUACAO = SITUACAO_ANTERIOR, SITUACAO_ANTERIOR = NULL",
                 " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota"},
                {{"nota", chave}});
    }
    nota_entrada::gravaSemTransacao();
    b_EnviarAnalise->setCaption(enviar ? "Desfazer Envio" : "Enviar para Análise");
    RecarregaNota();
    ativaDesativaTela(!enviar);
    // after the screen's lock, which takes the divergence panel too: the undo stays offered
    HabilitaEdicaoCabecalho(!enviar);
    // The main button goes back to closing after either direction, so the next click on it runs
    // the closing branch.
    b_conferir_nota->setCaption("&Fechar Nota");
    FecharNota1->setCaption("Fechar Nota");
}

void TF_Nota_Entrada_Detalhe_Novo::RecarregaNota() {
    // The key is read while the dataset is still open, because closing it loses the current row.
    // Edits not yet saved are cancelled.
    Value chave = campo("SEQUENCIAL_NOTA_ENTRADA");
    data::Query& n = nota();
    if (editando(n)) n.cancel();
    n.close();
    n.open();
    n.locate("SEQUENCIAL_NOTA_ENTRADA", chave);
}

// The return lots of the invoice's occurrence bulletins into key 80; how many there are.
int TF_Nota_Entrada_Detalhe_Novo::lotesDevolucao() {
    // Each call replaces the content of key 80, so updates that read the key depend on the latest
    // call.
    U_KALDO::LimpaClausulaIn(80);
    auto q = abre({"/*PRG# 1754*/ SELECT L.ID_LOTE_DEVOLUCAO FROM KALDO_VEN.LOTE_DEVOLUCAO L",
                   "  JOIN KALDO_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = L.SEQUENCIAL_NOTA_SAIDA",
                   "  JOIN KALDO_VEN.BOLETIM_OCORRENCIA_DEV B ON B.SEQUENCIAL_PEDIDO = S.SEQUENCIAL_PEDIDO",
                   "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = :nota",
                   // the bulletins linked in the occurrence group, and the header's own one
                   " WHERE B.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA",
                   "    OR B.ID_BOLETIM_OCORRENCIA_DEV = N.ID_BOLETIM_OCORRENCIA_DEV"},
                  {{"nota", chaveNota()}});
    int n = 0;
    // A lot reached through two bulletins comes back twice and is counted twice. That does no harm
    // here, as the callers only test for more than zero and use the list in an IN.
    for (q->first(); !q->eof(); q->next(), ++n) U_KALDO::InsereClausulaIn(80, q->fieldByName("ID_LOTE_DEVOLUCAO").value());
    return n;
}

bool TF_Nota_Entrada_Detalhe_Novo::ExisteInventarioFinalizado(const std::string& acao) {
    // The text picks the rule and also appears in the message; any value but "Fechar" takes the
    // reopening rule, which is stricter. With a base date of the 10th at 14:00 and an entry dated
    // the 10th at midnight, closing is allowed, since the 10th isn't before the 10th, but
    // reopening is refused, since midnight is before 14:00.
    const char* condicao =
        acao == "Fechar"
            ? "((I.UTILIZA_DATA_BASE_INVENTARIO = 1 AND N.DATA_ENTRADA < TRUNC(I.DATA_BASE_ESTOQUE))"
              " OR (I.UTILIZA_DATA_BASE_INVENTARIO = 0 AND N.DATA_ENTRADA < TRUNC(I.DATA_FIM_CONTAGEM)))"
            : "((I.UTILIZA_DATA_BASE_INVENTARIO = 1 AND N.DATA_ENTRADA <= I.DATA_BASE_ESTOQUE)"
              " OR (I.UTILIZA_DATA_BASE_INVENTARIO = 0 AND N.DATA_ENTRADA < TRUNC(I.DATA_FIM_CONTAGEM))"
              " OR (I.UTILIZA_DATA_BASE_INVENTARIO = 0 AND N.DATA_ENTRADA = TRUNC(N.DATA_CRIACAO)"
              "     AND N.DATA_CRIACAO <= I.DATA_FIM_CONTAGEM))";
    // Looks for an inventory in situation 2 in the invoice's company that counted at least one of
    // its items' products, for categories with ATUALIZA_ESTOQUE_ENTRADA at N. MIN gives one id for
    // the message, or null when nothing stands in the way.
    Value inventario = valor(
        {"/*PRG# 1754*/ SELECT MIN(I.ID_INVENTARIO) FROM KALDO_PCP.INVENTARIO I",
         "  JOIN KALDO_MAT.ALMOXARIFADO A ON A.ID_ALMOXARIFADO = I.ID_ALMOXARIFADO",
         "  JOIN KALDO_PCP.PARAMETROS PP ON PP.CODIGO_EMPRESA = A.CODIGO_EMPRESA",
         "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.CODIGO_EMPRESA = A.CODIGO_EMPRESA",
         "  JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA",
         " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :nota AND I.SITUACAO = 2 AND C.ATUALIZA_ESTOQUE_ENTRADA = 'N'",
         "   AND EXISTS (SELECT 1 FROM KALDO_PCP.INVENTARIO_PRODUTO IP",
         "                 JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO",
         "                 JOIN KALDO_MAT.ITEM_ENTRADA IE ON IE.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
         "                WHERE IP.ID_INVENTARIO = I.ID_INVENTARIO",
         "                  AND IE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)",
         std::string("   AND ") + condicao},
        {{"nota", chaveNota()}});
    if (inventario.isNull()) return false;
    ui::messageDlg("Atenção! Não é possível " + acao + " a Nota pois existe o Inventário " +
                       data::valueAsString(inventario) + " finalizado com data posterior a data de Entrada da Nota.",
                   ui::MsgType::Error, ui::Buttons_OK);
    return true;
}

// True when at least one composite item has a stock entry and a material with an EFD item type,
// and both the item's material and the composite one are registered as products.
bool TF_Nota_Entrada_Detalhe_Novo::PossuiItensCompostos(const Value& nota) {
    return inteiro(valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA_COMPOSTO C",
                          "  JOIN KALDO_MAT.ITEM_ENTRADA I ON I.SEQUENCIAL_ITEM_ENTRADA = C.SEQUENCIAL_ITEM_ENTRADA",
                          "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = C.CODIGO_MATERIAL_COMPOSTO",
                          "  JOIN KALDO_MAT.CONTA_CORRENTE_ESTOQUE E ON E.SEQUENCIAL_ESTOQUE = C.SEQUENCIAL_ESTOQUE",
                          " WHERE C.SEQUENCIAL_NOTA_ENTRADA = :nota AND M.ID_TIPO_ITEM_EFD IS NOT NULL",
                          "   AND EXISTS (SELECT 1 FROM KALDO_VEN.PRODUTO P WHERE P.CODIGO_MATERIAL = I.CODIGO_MATERIAL)",
                          "   AND EXISTS (SELECT 1 FROM KALDO_VEN.PRODUTO P WHERE P.CODIGO_MATERIAL = M.CODIGO_MATERIAL)"},
                         {{"nota", nota}})) > 0;
}

void TF_Nota_Entrada_Detalhe_Novo::EnviaWebHookReclassificacao(bool exclusao) {
    if (exclusao || !U_KALDO::IntegracaoApiConfigurada("VarquelWebhooks", "Reclassificacao")) return;
    if ((Tipo_Operacao != "I" && Tipo_Operacao != "D") || EnviaWebHooks != "S") return;
    Value nota = chaveNota();
    if (!PossuiItensCompostos(nota)) return;
    try {
        std::string r = integrations::TReclassificacao().Post_Reclassificacao(data::valueAsString(nota), Tipo_Operacao,
                                                                               "NF", "N");
        // An answer other than OK becomes an exception, caught just below and raised again with
        // the same prefix as a communication error.
        if (r != "OK") throw rtl::Exception(r);
        // Switched off after a successful sending, so another save in the same window doesn't
        // repeat the notice. After a failure it stays on.
        EnviaWebHooks = "N";
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Erro ao comunicar com o WebHooks ") + e.what());
    }
}

void TF_Nota_Entrada_Detalhe_Novo::b_baixarClick() {
    if (!b_baixar->enabled()) return;
    EnviaWebHooks = "N";
    if (ExisteDivergenciaRecepcaoFisica() && configInt("VERSAO_CONTROLE_ESTOQUE") == 2)
        recusa("Não é possível baixar divergências do tipo Recepção Física.", ui::MsgType::Warning);
    Value empresa = campo("CODIGO_EMPRESA");
    Value permite = valor({"/*PRG# 1754*/ SELECT NVL(PERMITE_BAIXAR_DIVERGENCIA_NE, 0) FROM KALDO_MAT.PARAMETRO_MATERIAIS",
                           " WHERE CODIGO_EMPRESA = :e"},
                          {{"e", empresa}});
    // With the parameter on, the write-off asks for a login, and the permission is looked up for
    // the user who logged in there. A cancelled login ends the operation without a message.
    if (inteiro(permite) == 1) {
        ui::Released<TF_Login_Confirmacao> login(new TF_Login_Confirmacao(this));
        login->showModal();
        if (!login->conectou) throw rtl::Abort();
        Q_PermissaoBaixarDivergencias->close();
        Q_PermissaoBaixarDivergencias->paramByName("CODIGO_EMPRESA").setValue(empresa);
        Q_PermissaoBaixarDivergencias->paramByName("USUARIO").setString(login->current_user);
        Q_PermissaoBaixarDivergencias->open();
        if (Q_PermissaoBaixarDivergencias->isEmpty())
            recusa("ATENÇÃO! Usuário sem permissão para Baixar Divergência!\rVerifique em Parâmetros de Materiais, aba "
                   "Compras, sub-aba Usuários!");
    }
    // Any form but 0 leaves the write-off to the warning and workflow checks; the invoice isn't
    // closed here.
    if (formaBaixarDivergencia() != 0) {
        verificaAdvertencia();
        verificaWorkflow();
        return;
    }
    verificaAdvertenciaObrigatoria();
    // These changes are passed as a step that receives the typed justification, so the write-off
    // fields, situation F and the webhook flags are set together, with that text.
    justificaBaixa([&](const std::string& texto) {
        // User and time come from the database, so the record doesn't depend on the workstation's
        // clock.
        auto agora = abre({"/*PRG# 1754*/ SELECT USER USUARIO, SYSDATE DATA FROM DUAL"});
        data::Query& n = nota();
        n.fieldByName("USUARIO_BAIXA_DIVERGENCIA").setValue(agora->fieldByName("USUARIO").value());
        n.fieldByName("DATA_BAIXA_DIVERGENCIA").setValue(agora->fieldByName("DATA").value());
        n.fieldByName("JUSTIFICATIVA_BAIXA_DIVERGEN").setString(texto);
        n.fieldByName("DESCRICAO_SITUACAO").setString("FECHADA");
        n.fieldByName("SITUACAO").setString("F");
        EnviaWebHooks = "S";
        Tipo_Operacao = "I";
        if (V_Ressarcimento_Automatico != "N") CalculaRessarcimento();
    });
    // The situation is read again because the step above may have closed the invoice; the screen
    // is unlocked only if it isn't in F, C or R.
    std::string sit = situacao();
    if (sit != "F" && sit != "C" && sit != "R") ativaDesativaTela(true);
    mostraSituacao();
}
