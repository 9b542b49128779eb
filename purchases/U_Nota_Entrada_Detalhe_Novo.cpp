// The purchase-invoice window: creation, show, editable areas, save, new and close.
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"

#include <algorithm>
#include <optional>

#include "platform/data/Database.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "purchases/CamposJanela.h"
#include "purchases/Importacao.h"
#include "purchases/U_Consulta_Divergencia.h"
#include "purchases/U_Nota_Entrada_Detalhe_Custo_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Ordem_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Outra_Tributacao_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Tributacao_Novo.h"
#include "purchases/U_Nota_Entrada_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

// The constructor points this at the newest window, and the destructor clears it only when it
// still points to the window being destroyed.
TF_Nota_Entrada_Detalhe_Novo* F_Nota_Entrada_Detalhe_Novo = nullptr;

using data::Value;
using nota_entrada::consulta;
using nota_entrada::fonte;
using U_KALDO::detail::valor;

namespace {

using purchases::campoRotulado;

// Builds a read-only grid that fills its parent, with one column per pair of field and caption.
// Nothing is typed in these grids: the lines change through the buttons beside them. A caller that
// wants another place or height, as with the purchase orders, changes the alignment afterwards.
ui::Grid* grade(ui::Component& dono, const char* nome, ui::Control* pai, data::DataSource* ds,
                std::initializer_list<std::pair<const char*, const char*>> colunas) {
    auto* g = dono.create<ui::Grid>(nome, pai);
    g->setAlign(ui::Align::Client);
    g->setDataSource(ds);
    g->view()->readOnly = true;
    for (auto [f, t] : colunas) g->addColumn(f, t);
    return g;
}

using purchases::editando;

// The comparison is exact. A null status comes from texto() as an empty string, which is in none
// of the lists used here, so such an invoice counts as one that is not locked.
bool em(const std::string& s, std::initializer_list<const char*> lista) {
    for (const char* x : lista)
        if (s == x) return true;
    return false;
}

} // namespace

// Hands JanelaNotaEntrada a factory, so the window is built through that interface for the browser
// that asks. The window gets no owner component but keeps a reference to the browser, which must
// therefore outlive it.
void RegistraNotaEntradaDetalhe() {
    JanelaNotaEntrada::Registra([](TF_Nota_Entrada_Novo& b) -> JanelaNotaEntrada* {
        return new TF_Nota_Entrada_Detalhe_Novo(nullptr, b);
    });
}

