// The "Boleto" tab of the title window: the boletos filed for the title, newest first, with
// "Visualiza", "Envia", "Atualizar", "Substituir" and "Complementar".
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include <filesystem>

#include "billing/Faturar.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/Verificacoes.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "integrations/U_Notify.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"

using data::Value;

namespace {

const char kInformacao[] = ".:: Informação ::.";
// Shared by the single and the batch path of "Atualizar" and by "Substituir": btnNovoBoletoClick
// and btnSubstituirBoletoClick show it in a message box, GeraBoletosLote throws it as the text of
// an exception.
const char kHistorico[] = "Operação não permitida porque o título já possui histórico de recebimento. Por favor utilize "
                          "a opção Complementar!";

// Null counts as 0, so an absent account, species or entity number fails tests such as `conta <=
// 0` without a separate null check at each use.
double num(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }
void informa(const std::string& t) { ui::messageBox(t, kInformacao, ui::MsgType::Information, ui::Buttons_OK); }

} // namespace

// Builds the controls and queries of the tab and wires the buttons, but opens nothing. It has to
// run before setChave, temHistorico's callers or the button handlers, since they use the queries
// created here without testing the pointers.
void TF_Titulo_Receber_Novo_Detalhe::CriaAbaBoleto() {
    TabSheetBoleto = create<ui::TabSheet>("TabSheetBoleto", PageControl1, "Boleto");
    pnlBotoesBoleto = create<ui::Panel>("pnlBotoesBoleto", TabSheetBoleto);
    pnlBotoesBoleto->setAlign(ui::Align::Right);
    pnlBotoesBoleto->setWidth(110);
    btnVisualizaBoleto = create<ui::Button>("btnVisualizaBoleto", pnlBotoesBoleto, "Visualiza");
    btnEnvia = create<ui::Button>("btnEnvia", pnlBotoesBoleto, "Envia");
    btnNovoBoleto = create<ui::Button>("btnNovoBoleto", pnlBotoesBoleto, "Atualizar");
    btnSubstituirBoleto = create<ui::Button>("btnSubstituirBoleto", pnlBotoesBoleto, "Substituir");
    btnComplementar = create<ui::Button>("btnComplementar", pnlBotoesBoleto, "Complementar");

    qryTituloReceberBoleto = create<data::Query>("qryTituloReceberBoleto");
    // The id breaks ties between boletos with the same creation date, so the first row is the
    // latest one filed. DECODE names origin 'A' "Faturamento"; any other origin, null included, is
    // shown as "Manual".
    qryTituloReceberBoleto->sql = {
        "SELECT ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER, BOLETO_IMPRESSO, NOME_ARQUIVO, USUARIO_CRIACAO,",
        "       DATA_CRIACAO, ORIGEM, VALOR_BOLETO, JUSTIFICATIVA,",
        "       DECODE(ORIGEM, 'A', 'Faturamento', 'Manual') DESCRICAO_ORIGEM",
        "  FROM KALDO_FIN.TITULO_RECEBER_BOLETO",
        " WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER",
        " ORDER BY DATA_CRIACAO DESC, ID_TITULO_RECEBER_BOLETO DESC"};
    qryTituloReceberBoleto->setCachedUpdates(true);
    // The key is bound at each open from CHAVE, so no caller sets this parameter. Whoever changes
    // CHAVE only has to reopen the query, as reabreBoletos does.
    qryTituloReceberBoleto->beforeOpen = [this](data::Dataset&) {
        qryTituloReceberBoleto->paramByName("SEQUENCIAL_TITULO_RECEBER").setFloat(CHAVE);
    };
    // Set again after each open, when the columns of the result are there to be formatted:
    // thousands separators and two decimals.
    qryTituloReceberBoleto->afterOpen = [this](data::Dataset&) {
        qryTituloReceberBoleto->fieldByName("VALOR_BOLETO").setDisplayFormat(",0.00");
    };
    DS_TituloReceberBoleto = create<data::DataSource>("DS_TituloReceberBoleto", qryTituloReceberBoleto);
    grdBoleto = create<ui::Grid>("grdBoleto", TabSheetBoleto);
    grdBoleto->setAlign(ui::Align::Client);
    grdBoleto->setDataSource(DS_TituloReceberBoleto);
    grdBoleto->view()->readOnly = true;
    grdBoleto->addColumn("DESCRICAO_ORIGEM", "Origem");
    grdBoleto->addColumn("DATA_CRIACAO", "Criação");
    grdBoleto->addColumn("USUARIO_CRIACAO", "Usuário");
    grdBoleto->addColumn("VALOR_BOLETO", "Valor Boleto");
    grdBoleto->addColumn("JUSTIFICATIVA", "Justificativa");

    Q_Titulo = create<data::Query>("Q_Titulo");
    // LEFT JOINs keep the title's row even when it has no bank, account or client. The charging
    // account is the correspondent one, else the title's own, else the bank's: with no
    // correspondent, 12 on the title and 30 on the bank, CONTA_BOLETO is 12. NUMERO_CONTA belongs
    // to that same account, and btnNovoBoletoClick hands both to the homologation check.
    Q_Titulo->sql = {"SELECT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, T.CODIGO_EMPRESA, T.ID_ESPECIE_COBRANCA,",
                     "       T.SEQUENCIAL_CONTA_CORRENTE, T.SEQ_CONTA_CORRESPONDENTE, T.SUPPLIER_CODIGO_AUTORIZACAO,",
                     "       C.SEQUENCIAL_CONTA_CORRENTE CONTA_BOLETO, C.NUMERO_CONTA, CL.CODIGO_CLIENTE, CL.RAZAO_SOCIAL",
                     "  FROM KALDO_FIN.TITULO_RECEBER T",
                     "  LEFT JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO",
                     // the account that charges the boleto, as the engine takes it
                     "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE =",
                     "       NVL(T.SEQ_CONTA_CORRESPONDENTE, NVL(T.SEQUENCIAL_CONTA_CORRENTE, B.SEQUENCIAL_CONTA_CORRENTE))",
                     "  LEFT JOIN KALDO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = T.CODIGO_CLIENTE",
                     " WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE"};
    Q_InstrucaoValor = create<data::Query>("Q_InstrucaoValor");
    // Returns a row only if the title has an instruction that meets the three conditions on
    // INSTRUCAO_COBRANCA and also has a boleto filed. The EXISTS lets a title without boletos
    // through, so its first boleto can be made after such an instruction.
    Q_InstrucaoValor->sql = {"SELECT 1 FROM KALDO_FIN.INSTRUCAO_TITULO IT",
                             "  JOIN KALDO_FIN.INSTRUCAO_COBRANCA IC ON IC.CODIGO_INSTRUCAO_COBRANCA = IT.CODIGO_INSTRUCAO_COBRANCA",
                             " WHERE IT.SEQUENCIAL_TITULO_RECEBER = :CHAVE AND IC.CAMPO_MODIFICACAO = 'V'",
                             "   AND IC.TIPO_COMPLEMENTO = 'N' AND IC.ATUALIZA_TITULO = 1",
                             "   AND EXISTS (SELECT 1 FROM KALDO_FIN.TITULO_RECEBER_BOLETO B",
                             "                WHERE B.SEQUENCIAL_TITULO_RECEBER = IT.SEQUENCIAL_TITULO_RECEBER)"};
    Q_VerficaConversao = create<data::Query>("Q_VerficaConversao");
    // The title is looked up as the destination of a conversion, not as its source: a row here
    // means that the title itself came out of a boleto process, which origemBoleto reports.
    Q_VerficaConversao->sql = {"SELECT 1 FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER",
                               " WHERE SEQUENCIAL_TITULO_DESTINO = :CHAVE AND ORIGEM = 'B'"};
    Q_ParametrosVenda = create<data::Query>("Q_ParametrosVenda");
    // Serves two readers: btnNovoBoletoClick takes the discount parameter, InstrucaoCancelamento
    // the instruction code. Each binds the company and reopens it, so neither depends on what the
    // other left open.
    Q_ParametrosVenda->sql = {"SELECT DESCONTO_ABATIMENTO_BOLETO, CODIGO_INSTRUCAO_CANCELAMENTO FROM KALDO_VEN.PARAMETROS",
                              " WHERE CODIGO_EMPRESA = :EMPRESA"};
    Q_RetiradaBanco = create<data::Query>("Q_RetiradaBanco");
    // A function selected from DUAL gives one row for whatever title is bound, which is why
    // PossuiRetiradaBanco reads the column without testing for an empty result.
    Q_RetiradaBanco->sql = {"SELECT KALDO_FIN.PKG_TITULO_RECEBER.POSSUI_RETIRADA_BANCO(:CHAVE) POSSUI_RETIRADA_BANCO FROM DUAL"};

    btnVisualizaBoleto->onClick = [this] { btnVisualizaBoletoClick(); };
    btnEnvia->onClick = [this] { btnEnviaClick(); };
    btnNovoBoleto->onClick = [this] { btnNovoBoletoClick(); };
    btnSubstituirBoleto->onClick = [this] { btnSubstituirBoletoClick(); };
    btnComplementar->onClick = [this] { btnComplementarClick(); };
}

