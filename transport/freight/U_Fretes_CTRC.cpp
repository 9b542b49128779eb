#include "transport/freight/U_Fretes_CTRC.h"

#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "transport/freight/ImpressaoFrete.h"
#include "transport/freight/RegrasFrete.h"
#include "transport/freight/U_Fretes_CTRC_Detalhe.h"
#include "transport/freight/U_Fretes_CTRC_Titulo.h"
#include "transport/freight/U_ManifestoCarga.h"

// Points at the window created last. onDestroy and the destructor clear it only when it still
// points at the window going away, so closing an older one leaves a newer one reachable.
TF_Fretes_CTRC* F_Fretes_CTRC = nullptr;

using data::Value;
using ui::MsgType;

namespace {

// The bill's columns the update object writes on insert (UF_PLACA from the query's UF_PLACA_V).
const char* const kColunas[] = {
    "ID_FRETE_CTRC", "CODIGO_EMPRESA", "NUMERO_CTRC", "SERIE", "DATA_EMISSAO", "DATA_RETORNO", "DATA_PREVISAO_ENTREGA",
    "QUEMPAGA", "TIPO_PRECO", "TIPO_VIAGEM", "TIPO_SERVICO", "TIPO_CONHECIMENTO", "TIPO_FRETE", "ID_ENTIDADE_REMETENTE",
    "PROPRIEDADE_RURAL_REMETENTE", "ID_PROPRIEDADE_REMETENTE", "ID_ENTIDADE_DESTINATARIO",
    "PROPRIEDADE_RURAL_DESTINATARIO", "ID_PROPRIEDADE_DESTINATARIO", "ENDERECO_DESTINATARIO", "CIDADE_DESTINATARIO",
    "UF_DESTINATARIO", "ID_ENTIDADE_CONSIGNATARIO", "ENDERECO_CONSIGNATARIO", "CIDADE_CONSIGNATARIO",
    "UF_CONSIGNATARIO", "CODIGO_VEICULO", "MARCA_VEICULO", "PLACA", "UF_PLACA", "PLACA_CARRETA", "ID_CIDADE_PLACA",
    "TRANSPORTADORA", "CODIGO_MOTORISTA", "ID_VIAGEM_TRANSPORTADORA", "ID_PRECO_FRETE", "PESO_FRETE", "VALOR_SUBTOTAL",
    "VALOR_SEC_CAT", "VALOR_DESPESAS", "VALOR_PEDAGIO", "VALOR_OUTROS", "BASE_CALCULO", "ALIQUOTA", "VALOR_ICMS",
    "SITUACAO_TRIBUTACAO_ICMS", "ALIQUOTA_REDUCAO", "VALOR_TOTAL", "CODIGO_NATUREZA_OPERACAO", "ID_NATUREZA_CARGA",
    "QTDE_VOLUMES", "ESPECIE", "PESO_FATURA", "M3_LITROS", "TOTAL_FATURA", "UNIDADE_MEDIDA", "SEQUENCIAL_NOTA_SAIDA",
    "NOTA_SAIDA_TRANSPORTADA", "SERIE_NF_TRANSPORTADA", "EMISSAO_NF_TRANSPORTADA", "TOTAL_NF_TRANSPORTADA",
    "MODELO_NF_TRANSPORTADA", "NOTA_PROPRIA", "ID_CIDADE_COLETA", "ID_CIDADE_ENTREGA", "NUMERO_RNTRC", "SEGURADORA",
    "NUMERO_APOLICE", "AVERBACAO", "RESPONSAVEL_SEGURO", "OBSERVACAO", "CODIGO_FRETE", "EMPRESA_ORIGEM_FRETE",
    "USUARIO_CANCELAMENTO", "LIBERADO", "SITUACAO_CTE"};

// The bill's columns the windows only read back.
const char* const kColunasLidas[] = {"SITUACAO", "ALTERADO", "USUARIO_ALTERACAO", "DATA_INCLUSAO", "USUARIO_INCLUSAO",
                                     "DATA_CANCELAMENTO", "SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_NOTA_SAIDA_FRETE",
                                     "NOTAS_MANIFESTO"};

// How the list reads a column of the bill: most as stored, some converted.
std::string colunaLida(const std::string& c) {
    // The typed note number wins, then the number of the linked outgoing note, then 0. The alias
    // keeps the stored column's name, because the update SQL binds its parameters by it.
    if (c == "NOTA_SAIDA_TRANSPORTADA") return "NVL(FR.NOTA_SAIDA_TRANSPORTADA, NVL(NS.NOTA_SAIDA, 0)) " + c;
    // The time of day is dropped here, in the filter and on writing, so a bill issued at any hour
    // belongs to its whole day.
    if (c == "DATA_EMISSAO") return "TRUNC(FR.DATA_EMISSAO) " + c;
    if (c == "VALOR_SUBTOTAL" || c == "VALOR_TOTAL" || c == "BASE_CALCULO") return "ROUND(FR." + c + ", 2) " + c;
    if (c == "PROPRIEDADE_RURAL_REMETENTE" || c == "PROPRIEDADE_RURAL_DESTINATARIO") return "NVL(FR." + c + ", 0) " + c;
    // One entry gives two result columns: UF_PLACA comes from the plate's city, UF_PLACA_V from
    // the bill. Only the second is written back, so the city's state never overwrites the typed
    // one.
    if (c == "UF_PLACA") return "CP.UF UF_PLACA, FR.UF_PLACA UF_PLACA_V";   // the plate city's state; the typed one
    return "FR." + c;
}

// Every column ends with a comma, the last one too, because the list's SELECT goes on with the
// joined columns right after it.
std::string colunasLidas() {
    std::string r;
    for (const char* c : kColunas) r += colunaLida(c) + ", ";
    for (const char* c : kColunasLidas) r += colunaLida(c) + ", ";
    return r;
}

// CODIGO_FRETE is written as 0 for null on insert and on update. The amounts and the two rural
// property flags get that only on insert, so an update that clears VALOR_ICMS stores null.
bool zeroQuandoNulo(const std::string& c, bool insercao) {
    static const char* const valores[] = {"VALOR_SUBTOTAL", "VALOR_SEC_CAT", "VALOR_DESPESAS", "VALOR_PEDAGIO",
                                          "VALOR_OUTROS", "VALOR_TOTAL", "BASE_CALCULO", "ALIQUOTA", "VALOR_ICMS",
                                          "PROPRIEDADE_RURAL_REMETENTE", "PROPRIEDADE_RURAL_DESTINATARIO"};
    if (c == "CODIGO_FRETE") return true;
    if (!insercao) return false;
    for (const char* v : valores)
        if (c == v) return true;
    return false;
}

// The value written for a column: truncations, 0 for null, the plate state from UF_PLACA_V.
std::string expressao(const std::string& c, bool insercao) {
    // For example, VALOR_ICMS becomes "NVL(:VALOR_ICMS, 0)" on insert and ":VALOR_ICMS" on update,
    // while UF_PLACA becomes ":UF_PLACA_V" on both.
    std::string p = c == "UF_PLACA" ? ":UF_PLACA_V" : ":" + c;
    if (c == "CODIGO_NATUREZA_OPERACAO" || c == "DATA_EMISSAO") return "TRUNC(" + p + ")";
    if (zeroQuandoNulo(c, insercao)) return "NVL(" + p + ", 0)";
    return p;
}

// A single pass fills the column list and the value list, so they cannot drift apart. The list's
// SELECT uses the same table of names: a name added there must exist in FRETE_CTRC, and it is then
// read, inserted and updated without further changes here.
void montaUpdate(data::UpdateSql& u) {
    std::string colunas, valores, sets;
    for (const char* c : kColunas) {
        std::string col = c;
        colunas += (colunas.empty() ? "" : ", ") + col;
        valores += (valores.empty() ? "" : ", ") + expressao(col, true);
        // The key identifies the row and is not rewritten. LIBERADO is stored on insert only;
        // later it changes through the direct updates of the release handlers, so saving an edited
        // bill cannot undo a release.
        if (col == "ID_FRETE_CTRC" || col == "LIBERADO") continue;
        sets += (sets.empty() ? "" : ", ") + col + " = " + expressao(col, false);
    }
    // These two belong to updates alone: Q_FretesBeforePost fills them when the row is not being
    // inserted, and the INSERT has no place for them.
    sets += ", ALTERADO = :ALTERADO, USUARIO_ALTERACAO = :USUARIO_ALTERACAO";
    u.insertSql = {"/*PRG# 14960*/ INSERT INTO KALDO_PEC.FRETE_CTRC (" + colunas + ")", " VALUES (" + valores + ")"};
    u.modifySql = {"/*PRG# 14960*/ UPDATE KALDO_PEC.FRETE_CTRC SET " + sets, " WHERE ID_FRETE_CTRC = :OLD_ID_FRETE_CTRC"};
    u.deleteSql = {"/*PRG# 14960*/ DELETE FROM KALDO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :OLD_ID_FRETE_CTRC"};
}

// Closes the query before binding, so that the open runs with the new values instead of leaving an
// earlier result in place. The names given must be parameters of the query's SQL.
void reabre(data::Query& q, std::initializer_list<std::pair<const char*, Value>> binds) {
    q.close();
    for (auto& [n, v] : binds) q.paramByName(n).setValue(v);
    q.open();
}

// A field holding only blanks counts as empty, just like null.
bool vazio(const data::Field& f) { return f.isNull() || rtl::trim(f.asString()).empty(); }

} // namespace