// The order of the steps matters: the data source comes before the controls bound to it, the
// queries before their grids, and the events after the controls they use. Controls used below but
// not created in this body, such as b_EnviarAnalise, come from the cria... helpers, so those calls
// must stay ahead of the code that touches them.
TF_Nota_Entrada_Detalhe_Novo::TF_Nota_Entrada_Detalhe_Novo(ui::Component* owner, TF_Nota_Entrada_Novo& browser)
    : TF_DetailGrid2(owner), browser_(browser) {
    setName("F_Nota_Entrada_Detalhe_Novo");
    setCaption("Detalhes Nota Entrada");
    F_Nota_Entrada_Detalhe_Novo = this;
    // NotaEntradaAberta() gives a reference to a shared slot. It is filled here and emptied by the
    // destructor, under the same rule as the global pointer above.
    pagar::NotaEntradaAberta() = this;
    // The window edits the browser's own query and not a copy: moving, closing or editing that
    // query here also acts on the browser's list. That is why FormClose reloads it and finds the
    // invoice again.
    MainTable = browser.Q_Nota_Entrada;
    DS_Nota = fonte(*this, "DS_Nota", browser.Q_Nota_Entrada);
    data::DataSource* ds = DS_Nota;

    // Toolbar and the base popup menu.
    b_conferir_nota = create<ui::Button>("b_conferir_nota", ToolBar1, "&Fechar Nota");
    b_conferir_nota->setHint("Fecha/Reabre a Nota");
    btnProtocolo = create<ui::Button>("btnProtocolo", ToolBar1, "Protocolo");
    btnProtocolo->setHint("Imprime Protocolo de Pagamento");
    PopupMenu1->addItem("N5", "-");
    FecharNota1 = PopupMenu1->addItem("FecharNota1", "Fechar Nota");
    PopupMenu1->addItem("N6", "-");
    BaixarDivergncias1 = PopupMenu1->addItem("BaixarDivergncias1", "Baixar Divergências");
    ReabrirDivergncias1 = PopupMenu1->addItem("ReabrirDivergncias1", "Reabrir Divergências");
    PopupMenu1->addItem("N7", "-");
    Protocolo1 = PopupMenu1->addItem("Protocolo1", "Protocolo");

    // Header.
    Panel1 = create<ui::Panel>("Panel1", this);
    Panel1->setAlign(ui::Align::Top);
    // the height the category gives it without an expense contract, from the start: the tabs below
    // keep their place when a category is typed
    Panel1->setHeight(220);
    pnTopoEsquerdo = create<ui::Panel>("pnTopoEsquerdo", Panel1);
    pnTopoEsquerdo->setAlign(ui::Align::Left);
    DBEdit5 = campoRotulado(*this, "DBEdit5", pnTopoEsquerdo, "Empresa", ds, "CODIGO_EMPRESA");
    b_empresa = create<ui::Button>("b_empresa", pnTopoEsquerdo, "...");
    b_empresa->setKind(ui::ButtonKind::Speed);
    lbRazaoEmpresa = create<ui::Label>("lbRazaoEmpresa", pnTopoEsquerdo);
    DBEdit1 = campoRotulado(*this, "DBEdit1", pnTopoEsquerdo, "Fornecedor", ds, "CODIGO_FORNECEDOR");
    DBEdtCNPJPessoa = campoRotulado(*this, "DBEdtCNPJPessoa", pnTopoEsquerdo, "CNPJ/CPF", ds, "CGC_FORNECEDOR");
    b_fornecedor = create<ui::Button>("b_fornecedor", pnTopoEsquerdo, "...");
    b_fornecedor->setKind(ui::ButtonKind::Speed);
    lbRazaoFornecedor = create<ui::Label>("lbRazaoFornecedor", pnTopoEsquerdo);
    DBText1 = create<ui::DbLabel>("DBText1", pnTopoEsquerdo);
    DBText1->setDataSource(ds);
    DBText1->setDataField("RAZAO_SOCIAL_FORNECEDOR");
    DBEdit28 = campoRotulado(*this, "DBEdit28", pnTopoEsquerdo, "Categoria", ds, "SEQUENCIAL_CATEGORIA_ENTRADA");
    b_categoria = create<ui::Button>("b_categoria", pnTopoEsquerdo, "...");
    b_categoria->setKind(ui::ButtonKind::Speed);
    lbCategoria = create<ui::Label>("lbCategoria", pnTopoEsquerdo);
    DBEdit31 = campoRotulado(*this, "DBEdit31", pnTopoEsquerdo, "Moeda", ds, "CODIGO_INDICE");
    b_moeda = create<ui::Button>("b_moeda", pnTopoEsquerdo, "...");
    b_moeda->setKind(ui::ButtonKind::Speed);
    lbMoeda = create<ui::Label>("lbMoeda", pnTopoEsquerdo);
    create<ui::Label>("lb_DBDateEdit1", pnTopoEsquerdo, "Data Entrada");
    DBDateEdit1 = create<ui::DbDateEdit>("DBDateEdit1", pnTopoEsquerdo);
    DBDateEdit1->setDataSource(ds);
    DBDateEdit1->setDataField("DATA_ENTRADA");
    DBEdit4 = campoRotulado(*this, "DBEdit4", pnTopoEsquerdo, "Nota", ds, "NOTA_ENTRADA");
    DBEdit25 = campoRotulado(*this, "DBEdit25", pnTopoEsquerdo, "Documento", ds, "DOCUMENTO");
    DBEdit30 = campoRotulado(*this, "DBEdit30", pnTopoEsquerdo, nullptr, ds, "NUMERO_COMPLEMENTO");
    Label_a = create<ui::Label>("Label_a", pnTopoEsquerdo, "a");
    DBEdit3 = campoRotulado(*this, "DBEdit3", pnTopoEsquerdo, "Série", ds, "SERIE");
    DBEdit2 = campoRotulado(*this, "DBEdit2", pnTopoEsquerdo, "Espécie", ds, "ESPECIE");
    DBEdtModeloDocumento =
        campoRotulado(*this, "DBEdtModeloDocumento", pnTopoEsquerdo, "Modelo", ds, "CODIGO_MODELO_DOCUMENTO");
    create<ui::Label>("lb_dbDataEmissao", pnTopoEsquerdo, "Data Emissão");
    dbDataEmissao = create<ui::DbDateEdit>("dbDataEmissao", pnTopoEsquerdo);
    dbDataEmissao->setDataSource(ds);
    dbDataEmissao->setDataField("DATA_EMISSAO");
    DBEdit_ChaveAcessoNFe = campoRotulado(*this, "DBEdit_ChaveAcessoNFe", pnTopoEsquerdo, "Chave de Acesso", ds,
                                      "CHAVE_ACESSO_NFE");
    criaConsultaSefaz();
    criaEmitente();
    dbNFOrigem = campoRotulado(*this, "dbNFOrigem", pnTopoEsquerdo, "NF Origem", ds, "NOTA_COMPLEMENTO");
    b_NF_Origem = create<ui::Button>("b_NF_Origem", pnTopoEsquerdo, "...");
    b_NF_Origem->setKind(ui::ButtonKind::Speed);
    dbSerieOrigem = campoRotulado(*this, "dbSerieOrigem", pnTopoEsquerdo, "Série NF Origem", ds, "SERIE_COMPLEMENTO");

    pnTopoDireito = create<ui::Panel>("pnTopoDireito", Panel1);
    pnTopoDireito->setAlign(ui::Align::Client);
    gbCartaFrete = create<ui::GroupBox>("gbCartaFrete", pnTopoDireito, "Carta Frete");
    lbNumeroCTe = create<ui::Label>("lbNumeroCTe", gbCartaFrete);
    lbValorCTe = create<ui::Label>("lbValorCTe", gbCartaFrete);
    lbNumeroCartaFrete = create<ui::Label>("lbNumeroCartaFrete", gbCartaFrete);
    lbValorCartaFrete = create<ui::Label>("lbValorCartaFrete", gbCartaFrete);
    lbEmpresaCTe = create<ui::Label>("lbEmpresaCTe", gbCartaFrete);
    GroupBox6 = create<ui::GroupBox>("GroupBox6", pnTopoDireito, "Boletim Ocorrência");
    GroupBox1 = create<ui::GroupBox>("GroupBox1", pnTopoDireito, "Ordem Compra");
    panel_Solicitante = create<ui::Panel>("panel_Solicitante", GroupBox1);
    DBEdit11 = campoRotulado(*this, "DBEdit11", panel_Solicitante, "Solicitante", ds,
                                   "CODIGO_FUNCIONARIO");
    b_add_ordem = create<ui::Button>("b_add_ordem", GroupBox1, "Adicionar");
    b_exclui_ordem = create<ui::Button>("b_exclui_ordem", GroupBox1, "Excluir");
    GroupBox5 = create<ui::GroupBox>("GroupBox5", pnTopoDireito, "Situação");
    lbDescricaoSituacao = create<ui::Label>("lbDescricaoSituacao", GroupBox5);

    // Upper tabs.
    PageControl2 = create<ui::PageControl>("PageControl2", this);
    PageControl2->setAlign(ui::Align::Top);
    tbsTransporte = create<ui::TabSheet>("tbsTransporte", PageControl2, "Transporte");
    tbsContabil = create<ui::TabSheet>("tbsContabil", PageControl2, "Contábil");
    tbsEnergia = create<ui::TabSheet>("tbsEnergia", PageControl2, "Energia");
    PnlTransporte = create<ui::Panel>("PnlTransporte", tbsTransporte);
    PnlTransporte->setAlign(ui::Align::Client);
    pnlModalidadeFrete = create<ui::Panel>("pnlModalidadeFrete", PnlTransporte);
    lbModalidadeFrete = create<ui::Label>("lbModalidadeFrete", pnlModalidadeFrete, "Modalidade Frete");
    cbModalidadeFrete = create<ui::DbLookupCombo>("cbModalidadeFrete", pnlModalidadeFrete);
    cbModalidadeFrete->setDataSource(ds);
    cbModalidadeFrete->setDataField("TIPO_FRETE");
    pnlModalidadeTransporte = create<ui::Panel>("pnlModalidadeTransporte", PnlTransporte);
    lbModalidadeTransporte = create<ui::Label>("lbModalidadeTransporte", pnlModalidadeTransporte, "Modalidade Transporte");
    DBEdit17 = campoRotulado(*this, "DBEdit17", pnlModalidadeTransporte, nullptr, ds,
                                "CODIGO_MODALIDADE_TRANSPORTE");
    b_modalidade = create<ui::Button>("b_modalidade", pnlModalidadeTransporte, "...");
    b_modalidade->setKind(ui::ButtonKind::Speed);
    Panel4 = create<ui::Panel>("Panel4", PnlTransporte);
    lbTransportadora = create<ui::Label>("lbTransportadora", Panel4, "Transportadora");
    DBEdit13 = campoRotulado(*this, "DBEdit13", Panel4, nullptr, ds, "SEQUENCIAL_TRANSPORTADORA");
    b_transportadora = create<ui::Button>("b_transportadora", Panel4, "...");
    b_transportadora->setKind(ui::ButtonKind::Speed);
    lbPlaca = create<ui::Label>("lbPlaca", Panel4, "Placa");
    DBEdtPlaca = campoRotulado(*this, "DBEdtPlaca", Panel4, nullptr, ds, "PLACA_VEICULO");
    DBEdtUFPlaca = campoRotulado(*this, "DBEdtUFPlaca", Panel4, nullptr, ds, "UF_PLACA");
    lbVolumes = create<ui::Label>("lbVolumes", Panel4, "Volumes");
    DBEdtQtdeVolumes = campoRotulado(*this, "DBEdtQtdeVolumes", Panel4, nullptr, ds, "QUANTIDADE_VOLUMES");
    DBEdtEspecieVolumes = campoRotulado(*this, "DBEdtEspecieVolumes", Panel4, nullptr, ds, "ESPECIE_VOLUMES");
    lbCidadeOrigem = create<ui::Label>("lbCidadeOrigem", Panel4, "Cidade Origem");
    DBEdit19 = campoRotulado(*this, "DBEdit19", Panel4, nullptr, ds, "ORIGEM_FRETE");
    btnCidadeOrigem = create<ui::Button>("btnCidadeOrigem", Panel4, "...");
    btnCidadeOrigem->setKind(ui::ButtonKind::Speed);
    lbCidadeDestino = create<ui::Label>("lbCidadeDestino", Panel4, "Cidade Destino");
    DBEdit22 = campoRotulado(*this, "DBEdit22", Panel4, nullptr, ds, "DESTINO_FRETE");
    btnCidadeDestino = create<ui::Button>("btnCidadeDestino", Panel4, "...");
    btnCidadeDestino->setKind(ui::ButtonKind::Speed);
    // the two modalities share a row above the carrier's, so the tab stays low on a 768-line screen
    pnlModalidadeFrete->setAlign(ui::Align::Left);
    pnlModalidadeTransporte->setAlign(ui::Align::Client);
    Panel4->setAlign(ui::Align::Bottom);
    DBEdit23 = campoRotulado(*this, "DBEdit23", tbsContabil, "Empenho", ds, "CODIGO_EMPENHO");
    DBEdit24 = campoRotulado(*this, "DBEdit24", tbsContabil, "Objeto Custo", ds, "CODIGO_OBJETO_CUSTO");
    DBEdtTipoLigacao = campoRotulado(*this, "DBEdtTipoLigacao", tbsEnergia, "Tipo Ligação", ds, "CODIGO_TIPO_LIGACAO");
    DBEdtGrupoTensao = campoRotulado(*this, "DBEdtGrupoTensao", tbsEnergia, "Grupo Tensão", ds, "CODIGO_GRUPO_TENSAO");

    // Queries of the lists.
    Q_Item_Entrada = consulta(*this, "Q_Item_Entrada", {});   // its SQL comes with the item list (ligaItens)
    DS_Item_Entrada = fonte(*this, "DS_Item_Entrada", Q_Item_Entrada);
    // The main tax lines: types 1, 2, 3, 4 and 11, but with :frete = 1 type 11 leaves this grid
    // for the other one. Type 1 reads 'IVA' for country 5860 and 'ICMS' otherwise. MAX without a
    // GROUP BY always yields one row, so the CROSS JOIN neither drops nor repeats lines. The order
    // follows the text and not the type number: COFINS, ICMS, IPI, ISS, PIS.
    Q_Grid_Tributacao = consulta(
        *this, "Q_Grid_Tributacao",
        {"/*PRG# 1754*/ SELECT T.SEQUENCIAL_TRIBUTACAO_ENTRADA, T.SEQUENCIAL_NOTA_ENTRADA, T.CODIGO_TIPO_IMPOSTO,",
         "       T.CODIGO_TIPO_TRIBUTACAO,",
         "       DECODE(T.CODIGO_TIPO_IMPOSTO, 1, DECODE(C.CODIGO_PAIS_EMPRESA, 5860, 'IVA', 'ICMS'), 2, 'IPI', 3, 'PIS',",
         "              4, 'COFINS', 11, 'ISS') TIPO_IMPOSTO,",
         "       DECODE(T.CODIGO_TIPO_IMPOSTO, 1, DECODE(C.CODIGO_PAIS_EMPRESA, 5860, 'IVA', 'ICMS'), 2, 'IPI', 3, 'PIS',",
         "              4, 'COFINS', 11, 'ISS') DESC_IMPOSTO,",
         "       T.CODIGO_NATUREZA_OPERACAO, N.NOME DESCRICAO_NATUREZA_OPERACAO,",
         "       DECODE(T.CODIGO_TIPO_TRIBUTACAO, 1, 'Tributado', 2, 'Isentas', 3, 'Outras', 4, 'Diferença',",
         "              5, 'Substituição Tributária') TRIBUTACAO,",
         "       T.BASE_CALCULO, T.ALIQUOTA, T.IMPOSTO_CREDITADO, T.ALIQUOTA_ICMS_CORRESP, T.REDUCAO_BASE_ICMS,",
         "       T.IMPOSTO_CALCULADO, T.ID_TRIBUTACAO_BASE, T.OBSERVACOES, T.ORIGEM, :frete FRETE",
         "  FROM KALDO_MAT.V_TRIBUTACAO_ENTRADA T",
         "  LEFT JOIN KALDO_MAT.NATUREZA_OPERACAO N ON N.CODIGO_NATUREZA_OPERACAO = T.CODIGO_NATUREZA_OPERACAO",
         "  CROSS JOIN (SELECT MAX(CODIGO_PAIS_EMPRESA) CODIGO_PAIS_EMPRESA FROM KALDO.CONFIG_KALDO) C",
         " WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND T.CODIGO_TIPO_TRIBUTACAO BETWEEN 1 AND 5",
         "   AND ((:frete = 0 AND T.CODIGO_TIPO_IMPOSTO IN (1, 2, 3, 4, 11))",
         "        OR (:frete = 1 AND T.CODIGO_TIPO_IMPOSTO IN (1, 2, 3, 4)))",
         " ORDER BY TIPO_IMPOSTO"});
    DS_Grid_Tributacao = fonte(*this, "DS_Grid_Tributacao", Q_Grid_Tributacao);
    // The complement of the grid above, limited to taxation type 1. For country 55 a line of type
    // 11 stays out while :frete is 0, but the last condition lets it in when :frete is 1, just
    // when the first grid drops it. For another country every tax type qualifies. A null ORIGEM is
    // read as 'A', which ativaDesativaTela treats as a line that is not changed by hand. A change
    // to either filter must be matched in the other query.
    Q_Outra_Tributacao = consulta(
        *this, "Q_Outra_Tributacao",
        {"/*PRG# 1754*/ SELECT T.SEQUENCIAL_TRIBUTACAO_ENTRADA, T.SEQUENCIAL_NOTA_ENTRADA, T.CODIGO_TIPO_IMPOSTO,",
         "       TI.DESCRICAO NOME_IMPOSTO, TI.RETENCAO_FONTE, TI.BASE_CALCULO_CUMULATIVA, TI.TIPO_ALIQUOTA_IMP_RETENCAO,",
         "       T.CODIGO_TIPO_TRIBUTACAO, R.CODIGO_RETENCAO, R.DESCRICAO DESCRICAO_CODIGO_RETENCAO,",
         "       T.ID_TIPO_RETENCAO_IRRF, T.BASE_CALCULO, T.ALIQUOTA, T.IMPOSTO_CREDITADO, T.LIBERADO_IMPOSTO_CREDITADO,",
         "       T.DESTACADO, T.CODIGO_NATUREZA_OPERACAO, NVL(T.ORIGEM, 'A') ORIGEM, :codigo_pais CODIGO_PAIS, :frete FRETE",
         "  FROM KALDO_MAT.V_TRIBUTACAO_ENTRADA T",
         "  JOIN KALDO_FIS.TIPO_IMPOSTO TI ON TI.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO",
         "  LEFT JOIN KALDO_FIS.TIPO_RETENCAO_IRRF R ON R.ID_TIPO_RETENCAO_IRRF = T.ID_TIPO_RETENCAO_IRRF",
         " WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND T.CODIGO_TIPO_TRIBUTACAO = 1",
         "   AND ((:codigo_pais = 55 AND T.CODIGO_TIPO_IMPOSTO NOT IN (1, 2, 3, 4, 11))",
         "        OR :codigo_pais <> 55",
         "        OR (:frete = 1 AND T.CODIGO_TIPO_IMPOSTO NOT IN (1, 2, 3, 4)))",
         " ORDER BY T.CODIGO_TIPO_IMPOSTO"});
    DS_Outra_Tributacao = fonte(*this, "DS_Outra_Tributacao", Q_Outra_Tributacao);
    // The select reads a view with joins, so these statements say how its lines are written to the
    // table TRIBUTACAO_ENTRADA. The :OLD_ parameter carries the key as it was read, so that update
    // and delete find the stored line.
    Upd_Grid_Tributacao = create<data::UpdateSql>("Upd_Grid_Tributacao");
    Upd_Grid_Tributacao->insertSql.setText(
        "/*PRG# 1754*/ INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, SEQUENCIAL_NOTA_ENTRADA,\n"
        "  CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA,\n"
        "  IMPOSTO_CREDITADO, OBSERVACOES, REDUCAO_BASE_ICMS, ID_TRIBUTACAO_BASE, ALIQUOTA_ICMS_CORRESP, ORIGEM)\n"
        "VALUES (:SEQUENCIAL_TRIBUTACAO_ENTRADA, :SEQUENCIAL_NOTA_ENTRADA, :CODIGO_TIPO_IMPOSTO, :CODIGO_TIPO_TRIBUTACAO,\n"
        "  :CODIGO_NATUREZA_OPERACAO, :BASE_CALCULO, :ALIQUOTA, :IMPOSTO_CREDITADO, :OBSERVACOES, :REDUCAO_BASE_ICMS,\n"
        "  :ID_TRIBUTACAO_BASE, :ALIQUOTA_ICMS_CORRESP, :ORIGEM)");
    Upd_Grid_Tributacao->modifySql.setText(
        "/*PRG# 1754*/ UPDATE KALDO_MAT.TRIBUTACAO_ENTRADA SET CODIGO_TIPO_IMPOSTO = :CODIGO_TIPO_IMPOSTO,\n"
        "  CODIGO_TIPO_TRIBUTACAO = :CODIGO_TIPO_TRIBUTACAO, CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO,\n"
        "  BASE_CALCULO = :BASE_CALCULO, ALIQUOTA = :ALIQUOTA, IMPOSTO_CREDITADO = :IMPOSTO_CREDITADO,\n"
        "  OBSERVACOES = :OBSERVACOES, REDUCAO_BASE_ICMS = :REDUCAO_BASE_ICMS, IMPOSTO_CALCULADO = :IMPOSTO_CALCULADO,\n"
        "  ID_TRIBUTACAO_BASE = :ID_TRIBUTACAO_BASE, ALIQUOTA_ICMS_CORRESP = :ALIQUOTA_ICMS_CORRESP\n"
        " WHERE SEQUENCIAL_TRIBUTACAO_ENTRADA = :OLD_SEQUENCIAL_TRIBUTACAO_ENTRADA");
    Upd_Grid_Tributacao->deleteSql.setText("/*PRG# 1754*/ DELETE FROM KALDO_MAT.TRIBUTACAO_ENTRADA\n"
                                           " WHERE SEQUENCIAL_TRIBUTACAO_ENTRADA = :OLD_SEQUENCIAL_TRIBUTACAO_ENTRADA");
    // With cached updates the changes to the tax lines wait in the dataset until they are applied;
    // only then do the three statements above reach the database.
    Q_Grid_Tributacao->setCachedUpdates(true);
    Q_Grid_Tributacao->setUpdateObject(Upd_Grid_Tributacao);
    Upd_Outra_Tributacao = create<data::UpdateSql>("Upd_Outra_Tributacao");
    // The taxation type is the literal 1, the value that the query filters on, so a new line is
    // found again when the list is reloaded. NVL stores 0 for amounts left blank.
    Upd_Outra_Tributacao->insertSql.setText(
        "/*PRG# 1754*/ INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, SEQUENCIAL_NOTA_ENTRADA,\n"
        "  CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, ID_TIPO_RETENCAO_IRRF, BASE_CALCULO, ALIQUOTA,\n"
        "  IMPOSTO_CREDITADO, LIBERADO_IMPOSTO_CREDITADO, CODIGO_NATUREZA_OPERACAO, DESTACADO, ORIGEM)\n"
        "VALUES (:SEQUENCIAL_TRIBUTACAO_ENTRADA, :SEQUENCIAL_NOTA_ENTRADA, :CODIGO_TIPO_IMPOSTO, 1,\n"
        "  :ID_TIPO_RETENCAO_IRRF, NVL(:BASE_CALCULO, 0), NVL(:ALIQUOTA, 0), NVL(:IMPOSTO_CREDITADO, 0),\n"
        "  NVL(:LIBERADO_IMPOSTO_CREDITADO, 0), :CODIGO_NATUREZA_OPERACAO, :DESTACADO, :ORIGEM)");
    Upd_Outra_Tributacao->modifySql.setText(
        "/*PRG# 1754*/ UPDATE KALDO_MAT.TRIBUTACAO_ENTRADA SET CODIGO_TIPO_IMPOSTO = :CODIGO_TIPO_IMPOSTO,\n"
        "  ID_TIPO_RETENCAO_IRRF = :ID_TIPO_RETENCAO_IRRF,\n"
        "  BASE_CALCULO = NVL(:BASE_CALCULO, 0), ALIQUOTA = NVL(:ALIQUOTA, 0), IMPOSTO_CREDITADO = NVL(:IMPOSTO_CREDITADO, 0),\n"
        "  LIBERADO_IMPOSTO_CREDITADO = NVL(:LIBERADO_IMPOSTO_CREDITADO, 0), DESTACADO = :DESTACADO\n"
        " WHERE SEQUENCIAL_TRIBUTACAO_ENTRADA = :OLD_SEQUENCIAL_TRIBUTACAO_ENTRADA");
    // Both grids keep their lines in the same table under the same key, so one delete statement
    // serves the two.
    Upd_Outra_Tributacao->deleteSql.setText(Upd_Grid_Tributacao->deleteSql.text());
    Q_Outra_Tributacao->setCachedUpdates(true);
    Q_Outra_Tributacao->setUpdateObject(Upd_Outra_Tributacao);
    // Gives a new line its key from the sequence at once, so it has its final key while still
    // waiting in the cache. The invoice key comes from chaveNota(), and ORIGEM 'M' tells the line
    // from those marked 'A'.
    auto novaLinha = [this](data::Dataset& d) {
        d.fieldByName("SEQUENCIAL_TRIBUTACAO_ENTRADA").setValue(
            Value(U_KALDO::ProximoSequencial("KALDO_MAT.SQ_TRIBUTACAO_ENTRADA")));
        d.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
        d.fieldByName("ORIGEM").setString("M");
    };
    // novaLinha is captured by copy because the local variable ends with the constructor while the
    // event stays in use. The amounts start at 0 and not null, and the tax type starts at 1.
    Q_Grid_Tributacao->afterInsert = [this, novaLinha](data::Dataset& d) {
        novaLinha(d);
        for (const char* f : {"IMPOSTO_CREDITADO", "ALIQUOTA", "BASE_CALCULO", "REDUCAO_BASE_ICMS", "IMPOSTO_CALCULADO"})
            d.fieldByName(f).setFloat(0);
        d.fieldByName("CODIGO_TIPO_IMPOSTO").setInteger(1);
        // atof reads the leading number and gives 0 for empty or non-numeric text: "1102" fills
        // the nature with 1102, while an empty selector leaves it null for the clerk to choose.
        double cfop = std::atof(Edit1->text().c_str());
        if (cfop > 0) d.fieldByName("CODIGO_NATUREZA_OPERACAO").setFloat(cfop);
    };
    // Two sources in one list: titles that carry the invoice's key themselves, and titles tied to
    // it through VENCIMENTOS_NOTA. The NOT EXISTS keeps a title present in both from showing
    // twice. For a tied title VALOR_TITULO is only the part linked to this invoice: a title of
    // 1000 linked with 400 shows VALOR 1000 and VALOR_TITULO 400. VALOR_TOTAL is summed separately
    // for each half, so it is the total of the record's own source and not of the whole list.
    Q_Titulo_Pagar = consulta(
        *this, "Q_Titulo_Pagar",
        {"/*PRG# 1754*/ SELECT * FROM (",
         "SELECT T.SEQUENCIAL_TITULO_PAGAR, T.DATA_VENCIMENTO, T.NUMERO_TITULO TITULO, I.CIFRA, T.MORA_DIARIA, T.MULTA,",
         "       T.VALOR, T.VALOR VALOR_TITULO, T.VALOR_PAGO, T.ORIGEM, T.CODIGO_EMPRESA, T.CODIGO_FORNECEDOR,",
         "       T.SITUACAO_APROVACAO, T.NUMERO_TITULO, T.CODIGO_EMPENHO, T.DATA_EMISSAO, T.DATA_VENCIMENTO_ORIGINAL,",
         "       T.DESCONTO, T.DATA_DESCONTO, T.SEQUENCIAL_ESPECIE_TITULO, T.ABATIMENTO, T.DESPESAS, T.CODIGO_INDICE,",
         "       T.NUMERO_TITULO_BANCO, T.CODIGO_OBJETO_CUSTO, T.SEQUENCIAL_TRIBUTACAO_ENTRADA, T.SEQUENCIAL_NOTA_ENTRADA,",
         "       (SELECT SUM(T2.VALOR) FROM KALDO_FIN.V_TITULO_PAGAR T2",
         "         WHERE T2.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
         "           AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.VENCIMENTOS_NOTA VN2",
         "                            WHERE VN2.SEQUENCIAL_TITULO_PAGAR = T2.SEQUENCIAL_TITULO_PAGAR)) VALOR_TOTAL",
         "  FROM KALDO_FIN.V_TITULO_PAGAR T LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE",
         " WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
         "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.VENCIMENTOS_NOTA VN",
         "                    WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)",
         "UNION ALL",
         "SELECT T.SEQUENCIAL_TITULO_PAGAR, T.DATA_VENCIMENTO, T.NUMERO_TITULO, I.CIFRA, T.MORA_DIARIA, T.MULTA,",
         "       T.VALOR, VN.VALOR_PAGO, T.VALOR_PAGO, T.ORIGEM, T.CODIGO_EMPRESA, T.CODIGO_FORNECEDOR,",
         "       T.SITUACAO_APROVACAO, T.NUMERO_TITULO, T.CODIGO_EMPENHO, T.DATA_EMISSAO, T.DATA_VENCIMENTO_ORIGINAL,",
         "       T.DESCONTO, T.DATA_DESCONTO, T.SEQUENCIAL_ESPECIE_TITULO, T.ABATIMENTO, T.DESPESAS, T.CODIGO_INDICE,",
         "       T.NUMERO_TITULO_BANCO, T.CODIGO_OBJETO_CUSTO, T.SEQUENCIAL_TRIBUTACAO_ENTRADA, VN.SEQUENCIAL_NOTA_ENTRADA,",
         "       (SELECT SUM(VN2.VALOR_PAGO) FROM KALDO_MAT.VENCIMENTOS_NOTA VN2",
         "         WHERE VN2.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA)",
         "  FROM KALDO_MAT.VENCIMENTOS_NOTA VN",
         "  JOIN KALDO_FIN.V_TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = VN.SEQUENCIAL_TITULO_PAGAR",
         "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE",
         " WHERE VN.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
         ") ORDER BY DATA_VENCIMENTO"});
    DS_Titulo_Pagar = fonte(*this, "DS_Titulo_Pagar", Q_Titulo_Pagar);
    // An order is identified by number and year together, so the join needs both; by number alone
    // it could also match the order of another year.
    Q_Ordem_Compra_Entregue = consulta(*this, "Q_Ordem_Compra_Entregue",
                                       {"/*PRG# 1754*/ SELECT V.*, " + purchases::prazoPagamentoSql("O") +
                                            " PRAZO_PAGAMENTO",
                                        "  FROM KALDO_MAT.V_ORDEM_COMPRA_ENTREGUE V",
                                        "  JOIN KALDO_MAT.ORDEM_COMPRA O ON O.NUMERO_ORDEM_COMPRA = V.NUMERO_ORDEM_COMPRA",
                                        "   AND O.ANO_ORDEM_COMPRA = V.ANO_ORDEM_COMPRA",
                                        " WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"});
    DS_Ordem_Compra_Entregue = fonte(*this, "DS_Ordem_Compra_Entregue", Q_Ordem_Compra_Entregue);
    // every divergence of the invoice, or with the purchase console those not sent to it
    Q_Compra = consulta(
        *this, "Q_Compra",
        {"/*PRG# 1754*/ SELECT * FROM (",
         "SELECT D.DESCRICAO OCORRENCIA, D.VALOR_A, D.VALOR_B, D.TIPO, D.ID_NOTA_ENTRADA_DIVERGENCIA,",
         "       CASE WHEN N.SITUACAO IN ('F', 'C', 'R') THEN 'R' ELSE 'P' END SITUACAO, N.SITUACAO SITUACAO_NOTA",
         "  FROM KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA D",
         "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA_ENTRADA",
         " WHERE D.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND :console = 0",
         "UNION ALL",
         "SELECT D.DESCRICAO OCORRENCIA, D.VALOR_A, D.VALOR_B, D.TIPO, D.ID_NOTA_ENTRADA_DIVERGENCIA,",
         "       DECODE(OI.SITUACAO, 'A', 'R', 'P') SITUACAO, N.SITUACAO SITUACAO_NOTA",
         "  FROM KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA D",
         "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA_ENTRADA",
         "  LEFT JOIN KALDO_MAT.NOTA_ENTRADA_OCORR_ITEM OI",
         "    ON OI.ID_NOTA_ENTRADA_DIVERGENCIA = D.ID_NOTA_ENTRADA_DIVERGENCIA",
         " WHERE D.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND :console = 1",
         "   AND OI.ID_NOTA_ENTRADA_OCORR_ITEM IS NULL",
         ") ORDER BY ID_NOTA_ENTRADA_DIVERGENCIA"});
    DS_Compra = fonte(*this, "DS_Compra", Q_Compra);
    // The outer join keeps the company's sales parameters available when it has no financial ones,
    // and the compensation flag then reads 0.
    Q_Parametros = consulta(
        *this, "Q_Parametros",
        {"/*PRG# 1754*/ SELECT V.SERIE_MATERIA_PRIMA, V.ESPECIE_MATERIA_PRIMA, NVL(V.VERSAO_XML_NFE, '3.10') VERSAO_XML_NFE,",
         "       V.CONTROLA_NUMERACAO_NOTA, V.FECHAMENTO_FRETE_FATURAMENTO, V.UTILIZA_NFE, V.ESPECIE_DEVOLUCAO_SAIDA,",
         "       V.SERIE_DEVOLUCAO_SAIDA, V.SERIE_NFE_ENT_PRODUTOR_RURAL, V.ESPECIE_NFE_ENT_PRODUTOR_RURAL,",
         "       NVL(F.UTILIZA_COMPENSACAO_FINANCEIRA, 0) UTILIZA_COMPENSACAO_FINANCEIRA, V.LIMITE_QUEBRA_PESO,",
         "       V.GERA_DESC_TIT_ACORDO_COMERCIAL",
         "  FROM KALDO_VEN.PARAMETROS V LEFT JOIN KALDO_FIN.PARAMETROS F ON F.CODIGO_EMPRESA = V.CODIGO_EMPRESA",
         " WHERE V.CODIGO_EMPRESA = :codigo_empresa"});
    // The entry date is only handed back as a column, so that whoever reads the record has the
    // date beside the two approval flags.
    Q_ParametrosFinanceiro = consulta(
        *this, "Q_ParametrosFinanceiro",
        {"/*PRG# 1754*/ SELECT NVL(APROVA_TITULO_FECHAMENTO_NOTA, 0) APROVA_TITULO_FECHAMENTO_NOTA,",
         "       NVL(PERMITE_APROVACAO_CRIADOR, 0) PERMITE_APROVACAO_CRIADOR, :data_entrada DATA_ENTRADA",
         "  FROM KALDO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa"});
    // Goes from the freight letter to its CT-e and to the company that issued it.
    // NUMERO_CARTA_FRETE is the series and number of the CT-e put together: series 1 and number
    // 234 give 1234.
    Q_CartaFrete = consulta(
        *this, "Q_CartaFrete",
        {"/*PRG# 1754*/ SELECT C.ID_CTE CHAVE_CTE, C.NUMERO NUMERO_CTE, C.VALOR_TOTAL_SERVICO VALOR_CTE,",
         "       CF.ID_CTE_CARTA_FRETE CHAVE_CARTA_FRETE, TO_NUMBER(C.SERIE || C.NUMERO) NUMERO_CARTA_FRETE,",
         "       CF.VALOR_SUBCONTRATACAO VALOR_CARTA_FRETE, E.CODIGO_EMPRESA || ' - ' || E.RAZAO_SOCIAL EMPRESA_CTE",
         "  FROM KALDO_FIS.CTE_CARTA_FRETE CF",
         "  JOIN KALDO_FIS.CTE C ON C.ID_CTE = CF.ID_CTE",
         "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
         " WHERE CF.ID_CTE_CARTA_FRETE = :sequencial_carta_frete"});
    // The last condition leaves out a category that fixes neither freight type nor transport
    // modality. HabilitaTransporte relies on this: an empty result means the category decides
    // nothing about transport.
    Q_ModalidadeTransporte = consulta(
        *this, "Q_ModalidadeTransporte",
        {"/*PRG# 1754*/ SELECT C.TIPO_FRETE, C.ID_MODALIDADE_TRANSPORTE, M.CODIGO CODIGO_MODALIDADE",
         "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA C",
         "  LEFT JOIN KALDO_MAT.MODALIDADE_TRANSPORTE M ON M.ID_MODALIDADE_TRANSPORTE = C.ID_MODALIDADE_TRANSPORTE",
         " WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = :sequencial_categoria_entrada",
         "   AND (C.TIPO_FRETE IS NOT NULL OR C.ID_MODALIDADE_TRANSPORTE IS NOT NULL)"});
    // Finds the occurrence report linked to the invoice; FormShow keeps its group visible when
    // there is one, even if the category does not ask for it.
    Q_BO = consulta(*this, "Q_BO",
                    {"/*PRG# 1754*/ SELECT B.ID_BOLETIM_OCORRENCIA_DEV, B.SEQUENCIAL_PEDIDO",
                     "  FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV B JOIN KALDO_MAT.NOTA_ENTRADA N",
                     "    ON N.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV",
                     " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"});
    criaBoletim();
    criaComissao();
    criaOrdensGado();

    grd_OrdemCompra = grade(*this, "grd_OrdemCompra", GroupBox1, DS_Ordem_Compra_Entregue,
                            {{"NUMERO_ORDEM_COMPRA", "Ordem"}, {"ANO_ORDEM_COMPRA", "Ano"}, {"DATA_EMISSAO", "Emissão"}});
    // a few orders at a time: the header leaves the height to the items below
    grd_OrdemCompra->setAlign(ui::Align::None);
    grd_OrdemCompra->setHeight(64);

    // Lower tabs.
    pnBottom = create<ui::Panel>("pnBottom", this);
    pnBottom->setAlign(ui::Align::Bottom);
    PageControl1 = create<ui::PageControl>("PageControl1", this);
    PageControl1->setAlign(ui::Align::Client);
    TabSheetItens = create<ui::TabSheet>("TabSheetItens", PageControl1, "I&tens");
    TabSheetImpostos = create<ui::TabSheet>("TabSheetImpostos", PageControl1, "Imp&ostos");
    TabSheetFrete = create<ui::TabSheet>("TabSheetFrete", PageControl1, "Rateio de Frete");
    TabSheetFinanceiro = create<ui::TabSheet>("TabSheetFinanceiro", PageControl1, "Fin&anceiro");
    TabSheetHistoricoBem = create<ui::TabSheet>("TabSheetHistoricoBem", PageControl1, "Histórico do Bem");
    TabSheetInvoices = create<ui::TabSheet>("TabSheetInvoices", PageControl1, "Invoices");
    TabSheetDocumentos = create<ui::TabSheet>("TabSheetDocumentos", PageControl1, "Documentos Relacionados");
    TabSheetAnexos = create<ui::TabSheet>("TabSheetAnexos", PageControl1, "Anexos");
    TabSheetConferencia = create<ui::TabSheet>("TabSheetConferencia", PageControl1, "Conferência");

    GroupBox2 = create<ui::GroupBox>("GroupBox2", TabSheetItens, "Pesquisa");
    GroupBox2->setAlign(ui::Align::Top);
    edtPesquisaItem = create<ui::Edit>("edtPesquisaItem", GroupBox2);
    // the item buttons on the search's row, the grid below them takes the tab's height and width
    Panel7 = create<ui::Panel>("Panel7", GroupBox2);
    Panel7->setAlign(ui::Align::Right);
    b_add_item = create<ui::Button>("b_add_item", Panel7, "Adicionar");
    b_modifica_item = create<ui::Button>("b_modifica_item", Panel7, "Modificar");
    b_exclui_item = create<ui::Button>("b_exclui_item", Panel7, "Excluir");
    Panel7->setWidth(680);
    grd_ItensEntrada = grade(*this, "grd_ItensEntrada", TabSheetItens, DS_Item_Entrada,
                             {{"CODIGO_MATERIAL", "Material"},
                              {"NOME_MATERIAL", "Descrição"},
                              {"CODIGO_UNIDADE_MEDIDA", "Un."},
                              {"QUANTIDADE", "Quantidade"},
                              {"VALOR_UNITARIO", "Valor Unitário"},
                              {"VALOR_TOTAL", "Valor Total"}});

    Panel8 = create<ui::Panel>("Panel8", TabSheetImpostos);
    Panel8->setAlign(ui::Align::Top);
    create<ui::Label>("lb_Edit1", Panel8, "Natureza Operação");
    // The nature of operation for the invoice's tax lines. New lines take their nature from here,
    // the observation callback reads it when it is called, and reabreListas fills it from the
    // first line. It is free text, so its readers convert or trim it themselves.
    Edit1 = create<ui::ComboBox>("Edit1", Panel8);
    Label32 = create<ui::Label>("Label32", Panel8);
    b_gera_tributacao = create<ui::Button>("b_gera_tributacao", Panel8, "Processar");
    gbTributacao = create<ui::GroupBox>("gbTributacao", TabSheetImpostos, " ICMS/IPI/PIS/COFINS/ISS ");
    gbTributacao->setAlign(ui::Align::Client);
    // the tax lines' add and delete buttons; a tab change hides them (the grid's menu stays)
    Panel13 = create<ui::Panel>("Panel13", gbTributacao);
    Panel13->setAlign(ui::Align::Bottom);
    b_adiciona_tributacao = create<ui::Button>("b_adiciona_tributacao", Panel13, "Adicionar");
    b_exclui_tributacao = create<ui::Button>("b_exclui_tributacao", Panel13, "Excluir");
    grd_Tributacao = grade(*this, "grd_Tributacao", gbTributacao, DS_Grid_Tributacao,
                           {{"DESC_IMPOSTO", "Imposto"},
                            {"CODIGO_NATUREZA_OPERACAO", "Natureza"},
                            {"BASE_CALCULO", "Base Cálculo"},
                            {"ALIQUOTA", "Alíquota"},
                            {"IMPOSTO_CREDITADO", "Imposto Creditado"},
                            {"ORIGEM", "Origem"}});
    gbOutrosImpostos = create<ui::GroupBox>("gbOutrosImpostos", TabSheetImpostos, " Outros Impostos ");
    gbOutrosImpostos->setAlign(ui::Align::Bottom);
    Panel12 = create<ui::Panel>("Panel12", gbOutrosImpostos);
    Panel12->setAlign(ui::Align::Right);
    b_add_tributacao = create<ui::Button>("b_add_tributacao", Panel12, "Adicionar");
    b_modifica_tributacao = create<ui::Button>("b_modifica_tributacao", Panel12, "Modificar");
    b_del_tributacao = create<ui::Button>("b_del_tributacao", Panel12, "Excluir");
    grd_OutrosImpostos = grade(*this, "grd_OutrosImpostos", gbOutrosImpostos, DS_Outra_Tributacao,
                               {{"CODIGO_TIPO_IMPOSTO", "Imposto"},
                                {"BASE_CALCULO", "Base Cálculo"},
                                {"ALIQUOTA", "Alíquota"},
                                {"IMPOSTO_CREDITADO", "Valor"}});

    // The distribution beside the titles, each with the tab's whole height: one above the other
    // they left no row of either on a 768-line screen.
    GrCusto = create<ui::GroupBox>("GrCusto", TabSheetFinanceiro, "Distribuição Financeira");
    GrCusto->setAlign(ui::Align::Left);
    Panel16 = create<ui::Panel>("Panel16", GrCusto);
    criaDistribuicao();
    criaFrete();
    criaHistoricoBem();
    criaAnexos();
    criaInvoices();
    criaDocumentos();
    GrTitulo = create<ui::GroupBox>("GrTitulo", TabSheetFinanceiro, " Títulos a Pagar ");
    GrTitulo->setAlign(ui::Align::Client);
    pnTitulos = create<ui::Panel>("pnTitulos", GrTitulo);
    pnTitulos->setAlign(ui::Align::Right);
    pnTitulos->setWidth(110);   // a column of buttons beside the titles
    b_add_vencimento = create<ui::Button>("b_add_vencimento", pnTitulos, "Adicionar");
    b_modifica_vencimento = create<ui::Button>("b_modifica_vencimento", pnTitulos, "Modificar");
    b_exclui_vencimento = create<ui::Button>("b_exclui_vencimento", pnTitulos, "Excluir");
    grd_Titulo = grade(*this, "grd_Titulo", GrTitulo, DS_Titulo_Pagar,
                       {{"DATA_VENCIMENTO", "Vencimento"},
                        {"TITULO", "Título"},
                        {"CIFRA", "Moeda"},
                        {"MORA_DIARIA", "Mora Diária"},
                        {"MULTA", "Multa"},
                        {"VALOR_TITULO", "Valor"}});
    view_Titulo_Pagar = grd_Titulo->view();
    PopupMenu3 = create<ui::Menu>("PopupMenu3");
    Adiciona2 = PopupMenu3->addItem("Adiciona2", "Adiciona");
    Modifica2 = PopupMenu3->addItem("Modifica2", "Modifica");
    Exclui2 = PopupMenu3->addItem("Exclui2", "Exclui");
    grd_Titulo->setPopupMenu(PopupMenu3);
    criaCompensacao();

    criaConferencia();

    // Bottom: totals and remarks.
    Panel3 = create<ui::Panel>("Panel3", pnBottom);
    Panel3->setAlign(ui::Align::Top);
    DBEdit7 = campoRotulado(*this, "DBEdit7", Panel3, "Total Produtos", ds, "TOTAL_PRODUTOS");
    DBEdit6 = campoRotulado(*this, "DBEdit6", Panel3, "Frete", ds, "FRETE");
    DBEdit27 = campoRotulado(*this, "DBEdit27", Panel3, "Valor IPI", ds, "VALOR_IPI");
    DBEdit29 = campoRotulado(*this, "DBEdit29", Panel3, "Valor Serviço", ds, "VALOR_SERVICO");
    DBEdit8 = campoRotulado(*this, "DBEdit8", Panel3, "Descontos", ds, "DESCONTOS");
    DBEdit9 = campoRotulado(*this, "DBEdit9", Panel3, "Despesas Acessórias", ds, "DESPESAS_ACESSORIAS");
    DBEdit12 = campoRotulado(*this, "DBEdit12", Panel3, "Substituição ICMS", ds, "SUBSTITUICAO_ICMS");
    DBEdit10 = campoRotulado(*this, "DBEdit10", Panel3, "Valor Total", ds, "VALOR_TOTAL");
    // the invoice's weights, as its items give them (PesoNota), beside the remarks
    PnlPeso = create<ui::Panel>("PnlPeso", pnBottom);
    PnlPeso->setAlign(ui::Align::Left);
    PnlPeso->setWidth(230);
    DBEditPesoBruto = campoRotulado(*this, "DBEditPesoBruto", PnlPeso, "Peso Bruto", ds, "PESO_BRUTO");
    DBEditPesoLiquido = campoRotulado(*this, "DBEditPesoLiquido", PnlPeso, "Peso Líquido", ds, "PESO_LIQUIDO");
    Panel35 = create<ui::Panel>("Panel35", pnBottom);
    Panel35->setAlign(ui::Align::Client);
    // the caption beside the remarks, not above them: the items above keep the height
    create<ui::Label>("lb_DBMemo1", Panel35, " Observação ")->setAlign(ui::Align::Left);
    DBMemo1 = create<ui::DbMemo>("DBMemo1", Panel35);
    DBMemo1->setAlign(ui::Align::Client);
    DBMemo1->setDataSource(ds);
    DBMemo1->setDataField("OBSERVACOES");

    // Events.
    // closing or reopening ends as one transaction: a refusal leaves nothing of it behind
    b_conferir_nota->onClick = [this] { U_KALDO::detail::emTransacao([this] { b_conferir_notaClick(); }); };
    FecharNota1->onClick = [this] { U_KALDO::detail::emTransacao([this] { b_conferir_notaClick(); }); };
    b_EnviarAnalise->onClick = [this] { b_EnviarAnaliseClick(); };
    btnProtocolo->onClick = [this] { btnProtocoloClick(); };
    Protocolo1->onClick = [this] { btnProtocolo->click(); };
    ligaOrdens();
    b_add_vencimento->onClick = [this] { b_add_vencimentoClick(); };
    b_modifica_vencimento->onClick = [this] { b_modifica_vencimentoClick(); };
    // The double click and the popup items go through the button and test its enabled state first,
    // so that state is the one lock for every way into the action.
    grd_Titulo->onDblClick = [this] { if (b_modifica_vencimento->enabled()) b_modifica_vencimento->click(); };
    b_exclui_vencimento->onClick = [this] { b_exclui_vencimentoClick(); };
    Adiciona2->onClick = [this] { if (b_add_vencimento->enabled()) b_add_vencimento->click(); };
    Modifica2->onClick = [this] { if (b_modifica_vencimento->enabled()) b_modifica_vencimento->click(); };
    Exclui2->onClick = [this] { if (b_exclui_vencimento->enabled()) b_exclui_vencimento->click(); };
    b_add_item->onClick = [this] { b_add_itemClick(); };
    b_modifica_item->onClick = [this] { b_modifica_itemClick(); };
    grd_ItensEntrada->onDblClick = [this] { if (b_modifica_item->enabled()) b_modifica_item->click(); };
    b_exclui_item->onClick = [this] { b_exclui_itemClick(); };
    // The item query was created without SQL and gets it here, so this must run before
    // reabreListas first opens the query.
    ligaItens();
    b_gera_tributacao->onClick = [this] { b_gera_tributacaoClick(); };
    b_exclui_tributacao->onClick = [this] { b_exclui_tributacaoClick(); };
    b_adiciona_tributacao->onClick = [this] { b_adiciona_tributacaoClick(); };
    PopupMenu4 = create<ui::Menu>("PopupMenu4");
    MenuItem1 = PopupMenu4->addItem("MenuItem1", "Adiciona");
    MenuItem3 = PopupMenu4->addItem("MenuItem3", "Exclui");
    MenuItem1->onClick = [this] { b_adiciona_tributacao->click(); };
    MenuItem3->onClick = [this] { b_exclui_tributacao->click(); };
    grd_Tributacao->setPopupMenu(PopupMenu4);
    b_add_tributacao->onClick = [this] { b_add_tributacaoClick(); };
    b_modifica_tributacao->onClick = [this] { b_modifica_tributacaoClick(); };
    grd_OutrosImpostos->onDblClick = [this] { if (b_modifica_tributacao->enabled()) b_modifica_tributacao->click(); };
    b_del_tributacao->onClick = [this] { b_del_tributacaoClick(); };
    // The callback reads Edit1 and the company at the moment it is called, so the observation
    // follows the nature then chosen and not the one present when the window was built.
    F_Nota_Entrada_Detalhe_Tributacao_Novo = new TF_Nota_Entrada_Detalhe_Tributacao_Novo(
        this, DS_Grid_Tributacao, browser.Q_Nota_Entrada, [this](const Value& tipoTributacao, const Value& tipoImposto) {
            return Observacao_Imposto(Value(std::atof(Edit1->text().c_str())), tipoImposto, tipoTributacao,
                                      campo("CODIGO_EMPRESA"));
        });
    F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo =
        new TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo(this, DS_Outra_Tributacao, browser.Q_Nota_Entrada);
    // Kept as a function object so that the item buttons can test whether an item window is
    // available. It holds the browser by reference, since the item window also needs the browser's
    // configuration query.
    abreItem = [this, &browser](data::Query& q, bool novo) { AbreItemNotaEntrada(*this, browser.Q_ConfigKaldo, q, novo); };
    F_Consulta_Divergencia_Detalhe_Novo = new TF_Consulta_Divergencia_Detalhe_Novo(this);
    DBEdit5->onExit = [this] { DBEdit5Exit(); };
    b_empresa->onClick = [this] { b_empresaClick(); };
    b_categoria->onClick = [this] { b_categoriaClick(); };
    DBEdit5->onKeyDown = [this](int& key, ui::ShiftState s) { DBEdit5KeyDown(key, s); };
    DBEdit7->onEnter = [this] { DBEdit7Enter(); };
    DBEdit7->onExit = [this] { DBEdit7Exit(); };
    DBEdit8->onExit = [this] { DBEdit8Exit(); };
    DBEdit9->onExit = [this] { DBEdit9Exit(); };
    DBEdit6->onExit = [this] { DBEdit6Exit(); };
    DBEdit27->onExit = [this] { DBEdit27Exit(); };
    // The total is recalculated only while the invoice is being edited; leaving the field of an
    // invoice that is only looked at starts no calculation.
    DBEdit29->onExit = [this] { if (editando(nota())) Valor_Total(); };
    DBEdit12->onExit = [this] { if (editando(nota())) Valor_Total(); };
    DBEdit10->onEnter = [this] { DBEdit10Enter(); };
    DBEdit17->onExit = [this] { DBEdit17Exit(); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    Grava1->onClick = [this] { B_GravaClick(); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    Novo1->onClick = [this] { B_NovoClick(); };
    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
    // The writes joined to the save run first. If one of them throws, the web hook call after it
    // is not reached.
    OnCommit = [this](bool exclusao) {
        comAGravacao_.grava();
        EnviaWebHookReclassificacao(exclusao);
    };
    FirstTabField = DBEdit1;
    ligaGravacaoItens();
    ligaPesquisaEmitente();
    criaTitulos();
    criaProtocolo();
    criaImpostos();
    criaCabecalho();
    criaModelo();
    criaTributacao();
}

TF_Nota_Entrada_Detalhe_Novo::~TF_Nota_Entrada_Detalhe_Novo() {
    // Each slot is tested on its own, because a window created later may have taken one or both;
    // clearing them blindly would lose that window.
    if (F_Nota_Entrada_Detalhe_Novo == this) F_Nota_Entrada_Detalhe_Novo = nullptr;
    if (pagar::NotaEntradaAberta() == this) pagar::NotaEntradaAberta() = nullptr;
}

// A setting that is absent or null reads as 0, so every switch tested with == 1 is off until it is
// configured.
int TF_Nota_Entrada_Detalhe_Novo::configInt(const char* nome) {
    Value v = U_KALDO::ConfigValue(nome);
    return v.isNull() ? 0 : int(data::valueAsInteger(v));
}

// Gives a null Value both for a null column and for one the query does not have, so callers need
// no test for the column but cannot tell the two cases apart.
Value TF_Nota_Entrada_Detalhe_Novo::campo(const char* nome) const {
    data::Field* f = nota().findField(nome);
    return f ? f->value() : Value();
}

// A null becomes an empty string, which lets callers compare codes without a null test of their
// own.
std::string TF_Nota_Entrada_Detalhe_Novo::texto(const char* nome) const {
    Value v = campo(nome);
    return v.isNull() ? std::string() : data::valueAsString(v);
}

// The codes as this window uses them: F, C, R and O lock the areas, F enables the protocol, V
// enables the write-off of divergences, A and D open the contract fields, and D also makes closing
// ask for confirmation. SITUACAO_NOTA, read in FormShow, is a different column.
std::string TF_Nota_Entrada_Detalhe_Novo::situacao() const { return texto("SITUACAO"); }

// Does nothing when the invoice is already being edited, so it can be called ahead of any write to
// a field.
void TF_Nota_Entrada_Detalhe_Novo::editaNota() {
    if (!editando(nota())) nota().edit();
}

// Asks about a near duplicate before the base class saves. The test for an open transaction means
// that a save made inside one, as when the close button runs it, goes on without the question.
void TF_Nota_Entrada_Detalhe_Novo::Grava() {
    // a question waits for the clerk with no write of this save open
    if (MainTable && editando(*MainTable) && !data::Database::byName("Data_Base").inTransaction())
        browser_.ConfirmaQuaseDuplicada(*MainTable, true);
    TF_DetailGrid2::Grava();
}

// Saves and stays in edit. The first edit makes sure there is a record to post, and the second
// lets the clerk go on typing, since the window stays open. An exception from the save leaves
// before that second edit.
void TF_Nota_Entrada_Detalhe_Novo::gravaNota() {
    editaNota();
    Grava();
    editaNota();
}

// ---- Record window operations -------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::NovoRegistro(data::Query& registro) { TF_DetailGrid2::NovoRegistro(registro); }
void TF_Nota_Entrada_Detalhe_Novo::AlteraRegistro(data::Query& registro) { TF_DetailGrid2::AlteraRegistro(registro); }
void TF_Nota_Entrada_Detalhe_Novo::ExcluiRegistro(data::Query& registro) { TF_DetailGrid2::ExcluiRegistro(registro); }

// Opens the company and both dates for a new invoice. The colour has to be set together with the
// enabled state, because PreparaAlteracao greys the edit.
void TF_Nota_Entrada_Detalhe_Novo::LiberaEmpresaParaNovaNota() {
    DBEdit5->setEnabled(true);
    DBEdit5->setColor(ui::clWindow);
    b_empresa->setEnabled(true);
    DBDateEdit1->setEnabled(true);
    dbDataEmissao->setEnabled(true);
}

// An invoice being altered keeps its company and entry date. The issue date is not locked here,
// unlike the other two fields that LiberaEmpresaParaNovaNota opens.
void TF_Nota_Entrada_Detalhe_Novo::PreparaAlteracao() {
    DBEdit5->setEnabled(false);
    DBEdit5->setColor(ui::clMenu);
    b_empresa->setEnabled(false);
    DBDateEdit1->setEnabled(false);
    PageControl1->setActivePage(TabSheetItens);
}

// Locks only what the saved invoice already has: one saved without a category still lets the clerk
// choose it. It never unlocks anything.
void TF_Nota_Entrada_Detalhe_Novo::NotaGravada(bool temCategoria, bool temEmpresa) {
    if (temCategoria) {
        DBEdit28->setEnabled(false);
        b_categoria->setEnabled(false);
    }
    if (temEmpresa) {
        DBEdit5->setEnabled(false);
        b_empresa->setEnabled(false);
    }
}

// Without a category the answer is false and no query runs. A category that is not found or has no
// value in the column also gives false.
bool TF_Nota_Entrada_Detalhe_Novo::validar_emissao_compra() const {
    Value categoria = campo("SEQUENCIAL_CATEGORIA_ENTRADA");
    if (categoria.isNull()) return false;
    Value v = U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT NVL(VALIDAR_EMISSAO_ORDEM_COMPRA, 0)",
                                      "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA",
                                      " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :c"},
                                     {{"c", categoria}});
    return !v.isNull() && data::valueAsInteger(v) == 1;
}

