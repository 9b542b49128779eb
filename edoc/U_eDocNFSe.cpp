// NFS-e of the console: the NFS-e tab and its entry, the selection, the TX2 of an RPS in
// the standard layout "TecnoNFSe" or in the city layout of "VORNELA", the batch send with
// the manual key step, the consults by integration id, RPS number and handle, the
// resolve, the discard, the state written to the invoice and the e-mail resend.
#include "edoc/NFSe.h"
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocSetaChaveNFSe.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/CodificaURL.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

// The three consults below send this same list, and their replies go to one reader that receives
// the text and the delimiter but no column names. A field added, removed or moved here therefore
// has to be matched in that reader.
const char* const kCamposNFSe =
    "Campos=nprotocolo,idintegracao,motivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nrps,serie,nprotcanc";

// Puts CRLF between lines and none after the last one, so {"a","b"} becomes "a\r\nb" and an empty
// vector gives an empty string.
std::string juntaLinhas(const std::vector<std::string>& linhas) {
    std::string t;
    for (size_t i = 0; i < linhas.size(); ++i) t += (i ? "\r\n" : "") + linhas[i];
    return t;
}

// The text between `abre` and the next ")" of the message; empty when absent.
std::string entre(const std::string& texto, const std::string& abre) {
    // For "rps(120) série(1)" and the opener "rps(", p moves past the opener and the result is
    // "120". The search is case-sensitive. When no ")" follows, the rest of the text is returned.
    size_t p = texto.find(abre);
    if (p == std::string::npos) return {};
    p += abre.size();
    size_t f = texto.find(')', p);
    return texto.substr(p, f == std::string::npos ? std::string::npos : f - p);
}

// SEL starts ticked for situations P and D, the notes still in processing or in typing, and
// unticked for the others. The LEFT JOINs keep a note that has no category, entity or receivable
// title in the list. The ids come from the rows of KALDO.CLAUSULA_IN stored under :chave, so that
// table must be filled before the query opens.
const data::Strings kListaNFSe = {
    "SELECT /*9038*/ DECODE(NF.SITUACAO, 'P', 1, 'D', 1, 0) SEL, NVL(NF.MODELO, CP.MODELO_DOCUMENTO) MODELO, NF.ESPECIE, NF.SERIE,",
    "       NF.NUMERO_DOCUMENTO, SUBSTR(KALDO_NFE.DESCRICAO_SITUACAO(NF.SITUACAO), 1, 100) SITUACAO_NOTA,",
    "       SUBSTR(KALDO_NFE.DESCRICAO_FORMA_EMISSAO(NF.FORMA_EMISSAO), 1, 100) MODO, CP.DESCRICAO CATEGORIA,",
    "       NF.ID_ENTIDADE_DEST, E.CODIGO_ENTIDADE CODIGO_ENTIDADE_DEST, NF.NOME_DEST, NF.DATA_EMISSAO,",
    "       NF.DATA_SAIDA_ENTRADA, NF.VALOR_TOTAL, NF.USUARIO_CRIACAO || ' ' || TO_CHAR(NF.DATA_CRIACAO, 'DD/MM/YYYY') CRIACAO,",
    "       NF.ID_NOTA_FISCAL, NF.CHAVE_ACESSO, NF.SITUACAO, NF.CODIGO_EMPRESA, NF.TIPO_DOCUMENTO, NF.FORMA_EMISSAO,",
    "       NS.SEQUENCIAL_NOTA_SAIDA, NF.USUARIO_CRIACAO, T.SEQUENCIAL_TITULO_RECEBER, '' LINHA_DIGITAVEL",
    "  FROM KALDO_MAT.NOTA_SAIDA NS",
    "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL",
    "  LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO",
    "  LEFT JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = NF.ID_ENTIDADE_DEST",
    "  LEFT JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA",
    " WHERE NF.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = :chave)",
    " ORDER BY NF.ESPECIE, NF.SERIE, NS.NOTA_SAIDA"};

// The recipient's columns of the invoice (person of the note's recipient).
#define TOMADOR_COLUNAS                                                                                              \
    "NF.NOME_DEST RazaoSocialTomador, NF.DEST_LOGRADOURO EnderecoTomador, NF.DEST_NUMERO NumeroTomador, "            \
    "NF.DEST_MUNICIPIO DescricaoCidadeTomador, NF.DEST_CODIGO_MUNICIPIO CodigoCidadeTomador, NF.DEST_UF UfTomador, " \
    "NVL(NF.DEST_PAIS, 'BRASIL') PaisTomador, KALDO.SO_NUMERO(NF.DEST_FONE) TelefoneTomador, "                       \
    "KALDO.SO_NUMERO(NF.DEST_CEP) CepTomador, NF.DEST_BAIRRO BairroTomador, KALDO.SO_NUMERO(NF.DEST_CPF_CNPJ) "       \
    "CpfCnpjTomador, NF.DEST_INSCRICAO_ESTADUAL InscricaoEstadualTomador"