// Builds the window and its queries but opens none of them, since the list needs a company and
// dates that FormShow supplies. created() stays last, so that the handlers, onCreate among them,
// are already assigned.
TF_Fretes_CTRC::TF_Fretes_CTRC(ui::Component* owner) : TF_EntryGrid2(owner) {
    setCaption("Conhecimento de Transportes Rodoviário de Cargas");
    setWindowState(ui::WindowState::Maximized);
    B_Print->setHint("Imprime o Frete");
    B_Visualiza = create<ui::Button>("B_Visualiza", ToolBar1, "&Visualiza");
    B_Visualiza->setHint("Visualiza o frete");
    B_Cancelar = create<ui::Button>("B_Cancelar", ToolBar1, "&Cancelar");
    B_Liberar = create<ui::Button>("B_Liberar", ToolBar1, "&Liberar");
    B_Manifesto = create<ui::Button>("B_Manifesto", ToolBar1, "&Manifesto");
    B_ImprimeManifesto = create<ui::Button>("B_ImprimeManifesto", ToolBar1, "&Imprime Manifesto");
    B_ImprimeManifesto->setHint("Imprime relatório de conferência");
    B_Libera = create<ui::Button>("B_Libera", ToolBar1, "Libera&r p/ Emissão");
    B_Libera->setWidth(120);
    // Stays hidden until FormShow has read from the company's parameters whether it uses CT-e.
    B_Libera->hide();

    Q_Empresa = create<data::Query>("Q_Empresa");
    // The combo lists just the companies for which PERMISSAO_EMPRESA returns 1. Sorting by the
    // second column sorts by the padded code at the start of the name, so company 5, shown as "(
    // 05)", comes before company 12.
    Q_Empresa->sql = {"/*PRG# 14960*/ SELECT CODIGO_EMPRESA, '(' || TO_CHAR(CODIGO_EMPRESA, '09') || ') ' || RAZAO_SOCIAL NOME,",
                      "       UF, CIDADE, RAMO_ATIVIDADE",
                      "  FROM KALDO_FIS.EMPRESA WHERE KALDO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1 ORDER BY 2"};
    DS_Empresa = create<data::DataSource>("DS_Empresa");
    DS_Empresa->setDataSet(Q_Empresa);

    pnlFiltro = create<ui::Panel>("pnlFiltro", this);
    pnlFiltro->setAlign(ui::Align::Top);
    create<ui::Label>("lblEmpresa", pnlFiltro, "Empresa");
    cbEmpresa = create<ui::DbLookupCombo>("cbEmpresa", pnlFiltro);
    cbEmpresa->listSource = DS_Empresa;
    cbEmpresa->keyField = "CODIGO_EMPRESA";
    cbEmpresa->listField = "NOME";
    cbEmpresa->setWidth(300);
    create<ui::Label>("lblPeriodo", pnlFiltro, "Periodo");
    dtInicial = create<ui::DateEdit>("dtInicial", pnlFiltro);
    create<ui::Label>("lblA", pnlFiltro, "a");
    dtFinal = create<ui::DateEdit>("dtFinal", pnlFiltro);
    gbSituacao = create<ui::GroupBox>("gbSituacao", pnlFiltro, "Situação");
    cbPendentes = create<ui::CheckBox>("cbPendentes", gbSituacao, "Pendentes");
    cbPendentes->setFontColor(ui::clBlue);
    // With this box alone checked, the first list shows the pending bills.
    cbPendentes->setChecked(true);
    cbImpressos = create<ui::CheckBox>("cbImpressos", gbSituacao, "Impressos");
    cbImpressos->setFontColor(ui::clBlack);
    cbCancelados = create<ui::CheckBox>("cbCancelados", gbSituacao, "Cancelados");
    cbCancelados->setFontColor(ui::clRed);

    Q_Fretes.name = "Q_Fretes";
    // Sender, receiver, cargo nature and both cities use inner joins, so a bill lacking one of
    // them does not appear in the list at all. Consignee, note, plate city, carrier and driver are
    // optional and use left joins. The outer SELECT passes on everything the inner one returns.
    Q_Fretes.sql = {
        "SELECT/*PRG# 5128*/ * FROM(",
        "SELECT " + colunasLidas(),
        "       ER.NOME NOME_REMETENTE, ER.ENDERECO || ' ' || ER.NUMERO END_REMETENTE, ER.CIDADE CID_REMETENTE,",
        "       ER.UF UF_REMETENTE, ER.CPF_CNPJ CPF_CNPJ_REMETENTE, ER.RG_INSCRICAO RG_INSC_REMETENTE,",
        "       ED.NOME NOME_DESTINATARIO, ED.ENDERECO || ' ' || ED.NUMERO END_DESTIN, ED.CIDADE CID_DESTIN,",
        "       ED.UF UF_DESTIN, ED.CPF_CNPJ CPF_CNPJ_DESTINATARIO, ED.RG_INSCRICAO RG_INSC_DESTINATARIO,",
        "       EC.NOME NOME_CONSIGNATARIO, EC.CPF_CNPJ CPF_CNPJ_CONSIGNATARIO, EC.RG_INSCRICAO RG_INSC_CONSIGNATARIO,",
        "       NC.DESCRICAO DESCRICAO_NATUREZA, NS.CODIGO_EMPRESA EMPRESA_NOTA, NS.NOTA_SAIDA, NS.SEQUENCIAL_ROMANEIO,",
        "       CP.DESCRICAO CIDADE_PLACA, CC.DESCRICAO CIDADE_COLETA, CC.UF UF_COLETA,",
        "       CE.DESCRICAO CIDADE_ENTREGA, CE.UF UF_ENTREGA,",
        "       TR.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA, TR.ENDERECO || ' ' || TR.NUMERO ENDERECO_TRANSPORTADORA,",
        "       TR.CIDADE CIDADE_TRANSPORTADORA, TR.CGC CGC_TRANSPORTADORA, TR.TELEFONE TELEFONE_TRANSPORTADORA,",
        "       FU.NOME NOME_MOTORISTA, FU.CNH CNH_MOTORISTA, EFU.CPF_CNPJ CPF_MOTORISTA, EFU.RG_INSCRICAO RG_MOTORISTA,",
        "       EFU.FONE FONE_MOTORISTA,",
        "       SUBSTR(KALDO_FRO.DESCRICAO_EQUIPAMENTO(FR.CODIGO_VEICULO), 1, 30) DESCRICAO_VEICULO,",
        "       TO_CHAR(FR.CODIGO_NATUREZA_OPERACAO) CFOP,",
        "       DECODE(FR.QUEMPAGA, 0, 'Pago', 1, 'A Pagar', 3, 'Pago por') PAGO_PAGAR,",
        "       DECODE(FR.UNIDADE_MEDIDA, 0, 'M3', 1, 'KG', 2, 'TON', 3, 'UNIDADE', 4, 'LITROS') DESCRICAO_UNIDADE",
        "  FROM KALDO_PEC.FRETE_CTRC FR",
        "  JOIN KALDO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = FR.ID_ENTIDADE_REMETENTE",
        "  JOIN KALDO_VEN.ENTIDADE ED ON ED.ID_ENTIDADE = FR.ID_ENTIDADE_DESTINATARIO",
        "  LEFT JOIN KALDO_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = FR.ID_ENTIDADE_CONSIGNATARIO",
        "  JOIN KALDO_PEC.NATUREZA_CARGA NC ON NC.ID_NATUREZA_CARGA = FR.ID_NATUREZA_CARGA",
        "  LEFT JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = FR.SEQUENCIAL_NOTA_SAIDA",
        "  LEFT JOIN KALDO_FIN.CIDADE CP ON CP.ID_CIDADE = FR.ID_CIDADE_PLACA",
        "  JOIN KALDO_FIN.CIDADE CC ON CC.ID_CIDADE = FR.ID_CIDADE_COLETA",
        "  JOIN KALDO_FIN.CIDADE CE ON CE.ID_CIDADE = FR.ID_CIDADE_ENTREGA",
        "  LEFT JOIN KALDO_VEN.TRANSPORTADORA TR ON TR.SEQUENCIAL_TRANSPORTADORA = FR.TRANSPORTADORA",
        "  LEFT JOIN KALDO_RH.FUNCIONARIO FU ON FU.CODIGO_FUNCIONARIO = FR.CODIGO_MOTORISTA",
        "  LEFT JOIN KALDO_VEN.ENTIDADE EFU ON EFU.ID_ENTIDADE = FU.ID_ENTIDADE",
        " WHERE FR.CODIGO_EMPRESA = :EMPRESA",
        "   AND FR.SITUACAO IN (:PENDENTES, :IMPRESSOS, :CANCELADOS)",
        "   AND TRUNC(FR.DATA_EMISSAO) BETWEEN :DATA_INICIAL AND :DATA_FINAL",
        " ORDER BY FR.NUMERO_CTRC, FR.DATA_EMISSAO)"};
    // Posts and deletes stay in memory until applyUpdates sends them through upd_Fretes.
    // ExcluirFretes relies on this to take back a half-finished deletion.
    Q_Fretes.setCachedUpdates(true);
    upd_Fretes.name = "upd_Fretes";
    montaUpdate(upd_Fretes);
    Q_Fretes.setUpdateObject(&upd_Fretes);
    DS_Fretes.setDataSet(&Q_Fretes);
    MainTable = &Q_Fretes;

    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(&DS_Fretes);
    Grid = DBGrid1;
    auto* v = DBGrid1->view();
    // The batch actions work on the rows selected here, not just on the focused one.
    v->multiSelect = true;
    v->addColumn("NUMERO_CTRC", "Número");
    v->addColumn("DATA_EMISSAO", "Emissão");
    v->addColumn("NOME_REMETENTE", "Remetente");
    v->addColumn("NOME_DESTINATARIO", "Destinatário");
    v->addColumn("PESO_FRETE", "Peso Frete");
    v->addColumn("VALOR_TOTAL", "Valor Total");
    v->addColumn("PAGO_PAGAR", "Tipo");
    v->addColumn("SEQUENCIAL_ROMANEIO", "Romaneio");
    // Pending rows blue, printed black, the others red; selected rows white.
    v->onCustomDrawCell = [](ui::CellDraw& d) {
        if (d.selected || d.focused) {
            d.brush = ui::clHighlight;
            d.fontColor = ui::clWhite;
            return;
        }
        std::string s = data::valueAsString(d.valueOf("SITUACAO"));
        d.fontColor = s == "P" ? ui::clBlue : s == "I" ? ui::clBlack : ui::clRed;
    };
    v->onDblClick = [this] {
        // Goes through the button, so a disabled Altera also stops the double-click.
        if (B_Altera->enabled()) B_Altera->click();
    };

    Q_Parametros = create<data::Query>("Q_Parametros");
    // The inner join makes the whole row depend on FORNECEDOR_FRETE: without that supplier the
    // query is empty and ParametroInt gives 0 for each setting, UTILIZA_CTE included.
    Q_Parametros->sql = {"/*PRG# 14960*/ SELECT P.FORNECEDOR_TITULO_FRETE, F.ID_ENTIDADE, P.SERIE, P.OBSERVACAO_CTRC,",
                         "       P.ICMS_PAGO_TOMADOR, P.ESPECIE_NOTA_FRETE, P.SERIE_NOTA_FRETE, P.CONTROLA_CTRC_EMPRESA,",
                         "       P.UTILIZA_CTE, P.IDENTIFICACAO_AMBIENTE_CTE, P.SERIE_CTE",
                         "  FROM KALDO_VEN.PARAMETROS P JOIN KALDO_MAT.FORNECEDOR F ON P.FORNECEDOR_FRETE = F.CODIGO_FORNECEDOR",
                         " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"};
    // The payer: the sender when it pays (QUEMPAGA 0), else the receiver.
    const char* pagador = "(SELECT KALDO.SO_NUMERO(E.CPF_CNPJ) FROM KALDO_VEN.ENTIDADE E"
                          "  WHERE E.ID_ENTIDADE = DECODE(F.QUEMPAGA, 0, F.ID_ENTIDADE_REMETENTE, F.ID_ENTIDADE_DESTINATARIO))";
    Q_Verifica_Coligada = create<data::Query>("Q_Verifica_Coligada");
    // Returns a row when two things hold: the payer's CPF_CNPJ belongs to one of the group's
    // companies, and so does that of the supplier set for freight titles. Both sides pass through
    // SO_NUMERO before they are compared.
    Q_Verifica_Coligada->sql = {
        "/*PRG# 14960*/ SELECT 1 FROM KALDO_PEC.FRETE_CTRC F",
        " WHERE F.ID_FRETE_CTRC = :ID_FRETE_CTRC",
        std::string("   AND EXISTS (SELECT 1 FROM KALDO_FIS.EMPRESA G WHERE KALDO.SO_NUMERO(G.CGC) = ") + pagador + ")",
        "   AND EXISTS (SELECT 1 FROM KALDO_VEN.PARAMETROS P",
        "                 JOIN KALDO_MAT.FORNECEDOR FO ON FO.CODIGO_FORNECEDOR = P.FORNECEDOR_TITULO_FRETE",
        "                 JOIN KALDO_VEN.ENTIDADE EF ON EF.ID_ENTIDADE = FO.ID_ENTIDADE",
        "                 JOIN KALDO_FIS.EMPRESA G ON KALDO.SO_NUMERO(G.CGC) = KALDO.SO_NUMERO(EF.CPF_CNPJ)",
        "                WHERE P.CODIGO_EMPRESA = F.CODIGO_EMPRESA)"};
    Q_Terceiros = create<data::Query>("Q_Terceiros");
    // Needs GERAR_RECEBER_FRETE_TERCEIRO set to 1 and a payer that is none of the companies. As
    // Q_Verifica_Coligada demands the opposite of the payer, the two queries never both return a
    // row for the same bill.
    Q_Terceiros->sql = {
        "/*PRG# 14960*/ SELECT 1 FROM KALDO_PEC.FRETE_CTRC F",
        "  JOIN KALDO_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = F.CODIGO_EMPRESA",
        " WHERE F.ID_FRETE_CTRC = :ID_FRETE_CTRC AND P.GERAR_RECEBER_FRETE_TERCEIRO = 1",
        std::string("   AND NOT EXISTS (SELECT 1 FROM KALDO_FIS.EMPRESA G WHERE KALDO.SO_NUMERO(G.CGC) = ") + pagador + ")"};
    Q_LiberaCTRC = create<data::Query>("Q_LiberaCTRC");
    // Returning a bill to pending also marks it as altered, as a normal save of an existing bill
    // does.
    Q_LiberaCTRC->sql = {"/*PRG# 14960*/ UPDATE KALDO_PEC.FRETE_CTRC SET SITUACAO = 'P', ALTERADO = 1",
                         " WHERE ID_FRETE_CTRC = :ID_FRETE_CTRC"};
    Q_PropriedadeRural = create<data::Query>("Q_PropriedadeRural");
    // The city is reached through the postal code, and the left joins keep a property without one.
    // Its own CNPJ is preferred; without it the owner's CPF_CNPJ stands in.
    Q_PropriedadeRural->sql = {
        "/*PRG# 14960*/ SELECT P.DESCRICAO \"Propriedade\", CI.DESCRICAO \"Cidade\", CI.UF \"UF\",",
        "       P.ENDERECO || ' ' || P.NUMERO \"Endereco\", P.INSCRICAO_PRODUTOR \"Inscricao\",",
        "       NVL(P.CNPJ_PROPRIEDADE, E.CPF_CNPJ) \"CPF\"",
        "  FROM KALDO_PEC.PROPRIEDADE_RURAL P",
        "  LEFT JOIN KALDO_FIN.CEP CEP ON CEP.CEP = P.CEP",
        "  LEFT JOIN KALDO_FIN.CIDADE CI ON CI.ID_CIDADE = CEP.CODIGO_CIDADE",
        "  LEFT JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = P.ID_ENTIDADE",
        " WHERE P.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE"};
    Q_Relatorio = create<data::Query>("Q_Relatorio");
    // Gives one row per note on the bill's manifests: a bill with two manifests of three notes
    // each gives six. A bill without a manifest, or with an empty one, gives none.
    Q_Relatorio->sql = {"/*PRG# 14960*/ SELECT F.NUMERO_CTRC, 'U' SERIE_CONHECIMENTO, N.NOTA_SAIDA, N.SERIE SERIE_NOTA,",
                        "       N.VALOR_TOTAL, F.PLACA, M.NUMERO_MANIFESTO, M.ID_MANIFESTO_CARGA, C.RAZAO_SOCIAL CLIENTE,",
                        "       E.RAZAO_SOCIAL EMPRESA, M.OBSERVACAO, E.CIDADE CIDADE_EMPRESA",
                        "  FROM KALDO_PEC.FRETE_CTRC F",
                        "  JOIN KALDO_PEC.MANIFESTO_CARGA M ON M.ID_FRETE_CTRC = F.ID_FRETE_CTRC",
                        "  JOIN KALDO_PEC.ITEM_MANIFESTO_CARGA I ON I.ID_MANIFESTO_CARGA = M.ID_MANIFESTO_CARGA",
                        "  JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA",
                        "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA",
                        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE",
                        " WHERE F.ID_FRETE_CTRC = :ID_FRETE_CTRC"};
    Q_Imprime = create<data::Query>("Q_Imprime");
    Q_Imprime->sql = {"/*PRG# 14960*/ UPDATE KALDO_PEC.MANIFESTO_CARGA SET SITUACAO = 'I' WHERE ID_FRETE_CTRC = :ID_FRETE_CTRC"};

    RDprint1 = std::make_unique<print::MatrixPrinter>(48, 100, print::Seis, print::S10cpp);
    RDprint1->Margem = print::Margens{10, 10, 10, 10};
    RDprint1->Copias = 1;
    RDprint1->UsaGerenciadorImpr = true;
    RDprint1->SemAcento = true;
    RDprint1->Titulo = "Emissão dos Fretes";
    RDprint2 = std::make_unique<print::MatrixPrinter>(51, 170, print::Seis, print::S20cpp);
    RDprint2->FonteEstiloPadrao = {print::negrito};
    // The preview of this report offers no print button.
    RDprint2->OpcoesPreview.BotaoImprimir = print::Invisivel;

    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Print->onClick = [this] { B_PrintClick(true); };
    B_Visualiza->onClick = [this] { B_PrintClick(false); };
    B_Cancelar->onClick = [this] { B_CancelarClick(); };
    B_Liberar->onClick = [this] { B_LiberarClick(); };
    B_Libera->onClick = [this] { B_LiberaClick(); };
    B_Manifesto->onClick = [this] { B_ManifestoClick(); };
    B_ImprimeManifesto->onClick = [this] { B_ImprimeManifestoClick(); };
    // The showing() test keeps box changes made before the window is visible from opening the list
    // without its filter values.
    for (ui::CheckBox* cb : {cbPendentes, cbImpressos, cbCancelados}) cb->onClick = [this] { if (showing()) FiltrarTipo(); };
    // The parameters are reloaded before the list, because opening the list runs
    // Q_FretesAfterScroll, which sets the buttons from UTILIZA_CTE and IDENTIFICACAO_AMBIENTE_CTE
    // of the chosen company.
    cbEmpresa->onChange = [this] { if (showing()) { ReabreParametros(); FiltrarTipo(); } };
    // Leaving the end date applies both dates. A new start date therefore takes effect here or at
    // the next refilter from another control.
    dtFinal->onExit = [this] { FiltrarTipo(); };
    Q_Fretes.afterScroll = [this](data::Dataset& d) {
        // Scroll events during an insert or edit are ignored, so the buttons change only for rows
        // at rest.
        if (d.state() == data::DatasetState::Browse) Q_FretesAfterScroll();
    };
    Q_Fretes.afterOpen = [this](data::Dataset& d) {
        for (const char* c : {"VALOR_TOTAL", "PESO_FRETE", "TOTAL_NF_TRANSPORTADA"}) d.fieldByName(c).setDisplayFormat(",0.00");
        // Called here as well as on scrolling, so that an empty result also sets the buttons.
        Q_FretesAfterScroll();
    };
    Q_Fretes.beforePost = [this](data::Dataset&) { Q_FretesBeforePost(); };
    Q_Fretes.onNewRecord = [this](data::Dataset&) { Q_FretesNewRecord(); };
    onCreate = [this] {
        TF_EntryGridBase::FormCreate();
        F_Fretes_CTRC = this;
    };
    onShow = [this] {
        TF_EntryGrid2::FormShow();
        FormShow();
    };
    onDestroy = [this] {
        TF_EntryGrid2::FormDestroy();
        if (F_Fretes_CTRC == this) F_Fretes_CTRC = nullptr;
    };
    created();
}