// The state is read from the button's caption, so the text "&Fechar Nota", with its ampersand,
// must stay the same here, in the constructor, in ativaDesativaTela and in FormShow. Changing it
// in one place would make an invoice being closed look like one being reopened.
bool TF_Nota_Entrada_Detalhe_Novo::Reabrindo() const { return b_conferir_nota->caption() != "&Fechar Nota"; }
// Answers with the column the edit is bound to at that moment, so callers follow the binding if it
// changes.
std::string TF_Nota_Entrada_Detalhe_Novo::CampoEmitente() const { return DBEdit1->dataField(); }
bool TF_Nota_Entrada_Detalhe_Novo::ChaveAcessoHabilitada() const { return DBEdit_ChaveAcessoNFe->enabled(); }
// The focus methods pass silently over a control that cannot take the focus, so callers need not
// know which areas are locked.
void TF_Nota_Entrada_Detalhe_Novo::FocaEmitente() { if (DBEdit1->canFocus()) DBEdit1->setFocus(); }
void TF_Nota_Entrada_Detalhe_Novo::FocaChaveAcesso() {
    if (DBEdit_ChaveAcessoNFe->canFocus()) DBEdit_ChaveAcessoNFe->setFocus();
}
void TF_Nota_Entrada_Detalhe_Novo::FocaSerie() { if (DBEdit3->canFocus()) DBEdit3->setFocus(); }
void TF_Nota_Entrada_Detalhe_Novo::FocaModeloDocumento() {
    PageControl1->setActivePage(TabSheetItens);
    if (DBEdtModeloDocumento->canFocus()) DBEdtModeloDocumento->setFocus();
}