// Each tax is value times rate over 100, summed over the service items and rounded after the sum.
// Two items of 10.10 at 0.65 give 0.06565 + 0.06565 = 0.1313, written "0.13", whereas rounding per
// item would give 0.14. A null value or rate counts as zero, but a note without items yields null
// because SUM has no rows. The enclosing query must use the alias NS for the outgoing note.
#define TOTAIS_SERVICO                                                                                              \
    "(SELECT TO_CHAR(ROUND(SUM(NVL(I.VALOR_TOTAL, 0) * NVL(I.ALIQUOTA_PIS, 0) / 100), 2), 'FM999999999990.00') FROM KALDO_MAT.ITEM_NOTA_SERVICO I " \
    " WHERE I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) ValorPis, "                                         \
    "(SELECT TO_CHAR(ROUND(SUM(NVL(I.VALOR_TOTAL, 0) * NVL(I.ALIQUOTA_COFINS, 0) / 100), 2), 'FM999999999990.00') FROM KALDO_MAT.ITEM_NOTA_SERVICO I " \
    " WHERE I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) ValorCofins, "                                      \
    "(SELECT TO_CHAR(ROUND(SUM(NVL(I.VALOR_TOTAL, 0) * NVL(I.CSLL, 0) / 100), 2), 'FM999999999990.00') FROM KALDO_MAT.ITEM_NOTA_SERVICO I "       \
    " WHERE I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) ValorCsll, "                                        \
    "(SELECT TO_CHAR(ROUND(SUM(NVL(I.VALOR_TOTAL, 0) * NVL(I.IRRF, 0) / 100), 2), 'FM999999999990.00') FROM KALDO_MAT.ITEM_NOTA_SERVICO I "       \
    " WHERE I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) ValorIr, "                                          \
    "(SELECT TO_CHAR(ROUND(SUM(NVL(I.VALOR_TOTAL, 0) * NVL(I.INSS, 0) / 100), 2), 'FM999999999990.00') FROM KALDO_MAT.ITEM_NOTA_SERVICO I "       \
    " WHERE I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) ValorInss"

// A company with no parameter row, or with a null environment, is treated like value 2 and gets
// the fixed registration. The macro relies on the aliases P and EM that ORIGEM_NFSE defines.
#define MUNICIPAL_PRESTADOR                                                                                       \
    "CASE WHEN NVL(P.IDENTIFICACAO_AMBIENTE_NFE, 2) = 2 THEN '555555' ELSE EM.INSCRICAO_MUNICIPAL END"

// Expands to several comma-separated strings, so it has to stand as the last elements of a Strings
// initialiser and cannot be glued to a literal as the column macros are. The inner joins mean a
// note without its outgoing note or company returns no row. The city is matched by name and state;
// without a match the tag queries fall back to the company's own municipality code.
#define ORIGEM_NFSE                                                                                               \
    "  FROM KALDO_NFE.NOTA_FISCAL NF",                                                                            \
        "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL",                                   \
        "  JOIN KALDO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = NF.CODIGO_EMPRESA",                                     \
        "  LEFT JOIN KALDO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = NF.CODIGO_EMPRESA",                              \
        "  LEFT JOIN KALDO_FIN.CIDADE CI ON CI.DESCRICAO = EM.CIDADE AND CI.UF = EM.UF",                            \
        " WHERE NF.ID_NOTA_FISCAL = :id_nota_fiscal"

// The standard layout carries the services in the RPS row itself, so the items are collapsed with
// scalar subqueries: quantity is summed, while description, unit price and ISS use MAX because a
// scalar subquery may return just one value. idIntegracao is the invoice id, which later lets a
// reply or a consult be tied back to the invoice. :dados_impressao is a prefix to which the note's
// observations are appended.
const data::Strings kTagsNFSe = {
    "SELECT TO_CHAR(NF.NUMERO_DOCUMENTO) NumeroRps, NF.SERIE SerieRps, TO_CHAR(NF.DATA_EMISSAO, 'YYYY-MM-DD') DataEmissao,",
    "       '6' TipoTributacao, NVL(CI.CODIGO_IBGE, EM.CODIGO_MUNICIPIO) CodigoCidadePrestacao,",
    "       " TOMADOR_COLUNAS ",",
    "       " MUNICIPAL_PRESTADOR " InscricaoMunicipalPrestador, EM.RAZAO_SOCIAL razaoSocialPrestador,",
    "       NS.CODIGO_ATIVIDADE_SERVICO CodigoTributacaoMunicipio, NULL InscricaoMunicipalTomador,",
    "       " TOTAIS_SERVICO ",",
    "       (SELECT SUM(I.QUANTIDADE) FROM KALDO_MAT.ITEM_NOTA_SERVICO I",
    "         WHERE I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) QuantidadeServicos,",
    "       (SELECT MAX(I.DESCRICAO) FROM KALDO_MAT.ITEM_NOTA_SERVICO I",
    "         WHERE I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) DiscriminacaoServico,",
    "       (SELECT TO_CHAR(MAX(I.VALOR_UNITARIO), 'FM999999999990.00') FROM KALDO_MAT.ITEM_NOTA_SERVICO I",
    "         WHERE I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) ValorUnitarioServico,",
    "       (SELECT TO_CHAR(MAX(I.ISS), 'FM990.00') FROM KALDO_MAT.ITEM_NOTA_SERVICO I",
    "         WHERE I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) AliquotaISS,",
    "       '2' IssRetido, TO_CHAR(NF.ID_NOTA_FISCAL) idIntegracao,",
    "       :dados_impressao || '|Observacao=' || NS.OBSERVACOES_CORPO dadosimpressao, NF.ID_NOTA_FISCAL",
    ORIGEM_NFSE};