TF_Fretes_CTRC::~TF_Fretes_CTRC() {
    if (F_Fretes_CTRC == this) F_Fretes_CTRC = nullptr;
}

// The company chosen in the filter also loads the parameters and is written to each bill saved, so
// combo, parameters and bill agree.
double TF_Fretes_CTRC::Empresa() const { return data::valueAsFloat(cbEmpresa->keyValue()); }

int TF_Fretes_CTRC::ParametroInt(const char* coluna) const {
    // Gives 0 when the parameters are closed or have no row. Callers compare with 1, so a company
    // without parameters has these settings off.
    if (!Q_Parametros->active() || Q_Parametros->isEmpty()) return 0;
    return int(Q_Parametros->fieldByName(coluna).asInteger());
}

void TF_Fretes_CTRC::ReabreParametros() { reabre(*Q_Parametros, {{"CODIGO_EMPRESA", Value(Empresa())}}); }

// Companies are opened before the combo gets its key, and the parameters before the release button
// and the list, which both depend on them.
void TF_Fretes_CTRC::FormShow() {
    Q_Empresa->close();
    Q_Empresa->open();
    // With editar_frete set, company and dates keep the values they already have. Otherwise the
    // window starts on the current company with the server's date at both ends, which lists
    // today's bills.
    if (!editar_frete) {
        cbEmpresa->setKeyValue(U_KALDO::CurrentCompany());
        rtl::DateTime hoje = U_KALDO::ServerDateTime().dateOnly();
        dtInicial->setDate(hoje);
        dtFinal->setDate(hoje);
    }
    ReabreParametros();
    B_Libera->setVisible(ParametroInt("UTILIZA_CTE") == 1);
    FiltrarTipo();
}