// ---- Show ---------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::reabreListas() {
    // The key is read once and given to every list, so each query named here must have the
    // parameter SEQUENCIAL_NOTA_ENTRADA. For a new invoice without a key the comparison with null
    // finds nothing and the lists open empty.
    Value chave = campo("SEQUENCIAL_NOTA_ENTRADA");
    for (data::Query* q :
         {Q_Item_Entrada, Q_Titulo_Pagar, Q_Ordem_Compra_Entregue, Q_DistribuicaoCusto, Q_Compra, Q_BO, Q_Frete_Nota,
          Q_HistoricoEquip, Q_NotaEntradaAnexos, Q_NotaEntradaInvoice, q_DocumentosRelacionados}) {
        q->close();
        q->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chave);
        q->open();
    }
    // both tax grids; the selector starts on the first line's nature
    reabreGridTributacao();
    reabreOutraTributacao();
    // With no tax lines the selector keeps the text it had, so a nature already typed survives the
    // reload.
    if (!Q_Grid_Tributacao->isEmpty())
        Edit1->setText(Q_Grid_Tributacao->fieldByName("CODIGO_NATUREZA_OPERACAO").asString());
    ReabreTotalCusto();
}

// Also with an empty selector the grids are reloaded: "Processar" regenerates the lines.
void TF_Nota_Entrada_Detalhe_Novo::CarregaTributacaoNota() {
    // no nature chosen yet: the tab loads its lines when it is entered
    std::string cfop = rtl::trim(Edit1->text());
    if (cfop.empty()) return;
    reabreGridTributacao();
    reabreOutraTributacao();
    // The text is known not to be empty at this point, so it is the "0" that turns the button off:
    // it stands for no nature.
    b_gera_tributacao->setEnabled(!cfop.empty() && cfop != "0");
    if (!Q_Grid_Tributacao->isEmpty()) {
        Q_Grid_Tributacao->first();
        // The nature of the first stored line replaces what was in the selector, and the exit is
        // then run by hand so that its checks and captions follow the new text.
        Edit1->setText(Q_Grid_Tributacao->fieldByName("CODIGO_NATUREZA_OPERACAO").asString());
        Edit1Exit();
    }
    if (!rtl::trim(Edit1->text()).empty()) Edit1Exit();
}