// The city layout leaves the services out of this row; gerarNFSe adds them as separate blocks from
// kItensNFSeVornela. Its dates are DD/MM/YYYY where the standard layout uses YYYY-MM-DD. tppessoa
// is decided by digit count: 14 digits give J, while 11 digits, or a missing document, give F.
// idIntegracao is again the invoice id.
const data::Strings kTagsNFSeVornela = {
    "SELECT TO_CHAR(NF.NUMERO_DOCUMENTO) Numerort, NF.SERIE codigoseriert,",
    "       TO_CHAR(NF.DATA_EMISSAO, 'DD/MM/YYYY') DataEmissaoRT, '0' NumeroNfd, NF.SERIE CodSerieDocumento,",
    "       (SELECT TO_CHAR(MAX(I.CODIGO_NATUREZA_OPERACAO)) FROM KALDO_MAT.ITEM_NOTA_SERVICO I",
    "         WHERE I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) CodNaturezaOperacao,",
    "       NVL(CI.CODIGO_IBGE, EM.CODIGO_MUNICIPIO) CodigoCidade, " MUNICIPAL_PRESTADOR " InscricaoMunicipalEmissor,",
    "       TO_CHAR(NF.DATA_EMISSAO, 'DD/MM/YYYY') DataEmissao, NF.NOME_DEST RazaoTomador, NF.NOME_DEST NomeFantasiaTomador,",
    "       NF.DEST_LOGRADOURO EnderecoTomador, NF.DEST_NUMERO NumeroEnderecoTomador, NF.DEST_MUNICIPIO CidadeTomador,",
    "       NF.DEST_UF EstadoTomador, NVL(NF.DEST_PAIS, 'BRASIL') PaisTomador, KALDO.SO_NUMERO(NF.DEST_FONE) FoneTomador,",
    "       KALDO.SO_NUMERO(NF.DEST_FONE) FaxTomador, KALDO.SO_NUMERO(NF.DEST_CEP) CepTomador,",
    "       NF.DEST_BAIRRO BairroTomador, EM.EMAIL_FINANCEIRO EmailTomador,",
    "       CASE WHEN LENGTH(KALDO.SO_NUMERO(NF.DEST_CPF_CNPJ)) = 14 THEN 'J' ELSE 'F' END tppessoa,",
    "       KALDO.SO_NUMERO(NF.DEST_CPF_CNPJ) CpfCnpjTomador, NF.DEST_INSCRICAO_ESTADUAL InscricaoEstadualTomador,",
    "       NULL InscricaoMunicipalTomador, NS.OBSERVACOES_CORPO Observacao, NF.TRANSP_NOME RazaoTransportadora,",
    "       KALDO.SO_NUMERO(NF.TRANSP_CPF_CNPJ) CpfCnpjTransportadora, '' EnderecoTransportadora,",
    "       " TOTAIS_SERVICO ",",
    "       '' DescDeducoesConstrucao, '0' TotalDeducoesConstrucao, 'True' TributadoNoMunicipio,",
    "       :DADOS_IMPRESSAO DADOSIMPRESSAO, TO_CHAR(NF.ID_NOTA_FISCAL) idIntegracao, NF.ID_NOTA_FISCAL",
    ORIGEM_NFSE};

// Summarises the note's receivable titles in one "name=value|name=value" string. One title prints
// its due date; two or more print "Parcelado". An aggregate without GROUP BY would return a row
// even when there are no titles, so the HAVING removes it and lets gerarNFSe detect that case with
// isEmpty.
const data::Strings kDadosImpressaoNFSe = {
    "SELECT 'NumeroFatura=' || MAX(T.NUMERO_TITULO) || '|ValorTotalLiquido=' ||",
    "       TO_CHAR(NVL(SUM(T.VALOR), 0), 'FM999999999990.00') ||",
    "       '|DataVencimentoFatura=' || CASE WHEN COUNT(T.SEQUENCIAL_TITULO_RECEBER) = 1",
    "                                        THEN TO_CHAR(MAX(T.DATA_VENCIMENTO), 'DD/MM/YYYY') ELSE 'Parcelado' END ||",
    "       '|PrestacaoServ=xxxxx|ValorExtenso=' || KALDO.EXTENSO(NVL(SUM(T.VALOR), 0)) ||",
    "       '|EndCobranca=' || MAX(NVL(C.ENDERECO_COBRANCA, C.ENDERECO)) DADOSIMPRESSAO",
    "  FROM KALDO_MAT.NOTA_SAIDA NS",
    "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA",
    "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE",
    " WHERE NS.ID_NOTA_FISCAL = :id_nota_fiscal",
    " HAVING COUNT(T.SEQUENCIAL_TITULO_RECEBER) > 0"};

// One row per title, in due-date order. CONT repeats the total number of titles on each row, so
// the caller can decide from the first row whether the note is paid in instalments without walking
// the query.
const data::Strings kFaturaNFSe = {
    "SELECT TO_CHAR(T.VALOR, 'FM999999999990.00') VALOR, T.NUMERO_TITULO, TO_CHAR(T.DATA_VENCIMENTO, 'DD/MM/YYYY')",
    "       DATA_VENCIMENTO,",
    "       (SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER T2 WHERE T2.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) CONT",
    "  FROM KALDO_MAT.NOTA_SAIDA NS",
    "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA",
    " WHERE NS.ID_NOTA_FISCAL = :id_nota_fiscal",
    " ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO"};