// Each box fills one place of the IN list: its letter when checked, a blank when not. Pending and
// cancelled together give ('P', ' ', 'C'). With no box checked only blanks remain, which match
// none of the three letters.
void TF_Fretes_CTRC::FiltrarTipo() {
    Q_Fretes.close();
    Q_Fretes.paramByName("PENDENTES").setValue(Value(cbPendentes->checked() ? "P" : " "));
    Q_Fretes.paramByName("IMPRESSOS").setValue(Value(cbImpressos->checked() ? "I" : " "));
    Q_Fretes.paramByName("CANCELADOS").setValue(Value(cbCancelados->checked() ? "C" : " "));
    Q_Fretes.paramByName("EMPRESA").setValue(Value(Empresa()));
    // An empty date is bound as null. BETWEEN with a null bound is true for no row, so clearing
    // the start or the end date empties the list instead of lifting that limit.
    Q_Fretes.paramByName("DATA_INICIAL").setValue(dtInicial->isNull() ? Value() : Value(dtInicial->dateOr()));
    Q_Fretes.paramByName("DATA_FINAL").setValue(dtFinal->isNull() ? Value() : Value(dtFinal->dateOr()));
    Q_Fretes.open();
}

// Sets the buttons for the row under the cursor. It runs after each scroll and open, so any code
// that moves through the list, such as Ids, changes them too.
void TF_Fretes_CTRC::Q_FretesAfterScroll() {
    bool vazio = !Q_Fretes.active() || Q_Fretes.isEmpty();
    std::string s = vazio ? "" : Q_Fretes.fieldByName("SITUACAO").asString();
    // Deletion needs a pending bill and a user who may delete. ExcluirFretes tests the situation
    // of each selected row again, since this looks at the current row only.
    B_Exclui->setEnabled(!vazio && s == "P" && !NO_Delete);
    Exclui1->enabled = B_Exclui->enabled();
    bool cte = ParametroInt("UTILIZA_CTE") == 1;
    bool producao = ParametroInt("IDENTIFICACAO_AMBIENTE_CTE") == 1;
    // The caption holds the button's mode: B_LiberaClick compares it with the release text to
    // choose between releasing and unlocking. Changing that text here means changing it there too.
    if (vazio || Q_Fretes.fieldByName("LIBERADO").asInteger() != 1) {
        B_Libera->setCaption("Libera&r p/ Emissão");
        B_Libera->setEnabled(true);
    } else {
        B_Libera->setCaption("Libera&r p/ Alteração");
        B_Libera->setEnabled(Q_Fretes.fieldByName("SITUACAO_CTE").asString() == "D");
    }
    if (cte) B_Libera->setEnabled(true);
    // Applies without CT-e, or with CT-e outside the environment whose value is 1. A pending bill
    // can then be printed; a printed one can be cancelled, returned to pending or put on a
    // manifest; a cancelled one can only be returned to pending.
    if (!cte || !producao) {
        B_Print->setEnabled(s == "P");
        B_Liberar->setEnabled(!vazio && s != "P");
        for (ui::Button* b : {B_Cancelar, B_Manifesto, B_ImprimeManifesto}) b->setEnabled(s == "I");
        if (!cte) B_Visualiza->setEnabled(true);
    } else {
        // A company issuing CT-e in environment 1 cannot use these actions, whatever the bill's
        // situation.
        for (ui::Button* b : {B_Visualiza, B_Cancelar, B_Liberar, B_Manifesto, B_ImprimeManifesto}) b->setEnabled(false);
    }
}