// CHAVE is assigned before reabreBoletos because the boleto query binds it in its beforeOpen.
// Q_Titulo is closed first so that the new parameter leads to a new read; titulo() then answers
// from that row.
void TF_Titulo_Receber_Novo_Detalhe::setChave(double chave) {
    CHAVE = chave;
    Q_Titulo->close();
    Q_Titulo->paramByName("CHAVE").setFloat(chave);
    Q_Titulo->open();
    reabreBoletos();
}

// Reads a column of Q_Titulo as text, and gives an empty string when the query is closed, has no
// row or holds null there. Callers that need a number pass the result through strToFloatDef with 0
// as default, so a missing company becomes 0 rather than a conversion error.
std::string TF_Titulo_Receber_Novo_Detalhe::titulo(const char* campo) const {
    if (!Q_Titulo->active() || Q_Titulo->isEmpty() || Q_Titulo->fieldByName(campo).isNull()) return {};
    return Q_Titulo->fieldByName(campo).asString();
}

// The close is what forces a new read: the open that follows binds the present CHAVE and brings in
// boletos filed since the last one.
void TF_Titulo_Receber_Novo_Detalhe::reabreBoletos() {
    qryTituloReceberBoleto->close();
    qryTituloReceberBoleto->open();
}

// A title with a supplier authorization code only views and sends its boleto; other titles
// keep the buttons as the tab left them.
void TF_Titulo_Receber_Novo_Detalhe::HabilitaBotoesBoletoAutorizacao() {
    if (titulo("SUPPLIER_CODIGO_AUTORIZACAO").empty()) return;
    // The whole panel is disabled first and the two permitted buttons are enabled after it; in the
    // other order they would end up disabled too. The handlers of "Atualizar", "Substituir" and
    // "Complementar" test enabled() themselves, so calling them directly does not get round this.
    U_KALDO::HabilitaControles(*pnlBotoesBoleto, false);
    btnVisualizaBoleto->setEnabled(true);
    btnEnvia->setEnabled(true);
}