// One row per service item, in item order; gerarNFSe wraps each in its own block. The activity
// code comes from the note, not from the item, so it is the same on all rows.
const data::Strings kItensNFSeVornela = {
    "SELECT TO_CHAR(I.QUANTIDADE) Quantidade, I.DESCRICAO Descricao, NS.CODIGO_ATIVIDADE_SERVICO Codatividade,",
    "       TO_CHAR(I.VALOR_UNITARIO, 'FM999999999990.00') ValorUnitario, TO_CHAR(I.ISS, 'FM990.00') Aliquota,",
    "       'False' ImpostoRetido",
    "  FROM KALDO_MAT.ITEM_NOTA_SERVICO I",
    "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA",
    " WHERE NS.ID_NOTA_FISCAL = :id_nota_fiscal",
    " ORDER BY I.SEQUENCIAL_ITEM_NOTA_SERVICO"};

} // namespace

// The tab and its entry ---------------------------------------------------------------

bool TF_eDoc::abaNFSeAtiva() const { return mostrando(TabSheetNFSe); }

// Chooses between the two layouts, ignoring case and surrounding blanks in the city name. While
// the parameters are closed or empty the answer is false and the standard layout is used, so
// abrirParametros has to run before anything is sent.
bool TF_eDoc::cidadeVornela() {
    return Q_Parametros->active() && !Q_Parametros->isEmpty() &&
           rtl::upper(rtl::trim(Q_Parametros->fieldByName("CIDADE").asString())) == "VORNELA";
}

// Keeps the case of the stored name, unlike cidadeVornela, because the result is written into the
// batch header. Without parameters it is empty.
std::string TF_eDoc::cidadeEmpresa() {
    return Q_Parametros->active() && !Q_Parametros->isEmpty() ? rtl::trim(Q_Parametros->fieldByName("CIDADE").asString())
                                                              : std::string();
}

// Returned exactly as stored, without trimming or removing punctuation; it goes straight into the
// consult filters.
std::string TF_eDoc::cnpjEmpresa() {
    return Q_Parametros->active() && !Q_Parametros->isEmpty() ? Q_Parametros->fieldByName("CNPJ").asString()
                                                              : std::string();
}

// Entry to the NFS-e tab. `chave` identifies the set of invoice ids already stored in CLAUSULA_IN.
// The order matters: the list is opened first, its first row gives the company, and the company's
// parameters then drive the certificate check, the contingency reasons and the layout of the
// window.
void TF_eDoc::gerenciarNFSe(int chave) {
    for (int i = 0; i < PageControl1->pageCount(); ++i) PageControl1->page(i)->setTabVisible(false);
    TabSheetNFSe->setTabVisible(true);
    PageControl1->setActivePage(TabSheetNFSe);
    btnExportaRomaneioExcel->hide();
    btnComprovante->hide();
    // The columns, the update object and the afterOpen handler are set up once; a second call on
    // the same form finds the columns and skips this block, which avoids duplicates.
    if (cxGridNFSe->view()->columns().empty()) {
        ui::GridView* v = cxGridNFSe->view();
        auto* sel = v->addColumn("SEL", " ");
        sel->kind = ui::ColumnKind::CheckBox;
        const std::pair<const char*, const char*> colunas[] = {
            {"MODELO", "Mod"}, {"ESPECIE", "Esp"}, {"SERIE", "Série"}, {"NUMERO_DOCUMENTO", "Documento"},
            {"SITUACAO_NOTA", "Situação"}, {"MODO", "Modo"}, {"CODIGO_ENTIDADE_DEST", "Destinatário"},
            {"NOME_DEST", "Razão Social"}, {"DATA_EMISSAO", "Emissão"}, {"VALOR_TOTAL", "Valor Total"},
            {"CATEGORIA", "Categoria"}, {"CRIACAO", "Usuário Criação"}, {"ID_NOTA_FISCAL", "ID"}};
        for (auto [campo, titulo] : colunas) v->addColumn(campo, titulo)->readOnly = true;
        // Ticking SEL edits a row of a joined query. Cached updates together with a modify
        // statement that is just a SQL comment keep the tick in memory and leave the tables
        // untouched.
        Q_NFSe->setCachedUpdates(true);
        auto* upd = create<data::UpdateSql>("UpdateSQLNFSe");
        upd->modifySql.add("/* a selecao fica na memoria */");
        Q_NFSe->setUpdateObject(upd);
        // Assigned before the open below, so it also covers the first load, and it runs again at
        // each later reopening.
        Q_NFSe->afterOpen = [](data::Dataset& q) { q.fieldByName("VALOR_TOTAL").setDisplayFormat("#,0.00"); };
    }
    Q_NFSe->close();
    Q_NFSe->sql = kListaNFSe;
    Q_NFSe->paramByName("chave").setInteger(chave);
    Q_NFSe->open();
    Panel4->show();
    // With nothing to manage the method leaves before showModal, and before the parameters are
    // read, since the company comes from a row of this list.
    if (Q_NFSe->isEmpty()) {
        ui::messageDlg("Nenhum documento eletrônico (Próprio) a ser gerenciado", MsgType::Warning, ui::Buttons_OK);
        return;
    }
    // The company of the first row supplies the parameters for the whole list, including the city
    // and CNPJ used when sending and consulting.
    abrirParametros(Q_NFSe->fieldByName("CODIGO_EMPRESA").asInteger());
    configurarParametrosEdoc(Value());
    VerificaVencimentoCertificado("nfse");
    carregarMotivosContingencia(Q_Parametros->isEmpty() ? std::string()
                                                         : Q_Parametros->fieldByName("EDOC_MOTIVOS_CONTINGENCIA").asString());
    carregarModosNFSe();
    // An empty sales-parameter query counts as not using NF-e. In that case Panel1 is hidden, the
    // printing panel takes its place and the window is shortened by the height of Panel1.
    bool usaNFe = !Q_ParametrosVendas->isEmpty() && Q_ParametrosVendas->fieldByName("UTILIZA_NFE").asInteger() == 1;
    if (usaNFe) {
        Panel1->show();
        Pnl_Impressao->hide();
        setHeight(600);
    } else {
        Panel1->hide();
        Pnl_Impressao->show();
        setHeight(607 - Panel1->height());
        BtnCancelaFormulario->setEnabled(false);
    }
    showModal();
}

