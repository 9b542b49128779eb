// The documents that go with the goods once the notes are authorised (duplicatas, boletos,
// the return voucher, the stub list, the pallet voucher), the sanitary certificates, and
// the undoing of a load list's billing.
#include <set>

#include "edoc/U_eDoc.h"
#include "framework/bases/U_Preview.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/NumerosSemUso.h"
#include "framework/routines/Sessao.h"
#include "framework/shell/Library.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "printing/certificates/U_Rel_Certificado_Sanitario.h"
#include "printing/guides/JanelaDuplicata.h"
#include "receivables/U_EdocImpressaoBoleto.h"

using data::Value;
using ui::MsgType;

namespace {

[[noreturn]] void recusa(const std::string& texto) {
    ui::messageDlg(texto, MsgType::Warning, ui::Buttons_OK);
    throw rtl::Abort();
}

bool homologado(const std::string& layout) {
    for (const char* h : {"PADRAO", "EX_EDOC_IMPRESSAO_DUPLICATA_DRUBIX", "EX_EDOC_IMPRESSAO_DUPLICATA_LUSTAV",
                          "EX_IMPRESSAO_DUPLICATA_DRUBIX"})
        if (layout == h) return true;
    return false;
}

void mostra(ui::Component* dono, report::Report& r) {
    TF_Preview preview(dono);
    preview.Execute(r);
}

} // namespace

// Documents ---------------------------------------------------------------------------

