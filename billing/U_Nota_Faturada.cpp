/*
 * Lists the invoices of one load list and decides, from the state of the current one, which
 * actions are offered: printing, cancelling, editing, deleting, freight documents, prescriptions.
 * The load list is the billing window's current row or, when opened through AbreRomaneio, a
 * snapshot in proprio_ that the accessors ask first. The constructor builds controls, queries and
 * events. The show step then reads parameters and configuration, loads the invoices through
 * Ativa_Query and picks the text for printing duplicatas. From then on, moving in the grid runs
 * Q_Nota_FiscalAfterScroll, which sets the buttons again.
 */
#include "billing/U_Nota_Faturada.h"

#include "billing/U_Gera_Nota_Saida.h"
#include "billing/RelatorioDocumentoSemValidade.h"
#include "billing/RelatorioOrdemEntrega.h"
#include "billing/Romaneios.h"
#include "billing/U_Faturamento.h"
#include "billing/U_Faturamento_Nota_Saida.h"
#include "billing/U_Nota_Faturada_Volumes.h"
#include "billing/U_Receituarios.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "printing/invoices/ConsultasNota.h"

// AbreRomaneio replaces this for the time its window is up and then puts the former value back.
TF_Nota_Faturada* F_Nota_Faturada = nullptr;

using data::Value;
using ui::MsgType;

namespace {

// At least one integer digit and two decimals, so a total of 0 is still shown as a number and not
// as blank.
const char* const MOEDA = "###,###,##0.00";

std::string texto(const data::Query& q, const char* campo) { return q.fieldByName(campo).asString(); }

// Closing first makes the statement run again, so this also serves to refresh a query with
// unchanged values. The names given must be parameters of the query's text.
void reabre(data::Query& q, std::initializer_list<std::pair<const char*, Value>> binds) {
    q.close();
    for (auto& [n, v] : binds) q.paramByName(n).setValue(v);
    q.open();
}

} // namespace