// Items and values are parallel lists matched by index, so index 0 shows "Normal" and stands for
// "0". An entry added to one list needs its partner in the other.
void TF_eDoc::carregarModosNFSe() {
    comboModo->clearItems();
    comboModo->setItems({"Normal"});
    comboModo->values = {"0"};
    comboModo->setItemIndex(0);
}

// Turns the ticked grid rows into a query. The ids go to CLAUSULA_IN under key 1 and
// Q_NFeSelecionada is reopened afterwards. The caller receives that shared query, not a copy, so a
// further call changes the rows behind an earlier result.
data::Query* TF_eDoc::selecionarNFSe() {
    // Clears the previous selection first; otherwise notes that are no longer ticked would remain
    // under the same key.
    U_KALDO::LimpaClausulaIn(1);
    ui::GridView* v = cxGridNFSe->view();
    auto* sel = v->columnByFieldName("SEL");
    for (int linha : v->displayRows())
        if (v->displayText(linha, sel) == "1") U_KALDO::InsereClausulaIn(1, Value(data::valueAsFloat(v->value(linha, "ID_NOTA_FISCAL"))));
    // An open query keeps the rows it has already read, so it is closed and opened again after the
    // ids are stored.
    Q_NFeSelecionada->close();
    Q_NFeSelecionada->open();
    return Q_NFeSelecionada;
}

// Wraps the send for the screen: check the selection, lock the status area, send, then refresh the
// payment line and the rows. Abort passes through because it is a silent cancellation, while other
// exceptions end as a red line in the log and skip the refresh steps after the failing one.
void TF_eDoc::enviarNFSeFacade(data::Query& selecionadas) {
    if (!verificaSelecaoEnvio("E")) return;
    try {
        if (!selecionadas.isEmpty()) prepararStatusNFSe();
        RichProgresso->clear();
        enviarNFSe(selecionadas);
        exibirLog("");
        atualizarLinhaDigitavel(selecionadas);
        atualizarSelecao(selecionadas);
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        exibirLog(e.what(), ui::clRed);
    }
}

// Same frame as the send, with the selection checked for "R" instead of "E" and without refreshing
// the payment line.
void TF_eDoc::resolverNFSeFacade(data::Query& selecionadas) {
    if (!verificaSelecaoEnvio("R")) return;
    try {
        if (!selecionadas.isEmpty()) prepararStatusNFSe();
        RichProgresso->clear();
        resolverNFSe(selecionadas);
        exibirLog("");
        atualizarSelecao(selecionadas);
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        exibirLog(e.what(), ui::clRed);
    }
}

void TF_eDoc::prepararStatusNFSe() {
    // The enabled state of the button doubles as a flag: once it is disabled here, later sends or
    // resolves return at once and leave the captions and the mode as they are.
    if (!btnAtualizaStatus->enabled()) return;
    try {
        btnAtualizaStatus->setEnabled(false);
        verificarCertificadoVencido("");
        btnAtualizaStatus->setEnabled(false);
        lblAmbiente->setCaption("Produção");
        comboModo->setItemIndex(0);
        comboModo->setEnabled(false);
        GroupBoxMotivoContingencia->hide();
        lblSefaz->setCaption("-");
        lblScan->setCaption("-");
        // Stops the periodic status update, which would otherwise go on running over the fixed
        // captions set above.
        TimerAtualizaStatus->setEnabled(false);
    } catch (const std::exception& e) {
        throw rtl::Exception(e.what());
    }
}

// Send ------------------------------------------------------------------------------------