// The entry category's flags the window follows.
void TF_Nota_Entrada_Detalhe_Novo::leCategoria() {
    // The defaults differ on purpose of use: a null purchase-order flag counts as 1, so an order
    // is required, while the other flags given a default count as 0. The same values are set below
    // when there is no category.
    auto q = U_KALDO::detail::abre(
        {"/*PRG# 1754*/ SELECT NVL(OBRIGATORIO_ORDEM_COMPRA, 1) OBRIGATORIO_ORDEM_COMPRA,",
         "       NVL(CONTRATO_DESPESA, 0) CONTRATO_DESPESA, NVL(SOLICITAR_BOLETIM_OCORRENCIA, 0) SOLICITAR_BOLETIM_OCORRENCIA,",
         "       NVL(CREDITO_ICMS_ATIVO_PERMANENTE, 0) CREDITO_ICMS_ATIVO_PERMANENTE,",
         "       NVL(PORTARIA_CAT108_2013, 0) PORTARIA_CAT108_2013, NVL(IMPORTACAO, 0) IMPORTACAO,",
         "       NVL(OBRIGATORIO_TITULO_PAGAR, 0) OBRIGATORIO_TITULO_PAGAR, NVL(UTILIZA_INVOICE, 0) UTILIZA_INVOICE,",
         "       NVL(INFORMAR_EQUIPAMENTO_ITEM, 0) INFORMAR_EQUIPAMENTO_ITEM,",
         "       NVL(INFORMAR_QTDE_AUX_MOV_ESTOQUE, 0) INFORMAR_QTDE_AUX_MOV_ESTOQUE,",
         "       ESTOQUE, UTILIZA_QUANTIDADE_CAIXA, REALIZAR_APONTAMENTO_RET_REM, FRETE",
         "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :c"},
        {{"c", campo("SEQUENCIAL_CATEGORIA_ENTRADA")}});
    // the auxiliary stock quantity only with the billing method M
    bool metodoM = data::valueAsString(U_KALDO::ConfigValue("CALCULO_FATURAMENTO")) == "METODO_M";
    // Both conditions are needed: a category with the flag at 1 still gives 0 when the billing
    // setting is not METODO_M.
    vInformarQtdeAuxMovEstoque = !q->isEmpty() && metodoM ? int(q->fieldByName("INFORMAR_QTDE_AUX_MOV_ESTOQUE").asInteger()) : 0;
    // Without a category the window takes the strict side for purchase orders and switches the
    // special treatments off, along with the two tabs that only some categories use.
    if (q->isEmpty()) {
        obriga_ordem_compra = 1;
        contrato_despesa_ = solicita_boletim_ocorrencia = v_credito_icms_ativo_permanente = 0;
        FsolicitarBoletimOcorrencia = 0;
        vObrigatorioTituloPagar = 0;
        v_nf_importacao_cat108 = false;
        TabSheetInvoices->setTabVisible(false);
        TabSheetHistoricoBem->setTabVisible(false);
        return;
    }
    // the item list's switches
    Estoque = int(q->fieldByName("ESTOQUE").asInteger());
    utilizaQuantidadeCaixa = int(q->fieldByName("UTILIZA_QUANTIDADE_CAIXA").asInteger());
    vRealizaApontamentoRetornoNotaRemessa = int(q->fieldByName("REALIZAR_APONTAMENTO_RET_REM").asInteger());
    vNF_Frete = int(q->fieldByName("FRETE").asInteger());
    TabSheetInvoices->setTabVisible(q->fieldByName("UTILIZA_INVOICE").asInteger() == 1);
    TabSheetHistoricoBem->setTabVisible(q->fieldByName("INFORMAR_EQUIPAMENTO_ITEM").asInteger() == 1);
    obriga_ordem_compra = int(q->fieldByName("OBRIGATORIO_ORDEM_COMPRA").asInteger());
    contrato_despesa_ = int(q->fieldByName("CONTRATO_DESPESA").asInteger());
    solicita_boletim_ocorrencia = int(q->fieldByName("SOLICITAR_BOLETIM_OCORRENCIA").asInteger());
    // the date locks of a linked report hold for an invoice opened again, too
    FsolicitarBoletimOcorrencia = solicita_boletim_ocorrencia;
    v_credito_icms_ativo_permanente = int(q->fieldByName("CREDITO_ICMS_ATIVO_PERMANENTE").asInteger());
    vObrigatorioTituloPagar = int(q->fieldByName("OBRIGATORIO_TITULO_PAGAR").asInteger());
    // Takes both flags: an import category without the CAT108 flag, or the flag on a category that
    // is not import, gives false.
    v_nf_importacao_cat108 =
        q->fieldByName("IMPORTACAO").asInteger() == 1 && q->fieldByName("PORTARIA_CAT108_2013").asInteger() == 1;
}