// Lets the title pass when no invoice is linked to it or when the invoice found has status "A". In
// any other case it leaves by an exception, so callers put it ahead of the work it guards and need
// no result to test.
void TF_Titulo_Receber_Novo_Detalhe::VerificaSituacaoNota(double t) {
    auto q = U_KALDO::detail::abre({"SELECT NF.SITUACAO, NF.NUMERO_DOCUMENTO",
                                    "  FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R",
                                    "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA",
                                    "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL",
                                    " WHERE R.SEQUENCIAL_TITULO_RECEBER = :TITULO"},
                                   {{"TITULO", Value(t)}});
    if (q->isEmpty() || q->fieldByName("SITUACAO").asString() == "A") return;
    const std::string texto = "Só é possível visualizar o boleto se a Nota Fiscal " +
                              q->fieldByName("NUMERO_DOCUMENTO").asString() + " estiver Autorizada!";
    // In the list's printing mode the reason travels in the exception, and GeraBoletosLote records
    // it on the title. Otherwise the clerk sees it in a dialog and Abort stops the command, the
    // message having already been given.
    if (ImpressaoBoletoPelaTelaTituloReceber) throw rtl::Exception(texto);
    ui::messageDlg(texto + " Por favor, verifique!", ui::MsgType::Error, ui::Buttons_OK);
    throw rtl::Abort();
}

// Tests the title in CHAVE, not one passed in, so the batch must move CHAVE to each title before
// calling it. Q_Baixa is left open on that title.
bool TF_Titulo_Receber_Novo_Detalhe::temHistorico() {
    Q_Baixa->close();
    Q_Baixa->paramByName("CHAVE").setFloat(CHAVE);
    Q_Baixa->open();
    return !Q_Baixa->isEmpty();
}

// True when the title was produced by a substitute or complementary boleto. "Substituir" and
// "Complementar" both refuse such a title, so these processes are not chained one on another.
bool TF_Titulo_Receber_Novo_Detalhe::origemBoleto() {
    Q_VerficaConversao->close();
    Q_VerficaConversao->paramByName("CHAVE").setFloat(CHAVE);
    Q_VerficaConversao->open();
    return !Q_VerficaConversao->isEmpty();
}

void TF_Titulo_Receber_Novo_Detalhe::btnVisualizaBoletoClick() {
    // Cleared before anything else because two later steps read it: btnNovoBoletoClick would start
    // the batch instead of the single dialog, and VerificaSituacaoNota would throw its text
    // instead of showing it.
    ImpressaoBoletoPelaTelaTituloReceber = false;
    if (!temBoleto()) {
        if (ui::messageDlg("ATENÇÃO: Não existe Boleto Gerado. Deseja gerar?", ui::MsgType::Warning,
                           ui::Buttons_YesNo) == ui::Result_Yes)
            btnNovoBoleto->click();
        return;
    }
    VerificaSituacaoNota(CHAVE);
    auto* motor = new TF_eDocImpressaoBoleto(this);
    // Releases the engine on every way out of the method, including an exception raised while
    // printing.
    struct Libera {
        TF_eDocImpressaoBoleto* m;
        ~Libera() { m->release(); }
    } libera{motor};
    motor->ImpressaoBoletoPelaTelaTituloReceber = false;
    motor->Empresa = rtl::strToFloatDef(titulo("CODIGO_EMPRESA"), 0);
    motor->ImprimeBoletoGerado(CHAVE, true);
}