void TF_eDoc::enviarNFSe(data::Query& selecionadas) {
    exibirLog("Montando lote de envio NFSe...");
    // The batch is one TX2 text: header lines first, then the block of each note. The standard
    // name is added just for cities other than Vornela, so the header has three lines in the
    // standard case and two in the city case.
    std::vector<std::string> lote{"formato=tx2"};
    if (!cidadeVornela()) lote.push_back("padrao=TecnoNFSe");
    lote.push_back("nomecidade=" + cidadeEmpresa());
    std::string numero;
    for (selecionadas.first(); !selecionadas.eof(); selecionadas.next()) {
        std::int64_t id = selecionadas.fieldByName("ID_NOTA_FISCAL").asInteger();
        // The note is marked as in processing before the request leaves. If the connection drops
        // after the POST, the invoice shows P instead of looking unsent, and resolverNFSe can
        // later find out what happened.
        setarSituacaoNFeProcessamento(id);
        atualizarNumeroDocumento(selecionadas);
        edoc::TNFe nfse;
        nfse.id_nota = id;
        gerarNFSe(nfse);
        lote.insert(lote.end(), nfse.NFe.begin(), nfse.NFe.end());
        // Read after atualizarNumeroDocumento, so the log shows the number as it stands after that
        // call.
        numero = selecionadas.fieldByName("NUMERO_DOCUMENTO").asString();
        exibirLog("NFSe " + numero + " adicionada ao lote.");
    }
    exibirLog("Enviando Lote...aguardando retorno...");
    // All selected notes travel in a single POST. The text is URL-encoded because it goes as the
    // form field "arquivo" and contains line breaks and "=" signs.
    std::string retorno = manager_.post("/ManagerAPIWeb/nfse/envia", {{"arquivo", Rotinas::CodificaURL(juntaLinhas(lote))}});
    // `linha` is a copy on purpose: both branches replace it with the reply of a consult. The try
    // sits inside the loop, so an error in one line is logged and the next line is still handled.
    for (std::string linha : edoc::linhas(retorno)) {
        try {
            // The RPS was already sent earlier. Instead of failing, the code consults the existing
            // one and lets the common path below write its state. The comparison uses an
            // uppercased copy, so `linha` keeps the case needed to extract the number and the
            // series.
            if (rtl::upper(linha).find("ESPDMANNFSEJAEXISTE") != std::string::npos) {
                linha = consultarNFSeJaExistente(linha);
            } else {
                const std::string& d = manager_.delimitador();
                // A line without the delimiter carries no handle and ends the reply.
                size_t p = d.empty() ? std::string::npos : linha.find(d);
                // The handle is the text before the first delimiter: with "," as delimiter,
                // "87,ok" gives "87". A line that starts with the delimiter gives an empty handle
                // and also ends the loop.
                std::string handle = p == std::string::npos ? std::string() : linha.substr(0, p);
                if (handle.empty()) break;
                validaException(linha);
                {
                    // The inner block destroys the dialog before the resolve request starts. The
                    // send waits here until the user closes it.
                    TF_eDocSetaChaveNFSe dialogo(this);
                    dialogo.edNFSe->setText(numero);
                    dialogo.showModal();
                }
                // After the resolve, the note is consulted by handle so that `linha` holds the
                // kCamposNFSe fields. The first reply has the shape of a send result and is not
                // what lerRetornoNFSe is given.
                manager_.postTexto("/ManagerAPIWeb/nfse/resolve", "NomeCidade=VornelaSP\r\nHandle=" + handle);
                linha = consultarNFSePorHandle(handle);
            }
            // Both branches meet here with a consult reply, which is checked for an error before
            // it is parsed and written to the invoice.
            validaException(linha);
            edoc::TRetornoManager r;
            lerRetornoNFSe(linha, r);
            setarSituacaoNFSe(r);
            exibirRetorno(r, "NFS-e");
        } catch (const rtl::Abort&) {
            throw;
        } catch (const std::exception& e) {
            exibirLog(e.what(), ui::clRed);
            atualizarSelecao(selecionadas);
        }
    }
}

// Builds the TX2 block of one note in nfse.NFe, discarding earlier content. nfse.id_nota must be
// set beforehand, since each query is bound to it. The order of the pushes is the order in the
// file, so moving a call moves its lines into another block.
void TF_eDoc::gerarNFSe(edoc::TNFe& nfse) {
    nfse.NFe = {"INCLUIRRPS"};
    // Opens a new query bound to the note and hands over its ownership, so several can be open at
    // once and each closes with its variable. `parametro` names an optional second bind; null
    // skips it, as for the SQL texts that have just the id.
    auto abre = [&](const data::Strings& sql, const char* parametro, const Value& v) {
        auto q = std::make_unique<data::Query>();
        q->sql = sql;
        q->paramByName("id_nota_fiscal").setInteger(nfse.id_nota);
        if (parametro) q->paramByName(parametro).setValue(v);
        q->open();
        return q;
    };
    auto dados = abre(kDadosImpressaoNFSe, nullptr, Value());
    // Null when the note has no receivable titles, because the HAVING then returns no row.
    data::Value impressao = dados->isEmpty() ? Value() : dados->fieldByName("DADOSIMPRESSAO").value();
    if (!cidadeVornela()) {
        // Without titles the prefix is a single space, so the tag becomes " |Observacao=..." and
        // the observations are still sent.
        auto tags = abre(kTagsNFSe, "dados_impressao", impressao.isNull() ? Value(" ") : impressao);
        adicionarTags(nfse.NFe, *tags);
        incluirImpressoraNFSe(nfse);
        // In this layout the e-mail lines belong inside the RPS block, so they are added before
        // SALVARRPS closes it.
        adicionarEmailNFSe(nfse);
        nfse.NFe.push_back("SALVARRPS");
    } else {
        auto tags = abre(kTagsNFSeVornela, "DADOS_IMPRESSAO", impressao.isNull() ? Value("") : impressao);
        adicionarTags(nfse.NFe, *tags);
        incluirImpressoraNFSe(nfse);
        nfse.NFe.push_back("SALVARRPS");
        auto faturas = abre(kFaturaNFSe, nullptr, Value());
        // A single title is already fully described in the print data with its due date, so no
        // invoice block is written. With three titles the print data says "Parcelado" and three
        // INCLUIRFATURA/SALVARFATURA pairs carry the individual due dates and values.
        if (!faturas->isEmpty() && faturas->fieldByName("CONT").asInteger() > 1)
            for (faturas->first(); !faturas->eof(); faturas->next()) {
                nfse.NFe.push_back("INCLUIRFATURA");
                nfse.NFe.push_back("NumFatura=" + faturas->fieldByName("NUMERO_TITULO").asString());
                nfse.NFe.push_back("VencimentoFatura=" + faturas->fieldByName("DATA_VENCIMENTO").asString());
                nfse.NFe.push_back("ValorFatura=" + faturas->fieldByName("VALOR").asString());
                nfse.NFe.push_back("SALVARFATURA");
            }
        auto itens = abre(kItensNFSeVornela, nullptr, Value());
        // Each item gets its own block after SALVARRPS. A note without items adds none.
        for (itens->first(); !itens->eof(); itens->next()) {
            nfse.NFe.push_back("INCLUIRSERVICO");
            adicionarTags(nfse.NFe, *itens);
            nfse.NFe.push_back("SALVARSERVICO");
        }
        // Here the e-mail lines close the text, after the services, unlike the standard layout.
        adicionarEmailNFSe(nfse);
    }
    // Runs last so that it receives the complete block, whichever layout was built.
    gravarTX2NFe(nfse);
}