// The three buttons and their popup items change together, so the menu does not offer what the
// button refuses. This is the blunt switch; rules that spare one of them, as for a locked invoice,
// are applied after calling it.
void TF_Nota_Entrada_Detalhe_Novo::botoesTitulo(bool habilita) {
    b_add_vencimento->setEnabled(habilita);
    b_modifica_vencimento->setEnabled(habilita);
    b_exclui_vencimento->setEnabled(habilita);
    Adiciona2->enabled = habilita;
    Modifica2->enabled = habilita;
    Exclui2->enabled = habilita;
}

// Prepares the window for the invoice the browser stands on. It runs at every show, so what an
// earlier invoice left behind has to be set again. The order is part of the rules: lists and
// category first, then the general rights, then the exceptions for returns and for invoices under
// analysis. As later steps override earlier ones, moving a block can reopen an area that should
// stay locked.
void TF_Nota_Entrada_Detalhe_Novo::FormShow() {
    setWindowState(ui::WindowState::Maximized);
    // Held at false while this method fills the window and set to true as its last step, so code
    // that tests it can tell the preparation from what the clerk types.
    V_Carrega_CPF_CNPJ = false;
    v_credito_icms_ativo_permanente = 0;
    Tipo_Operacao = "N";
    EnviaWebHooks = "N";
    PageControl2->setHeight(95);
    PageControl2->setRetainsPlace(false);
    TF_DetailGrid2::FormShow();
    // the lock of an invoice under analysis shown before goes with it
    if (travadaParaAnalise_) HabilitaEdicaoCabecalho(true);
    // The parameters belong to the invoice's company, so they are read again at each show.
    Q_Parametros->close();
    Q_Parametros->paramByName("codigo_empresa").setValue(campo("CODIGO_EMPRESA"));
    Q_Parametros->open();
    // Must come before mostraDocumentos and before the occurrence group is set, because both look
    // at whether these lists are empty.
    reabreListas();
    mostraDocumentos();

    // the tax lines' nature named as its exit names it; a refusal there was told in its box and
    // the window goes on being prepared
    if (!rtl::trim(Edit1->text()).empty() && nota().state() == data::DatasetState::Edit && Edit1->canFocus()) {
        try {
            Edit1Exit();
        } catch (const rtl::Abort&) {
        }
    } else {
        Label32->setCaption("");
    }
    PageControl1->setActivePage(TabSheetItens);
    bool complemento = configInt("VISUALIZA_NUMERO_COMPLEMENTO") == 1;
    DBEdit30->setVisible(complemento);
    // The document and complement edits swap places. With the setting at 1 the document stands at
    // 240 and the complement at 316, and the tab order follows as 3 and 4; otherwise the document
    // is hidden and the complement moves to 240. The "a" between them shows only when both edits
    // do.
    if (configInt("DOCUMENTO_NOTA_ENTRADA") == 1) {
        DBEdit25->setVisible(true);
        DBEdit25->setLeft(240);
        DBEdit25->setTabOrder(3);
        DBEdit30->setLeft(316);
        DBEdit30->setTabOrder(4);
        Label_a->setVisible(DBEdit30->visible());
    } else {
        DBEdit25->setVisible(false);
        Label_a->setVisible(false);
        DBEdit30->setLeft(240);
        DBEdit30->setTabOrder(3);
        DBEdit25->setLeft(316);
        DBEdit25->setTabOrder(4);
    }
    tbsContabil->setTabVisible(configInt("UTILIZA_OBJETO_CUSTO_ENTRADA") == 1);
    plano_contas_unificado_ = configInt("PLANO_CONTAS_UNIFICADO");
    // Must follow the line above, since it chooses captions and columns by
    // plano_contas_unificado_.
    mostraPlanoContas();
    GERAR_ITEM_ENTRADA = configInt("GERAR_ITEM_ENTRADA");
    v_larguracoluna = 193;

    leCategoria();
    // Depends on the category just read: with the ICMS credit on permanent assets at 1 the titles
    // are not typed by hand.
    botoesTitulo(v_credito_icms_ativo_permanente == 0);
    for (ui::Control* c : std::initializer_list<ui::Control*>{grd_Titulo, GroupBox1, b_add_item, b_exclui_item})
        c->setEnabled(true);

    // Category and currency can be chosen only while the invoice is being inserted; the colour
    // shows the clerk the same thing as the enabled state.
    bool inserindo = nota().state() == data::DatasetState::Insert;
    for (ui::Control* c : std::initializer_list<ui::Control*>{DBEdit28, b_categoria, DBEdit31, b_moeda}) {
        c->setEnabled(inserindo);
        c->setColor(inserindo ? ui::clWindow : ui::clMenu);
    }
    // an existing invoice starts on its number, else on the items; a new one on its supplier
    if (!inserindo) {
        if (DBEdit4->canFocus()) DBEdit4->setFocus();
        else if (PageControl1->canFocus()) PageControl1->setFocus();
    }

    std::string sit = situacao();
    // The status decides the actions at first: V allows writing off divergences, F allows the
    // protocol, and C and R allow neither closing nor reopening. Reopening divergences starts
    // disabled, and verificaWorkflow, near the end, is the step that may offer it.
    b_baixar->setEnabled(sit == "V");
    b_reabrir->setEnabled(false);
    BaixarDivergncias1->enabled = sit == "V";
    ReabrirDivergncias1->enabled = false;
    b_conferir_nota->setEnabled(sit != "C" && sit != "R");
    btnProtocolo->setEnabled(sit == "F");
    Protocolo1->enabled = sit == "F";
    // Remembered so that B_GravaClick can tell whether the number was changed and write the audit
    // line.
    if (nota().state() == data::DatasetState::Edit) numero_antigo = campo("NOTA_ENTRADA");

    // the cost distribution from the day the system starts keeping it
    Value inicioCusto = U_KALDO::ConfigValue("DATA_SISTEMA_CUSTO_NE");
    // A new invoice is judged by the setting alone: if a start date is configured, the
    // distribution shows and the title buttons are held back while the grid itself stays enabled.
    if (inserindo) {
        GrCusto->setVisible(!inicioCusto.isNull());
        if (!inicioCusto.isNull()) {
            grd_Titulo->setEnabled(true);
            botoesTitulo(false);
        }
    } else {
        Value entrada = campo("DATA_ENTRADA");
        // The dates are compared as numbers and the first day counts: with a start of 45000, an
        // invoice entered on 45000 shows the distribution and one entered on 44999 does not.
        // Without a start date or an entry date it stays hidden.
        GrCusto->setVisible(!inicioCusto.isNull() && !entrada.isNull() &&
                            data::valueAsFloat(inicioCusto) <= data::valueAsFloat(entrada));
    }
    // An invoice that already has a report keeps the group visible even when its category does not
    // ask for one.
    GroupBox6->setVisible(solicita_boletim_ocorrencia == 1 || !Q_BO->isEmpty());
    configuraBoletim();
    configuraComissao();
    configuraOrdensGado();
    // The requester is asked for only with the workflow in use and when neither a purchase order
    // nor an expense contract is called for. B_GravaClick tests this visibility to decide whether
    // the field is compulsory.
    panel_Solicitante->setVisible(utiliza_workflow == 1 && obriga_ordem_compra == 0 && contrato_despesa_ == 0);

    // Both halves of each pair start from the stored amount, so a difference between them later
    // means that the amount changed in this window.
    old_despesas_acessorias = new_despesas_acessorias = data::valueAsFloat(campo("DESPESAS_ACESSORIAS"));
    old_total_produtos = new_total_produtos = data::valueAsFloat(campo("TOTAL_PRODUTOS"));
    old_descontos = new_descontos = data::valueAsFloat(campo("DESCONTOS"));

    mostraPaisEmpresa();

    Value carta = campo("SEQUENCIAL_CARTA_FRETE");
    Q_CartaFrete->close();
    // The group's visibility follows the key on the invoice and not the result of the query, and
    // the captions are filled only when the freight letter is found.
    gbCartaFrete->setVisible(!carta.isNull());
    if (!carta.isNull()) {
        Q_CartaFrete->paramByName("sequencial_carta_frete").setValue(carta);
        Q_CartaFrete->open();
        if (!Q_CartaFrete->isEmpty()) {
            lbNumeroCTe->setCaption("CT-e: " + Q_CartaFrete->fieldByName("NUMERO_CTE").asString());
            lbValorCTe->setCaption("Valor: " + rtl::formatFloat("#,##0.00", Q_CartaFrete->fieldByName("VALOR_CTE").asFloat()));
            lbNumeroCartaFrete->setCaption("Carta Frete: " + Q_CartaFrete->fieldByName("NUMERO_CARTA_FRETE").asString());
            lbValorCartaFrete->setCaption(
                "Valor: " + rtl::formatFloat("#,##0.00", Q_CartaFrete->fieldByName("VALOR_CARTA_FRETE").asFloat()));
            lbEmpresaCTe->setCaption(Q_CartaFrete->fieldByName("EMPRESA_CTE").asString());
        }
    }

    // every invoice opens with the transport tab, as the window first did: the category of the
    // invoice shown before had hidden it for the next ones too (a CT-e's among them)
    tbsTransporte->setTabVisible(true);
    // the transport tab as the category leaves it, before the editable areas are set
    v_codigo_modelo_documento_old = campo("CODIGO_MODELO_DOCUMENTO");
    // The category and model must be recorded before HabilitaTransporte runs. It compares the
    // invoice with them, so merely opening an invoice finds no change and leaves its stored
    // freight type and modality as they are.
    v_sequencial_categoria_entrada_old = campo("SEQUENCIAL_CATEGORIA_ENTRADA");
    HabilitaTransporte();
    // what is left to distribute holds the titles back; a locked invoice's buttons follow below
    botoesTituloPelaDistribuicao();
    configurarCampoDesconto("N", 0, 0);   // the items' discounts hold the invoice's
    // Everything outside these four statuses can be edited, a null status included. This call
    // comes after the title buttons were set by the distribution, because a lock has to override
    // what is left to distribute.
    ativaDesativaTela(!em(sit, {"F", "C", "R", "O"}));
    // a return's titles are shown, never typed; nor its items and orders
    if (texto("ORIGEM") == "R") {
        // These exceptions have to follow ativaDesativaTela, which has just enabled the areas and
        // connected the order buttons. The handlers of the ordinary orders are disconnected here,
        // while those of the animal orders still follow their group.
        botoesTitulo(false);
        grd_Titulo->setEnabled(true);
        for (ui::Control* c : std::initializer_list<ui::Control*>{GroupBox1, b_add_item, b_exclui_item})
            c->setEnabled(false);
        ligaBotoesOrdens(false, GroupBoxOCAnimais->enabled());
    }
    // Clears the outcome of a query about the invoice shown before, so that neither its result nor
    // its key is taken for this one's.
    ErroChaveAcessoSefaz_ = "N";
    v_ChaveAcessoNfe.clear();
    sincronizouSefaz = 0;
    SBResultadoSefazOk->setVisible(false);
    SBResultadoSefazErro->setVisible(false);
    SBConsultaSEFAZ->setEnabled(false);
    SBSinconizaSEFAZ->setEnabled(false);
    auxT = inserindo ? 0 : 1;
    ExibeConsultaSefaz();
    ExibeAbaEnergia();
    // The upper block is shown if at least one of its tabs is, so this has to wait until the
    // transport, accounting and energy tabs have been decided.
    exibePageControlInferior();
    // the block the window opens with keeps its place when what the clerk types (a category, a
    // model) hides it: the tabs below do not jump; a window that opens without it has none
    PageControl2->setRetainsPlace(PageControl2->visible());
    Q_EspecieSerie->close();   // the series edit formats with this model
    Q_EspecieSerie->open();
    if (browser_.encontrouDivergencia) PageControl1->setActivePage(TabSheetConferencia);
    if (texto("SITUACAO_NOTA") == "O") {
        // Here the analysis lock has the last word over the rights given above. With a SITUACAO
        // other than 'O', ativaDesativaTela(false) writes the reopening caption, so the captions
        // are put back to closing afterwards; Reabrindo() reads them.
        ativaDesativaTela(false);
        HabilitaEdicaoCabecalho(false);
        b_conferir_nota->setCaption("&Fechar Nota");
        FecharNota1->setCaption("Fechar Nota");
        b_EnviarAnalise->setCaption("Desfazer Envio");
    } else {
        b_EnviarAnalise->setCaption("Enviar para Análise");
    }
    RetornaRessarcimentoAutomatico(V_Ressarcimento_Automatico);
    botaoExcluiCusto();
    botoesAnexo();
    mostraSituacao();
    ExibeCamposTransparentes();   // and the issuer's rural property
    verificaWorkflow();
    mostraContratoImportacao();
    mostraContrato();
    ConfiguraCompensacao();
    V_Carrega_CPF_CNPJ = true;
}

