// The order window: its controls and queries, what each show sets up, the activation check,
// tabs, delivery date, the client's order number and the panels' heights.
#include "orders/U_DigitacaoPedidoDetalhe.h"

#include "billing/Faturar.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/PedidoRefaturado.h"
#include "orders/U_LiberacaoPreco.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

// Builds the order detail window on the record that the order list holds, and prepares it again at
// each show. The constructor creates queries, controls and handlers in that order, and binds the
// header to the list's data sources, so the list must be open first. FormShow then sets up the
// window in numbered steps, in which later steps override enabled states and visibility set by
// earlier ones. While it runs, mostrando_ is true and the date and check-box handlers hold back.
// Saves go through Grava, with OnCommit adding the observations and other dependent writes, while
// a few handlers write to the database directly.
TF_DigitacaoPedidoDetalhe* F_DigitacaoPedidoDetalhe = nullptr;

namespace orders {
// Declared here and defined in another unit, so the value is shared by the code that links to it
// rather than kept per window.
extern double vIndiceDolar;
}

namespace {

// Creates an edit through `dono`, places it inside `pai` and binds it to one column of `ds`. The
// returned pointer is for wiring and later state changes; what the user types goes to the bound
// record, so code should read the field and not keep its own copy.
ui::DbEdit* campoBD(ui::Component* dono, const char* nome, ui::Control* pai, data::DataSource* ds, const char* campo) {
    auto* e = dono->create<ui::DbEdit>(nome, pai);
    e->setDataSource(ds);
    e->setDataField(campo);
    return e;
}

// The display counterpart of campoBD: the text follows the bound column of the current record, so
// setting the field is enough to refresh the label.
ui::DbLabel* rotuloBD(ui::Component* dono, const char* nome, ui::Control* pai, data::DataSource* ds, const char* campo) {
    auto* l = dono->create<ui::DbLabel>(nome, pai);
    l->setDataSource(ds);
    l->setDataField(campo);
    return l;
}

// Height of one line of the header (a row of edits with their buttons and names).
constexpr int kLinha = 36;

} // namespace