// Adds the printer line according to the user's preference. Value 0 adds nothing. Value 1 needs an
// entry beyond the first one chosen in the combo, so index 0 or no choice adds nothing. Other
// values ignore the combo. The printer name itself comes from the preference, and a blank one is
// left out.
void TF_eDoc::incluirImpressoraNFSe(edoc::TNFe& nfse) {
    if (!Q_UsuarioPreferencias->active() || Q_UsuarioPreferencias->isEmpty()) return;
    int usa = int(Q_UsuarioPreferencias->fieldByName("UTILIZA_IMPRESSAO_EDOC").asInteger());
    if (usa == 0) return;
    if (usa == 1 && ComboBoxImpressoras->itemIndex() <= 0) return;
    std::string impressora = rtl::trim(Q_UsuarioPreferencias->fieldByName("IMPRESSORA").asString());
    if (!impressora.empty()) nfse.NFe.push_back("IMPRESSORA=" + impressora);
}

// Consults ------------------------------------------------------------------------------

std::string TF_eDoc::consultarNFSePorHandle(const std::string& h) {
    // Used right after a send or resolve, when the Manager's handle is known; the other two
    // consults serve when it is not.
    return manager_.get(std::string("/ManagerAPIWeb/nfse/consulta?") + kCamposNFSe + "&visao=TspdNFSe&Filtro=handle=" + h);
}

// The integration id is the invoice id that both tag queries write as idIntegracao, so no handle
// has to be stored locally.
std::string TF_eDoc::consultarNFSePorIdIntegracao(const std::string& id) {
    return manager_.get(std::string("/ManagerAPIWeb/nfse/consulta?") + kCamposNFSe +
                        "&visao=TspdNFSe&Filtro=idintegracao=" + id);
}

// Finds a note by company, RPS number and series, for when the integration id gives no result or
// is unknown. In the query string "+" stands for a space, so the filter reads "cnpj=... and
// nrps=... and serie=...".
std::string TF_eDoc::consultarNFSePorRPS(const std::string& cnpj, const std::string& numero, const std::string& serie) {
    return manager_.get(std::string("/ManagerAPIWeb/nfse/consulta?") + kCamposNFSe + "&Visao=TspdNFSe&Filtro=cnpj=" + cnpj +
                        "+and+nrps=" + numero + "+and+serie=" + serie);
}

// Takes the key out of the rejection text itself: "rps(120) série(1)" leads to a consult for
// number 120, series 1, under the current company's CNPJ.
std::string TF_eDoc::consultarNFSeJaExistente(const std::string& mensagem) {
    return consultarNFSePorRPS(cnpjEmpresa(), entre(mensagem, "rps("), entre(mensagem, "série("));
}

// A consult with no match answers with a text containing "nenhum", in whatever case, rather than
// with an error; hence this check is separate from validaException.
bool TF_eDoc::NFSeLocalizada(const std::string& retorno) { return rtl::upper(retorno).find("NENHUM") == std::string::npos; }

// Adapts the parsed reply to the invoice. The access-key field is read as the integration id and
// becomes id_documento, with 0 when it is not a number. An empty return description is filled from
// the situation's.
void TF_eDoc::lerRetornoNFSe(const std::string& retorno, edoc::TRetornoManager& resultado) {
    // The qualifier selects the parser of the namespace; without it the name would resolve to this
    // member, which takes two arguments.
    edoc::lerRetornoNFSe(retorno, manager_.delimitador(), resultado);
    if (!resultado.chaveAcesso.empty())
        resultado.id_documento = double(rtl::strToInt64Def(rtl::trim(resultado.chaveAcesso), 0));
    std::string s = rtl::upper(resultado.situacao);
    // Notes merely registered or pending at the Manager are mapped to D, which makes
    // setarSituacaoNFSe discard them there and return the invoice to typing.
    if (s == "REGISTRADA" || s == "PENDENTE") resultado.situacao = "D";
    if (resultado.descricaoRetorno.empty()) resultado.descricaoRetorno = resultado.descricaoSituacao;
}

// Writes the state by its one-letter code: A authorised, G denied, C cancelled, P processing, D
// typing. Another value changes nothing. The situation must already have passed through
// lerRetornoNFSe, which translates the longer words to D.
void TF_eDoc::setarSituacaoNFSe(const edoc::TRetornoManager& r) {
    std::int64_t id = std::int64_t(r.id_documento);
    const std::string& s = r.situacao;
    if (s == "A") {
        setarSituacaoNFeAutorizada(r);
    } else if (s == "G") {
        setarSituacaoNFeDenegada(id);
    } else if (s == "C") {
        setarSituacaoNFeCancelada(id, r.chaveAcesso, r.protocoloCancelamento, r.dataCancelamento);
    } else if (s == "P") {
        setarSituacaoNFeProcessamento(id);
    } else if (s == "D") {
        // The discard comes first and throws on failure, so the invoice does not return to typing
        // while the Manager still holds its RPS.
        descartarNFSe(double(id));
        setarSituacaoNFeDigitacao(id);
    }
}