// The order matters: check that the remittance is closed, let the package create the title, read
// its number, draw the boleto, then delete the title and clear its number on the item. The item is
// found again at the end, so the grid stays where the clerk was.
void TF_Titulo_Receber_Novo_Detalhe::btnVisualizaBoletoSerasaClick() {
    data::Query& itens = *Q_BoletoSerasa;
    if (!itens.active() || itens.isEmpty()) return;
    // Either mark is enough to count the remittance as closed; it is refused only when both the
    // closing date and the closing user are null.
    if (itens.fieldByName("DATA_FECHAMENTO").isNull() && itens.fieldByName("USUARIO_FECHAMENTO").isNull()) {
        ui::messageDlg("Atenção! Não é possivel visualizar o boleto pois a remessa " +
                           itens.fieldByName("NUMERO_REMESSA").asString() + " ainda não foi fechada. Por favor, verifique!",
                       ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
    // Copied now because the query is closed and reopened below: the key is needed to find the row
    // again, and the base date to draw the boleto.
    const Value item = itens.fieldValue("ID_SERASA_PEFIN_ITEM");
    const Value dataBase = itens.fieldValue("DATA_BASE");
    data::Database& db = data::Database::byName("Data_Base");
    if (!db.inTransaction()) db.startTransaction();
    try {
        // the package creates the title the boleto is drawn on, and commits it
        U_KALDO::detail::executa({"DECLARE", "  v_titulo NUMBER;", "BEGIN",
                                  "  v_titulo := kaldo_fin.pkg_serasa_pefin_item.gera_boleto_pefin(:id_serasa_pefin_item);",
                                  "  COMMIT;", "END;"},
                                 {{"id_serasa_pefin_item", item}});
        // The package wrote the number of the new title on the item in the database, so the row
        // must be read again before that number can be taken. Reopening loses the position, hence
        // the locate before the read.
        itens.close();
        itens.open();
        itens.locate("ID_SERASA_PEFIN_ITEM", item);
        const Value gerado = itens.fieldValue("SEQUENCIAL_TITULO_GERADO");
        // The list is cleared before the new title goes in, so that a number left there by earlier
        // use does not join it.
        U_KALDO::LimpaClausulaIn(10);
        U_KALDO::InsereClausulaIn(10, gerado);
        {
            // The inner block makes the engine's release come before the title it drew on is
            // deleted.
            auto* motor = new TF_eDocImpressaoBoleto(this);
            struct Libera {
                TF_eDocImpressaoBoleto* m;
                ~Libera() { m->release(); }
            } libera{motor};
            motor->ImpressaoBoletoPelaTelaTituloReceber = ImpressaoBoletoPelaTelaTituloReceber;
            motor->ID_SERASA_PEFIN_ITEM = data::valueAsFloat(item);
            motor->Imprimir = 0;
            motor->Empresa = rtl::strToFloatDef(titulo("CODIGO_EMPRESA"), 0);
            // An item without a base date uses today's date.
            motor->GerarBoleto("M", "N", 0, dataBase.isNull() ? rtl::date() : data::valueAsDateTime(dataBase), "", true, true,
                               false);
        }
        // The commit inside the package block may have ended the transaction opened above, and the
        // engine may have changed its state too. One is started only if none is open, so that the
        // delete and the update below are committed together.
        if (!db.inTransaction()) db.startTransaction();
        U_KALDO::detail::executa({"DELETE FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :titulo"},
                                 {{"titulo", gerado}});
        // Goes in the same commit as the delete, so the item is not left holding the number of a
        // title that no longer exists.
        U_KALDO::detail::executa({"UPDATE KALDO_FIN.SERASA_PEFIN_ITEM SET SEQUENCIAL_TITULO_GERADO = NULL",
                                  " WHERE ID_SERASA_PEFIN_ITEM = :id_serasa_pefin_item"},
                                 {{"id_serasa_pefin_item", item}});
        U_KALDO::LimpaClausulaIn(10);
        db.commit();
    } catch (...) {
        // Tested first because the failure may come at a point where no transaction is open. The
        // error is then passed on to the caller.
        if (db.inTransaction()) db.rollback();
        throw;
    }
    // Shows the item as it now stands in the database, with the generated number cleared, and
    // returns to its row.
    itens.close();
    itens.open();
    itens.locate("ID_SERASA_PEFIN_ITEM", item);
}

// The newest boleto e-mailed through the notification composer, with the company's
// template when it e-mails its boletos; the clerk confirms or cancels there.
void TF_Titulo_Receber_Novo_Detalhe::btnEnviaClick() {
    // With nothing to send, the method can only offer to make the boleto. It returns after that,
    // so sending takes another press of "Envia".
    if (!temBoleto()) {
        if (ui::messageDlg("ATENÇÃO: Não existe Boleto Gerado. Deseja gerar?", ui::MsgType::Warning,
                           ui::Buttons_YesNo) == ui::Result_Yes)
            btnNovoBoleto->click();
        return;
    }
    if (ui::messageBox("Deseja Gerar Notificação para o Título Selecionado?", ".:: Confirmação ::.",
                       ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    std::string caminho;
    {
        // The engine is needed only to put the file in the temporary folder. The block releases it
        // before the composer opens, and only the path is kept.
        ui::Released<TF_eDocImpressaoBoleto> motor(new TF_eDocImpressaoBoleto(this));
        caminho = motor->carregarBoleto(CHAVE);   // the newest, in the temporary folder under its name
    }
    // The name without its folder, used both for the attachment and for its tag: a path ending in
    // "/tmp/b12.pdf" gives "b12.pdf".
    const std::string arquivo = std::filesystem::path(caminho).filename().string();
    // One row for the title. The invoice comes from a MAX subquery because a title may be linked
    // to several: with 101 and 105 the message names 105, and the row is not repeated. The LEFT
    // JOINs keep the title when its client, representative or parameters are missing, and the
    // matching tags are then empty.
    auto t = U_KALDO::detail::abre(
        {"SELECT CL.ID_ENTIDADE, T.CODIGO_EMPRESA, E.CGC EMPRESA_CNPJ, E.RAZAO_SOCIAL EMPRESA_RAZAO_SOCIAL,",
         "       E.ENDERECO EMPRESA_ENDERECO, E.CEP EMPRESA_CEP, E.UF EMPRESA_UF, E.CIDADE EMPRESA_CIDADE,",
         "       CL.CGC CLIENTE_CNPJ, CL.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, R.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE,",
         "       (SELECT MAX(NS.NOTA_SAIDA) FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER RT",
         "          JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = RT.SEQUENCIAL_NOTA_SAIDA",
         "         WHERE RT.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER) NOTA_SAIDA,",
         "       T.DATA_VENCIMENTO, P.ENVIAR_EMAIL_BOLETO, P.ID_AUTO_TEXTO",
         "  FROM KALDO_FIN.TITULO_RECEBER T",
         "  LEFT JOIN KALDO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = T.CODIGO_CLIENTE",
         "  LEFT JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA",
         "  LEFT JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE",
         "  LEFT JOIN KALDO_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = T.CODIGO_EMPRESA",
         " WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE"},
        {{"CHAVE", Value(CHAVE)}});
    if (t->isEmpty()) return;
    auto coluna = [&](const char* c) { return t->fieldByName(c).isNull() ? std::string() : t->fieldByName(c).asString(); };
    TEntidade entidade;
    entidade.idEntidade = num(t->fieldValue("ID_ENTIDADE"));
    // For these columns the alias in the query is also the tag name, so EMPRESA_UF fills
    // <EMPRESA_UF>. Renaming an alias above would change the tag as well. The client and
    // representative tags below are written out because their names differ from the aliases.
    for (const char* c : {"EMPRESA_CNPJ", "EMPRESA_RAZAO_SOCIAL", "EMPRESA_ENDERECO", "EMPRESA_CEP", "EMPRESA_UF",
                          "EMPRESA_CIDADE"})
        entidade.adicionarTag("<" + std::string(c) + ">", coluna(c));
    entidade.adicionarTag("<LISTA_ANEXO>", arquivo);
    entidade.adicionarTag("<CLIENTE_CNPJ>", coluna("CLIENTE_CNPJ"));
    entidade.adicionarTag("<CLIENTE_RAZAO_SOCIAL>", coluna("RAZAO_SOCIAL_CLIENTE"));
    // This command sends one title and computes none of these values. They are still supplied, as
    // empty text, so that the entity has an entry for each tag.
    for (const char* c : {"<CLIENTE_LISTA_ATRASADOS>", "<CLIENTE_TOTAL_ATRASADOS>", "<CLIENTE_LISTA_VENCER>",
                          "<CLIENTE_TOTAL_VENCER>", "<CLIENTE_LISTA_ABERTOS>", "<CLIENTE_TOTAL_ABERTOS>",
                          "<CLIENTE_LIMITE_CREDITO>", "<CLIENTE_SALDO_LIMITE_CREDITO>", "<DATA_REMESSA>",
                          "<CONTA_REMESSA>", "<AGENCIA_REMESSA>", "<CLIENTE_TITULOS_VENCIMENTO_DIA>"})
        entidade.adicionarTag(c, "");
    entidade.adicionarTag("<RAZAO_SOCIAL_REPRESENTANTE>", coluna("RAZAO_SOCIAL_REPRESENTANTE"));
    entidade.adicionarTag("<TITULO_NUMERO_NOTA>", coluna("NOTA_SAIDA"));
    entidade.adicionarTag("<TITULO_DATA_VENCIMENTO>", t->fieldByName("DATA_VENCIMENTO").isNull()
                                                          ? std::string()
                                                          : rtl::dateToStr(t->fieldByName("DATA_VENCIMENTO").asDateTime()));
    ui::Released<TF_Notify> notifica(new TF_Notify(this));
    // The entity is handed over here, so every tag has to be added before this call.
    notifica->gerenciarNotificacoes(1, "KALDO_VEN.ENTIDADE", {entidade}, num(t->fieldValue("CODIGO_EMPRESA")), true);
    // The attachment is tied to the client by the same idEntidade as the tags. When no file was
    // loaded the composer opens without one.
    if (!caminho.empty())
        notifica->adicionarAnexo({arquivo, caminho, getTamanhoArquivoFormatado(caminho)}, entidade.idEntidade);
    // Only companies with this parameter set to 1 get their own template. For the others the
    // subject and the message are left as the composer has them.
    if (num(t->fieldValue("ENVIAR_EMAIL_BOLETO")) == 1) {
        const Value texto = t->fieldValue("ID_AUTO_TEXTO");
        auto campoTexto = [&](const char* c) {
            // The lookup takes the company's text id and also requires notification process 1.
            // When it finds nothing the field is set to empty text.
            const Value v = U_KALDO::RetornaCampo("kaldo.auto_texto", c, "id_auto_texto", "id_processo_notificacao = 1", texto);
            return v.isNull() ? std::string() : data::valueAsString(v);
        };
        notifica->edtAssunto->setText(campoTexto("assunto"));
        notifica->meMensagens->setText(campoTexto("mensagem"));
    }
    notifica->showModal();
}

// Has two paths: the batch when the window was called by the titles list for printing, otherwise
// one dialog for the title in CHAVE. The single path refuses in turn an unauthorized invoice, a
// title with receipts, one whose value an instruction changed after a boleto, and an account
// without homologation.
void TF_Titulo_Receber_Novo_Detalhe::btnNovoBoletoClick() {
    // the boleto is made from the title as saved
    if (editando()) {
        // Saving ends the edit, so the title is put back in edit at once and the clerk can go on
        // working on it.
        TF_DetailGrid2::Grava();
        editaTitulo();
    }
    // Tested after the save, so that it sees the button as it stands once the record is stored.
    if (!btnNovoBoleto->enabled()) return;
    if (ImpressaoBoletoPelaTelaTituloReceber && lista_) return GeraBoletosLote();
    VerificaSituacaoNota(CHAVE);
    if (temHistorico()) return informa(kHistorico);
    Q_InstrucaoValor->close();
    Q_InstrucaoValor->paramByName("CHAVE").setFloat(CHAVE);
    Q_InstrucaoValor->open();
    if (!Q_InstrucaoValor->isEmpty())
        return informa("Operação não permitida porque o valor original do título já foi modificado. Por favor utilize "
                       "a opção Substituir ou Complementar!");
    // The account is the one Q_Titulo resolved, with its fallbacks. When the check fails the
    // method just stops; the batch passes false as second argument and records the reason itself.
    if (!U_KALDO::VerificaHomologacaoBoleto(titulo("NUMERO_CONTA"), true,
                                            std::int64_t(rtl::strToFloatDef(titulo("ID_ESPECIE_COBRANCA"), 0)),
                                            std::int64_t(rtl::strToFloatDef(titulo("CONTA_BOLETO"), 0))))
        return;
    Q_ParametrosVenda->close();
    Q_ParametrosVenda->paramByName("EMPRESA").setValue(Q_Titulo->fieldValue("CODIGO_EMPRESA"));
    Q_ParametrosVenda->open();
    // A company without a sales parameters row counts as not having the option, so the dialog
    // receives false.
    const bool trava = !Q_ParametrosVenda->isEmpty() &&
                       Q_ParametrosVenda->fieldByName("DESCONTO_ABATIMENTO_BOLETO").asInteger() == 1;
    // The dialog gets the address of this window's `lote`, not a copy, so both work on the same
    // batch state.
    auto* d = new TF_Titulo_Receber_Novo_Detalhe_Boleto(this, &lote);
    struct Libera {
        TF_Titulo_Receber_Novo_Detalhe_Boleto* d;
        ~Libera() { d->release(); }
    } libera{d};
    d->setSequencialTitulo(CHAVE);
    d->habilitaOpcaoValorDocumento(trava);
    d->showModal();
    // The list is read again only when the dialog reports a new boleto; leaving it without making
    // one costs no query.
    if (d->getNovoBoletoGerado()) reabreBoletos();
}

// "Atualizar" in the titles list's boleto batch: the checked titles without boleto, one
// dialog for all of them; a title that cannot have its boleto gets an inconsistency instead.
void TF_Titulo_Receber_Novo_Detalhe::GeraBoletosLote() {
    if (!lista_) return;
    data::Query& q = T();
    // Declared before the list is disabled, so that any exit, by return or exception, releases the
    // dialog, enables the list and puts back the title the window was showing. The loop overwrites
    // CHAVE and relies on this.
    struct Restaura {
        TF_Titulo_Receber_Novo_Detalhe& j;
        TF_Titulo_Receber_Novo_Detalhe_Boleto* d = nullptr;
        double chave;
        ~Restaura() {
            if (d) d->release();
            j.lista_->setEnabled(true);
            j.CHAVE = chave;
        }
    } restaura{*this, nullptr, CHAVE};
    lista_->setEnabled(false);
    restaura.d = new TF_Titulo_Receber_Novo_Detalhe_Boleto(this, &lote);
    auto* d = restaura.d;
    // Gives the dialog a way to record its own refusals on the title concerned, in the same place
    // where the loop records its own.
    lote.InsereInconsistencia = [this](double t, const std::string& m) { lista_->InsereInconsistencia(Value(t), m); };
    Q_ParametrosVenda->close();
    Q_ParametrosVenda->paramByName("EMPRESA").setValue(campo("CODIGO_EMPRESA").value());
    Q_ParametrosVenda->open();
    for (q.first(); !q.eof(); q.next()) {
        // Skips unchecked titles and those that already have a boleto, so running the batch again
        // does not make a second one for a title whose count has been updated.
        if (q.fieldByName("check").asInteger() != 1 || q.fieldByName("QTDE_BOLETOS").asInteger() != 0) continue;
        const double titulo = q.fieldByName("CHAVE").asFloat();
        // temHistorico and the boleto query read CHAVE rather than a parameter, so it must follow
        // the loop.
        CHAVE = titulo;
        // Reasons recorded by an earlier run are removed first; what remains after this one
        // describes only the present attempt.
        U_KALDO::detail::executa({"DELETE FROM KALDO_FIN.TITULO_RECEB_INCONSISTENCIA WHERE SEQUENCIAL_TITULO_RECEBER = :T"},
                                 {{"T", Value(titulo)}});
        auto falha = [&](const std::string& m) { lista_->InsereInconsistencia(Value(titulo), m); };
        // Trimmed so that a column padded with blanks still equals "CO".
        if (rtl::trim(q.fieldByName("TIPO_COBRANCA").asString()) != "CO") {
            falha("Somente é permitido gerar boletos para títulos de Espécie Cobrança do Tipo Cobrança!");
            continue;
        }
        if (!q.fieldByName("DATA_BAIXA").isNull()) {
            falha("Não é permitido gerar boleto de títulos liquidados!");
            continue;
        }
        // A refused invoice does not end the checks: the account is still examined, so one title
        // can receive both reasons in a single run. The dialog is reached only if neither was
        // recorded.
        bool falhou = false;
        try {
            VerificaSituacaoNota(titulo);
        } catch (const rtl::Exception& e) {
            falha(e.what());
            falhou = true;
        }
        if (temHistorico()) throw rtl::Exception(kHistorico);
        Q_InstrucaoValor->close();
        Q_InstrucaoValor->paramByName("CHAVE").setFloat(titulo);
        Q_InstrucaoValor->open();
        if (!Q_InstrucaoValor->isEmpty())
            throw rtl::Exception("Operação não permitida porque o valor original do título já foi modificado. Por favor "
                                 "utilize a opção Substituir ou Complementar!");
        const Value correspondente = q.fieldByName("SEQ_CONTA_CORRESPONDENTE").value();
        // The correspondent account comes first, then the title's own: 45 and 12 give 45, null and
        // 12 give 12, and both null give 0, which is reported as a missing account. The bank's
        // default account, which Q_Titulo falls back on, is not considered here.
        const double conta = correspondente.isNull() ? num(q.fieldByName("SEQUENCIAL_CONTA_CORRENTE").value())
                                                     : num(correspondente);
        const std::int64_t especie = std::int64_t(num(q.fieldByName("ID_ESPECIE_COBRANCA").value()));
        if (conta <= 0) {
            // The flag in `lote` tells the two account failures apart: false when there is no
            // account, true when there is one without homologation.
            lote.vErroHomologacao = false;
            falha("Não foi informado a Conta Corrente no Título a Receber!");
            falhou = true;
        } else if (!U_KALDO::VerificaHomologacaoBoleto(q.fieldByName("NUMERO_CONTA").asString(), false, especie,
                                                       std::int64_t(conta))) {
            lote.vErroHomologacao = true;
            const std::string numeroConta = data::valueAsString(U_KALDO::RetornaCampo(
                "KALDO_FIN.CONTA_CORRENTE", "NUMERO_CONTA", "SEQUENCIAL_CONTA_CORRENTE", "",
                q.fieldByName("SEQUENCIAL_CONTA_CORRENTE").value()));
            // The species is padded to five digits, so 7 is shown as 00007.
            falha("ATENÇÃO: Não está homologada a impressão de boleto para a conta \" " + numeroConta +
                  " \", espécie de cobrança " + rtl::formatFloat("00000", double(especie)) +
                  " e não será possível a emissão do boleto, por favor, contacte o administrador do sistema!");
            falhou = true;
        }
        if (falhou) continue;
        try {
            d->ImpressaoBoletoPelaTelaTituloReceber = true;
            d->setSequencialTitulo(titulo);
            // The clerk is asked once. With titles 10, 11 and 12 accepted, the dialog opens for
            // 10, while 11 and 12 take the date, justification and value option from `lote` and go
            // through without waiting.
            if (lote.vMostrouTelaImpressaoBoleto) {
                d->edtDataBase->setDate(lote.ImpressaoBoletoDataBase);
                d->mmJustificativa->setText(lote.ImpressaoBoletoJustificativa);
                d->rdgValorDocumento->setItemIndex(lote.ImpressaoBoletoValorDocumento);
                // Only "V" views the boleto; any other choice, an empty one included, prints it.
                if (lote.ImprimeVisualiza != "V") d->B_ImprimeClick();
                else d->B_VisualizaClick();
                d->B_Sair->click();
            } else {
                // Set before the dialog opens, so the titles that follow do not open it again
                // however it is left. This method does not clear the flag.
                lote.vMostrouTelaImpressaoBoleto = true;
                d->HabilitaDesabilitaComponentes(lista_->BoletosNovos > 0);
                // the reasons written so far are stored before the dialog waits for the clerk
                data::Database::byName("Data_Base").commitActive();
                d->showModal();
            }
        } catch (const rtl::Abort&) {
            // An Abort ends the whole batch, and `restaura` still puts the window and the list
            // back.
            throw;
        } catch (const std::exception& e) {
            // Any other error is recorded on this title only, and the loop goes on to the next.
            falha(e.what());
        }
    }
}

// Whether the title has the bank-withdrawal instruction, and the code of that instruction.
int TF_Titulo_Receber_Novo_Detalhe::PossuiRetiradaBanco() {
    Q_RetiradaBanco->close();
    Q_RetiradaBanco->paramByName("CHAVE").setFloat(CHAVE);
    Q_RetiradaBanco->open();
    return Q_RetiradaBanco->fieldByName("POSSUI_RETIRADA_BANCO").asInteger();
}

// Supplies the code that the refusal messages name, read for the company of the title in Q_Titulo.
// Without a parameters row it is empty and the message shows empty parentheses.
std::string TF_Titulo_Receber_Novo_Detalhe::InstrucaoCancelamento() {
    Q_ParametrosVenda->close();
    Q_ParametrosVenda->paramByName("EMPRESA").setValue(Q_Titulo->fieldValue("CODIGO_EMPRESA"));
    Q_ParametrosVenda->open();
    return Q_ParametrosVenda->isEmpty() ? std::string() : Q_ParametrosVenda->fieldByName("CODIGO_INSTRUCAO_CANCELAMENTO").asString();
}

// With a list the value comes from the record on screen; without one the package works it out for
// today, TRUNC dropping the time of day. Null gives 0, which "Substituir" and "Complementar" take
// as a title already settled.
double TF_Titulo_Receber_Novo_Detalhe::ValorAtualizadoTitulo() {
    if (temRegistro()) return campo("VALOR_ATUALIZADO").isNull() ? 0 : campo("VALOR_ATUALIZADO").asFloat();
    const Value v = U_KALDO::detail::valor(
        {"SELECT KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(:T, TRUNC(SYSDATE)) FROM DUAL"}, {{"T", Value(CHAVE)}});
    return v.isNull() ? 0 : data::valueAsFloat(v);
}

// The new title made from this one; afterwards the title's open value is read again.
void TF_Titulo_Receber_Novo_Detalhe::AbreBoletoComplementar(const std::string& origemProcesso) {
    // Declared before the window `w`, so it is destroyed after it: the window is released first
    // and the value is read afterwards, even when the window ends in an exception. Without a list
    // there is no record to refresh.
    struct Depois {
        TF_Titulo_Receber_Novo_Detalhe& j;
        ~Depois() {
            if (!j.temRegistro()) return;
            // An exception leaving a destructor would end the program, so a failure to refresh is
            // dropped here.
            try {
                // The record must be in edit before the new open value can be written to it.
                j.editaTitulo();
                j.campo("VALOR_ABERTO").setValue(U_KALDO::RetornaCampo(
                    "KALDO_FIN.TITULO_RECEBER", "KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(Sequencial_Titulo_Receber)",
                    "SEQUENCIAL_TITULO_RECEBER", "", Value(j.CHAVE)));
                j.FormShow();
            } catch (const std::exception&) {
            }
        }
    } depois{*this};
    ui::Released<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar> w(
        new TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar(this, temRegistro() ? static_cast<data::Dataset&>(T())
                                                                                  : static_cast<data::Dataset&>(*Q_Titulo)));
    // Tells the window which process called it, "S" for a substitute and "C" for a complement, so
    // it is set before the window is shown.
    w->v_origem_processo = origemProcesso;
    if (origemProcesso == "S") w->setCaption("Título a Receber Detalhe - Boleto Substituto");
    w->showModal();
}

// Accepts a title with a boleto and no receipts, the opposite of "Complementar", which requires
// receipts. Both need the bank-withdrawal instruction and an open value.
void TF_Titulo_Receber_Novo_Detalhe::btnSubstituirBoletoClick() {
    if (!btnSubstituirBoleto->enabled()) return;
    if (!temBoleto())
        return informa("Não é permitido gerar um complemento se não foi gerado boleto! Por favor, verifique!");
    VerificaSituacaoNota(CHAVE);
    if (origemBoleto()) {
        ui::messageDlg("Não é permitido gerar um Boleto Substituto de um Título que foi originado de um Boleto "
                       "Substituto ou Complementar! ",
                       ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
    if (temHistorico()) return informa(kHistorico);
    // With the instruction and 150.00 still open the substitute window is shown; with the
    // instruction and 0 the title is reported as settled; without the instruction the message
    // names the code that is missing.
    const int retirada = PossuiRetiradaBanco();
    const double atualizado = ValorAtualizadoTitulo();
    if (retirada == 1 && atualizado > 0) return AbreBoletoComplementar("S");
    if (retirada != 0) {
        if (atualizado == 0) informa("Operação não permitida porque o título já foi baixado. Por favor verifique!");
        return;
    }
    informa("Operação não permitida! O título não possui a instrução (" + InstrucaoCancelamento() +
            ") de retirada do banco. Por favor verifique!");
}

void TF_Titulo_Receber_Novo_Detalhe::btnComplementarClick() {
    if (!btnComplementar->enabled()) return;
    if (!temBoleto())
        return informa("Não é permitido gerar um complemento se não foi gerado boleto! Por favor, verifique!");
    VerificaSituacaoNota(CHAVE);
    if (origemBoleto()) {
        ui::messageDlg("Não é permitido gerar um Boleto Complementar de um Título que foi originado de um Boleto "
                       "Substituto ou Complementar! ",
                       ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
    // A title without receipts is sent to "Substituir", whose own test in turn sends a title with
    // receipts here, so no title passes both.
    if (!temHistorico())
        return informa("Operação não permitida porque o título não possui histórico de recebimento! Por favor utilize a "
                       "opção Substituir!");
    // The value is asked for only when the instruction is present. One message covers both
    // refusals, since by then the code no longer knows which test failed.
    if (PossuiRetiradaBanco() == 1 && ValorAtualizadoTitulo() > 0) return AbreBoletoComplementar("C");
    informa("Operação não permitida! O título não possui a instrução (" + InstrucaoCancelamento() +
            ") de retirada do banco, ou já está baixado. Por favor verifique!");
}