void TF_Nota_Entrada_Detalhe_Novo::mostraSituacao() {
    lbDescricaoSituacao->setCaption(texto("DESCRICAO_SITUACAO") + "   " + texto("SEQUENCIAL_NOTA_ENTRADA"));
}

// The related documents fix their type; the apportionment column shows for a manual split.
void TF_Nota_Entrada_Detalhe_Novo::mostraDocumentos() {
    // Once documents are related, neither their type nor the manual split can change, since the
    // existing relations were made under them. With none related, the manual split is offered only
    // for the type 'NE'.
    if (!q_DocumentosRelacionados->isEmpty()) {
        dbcomboTipo->setEnabled(false);
        checkRateioManual->setEnabled(false);
    } else {
        bool ne = texto("TIPO_DOCUMENTOS_RELACIONADOS") == "NE";
        checkRateioManual->setVisible(ne);
        checkRateioManual->setEnabled(ne);
    }
    // Any value other than 0 in RATEIO_MANUAL shows the column, whatever the state of the check
    // box above.
    grdDocumentos->view()->columnByFieldName("VALOR_RATEIO")->visible = data::valueAsFloat(campo("RATEIO_MANUAL")) != 0;
    TabSheetDocumentos->setEnabled(!em(situacao(), {"F", "C"}));
}

// With the unified chart the budget item is an accounting account.
void TF_Nota_Entrada_Detalhe_Novo::mostraPlanoContas() {
    bool unificado = plano_contas_unificado_ == 1;
    // The panel above the distribution appears only with the unified chart and while the items tab
    // is hidden, so a change in that tab's visibility calls for this method again.
    pnDistribuicaoFinanceiraTopo->setVisible(unificado && !TabSheetItens->tabVisible());
    const char* rotulo = unificado ? "Conta Contábil" : "Empenho";
    // The label is looked up by its component name, because the window keeps no pointer to it. If
    // it is not found, only the renaming is left out.
    if (auto* l = dynamic_cast<ui::Label*>(findComponent("lb_DBEdit23"))) l->setCaption(rotulo);
    ui::GridView* v = grd_Custo->view();
    v->columnByFieldName("DESCRICAO_EMPENHO")->setCaption(rotulo);
    for (const char* c : {"CONTA", "DESCRICAO_CONTA_CONTABIL"}) v->columnByFieldName(c)->visible = !unificado;
    // Only an invoice opened for alteration already has an account to check; an empty one is
    // passed as 0.
    if (unificado && nota().state() == data::DatasetState::Edit) {
        Value empenho = campo("CODIGO_EMPENHO");
        verifica_conta_contabil(empenho.isNull() ? 0.0 : data::valueAsFloat(empenho));
    }
}

void TF_Nota_Entrada_Detalhe_Novo::mostraPaisEmpresa() {
    // The same country code that makes Q_Grid_Tributacao name tax type 1 'IVA', so the caption and
    // the lines agree. The two places must change together.
    bool paraguai =
        data::valueAsInteger(browser_.Q_ConfigKaldo->fieldByName("CODIGO_PAIS_EMPRESA").value()) == 5860;
    gbTributacao->setCaption(paraguai ? "IVA" : " ICMS/IPI/PIS/COFINS/ISS ");
    // an invoice of an entity is numbered freely
    if (texto("TIPO_ENTIDADE") == "E") {
        data::Field& numero = nota().fieldByName("NOTA_ENTRADA");
        numero.setDisplayFormat("");
        numero.setEditMask("");
    }
}

// The supplier document import books an expense-contract invoice on the instalment it names.
void TF_Nota_Entrada_Detalhe_Novo::mostraContratoImportacao() {
    // Both conditions are needed: the import has to be the one saving, and the category has to be
    // of the expense-contract kind. An invoice opened by the clerk passes here untouched.
    if (!ImportacaoGravando || contrato_despesa_ != 1) return;
    editaNota();
    nota().fieldByName("NUMERO_TITULO").setString(browser_.v_numero_titulo);
    // Setting the field by code does not make the edit lose the focus, so its exit is run by hand
    // to do what follows from a typed instalment.
    edtParcelaExit();
}

void TF_Nota_Entrada_Detalhe_Novo::ligaBotoesOrdens(bool ordens, bool animais) {
    // An empty handler makes the click do nothing even if the button itself is enabled. The
    // buttons are connected anew at each call, so the two arguments must state the whole situation
    // and not only what changed.
    b_add_ordem->onClick = ordens ? ui::Notify([this] { b_add_ordemClick(); }) : ui::Notify();
    b_exclui_ordem->onClick = ordens ? ui::Notify([this] { b_exclui_ordemClick(); }) : ui::Notify();
    btnAdicionaOc->onClick = animais ? ui::Notify([this] { btnAdicionaOcClick(); }) : ui::Notify();
    btnExcluiOc->onClick = animais ? ui::Notify([this] { btnExcluiOcClick(); }) : ui::Notify();
}

// ---- Editable areas -------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::ativaDesativaTela(bool status) {
    // Applies the rights of the whole window in layers. First status opens or locks the areas in
    // bulk, then the status code, the origin of the tax line and the import flag take back or
    // return single controls. Since HabilitaControles works on whole containers, an exception
    // placed before it would be overwritten.
    std::string sit = situacao();
    // An open invoice offers closing and a locked one reopening, except status 'O', which is
    // locked but was never closed and so still offers closing. The menu text goes without the
    // ampersand that the button uses for its shortcut.
    bool fechar = status || sit == "O";
    b_conferir_nota->setCaption(fechar ? "&Fechar Nota" : "&Reabrir Nota");
    FecharNota1->setCaption(fechar ? "Fechar Nota" : "Reabrir Nota");
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             Panel1, Panel7, GroupBox2, grd_ItensEntrada, Panel8, grd_Tributacao, Panel13, grd_OutrosImpostos, Panel12,
             grd_Frete, Panel5, pnDistribuicaoFinanceiraTopo, Panel16, grd_Custo, grd_Titulo, tbsTituloReceber, Panel35,
             Panel3})
        U_KALDO::HabilitaControles(*c, status);   // of pgcTitulos only the receivables: the titles' buttons have their rules
    for (ui::Control* c : std::initializer_list<ui::Control*>{b_del_tributacao, b_modifica_tributacao, b_add_tributacao})
        c->setEnabled(status);
    Edit1->setEnabled(status);
    // Even in an unlocked invoice this category keeps the titles out of the clerk's hands. It
    // takes back what the bulk step may have given.
    if (status && v_credito_icms_ativo_permanente == 1) botoesTitulo(false);
    for (ui::Control* c : std::initializer_list<ui::Control*>{TabSheetConferencia, TabSheetHistoricoBem, TabSheetInvoices,
                                                              Panel26})
        U_KALDO::HabilitaControles(*c, status);
    // These three areas are left as they stand for a closed invoice. For the others the documents
    // tab follows PermiteDigitacaoManual() and not status, so it can be open or shut independently
    // of the rest.
    if (sit != "F") {
        TabSheetDocumentos->setEnabled(PermiteDigitacaoManual());
        pnTopoEsquerdo->setEnabled(status);
        U_KALDO::HabilitaControles(*Panel22, status);
    }
    // reopening divergences is offered by the workflow state (verificaWorkflow)
    b_reabrir->setEnabled(false);
    ReabrirDivergncias1->enabled = false;
    if (!status) {
        // a locked invoice's items, costs and titles are only looked at
        botoesTitulo(false);
        b_modifica_item->setEnabled(true);
        b_ModificaCusto->setEnabled(true);
        b_modifica_vencimento->setEnabled(v_credito_icms_ativo_permanente == 0);
        Modifica2->enabled = v_credito_icms_ativo_permanente == 0;
    }
    b_baixar->setEnabled(sit == "V" && !b_reabrir->enabled());
    BaixarDivergncias1->enabled = sit == "V";
    btnProtocolo->setEnabled(sit == "F");
    Protocolo1->enabled = sit == "F";
    // The contract fields depend on the status code alone, not on the argument: only A and D let a
    // contract or an instalment be chosen.
    for (ui::Control* c : std::initializer_list<ui::Control*>{edtContrato, btnContrato, edtParcela, btnParcela,
                                                              edtDataVencimento})
        c->setEnabled(sit == "A" || sit == "D");
    // Looks at the tax line the list stands on. A line of origin 'A', which includes a null origin
    // because of the query's NVL, cannot be changed or deleted. Deleting also needs the right
    // given above, hence the && with the present state.
    if (!Q_Outra_Tributacao->isEmpty()) {
        bool manual = Q_Outra_Tributacao->fieldByName("ORIGEM").asString() != "A";
        b_modifica_tributacao->setEnabled(manual);
        b_del_tributacao->setEnabled(b_del_tributacao->enabled() && manual);
    }
    bool importada = data::valueAsInteger(campo("IMPORTADA")) == 1;
    // The import flag does not count while the record is still being inserted; only a stored
    // imported invoice takes the stricter branch.
    if (!importada || nota().state() == data::DatasetState::Insert) {
        if (sit == "A" || sit == "D") b_add_ordem->setEnabled(true);
    } else {
        // what came with the supplier's document stays as it came
        for (ui::Control* c : std::initializer_list<ui::Control*>{pnPropriedadeRural, PnlTransporte, tbsContabil,
                                                                  tbsEnergia, pnComissaoVenda, PnlPeso, PnRecepcao})
            U_KALDO::HabilitaControles(*c, false);
        b_add_item->setEnabled(false);
        // The IPI amount is the exception in an imported invoice: it can be typed until one of
        // these statuses locks it. Both properties are set, because an enabled edit that is
        // read-only still refuses typing.
        if (!em(sit, {"C", "F", "O", "R"})) {
            DBEdit27->setEnabled(true);
            DBEdit27->setReadOnly(false);
        }
        b_add_ordem->setEnabled(false);
        GroupBoxOCAnimais->setEnabled(true);
    }
    // Read after the import branch, which may have just enabled the animal orders' group; taken
    // earlier, the buttons and their handlers would follow the old state.
    btnAdicionaOc->setEnabled(GroupBoxOCAnimais->enabled());
    btnExcluiOc->setEnabled(GroupBoxOCAnimais->enabled());
    // the order buttons answer only while their group is enabled
    ligaBotoesOrdens(GroupBox1->enabled(), GroupBoxOCAnimais->enabled());
    // The financial rule can be chosen only while ExisteBoletimPedidoCartao finds nothing for this
    // invoice.
    if (GRB_RegraFinanceira->visible()) cxDB_RegraFinanceira->setEnabled(!ExisteBoletimPedidoCartao(chaveNota()));
}

void TF_Nota_Entrada_Detalhe_Novo::HabilitaTransporte() {
    // Decides how much of the transport data the clerk may type and copies the category's choices
    // into the invoice. A hidden tab ends it at once, with nothing locked or written. For the
    // freight models everything is locked first, and then the parts left open by the category are
    // given back.
    if (!tbsTransporte->tabVisible()) return;
    const std::initializer_list<ui::Control*> rotulos = {lbModalidadeFrete, lbModalidadeTransporte, lbTransportadora,
                                                        lbPlaca, lbCidadeOrigem, lbCidadeDestino, lbVolumes};
    const std::initializer_list<ui::Control*> botoes = {b_modalidade, b_transportadora, btnCidadeOrigem,
                                                       btnCidadeDestino};
    const std::initializer_list<ui::Control*> edits = {DBEdit17, DBEdit13, DBEdtPlaca, DBEdtUFPlaca,
                                                      DBEdit19, DBEdit22, DBEdtQtdeVolumes,
                                                      DBEdtEspecieVolumes, cbModalidadeFrete};
    // Freeing enables every control inside the panels, while locking disables only the panels and
    // captions, which is enough because a control inside a disabled panel does not respond. The
    // edits just change colour, so the colour must always be set together with the panels to tell
    // the truth.
    auto trava = [&](bool livre) {
        if (livre) U_KALDO::HabilitaControles(*PnlTransporte, true);
        for (ui::Control* c : {static_cast<ui::Control*>(PnlTransporte), static_cast<ui::Control*>(Panel4),
                               static_cast<ui::Control*>(pnlModalidadeFrete),
                               static_cast<ui::Control*>(pnlModalidadeTransporte)})
            c->setEnabled(livre);
        for (ui::Control* c : rotulos) c->setEnabled(livre);
        for (ui::Control* c : botoes) c->setEnabled(livre);
        for (ui::Control* c : edits) c->setColor(livre ? ui::clWindow : ui::clMenu);
    };
    std::string modelo = texto("CODIGO_MODELO_DOCUMENTO");
    // Only models 57, 63 and 67 take their transport data from the category; with another model,
    // or none, the clerk types all of it.
    if (!em(modelo, {"57", "63", "67"})) {
        trava(true);
        return;
    }
    // Outside edit no field may be written, so only the lock is set: free unless the status is F.
    if (!editando(nota())) {
        trava(situacao() != "F");
        return;
    }
    trava(false);
    Q_ModalidadeTransporte->close();
    Q_ModalidadeTransporte->paramByName("sequencial_categoria_entrada").setValue(campo("SEQUENCIAL_CATEGORIA_ENTRADA"));
    Q_ModalidadeTransporte->open();
    // The category fixes nothing, so the transport data stays locked, apart from the cities of the
    // route when one of them is empty.
    if (Q_ModalidadeTransporte->isEmpty()) {
        LiberaCidadesFrete();
        return;
    }
    // True only when the category or the model differs from the values recorded when the window
    // was shown. Without this test, opening an old invoice would replace its freight type and
    // modality by those the category has today.
    bool mudou = !(campo("SEQUENCIAL_CATEGORIA_ENTRADA") == v_sequencial_categoria_entrada_old) ||
                 !(campo("CODIGO_MODELO_DOCUMENTO") == v_codigo_modelo_documento_old);
    std::string tipoFrete = Q_ModalidadeTransporte->fieldByName("TIPO_FRETE").asString();
    // A freight type fixed by the category greys the combo and is written only after a change;
    // otherwise the combo is given back to the clerk.
    if (!tipoFrete.empty()) {
        pnlModalidadeFrete->setEnabled(false);
        lbModalidadeFrete->setEnabled(false);
        cbModalidadeFrete->setColor(ui::clMenu);
        if (!Q_ModalidadeFrete->active()) Q_ModalidadeFrete->open();
        if (mudou) nota().fieldByName("TIPO_FRETE").setString(tipoFrete);
    } else {
        pnlModalidadeFrete->setEnabled(true);
        lbModalidadeFrete->setEnabled(true);
        cbModalidadeFrete->setColor(ui::clWindow);
    }
    // The modality code is written as if typed, so the edit's exit is called to do what leaving
    // the field does. Then the whole tab is freed, unless the status is C, F or R, and this also
    // undoes the lock put on the freight type just above.
    if (!Q_ModalidadeTransporte->fieldByName("ID_MODALIDADE_TRANSPORTE").isNull()) {
        if (mudou) {
            nota().fieldByName("CODIGO_MODALIDADE_TRANSPORTE")
                .setValue(Q_ModalidadeTransporte->fieldByName("CODIGO_MODALIDADE").value());
            DBEdit17Exit();
        }
        if (!em(situacao(), {"C", "F", "R"})) trava(true);
    } else {
        lbModalidadeTransporte->setEnabled(true);
        pnlModalidadeTransporte->setEnabled(true);
        DBEdit17->setColor(ui::clWindow);
    }
    LiberaCidadesFrete();
}