// Asks for the handle column alone and for one row, so the trimmed reply is the handle itself. No
// match raises an exception, which spares callers a test for an empty handle.
std::string TF_eDoc::buscarHandleNFSe(double id) {
    std::string cnpj = cnpjEmpresa();
    std::string retorno = manager_.get("/ManagerAPIWeb/nfse/consulta?limite=1&Campos=handle&Visao=TspdNFSe&Filtro=cnpj=" +
                                       cnpj + "+and+idintegracao=" + rtl::floatToStr(id));
    if (rtl::upper(retorno).find("NENHUM") != std::string::npos)
        throw rtl::Exception("NFSe não encontrada no Manager e-Doc! CNPJ " + cnpj + "Código Integração: " +
                             rtl::floatToStr(id));
    return rtl::trim(retorno);
}

// The Manager discards by handle, so the invoice id is first translated with a consult. A failure
// in either step is rethrown with a common prefix and the original text, and stops the state
// change in setarSituacaoNFSe.
void TF_eDoc::descartarNFSe(double id) {
    try {
        std::string handle = buscarHandleNFSe(id);
        validaException(manager_.post("/ManagerAPIWeb/nfse/descarta",
                                      {{"NomeCidade", Rotinas::CodificaURL("Vornela")},
                                       {"handle", Rotinas::CodificaURL(handle)}}));
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Problemas ao descartar NFse do Manager e-Doc!") + e.what());
    }
}

void TF_eDoc::resolverNFSe(data::Query& selecionadas) {
    exibirLog("Resolvendo...");
    for (selecionadas.first(); !selecionadas.eof(); selecionadas.next()) {
        std::int64_t id = selecionadas.fieldByName("ID_NOTA_FISCAL").asInteger();
        // One try per note: a failed consult is logged and the loop goes on to the next selected
        // note.
        try {
            exibirLog("NFSe " + selecionadas.fieldByName("NUMERO_DOCUMENTO").asString());
            exibirLog("Consultando primeira tentativa...");
            std::string retorno = consultarNFSePorIdIntegracao(rtl::intToStr(id));
            validaException(retorno);
            // The second attempt, by number and series, covers an RPS that exists at the Manager
            // but is not found under this integration id.
            if (!NFSeLocalizada(retorno)) {
                exibirLog("  NFSe não localizada...");
                exibirLog("Consultando segunda tentativa......");
                retorno = consultarNFSePorRPS(cnpjEmpresa(), selecionadas.fieldByName("NUMERO_DOCUMENTO").asString(),
                                              selecionadas.fieldByName("SERIE").asString());
                validaException(retorno);
            }
            // Tests whichever reply came last. If found, the invoice takes the Manager's state by
            // the same path as after a send.
            if (NFSeLocalizada(retorno)) {
                exibirLog("Resolvendo NFSe...");
                edoc::TRetornoManager r;
                lerRetornoNFSe(retorno, r);
                setarSituacaoNFSe(r);
                exibirRetorno(r, "NFS-e");
            } else {
                // Neither consult knows the note, so it never reached the Manager; returning it to
                // typing allows a new send.
                setarSituacaoNFeDigitacao(id);
                exibirLog("  NFSe não localizada, envie-a novamente...");
            }
        } catch (const rtl::Abort&) {
            throw;
        } catch (const std::exception& e) {
            exibirLog(e.what(), ui::clRed);
            atualizarSelecao(selecionadas);
        }
    }
}

// E-mail ----------------------------------------------------------------------------------

void TF_eDoc::verificaSelecaoReenviarEmailNFSe(data::Query& selecionadas) {
    // Counts the notes and collects the numbers that may not be mailed in one pass, from the
    // current row to the end, leaving the query at eof.
    int contados = 0;
    std::string numeros;
    for (; !selecionadas.eof(); selecionadas.next()) {
        ++contados;
        // Compares the first character of the situation. With notes 10 (A), 11 (D) and 12 (P) the
        // message lists "11,12", and one such note blocks the whole selection.
        std::string s = rtl::copy(selecionadas.fieldByName("SITUACAO").asString(), 1, 1);
        if (s != "A" && s != "C")
            numeros += (numeros.empty() ? "" : ",") + selecionadas.fieldByName("NUMERO_DOCUMENTO").asString();
    }
    if (!numeros.empty()) {
        ui::messageDlg("Para a(s) NFSe(s) " + numeros +
                           " selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de NFSes "
                           "Autorizadas ou Canceladas! ",
                       MsgType::Warning, ui::Buttons_OK);
        // The user has already seen the reason, so Abort ends the action without a second message.
        throw rtl::Abort();
    }
    if (contados == 0) {
        ui::messageDlg("Atenção! Selecione uma NFS-e para prosseguir! ", MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
}

// The check comes before the question, so the user is not asked to confirm a resend that would be
// refused. The log is cleared after the confirmation, so answering no keeps the previous text.
void TF_eDoc::gerenciaReenvioemailsNFSe(data::Query& selecionadas) {
    verificaSelecaoReenviarEmailNFSe(selecionadas);
    if (ui::messageDlg("Deseja reenviar o email da NFS-e?", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    RichProgresso->clear();
    gerenciaEnvioemailsNFSe(selecionadas);
}