void TF_eDoc::btnDocumentosClick() {
    std::string remessa = tipoRemessaContaPadrao();
    if (remessa == "PM" || remessa == "PA") {
        try {
            gerarBoletosPlugBoleto();
        } catch (const rtl::Abort&) {
        } catch (const std::exception& e) {
            exibirLog(e.what(), ui::clRed);
        }
        return;
    }
    if (remessa != "SM") return;
    bool paraguai = data::valueAsInteger(U_KALDO::ConfigValue("CODIGO_PAIS_EMPRESA")) == 5860;
    auto desliga = [&](bool liga) {
        if (paraguai) habilitaControlesImpressao(liga, false);
        else habilitarBotoes(liga, false);
    };
    desliga(false);
    try {
        if (abaCTeAtiva() || mdfeTabAtiva()) {
            imprimirDocumentosCTe();
            geraNotaEntradaCartaFrete();
            desliga(true);
            return;
        }
        data::Query* sel = selecionarNFe();
        U_KALDO::LimpaClausulaIn(7);
        for (sel->first(); !sel->eof(); sel->next()) U_KALDO::InsereClausulaIn(7, sel->fieldValue("ID_NOTA_FISCAL"));
        Q_Documentos_Financeiros->close();
        Q_Documentos_Financeiros->open();
        if (!Q_Documentos_Financeiros->isEmpty()) {
            data::Query& d = *Q_Documentos_Financeiros;
            d.first();
            std::string ramo = U_KALDO::RamoAtividadeEmpresa(d.fieldByName("CODIGO_EMPRESA").asInteger());
            if (ramo != "FRIG" && ramo != "SOAP") {
                sql_impressao_duplicata = Q_Impressao_Duplicata->sql.text();
            } else if (d.fieldByName("ZAZADARI").asInteger() > 0 || d.fieldByName("DISTRIBUIR").asString() == "C") {
                sql_impressao_duplicata = Q_Duplicata_Zazadari->sql.text();
            } else {
                sql_impressao_duplicata = Q_Impressao_Duplicata_MetodoC->sql.text();
                Q_VerificaZazadari->close();
                Q_VerificaZazadari->paramByName("SEQUENCIAL_ROMANEIO").setValue(d.fieldValue("SEQUENCIAL_ROMANEIO"));
                Q_VerificaZazadari->open();
                if (Q_VerificaZazadari->fieldByName("QUANTIDADE").asFloat() > 0)
                    sql_impressao_duplicata = Q_DuplicataSemTitulo->sql.text();
            }
        }
        U_KALDO::LimpaClausulaIn(8);
        U_KALDO::LimpaClausulaIn(9);
        bool duplicatas = false, boletos = false;
        for (Q_Documentos_Financeiros->first(); !Q_Documentos_Financeiros->eof(); Q_Documentos_Financeiros->next()) {
            bool dup = Q_Documentos_Financeiros->fieldByName("DUPLICATA").asString() == "S";
            U_KALDO::InsereClausulaIn(dup ? 8 : 9, Q_Documentos_Financeiros->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
            (dup ? duplicatas : boletos) = true;
        }
        if (duplicatas) imprimirDuplicatas();
        verificaSelecaoAutorizada(*selecionarNFe());
        if (boletos) {
            if (notasSemTitulosEmAberto())
                ui::messageDlg("Os Títulos a Receber estão baixados! Para reimprimir os boletos precisa ser feito direto "
                               "no programa de Títulos a Receber.",
                               MsgType::Warning, ui::Buttons_OK);
            else if (verificarTitulosBoleto())
                geraBoletosNotas(2, 0);   // view
        }
        data::Query* atual = Q_NFeSelecionada;
        atual->first();
        QVoucher->close();
        QVoucher->paramByName("id_nota_fiscal").setValue(atual->fieldValue("ID_NOTA_FISCAL"));
        QVoucher->open();
        if (!QVoucher->isEmpty()) mostra(this, *ppVoucher);
        for (int chave : {7, 8, 9}) U_KALDO::LimpaClausulaIn(chave);
        try {
            Q_Relatorio->close();
            Q_Relatorio->open();
            if (!Q_Relatorio->isEmpty()) mostra(this, *ppRelatorio);
        } catch (const std::exception&) {
        }
        try {
            Q_ValePallet->close();
            Q_ValePallet->paramByName("id_nota_fiscal").setValue(atual->fieldValue("ID_NOTA_FISCAL"));
            Q_ValePallet->open();
            if (!Q_ValePallet->isEmpty()) mostrarValePallet();
        } catch (const std::exception&) {
        }
    } catch (...) {
        desliga(true);
        throw;
    }
    desliga(true);
}

// The duplicatas of key 8: on screen ("PADRAO") or by the configured routine's name.
void TF_eDoc::imprimirDuplicatas() {
    std::string configurado = rtl::trim(data::valueAsString(U_KALDO::ConfigValue("imprime_duplicata")));
    std::string layout = rtl::upper(configurado);
    if (layout.empty()) return;
    if (!homologado(layout))
        recusa("Layout de Duplicata (" + configurado +
               ") não homologado para o eDoc! Verifique os parametros de configuração do sistema.");
    if (layout == "PADRAO") {
        // The boleto engine's standard duplicata of the invoices in key 8.
        auto* motor = new TF_eDocImpressaoBoleto(this);
        struct Libera {
            TF_eDocImpressaoBoleto* m;
            ~Libera() { m->release(); }
        } libera{motor};
        motor->Q_Duplicata->close();
        motor->Q_Duplicata->open();
        if (!motor->Q_Duplicata->isEmpty()) mostra(this, motor->ppRpDuplicata);
        return;
    }
    // The routine reads its invoices under key 0 and the console's duplicata members.
    printing::JanelaDuplicata& j = *janelaDuplicata_;
    U_KALDO::LimpaClausulaIn(0);
    for (Q_Documentos_Financeiros->first(); !Q_Documentos_Financeiros->eof(); Q_Documentos_Financeiros->next())
        if (Q_Documentos_Financeiros->fieldByName("DUPLICATA").asString() == "S")
            U_KALDO::InsereClausulaIn(0, Q_Documentos_Financeiros->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    j.sql_impressao_duplicata = sql_impressao_duplicata;
    j.Q_DuplicataSemTitulo.sql = Q_DuplicataSemTitulo->sql;
    j.Q_VerificaZazadari.sql = Q_VerificaZazadari->sql;
    j.Q_Nota_Fiscal.close();
    j.Q_Nota_Fiscal.sql = {"SELECT NS.SEQUENCIAL_NOTA_SAIDA, NS.CODIGO_EMPRESA, NS.SEQUENCIAL_ROMANEIO",
                           "  FROM KALDO_MAT.NOTA_SAIDA NS",
                           " WHERE NS.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)",
                           " ORDER BY NS.SEQUENCIAL_NOTA_SAIDA"};
    j.Q_Nota_Fiscal.open();
    F_eDocDuplicata = &j;
    try {
        shell::ImprimePorNome(Value(configurado), &F_eDocDuplicata);
    } catch (const shell::ErroCarregandoDll&) {
        ui::messageDlg("Não foi possível executar a impressão da(s) duplicata(s)!", MsgType::Error, ui::Buttons_OK);
    }
    U_KALDO::LimpaClausulaIn(0);
}

void TF_eDoc::verificaSelecaoAutorizada(data::Query& q) {
    std::string lista;
    int contadas = 0;
    for (q.first(); !q.eof(); q.next()) {
        ++contadas;
        std::string s = q.fieldByName("SITUACAO").asString();
        bool passa = s == "A" || ((s == "D" || s == "P") && q.fieldByName("FORMA_EMISSAO").asInteger() != 1);
        if (!passa) lista += (lista.empty() ? "" : ",") + q.fieldByName("NUMERO_DOCUMENTO").asString();
    }
    q.first();
    if (!lista.empty())
        recusa("Não é permitido a impressão dos Documentos da(s) nota(s) " + lista +
               " pois somente é permitido a impressão de Documentos de notas fiscais Autorizadas ou Emitidas em "
               "Contingência! ");
    if (contadas == 0) recusa("Atenção! Selecione uma nota para prosseguir! ");
}

void TF_eDoc::BtnCertificadosClick() {
    data::Query* sel = selecionarNFe();
    verificaSelecaoAutorizada(*sel);
    for (sel->first(); !sel->eof(); sel->next()) {
        auto* w = new TF_Rel_Nota_Avulsa_Certificado_Inspecao(ui::application());
        struct Libera {
            TF_Rel_Nota_Avulsa_Certificado_Inspecao* w;
            ~Libera() { w->release(); }
        } libera{w};
        w->NotaAvulsa.SEQUENCIAL_NOTA_SAIDA = sel->fieldByName("SEQUENCIAL_NOTA").asFloat();
        w->NotaAvulsa.NOTA_SAIDA = sel->fieldByName("NUMERO_DOCUMENTO").asFloat();
        w->NotaAvulsa.CODIGO_EMPRESA = int(sel->fieldByName("CODIGO_EMPRESA").asInteger());
        w->NotaAvulsa.NOME_EMPRESA = sel->fieldByName("NOME_EMPRESA").asString();
        w->NotaAvulsa.CIDADE = sel->fieldByName("CIDADE").asString();
        w->NFe_NOME_EMPRESA = w->NotaAvulsa.NOME_EMPRESA;
        w->NFe_CIDADE = w->NotaAvulsa.CIDADE;
        w->showModal();
    }
}

// Undo billing ----------------------------------------------------------------------------

void TF_eDoc::verificaSelecaoFaturamento(data::Query& q) {
    int contadas = 0;
    bool bloqueia = false;
    for (q.first(); !q.eof(); q.next()) {
        ++contadas;
        std::string s = q.fieldByName("SITUACAO").asString();
        if (s == "D") continue;
        // An invoice the authority has authorised is never undone: it must be cancelled.
        if (s == "A") {
            bloqueia = true;
            continue;
        }
        double faturado = 0;
        try {
            faturado = data::valueAsFloat(U_KALDO::RetornaCampo("KALDO_MAT.NOTA_SAIDA", "SEQUENCIAL_PEDIDO_FATURADO",
                                                                "ID_NOTA_FISCAL", "", q.fieldValue("ID_NOTA_FISCAL")));
        } catch (const std::exception&) {
            faturado = 0;
        }
        bool importado = q.findField("CTE_IMPORTADO_TERCEIRO") && q.fieldByName("CTE_IMPORTADO_TERCEIRO").asInteger() == 1;
        bool reentrega = q.findField("REENTREGA") && q.fieldByName("REENTREGA").asString() == "Sim";
        if (!(faturado > 0 || importado || reentrega)) bloqueia = true;
    }
    q.first();
    bool mdfe = mdfeTabAtiva(), cte = abaCTeAtiva();
    if (contadas == 0)
        recusa(mdfe ? "Selecione um MDFe para processeguir!" : cte ? "Selecione um CTe para prosseguir!"
                                                                    : "Selecione uma nota para prosseguir!");
    if (bloqueia)
        recusa(mdfe  ? "Somente é permitido Desfazer o faturamento de MDFe´s em digitaçao!"
               : cte ? "Somente é permitido Desfazer o faturamento de CTe´s em digitaçao!"
                     : "Somente é permitido Desfazer o faturamento de notas fiscais em digitaçao!");
}

void TF_eDoc::btnDesfazerClick() {
    verificaSelecaoFaturamento(*selecionarNFe());
    if (ui::messageDlg("Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?", MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    int reentregas = Q_Romaneio->active() && !Q_Romaneio->isEmpty()
                         ? int(Q_Romaneio->fieldByName("TOTAL_REENTREGA").asInteger())
                         : 0;
    if (reentregas > 0 && reentregas != V_QtdeReentradaSelecionado &&
        ui::messageDlg("Atenção! Este Romaneio possui pedidos de Reentrega que não foram selecionados. Deseja continuar?",
                       MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    habilitarBotoes(false, false);
    // Each row is undone in its own transaction: rows done before a failing one stay undone.
    data::Database& db = data::Database::byName("Data_Base");
    data::Query& lista = *Q_Romaneio;
    std::vector<U_KALDO::NumeroSemUso> semUso;   // of the rows undone
    std::set<std::string> reclassificados;       // load lists whose undo was posted to the webhook
    try {
        for (lista.first(); !lista.eof(); lista.next()) {
            if (lista.fieldByName("SEL").asInteger() != 1) continue;
            if (!db.inTransaction()) db.startTransaction();
            auto daLinha = U_KALDO::numerosDoFaturamento(lista.fieldValue("SEQUENCIAL_ROMANEIO"),
                                                         lista.fieldValue("SEQUENCIAL_PEDIDO"));
            data::Query q;
            q.sql = {"BEGIN", "  KALDO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(:seq_romaneio, :sequencial_pedido);", "END;"};
            q.paramByName("seq_romaneio").setValue(lista.fieldValue("SEQUENCIAL_ROMANEIO"));
            q.paramByName("sequencial_pedido").setValue(lista.fieldValue("SEQUENCIAL_PEDIDO"));
            q.execSql();
            if (lista.fieldByName("REENTREGA").asString() == "Não") {
                std::string nota = lista.fieldByName("SEQUENCIAL_NOTA_SAIDA").asString();
                Q_VerificaControle->close();
                Q_VerificaControle->paramByName("sequencial_nota_saida").setValue(lista.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
                Q_VerificaControle->open();
                if (!Q_VerificaControle->isEmpty()) {
                    restaurarUnidadesICMSSTRetido(nota);
                    excluirControleICMSSTRetido(nota);
                }
            }
            db.commit();
            semUso.insert(semUso.end(), daLinha.begin(), daLinha.end());
            // the reclassification goes once per load list, once its undo is saved (the
            // integration's log is written by a session of its own)
            const std::string romaneio = lista.fieldByName("SEQUENCIAL_ROMANEIO").asString();
            if (reclassificados.insert(romaneio).second) enviarReclassificacaoWebhook(romaneio, "D");
        }
    } catch (const std::exception&) {
        if (db.inTransaction()) db.rollback();
        habilitarBotoes(true, true);
        atualizarSelecao(*Q_NFeSelecionada);
        U_KALDO::avisaInutilizacao(semUso);   // the rows undone before stay undone
        throw;
    }
    ui::messageDlg("Processamento Concluído!", MsgType::Information, ui::Buttons_OK);
    U_KALDO::avisaInutilizacao(semUso);
    atualizarSelecao(*Q_NFeSelecionada);
    habilitarBotoes(true, false);
}