void TF_Fretes_CTRC::Q_FretesNewRecord() {
    // Writes straight into the row being inserted, so these defaults are in place before the user
    // types. SITUACAO_CTE "D" and LIBERADO 0 make the release button offer the release for issue.
    auto set = [this](const char* c, Value v) { Q_Fretes.fieldByName(c).setValue(std::move(v)); };
    set("NOTA_PROPRIA", Value(1));
    set("PROPRIEDADE_RURAL_REMETENTE", Value(0));
    set("PROPRIEDADE_RURAL_DESTINATARIO", Value(0));
    set("TIPO_VIAGEM", Value("I"));
    set("TIPO_CONHECIMENTO", Value("N"));
    set("SITUACAO_CTE", Value("D"));
    set("TIPO_SERVICO", Value(0));
    set("TIPO_FRETE", Value("P"));
    set("LIBERADO", Value(0));
    set("CODIGO_FRETE", Value(0));
    // The amounts start at 0 rather than null, the same value the INSERT would store for a null.
    for (const char* c : {"VALOR_SUBTOTAL", "VALOR_SEC_CAT", "VALOR_DESPESAS", "VALOR_PEDAGIO", "VALOR_OUTROS",
                          "VALOR_TOTAL", "BASE_CALCULO", "ALIQUOTA", "VALOR_ICMS"})
        set(c, Value(0.0));
}

void TF_Fretes_CTRC::B_NovoClick() {
    // Tested here as well, so a call that does not come from a click respects the disabled button
    // too.
    if (!B_Novo->enabled()) return;
    ui::Released<TF_Fretes_CTRC_Detalhe> d(new TF_Fretes_CTRC_Detalhe(this));
    d->NovoRegistro(Q_Fretes);
}

void TF_Fretes_CTRC::B_AlteraClick() {
    if (!Q_Fretes.active() || Q_Fretes.isEmpty()) return;
    ui::Released<TF_Fretes_CTRC_Detalhe> d(new TF_Fretes_CTRC_Detalhe(this));
    // A user without the right to change still gets the same window, opened for consultation.
    if (NO_Update) d->ConsultaRegistro(Q_Fretes);
    else d->AlteraRegistro(Q_Fretes);
}

void TF_Fretes_CTRC::B_ExcluiClick() {
    if (!B_Exclui->enabled()) return;
    ExcluirFretes();
}

// Returns an empty list for a closed query. A null message keeps it silent, for callers that show
// a text of their own and move the focus to the grid.
std::vector<data::Bookmark> TF_Fretes_CTRC::Selecionados(const char* mensagem) {
    std::vector<data::Bookmark> r = Q_Fretes.active() ? DBGrid1->view()->selectedBookmarks() : std::vector<data::Bookmark>{};
    if (r.empty() && mensagem) ui::messageDlg(mensagem, MsgType::Information, ui::Buttons_OK);
    return r;
}

// Reads the ids by moving the cursor, which ends on the last selected row. Callers collect all ids
// before changing anything, so their loops depend neither on the cursor nor on the selection.
std::vector<Value> TF_Fretes_CTRC::Ids(const std::vector<data::Bookmark>& fretes) {
    std::vector<Value> ids;
    for (const data::Bookmark& b : fretes) {
        Q_Fretes.gotoBookmark(b);
        ids.push_back(Q_Fretes.fieldValue("ID_FRETE_CTRC"));
    }
    return ids;
}