// The saving of a freight document asks for the cities of its route (a CT-e whose cities are
// not registered comes without them): while they are missing they can be typed, the rest of
// the locked transport data stays as it is.
void TF_Nota_Entrada_Detalhe_Novo::LiberaCidadesFrete() {
    // Nothing to do for the statuses C, F and R or when both cities are filled. One empty city is
    // enough to go on, and then both can be typed.
    if (em(situacao(), {"C", "F", "R"}) || (!campo("ORIGEM_FRETE").isNull() && !campo("DESTINO_FRETE").isNull())) return;
    // When the edits already respond, the tab was freed by HabilitaTransporte. Going on would
    // disable the other controls of Panel4 that it had just opened.
    if (PnlTransporte->enabled() && Panel4->enabled() && DBEdit19->enabled()) return;
    const std::initializer_list<ui::Control*> cidades = {lbCidadeOrigem, DBEdit19, btnCidadeOrigem,
                                                        lbCidadeDestino, DBEdit22, btnCidadeDestino};
    // The cities respond only if the panels holding them are enabled, so the panels are opened and
    // each other control of Panel4 is disabled one by one.
    PnlTransporte->setEnabled(true);
    Panel4->setEnabled(true);
    for (ui::Control* c : Panel4->controls())
        c->setEnabled(std::find(cidades.begin(), cidades.end(), c) != cidades.end());
    for (ui::DbEdit* e : {DBEdit19, DBEdit22}) e->setColor(ui::clWindow);
}

void TF_Nota_Entrada_Detalhe_Novo::ExibeAbaEnergia() {
    // Non-numeric or empty text counts as 0, so a null code and a "0" are treated alike.
    auto numerico = [](const std::string& t) { return std::atof(t.c_str()); };
    if (!em(texto("CODIGO_MODELO_DOCUMENTO"), {"06", "28", "29", "66"})) {
        // An invoice that is not of an energy model must not keep codes from a model typed before.
        // Only a code other than 0 is written, so a record that has none is not modified for
        // nothing.
        for (const char* c : {"CODIGO_TIPO_LIGACAO", "CODIGO_GRUPO_TENSAO"})
            if (editando(nota()) && numerico(texto(c)) != 0) nota().fieldByName(c).setString("0");
        tbsEnergia->setTabVisible(false);
        return;
    }
    tbsEnergia->setTabVisible(true);
    auto q = U_KALDO::detail::abre({"/*PRG# 1754*/ SELECT CODIGO_TIPO_LIGACAO, CODIGO_GRUPO_TENSAO",
                                    "  FROM KALDO_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = :e"},
                                   {{"e", campo("CODIGO_EMPRESA")}});
    // The tab is shown in any case, but the defaults are written only while the invoice is being
    // edited and the company has parameters.
    if (q->isEmpty() || !editando(nota())) return;
    for (const char* c : {"CODIGO_TIPO_LIGACAO", "CODIGO_GRUPO_TENSAO"}) {
        std::string padrao = q->fieldByName(c).asString();
        // A default fills a gap and never replaces a choice: with a company default of 2, an
        // invoice with 0 gets 2 and one with 3 keeps 3. A default of 0 is ignored.
        if (numerico(texto(c)) <= 0 && numerico(padrao) > 0) nota().fieldByName(c).setString(padrao);
    }
}

void TF_Nota_Entrada_Detalhe_Novo::exibePageControlInferior() {
    // Has to be called after any change to the visibility of these tabs, since the block does not
    // follow them by itself.
    PageControl2->setVisible(tbsTransporte->tabVisible() || tbsContabil->tabVisible() || tbsEnergia->tabVisible());
}

// ---- Save, new, close ----------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::B_GravaClick() {
    // Saving means checking the invoice, closing it when it may be closed, writing what is still
    // pending and leaving the window. A step that refuses throws rtl::Abort, so nothing after it
    // runs and the window stays open with the invoice.
    ExecutaOnExit();
    // the close that follows a divergent validation shows the divergences, once; the plain
    // refusals come before them
    const bool podeFechar = campo("DATA_BAIXA_DIVERGENCIA").isNull() && b_conferir_nota->enabled();
    // The argument is true only when no closing follows. Otherwise the closing shows the
    // divergences itself, and the clerk would see them twice.
    Verifica_Divergencia(!podeFechar);
    if (!em(situacao(), {"F", "C", "R"})) {
        // The issue date is demanded only when the invoice is about to be closed, so one that
        // cannot be closed now can still be saved without it.
        if (podeFechar) exigeDataEmissao();
        // The requester stands in for a purchase order: it is compulsory only when its panel is in
        // use and no order is attached. One attached order is enough to pass.
        if (GroupBox1->visible() && panel_Solicitante->visible() && Q_Ordem_Compra_Entregue->isEmpty() &&
            campo("CODIGO_FUNCIONARIO").isNull()) {
            PageControl1->setActivePage(TabSheetItens);
            if (DBEdit11->canFocus()) DBEdit11->setFocus();
            ui::messageDlg("Informe o solicitante da ordem de compra!", ui::MsgType::Error, ui::Buttons_OK);
            throw rtl::Abort();
        }
        if (DBEdit1->enabled() && DBEdit1->canFocus()) DBEdit1->setFocus();
        // Goes through the button, so the closing runs in its own transaction. It may save the
        // invoice and change its status, which is why the edit state is tested again below instead
        // of being assumed.
        if (podeFechar) b_conferir_nota->click();
    }
    Value numero = campo("NOTA_ENTRADA");
    std::string auditoria;
    // Only a number changed since the window was shown gives an audit line: 123 altered to 124
    // writes one naming both, while 123 left alone or no remembered number leaves the text empty.
    // An empty text means no line from here on.
    if (!numero_antigo.isNull() && !(numero == numero_antigo))
        auditoria = "(Alteração) Numero Antigo da Nota: " + data::valueAsString(numero_antigo) + " - " +
                    "Numero Novo da Nota: " + data::valueAsString(numero) + " - Usuário: " + U_KALDO::UsuarioAtual() +
                    " - Data: " + rtl::formatDateTime("dd/mm/yyyy", U_KALDO::ServerDateTime());
    // Captures the text by reference, so it must not be called after this method ends; both uses
    // below finish before that.
    auto registra = [&] { U_KALDO::Registra_Log_Kaldo(auditoria, "update", "F_Nota_Entrada_Detalhe"); };
    if (editando(nota())) {
        // the audit line goes with the save's transaction: a refused save leaves none waiting
        std::optional<PassoNaGravacao> linha;
        // The step is tied to the save only while linha exists. If Grava() throws, leaving the
        // block destroys it, so a later save does not write the line of a refused one.
        if (!auditoria.empty()) linha.emplace(*this, registra);
        Grava();
    } else if (!auditoria.empty()) {
        // The closing may already have saved the invoice, so there is no save left to join and the
        // line gets a transaction of its own.
        U_KALDO::detail::emTransacao(registra);
    }
    // The new number becomes the reference only after the line was written, so a second save does
    // not record the same change again.
    if (!auditoria.empty()) numero_antigo = numero;
    close();
}

void TF_Nota_Entrada_Detalhe_Novo::B_NovoClick() {
    // An invoice that is not locked is finished before a new one starts, as in saving. The
    // supplier fields are enabled first so that the focus can move there.
    if (!em(situacao(), {"F", "C", "R"})) {
        DBEdit1->setEnabled(true);
        DBEdtCNPJPessoa->setEnabled(true);
        if (DBEdtCNPJPessoa->canFocus()) DBEdtCNPJPessoa->setFocus();
        // Emptied so that the nature of this invoice is not carried over to the tax lines of the
        // next.
        Edit1->setText("");
        if (campo("DATA_BAIXA_DIVERGENCIA").isNull() && b_conferir_nota->enabled()) {
            b_conferir_nota->click();
            // The closing found divergences: the invoice goes back to edit and the abort prevents
            // the new record, so the clerk stays with the one to be solved.
            if (situacao() == "D") {
                editaNota();
                throw rtl::Abort();
            }
        }
    }
    // The rights may still be those of a locked invoice, so they are opened before the base class
    // starts the new record.
    ativaDesativaTela(true);
    TF_DetailGrid2::B_NovoClick();
    // PreparaAlteracao may have greyed the company edit for the invoice before.
    DBEdit5->setColor(ui::clWindow);
}

void TF_Nota_Entrada_Detalhe_Novo::FormClose(ui::CloseAction& action) {
    // Each check may refuse the closing by setting the action to None, and they run before the
    // base class does anything. The invoices' total comes first, so a wrong total is dealt with
    // before the question about divergences.
    if (!ConfirmaTotalInvoices()) {
        action = ui::CloseAction::None;
        return;
    }
    // The question is asked only with status D, because && stops at the first false condition. Any
    // answer but yes keeps the window open.
    if (situacao() == "D" &&
        ui::messageDlg("Ainda possue(m) divergência(s) para esta nota. Deseja realmente sair?", ui::MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes) {
        action = ui::CloseAction::None;
        // The clerk chose to stay, so the invoice returns to edit and can be corrected at once.
        if (!editando(nota())) nota().edit();
        return;
    }
    TF_DetailGrid2::FormClose(action);
    // The base class can refuse as well; in that case the item list and the timer must go on
    // working.
    if (action == ui::CloseAction::None) return;
    Q_Item_Entrada->close();
    // Stopped so that it does not fire for a window that is already closed.
    TimerSefaz->setEnabled(false);
    // the browser shows the invoice as it was saved
    data::Query& q = nota();
    // Reloaded only when nothing is being edited, since closing the query would drop the pending
    // changes.
    if (!editando(q) && q.active()) {
        // The key is taken before the query closes, as the reopened query starts on its first
        // record and no longer tells which invoice was shown. A null key leaves it there.
        Value chave = campo("SEQUENCIAL_NOTA_ENTRADA");
        q.close();
        q.open();
        if (!chave.isNull()) q.locate("SEQUENCIAL_NOTA_ENTRADA", chave);
    }
}

// ---- Items ---------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::b_add_itemClick() {
    // Tested here as well, so that a call not made by a click on the button respects the same
    // lock.
    if (!b_add_item->enabled()) return;
    // An item refers to the invoice by its key, so the invoice has to be stored first. If that
    // save refuses with an exception, the item window does not open.
    gravaNota();
    if (abreItem)
        abreItem(*Q_Item_Entrada, true);
    else
        AcaoIndisponivel("Item da Nota de Entrada");
    habilitaDesabilitaCampos();
    // The item window may have changed more than the items, so all the lists are read again,
    // titles and taxes among them.
    reabreListas();
}

void TF_Nota_Entrada_Detalhe_Novo::b_modifica_itemClick() {
    if (!b_modifica_item->enabled() || Q_Item_Entrada->isEmpty()) return;
    // a stored item keeps its material; its warehouse may still change
    if (TF_Nota_Entrada_Detalhe_Item_Novo* janela = janelaItem()) {
        // The item window may not exist yet, hence the test on the pointer. The controls are set
        // before it is shown, so the clerk finds the warehouse open and the supplier button
        // locked.
        janela->tela().DBEdit11->setEnabled(true);
        janela->tela().b_almoxarifado->setEnabled(true);
        janela->tela().b_fornecedor->setEnabled(false);
    }
    // Set on the field itself, so the material is refused through whichever control is bound to it
    // and not only through one edit.
    Q_Item_Entrada->fieldByName("CODIGO_MATERIAL").setReadOnly(true);
    // The clerk is altering the item by hand, so the flag that marks a save made by the import is
    // cleared before the item window opens.
    ImportacaoGravando = false;
    if (abreItem)
        abreItem(*Q_Item_Entrada, false);
    else
        AcaoIndisponivel("Item da Nota de Entrada");
    reabreListas();
}