// Controls such as ToolBar1, PopupMenu2, B_Novo and Adiciona1 are used here without being created,
// so they have to exist once the base constructor has run. Queries come before the controls that
// list them, and the control handlers are attached near the end, when the controls they touch
// exist. No order data is loaded here; that is left to FormShow, because the same window object
// can be shown for a new or an existing order.
TF_DigitacaoPedidoDetalhe::TF_DigitacaoPedidoDetalhe(ui::Component* owner) : TF_DetailGrid5(owner) {
    // Checked before anything is built, since the next statements read DS_MainTable and
    // DS_Observacoes from the list window and would otherwise follow a null pointer.
    if (!F_DigitacaoPedido) throw rtl::Exception("A janela do pedido precisa da lista de pedidos.");
    F_DigitacaoPedidoDetalhe = this;
    setCaption("Detalhe Pedido");
    setWindowState(ui::WindowState::Maximized);
    data::DataSource* ds = F_DigitacaoPedido->DS_MainTable;
    data::DataSource* obs = F_DigitacaoPedido->DS_Observacoes;

    B_FecharPedido = create<ui::Button>("B_FecharPedido", ToolBar1, "&Fechar");
    B_FecharPedido->setHint("Fechar Pedido");

    // Queries first: the data-aware controls below list some of them.
    Q_Item_Pedido = create<data::Query>("Q_Item_Pedido");
    // Item changes are held in memory until they are applied, and UpdQ_Item_Pedido supplies the
    // statements used then. FormShow step 10 may replace its update statement, so the two objects
    // have to stay linked.
    Q_Item_Pedido->setCachedUpdates(true);
    UpdQ_Item_Pedido = create<data::UpdateSql>("UpdQ_Item_Pedido");
    Q_Item_Pedido->setUpdateObject(UpdQ_Item_Pedido);
    DSQ_Item_Pedido = create<data::DataSource>("DSQ_Item_Pedido", Q_Item_Pedido);
    Q_UpdateItemPedido = create<data::Query>("Q_UpdateItemPedido");
    criaConsultaItens();
    Q_Peso = create<data::Query>("Q_Peso");
    // Sums quantity times gross weight over the order's items. A cancelled item counts as zero,
    // and so does a missing quantity or weight. For example, 10 units at 2.5 plus a cancelled line
    // of 4 units at 3 give 25. The outer NVL turns the null sum of an order without items into 0.
    Q_Peso->sql = {"/*PRG#270*/ SELECT NVL(SUM(CASE WHEN NVL(I.ROTULO, ' ') = 'CANCELADO' THEN 0",
                   "       ELSE NVL(I.QUANTIDADE, 0) * NVL(PR.PESO_BRUTO, 0) END), 0) PESO_BRUTO",
                   "  FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                   " WHERE I.SEQUENCIAL_PEDIDO = :sequencial_pedido"};
    Q_Credito_Cliente = create<data::Query>("Q_Credito_Cliente");
    DS_Credito_Cliente = create<data::DataSource>("DS_Credito_Cliente", Q_Credito_Cliente);
    Q_CreditoCliente = create<data::Query>("Q_CreditoCliente");
    Q_CreditoClienteRPL = create<data::Query>("Q_CreditoClienteRPL");
    prcAtualizaHistCreditoCliente = create<data::StoredProc>("prcAtualizaHistCreditoCliente");
    prcAtualizaHistCreditoCliente->storedProcName = "KALDO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE";
    prcAtualizaHistCreditoCliente->addParam("P_CODIGO_CLIENTE");
    // Declared in-out because the procedure hands a result back through it; the other two are
    // plain inputs. The names must match the procedure's own parameters.
    prcAtualizaHistCreditoCliente->addParam("P_ATUALIZOU", data::ParamDir::InOut);
    prcAtualizaHistCreditoCliente->addParam("P_EMPRESA_LOCAL");
    Q_Pedidos_Dia = create<data::Query>("Q_Pedidos_Dia");
    Q_LogoAnaliseCredito = create<data::Query>("Q_LogoAnaliseCredito");
    Q_LogoAnaliseCredito->sql = {"/*PRG#270*/ SELECT FORMA_ANALISE_CREDITO, SUPPLIER_LOGOTIPO FROM KALDO_FIN.TIPO_ANALISE_CREDITO",
                                 " WHERE FORMA_ANALISE_CREDITO = :FORMA_ANALISE_CREDITO"};
    Q_Cliente = create<data::Query>("Q_Cliente");
    // The LEFT JOIN keeps the row of an entity that has no client record: ID_ENTIDADE is filled
    // and the client columns are null, so a non-empty result does not prove that a client exists.
    // TEM_SECAO is a count of sections, not a 0 or 1 flag. The company parameter only affects the
    // name.
    Q_Cliente->sql = {
        "/*PRG#270*/ SELECT E.ID_ENTIDADE, C.CGC_MATRIZ, C.TIPO_LIMITE_PEDIDO, C.CODIGO_CLIENTE, C.UF,",
        "       KALDO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(C.CODIGO_CLIENTE, :CODIGO_EMPRESA) NOME,",
        "       NVL(C.EXIGE_INF_PEDIDO_COMPRA_XML, 0) EXIGE_INF_PEDIDO_COMPRA_XML,",
        "       (SELECT COUNT(*) FROM KALDO_VEN.SECAO_COMERCIAL_CLIENTE S WHERE S.CODIGO_CLIENTE = C.CODIGO_CLIENTE) TEM_SECAO,",
        "       NVL(C.IGNORAR_LIMITE_CREDITO_MATRIZ, 0) IGNORAR_LIMITE_CREDITO_MATRIZ",
        "  FROM KALDO_VEN.ENTIDADE E",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE",
        " WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE"};
    // Opening this query has side effects: each open runs Q_ClienteAfterOpen. FormShow relies on
    // this when it reopens the query for an existing order.
    Q_Cliente->afterOpen = [this](data::Dataset&) { Q_ClienteAfterOpen(); };
    Q_Entidade = create<data::Query>("Q_Entidade");
    Q_Entidade->sql = {"/*PRG#270*/ SELECT ID_ENTIDADE FROM KALDO_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE"};
    Q_LocalEntrega = create<data::Query>("Q_LocalEntrega");
    // Returns the client's own address with each delivery place, and still returns one row when
    // the client has no place. The two parameters do different jobs: SEQUENCIAL_LOCAL_ENTREGA = 0
    // lists all the client's places and another value picks one, while LOCAL_ENTREGA = 0 blanks
    // the place's address columns. The captions are part of the values, so a null column gives
    // null rather than a bare "Bairro: ".
    Q_LocalEntrega->sql = {
        "/*PRG#270*/ SELECT CASE WHEN C.ENDERECO IS NOT NULL THEN 'Endereço: ' || C.ENDERECO || ' ' || C.NUMERO END",
        "       ENDERECO_CLIENTE,",
        "       CASE WHEN C.BAIRRO IS NOT NULL THEN 'Bairro: ' || C.BAIRRO END BAIRRO_CLIENTE,",
        "       CASE WHEN C.CIDADE IS NOT NULL THEN 'Cidade: ' || C.CIDADE END CIDADE_CLIENTE,",
        "       CASE WHEN C.CEP IS NOT NULL THEN 'Cep: ' || C.CEP END CEP_CLIENTE,",
        "       CASE WHEN C.UF IS NOT NULL THEN 'UF: ' || C.UF END UF_CLIENTE,",
        "       L.ID_LOCAL_ENTREGA SEQUENCIAL_LOCAL_ENTREGA,",
        "       CASE WHEN :LOCAL_ENTREGA <> 0 AND L.ENDERECO IS NOT NULL",
        "         THEN 'Endereço: ' || L.ENDERECO || ' ' || L.NUMERO END ENDERECO_LOCAL_ENTREGA,",
        "       CASE WHEN :LOCAL_ENTREGA <> 0 AND L.BAIRRO IS NOT NULL THEN 'Bairro: ' || L.BAIRRO END BAIRRO_LOCAL_ENTREGA,",
        "       CASE WHEN :LOCAL_ENTREGA <> 0 AND L.CIDADE IS NOT NULL THEN 'Cidade: ' || L.CIDADE END CIDADE_LOCAL_ENTREGA,",
        "       CASE WHEN :LOCAL_ENTREGA <> 0 AND L.CEP IS NOT NULL THEN 'Cep: ' || L.CEP END CEP_LOCAL_ENTREGA,",
        "       CASE WHEN :LOCAL_ENTREGA <> 0 AND L.UF IS NOT NULL THEN 'UF: ' || L.UF END UF_LOCAL_ENTREGA,",
        "       KALDO_FIN.PKG_CLIENTE.RETORNA_LOCAL_ENTREGA(C.CODIGO_CLIENTE, L.ID_LOCAL_ENTREGA) DESCRICAO_LOCAL_ENTREGA",
        "  FROM KALDO_FIN.CLIENTE C",
        "  LEFT JOIN KALDO_FIN.LOCAL_ENTREGA L ON L.CODIGO_CLIENTE = C.CODIGO_CLIENTE",
        "   AND (:SEQUENCIAL_LOCAL_ENTREGA = 0 OR L.ID_LOCAL_ENTREGA = :SEQUENCIAL_LOCAL_ENTREGA)",
        " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE"};
    DS_LocalEntrega = create<data::DataSource>("DS_LocalEntrega", Q_LocalEntrega);
    Q_ModalidadePadrao = create<data::Query>("Q_ModalidadePadrao");
    DS_ModalidadePadrao = create<data::DataSource>("DS_ModalidadePadrao", Q_ModalidadePadrao);
    Q_Categoria = create<data::Query>("Q_Categoria");
    Q_Categoria->sql = {"/*PRG#270*/ SELECT BLOQUEIO_POR_LIMITE, NECESSITA_APROVACAO, SUB_OPERACAO, GERAR_NOTA_REMESSA,",
                        "       INFORMAR_QTDE_AUX_MOV_ESTOQUE, UTILIZA_COTA_ESTOQUE",
                        "  FROM KALDO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO"};
    // As with Q_Cliente, opening the category is what triggers its dependent logic, so code that
    // needs that logic has to close and reopen the query.
    Q_Categoria->afterOpen = [this](data::Dataset&) { Q_CategoriaAfterOpen(); };
    Q_VerificaTabelaPrecoCliente = create<data::Query>("Q_VerificaTabelaPrecoCliente");
    // Description and number are selected twice: once under readable headings and once under their
    // plain column names, which keeps the values reachable by field name whatever the headings
    // say. A client tied to no price list gives an empty result.
    Q_VerificaTabelaPrecoCliente->sql = {
        "/*PRG#270*/ SELECT T.DESCRICAO \"Descrição\", T.NUMERO_TABELA \"Número\", T.DESCRICAO, T.SEQUENCIAL_TABELA_PRECO,",
        "       T.NUMERO_TABELA, T.VARIACAO_UNIDADE_VENDIDA, T.TIPO_QTDE_NEGOCIADA",
        "  FROM KALDO_FIN.CLIENTE_TABELA_PRECO CT",
        "  JOIN KALDO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = CT.SEQUENCIAL_TABELA_PRECO",
        " WHERE CT.CODIGO_CLIENTE = :CODIGO_CLIENTE",
        " ORDER BY T.NUMERO_TABELA"};
    Q_CondicaoDesconto = create<data::Query>("Q_CondicaoDesconto");
    Q_EspecieCobranca = create<data::Query>("Q_EspecieCobranca");
    Q_EspecieCobranca->sql = {"/*PRG#270*/ SELECT TIPO, ID_INTEGRACAO_API, TIPO_INTEGRACAO_API, ID_AUTO_TEXTO_INTEGRACAO",
                              "  FROM KALDO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA"};
    Q_ValidaBotaoSolicitaCredito = create<data::Query>("Q_ValidaBotaoSolicitaCredito");
    // USER is the connected database user, so the answer depends on the session. The inner join
    // yields no row when that user has no permission record for the company, which is why FormShow
    // tests isEmpty() before reading either column.
    Q_ValidaBotaoSolicitaCredito->sql = {
        "/*PRG#270*/ SELECT NVL(P.ATIVAR_CONTROLE_ANALI_CREDITO, 0) ATIVAR_CONTROLE_ANALI_CREDITO,",
        "       NVL(A.SOLICITAR_CREDITO, 0) SOLICITAR_CREDITO",
        "  FROM KALDO_VEN.PARAMETROS P",
        "  JOIN KALDO_VEN.PERMISSAO_ANALISE_CREDITO A ON A.USERNAME = USER AND A.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"};
    Q_BuscaSituacao = create<data::Query>("Q_BuscaSituacao");
    Q_ItemDistribuicaoRede = create<data::Query>("Q_ItemDistribuicaoRede");
    Q_ExcluirPedido = create<data::Query>("Q_ExcluirPedido");
    // Removes the order's items and leaves the PEDIDO row itself in place. The block commits on
    // its own, so other uncommitted work in the same session is made permanent with it, and the
    // deletion cannot be rolled back afterwards.
    Q_ExcluirPedido->sql = {"BEGIN", "  DELETE FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;",
                            "  COMMIT;", "END;"};
    Q_HistoricoReentrega = create<data::Query>("Q_HistoricoReentrega");
    // Lists the order's bulletins with operation 'R', latest first. The LEFT JOIN keeps a bulletin
    // whose reason is not registered; the reason text then shows the code followed by " - " and
    // nothing more.
    Q_HistoricoReentrega->sql = {
        "/*PRG#270*/ SELECT C.SEQUENCIAL_PEDIDO, C.SEQUENCIAL_ROMANEIO_REENTREGA ROMANEIO, B.ID_BOLETIM_OCORRENCIA_DEV,",
        "       B.SEQUENCIAL_MOTIVO_DEVOLUCAO, M.DESCRICAO,",
        "       B.SEQUENCIAL_MOTIVO_DEVOLUCAO || ' - ' || M.DESCRICAO MOTIVO_OCORRENCIA, B.OBSERVACAO, C.USUARIO, C.DATA",
        "  FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV B",
        "  JOIN KALDO_VEN.CONTROLE_PEDIDO_ENTREGAS C ON C.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO",
        "   AND C.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV",
        "  LEFT JOIN KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA M ON M.CODIGO_MOTIVO_DEVOLUCAO_VENDA = B.SEQUENCIAL_MOTIVO_DEVOLUCAO",
        " WHERE B.SEQUENCIAL_PEDIDO = :sequencial_pedido AND B.OPERACAO = 'R'",
        " ORDER BY C.DATA DESC, B.ID_BOLETIM_OCORRENCIA_DEV"};
    // The order number is filled in at each open, so callers just close and open the query and get
    // the history of the current record. A parameter set by hand beforehand would be overwritten.
    Q_HistoricoReentrega->beforeOpen = [this](data::Dataset&) {
        Q_HistoricoReentrega->paramByName("sequencial_pedido").setValue(registro().fieldValue("SEQUENCIAL_PEDIDO"));
    };
    DS_HistoricoReentrega = create<data::DataSource>("DS_HistoricoReentrega", Q_HistoricoReentrega);
    Q_ItemComissao = create<data::Query>("Q_ItemComissao");
    // The window function repeats the order's total on each row, adding entries with operation 'C'
    // and subtracting the others. With a 'C' of 100.00 and another operation of 30.00, both rows
    // carry 70.00 in VALOR_COMISSAO_TOTAL. The grid's footer reads the total from there, so the
    // column has to stay even though no grid column shows it.
    Q_ItemComissao->sql = {
        "/*PRG#270*/ SELECT C.DATA_CRIACAO, C.DATA, E.DESCRICAO ESPECIE, C.OPERACAO, C.DOCUMENTO, C.TITULO_LIBERACAO,",
        "       C.VALOR_BASE, C.ALIQUOTA, C.VALOR_COMISSAO,",
        "       SUM(CASE WHEN C.OPERACAO = 'C' THEN C.VALOR_COMISSAO ELSE -C.VALOR_COMISSAO END) OVER () VALOR_COMISSAO_TOTAL",
        "  FROM KALDO_FIN.CONTA_CORRENTE_AGENTE C",
        "  LEFT JOIN KALDO_FIN.ESPECIE_COMISSAO E ON E.ID_ESPECIE_COMISSAO = C.ID_ESPECIE_COMISSAO",
        " WHERE C.SEQUENCIAL_PEDIDO = :sequencial_pedido"};
    Q_ItemComissao->setCachedUpdates(true);
    // The formats are set after each open, when the result's fields are available to look up by
    // name.
    Q_ItemComissao->afterOpen = [](data::Dataset& d) {
        for (const char* f : {"VALOR_BASE", "ALIQUOTA", "VALOR_COMISSAO"}) d.fieldByName(f).setDisplayFormat("###,###0.00");
    };
    DS_ItemComissao = create<data::DataSource>("DS_ItemComissao", Q_ItemComissao);

    // Header.
    pnlCabecalho = create<ui::Panel>("pnlCabecalho", this);
    pnlCabecalho->setAlign(ui::Align::Top);
    Panel_Pedido = create<ui::Panel>("Panel_Pedido", pnlCabecalho);
    create<ui::Label>("lblPedido", Panel_Pedido, "Pedido");
    lblNumeroPedido = rotuloBD(this, "lblNumeroPedido", Panel_Pedido, ds, "NUMERO_PEDIDO");
    txtSituacaoPedido = rotuloBD(this, "txtSituacaoPedido", Panel_Pedido, ds, "SITUACAO_PED");
    Panel_Empresa = create<ui::Panel>("Panel_Empresa", pnlCabecalho);
    create<ui::Label>("lblTituloEmpresa", Panel_Empresa, "Empresa");
    lblEmpresa = create<ui::Label>("lblEmpresa", Panel_Empresa);
    create<ui::Label>("lblTituloData", Panel_Empresa, "Data");
    lblDataEmissao = rotuloBD(this, "lblDataEmissao", Panel_Empresa, ds, "DATA_EMISSAO");
    create<ui::Label>("lblTituloRegiao", Panel_Empresa, "Região de Venda");
    lblRegiaoVenda = rotuloBD(this, "lblRegiaoVenda", Panel_Empresa, ds, "REGIAO_VENDA");
    create<ui::Label>("lblTituloCriacao", Panel_Empresa, "Criação");
    lblCriacao = rotuloBD(this, "lblCriacao", Panel_Empresa, ds, "CRIACAO");
    Panel_EquipeVenda = create<ui::Panel>("Panel_EquipeVenda", pnlCabecalho);
    create<ui::Label>("lblEquipe", Panel_EquipeVenda, "Equipe de Venda");
    dbEquipeVenda = campoBD(this, "dbEquipeVenda", Panel_EquipeVenda, ds, "CODIGO_EQUIPE_VENDA");
    b_EquipeVenda = create<ui::Button>("b_EquipeVenda", Panel_EquipeVenda, "...");
    lblDescricaoEquipe = rotuloBD(this, "lblDescricaoEquipe", Panel_EquipeVenda, ds, "DESCRICAO_EQUIPE_VENDA");
    Panel_AgenteCliente = create<ui::Panel>("Panel_AgenteCliente", pnlCabecalho);
    create<ui::Label>("lblAgente", Panel_AgenteCliente, "Agente");
    DBEdit1 = campoBD(this, "DBEdit1", Panel_AgenteCliente, ds, "CODIGO_ENTIDADE_REPRESENTANTE");
    b_representante = create<ui::Button>("b_representante", Panel_AgenteCliente, "...");
    lblNomeRepresentante = rotuloBD(this, "lblNomeRepresentante", Panel_AgenteCliente, ds, "NOME_FANTASIA_REPRESENTANTE");
    create<ui::Label>("lblCliente", Panel_AgenteCliente, "Cliente");
    DBEdit4 = campoBD(this, "DBEdit4", Panel_AgenteCliente, ds, "CODIGO_ENTIDADE_CLIENTE");
    B_Cliente = create<ui::Button>("B_Cliente", Panel_AgenteCliente, "...");
    lblNomeCliente = rotuloBD(this, "lblNomeCliente", Panel_AgenteCliente, ds, "NOME_CLIENTE");
    Panel_Secao = create<ui::Panel>("Panel_Secao", pnlCabecalho);
    create<ui::Label>("lblSecao", Panel_Secao, "Seção");
    DBEdit9 = campoBD(this, "DBEdit9", Panel_Secao, ds, "ID_SECAO_COMERCIAL");
    b_secao = create<ui::Button>("b_secao", Panel_Secao, "...");
    lblDescricaoSecao = rotuloBD(this, "lblDescricaoSecao", Panel_Secao, ds, "DESCRICAO_SECAO_COMERCIAL");
    pnlCondicoes = create<ui::Panel>("pnlCondicoes", pnlCabecalho);
    create<ui::Label>("lblCategoria", pnlCondicoes, "Categoria");
    DBEdit3 = campoBD(this, "DBEdit3", pnlCondicoes, ds, "SEQUENCIAL_CATEGORIA_PEDIDO");
    B_Categoria = create<ui::Button>("B_Categoria", pnlCondicoes, "...");
    lblDescricaoCategoria = rotuloBD(this, "lblDescricaoCategoria", pnlCondicoes, ds, "DESCRICAO_CATEGORIA");
    create<ui::Label>("lblTabela", pnlCondicoes, "Tabela Preço");
    DBEdit5 = campoBD(this, "DBEdit5", pnlCondicoes, ds, "NUMERO_TABELA");
    B_TabelaPreco = create<ui::Button>("B_TabelaPreco", pnlCondicoes, "...");
    lblDescricaoTabela = rotuloBD(this, "lblDescricaoTabela", pnlCondicoes, ds, "DESCRICAO_TABELA_PRECO");
    create<ui::Label>("lblCondicao", pnlCondicoes, "Condição Pagamento");
    DBEdit6 = campoBD(this, "DBEdit6", pnlCondicoes, ds, "CODIGO_CONDICAO_PAGAMENTO");
    B_CondicaoPagamento = create<ui::Button>("B_CondicaoPagamento", pnlCondicoes, "...");
    lblDescricaoCondicao = rotuloBD(this, "lblDescricaoCondicao", pnlCondicoes, ds, "DESCRICAO_CONDICAO_PAGAMENTO");
    create<ui::Label>("lblEspecie", pnlCondicoes, "Espécie Cobrança");
    DBEdit11 = campoBD(this, "DBEdit11", pnlCondicoes, ds, "ID_ESPECIE_COBRANCA");
    B_EspeciePagamento = create<ui::Button>("B_EspeciePagamento", pnlCondicoes, "...");
    lblDescricaoEspecie = rotuloBD(this, "lblDescricaoEspecie", pnlCondicoes, ds, "DESCRICAO_ESPECIE_COBRANCA");
    pnlNotaDevolucao = create<ui::Panel>("pnlNotaDevolucao", pnlCondicoes);
    create<ui::Label>("lblNotaDevolucaoTitulo", pnlNotaDevolucao, "Chave Nota Devolução");
    DBNotaDevolucao = campoBD(this, "DBNotaDevolucao", pnlNotaDevolucao, ds, "NOTA_DEVOLUCAO");
    b_nota_dev = create<ui::Button>("b_nota_dev", pnlNotaDevolucao, "...");
    lblNotaDevolucao = rotuloBD(this, "lblNotaDevolucao", pnlNotaDevolucao, ds, "DESC_ENTRADA_DEV");
    // Hidden until FormShow step 35 finds a return note on the order. ajustaAlturaPaineis reads
    // this visibility to decide how tall the terms panel must be.
    pnlNotaDevolucao->setVisible(false);
    pnlDataEntrega = create<ui::Panel>("pnlDataEntrega", pnlCondicoes);
    CheckBox1 = create<ui::CheckBox>("CheckBox1", pnlDataEntrega, "Data Entrega");
    AdrockDBDateTimeEdit1 = create<ui::DbDateEdit>("AdrockDBDateTimeEdit1", pnlDataEntrega);
    AdrockDBDateTimeEdit1->setDataSource(ds);
    AdrockDBDateTimeEdit1->setDataField("DATA_ENTREGA");
    // Starts disabled because the date can be entered only while CheckBox1 is ticked;
    // habilitaDataEntrega keeps the two in step.
    AdrockDBDateTimeEdit1->setEnabled(false);

    // Header lines, one above the other; the terms panel's rows share its height.
    for (ui::Panel* p : {Panel_Pedido, Panel_Empresa, Panel_EquipeVenda, Panel_AgenteCliente, Panel_Secao}) {
        p->setAlign(ui::Align::Top);
        p->setHeight(kLinha);
    }
    pnlCondicoes->setAlign(ui::Align::Top);
    pnlNotaDevolucao->setHeight(kLinha);
    pnlDataEntrega->setHeight(kLinha);

    // Tabs.
    PageControl1 = create<ui::PageControl>("PageControl1", this);
    PageControl1->setAlign(ui::Align::Client);
    Tab_Produto = create<ui::TabSheet>("Tab_Produto", PageControl1, "&Produtos");
    create<ui::Label>("lblEmbarque", Tab_Produto, "Previsão de Embarque");
    edtDataEmbarque = create<ui::DbDateEdit>("edtDataEmbarque", Tab_Produto);
    edtDataEmbarque->setDataSource(ds);
    edtDataEmbarque->setDataField("DATA_EMBARQUE");
    pnlMixProduto = create<ui::GroupBox>("pnlMixProduto", Tab_Produto, "Quantidade Negociada Por Pedido (Mix de Produtos)");
    create<ui::Label>("lblQuantidadePrevista", pnlMixProduto, "Quantidade Prevista");
    edtQuantidadePrevista = campoBD(this, "edtQuantidadePrevista", pnlMixProduto, ds, "QUANTIDADE_PREVISTA");
    create<ui::Label>("lblRestante", pnlMixProduto, "Restante");
    lblRestanteMix = rotuloBD(this, "lblRestanteMix", pnlMixProduto, ds, "RESTANTE_MIX_PRODUTO");
    btnCalcular = create<ui::Button>("btnCalcular", pnlMixProduto, "&Calcular");
    pnlMixProduto->setVisible(false);
    ckbDistribuicaoRede = create<ui::CheckBox>("ckbDistribuicaoRede", Tab_Produto, "Distribuição Rede");
    grdItens = create<ui::Grid>("grdItens", Tab_Produto);
    grdItensView = grdItens->view();
    // The grid shows the item query but is read-only. Changes to items go through the buttons
    // below it, whose handlers can apply the order's rules.
    grdItensView->setDataSource(DSQ_Item_Pedido);
    grdItens->setReadOnly(true);
    pnlBotoesItens = create<ui::Panel>("pnlBotoesItens", Tab_Produto);
    B_Adiciona = create<ui::Button>("B_Adiciona", pnlBotoesItens, "Inclui Itens Pedido");
    B_Altera = create<ui::Button>("B_Altera", pnlBotoesItens, "Altera Itens Pedido");
    B_Exclui = create<ui::Button>("B_Exclui", pnlBotoesItens, "Exclui Itens Pedido");
    btnListaCortesProdutos = create<ui::Button>("btnListaCortesProdutos", pnlBotoesItens, "Lista de Cortes de Produtos");
    btnCortarProdutoPedido = create<ui::Button>("btnCortarProdutoPedido", pnlBotoesItens, "Cortar Produto do Pedido");
    btnLiberarPrecoVenda = create<ui::Button>("btnLiberarPrecoVenda", pnlBotoesItens, "Liberar Preço de Venda");
    pnlBoletim = create<ui::Panel>("pnlBoletim", pnlBotoesItens);
    B_AdicionaComposicao = create<ui::Button>("B_AdicionaComposicao", pnlBoletim, "Inclui Produto Composição");
    B_AdicionaItens = create<ui::Button>("B_AdicionaItens", pnlBoletim, "Inclui Produto do Boletim de Ocorrência");
    lblPrecoMinimo = create<ui::Label>("lblPrecoMinimo", Tab_Produto, "* Preço unitário venda menor que o preço mínimo permitido");
    PopupMenu2->addItem("N1", "-");
    mnuListaCortes = PopupMenu2->addItem("mnuListaCortes", "Lista de Cortes de Produtos");
    mnuCortarProduto = PopupMenu2->addItem("mnuCortarProduto", "Cortar Produto");
    PopupMenu2->addItem("N2", "-");
    mnuBoletim = PopupMenu2->addItem("mnuBoletim", "Incluir Produto do Boletim Ocorrência");
    mnuComposicao = PopupMenu2->addItem("mnuComposicao", "Incluir Produto Composição");
    grdItens->setPopupMenu(PopupMenu2);
    configuraGradeItens();
    criaConsultaPauta();

    TabSheet1 = create<ui::TabSheet>("TabSheet1", PageControl1, "&Descontos");
    // Builds one discount row and stores the new panel and edit in the members passed by
    // reference. The label names are derived from the panel's, so "pnlDescontoEspecial" gives
    // "pnlDescontoEspecialTitulo" and "pnlDescontoEspecialPct"; a panel name therefore must not
    // repeat within the window.
    auto linhaDesconto = [&](const char* painel, const char* titulo, const char* edit, const char* campo, ui::Panel*& p,
                             ui::DbEdit*& e) {
        p = create<ui::Panel>(painel, TabSheet1);
        create<ui::Label>(std::string(painel) + "Titulo", p, titulo);
        e = campoBD(this, edit, p, ds, campo);
        create<ui::Label>(std::string(painel) + "Pct", p, "%");
    };
    linhaDesconto("pnlDescontoPromocional", "Desconto Promocional", "edtDescontoPromocional", "DESCONTO_PROMOCIONAL",
                  pnlDescontoPromocional, edtDescontoPromocional);
    linhaDesconto("pnlDescontoEspecial", "Desconto Especial", "edtDescontoEspecial", "DESCONTO_ESPECIAL",
                  pnlDescontoEspecial, edtDescontoEspecial);
    linhaDesconto("pnlDescontoFinanceiro", "Desconto Financeiro", "edtDescontoFinanceiro", "DESCONTO_DUPLICATA",
                  pnlDescontoFinanceiro, edtDescontoFinanceiro);
    lblSuframa = create<ui::Label>("lblSuframa", TabSheet1, "* Desconto referênte ao Suframa");
    lblSuframa->setVisible(false);

    Tab_LocalEntrega = create<ui::TabSheet>("Tab_LocalEntrega", PageControl1, "&Entrega");
    pnlOrdem = create<ui::Panel>("pnlOrdem", Tab_LocalEntrega);
    create<ui::Label>("lblOrdem", pnlOrdem, "Ordem");
    edtOrdemCarregamento = campoBD(this, "edtOrdemCarregamento", pnlOrdem, ds, "ORDEM_CARREGAMENTO");
    create<ui::Label>("lblPedidoCliente", Tab_LocalEntrega, "Pedido Cliente");
    DBEdit12 = campoBD(this, "DBEdit12", Tab_LocalEntrega, ds, "PEDIDO_CLIENTE");
    // Limits typing to 15 characters. The number is handled as text up to the database, see
    // DBEdit12Exit.
    DBEdit12->setMaxLength(15);
    create<ui::Label>("lblFilialCliente", Tab_LocalEntrega, "Filial Cliente");
    edtFilialCliente = campoBD(this, "edtFilialCliente", Tab_LocalEntrega, ds, "OBS_CONT");
    pnlNumeroReservado = create<ui::Panel>("pnlNumeroReservado", Tab_LocalEntrega);
    create<ui::Label>("lblNumeroReservado", pnlNumeroReservado, "Número Nota  Fiscal");
    edtNumeroReservado = campoBD(this, "edtNumeroReservado", pnlNumeroReservado, ds, "NUMERO_RESERVADO_NOTA");
    create<ui::Label>("lblSerieReservado", pnlNumeroReservado, "Série");
    edtSerieReservado = campoBD(this, "edtSerieReservado", pnlNumeroReservado, ds, "SERIE_RESERVADO_NOTA");
    pnlNumeroReservado->setVisible(false);
    PageControl2 = create<ui::PageControl>("PageControl2", Tab_LocalEntrega);
    tabLocal = create<ui::TabSheet>("tabLocal", PageControl2, "Local");
    lblEnderecoCliente = create<ui::Label>("lblEnderecoCliente", tabLocal);
    lblBairroCliente = create<ui::Label>("lblBairroCliente", tabLocal);
    lblCidadeCliente = create<ui::Label>("lblCidadeCliente", tabLocal);
    lblCepCliente = create<ui::Label>("lblCepCliente", tabLocal);
    lblUfCliente = create<ui::Label>("lblUfCliente", tabLocal);
    check_enderecoprincipal = create<ui::CheckBox>("check_enderecoprincipal", tabLocal, "Endereço Principal");
    check_outro = create<ui::CheckBox>("check_outro", tabLocal, "Outro");
    // The choices come from Q_LocalEntrega, while the chosen key is stored in the order's
    // SEQUENCIAL_LOCAL_ENTREGA. The list shows ENDERECO_LOCAL_ENTREGA, which that query leaves
    // null when its LOCAL_ENTREGA parameter is 0.
    DBLookupComboBox2 = create<ui::DbLookupCombo>("DBLookupComboBox2", tabLocal);
    DBLookupComboBox2->listSource = DS_LocalEntrega;
    DBLookupComboBox2->keyField = "SEQUENCIAL_LOCAL_ENTREGA";
    DBLookupComboBox2->listField = "ENDERECO_LOCAL_ENTREGA";
    DBLookupComboBox2->setDataSource(ds);
    DBLookupComboBox2->setDataField("SEQUENCIAL_LOCAL_ENTREGA");
    B_Local_Entrega = create<ui::Button>("B_Local_Entrega", tabLocal, "...");
    lblBairroLocal = create<ui::Label>("lblBairroLocal", tabLocal);
    lblCidadeLocal = create<ui::Label>("lblCidadeLocal", tabLocal);
    lblCepLocal = create<ui::Label>("lblCepLocal", tabLocal);
    lblUfLocal = create<ui::Label>("lblUfLocal", tabLocal);
    tabHistoricoReentrega = create<ui::TabSheet>("tabHistoricoReentrega", PageControl2, "Histórico Reentrega");
    grdHistoricoReentrega = create<ui::Grid>("grdHistoricoReentrega", tabHistoricoReentrega);
    grdHistoricoReentrega->view()->setDataSource(DS_HistoricoReentrega);
    // Pairs each query column with its heading; the order of the pairs is the order of the grid
    // columns. A name used here must exist in the Q_HistoricoReentrega select list.
    for (auto [campo, titulo] : {std::pair{"ROMANEIO", "Romaneio"}, std::pair{"ID_BOLETIM_OCORRENCIA_DEV", "Boletim Ocorrência"},
                                 std::pair{"MOTIVO_OCORRENCIA", "Motivo"}, std::pair{"OBSERVACAO", "Observação"},
                                 std::pair{"USUARIO", "Usuário"}, std::pair{"DATA", "Data"}})
        grdHistoricoReentrega->view()->addColumn(campo, titulo);

    TabFretes = create<ui::TabSheet>("TabFretes", PageControl1, "&Fretes");
    lblValorFrete = create<ui::Label>("lblValorFrete", TabFretes, "Valor do Frete ");
    edtValorFrete = campoBD(this, "edtValorFrete", TabFretes, ds, "VALOR_FRETE");
    create<ui::Label>("lblModalidadeFrete", TabFretes, "Modalidade Frete");
    dblkModalidadeFrete = create<ui::DbLookupCombo>("dblkModalidadeFrete", TabFretes);
    dblkModalidadeFrete->setWidth(360);
    dblkModalidadeFrete->listSource = DS_ModalidadePadrao;
    dblkModalidadeFrete->keyField = "CODIGO_MODALIDADE_FRETE";
    dblkModalidadeFrete->listField = "DESC_MODALIDADE";
    dblkModalidadeFrete->setDataSource(ds);
    dblkModalidadeFrete->setDataField("CODIGO_MODALIDADE_FRETE");
    cxDBCheckBox1 = create<ui::DbCheckBox>("cxDBCheckBox1", TabFretes, "Cobrar Frete do Cliente");
    cxDBCheckBox1->setDataSource(ds);
    cxDBCheckBox1->setDataField("COBRAR_FRETE_VENDA");

    Tab_Exp = create<ui::TabSheet>("Tab_Exp", PageControl1, "E&xportação");
    create<ui::Label>("lblPorto", Tab_Exp, "Porto Origem");
    DBEdit14 = campoBD(this, "DBEdit14", Tab_Exp, ds, "SEQUENCIAL_PORTO");
    b_porto = create<ui::Button>("b_porto", Tab_Exp, "...");
    lblDescricaoPorto = rotuloBD(this, "lblDescricaoPorto", Tab_Exp, ds, "DESCRICAO_PORTO");

    tabRemessaContaOrdem = create<ui::TabSheet>("tabRemessaContaOrdem", PageControl1, "Remessa por Conta e Ordem");
    create<ui::Label>("lblClienteRemessa", tabRemessaContaOrdem, "Cliente Nota Remessa");
    DBEdit15 = campoBD(this, "DBEdit15", tabRemessaContaOrdem, ds, "CODIGO_CLIENTE_REMESSA");
    SpeedButton4 = create<ui::Button>("SpeedButton4", tabRemessaContaOrdem, "...");
    SpeedButton4->setKind(ui::ButtonKind::Speed);
    lblRazaoClienteRemessa = rotuloBD(this, "lblRazaoClienteRemessa", tabRemessaContaOrdem, ds, "RAZAO_CLIENTE_REMESSA");
    tabRemessaContaOrdemPanelSituacaoSEFAZ = create<ui::Panel>("tabRemessaContaOrdemPanelSituacaoSEFAZ", tabRemessaContaOrdem);
    create<ui::Label>("lblSituacaoSefazRemessa", tabRemessaContaOrdemPanelSituacaoSEFAZ, "Situação SEFAZ");
    create<ui::Label>("lblNegativado", tabRemessaContaOrdemPanelSituacaoSEFAZ, "NEGATIVADO - INATIVO NA SEFAZ");
    tabRemessaContaOrdemPanelSituacaoSEFAZ->setVisible(false);
    create<ui::Label>("lblObsRemessa", tabRemessaContaOrdem, "Observação Dados Adic. Nota Remessa");
    memoObservacaoRemessa = create<ui::DbMemo>("memoObservacaoRemessa", tabRemessaContaOrdem);
    memoObservacaoRemessa->setDataSource(obs);
    memoObservacaoRemessa->setDataField("OBSERVACAO_NOTA_REMESSA");

    tabDistribuicaoRede = create<ui::TabSheet>("tabDistribuicaoRede", PageControl1, "Distribuição Rede");
    btnDestinos = create<ui::Button>("btnDestinos", tabDistribuicaoRede, "Destinos");
    grdDistribuicao = create<ui::Grid>("grdDistribuicao", tabDistribuicaoRede);
    tabComissao = create<ui::TabSheet>("tabComissao", PageControl1, "Comissão");
    grdComissao = create<ui::Grid>("grdComissao", tabComissao);
    grdComissao->view()->setDataSource(DS_ItemComissao);
    for (auto [campo, titulo] : {std::pair{"DATA_CRIACAO", "Data Criação"}, std::pair{"DATA", "Data Liberação"},
                                 std::pair{"ESPECIE", "Espécie"}, std::pair{"OPERACAO", "Operação"},
                                 std::pair{"DOCUMENTO", "Documento"}, std::pair{"TITULO_LIBERACAO", "Título Liberação"},
                                 std::pair{"VALOR_BASE", "Valor Base"}, std::pair{"ALIQUOTA", "Aliquota (%)"},
                                 std::pair{"VALOR_COMISSAO", "Valor Comissão"}})
        grdComissao->view()->addColumn(campo, titulo);
    grdComissao->view()->showFooter = true;
    // The footer's own summary would be the largest commission of the column. The handler replaces
    // that text with the total that the query repeats on each row, so it does not matter which row
    // is current. With the query closed or empty the footer is blank, which also avoids reading a
    // field that has no row.
    if (auto* c = grdComissao->view()->columnByFieldName("VALOR_COMISSAO")) {
        c->footerKind = ui::SummaryKind::Max;
        c->onGetFooterText = [this](std::string& t) {
            t = Q_ItemComissao->active() && !Q_ItemComissao->isEmpty()
                    ? rtl::formatFloat("###,###0.00", Q_ItemComissao->fieldByName("VALOR_COMISSAO_TOTAL").asFloat())
                    : "";
        };
    }

    // Client situation and registry.
    gbSituacaoCliente = create<ui::GroupBox>("gbSituacaoCliente", this, "Situação do Cliente ");
    gbSituacaoCliente->setAlign(ui::Align::Right);
    gbSituacaoCliente->setWidth(440);
    // Creates a caption and a value label bound to the credit query. The client and the network
    // panels read the same data source, so one refresh of Q_Credito_Cliente updates both.
    auto figura = [&](ui::Control* pai, const char* nome, const char* titulo, const char* campo) {
        create<ui::Label>(std::string(nome) + "Titulo", pai, titulo);
        return rotuloBD(this, nome, pai, DS_Credito_Cliente, campo);
    };
    pnlCreditoCliente = create<ui::Panel>("pnlCreditoCliente", gbSituacaoCliente);
    create<ui::Label>("lblColunaCliente", pnlCreditoCliente, "Cliente");
    lblLimiteCredito = figura(pnlCreditoCliente, "lblLimiteCredito", "Limite Crédito", "VALOR_CREDITO_TOTAL");
    lblDebito = figura(pnlCreditoCliente, "lblDebito", "Débito", "VALOR_DEBITO_FINANCEIRO");
    lblSaldo = figura(pnlCreditoCliente, "lblSaldo", "Saldo", "VALOR_DISPONIVEL_EXIBICAO");
    // Not built with `figura` because the caption has to remain reachable: FormShow changes it to
    // "Limite p/ Dia" for clients whose limit type is "D".
    lblLimitePedido = create<ui::Label>("lblLimitePedido", pnlCreditoCliente, "Limite p/ Pedido");
    lblLimitePedidoValor = rotuloBD(this, "lblLimitePedidoValor", pnlCreditoCliente, DS_Credito_Cliente, "VALOR_LIMITE_PEDIDO");
    lblPedidosPendentes = figura(pnlCreditoCliente, "lblPedidosPendentes", "Pedidos Pendentes", "VALOR_DEBITO_PED_EXIBICAO");
    lblTolerancia = figura(pnlCreditoCliente, "lblTolerancia", "Tolerância Categ.", "VALOR_TOLERANCIA_CTG");
    pnlCreditoRede = create<ui::Panel>("pnlCreditoRede", gbSituacaoCliente);
    create<ui::Label>("lblColunaRede", pnlCreditoRede, "Rede");
    lblLimiteCreditoRede = figura(pnlCreditoRede, "lblLimiteCreditoRede", "Limite Crédito", "VALOR_CREDITO_TOTAL");
    lblDebitoRede = figura(pnlCreditoRede, "lblDebitoRede", "Débito", "VALOR_DEBITO_FINANCEIRO");
    lblSaldoRede = figura(pnlCreditoRede, "lblSaldoRede", "Saldo", "VALOR_DISPONIVEL_EXIBICAO");
    lblLimitePedidoRede = figura(pnlCreditoRede, "lblLimitePedidoRede", "Limite p/ Pedido", "VALOR_LIMITE_PEDIDO_REDE");
    lblPedidosPendentesRede = figura(pnlCreditoRede, "lblPedidosPendentesRede", "Pedidos Pendentes", "VALOR_DEBITO_PED_EXIBICAO");
    lblToleranciaRede = figura(pnlCreditoRede, "lblToleranciaRede", "Tolerância Categ.", "VALOR_TOLERANCIA_CTG");
    pnlCreditoRede->setVisible(false);
    lblSituacaoCliente = figura(gbSituacaoCliente, "lblSituacaoCliente", "Situação Cliente", "DESCRICAO_SITUACAO");
    pnlVencimentos = create<ui::Panel>("pnlVencimentos", gbSituacaoCliente);
    lblVencimentos = figura(pnlVencimentos, "lblVencimentos", "Vencimentos", "VENCIMENTOS");
    B_SolicitaCredito = create<ui::Button>("B_SolicitaCredito", pnlVencimentos, "Solicitar &Crédito");
    memoObservacaoAtualizacao = create<ui::DbMemo>("memoObservacaoAtualizacao", gbSituacaoCliente);
    memoObservacaoAtualizacao->setDataSource(DS_Credito_Cliente);
    memoObservacaoAtualizacao->setDataField("OBSERVACAO_ATUALIZACAO");
    // These notes come with the credit query and are for reading only, unlike the observation
    // memos further down, which are bound to the order's own observations.
    memoObservacaoAtualizacao->setReadOnly(true);
    memoObservacaoAtualizacao->setVisible(false);
    btnAtualizaLimiteCredito = create<ui::Button>("btnAtualizaLimiteCredito", gbSituacaoCliente, "Atualizar Situação do Cliente");
    btnAtualizaLimiteCredito->setVisible(false);
    create<ui::Label>("lblMinimoParcelaTitulo", gbSituacaoCliente, "Mínimo Parcela");
    lblMinimoParcela = rotuloBD(this, "lblMinimoParcela", gbSituacaoCliente, ds, "DESCR_VALOR_MIN_PARCELA");
    pnlLogoAnalise = create<ui::Panel>("pnlLogoAnalise", gbSituacaoCliente);
    imgLogoAnalise = create<ui::Image>("imgLogoAnalise", pnlLogoAnalise);
    imgLogoAnalise->stretch = true;
    pnlLogoAnalise->setVisible(false);
    pnlSituacaoPagamento = create<ui::Panel>("pnlSituacaoPagamento", gbSituacaoCliente);
    create<ui::Label>("lblSituacaoPagamentoTitulo", pnlSituacaoPagamento, "Situação Pagamento");
    lblSituacaoPagamento = rotuloBD(this, "lblSituacaoPagamento", pnlSituacaoPagamento, ds, "DESCRICAO_CARTAO_SITUACAO");
    btnSituacaoPagamento = create<ui::Button>("btnSituacaoPagamento", pnlSituacaoPagamento, "...");
    btnSituacaoPagamento->setHint("Consultar Histórico das Transações de Pagamento");
    pnlSituacaoPagamento->setVisible(false);
    gbConsultaSefaz = create<ui::GroupBox>("gbConsultaSefaz", gbSituacaoCliente, "Situação Cliente Sefaz");
    txtSituacaoConsultaSefaz = create<ui::Label>("txtSituacaoConsultaSefaz", gbConsultaSefaz);
    btnHabilitaPedido = create<ui::Button>("btnHabilitaPedido", gbConsultaSefaz, "&Habilitar Pedido");

    // Observations.
    pnlObservacoes = create<ui::Panel>("pnlObservacoes", this);
    pnlObservacoes->setAlign(ui::Align::Bottom);
    pnlObservacoes->setHeight(130);
    // Builds one titled box with its memo and returns both through the reference parameters. The
    // memos share the observations data source, so they can be typed in only while that dataset is
    // in edit state, which FormShow step 5 takes care of.
    auto memo = [&](const char* grupo, const char* titulo, const char* nome, const char* campo, ui::GroupBox*& g,
                    ui::DbMemo*& m) {
        g = create<ui::GroupBox>(grupo, pnlObservacoes, titulo);
        g->setAlign(ui::Align::Left);
        m = create<ui::DbMemo>(nome, g);
        m->setDataSource(obs);
        m->setDataField(campo);
    };
    memo("gbObsPedido", " Observações do Pedido ", "DBMemo5", "OBSERVACAO_PEDIDO", gbObsPedido, DBMemo5);
    memo("gbObsExpedicao", " Observações de Expedição ", "memoObsExpedicao", "OBSERVACAO", gbObsExpedicao, memoObsExpedicao);
    memo("gbObsCorpoNota", " Observações do Corpo da Nota  ", "memoObsCorpoNota", "OBSERVACAO_CORPO_NOTA", gbObsCorpoNota,
         memoObsCorpoNota);
    memo("gbObsFaturamento", " Observações Faturamento", "memoObsFaturamento", "OBSERVACAO_NOTA", gbObsFaturamento,
         memoObsFaturamento);

    // Handlers.
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onActivate = [this] { FormActivate(); };
    onDestroy = [this] { FormDestroy(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
    onCloseQuery = [this](bool& c) { FormCloseQuery(c); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };
    B_FecharPedido->onClick = [this] { B_FecharPedidoClick(); };
    B_AdicionaItens->onClick = [this] { B_AdicionaItensClick(); };
    PageControl1->onChange = [this] { PageControl1Change(); };
    CheckBox1->onClick = [this] { CheckBox1Click(); };
    AdrockDBDateTimeEdit1->onEnter = [this] { AdrockDBDateTimeEdit1Enter(); };
    AdrockDBDateTimeEdit1->onExit = [this] { AdrockDBDateTimeEdit1Exit(); };
    AdrockDBDateTimeEdit1->onChange = [this] { AdrockDBDateTimeEdit1Change(); };
    DBEdit12->onExit = [this] { DBEdit12Exit(); };
    B_Cliente->onClick = [this] { B_ClienteClick(); };
    DBEdit4->onKeyDown = [this](int& k, ui::ShiftState) { DBEdit4KeyDown(k); };
    DBEdit4->onEnter = [this] { DBEdit4Enter(); };
    DBEdit4->onExit = [this] { DBEdit4Exit(); };
    btnHabilitaPedido->onClick = [this] { btnHabilitaPedidoClick(); };
    // Makes F3 in a code field press the search button beside it. The button pointer is copied
    // into the handler, which lives on after this constructor returns. The test of enabled()
    // matters: without it, F3 would open the search for a field whose button FormShow has switched
    // off.
    auto f3 = [](ui::Button* b) {
        return [b](int& k, ui::ShiftState) {
            if (k == ui::key::F3 && b->enabled()) b->click();
        };
    };
    B_Categoria->onClick = [this] { B_CategoriaClick(); };
    DBEdit3->onExit = [this] { DBEdit3Exit(); };
    DBEdit3->onKeyDown = f3(B_Categoria);
    B_TabelaPreco->onClick = [this] { B_TabelaPrecoClick(); };
    DBEdit5->onExit = [this] { DBEdit5Exit(); };
    DBEdit5->onKeyDown = f3(B_TabelaPreco);
    B_CondicaoPagamento->onClick = [this] { B_CondicaoPagamentoClick(); };
    DBEdit6->onExit = [this] { DBEdit6Exit(); };
    DBEdit6->onKeyDown = f3(B_CondicaoPagamento);
    B_EspeciePagamento->onClick = [this] { B_EspeciePagamentoClick(); };
    DBEdit11->onExit = [this] { DBEdit11Exit(); };
    DBEdit11->onKeyDown = f3(B_EspeciePagamento);
    b_representante->onClick = [this] { b_representanteClick(); };
    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    DBEdit1->onKeyDown = f3(b_representante);
    b_EquipeVenda->onClick = [this] { b_EquipeVendaClick(); };
    dbEquipeVenda->onExit = [this] { dbEquipeVendaExit(); };
    dbEquipeVenda->onKeyDown = f3(b_EquipeVenda);
    b_secao->onClick = [this] { b_secaoClick(); };
    DBEdit9->onExit = [this] { DBEdit9Exit(); };
    DBEdit9->onKeyDown = f3(b_secao);
    B_Local_Entrega->onClick = [this] { B_Local_EntregaClick(); };
    DBLookupComboBox2->onExit = [this] { DBLookupComboBox2Exit(); };
    // Choosing a place and leaving the field run the same handler, so that handler must tolerate
    // being called twice for one choice.
    DBLookupComboBox2->onChange = [this] { DBLookupComboBox2Exit(); };
    check_enderecoprincipal->onClick = [this] { check_enderecoprincipalClick(); };
    check_outro->onClick = [this] { check_outroClick(); };
    b_porto->onClick = [this] { b_portoClick(); };
    DBEdit14->onExit = [this] { DBEdit14Exit(); };
    DBEdit14->onKeyDown = f3(b_porto);
    SpeedButton4->onClick = [this] { SpeedButton4Click(); };
    DBEdit15->onExit = [this] { DBEdit15Exit(); };
    DBEdit15->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::F3) SpeedButton4->click();
    };
    b_nota_dev->onClick = [this] { b_nota_devClick(); };
    DBNotaDevolucao->onExit = [this] { DBNotaDevolucaoExit(); };
    DBNotaDevolucao->onKeyDown = f3(b_nota_dev);
    // The handler is tied to each change of the choice and is also called by hand in FormShow step
    // 41, so it must work from the combo's present state and not assume a user action.
    dblkModalidadeFrete->onChange = [this] { dblkModalidadeFreteCloseUp(); };
    cxDBCheckBox1->onClick = [this] { cxDBCheckBox1PropertiesChange(); };
    btnAtualizaLimiteCredito->onClick = [this] { btnAtualizaLimiteCreditoClick(); };
    B_SolicitaCredito->onClick = [this] { B_SolicitaCreditoClick(); };
    btnSituacaoPagamento->onClick = [this] { btnSituacaoPagamentoClick(); };
    B_Adiciona->onClick = [this] { B_AdicionaClick(); };
    B_Altera->onClick = [this] { B_AlteraClick(); };
    B_Exclui->onClick = [this] { B_ExcluiClick(); };
    // Menu entries press the matching button instead of calling its method, so both routes share
    // one command and a changed button handler applies to the menu as well.
    Adiciona1->onClick = [this] { B_Adiciona->click(); };
    Exclui1->onClick = [this] { B_Exclui->click(); };
    btnCortarProdutoPedido->onClick = [this] { btnCortarProdutoPedidoClick(); };
    btnListaCortesProdutos->onClick = [this] { btnListaCortesProdutosClick(); };
    btnLiberarPrecoVenda->onClick = [this] { btnLiberarPrecoVendaClick(); };
    // The return-bulletin area (composition and bulletin products) serves orders that the
    // return-bulletin windows start; those windows are not part of this system, so the area
    // stays hidden and disabled (FormShow) and its buttons and entries have no command here.
    mnuListaCortes->onClick = [this] { btnListaCortesProdutos->click(); };
    mnuCortarProduto->onClick = [this] { btnCortarProdutoPedido->click(); };
    // These set up the parts that the code above leaves open; grdDistribuicao, for one, has been
    // created without a data source. They run after the controls exist.
    criaDistribuicaoRede();
    criaConsultasCredito();
    criaLiberacaoPreco();
}

// Releases the price release window if one is open, so it does not outlive the order window. The
// global pointer is cleared only if it still refers to this object, because a newer window may
// have replaced it in its constructor and must stay reachable.
TF_DigitacaoPedidoDetalhe::~TF_DigitacaoPedidoDetalhe() {
    if (F_LiberacaoPreco) F_LiberacaoPreco->release();
    if (F_DigitacaoPedidoDetalhe == this) F_DigitacaoPedidoDetalhe = nullptr;
}

// Gives a reference to the list or throws, so callers need no null test. The reference is good
// only while the list window stays open and should not be stored beyond the current call.
TF_DigitacaoPedido& TF_DigitacaoPedidoDetalhe::lista() const {
    if (!F_DigitacaoPedido) throw rtl::Exception("A lista de pedidos não está aberta.");
    return *F_DigitacaoPedido;
}

// Counts both changing an existing order and entering a new one. Without a MainTable the answer is
// false.
bool TF_DigitacaoPedidoDetalhe::editando() const {
    return MainTable && (MainTable->state() == data::DatasetState::Edit || MainTable->state() == data::DatasetState::Insert);
}

// Leaves an insert or an edit in progress as it is, so a new order does not lose its insert state.
// MainTable must be set: editando() reports false for a null table, and the call to edit() would
// then follow it.
void TF_DigitacaoPedidoDetalhe::editaRegistro() {
    if (!editando()) MainTable->edit();
}

// Saves and goes straight back to edit state, so the user can continue on the same order. If Grava
// throws, the second step is not reached and the record stays as the failed save left it.
void TF_DigitacaoPedidoDetalhe::gravaRegistro() {
    Grava();
    editaRegistro();
}

// ------------------------------------------------------------------ creation and show

// The flags that callers set (FEdicaoDoRomaneio) start false with the window itself: the
// creation handler runs at the first show, after the caller.
void TF_DigitacaoPedidoDetalhe::FormCreate() {
    // The base handler runs first; the highest discounts allowed then start at zero.
    TF_DetailGrid5::FormCreate();
    promocional_ate = especial_ate = financeiro_ate = 0;
}

// Wired in the constructor but with nothing to do: what has to be released or cleared is handled
// in the destructor.
void TF_DigitacaoPedidoDetalhe::FormDestroy() {}

// Prepares the window for the order that the list stands on. The numbered steps depend on their
// order: heights come after the panels' visibility is known, and the locks that must prevail come
// after the general enabling. `novo` is taken before the base handler runs and decides the whole
// show: a new order has no client data to load and gets its agent filled in, while an existing one
// has agent and client locked.
void TF_DigitacaoPedidoDetalhe::FormShow() {
    mostrando_ = true;
    // Clears mostrando_ on every way out, exceptions included. If the flag stayed true after a
    // failed show, CheckBox1Click and the date's change handler would go on returning without
    // doing anything.
    struct Fim {
        TF_DigitacaoPedidoDetalhe* w;
        ~Fim() { w->mostrando_ = false; }
    } fim{this};
    TF_DigitacaoPedido& l = lista();
    data::Query& q = registro();
    const bool novo = q.state() == data::DatasetState::Insert;
    TF_DetailGrid5::FormShow();                                            // 1
    // the company line names the list's company
    lblEmpresa->setCaption(l.Q_Empresa->active() ? data::valueAsString(l.Q_Empresa->lookup(
                                                       "CODIGO_EMPRESA", {q.fieldValue("CODIGO_EMPRESA")}, "DESCRICAO"))
                                                 : std::string());
    // Installed again at each show and run at commit, with `exclusao` true for a deletion. It
    // reads registro() when it runs, so it uses the values being saved and not those present at
    // the show. A deletion skips the pending writes, the revalidation mark and the reason, and
    // passes only to gravaObservacoes.
    OnCommit = [this](bool exclusao) {                                      // 2
        if (!exclusao) lista().gravaPendentes();
        // a reopened order is checked again by the database; kept until it closes
        if (!exclusao && revalidarNaGravacao_)
            consulta::executa({"/*PRG#270*/ UPDATE KALDO_VEN.PEDIDO SET REVALIDAR_PEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = :P"},
                              {{"P", registro().fieldValue("SEQUENCIAL_PEDIDO")}});
        // The reason for enabling the client is recorded only if the order's SITUACAO_SINTEGRA is
        // "F". It is dropped in both cases, so the next save of the same window does not record it
        // a second time.
        if (!exclusao && motivoHabilitacao_) {
            if (registro().fieldByName("SITUACAO_SINTEGRA").asString() == "F")
                gravaOcorrenciaCliente(*motivoHabilitacao_, registro().fieldByName("CODIGO_CLIENTE").asFloat());
            motivoHabilitacao_.reset();
        }
        gravaObservacoes(exclusao);
    };
    configuraItemColunas();                                                 // 3
    Q_Credito_Cliente->close();
    // Two queries with nearly the same name: Q_Credito_Cliente feeds the labels, and
    // Q_CreditoCliente lends it the statement. Copying at each show discards a statement left by
    // an earlier order. The query stays closed until step 21 refreshes the credit.
    Q_Credito_Cliente->sql = Q_CreditoCliente->sql;                         // 4
    // The parameter is changed while the query is closed, then the notes of this order are loaded.
    // The dataset is put in edit state at once so the memos accept typing; it is not the order's
    // record, whose own state is untouched here.
    l.Q_Observacoes->close();                                               // 5
    l.Q_Observacoes->paramByName("SEQUENCIAL_PEDIDO").setValue(q.fieldValue("SEQUENCIAL_PEDIDO"));
    l.Q_Observacoes->open();
    if (l.Q_Observacoes->state() != data::DatasetState::Edit) l.Q_Observacoes->edit();
    ValidaIndiceDolar();                                                    // 6
    vExigeInfPedidoCompraXML = 0;                                           // 7
    vExigeInfQtdeAuxiliar = 0;
    GravandoPedido = false;
    permiteFechar = true;
    exibeMensagem = true;
    // Both flags need the value 1 in VARIACAO_UNIDADE_VENDIDA and differ by type: "P" turns on the
    // quantity negotiated for the whole order and "I" the one negotiated per item. With variation
    // 1 and type "I", the first is false and the second true; with variation 0 both are false.
    // They are kept in the list window, so each show must set both.
    const bool variacao = q.fieldByName("VARIACAO_UNIDADE_VENDIDA").asInteger() == 1;
    l.vExibirQtdeNegociadaMixProduto = variacao && q.fieldByName("TIPO_QTDE_NEGOCIADA").asString() == "P";
    l.vQtdeNegociadaPorItem = variacao && q.fieldByName("TIPO_QTDE_NEGOCIADA").asString() == "I";
    if (!novo) {                                                            // 8
        // The client field shows the entity's code; the order keeps the client's.
        vUf_Cliente = data::valueAsString(
            U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "UF", "CODIGO_CLIENTE", "", q.fieldValue("CODIGO_CLIENTE")));
        // The export tab is offered only for clients whose state is "EX". A new order has no
        // client yet, so its tab is not decided at this point.
        Tab_Exp->setTabVisible(vUf_Cliente == "EX");
    }
    configuraAbasCategoria();                                               // 9
    // The text is saved before the next line may replace it with the statement from
    // Q_UpdateItemPedido, used when commissions may be changed per item. With the two lines
    // swapped, the standard statement would be lost.
    vUpdateItemPedido = UpdQ_Item_Pedido->modifySql.text();                 // 10
    if (l.parametroInt("ALTERA_COMISSAO_ITEM_PEDIDO") != 0) UpdQ_Item_Pedido->modifySql = Q_UpdateItemPedido->sql;
    // One parameter controls the cut buttons and their menu entries together. Both sets have to
    // follow it, since the menu entries press those same buttons.
    const bool cortes = l.parametroInt("CORTE_AUTOMATICO_PEDIDO") != 0;     // 11
    for (ui::Button* b : {btnListaCortesProdutos, btnCortarProdutoPedido}) {
        b->setVisible(cortes);
        b->setEnabled(cortes);
    }
    for (ui::MenuItem* m : {mnuListaCortes, mnuCortarProduto}) {
        m->visible = cortes;
        m->enabled = cortes;
    }
    // Each parameter is also used as a number in the width calculation below, where 1 adds a share
    // for its box.
    int obsCorpo = l.parametroInt("PED_EXIBIR_OBS_CORPO"), obsFat = l.parametroInt("PED_EXIBIR_OBS_FATURAMENTO");   // 12
    gbObsCorpoNota->setVisible(obsCorpo == 1);
    gbObsFaturamento->setVisible(obsFat == 1);
    // the shown observation boxes share the panel's width side by side
    int total = pnlObservacoes->width() > 0 ? pnlObservacoes->width() : width() > 0 ? width() : 1280;
    // Two boxes are always counted, plus one for each optional box, and 6 is left free per box.
    // For a width of 1280: no optional box gives 1280 / 2 - 6 = 634, one gives 1280 / 3 - 6 = 420
    // in whole numbers, and both give 1280 / 4 - 6 = 314. The 1280 is also the fallback when
    // neither the panel nor the window has a width yet.
    int largura = total / (obsCorpo + obsFat + 2) - 6;
    for (ui::GroupBox* g : {gbObsPedido, gbObsExpedicao, gbObsCorpoNota, gbObsFaturamento}) g->setWidth(largura);
    // These parameters are read for the company of the order, which need not be the one the user
    // is working in; step 43 uses the current company instead.
    Value empresa = q.fieldValue("CODIGO_EMPRESA");                         // 13
    vFiltroCategoriaVenda = int(data::valueAsInteger(
        U_KALDO::RetornaCampo("KALDO_VEN.PARAMETROS", "FILTRO_CATEGORIA_PEDIDO", "CODIGO_EMPRESA", "", empresa)));
    vFiltro_digitacao_pedido = data::valueAsString(
        U_KALDO::RetornaCampo("KALDO_VEN.PARAMETROS", "FILTRO_DIGITACAO_PEDIDO", "CODIGO_EMPRESA", "", empresa));
    vCota_Estoque_Segmentar = data::valueAsString(
        U_KALDO::RetornaCampo("KALDO_VEN.PARAMETROS", "COTA_ESTOQUE_SEGMENTAR", "CODIGO_EMPRESA", "", empresa));
    // The sales team line exists only under filter "E". The focus follows it, going to the team
    // when shown and otherwise to the agent, so it is not sent to a control inside a hidden panel.
    Panel_EquipeVenda->setVisible(vFiltro_digitacao_pedido == "E");         // 14
    setActiveControl(Panel_EquipeVenda->visible() ? static_cast<ui::Control*>(dbEquipeVenda) : DBEdit1);
    limite_itens_pedido = int(data::valueAsInteger(U_KALDO::ConfigValue("LIMITE_ITENS_PEDIDO")));   // 15
    pnlNumeroReservado->setVisible(false);
    vUtilizaReplicacaoDados = U_KALDO::Nvl(U_KALDO::ConfigValue("UTILIZA_REPLICACAO_DADOS"), Value(0));
    vUtilizaLimiteCreditoRpl = l.parametro("UTILIZA_LIMITE_CREDITO_RPL");
    // Client code and state as they stand at the show, before the user can change them, which
    // gives later code something to compare with.
    vcodClienteAntigo = q.fieldByName("CODIGO_ENTIDADE_CLIENTE").asFloat();
    v_UF_Cliente = q.fieldByName("UF").asString();
    pnlOrdem->setVisible(rtl::strToIntDef(l.vGerarRomaneioPedido, 0) == 0);
    modifica_item = inseriu = false;                                         // 16
    // The header checks start as not passed, and the exit handlers have to confirm them. The
    // return note and the expected quantity start as passed, because many orders have neither;
    // step 35 withdraws the first when the order carries a return note.
    Agente_OK = Cliente_OK = Categoria_OK = TabelaPreco_OK = CondicaoPagamento_OK = EspeciePagamento_OK = Secao_OK = false;
    NotaDevolucao_Ok = QuantidadePrevista_OK = true;
    // Pending only with export layout 3. In that case AdrockDBDateTimeEdit1Exit sets it to true
    // once the date has been filled in.
    DataEntrega_OK = l.parametroInt("LAYOUT_EXPORTACAO_DADOS") != 3;
    // The category can be changed only while the order's situation is not "F" and it was not
    // derived from another order. One condition drives the field, its button and its colour, so
    // that they cannot disagree.
    const bool categoriaLivre = q.fieldByName("SITUACAO").asString() != "F" &&   // 17
                                q.fieldByName("SEQUENCIAL_PEDIDO_ORIGEM").isNull();
    DBEdit3->setEnabled(categoriaLivre);
    B_Categoria->setEnabled(categoriaLivre);
    DBEdit3->setColor(categoriaLivre ? ui::clWindow : ui::clMenu);
    Panel_Secao->setVisible(false);                                          // 18
    if (!novo) {                                                             // 19
        Visualiza_Descontos();
        vExigeInfQtdeAuxiliar = int(q.fieldByName("INFORMAR_QTDE_AUX_MOV_ESTOQUE").asInteger());
        exibeNumeroNotaReservada();
        // Closed first so that both parameters apply to the new open, which also runs
        // Q_ClienteAfterOpen. The key is the entity code, not the client code kept in
        // CODIGO_CLIENTE.
        Q_Cliente->close();
        Q_Cliente->paramByName("CODIGO_ENTIDADE").setValue(q.fieldValue("CODIGO_ENTIDADE_CLIENTE"));
        Q_Cliente->paramByName("CODIGO_EMPRESA").setValue(empresa);
        Q_Cliente->open();
        lblLimitePedido->setCaption(!Q_Cliente->isEmpty() && Q_Cliente->fieldByName("TIPO_LIMITE_PEDIDO").asString() == "D"
                                        ? "Limite p/ Dia"
                                        : "Limite p/ Pedido");
        configuraColunasCreditoRede();
    } else {
        // A new order has neither a client nor a category on which discounts or a remittance could
        // depend, so both tabs start hidden.
        TabSheet1->setTabVisible(false);
        tabRemessaContaOrdem->setTabVisible(false);
    }
    carregaLocalEntrega();                                                   // 20
    // Reset just before the credit refresh, so that the refresh for this order does not start with
    // the flag left by an earlier one.
    vExecutouAtualizacaoLimiteCredCliente = false;                           // 21
    atualizaCreditoCliente();
    abreItens();                                                             // 22
    sair = false;
    // Asks whether the client has at least one kind of charge that the database accepts for the
    // order's payment condition. The count is reduced to 1 or 0: three accepted kinds give 1, and
    // none gives 0.
    if (!novo)                                                               // 23
        especie_pagamento_cliente =
            data::valueAsInteger(consulta::valor(
                {"/*PRG#270*/ SELECT COUNT(*) FROM KALDO_FIN.ESPECIE_COBRANCA_CLIENTE",
                 " WHERE CODIGO_CLIENTE = :CLIENTE",
                 "   AND KALDO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(ID_ESPECIE_COBRANCA, :CONDICAO) = 1"},
                {{"CLIENTE", q.fieldValue("CODIGO_CLIENTE")}, {"CONDICAO", q.fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO")}})) > 0
                ? 1
                : 0;
    // The tick follows the stored date. Should setting it fire the click handler, that handler
    // returns because mostrando_ is true, so habilitaDataEntrega is called directly. An unticked
    // box means the date is already null here, so no stored date is lost.
    CheckBox1->setChecked(!q.fieldByName("DATA_ENTREGA").isNull());          // 24
    habilitaDataEntrega();
    mostraSituacaoSintegra();                                                // 25
    // Freight value and charging are shown only if the company uses freight on orders and the user
    // has permission to see it; one without the other hides all three controls.
    const bool frete = l.parametroInt("UTILIZA_FRETE_PEDIDO") == 1 &&        // 26
                       data::valueAsInteger(U_KALDO::RetornaCampo("KALDO_RH.FUNCIONARIO", "NVL(VISUALIZA_FRETE_PEDIDO, 0)",
                                                                  "USERNAME", "", Value(U_KALDO::UsuarioAtual()))) == 1;
    for (ui::Control* c : {static_cast<ui::Control*>(cxDBCheckBox1), static_cast<ui::Control*>(lblValorFrete),
                           static_cast<ui::Control*>(edtValorFrete)})
        c->setVisible(frete);
    if (data::valueAsString(U_KALDO::ConfigValue("CALCULO_FATURAMENTO")) == "METODO_C") {   // 27
        // Tells from the item row on which the query stands whether goods were shipped. The tests
        // of active() and isEmpty() come first, because an order without items has no row to read.
        const bool expedido = Q_Item_Pedido->active() && !Q_Item_Pedido->isEmpty() &&
                              Q_Item_Pedido->fieldByName("EXPEDIDO").asInteger() > 0;
        bool livre;
        // In mode "R" the items are open if the order has no seal number, or if it has a boarding
        // mode above 0 and is neither invoiced nor re-invoiced. A sealed order with boarding mode
        // 1 and SITUACAO_PED "Faturado" is therefore closed, and the same order not yet invoiced
        // is open. In the other modes only the invoiced condition and the re-invoiced mark count.
        if (data::valueAsString(U_KALDO::ConfigValue("FORMA_FATURAMENTO")) == "R")
            livre = q.fieldByName("NUMERO_LACRE").isNull() ||
                    (q.fieldByName("MODO_EMBARQUE").asInteger() > 0 && q.fieldByName("SITUACAO_PED").asString() != "Faturado" &&
                     q.fieldByName("PEDIDO_REFATURADO").asInteger() != 1);
        else
            livre = q.fieldByName("CONDICAO_PEDIDO").asString() != "FATURADO" && q.fieldByName("PEDIDO_REFATURADO").asInteger() != 1;
        B_Adiciona->setEnabled(livre);
        // Deleting is stricter than adding: an open order still refuses it once the item read
        // above has a shipped quantity.
        B_Exclui->setEnabled(livre && !expedido);
        if (livre) B_Altera->setEnabled(true);
    }
    // Finds the agent record of the connected user through the entity they share. No row means
    // that the user is not an agent. The query object is kept in `rep` because the new order's
    // fields below are still filled from it.
    auto rep = consulta::abre({"/*PRG#270*/ SELECT E.CODIGO_ENTIDADE, R.CODIGO_REPRESENTANTE, R.TIPO_AGENTE,",   // 28
                               "       R.FANTASIA, R.VENDA_PADRAO",
                               "  FROM KALDO_RH.FUNCIONARIO F JOIN KALDO_FIN.REPRESENTANTE R ON R.ID_ENTIDADE = F.ID_ENTIDADE",
                               "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE",
                               " WHERE F.USERNAME = :USUARIO"},
                              {{"USUARIO", Value(U_KALDO::UsuarioAtual())}});
    vRepresentanteDigitando = !rep->isEmpty();
    vCodigoRepresentanteConectado = vRepresentanteDigitando ? rep->fieldByName("CODIGO_ENTIDADE").asFloat() : 0;
    vTipoRepresentante = vRepresentanteDigitando ? rep->fieldByName("TIPO_AGENTE").asString() : "";
    // An agent's own order starts with that agent's codes, name and usual form of sale. For other
    // users the fields are set to null, so nothing is carried over and the agent must be chosen.
    if (novo) {
        q.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setValue(vRepresentanteDigitando ? rep->fieldValue("CODIGO_ENTIDADE") : Value());
        q.fieldByName("CODIGO_REPRESENTANTE").setValue(vRepresentanteDigitando ? rep->fieldValue("CODIGO_REPRESENTANTE") : Value());
        q.fieldByName("NOME_FANTASIA_REPRESENTANTE").setValue(vRepresentanteDigitando ? rep->fieldValue("FANTASIA") : Value());
        q.fieldByName("FORMA_PEDIDO").setValue(vRepresentanteDigitando ? rep->fieldValue("VENDA_PADRAO") : Value());
        // The team is derived from the agent only under filter "E" and only if none is set. A
        // value assigned in code does not pass through the edit, so its exit handler is called by
        // hand to check the team and complete the data that depends on it.
        if (vRepresentanteDigitando && q.fieldByName("CODIGO_EQUIPE_VENDA").isNull() && vFiltro_digitacao_pedido == "E") {
            q.fieldByName("CODIGO_EQUIPE_VENDA").setString(buscaEquipeVendaRepresentante(rep->fieldByName("CODIGO_REPRESENTANTE").asFloat()));
            dbEquipeVendaExit();
        }
    }
    // Agents of type "S" or "G" may enter orders for another agent. Under filter "E", an agent of
    // another type gets a read-only field.
    const bool escolheRepresentante = vTipoRepresentante == "S" || vTipoRepresentante == "G";
    if (q.fieldByName("CONDICAO_PEDIDO").asString() != "FATURADO" && q.fieldByName("CONDICAO_PEDIDO").asString() != "CANCELADO" &&
        q.fieldByName("PEDIDO_REFATURADO").asInteger() != 1) {
        if (vRepresentanteDigitando && vFiltro_digitacao_pedido == "E") {
            DBEdit1->setReadOnly(!escolheRepresentante);
            DBEdit1->setColor(escolheRepresentante ? ui::clWindow : ui::clMenu);
            b_representante->setEnabled(escolheRepresentante);
        } else if (!vRepresentanteDigitando) {
            DBEdit1->setReadOnly(false);
            DBEdit1->setColor(ui::clWhite);
            b_representante->setEnabled(true);
        }
    }
    TabFretes->setTabVisible(true);                                          // 29
    // Agent and client can be chosen only on a new order; on a saved one the fields and buttons
    // are closed whatever step 28 decided. This step therefore has to come after it.
    DBEdit1->setEnabled(novo);                                               // 30
    DBEdit4->setEnabled(novo);
    B_Cliente->setEnabled(novo);
    DBEdit1->setColor(novo ? ui::clWindow : ui::clMenu);
    DBEdit4->setColor(novo ? ui::clWindow : ui::clMenu);
    // Even on a new order the button stays off for an agent who may not choose another one. Under
    // filter "E", type "S" gives an enabled button and a type other than "S" or "G" a disabled
    // one; a user who is not an agent gets it enabled.
    b_representante->setEnabled(novo && !(vRepresentanteDigitando && vFiltro_digitacao_pedido == "E" && !escolheRepresentante));
    B_Altera->setEnabled(true);                                              // 31
    pnlBoletim->setVisible(false);
    mnuBoletim->visible = mnuComposicao->visible = false;
    // The area is switched off as well as hidden, in line with the constructor, where part of it
    // has no command.
    U_KALDO::HabilitaControles(*pnlBoletim, false);
    colUnidadeExpedida->visible = false;
    // A failure while deciding on the SEFAZ box hides the box and lets the show continue; the
    // order can still be opened without that check.
    try {                                                                    // 32
        gbConsultaSefaz->setVisible(ativaConsultaSEFAZ(q.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").asFloat()));
    } catch (const std::exception&) {
        gbConsultaSefaz->setVisible(false);
    }
    ajustaPainelSituacaoCliente();                                           // 33
    if (Q_Item_Pedido->active()) Q_Item_Pedido->first();
    v_codigo_pais_empresa = data::valueAsFloat(U_KALDO::ConfigValue("CODIGO_PAIS_EMPRESA"));   // 34
    v_total_itens_nota = data::valueAsFloat(U_KALDO::ConfigValue("TOTAL_ITENS_NOTA"));
    // An order with a return note shows the note's panel and marks its check as pending, reversing
    // the default of step 16. A new order is treated as having none. The panel's visibility must
    // be settled before step 42, which adds a line for it.
    const bool devolucao = !novo && !q.fieldByName("NOTA_DEVOLUCAO").isNull();   // 35
    pnlNotaDevolucao->setVisible(devolucao);
    NotaDevolucao_Ok = !devolucao;
    // The first call sets the flag that the second one reads, so they cannot be swapped.
    verificaOrdemTransferencia(q.fieldByName("SEQUENCIAL_PEDIDO").asFloat());   // 36
    bloqueiaPedidoTransferencia();
    atualizaPainelMixProduto();                                              // 37
    vPERMITE_LIBERAR_PRECO_VENDA =                                           // 38
        data::valueAsInteger(U_KALDO::RetornaCampo("KALDO_RH.FUNCIONARIO", "NVL(PERMITE_LIBERAR_PRECO_VENDA, 0)", "USERNAME",
                                                   "", Value(U_KALDO::UsuarioAtual()))) == 1;
    // The two columns make sense only for orders with unit variation, so they are switched on each
    // show for the order at hand.
    for (ui::GridColumn* col : {colNumeroItens, colPrecoMinimo})
        col->visible = q.fieldByName("VARIACAO_UNIDADE_VENDIDA").asInteger() > 0;
    // The button's caption serves as a state: price release is offered only while it reads exactly
    // "&Fechar", the text given in the constructor. Changing that text in one place without the
    // other would leave the release disabled. Orders derived from another order are excluded too.
    btnLiberarPrecoVenda->setEnabled(B_FecharPedido->caption() == "&Fechar" && q.fieldByName("SEQUENCIAL_PEDIDO_ORIGEM").isNull());
    btnLiberarPrecoVenda->setVisible(vPERMITE_LIBERAR_PRECO_VENDA);
    // The tick and the tab follow the order's own mark. The distribution is loaded only when it is
    // set, which spares the query for the other orders.
    const bool rede = q.fieldByName("DISTRIBUICAO_REDE").asInteger() == 1;   // 40
    ckbDistribuicaoRede->setChecked(rede);
    tabDistribuicaoRede->setTabVisible(rede);
    if (rede) abreDistribuicaoRede();
    habilitaControlesSituacao();                                             // 41
    atualizaCorSituacaoPedido();
    // The list has to be loaded before the key is set, or there would be no entry to match it
    // with. The handler is then called explicitly so that its effects also apply to the stored
    // freight type and not just to one picked by the user.
    carregaModalidadeFrete();
    dblkModalidadeFrete->setKeyValue(q.fieldValue("CODIGO_MODALIDADE_FRETE"));
    dblkModalidadeFreteCloseUp();
    // Depends on which panels are visible, as decided in steps 14, 18, 32 and 35, so it has to
    // follow them.
    ajustaAlturaPaineis();                                                   // 42
    // Uses the company the user is working in, not the order's, together with the connected
    // database user.
    Q_ValidaBotaoSolicitaCredito->close();                                   // 43
    Q_ValidaBotaoSolicitaCredito->paramByName("CODIGO_EMPRESA").setValue(U_KALDO::CurrentCompany());
    Q_ValidaBotaoSolicitaCredito->open();
    B_SolicitaCredito->setShowHint(true);
    B_SolicitaCredito->setHint(B_SolicitaCredito->enabled() ? "Criar Solicitação de Crédito"
                                                            : "Você não possui permissão para Solicitar Crédito!");
    // The company's credit control decides whether the button is shown, and the user's permission
    // whether it can be pressed. Without a permission row it is neither shown nor enabled.
    B_SolicitaCredito->setVisible(!Q_ValidaBotaoSolicitaCredito->isEmpty() &&
                                  Q_ValidaBotaoSolicitaCredito->fieldByName("ATIVAR_CONTROLE_ANALI_CREDITO").asInteger() == 1);
    B_SolicitaCredito->setEnabled(!Q_ValidaBotaoSolicitaCredito->isEmpty() &&
                                  Q_ValidaBotaoSolicitaCredito->fieldByName("SOLICITAR_CREDITO").asInteger() == 1);
    // With this parameter at 1 the user does not choose the kind of charge. The lock comes after
    // step 41 so that the general enabling does not reopen the field; FormActivate skips its own
    // check of the kind as well.
    if (l.parametroInt("BUSCA_ESPECIE_COBRANCA_VENDA") == 1) {               // 44
        DBEdit11->setEnabled(false);
        DBEdit11->setColor(ui::clMenu);
        B_EspeciePagamento->setEnabled(false);
    }
    // The client's order number remains open until the invoice is authorised, even where the order
    // is otherwise closed. DBEdit12Exit applies the same condition and stores the number directly.
    if (notaPedidoNaoAutorizada()) {                                         // 45
        DBEdit12->setReadOnly(false);
        DBEdit12->setEnabled(true);
    }
    if (Tab_LocalEntrega->tabVisible()) PageControl1->setActivePage(Tab_LocalEntrega);   // 46
    PageControl1->setActivePage(Tab_Produto);
    pnlSituacaoPagamento->setVisible(q.fieldByName("TIPO_ESPECIE_COBRANCA").asString() == "CT");   // 47
    // Repeated because the line above has just changed which panels of the client box are visible;
    // the call in step 33 was made before that was known.
    ajustaPainelSituacaoCliente();
    vValidarCotaEstoqueComercial = q.fieldByName("UTILIZA_COTA_ESTOQUE").asInteger() == 1;   // 48
    PageControl2->setActivePage(tabLocal);                                   // 49
    // Hidden first and shown again only for a redelivery that has history rows, so an empty tab
    // does not appear and one from an earlier order does not remain. The query takes the order
    // number by itself when opened.
    tabHistoricoReentrega->setTabVisible(false);
    if (q.fieldByName("REENTREGA").asInteger() == 1) {
        Q_HistoricoReentrega->close();
        Q_HistoricoReentrega->open();
        if (!Q_HistoricoReentrega->isEmpty()) {
            tabHistoricoReentrega->setTabVisible(true);
            grdHistoricoReentrega->setEnabled(true);
        }
    }
    // Comes last so that the memos of a distributed order end up open, whatever the steps above
    // did to them.
    habilitaObservacoesRede();                                               // 50
}

// With several price lists per order, each item shows the number and description of its own list,
// and the grid stops fitting columns to its width to make room for them. A column missing from the
// grid is skipped.
void TF_DigitacaoPedidoDetalhe::configuraItemColunas() {
    const bool multi = data::valueAsString(U_KALDO::ConfigValue("MULTI_TABELA_APP_PEDIDO")) == "1";
    for (const char* c : {"NUMERO_TABELA", "DESCRICAO_TABELA"})
        if (auto* col = grdItensView->columnByFieldName(c)) col->visible = multi;
    grdItensView->columnAutoWidth = !multi;
}

// Checks, at each activation, that the order's kind of charge is allowed. A client with kinds of
// its own is judged by that list alone; only a client with none falls back to the agent's list. If
// the client has kinds 1 and 5, an order with 7 is refused even when the agent has 7; if the
// client has none, the agent's 7 is accepted. New orders are skipped, as is a company where the
// kind is not chosen by the user.
void TF_DigitacaoPedidoDetalhe::FormActivate() {
    TF_DetailGrid5::FormActivate();
    if (!MainTable || MainTable->state() == data::DatasetState::Insert) return;
    if (lista().parametroInt("BUSCA_ESPECIE_COBRANCA_VENDA") != 0) return;
    // The order's own codes: the fields show entity codes, which need not match them.
    Value cliente = registro().fieldValue("CODIGO_CLIENTE");
    // Taken from the text on screen, so a correction not yet saved is what gets checked. Empty or
    // non-numeric text becomes 0, which is then looked up like any other code.
    Value especie(rtl::strToFloatDef(DBEdit11->text(), 0));
    bool temEspecies = data::valueAsInteger(consulta::valor(
                           {"SELECT COUNT(*) FROM KALDO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = :C"},
                           {{"C", cliente}})) > 0;
    bool autorizada =
        temEspecies
            ? data::valueAsInteger(consulta::valor({"SELECT COUNT(*) FROM KALDO_FIN.ESPECIE_COBRANCA_CLIENTE",
                                                    " WHERE CODIGO_CLIENTE = :C AND ID_ESPECIE_COBRANCA = :E"},
                                                   {{"C", cliente}, {"E", especie}})) > 0
            : data::valueAsInteger(consulta::valor({"SELECT COUNT(*) FROM KALDO_FIN.ESPECIE_COBRANCA_REPRES",
                                                    " WHERE CODIGO_REPRESENTANTE = :R AND ID_ESPECIE_COBRANCA = :E"},
                                                   {{"R", registro().fieldValue("CODIGO_REPRESENTANTE")}, {"E", especie}})) > 0;
    if (autorizada) return;
    ui::messageDlg("Essa Espécie Cobrança não é autorizada para este Cliente!", MsgType::Error, ui::Buttons_OK);
    // The field may have been closed during the show, so it is opened fully before it takes the
    // focus; otherwise the user would be told of an error with no way to correct it.
    DBEdit11->setEnabled(true);
    DBEdit11->setReadOnly(false);
    DBEdit11->setColor(ui::clWindow);
    B_EspeciePagamento->setEnabled(true);
    if (DBEdit11->canFocus()) DBEdit11->setFocus();
    // Ends the activation without a second message, since the reason has already been shown.
    throw rtl::Abort();
}

// ------------------------------------------------------------------ tabs, dates, observations

void TF_DigitacaoPedidoDetalhe::PageControl1Change() {
    if (PageControl1->canFocus()) PageControl1->setFocus();
    // The order's notes and those for the body of the invoice may be changed only until the order
    // has an invoicing date.
    const bool semFaturamento = registro().fieldByName("DATA_FATURAMENTO").isNull();
    gbObsPedido->setEnabled(semFaturamento);
    gbObsCorpoNota->setEnabled(semFaturamento);
    // The distribution grid and the commissions are loaded when their tab is opened, which keeps
    // the first show lighter and brings fresh data on each visit.
    if (PageControl1->activePage() == tabDistribuicaoRede) montaGradeDistribuicaoRede();
    if (PageControl1->activePage() == tabComissao) {
        Q_ItemComissao->close();
        // The order number comes from the item query. Without items the parameter is null, which
        // matches no row in SQL, so the grid opens empty instead of keeping the previous order's
        // commissions.
        Value pedido = Q_Item_Pedido->active() && !Q_Item_Pedido->isEmpty() ? Q_Item_Pedido->fieldValue("SEQUENCIAL_PEDIDO")
                                                                            : Value();
        Q_ItemComissao->paramByName("sequencial_pedido").setValue(pedido);
        Q_ItemComissao->open();
    }
    // Runs after the lines above so that a distributed order has the last word on its memos.
    habilitaObservacoesRede();
}

// Makes the date field follow the tick: ticked opens it, unticked clears the date and closes it.
// Clearing needs a record in edit state, hence the two branches below.
void TF_DigitacaoPedidoDetalhe::habilitaDataEntrega() {
    if (CheckBox1->checked()) {
        AdrockDBDateTimeEdit1->setEnabled(true);
        AdrockDBDateTimeEdit1->setColor(ui::clWindow);
        return;
    }
    // A record already being edited is cleared directly. One that is only being viewed is put in
    // edit first, and only if there is a date to remove and the window is not in the middle of its
    // show. Merely opening an order thus does not put it in edit state.
    if (editando()) registro().fieldByName("DATA_ENTREGA").clear();
    else if (!registro().fieldByName("DATA_ENTREGA").isNull() && !mostrando_) {
        editaRegistro();
        registro().fieldByName("DATA_ENTREGA").clear();
    }
    AdrockDBDateTimeEdit1->setEnabled(false);
    AdrockDBDateTimeEdit1->setColor(ui::clMenu);
}

// Handles only real clicks; the tick set during the show is dealt with by FormShow itself. The
// credit is refreshed after the date has been opened or cleared, so that it works with the new
// state.
void TF_DigitacaoPedidoDetalhe::CheckBox1Click() {
    if (mostrando_) return;
    habilitaDataEntrega();
    atualizaCreditoCliente();
}

// A guard for the case where the focus reaches the date without the tick: the field is closed
// again and a date in a record being edited is removed.
void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1Enter() {
    if (CheckBox1->checked()) return;
    AdrockDBDateTimeEdit1->setEnabled(false);
    if (editando()) registro().fieldByName("DATA_ENTREGA").clear();
}

// Leaving the date refreshes the credit and records whether a date was given, which is what export
// layout 3 waits for. completaCabecalho runs only for a new order.
void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1Exit() {
    atualizaCreditoCliente();
    DataEntrega_OK = !registro().fieldByName("DATA_ENTREGA").isNull();
    if (registro().state() == data::DatasetState::Insert) completaCabecalho();
}

// Saves a changed date at once, but only for an order derived from another and while the close
// button is disabled. The test for real changes keeps mere display updates from causing a save,
// and mostrando_ does the same during the show.
void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1Change() {
    if (mostrando_ || registro().fieldByName("SEQUENCIAL_PEDIDO_ORIGEM").isNull()) return;
    if (B_FecharPedido->enabled() || !U_KALDO::RegistroAlterado(MainTable)) return;
    gravaRegistro();
}

// Works only while the invoice is not authorised, the same condition under which FormShow leaves
// the field open. A null number writes nothing.
void TF_DigitacaoPedidoDetalhe::DBEdit12Exit() {
    if (!notaPedidoNaoAutorizada()) return;
    data::Field& pedido = registro().fieldByName("PEDIDO_CLIENTE");
    if (pedido.isNull()) return;
    // The client's order number stays a text: leading zeros and letters are kept. Stored at
    // once, so the order's row is not held while the clerk goes on.
    consulta::semTransacao([&] {
        consulta::executa({"/*PRG#270*/ UPDATE KALDO_VEN.PEDIDO SET PEDIDO_CLIENTE = :PEDIDO_CLIENTE",
                           " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                          {{"PEDIDO_CLIENTE", Value(pedido.asString())},
                           {"SEQUENCIAL_PEDIDO", registro().fieldValue("SEQUENCIAL_PEDIDO")}});
    });
}

// Notes whether a transfer order points to this order; one row is enough. The result stays in a
// member, and bloqueiaPedidoTransferencia depends on it having been set for the current order.
void TF_DigitacaoPedidoDetalhe::verificaOrdemTransferencia(double sequencialPedido) {
    v_gerado_automatico_ordem_transferencia =
        !consulta::abre({"/*PRG#270*/ SELECT 1 FROM KALDO_PCP.ORDEM_TRANSFERENCIA WHERE TRANSF_SEQUENCIAL_PEDIDO = :P"},
                        {{"P", Value(sequencialPedido)}})
             ->isEmpty();
}

// Disables the whole window first and then gives back the exit button, since the reverse order
// would leave the user without a way out. somenteLeitura_ records the lock for code that does not
// look at the controls.
void TF_DigitacaoPedidoDetalhe::travaPedidoTransferencia() {
    U_KALDO::HabilitaControles(*this, false);
    B_Sair->setEnabled(true);
    for (ui::Button* b : {B_Novo, B_Grava, B_FecharPedido}) b->setEnabled(false);
    somenteLeitura_ = true;
}

// Locks before showing the message, so the window is already closed to changes while the dialog
// waits for an answer.
void TF_DigitacaoPedidoDetalhe::bloqueiaPedidoTransferencia() {
    if (!v_gerado_automatico_ordem_transferencia) return;
    travaPedidoTransferencia();
    ui::messageDlg("Pedido Gerado Automaticamente através do processo de Ordem de Transferência. Somente é permitido "
                   "visualizar os dados",
                   MsgType::Information, ui::Buttons_OK);
}

// Both properties are set because either one alone could still block typing. Orders that were not
// distributed are left exactly as they are.
void TF_DigitacaoPedidoDetalhe::habilitaObservacoesRede() {
    if (!ehPedidoDistribuido()) return;
    for (ui::DbMemo* m : {DBMemo5, memoObsExpedicao, memoObsCorpoNota, memoObsFaturamento}) {
        m->setEnabled(true);
        m->setReadOnly(false);
    }
}

// The terms panel takes two lines, or three with the return note: 2 x 36 = 72 or 108. A visible
// SEFAZ box raises it to at least 170. The header adds 36 for each visible line above, so with
// team and section hidden it is 3 x 36 + 72 = 180, or 108 + 170 = 278 with the SEFAZ box.
void TF_DigitacaoPedidoDetalhe::ajustaAlturaPaineis() {
    int altura = 2 * kLinha + (pnlNotaDevolucao->visible() ? kLinha : 0);
    if (gbConsultaSefaz->visible() && altura < 170) altura = 170;
    pnlCondicoes->setHeight(altura);
    int cabecalho = 0;
    for (ui::Panel* p : {Panel_Pedido, Panel_Empresa, Panel_EquipeVenda, Panel_AgenteCliente, Panel_Secao})
        if (p->visible()) cabecalho += kLinha;
    pnlCabecalho->setHeight(cabecalho + altura);
    // Pending window messages are handled here, in the middle of FormShow when called from there,
    // so handlers can run before the show has ended. The date handlers allow for this through
    // mostrando_.
    ui::processMessages();
}

void TF_DigitacaoPedidoDetalhe::exibeNumeroNotaReservada() {
    // For other countries the panel keeps the state it had; in FormShow it has already been hidden
    // in step 15, before this is called for an existing order.
    if (data::valueAsString(U_KALDO::ConfigValue("CODIGO_PAIS_EMPRESA")) != "5860") return;
    int usa = int(data::valueAsInteger(U_KALDO::RetornaCampo("KALDO_VEN.CATEGORIA_PEDIDO", "NVL(UTILIZA_NUMERACAO_NF_RESERVADA, 0)",
                                                             "SEQUENCIAL_CATEGORIA_PEDIDO", "",
                                                             registro().fieldValue("SEQUENCIAL_CATEGORIA_PEDIDO"))));
    pnlNumeroReservado->setVisible(usa == 1);
}

// The order goes on the bulletin's load list; when that fails the order is undone.
void TF_DigitacaoPedidoDetalhe::B_AdicionaItensClick() {
    // Without a bulletin behind the window there is nothing to attach the order to, so the click
    // has no effect.
    if (!contextoBoletim || !contextoBoletim->boletim) return;
    data::Query& q = registro();
    // Saved first, because the load list is made from the order's key and needs the order in the
    // database. If the save throws, nothing has been generated and nothing has to be undone.
    if (q.state() == data::DatasetState::Edit || q.state() == data::DatasetState::Insert) Grava();
    // The context receives a plain pointer to this window's query and does not own it, so it must
    // not be used after the record or the window is gone.
    contextoBoletim->pedido = &q;
    const double boletim = contextoBoletim->boletim->fieldByName("ID_BOLETIM_OCORRENCIA_DEV").asFloat();
    const double pedido = q.fieldByName("SEQUENCIAL_PEDIDO").asFloat();
    try {
        orders::GeraRomaneioPedidoRefaturado(*contextoBoletim, boletim, pedido);
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        // Undone before the message appears, so no half-made order is left waiting while the
        // dialog is open. The error ends here: the caller sees a normal return.
        orders::DesfazPedidoRefaturado(*contextoBoletim, pedido);
        ui::messageDlg(std::string("Não foi possível incluir o pedido. \r") + e.what(), MsgType::Error, ui::Buttons_OK);
    }
}