void TF_Fretes_CTRC::ExcluirFretes() {
    if (ui::messageDlg("Deseja excluir registro?", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes) return;
    std::vector<data::Bookmark> fretes = DBGrid1->view()->selectedBookmarks();
    // With nothing selected, the row under the cursor is deleted. An empty list goes on with no
    // rows and deletes nothing.
    if (fretes.empty() && !Q_Fretes.isEmpty()) fretes.push_back(Q_Fretes.bookmark());
    // The selection goes whole or not at all.
    data::Database& db = Q_Fretes.database();
    // When a transaction is already open, the commit or rollback is left to whoever started it.
    bool propria = !db.inTransaction();
    if (propria) db.startTransaction();
    try {
        for (const data::Bookmark& b : fretes) {
            Q_Fretes.gotoBookmark(b);
            // The button was enabled for one row, but the selection may mix situations. With two
            // pending bills and a printed one third, the first two leave the cache, then the
            // exception undoes everything and all three stay.
            if (Q_Fretes.fieldByName("SITUACAO").asString() != "P")
                throw rtl::Exception("Somente fretes pendentes podem ser excluídos.");
            Q_Fretes.deleteRecord();
        }
        // Up to this point the rows are gone from the cache only; this sends the DELETE statements
        // inside the transaction.
        Q_Fretes.applyUpdates();
        if (propria) db.commit();
    } catch (...) {
        if (propria && db.inTransaction()) db.rollback();
        // Brings the rows deleted in memory back to the list; the rollback alone would restore
        // only the database. The exception then goes on to the caller.
        Q_Fretes.cancelUpdates();
        throw;
    }
    // The cached changes are dropped only after the database has accepted them, since until then
    // cancelUpdates may still need them.
    Q_Fretes.commitUpdates();
    FiltrarTipo();
}

// Runs before each post in a fixed order: first checks, marks, field checks, trip question,
// vehicle check, Sintegra question. Any refusal throws Abort, which stops the post and leaves the
// row open for correction.
void TF_Fretes_CTRC::Q_FretesBeforePost() {
    auto campo = [this](const char* c) -> data::Field& { return Q_Fretes.fieldByName(c); };
    // A missing return date takes the issue date. This comes before the checks, so it stays filled
    // in even when the save is refused.
    if (campo("DATA_RETORNO").isNull() && !campo("DATA_EMISSAO").isNull())
        campo("DATA_RETORNO").setValue(campo("DATA_EMISSAO").value());
    // Never returns: after the message it throws, so the code following a call runs only for an
    // accepted bill. Detalhe may be null when no detail window is open, and then the focus step is
    // skipped.
    auto recusa = [this](const frete::Recusa& r) {
        ui::messageDlg(r.mensagem, r.erro ? MsgType::Error : MsgType::Information, ui::Buttons_OK);
        if (Detalhe) Detalhe->FocaCampo(r.campo);
        throw rtl::Abort();
    };
    // True when the query finds a row. A null value equals nothing in SQL, so an empty code counts
    // as not found.
    auto existe = [](std::initializer_list<std::string> sql, const Value& v) {
        return !U_KALDO::detail::valor(sql, {{"v", v}}).isNull();
    };
    bool cte = ParametroInt("UTILIZA_CTE") == 1;
    Value icms = campo("SITUACAO_TRIBUTACAO_ICMS").value();
    frete::FreteEditado f;
    f.numero = !vazio(campo("NUMERO_CTRC"));
    f.emissao = !campo("DATA_EMISSAO").isNull();
    f.cidadeColeta = campo("ID_CIDADE_COLETA").asFloat();
    f.cidadeEntrega = campo("ID_CIDADE_ENTREGA").asFloat();
    f.remetente = campo("ID_ENTIDADE_REMETENTE").asFloat();
    f.destinatario = campo("ID_ENTIDADE_DESTINATARIO").asFloat();
    f.naturezaCarga = campo("ID_NATUREZA_CARGA").asFloat();
    f.totalFatura = !campo("TOTAL_FATURA").isNull();
    f.situacaoIcms = rtl::trim(campo("SITUACAO_TRIBUTACAO_ICMS").asString());
    f.icmsExiste = existe({"SELECT 1 FROM KALDO_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = :v"}, icms);
    // A reduction code of null or 0 both mean that the situation has no base reduction.
    f.icmsComReducao = existe({"SELECT 1 FROM KALDO_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = :v",
                               "   AND NVL(CODIGO_TIPO_REDUCAO, 0) <> 0"},
                              icms);
    f.aliquotaReducao = campo("ALIQUOTA_REDUCAO").asFloat();
    f.cfop = !campo("CODIGO_NATUREZA_OPERACAO").isNull();
    // The code is cut to its whole part, as the write to the table also does: 5353.2 is looked up
    // and stored as 5353.
    f.cfopSaida = existe({"SELECT 1 FROM KALDO_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = TRUNC(:v)",
                          "   AND OPERACAO = 'S'"},
                         campo("CODIGO_NATUREZA_OPERACAO").value());
    f.quemPaga = !campo("QUEMPAGA").isNull();
    f.veiculo = !campo("CODIGO_VEICULO").isNull();
    // Stays false for an empty or unknown vehicle; only a registered one whose RNTRC is null sets
    // it.
    f.veiculoSemRntrc = existe({"SELECT 1 FROM KALDO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = :v AND RNTRC IS NULL"},
                               campo("CODIGO_VEICULO").value());
    // Comes before the marks below, so a bill refused here keeps its observation and company as
    // they were.
    if (auto r = frete::validaFrete(f, cte)) recusa(*r);
    campo("OBSERVACAO").setValue(Value(rtl::upper(campo("OBSERVACAO").asString())));
    campo("CODIGO_EMPRESA").setValue(Value(Empresa()));
    // A new bill is not marked as altered; any other save records the user and the change.
    if (Q_Fretes.state() != data::DatasetState::Insert) {
        campo("USUARIO_ALTERACAO").setValue(Value(U_KALDO::UsuarioAtual()));
        campo("ALTERADO").setValue(Value(1));
    }
    // Uses the values gathered in f above, so a change made to the fields after that point is not
    // seen by this check.
    if (auto r = frete::validaCampos(f)) recusa(*r);
    // The trip must have the same driver and the same plate as the bill. If either is empty on the
    // bill the comparison finds nothing, so the question appears then too. Only an explicit yes
    // goes on.
    if (!campo("ID_VIAGEM_TRANSPORTADORA").isNull()) {
        Value mesma = U_KALDO::detail::valor(
            {"SELECT 1 FROM KALDO_VEN.VIAGEM_TRANSPORTADORA WHERE ID_VIAGEM_TRANSPORTADORA = :v",
             "   AND CODIGO_MOTORISTA = :m AND PLACA_VEICULO = :p"},
            {{"v", campo("ID_VIAGEM_TRANSPORTADORA").value()},
             {"m", campo("CODIGO_MOTORISTA").value()},
             {"p", campo("PLACA").value()}});
        if (mesma.isNull() &&
            ui::messageDlg("Esta viagem não possui a mesma placa e motorista informados no CTRC. Deseja Continuar? ",
                           MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
            throw rtl::Abort();
    }
    if (auto r = frete::validaVeiculo(f, cte)) recusa(*r);
    Value registro70 = U_KALDO::detail::valor(
        {"SELECT C.REGISTRO_70 FROM KALDO_VEN.PARAMETROS P JOIN KALDO_VEN.CATEGORIA_PEDIDO C",
         "    ON C.SEQUENCIAL_CATEGORIA_PEDIDO = P.CATEGORIA_FRETE_SAIDA WHERE P.CODIGO_EMPRESA = :e"},
        {{"e", Value(Empresa())}});
    // The question appears only when the freight category has REGISTRO_70 equal to 1 and at least
    // one of the four fields of the transported note is missing. Answering yes saves the bill
    // incomplete.
    if (data::valueAsInteger(registro70) == 1 &&
        (vazio(campo("SERIE_NF_TRANSPORTADA")) || campo("EMISSAO_NF_TRANSPORTADA").isNull() ||
         campo("TOTAL_NF_TRANSPORTADA").isNull() || vazio(campo("MODELO_NF_TRANSPORTADA"))) &&
        ui::messageDlg("A Categoria de pedido dos parâmetros de venda referente a saídas de fretes está parametrizada "
                       "para gerar o arquivo 70 do Sintegra,e está faltando informar alguns campos referente a nota "
                       "fiscal transportada, essas informações são necessárias para geração do Sintegra. Deseja "
                       "Continuar? ",
                       MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        throw rtl::Abort();
}

// The procedure's name becomes part of the PL/SQL text, as a name cannot be bound, so pass only
// fixed names as the callers here do; the id is bound. The block commits by itself: when a later
// bill fails, the earlier ones stay done, and no outer rollback can take them back.
void TF_Fretes_CTRC::executaBloco(const std::string& procedimento, const Value& id) {
    U_KALDO::detail::executa({"BEGIN kaldo_pec.pkg_frete_ctrc." + procedimento + "(:id_frete_ctrc); COMMIT; END;"},
                             {{"id_frete_ctrc", id}});
}

void TF_Fretes_CTRC::B_CancelarClick() {
    if (!B_Cancelar->enabled()) return;
    if (ui::messageDlg("Deseja Realmente Cancelar o CTRC ???", MsgType::Confirmation, ui::Buttons_YesNo) !=
        ui::Result_Yes)
        return;
    std::vector<data::Bookmark> fretes = Selecionados();
    if (fretes.empty()) return;
    // All ids are read before the first cancellation, as the procedure changes the table beneath
    // the open list.
    std::vector<Value> ids = Ids(fretes);
    for (const Value& id : ids) executaBloco("cancela_frete", id);
    // Reads the list again: the situations were changed in the database, not in the cached rows.
    FiltrarTipo();
}

void TF_Fretes_CTRC::B_LiberarClick() {
    if (!B_Liberar->enabled()) return;
    std::vector<data::Bookmark> fretes = Selecionados();
    if (fretes.empty()) return;
    if (ui::messageDlg("Deseja Voltar o Frete para a Situação Pendente ???", MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    std::vector<Value> ids = Ids(fretes);
    for (const Value& id : ids) {
        // The generated note is undone, and that is committed, before the bill becomes pending. An
        // error here stops the loop before the bill's situation changes.
        executaBloco("desfazer_nota", id);
        Q_LiberaCTRC->close();
        Q_LiberaCTRC->paramByName("ID_FRETE_CTRC").setValue(id);
        Q_LiberaCTRC->execSql();
        // The UPDATE above has no COMMIT of its own, so each bill is confirmed before the next one
        // starts.
        frete::confirma();
    }
    FiltrarTipo();
}

// Reopens both payer queries for the bill under the cursor. Printing and releasing call it before
// asking PagadorColigado or PagadorTerceiro, so that the answers do not come from an earlier bill.
void TF_Fretes_CTRC::AbreTestesPagador() {
    Value id = Q_Fretes.fieldValue("ID_FRETE_CTRC");
    reabre(*Q_Verifica_Coligada, {{"ID_FRETE_CTRC", id}});
    reabre(*Q_Terceiros, {{"ID_FRETE_CTRC", id}});
}

// Empties the title data so that nothing typed for an earlier run reaches the next bills. Both due
// dates start at the server's current time.
void TF_Fretes_CTRC::LimpaTitulos() {
    objeto_custo.clear();
    observacao.clear();
    empenho_pagar.clear();
    objeto_custo_receber.clear();
    especie_cobranca_receber.clear();
    observacao_receber.clear();
    empenho_receber.clear();
    vencimento_pagar = vencimento_receber = U_KALDO::ServerDateTime();
}

// Clears the title members, shows the title window and then checks what the members hold. False
// means that the user cancelled or something required is missing; the callers then stop before any
// note is generated.
bool TF_Fretes_CTRC::ColetaTitulos() {
    LimpaTitulos();
    bool gerarTitulo = data::valueAsInteger(U_KALDO::ConfigValue("gerar_titulo_frete_ctrc")) == 1;
    ui::Released<TF_Fretes_CTRC_Titulo> t(new TF_Fretes_CTRC_Titulo(this));
    if (t->showModal() != ui::Result_OK) {
        ui::messageDlg("Processo Cancelado!\rO frete não será impresso.", MsgType::Information, ui::Buttons_OK);
        return false;
    }
    // The payable cost object is required only for a payer within the group, and only when the
    // title window includes a payable title.
    if (rtl::trim(objeto_custo).empty() && PagadorColigado() && t->IncluiTituloPagar()) {
        ui::messageDlg("Objeto de custo do Titulo a Pagar/Nota Entrada não informado!\rO frete não será impresso.",
                       MsgType::Error, ui::Buttons_OK);
        return false;
    }
    // The receivable's kind may stay empty in one case: a payer within the group while
    // gerar_titulo_frete_ctrc is not 1.
    if ((!PagadorColigado() || gerarTitulo) && rtl::trim(especie_cobranca_receber).empty()) {
        ui::messageDlg("Dados para o Titulo a Receber não informados!\rO frete não será impresso.", MsgType::Error,
                       ui::Buttons_OK);
        return false;
    }
    return true;
}

// Generates the note and titles of each selected bill, then records the outcome: flag 0 marks it
// printed, any other flag marks it released for CT-e. It takes the title members as ColetaTitulos
// left them, the same values for all the bills.
void TF_Fretes_CTRC::GerarNotaFretes(int flag) {
    bool gerarTitulo = data::valueAsInteger(U_KALDO::ConfigValue("gerar_titulo_frete_ctrc")) == 1;
    bool coligada = PagadorColigado(), terceiro = PagadorTerceiro();
    // A third-party payer gives a receivable only. A payer within the group gives a payable, and a
    // receivable too when gerarTitulo is on. Any other payer gives a payable if gerarTitulo is on
    // and nothing otherwise.
    bool pagar = (gerarTitulo || coligada) && !terceiro;
    bool receber = (coligada && gerarTitulo) || terceiro;
    rtl::DateTime agora = U_KALDO::ServerDateTime();
    // Blank text becomes null, and " 12 " becomes 12. Null marks a value not typed, while the 0
    // passed below marks a side that is not generated.
    auto numeroOuNulo = [](const std::string& s) {
        return rtl::trim(s).empty() ? Value() : Value(rtl::strToFloat(rtl::trim(s)));
    };
    std::vector<Value> ids = Ids(DBGrid1->view()->selectedBookmarks());
    for (const Value& id : ids) {
        ReabreParametros();
        // Without a supplier for the titles the run ends with a warning, before the current bill
        // is touched.
        if (Q_Parametros->isEmpty() || Q_Parametros->fieldByName("FORNECEDOR_TITULO_FRETE").isNull()) {
            ui::messageBox("Fornecedor Nota/Título não Configurado!\rConfigure em Parâmetros Venda -> Aba Frete -> "
                           "Entrada - CTRC",
                           "Atenção", MsgType::Warning);
            return;
        }
        // The arguments are passed by name, so each bind must match its parameter's name, not its
        // position. A side that is off receives 0, null or the current time. The payable due date
        // typed by the user counts only when gerarTitulo is on as well. The block commits, so the
        // note exists before the bill's situation changes.
        U_KALDO::detail::executa(
            {"BEGIN KALDO_PEC.PKG_FRETE_CTRC.GERA_NOTA(id_frete_ctrc => :id_frete_ctrc,",
             "  objeto_custo_pagar => :objeto_custo_pagar, observacao => :observacao,",
             "  vencimento_pagar => :vencimento_pagar, objeto_custo_receber => :objeto_custo_receber,",
             "  especie_cobranca_receber => :especie_cobranca_receber, vencimento_receber => :vencimento_receber,",
             "  observacao_receber => :observacao_receber, empenho_receber => :empenho_receber,",
             "  empenho_pagar => :empenho_pagar); COMMIT; END;"},
            {{"id_frete_ctrc", id},
             {"objeto_custo_pagar", pagar ? numeroOuNulo(objeto_custo) : Value(0)},
             {"observacao", pagar ? Value(observacao) : Value()},
             {"vencimento_pagar", Value(pagar && gerarTitulo ? vencimento_pagar : agora)},
             {"objeto_custo_receber", receber ? numeroOuNulo(objeto_custo_receber) : Value(0)},
             {"especie_cobranca_receber", receber ? Value(especie_cobranca_receber) : Value(0)},
             {"vencimento_receber", Value(receber ? vencimento_receber : agora)},
             {"observacao_receber", receber ? Value(observacao_receber) : Value()},
             {"empenho_receber", receber ? Value(empenho_receber) : Value(0)},
             // an empty or non-numeric payable account is no number: the conversion error stops the run
             {"empenho_pagar", pagar ? Value(rtl::strToFloat(rtl::trim(empenho_pagar))) : Value(0)}});
        // With 0 the bill becomes printed. Otherwise SITUACAO stays as it is, and LIBERADO 1 makes
        // the release button offer the unlocking next time.
        if (flag == 0)
            U_KALDO::detail::executa({"UPDATE KALDO_PEC.FRETE_CTRC SET SITUACAO = 'I' WHERE ID_FRETE_CTRC = :id"},
                                     {{"id", id}});
        else
            U_KALDO::detail::executa(
                {"UPDATE KALDO_PEC.FRETE_CTRC SET LIBERADO = 1, SITUACAO_CTE = 'D' WHERE ID_FRETE_CTRC = :id"},
                {{"id", id}});
        // Confirms the situation bill by bill, so a failure further on does not undo the bills
        // already finished.
        frete::confirma();
    }
}

// One button with two jobs, chosen by its caption: releasing bills for issue or unlocking them for
// changes. Q_FretesAfterScroll sets the caption from the current row's LIBERADO.
void TF_Fretes_CTRC::B_LiberaClick() {
    if (!B_Libera->enabled()) return;
    std::vector<data::Bookmark> fretes = Selecionados();
    if (fretes.empty()) return;
    if (B_Libera->caption() == "Libera&r p/ Emissão") {
        Value id = Q_Fretes.fieldValue("ID_FRETE_CTRC");
        // A bill without any transported note is refused here, before the title window opens.
        if (U_KALDO::detail::valor({"SELECT 1 FROM KALDO_PEC.FRETE_CTRC_NOTA WHERE ID_FRETE_CTRC = :id"}, {{"id", id}})
                .isNull()) {
            ui::messageDlg("Não é possível liberar o CTRC para emissão, pois não há notas transportadas cadastradas!",
                           MsgType::Error, ui::Buttons_OK);
            return;
        }
        AbreTestesPagador();
        bool gerarTitulo = data::valueAsInteger(U_KALDO::ConfigValue("gerar_titulo_frete_ctrc")) == 1;
        if (PagadorColigado() || gerarTitulo || PagadorTerceiro()) {
            // Leaving the title window without the needed data ends the release with nothing
            // generated.
            if (!ColetaTitulos()) return;
            GerarNotaFretes(1);
        }
        // Runs the list again with the filter values it already has, so the rows show the new
        // release state.
        Q_Fretes.close();
        Q_Fretes.open();
        return;
    }
    if (ui::messageDlg("Deseja Liberar o Frete para alteração ???", MsgType::Confirmation, ui::Buttons_YesNo) !=
        ui::Result_Yes)
        return;
    std::vector<Value> ids = Ids(fretes);
    for (const Value& id : ids) {
        // Reads the CT-e situation from the database, because the list may have been loaded before
        // the authorization arrived.
        Value cte = U_KALDO::detail::valor({"SELECT SITUACAO_CTE FROM KALDO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :id"},
                                           {{"id", id}});
        if (data::valueAsString(cte) == "A") {
            ui::messageDlg("Não é possível Alterar o CTRC, pois o CTRC já está autorizado!", MsgType::Error,
                           ui::Buttons_OK);
            // Leaves the loop but not the method: bills unlocked before the authorized one stay
            // unlocked, and the refilter below shows them. Those after it are not processed.
            break;
        }
        // The note is undone first, then the bill becomes pending and loses its release, so
        // LIBERADO is not cleared while undoing the note has failed.
        executaBloco("desfazer_nota", id);
        Q_LiberaCTRC->close();
        Q_LiberaCTRC->paramByName("ID_FRETE_CTRC").setValue(id);
        Q_LiberaCTRC->execSql();
        U_KALDO::detail::executa({"UPDATE KALDO_PEC.FRETE_CTRC SET LIBERADO = 0 WHERE ID_FRETE_CTRC = :id"}, {{"id", id}});
        frete::confirma();
    }
    FiltrarTipo();
}

// Serves both buttons. Printing collects the title data, generates the notes and marks the bills
// printed; the preview skips all that and changes nothing in the tables.
void TF_Fretes_CTRC::B_PrintClick(bool imprimir) {
    ui::Button* b = imprimir ? B_Print : B_Visualiza;
    if (!b->enabled()) return;
    LimpaTitulos();
    // Kept in the window because ImprimeFretes reads it to choose between printer and preview.
    Imprimir = imprimir;
    std::vector<data::Bookmark> fretes = Selecionados();
    if (fretes.empty()) return;
    if (imprimir) {
        AbreTestesPagador();
        bool gerarTitulo = data::valueAsInteger(U_KALDO::ConfigValue("gerar_titulo_frete_ctrc")) == 1;
        if ((PagadorColigado() || gerarTitulo || PagadorTerceiro()) && !ColetaTitulos()) return;
    }
    // Runs before the pages are made. The list is not reopened in between, so the bookmarks taken
    // above still serve for printing.
    if (imprimir) GerarNotaFretes(0);
    std::string rotina = rtl::trim(data::valueAsString(U_KALDO::ConfigValue("imprime_ctrc")));
    if (!rotina.empty()) {
        // No freight-bill print entry point exists in this library.
        ui::messageDlg("Não foi possível executar a impressão do(s) Conhecimento(s) de Transportes Rodoviário de "
                       "Cargas!",
                       MsgType::Error, ui::Buttons_OK);
        return;
    }
    ImprimeFretes(fretes);
}

// Prints all the bills as one job and refilters at the end, so that bills just marked printed move
// to their new situation in the list.
void TF_Fretes_CTRC::ImprimeFretes(const std::vector<data::Bookmark>& fretes) {
    RDprint1->OpcoesPreview.Preview = !Imprimir;
    RDprint1->OpcoesPreview.BotaoImprimir = Imprimir ? print::Ativo : print::Inativo;
    if (!Imprimir) RDprint1->OpcoesPreview.BotaoSetup = print::Ativo;
    RDprint1->Abrir();
    try {
        bool primeiro = true;
        for (const data::Bookmark& b : fretes) {
            // ImprimeFrete receives the window and no id, so the cursor must stand on the bill
            // before the call.
            Q_Fretes.gotoBookmark(b);
            // The page break comes before each bill except the first: three bills give two breaks
            // and no blank page at either end.
            if (!primeiro) RDprint1->Novapagina();
            primeiro = false;
            frete::ImprimeFrete(*RDprint1, *this);
        }
    } catch (...) {
        // The job opened above is closed on failure too, and the list is refreshed, before the
        // error goes on to the caller.
        RDprint1->Fechar();
        FiltrarTipo();
        throw;
    }
    RDprint1->Fechar();
    FiltrarTipo();
}

void TF_Fretes_CTRC::B_ManifestoClick() {
    if (!B_Manifesto->enabled()) return;
    // The null message silences Selecionados, so just the text below appears and the focus goes
    // back to the grid.
    if (Selecionados(nullptr).empty()) {
        ui::messageDlg("É necessário selecionar o(s) fretes !", MsgType::Information, ui::Buttons_OK);
        DBGrid1->setFocus();
        return;
    }
    ui::Released<TF_ManifestoCarga> m(new TF_ManifestoCarga(this));
    // The manifest starts from the bill under the cursor and the company in the filter, even when
    // several bills are selected.
    m->IniciaManifestoFrete(Empresa(), Q_Fretes.fieldValue("NUMERO_CTRC"));
}

void TF_Fretes_CTRC::B_ImprimeManifestoClick() {
    if (!B_ImprimeManifesto->enabled()) return;
    if (Selecionados(nullptr).empty()) {
        ui::messageDlg("É necessário selecionar o frete !", MsgType::Information, ui::Buttons_OK);
        DBGrid1->setFocus();
        return;
    }
    // The report receives the window, not the selection; the test above only makes sure that
    // something is selected.
    frete::ImprimeConferencia(*RDprint2, *this);
}