// Controls and queries are created first, their texts filled next and the handlers attached last,
// because the handlers use the pointers set before them.
TF_Nota_Faturada::TF_Nota_Faturada(ui::Component* owner) : TF_EntryGrid2(owner) {
    setCaption("Notas Faturadas");
    setWindowState(ui::WindowState::Maximized);
    // The base window's own record commands are hidden together with their menu items; adding,
    // changing and deleting go through the side panel's buttons instead.
    B_Novo->hide();
    B_Altera->hide();
    B_Exclui->hide();
    B_Filtro->hide();
    B_Print->hide();
    Novo1->visible = false;
    Altera1->visible = false;
    Exclui1->visible = false;

    B_Desfazer = create<ui::Button>("B_Desfazer", ToolBar1, "&Desfazer");
    B_Desfazer->setHint("Desfazer o faturamento do pedido");
    b_imprime_nota = create<ui::Button>("b_imprime_nota", ToolBar1, "&Nota Fiscal");
    b_imprime_nota->setHint("Imprimir as notas selecionadas");
    b_imprime_boleto = create<ui::Button>("b_imprime_boleto", ToolBar1, "&Boleto");
    b_imprime_boleto->setHint("Imprimir os boletos do romaneio");
    b_imprime_duplicata = create<ui::Button>("b_imprime_duplicata", ToolBar1, "&Duplicata");
    b_imprime_duplicata->setHint("Imprimir as duplicatas das notas selecionadas");
    b_Selecionar = create<ui::Button>("b_Selecionar", ToolBar1, "Selecionar &Todos");
    b_Selecionar->setWidth(110);
    b_volumes = create<ui::Button>("b_volumes", ToolBar1, "&Alterar Volumes");
    b_Exportacao_Frete = create<ui::Button>("b_Exportacao_Frete", ToolBar1, "Gerar CTRC");
    SpeedButton2 = create<ui::Button>("SpeedButton2", ToolBar1, "Alterar Obs");
    SpeedButton2->setHint("Alterar a observação do corpo das notas selecionadas");
    SpeedButton1 = create<ui::Button>("SpeedButton1", ToolBar1, "Liberar Notas");
    SpeedButton1->setHint("Liberar as notas impressas para uma nova impressão");
    SpeedButton1->setWidth(95);
    b_ordem_entrega = create<ui::Button>("b_ordem_entrega", ToolBar1, "&Ordem Entrega");
    b_ordem_entrega->setHint("Imprime Ordem de Entrega");
    b_ordem_entrega->setWidth(105);
    // Numbers the buttons from 1 in toolbar order, from B_Desfazer as 1 to the inherited B_Sair as
    // 11. A button added to the toolbar needs its place in this list too.
    int tag = 0;
    for (ui::Button* b : {B_Desfazer, b_imprime_nota, b_imprime_boleto, b_imprime_duplicata, b_Selecionar, b_volumes,
                          b_Exportacao_Frete, SpeedButton2, SpeedButton1, b_ordem_entrega, B_Sair})
        b->setTag(++tag);

    pnlLateral = create<ui::Panel>("pnlLateral", this);
    pnlLateral->setAlign(ui::Align::Right);
    pnlLateral->setWidth(110);
    b_Adiciona = create<ui::Button>("b_Adiciona", pnlLateral, "&Adiciona");
    b_modifica = create<ui::Button>("b_modifica", pnlLateral, "&Modifica");
    b_excluir = create<ui::Button>("b_excluir", pnlLateral, "&Exclui");
    b_Cancelar = create<ui::Button>("b_Cancelar", pnlLateral, "&Cancela");
    b_receituario = create<ui::Button>("b_receituario", pnlLateral, "&Receituário");

    pnlTotais = create<ui::Panel>("pnlTotais", this);
    pnlTotais->setAlign(ui::Align::Bottom);
    create<ui::Label>("Label1", pnlTotais, "Quantidade");
    lblQuantidade = create<ui::Label>("lblQuantidade", pnlTotais);
    create<ui::Label>("Label2", pnlTotais, "Valor Total");
    lblValorTotal = create<ui::Label>("lblValorTotal", pnlTotais);
    create<ui::Label>("Label3", pnlTotais, "Peso Total");
    lblPesoTotal = create<ui::Label>("lblPesoTotal", pnlTotais);
    pnlLegenda = create<ui::Panel>("pnlLegenda", pnlTotais);
    struct Legenda {
        const char* nome;
        const char* texto;
        ui::Color cor;
    };
    // These colours have to match the ones DesenhaLinha gives the rows, or the legend would
    // explain the grid wrongly.
    for (auto [nome, t, cor] : {Legenda{"lblGerada", "Gerada", ui::clGreen}, Legenda{"lblImpressa", "Impressa", ui::clBlack},
                                Legenda{"lblCancelada", "Cancelada", ui::clGray},
                                Legenda{"lblDenegada", "Denegada", ui::rgb(29, 158, 165)}})
        create<ui::Label>(nome, pnlLegenda, t)->setFontColor(cor);

    DS_Nota_Fiscal = create<data::DataSource>("DS_Nota_Fiscal", &Q_Nota_Fiscal);
    UPD_Nota_Fiscal = create<data::UpdateSql>("UPD_Nota_Fiscal");
    Q_Nota_Fiscal.name = "Q_Nota_Fiscal";
    // Its text: the load list's invoices, set with the layouts' queries below.
    const char* colunas =
        "SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO, CODIGO_EMPRESA = :CODIGO_EMPRESA, ESPECIE = :ESPECIE, SERIE = :SERIE, "
        "DATA_SAIDA = TRUNC(:DATA_SAIDA), DATA_EMISSAO = TRUNC(:DATA_EMISSAO), TOTAL_PRODUTOS = :TOTAL_PRODUTOS, "
        "VALOR_TOTAL = :VALOR_TOTAL, QUANTIDADE_VOLUMES = :QUANTIDADE_VOLUMES, ESPECIE_VOLUMES = :ESPECIE_VOLUMES, "
        "MARCA = :MARCA, SITUACAO = :SITUACAO, SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO, PESO_LIQUIDO = :PESO_LIQUIDO, "
        "PESO_BRUTO = :PESO_BRUTO, CODIGO_CLIENTE = :CODIGO_CLIENTE, SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA, "
        "TIPO_FRETE = :TIPO_FRETE, FRETE = :FRETE, OBSERVACOES = :OBSERVACOES, "
        "SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO, OBSERVACOES_CORPO = :OBSERVACOES_CORPO, "
        "SELO_FISCAL = :SELO_FISCAL, SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO, "
        "ALIQUOTA_FRETE = :ALIQUOTA_FRETE, SELO_FISCAL_NUMERO = :SELO_FISCAL_NUMERO, "
        "SELO_FISCAL_DIGITO = :SELO_FISCAL_DIGITO, SELO_FISCAL_SERIE = :SELO_FISCAL_SERIE";
    // The invoice key and the invoice number are not in the column list, so an edit cannot change
    // them. The row is found by the key as it was read, and TRUNC drops the time of day: a date of
    // 14:30 is stored as midnight.
    UPD_Nota_Fiscal->modifySql = {"/*PRG#4492*/ UPDATE KALDO_MAT.NOTA_SAIDA SET " + std::string(colunas),
                                  " WHERE SEQUENCIAL_NOTA_SAIDA = :OLD_SEQUENCIAL_NOTA_SAIDA"};
    // Unlike the update, this also writes key, number and ORIGEM. ORIGEM is a constant in the
    // text, so it does not depend on the record and later edits leave it alone.
    UPD_Nota_Fiscal->insertSql = {
        "/*PRG#4492*/ INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA,",
        "  ESPECIE, SERIE, DATA_SAIDA, DATA_EMISSAO, TOTAL_PRODUTOS, VALOR_TOTAL, QUANTIDADE_VOLUMES, ESPECIE_VOLUMES, MARCA,",
        "  SITUACAO, SEQUENCIAL_ROMANEIO, PESO_LIQUIDO, PESO_BRUTO, CODIGO_CLIENTE, SEQUENCIAL_TRANSPORTADORA, TIPO_FRETE,",
        "  FRETE, OBSERVACOES, SEQUENCIAL_CATEGORIA_PEDIDO, OBSERVACOES_CORPO, SELO_FISCAL, SEQUENCIAL_CONDICAO_PAGAMENTO,",
        "  ALIQUOTA_FRETE, SELO_FISCAL_NUMERO, SELO_FISCAL_DIGITO, SELO_FISCAL_SERIE, ORIGEM)",
        "VALUES (:SEQUENCIAL_NOTA_SAIDA, :NOTA_SAIDA, :SEQUENCIAL_PEDIDO, :CODIGO_EMPRESA, :ESPECIE, :SERIE,",
        "  TRUNC(:DATA_SAIDA), TRUNC(:DATA_EMISSAO), :TOTAL_PRODUTOS, :VALOR_TOTAL, :QUANTIDADE_VOLUMES, :ESPECIE_VOLUMES,",
        "  :MARCA, :SITUACAO, :SEQUENCIAL_ROMANEIO, :PESO_LIQUIDO, :PESO_BRUTO, :CODIGO_CLIENTE, :SEQUENCIAL_TRANSPORTADORA,",
        "  :TIPO_FRETE, :FRETE, :OBSERVACOES, :SEQUENCIAL_CATEGORIA_PEDIDO, :OBSERVACOES_CORPO, :SELO_FISCAL,",
        "  :SEQUENCIAL_CONDICAO_PAGAMENTO, :ALIQUOTA_FRETE, :SELO_FISCAL_NUMERO, :SELO_FISCAL_DIGITO, :SELO_FISCAL_SERIE, 'A')"};
    UPD_Nota_Fiscal->deleteSql = {
        "/*PRG#4492*/ DELETE FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :OLD_SEQUENCIAL_NOTA_SAIDA"};
    // Posting a row changes only the cache; the three statements above run when the cached updates
    // are applied.
    Q_Nota_Fiscal.setCachedUpdates(true);
    Q_Nota_Fiscal.setUpdateObject(UPD_Nota_Fiscal);
    MainTable = &Q_Nota_Fiscal;

    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(DS_Nota_Fiscal);
    Grid = DBGrid1;
    auto* v = DBGrid1->view();
    // Selecionadas and b_SelecionarClick both depend on several rows being selectable.
    v->multiSelect = true;
    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
        bool editavel;
    };
    // The last value opens a column for typing, but the grid's read-only switch, set for the
    // current invoice in Q_Nota_FiscalAfterScroll, still overrides it. The columns of width 0 get
    // their width in FormShow: the stamp number when the company uses stamps, NOME_FANTAZIA for
    // the FRIG and SOAP branches.
    for (auto [campo, titulo, largura, editavel] :
         {Coluna{"NUMERO_PEDIDO", "Pedido", 60, false}, Coluna{"SEQUENCIAL_CATEGORIA_PEDIDO", "Categoria", 60, true},
          Coluna{"NOTA_SAIDA", "Nota Fiscal", 70, false}, Coluna{"CODIGO_CLIENTE", "Cliente", 60, false},
          Coluna{"RAZAO_SOCIAL", "Razão Social", 225, false}, Coluna{"NOME_FANTAZIA", "Fantasia", 0, false},
          Coluna{"VALOR_TOTAL", "Valor", 90, false}, Coluna{"DESCRICAO_SITUACAO", "Situação", 70, false},
          Coluna{"BOLETO", "Boleto", 45, false}, Coluna{"DUPLICATA", "Duplicata", 55, false},
          Coluna{"SELO_FISCAL_NUMERO", "Selo Fiscal", 0, true}, Coluna{"SELO_FISCAL_DIGITO", "Díg.", 30, true},
          Coluna{"SELO_FISCAL_SERIE", "Serie", 40, true}, Coluna{"DATA_EMISSAO", "Emissão", 75, true},
          Coluna{"DATA_SAIDA", "Saída", 75, true}}) {
        auto* c = v->addColumn(campo, titulo);
        c->width = largura;
        c->readOnly = !editavel;
    }
    for (const char* campo : {"VALOR_TOTAL"}) v->columnByFieldName(campo)->displayFormat = ",0.00";
    v->onCustomDrawCell = [this](ui::CellDraw& c) { DesenhaLinha(c); };

    Q_Total = create<data::Query>("Q_Total");
    // Invoices in state C or R stay out of the total: one of 100 in state G and one of 50 in state
    // C give 100. A SUM without GROUP BY returns exactly one row, so the total can be read without
    // testing for an empty result.
    Q_Total->sql = {"/*PRG#4492*/ SELECT NVL(SUM(VALOR_TOTAL), 0) TOTAL FROM KALDO_MAT.NOTA_SAIDA",
                    " WHERE SEQUENCIAL_ROMANEIO = :romaneio AND SEQUENCIAL_NOTA_SAIDA > 0 AND SITUACAO NOT IN ('C', 'R')"};
    Q_Peso_Romaneio = create<data::Query>("Q_Peso_Romaneio");
    // Takes the weight from the items and not from the invoice header, with the same exclusions as
    // Q_Total, so both totals cover the same invoices.
    Q_Peso_Romaneio->sql = {"/*PRG#4492*/ SELECT NVL(SUM(I.PESO), 0) PESO FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I",
                            "  JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA",
                            " WHERE N.SEQUENCIAL_ROMANEIO = :romaneio AND N.SEQUENCIAL_NOTA_SAIDA > 0",
                            "   AND N.SITUACAO NOT IN ('C', 'R')"};
    // Counts the list's orders whose representative has commission type 3. FormShow asks only
    // whether there is at least one.
    Q_VerificaZazadari.sql = {"/*PRG#4492*/ SELECT COUNT(1) quantidade FROM KALDO_VEN.PEDIDO P",
                              "  JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
                              " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND R.ID_TIPO_COMISSAO = 3"};
    // A count above 0 means the list's goods are pooled.
    Q_VerificaDistribuicao.sql = {"/*PRG#4492*/ SELECT COUNT(1) Quantidade FROM KALDO_VEN.ROMANEIO",
                                  " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND DISTRIBUIR = 'C'"};
    Q_Distribuido = create<data::Query>("Q_Distribuido");
    // A batch counts as distributed only when it is both flagged and tied to an invoice item. The
    // query is opened only by FormShow, for one kind of list, so other code must check that it is
    // active before reading it.
    Q_Distribuido->sql = {"/*PRG#4492*/ SELECT COUNT(1) QUANTIDADE FROM KALDO_VEN.ITEM_PEDIDO_LOTE L",
                          "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO",
                          "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
                          " WHERE P.SEQUENCIAL_ROMANEIO = :romaneio AND L.DISTRIBUIDO = 1",
                          "   AND L.ID_ITEM_SAIDA_PRODUTO IS NOT NULL"};
    Q_ItemPedidoLote = create<data::Query>("Q_ItemPedidoLote");
    Q_ItemPedidoLote->sql = {"/*PRG#4492*/ SELECT L.* FROM KALDO_VEN.ITEM_PEDIDO_LOTE L",
                             "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO",
                             "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
                             " WHERE P.SEQUENCIAL_ROMANEIO = :romaneio"};
    Q_VerificaBExcluir = create<data::Query>("Q_VerificaBExcluir");
    // Counts the order's invoices in state C or R; a single one is enough to bar deletion of the
    // order's other invoices.
    Q_VerificaBExcluir->sql = {"/*PRG#4492*/ SELECT COUNT(1) QUANTIDADE FROM KALDO_MAT.NOTA_SAIDA",
                               " WHERE SEQUENCIAL_PEDIDO = :sequencial_pedido AND SITUACAO IN ('C', 'R')"};
    Q_VerificaFreteCTRC = create<data::Query>("Q_VerificaFreteCTRC");
    // Counts valid invoices that have no freight record yet. AtualizaCTRC turns the result into
    // the button's caption.
    Q_VerificaFreteCTRC->sql = {"/*PRG#4492*/ SELECT COUNT(1) QUANTIDADE FROM KALDO_MAT.NOTA_SAIDA N",
                                " WHERE N.SEQUENCIAL_ROMANEIO = :romaneio AND N.SEQUENCIAL_NOTA_SAIDA > 0",
                                "   AND N.SITUACAO NOT IN ('C', 'R') AND NOT EXISTS (SELECT 1 FROM KALDO_PEC.FRETE_CTRC F",
                                "       WHERE F.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA)"};
    Q_Romaneio = create<data::Query>("Q_Romaneio");
    // Gives a row only if the list's carrier is itself a registered company of branch TRAN,
    // matched by CGC. FormShow then offers the freight button even when the configuration does not
    // ask for it.
    Q_Romaneio->sql = {"/*PRG#4492*/ SELECT R.SEQUENCIAL_ROMANEIO FROM KALDO_VEN.ROMANEIO R",
                       "  JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA",
                       "  JOIN KALDO_FIS.EMPRESA E ON KALDO.SO_NUMERO(E.CGC) = KALDO.SO_NUMERO(T.CGC)",
                       " WHERE R.SEQUENCIAL_ROMANEIO = :romaneio AND E.RAMO_ATIVIDADE = 'TRAN'"};
    Q_ConferePedido = create<data::Query>("Q_ConferePedido");
    // Pairs with Q_ConfereTitulo: one adds up the order's valid invoices, the other its
    // receivables, and both give 0 for an order that has none.
    Q_ConferePedido->sql = {"/*PRG#4492*/ SELECT NVL(SUM(VALOR_TOTAL), 0) valor_1 FROM KALDO_MAT.NOTA_SAIDA",
                            " WHERE SEQUENCIAL_PEDIDO = :sequencial_pedido AND SITUACAO NOT IN ('C', 'R')"};
    Q_ConfereTitulo = create<data::Query>("Q_ConfereTitulo");
    Q_ConfereTitulo->sql = {"/*PRG#4492*/ SELECT NVL(SUM(T.VALOR), 0) valor_1 FROM KALDO_FIN.TITULO_RECEBER T",
                            "  JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R",
                            "    ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER",
                            " WHERE R.SEQUENCIAL_PEDIDO = :sequencial_pedido"};
    Q_Exportacao_Frete_Wendal = create<data::Query>("Q_Exportacao_Frete_Wendal");
    // The text of this query and of Q_SomaPesoNotas is copied by FormShow into SQL_Exportacao and
    // SQL_Somas, which keep the plain form.
    Q_Exportacao_Frete_Wendal->sql = {"/*PRG#4492*/ SELECT N.SEQUENCIAL_NOTA_SAIDA, N.NOTA_SAIDA, N.VALOR_TOTAL, N.PESO_BRUTO",
                                      "  FROM KALDO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_ROMANEIO = :romaneio"};
    Q_SomaPesoNotas = create<data::Query>("Q_SomaPesoNotas");
    Q_SomaPesoNotas->sql = {"/*PRG#4492*/ SELECT NVL(SUM(N.PESO_BRUTO), 0) PESO_BRUTO, NVL(SUM(N.VALOR_TOTAL), 0) VALOR",
                            "  FROM KALDO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_ROMANEIO = :romaneio"};
    Q_Receituario = create<data::Query>("Q_Receituario");
    OrdemEntrega = std::make_unique<RelatorioOrdemEntrega>();
    ppReport_Doc = std::make_unique<RelatorioDocumentoSemValidade>();

    // The print layouts' queries and the duplicata selections.
    printing::preencheConsultasJanela(*this);
    // Must come before the create step, because FormCreate copies the text of
    // Q_Impressao_Duplicata.
    printing::preencheConsultasDuplicata(*this);

    PopupMenu2 = create<ui::Menu>("PopupMenu2");
    Adiciona1 = PopupMenu2->addItem("Adiciona1", "&Adiciona", ui::key::Insert);
    Modifica1 = PopupMenu2->addItem("Modifica1", "&Modifica", ui::key::Enter);
    Exclui2 = PopupMenu2->addItem("Exclui2", "&Exclui", ui::shortCut(ui::key::Delete, ui::ssCtrl));
    Cancela1 = PopupMenu2->addItem("Cancela1", "&Cancela", ui::shortCut('C', ui::ssAlt));
    NotaFiscal1 = PopupMenu2->addItem("NotaFiscal1", "&Nota Fiscal", ui::shortCut('N', ui::ssAlt));
    Boleto1 = PopupMenu2->addItem("Boleto1", "&Boleto", ui::shortCut('B', ui::ssAlt));
    SelecionarTodos1 = PopupMenu2->addItem("SelecionarTodos1", "Selecionar &Todos", ui::shortCut('T', ui::ssAlt));
    Duplicata1 = PopupMenu2->addItem("Duplicata1", "&Duplicata", ui::shortCut('D', ui::ssAlt));
    Legenda1 = PopupMenu2->addItem("Legenda1", "&Legenda", ui::shortCut('L', ui::ssAlt));
    DBGrid1->setPopupMenu(PopupMenu2);
    // A menu item clicks its button only when the button may be clicked.
    auto liga = [](ui::MenuItem* m, ui::Button* b, bool visivel) {
        m->onClick = [b, visivel] {
            if (b->enabled() && (!visivel || b->visible())) b->click();
        };
    };
    // With true, the item also requires its button to be visible. These three buttons are hidden
    // when manual billing is off, and their shortcuts must then do nothing. The items linked with
    // false look only at whether the button is enabled.
    liga(Adiciona1, b_Adiciona, true);
    liga(Modifica1, b_modifica, true);
    liga(Exclui2, b_excluir, true);
    liga(Cancela1, b_Cancelar, false);
    liga(NotaFiscal1, b_imprime_nota, false);
    liga(Boleto1, b_imprime_boleto, false);
    liga(SelecionarTodos1, b_Selecionar, false);
    liga(Duplicata1, b_imprime_duplicata, false);
    // A double click obeys the same conditions as the Modifica menu item.
    v->onDblClick = [this] {
        if (b_modifica->enabled() && b_modifica->visible()) b_modifica->click();
    };

    B_Desfazer->onClick = [this] { B_DesfazerClick(); };
    b_imprime_nota->onClick = [this] { b_imprime_notaClick(); };
    b_imprime_boleto->onClick = [this] { b_imprime_boletoClick(); };
    b_imprime_duplicata->onClick = [this] { b_imprime_duplicataClick(); };
    b_Selecionar->onClick = [this] { b_SelecionarClick(); };
    b_volumes->onClick = [this] { b_volumesClick(); };
    b_Exportacao_Frete->onClick = [this] { b_Exportacao_FreteClick(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    b_ordem_entrega->onClick = [this] { b_ordem_entregaClick(); };
    b_Adiciona->onClick = [this] { b_AdicionaClick(); };
    b_modifica->onClick = [this] { b_modificaClick(); };
    b_excluir->onClick = [this] { b_excluirClick(); };
    b_Cancelar->onClick = [this] { b_CancelarClick(); };
    b_receituario->onClick = [this] { b_receituarioClick(); };
    // Skips moves made while editing or while the controls are disabled, so a reload does not run
    // the button queries for the rows it passes. Code that disables the controls has to call the
    // handler itself if the buttons must follow, as Ativa_Query does.
    Q_Nota_Fiscal.afterScroll = [this](data::Dataset& d) {
        if (d.state() == data::DatasetState::Browse && !d.controlsDisabled()) Q_Nota_FiscalAfterScroll();
    };
    // Money, volumes and weights read with two decimals in the list and in the detail window.
    Q_Nota_Fiscal.afterOpen = [](data::Dataset& d) {
        // Fields that the query's text does not bring are passed over instead of raising an error.
        for (const char* campo :
             {"VALOR_TOTAL", "FRETE", "QUANTIDADE_VOLUMES", "PESO_BRUTO", "PESO_LIQUIDO", "TOTAL_PRODUTOS"})
            if (auto* f = d.findField(campo)) f->setDisplayFormat(",0.00");
    };
    Q_Nota_Fiscal.beforeDelete = [this](data::Dataset&) { Q_Nota_FiscalBeforeDelete(); };
    Q_Nota_Fiscal.afterDelete = [this](data::Dataset&) { Q_Nota_FiscalAfterDelete(); };
    Q_Nota_Fiscal.onNewRecord = [this](data::Dataset&) { Q_Nota_FiscalNewRecord(); };
    Q_Nota_Fiscal.beforePost = [this](data::Dataset&) { Q_Nota_FiscalBeforePost(); };
    Q_Nota_Fiscal.afterPost = [this](data::Dataset&) { Q_Nota_FiscalAfterPost(); };
    // The base window's create step goes first, then this window's own.
    onCreate = [this] {
        TF_EntryGridBase::FormCreate();
        FormCreate();
    };
    onShow = [this] {
        TF_EntryGrid2::FormShow();
        FormShow();
    };
    // Reverse of the creation order: the helper windows go first, the base window's own clean-up
    // follows.
    onDestroy = [this] {
        FormDestroy();
        TF_EntryGrid2::FormDestroy();
    };
    // Last call of the constructor, so the handlers assigned above are already in place when it
    // runs.
    created();
}

// Defaulted here because the report classes held by OrdemEntrega and ppReport_Doc are complete
// types in this unit and can be destroyed.
TF_Nota_Faturada::~TF_Nota_Faturada() = default;

// The three helper windows are owned by this one but reached through their units' variables, so
// they live exactly as long as this window and FormDestroy has to clear those variables.
void TF_Nota_Faturada::FormCreate() {
    sql_impressao_duplicata = Q_Impressao_Duplicata.sql.text();
    F_Faturamento_Nota_Saida = new TF_Faturamento_Nota_Saida(this);
    F_Nota_Faturada_Volumes = new TF_Nota_Faturada_Volumes(this);
    F_Receituarios = new TF_Receituarios(this);
}

// Releases the helper windows in reverse order of creation, tolerating one that was never made.
// The variables are then nulled so that no later test finds a pointer to a released window.
void TF_Nota_Faturada::FormDestroy() {
    for (ui::Form* f : {static_cast<ui::Form*>(F_Receituarios), static_cast<ui::Form*>(F_Nota_Faturada_Volumes),
                        static_cast<ui::Form*>(F_Faturamento_Nota_Saida)})
        if (f) f->release();
    F_Receituarios = nullptr;
    F_Nota_Faturada_Volumes = nullptr;
    F_Faturamento_Nota_Saida = nullptr;
}

// Opens the window for a given load list without needing the billing window, and returns when the
// user closes it. A list that does not exist and a list without invoices end the same way: a
// warning, then Abort, before any window is built.
void TF_Nota_Faturada::AbreRomaneio(double romaneio) {
    auto r = U_KALDO::detail::abre(
        {"/*PRG#4492*/ SELECT R.CODIGO_EMPRESA, R.FRETE, R.DISTRIBUIR,",
         "       " + billing::SqlZazadari("R.SEQUENCIAL_ROMANEIO") + " ZAZADARI,",
         "       (SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) NOTAS",
         "  FROM KALDO_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO = :romaneio"},
        {{"romaneio", Value(romaneio)}});
    if (r->isEmpty() || r->fieldByName("NOTAS").asInteger() == 0) {
        ui::messageDlg("O romaneio " + rtl::formatFloat("0", romaneio) + " não possui notas faturadas.", ui::MsgType::Warning,
                       ui::Buttons_OK);
        throw rtl::Abort();
    }
    ui::Released<TF_Nota_Faturada> w(new TF_Nota_Faturada(ui::application()));
    // Set after construction and before showModal, because FormShow already asks Romaneio() and
    // its siblings. It is a snapshot: freight, company and kind of list stay as read here while
    // the window is open. The last value applies the same test as ZazadariOuDistribuicao().
    w->proprio_ = RomaneioProprio{romaneio, r->fieldByName("CODIGO_EMPRESA").asFloat(), r->fieldByName("FRETE").asString(),
                                  r->fieldByName("ZAZADARI").asInteger() > 0 || r->fieldByName("DISTRIBUIR").asString() == "C"};
    // the layouts and dialogs reach the window through the unit's variable while it is up
    struct Variavel {
        TF_Nota_Faturada* antes = F_Nota_Faturada;
        explicit Variavel(TF_Nota_Faturada* w) { F_Nota_Faturada = w; }
        // The guard is declared after the window's holder and so is destroyed before it: the
        // variable gets its former value back before the window is released, also when showModal
        // throws.
        ~Variavel() { F_Nota_Faturada = antes; }
    } variavel(w.get());
    w->showModal();
}

// Gives 0 when there is no snapshot and the billing window is missing, or its list query is closed
// or empty. The queries here bind this value as the list to load.
double TF_Nota_Faturada::Romaneio() const {
    if (proprio_) return proprio_->romaneio;
    if (!F_Faturamento || !F_Faturamento->Q_Romaneio->active() || F_Faturamento->Q_Romaneio->isEmpty()) return 0;
    return F_Faturamento->Q_Romaneio->fieldByName("SEQUENCIAL_ROMANEIO").asFloat();
}

// Follows the same source order as Romaneio(), with an empty text when no list is available.
std::string TF_Nota_Faturada::FreteRomaneio() const {
    if (proprio_) return proprio_->frete;
    if (!F_Faturamento || !F_Faturamento->Q_Romaneio->active() || F_Faturamento->Q_Romaneio->isEmpty()) return {};
    return F_Faturamento->Q_Romaneio->fieldByName("FRETE").asString();
}

// A company of 0 means "not known" and passes the question on: snapshot, then billing window, then
// the session's company. With 0 in the snapshot and 3 in the billing window the answer is 3.
double TF_Nota_Faturada::EmpresaFaturamento() const {
    if (proprio_ && proprio_->empresa != 0) return proprio_->empresa;
    if (F_Faturamento && F_Faturamento->empresa != 0) return F_Faturamento->empresa;
    return data::valueAsFloat(U_KALDO::CurrentCompany());
}

// Goes by the company of the current invoice when there is one and by the billing company
// otherwise, so the answer can change as the cursor moves. Upper case makes the comparisons with
// codes such as "AGRI" independent of how the branch was typed.
std::string TF_Nota_Faturada::Ramo() const {
    std::int64_t empresa = Q_Nota_Fiscal.active() && !Q_Nota_Fiscal.isEmpty()
                               ? Q_Nota_Fiscal.fieldByName("CODIGO_EMPRESA").asInteger()
                               : std::int64_t(EmpresaFaturamento());
    return rtl::upper(U_KALDO::RamoAtividadeEmpresa(empresa));
}

// Built on Ramo(), so it also follows the current invoice.
bool TF_Nota_Faturada::FrigSoap() const {
    std::string r = Ramo();
    return r == "FRIG" || r == "SOAP";
}

// True when an order of the list meets the Zazadari condition or the goods are pooled. Without a
// snapshot and without a current row in the billing window the answer is false.
bool TF_Nota_Faturada::ZazadariOuDistribuicao() const {
    if (proprio_) return proprio_->zazadariOuDistribuicao;
    if (!F_Faturamento || !F_Faturamento->Q_Romaneio->active() || F_Faturamento->Q_Romaneio->isEmpty()) return false;
    auto& r = *F_Faturamento->Q_Romaneio;
    return r.fieldByName("ZAZADARI").asInteger() > 0 || r.fieldByName("DISTRIBUIR").asString() == "C";
}

// Uses the server's date, so log entries do not depend on the workstation's clock.
std::string TF_Nota_Faturada::UsuarioData() const {
    return " - Usuário: " + U_KALDO::UsuarioAtual() + " - Data: " + rtl::dateToStr(U_KALDO::ServerDateTime());
}

// Log_Kaldo keeps the text of the last entry, user and date included.
void TF_Nota_Faturada::Registra(const std::string& texto, const std::string& acao) {
    Log_Kaldo = texto + UsuarioData();
    U_KALDO::Registra_Log_Kaldo(Log_Kaldo, acao, "F_Nota_Faturada");
}

// Reloads the invoices and the total, keeping the cursor on the invoice it was on. The key is
// saved first because reopening loses the position; with an empty or closed list there is nothing
// to restore.
void TF_Nota_Faturada::Ativa_Query(double romaneio) {
    Value atual = Q_Nota_Fiscal.active() && !Q_Nota_Fiscal.isEmpty() ? Q_Nota_Fiscal.fieldValue("SEQUENCIAL_NOTA_SAIDA")
                                                                       : Value();
    Q_Nota_Fiscal.disableControls();
    try {
        reabre(Q_Nota_Fiscal, {{"romaneio", Value(romaneio)}});
        if (!atual.isNull()) Q_Nota_Fiscal.locate("SEQUENCIAL_NOTA_SAIDA", atual);
    } catch (...) {
        // Without this a failed reload would leave the grid disconnected from its query.
        Q_Nota_Fiscal.enableControls();
        throw;
    }
    Q_Nota_Fiscal.enableControls();
    reabre(*Q_Total, {{"romaneio", Value(romaneio)}});
    AtualizaTotais();
    // The scroll event was held back while the controls were disabled, so the buttons are brought
    // up to date by hand.
    Q_Nota_FiscalAfterScroll();
}

// Reads Q_Total as it stands, so it must be open by then; Ativa_Query reopens it just before
// calling.
void TF_Nota_Faturada::AtualizaTotais() {
    // An empty list has no row to read LINHA from, hence the literal 0.
    lblQuantidade->setCaption(Q_Nota_Fiscal.isEmpty() ? "0" : texto(Q_Nota_Fiscal, "LINHA"));
    lblValorTotal->setCaption(rtl::formatFloat(MOEDA, Q_Total->fieldByName("TOTAL").asFloat()));
}

// Queries again on each call and shows three decimals, where the money total has two.
void TF_Nota_Faturada::CalculaPeso() {
    reabre(*Q_Peso_Romaneio, {{"romaneio", Value(Romaneio())}});
    lblPesoTotal->setCaption(rtl::formatFloat(",0.000", Q_Peso_Romaneio->fieldByName("PESO").asFloat()));
}

// Order matters here. Parameters and configuration come first, then the invoices, then whatever
// depends on the branch, because Ramo() reads the current invoice. The button settings for FRIG
// and SOAP follow Ativa_Query, whose closing pass through Q_Nota_FiscalAfterScroll would otherwise
// overwrite them.
void TF_Nota_Faturada::FormShow() {
    double romaneio = Romaneio();
    auto par = U_KALDO::detail::abre({"/*PRG#4492*/ SELECT UTILIZA_NFE, IDENTIFICACAO_AMBIENTE_NFE, TIPO_EMISSOR",
                                      "  FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"},
                                     {{"empresa", U_KALDO::CurrentCompany()}});
    // A company without a parameter row gets 0 in the three settings.
    utiliza_nfe = par->isEmpty() ? 0 : int(par->fieldByName("UTILIZA_NFE").asInteger());
    tipo_ambiente = par->isEmpty() ? 0 : int(par->fieldByName("IDENTIFICACAO_AMBIENTE_NFE").asInteger());
    tipo_emissor = par->isEmpty() ? 0 : int(par->fieldByName("TIPO_EMISSOR").asInteger());
    novo_registro = 0;
    controla_formulario = data::valueAsFloat(U_KALDO::ConfigValue("controla_formulario"));
    forma_faturamento = data::valueAsString(U_KALDO::ConfigValue("forma_faturamento"));
    setCaption("Notas Faturadas  -  Romaneio: " + rtl::formatFloat("0", romaneio));

    // Opened before the invoices, because Q_Nota_FiscalAfterScroll reads the stamp setting from
    // it.
    reabre(Q_Parametros, {{"codigo_empresa", Value(EmpresaFaturamento())}});
    bool selo = !Q_Parametros.isEmpty() && Q_Parametros.fieldByName("UTILIZA_SELO_FISCAL").asInteger() == 1;
    auto* v = DBGrid1->view();
    auto* colSelo = v->columnByFieldName("SELO_FISCAL_NUMERO");
    colSelo->width = selo ? 70 : 0;
    colSelo->visible = selo;
    // the stamp's digit and series go with it: without stamps they are columns nothing fills
    for (const char* parte : {"SELO_FISCAL_DIGITO", "SELO_FISCAL_SERIE"}) v->columnByFieldName(parte)->visible = selo;

    B_Desfazer->setVisible(forma_faturamento == "P");
    bool manual = data::valueAsInteger(U_KALDO::ConfigValue("faturamento_manual")) == 1;
    // Buttons and menu items change together, so a command without its button is not left in the
    // menu.
    for (ui::Button* b : {b_Adiciona, b_modifica, b_excluir}) b->setVisible(manual);
    for (ui::MenuItem* m : {Adiciona1, Modifica1, Exclui2}) m->visible = manual;

    Ativa_Query(romaneio);
    reabre(*Q_ItemPedidoLote, {{"romaneio", Value(romaneio)}});
    AtualizaTotais();

    // Ativa_Query may have gone back to an earlier position; the branch checks that follow are to
    // see the first invoice.
    Q_Nota_Fiscal.first();
    bool outr = Ramo() == "OUTR";
    b_volumes->setVisible(outr);
    b_volumes->setWidth(outr ? 102 : 1);
    SQL_Exportacao = Q_Exportacao_Frete_Wendal->sql.text();
    SQL_Somas = Q_SomaPesoNotas->sql.text();

    reabre(*Q_Romaneio, {{"romaneio", Value(romaneio)}});
    // Either reason is enough: the configuration asks for freight export, or the carrier is a
    // registered company of branch TRAN.
    bool ctrc = data::valueAsInteger(U_KALDO::ConfigValue("EXPORTACAO_FRETE")) == 1 || !Q_Romaneio->isEmpty();
    b_Exportacao_Frete->setVisible(ctrc);
    b_Exportacao_Frete->setWidth(ctrc ? 75 : 1);
    if (ctrc) AtualizaCTRC();

    reabre(Q_VerificaZazadari, {{"SEQUENCIAL_ROMANEIO", Value(romaneio)}});
    reabre(Q_VerificaDistribuicao, {{"SEQUENCIAL_ROMANEIO", Value(romaneio)}});

    auto* razao = v->columnByFieldName("RAZAO_SOCIAL");
    auto* fantasia = v->columnByFieldName("NOME_FANTAZIA");
    // The grid shows one of the two client names: RAZAO_SOCIAL for most branches, NOME_FANTAZIA
    // for FRIG and SOAP. The same split decides the text for printing duplicatas and whether
    // invoices can be unlocked for reprinting.
    if (!FrigSoap()) {
        razao->width = 225;
        razao->visible = true;
        fantasia->width = 0;
        fantasia->visible = false;
        SpeedButton1->hide();
        sql_impressao_duplicata = Q_Impressao_Duplicata.sql.text();
    } else {
        // Once the billing window reports the list as distributed, no further invoice may be
        // added.
        if (F_Faturamento && F_Faturamento->distribuido) b_Adiciona->setEnabled(false);
        razao->width = 0;
        razao->visible = false;
        // Narrower when the stamp columns take up room in the grid.
        fantasia->width = selo ? 192 : 225;
        fantasia->visible = true;
        // Shown only when controla_formulario is 1 and the three NF-e settings are not all 1. With
        // settings 1, 2, 1 the button appears; with 1, 1, 1 it stays hidden.
        SpeedButton1->setVisible(!(controla_formulario != 1 || (utiliza_nfe == 1 && tipo_ambiente == 1 && tipo_emissor == 1)));
        if (!ZazadariOuDistribuicao()) {
            // The usual text for these lists, replaced below when the invoice's own load list has
            // an order that Q_VerificaZazadari counts.
            sql_impressao_duplicata = Q_Impressao_Duplicata_MetodoC.sql.text();
            if (!Q_Nota_Fiscal.isEmpty()) {
                reabre(Q_VerificaZazadari, {{"SEQUENCIAL_ROMANEIO", Q_Nota_Fiscal.fieldValue("SEQUENCIAL_ROMANEIO")}});
                if (Q_VerificaZazadari.fieldByName("quantidade").asInteger() > 0)
                    sql_impressao_duplicata = Q_DuplicataSemTitulo.sql.text();
            }
        } else {
            sql_impressao_duplicata = Q_Duplicata_Zazadari.sql.text();
            reabre(*Q_Distribuido, {{"romaneio", Value(romaneio)}});
            // No batch is tied to an invoice item yet, so adding and deleting depend on whether
            // the current invoice may still be altered. With an empty list both are off.
            if (Q_Distribuido->fieldByName("QUANTIDADE").asInteger() == 0) {
                bool altera = !Q_Nota_Fiscal.isEmpty() && Q_Nota_Fiscal.fieldByName("ALTERAR_NOTA_SAIDA").asInteger() == 1;
                b_Adiciona->setEnabled(altera);
                b_excluir->setEnabled(altera);
            } else {
                // distributed invoices are deleted while the invoice-generation window is open
                b_excluir->setEnabled(F_Gera_Nota_Saida != nullptr);
            }
        }
    }

    CalculaPeso();
    // MAX over no rows gives null and NVL makes it 0, so a user without an employee record may not
    // cancel. The answer is kept for the scroll handler, which would otherwise have to ask again
    // on each move.
    Permite_Cancelar =
        data::valueAsInteger(U_KALDO::detail::valor(
            {"/*PRG#4492*/ SELECT NVL(MAX(CANCELAR_PEDIDO), 0) FROM KALDO_RH.FUNCIONARIO WHERE USERNAME = :usuario"},
            {{"usuario", Value(rtl::trim(U_KALDO::UsuarioAtual()))}})) == 1;
    // Cancelling applies to printed invoices only, state I, and needs the user's permission.
    b_Cancelar->setEnabled(!Q_Nota_Fiscal.isEmpty() && texto(Q_Nota_Fiscal, "SITUACAO") == "I" && Permite_Cancelar);
    bool agri = Ramo() == "AGRI";
    b_ordem_entrega->setVisible(agri);
    // Runs after the visibility of b_Adiciona is settled, because the position of the prescription
    // button depends on it.
    PosicionaReceituario();
    // on opening only a printed invoice offers its prescriptions; moving in the list decides then
    if (agri && (Q_Nota_Fiscal.isEmpty() || texto(Q_Nota_Fiscal, "SITUACAO") != "I")) b_receituario->setVisible(false);
}

// Offers prescriptions only for branch AGRI, on an invoice whose state does not begin with C or R
// and whose order operation is not R. An empty list hides the button.
void TF_Nota_Faturada::PosicionaReceituario() {
    bool agri = Ramo() == "AGRI";
    bool visivel = false;
    if (agri && !Q_Nota_Fiscal.isEmpty()) {
        std::string sit = texto(Q_Nota_Fiscal, "SITUACAO");
        // rfind with position 0 tests only the beginning of the text, so this reads "does not
        // start with C" and "does not start with R".
        visivel = sit.rfind("C", 0) != 0 && sit.rfind("R", 0) != 0 && texto(Q_Nota_Fiscal, "OPERACAO_PEDIDO") != "R";
    }
    b_receituario->setVisible(visivel);
    // Sits below the editing buttons when they are shown and moves up into their place when they
    // are hidden.
    b_receituario->setTop(b_Adiciona->visible() ? 120 : 31);
}

// While at least one valid invoice lacks its freight record the caption offers to generate: with
// three invoices and two records the count is 1. Once it reaches 0 the caption is just "CTRC".
void TF_Nota_Faturada::AtualizaCTRC() {
    reabre(*Q_VerificaFreteCTRC, {{"romaneio", Value(Romaneio())}});
    b_Exportacao_Frete->setCaption(Q_VerificaFreteCTRC->fieldByName("QUANTIDADE").asInteger() > 0 ? "Gerar CTRC" : "CTRC");
}

// Sets the buttons from the current invoice. General rules come first and the rules for branch and
// state follow, so a later line may deliberately undo an earlier one; moving a block changes the
// outcome.
void TF_Nota_Faturada::Q_Nota_FiscalAfterScroll() {
    if (!Q_Nota_Fiscal.active()) return;
    bool vazio = Q_Nota_Fiscal.isEmpty();
    std::string sit = vazio ? std::string() : texto(Q_Nota_Fiscal, "SITUACAO");
    std::string desc = vazio ? std::string() : texto(Q_Nota_Fiscal, "DESCRICAO_SITUACAO");
    bool altera = !vazio && Q_Nota_Fiscal.fieldByName("ALTERAR_NOTA_SAIDA").asInteger() == 1;
    bool selo = Q_Parametros.active() && !Q_Parametros.isEmpty() &&
                Q_Parametros.fieldByName("UTILIZA_SELO_FISCAL").asInteger() == 1;

    SpeedButton2->setEnabled(sit == "G");
    // Typing in the grid serves the stamp fields, so it is closed without stamps and also once the
    // invoice is printed.
    DBGrid1->setReadOnly(!selo || sit == "I");
    // Seven digits, a space and one more digit; without stamps the mask is removed.
    if (data::Field* f = Q_Nota_Fiscal.findField("SELO_FISCAL_NUMERO")) f->setEditMask(selo ? "0000000 0" : "");
    // Undoing is offered only on the invoice whose number equals MAIOR_NOTA, and not once it is
    // printed. With MAIOR_NOTA 103, invoice 102 leaves the button disabled.
    B_Desfazer->setEnabled(!vazio && sit != "I" &&
                           Q_Nota_Fiscal.fieldByName("NOTA_SAIDA").asFloat() ==
                               Q_Nota_Fiscal.fieldByName("MAIOR_NOTA").asFloat());
    // The count behind the caption is queried only when the button is in use.
    if (b_Exportacao_Frete->visible()) {
        AtualizaCTRC();
        b_Exportacao_Frete->setEnabled(sit.rfind("C", 0) != 0 && sit.rfind("R", 0) != 0);
    }
    b_Adiciona->setEnabled(altera);
    if (FrigSoap()) {
        SpeedButton1->setEnabled(sit == "I");
        // Overrides the general rule above: a distributed list takes no new invoices even if the
        // current one may be altered.
        if (F_Faturamento && F_Faturamento->distribuido) b_Adiciona->setEnabled(false);
    }
    // Final states: cancelling, changing, deleting and printing are switched off, the menu item
    // for printing included.
    if (desc == "Cancelada" || desc == "Denegada") {
        for (ui::Button* b : {b_Cancelar, b_modifica, b_excluir, b_imprime_nota}) b->setEnabled(false);
        NotaFiscal1->enabled = false;
    } else if (desc == "Impressa") {
        b_modifica->setEnabled(false);
        b_excluir->setEnabled(false);
        b_Cancelar->setEnabled(Permite_Cancelar);
        NotaFiscal1->enabled = true;
        // With form control on, a printed invoice cannot be printed again from here; SpeedButton1
        // is the command that frees it.
        b_imprime_nota->setEnabled(controla_formulario == 0);
    } else if (desc == "Gerada") {
        b_imprime_nota->setEnabled(true);
        NotaFiscal1->enabled = true;
        b_Cancelar->setEnabled(false);
        if (altera) {
            b_modifica->setEnabled(true);
            // An alterable invoice can still be barred from deletion: one invoice of the same
            // order in state C or R makes the count 1 and disables the button.
            reabre(*Q_VerificaBExcluir, {{"sequencial_pedido", Q_Nota_Fiscal.fieldValue("SEQUENCIAL_PEDIDO")}});
            b_excluir->setEnabled(Q_VerificaBExcluir->fieldByName("QUANTIDADE").asInteger() == 0);
            // Testing active() first is necessary, since FormShow opens Q_Distribuido only for
            // some lists. A list without distributed batches gets the add button back even if the
            // rule for FRIG and SOAP disabled it above.
            if (ZazadariOuDistribuicao() && Q_Distribuido->active() &&
                Q_Distribuido->fieldByName("QUANTIDADE").asInteger() == 0)
                b_Adiciona->setEnabled(true);
        } else {
            b_modifica->setEnabled(false);
            b_excluir->setEnabled(false);
        }
    }
    // For FRIG and SOAP the button is left as it is, whatever DUPLICATA says.
    if (!FrigSoap()) b_imprime_duplicata->setEnabled(!vazio && texto(Q_Nota_Fiscal, "DUPLICATA") == "Sim");
    // An empty list matches none of the state branches above, so printing has to be switched off
    // separately.
    if (vazio) b_imprime_nota->setEnabled(false);
    PosicionaReceituario();
}

// Selection is tested first, so a selected row has white text whatever its state. A state outside
// the four keeps the grid's default colour.
void TF_Nota_Faturada::DesenhaLinha(ui::CellDraw& c) {
    std::string sit = data::valueAsString(c.valueOf("DESCRICAO_SITUACAO"));
    if (c.selected) c.fontColor = ui::clWhite;
    else if (sit == "Cancelada") c.fontColor = ui::clGray;
    else if (sit == "Denegada") c.fontColor = ui::rgb(29, 158, 165);
    else if (sit == "Impressa") c.fontColor = ui::clBlack;
    else if (sit == "Gerada") c.fontColor = ui::clGreen;
}

// Returns the selected invoices for an action, or shows the caller's message and aborts that
// action. The focused row must itself be selected: with rows 1 and 2 selected and the focus on row
// 5, the user gets the message. Callers can therefore count on at least one bookmark.
std::vector<data::Bookmark> TF_Nota_Faturada::Selecionadas(const std::string& mensagem) {
    auto* v = DBGrid1->view();
    int atual = v->focusedDataRow();
    if (v->selectedCount() == 0 || atual < 0 || !v->isSelected(atual)) {
        ui::messageDlg(mensagem, MsgType::Information, ui::Buttons_OK);
        if (DBGrid1->canFocus()) DBGrid1->setFocus();
        throw rtl::Abort();
    }
    return v->selectedBookmarks();
}

// Disabled controls keep the scroll handler from running, and the update block keeps the grid from
// repainting in between. Both are released in reverse order, after the cursor has gone to the
// first invoice.
void TF_Nota_Faturada::b_SelecionarClick() {
    Q_Nota_Fiscal.disableControls();
    auto* v = DBGrid1->view();
    v->beginUpdate();
    v->selectAll();
    Q_Nota_Fiscal.first();
    v->endUpdate();
    Q_Nota_Fiscal.enableControls();
}
