/*
 * Moves orders between a list of available ones and a load list, then releases that list to
 * expedition. Changes are written to the database at once and both lists are read again, so the
 * grids show what is stored. Adding and removing run under auto-commit, while the release is one
 * transaction. Q_Pedidos takes its text from one of four templates, Q_Pedido_Romaneio follows
 * sequencial_romaneio, and their open and scroll events switch the buttons. The same window comes
 * in two variants: carregamento_ selects other SQL, other columns and a stricter rule for closing.
 */
#include "billing/C_AdicionaPedidoRomaneio.h"

#include "billing/LiberacaoSemConsulta.h"
#include "billing/U_DigitacaoPedidoSelecionaRomaneio.h"
#include "framework/bases/Clausulas.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace {

// Value of the order's items: the pieces times the weight for items sold by unit of a
// product weighed in kilograms; for other items sold by unit, the dispatched pieces
// (`expedido`); else the quantity.
std::string valorTotal(bool carregamento, bool romaneio) {
    // The loading window looks at the measure unit alone; the other prefers CODIGO_UNIDADE_PESO
    // and falls back to the measure unit when that is null.
    std::string kg = carregamento ? "PR.CODIGO_UNIDADE_MEDIDA = 'KG'"
                                  : "NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'";
    // A dispatched count of 0 means the ordered quantity is used. The two forms differ on null:
    // CASE treats it as 0, while DECODE passes it on, and SUM skips an item whose value is null.
    std::string expedido = carregamento || romaneio
                               ? "DECODE(I.QUANTIDADE_EXPEDIDO, 0, I.QUANTIDADE, I.QUANTIDADE_EXPEDIDO)"
                               : "CASE WHEN NVL(I.QUANTIDADE_EXPEDIDO, 0) = 0 THEN I.QUANTIDADE ELSE I.QUANTIDADE_EXPEDIDO END";
    // Each item is rounded to 2 places before the sum. Sold by unit and weighed in KG, 3 pieces of
    // 2.5 kg at 10.00 give 75.00; sold by unit otherwise, 3 pieces at 10.00 give 30.00.
    std::string soma = "(SELECT SUM(ROUND(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN CASE WHEN " + kg +
                       " THEN I.QUANTIDADE * PR.PESO_BRUTO * I.VALOR_UNITARIO ELSE " + expedido +
                       " * I.VALOR_UNITARIO END ELSE I.QUANTIDADE * I.VALOR_UNITARIO END, 2))"
                       " FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
                       " WHERE I.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO)";
    // A null total is turned into 0 just for the load list of the order window. In the available
    // list it has to stay null, since the filter on PEDIDO_MINIMO lets null totals through.
    return (romaneio && !carregamento ? "NVL(" + soma + ", 0)" : soma) + " VALOR_TOTAL";
}

// The client, address and freight columns of an order of PEDIDO, with their joins.
const char* kColunasCliente =
    "E.CPF_CNPJ CGC_CLIENTE, E.NOME RAZAO_SOCIAL_CLIENTE, E.FANTASIA, E.BAIRRO, CEP.CEP CEP, CID.DESCRICAO CIDADE,"
    " CID.UF UF, DECODE(PEDIDO.TIPO_FRETE, 'C', 'CIF', 'F', 'FOB', NULL) FRETE,"
    " CASE WHEN PEDIDO.ID_LOCAL_ENTREGA IS NULL THEN E.ENDERECO || ' - ' || E.NUMERO || ' ,' || E.CIDADE"
    "      ELSE LE.ENDERECO || ' - ' || LE.NUMERO || ' ,' || LE.CIDADE END LOCAL_ENTREGA";
// Both lists put this after kColunasCliente, whose aliases E, CEP, CID and LE it defines; TC
// supplies COMPOSICAO. The inner joins drop an order without client or entity, the left joins keep
// one without postcode, delivery place or representative.
const char* kJuncoesCliente =
    "  FROM KALDO_VEN.PEDIDO PEDIDO"
    "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE"
    "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE"
    "  LEFT JOIN KALDO_FIN.CEP CEP ON CEP.CEP = E.CEP"
    "  LEFT JOIN KALDO_FIN.CIDADE CID ON CID.ID_CIDADE = CEP.CODIGO_CIDADE"
    "  LEFT JOIN KALDO_FIN.LOCAL_ENTREGA LE ON LE.ID_LOCAL_ENTREGA = PEDIDO.ID_LOCAL_ENTREGA"
    "  LEFT JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE"
    "  LEFT JOIN KALDO_FIN.TIPO_COMISSAO TC ON TC.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO";

// Carcass-trader orders: agent's commission composed 'R', client = the agent's entity.
std::string zazadari(const std::string& condicao) {
    // A scalar subquery, so it can stand in a column list or after SELECT alone. The condition
    // speaks of the inner order as PZ and may refer to the outer PEDIDO. RZ.ID_ENTIDADE =
    // CZ.ID_ENTIDADE is what makes client and agent the same entity.
    return "(SELECT COUNT(*) FROM KALDO_VEN.PEDIDO PZ"
           "   JOIN KALDO_FIN.CLIENTE CZ ON CZ.CODIGO_CLIENTE = PZ.CODIGO_CLIENTE"
           "   JOIN KALDO_FIN.REPRESENTANTE RZ ON RZ.CODIGO_REPRESENTANTE = PZ.CODIGO_REPRESENTANTE"
           "   JOIN KALDO_FIN.TIPO_COMISSAO TZ ON TZ.ID_TIPO_COMISSAO = RZ.ID_TIPO_COMISSAO"
           "  WHERE TZ.COMPOSICAO = 'R' AND RZ.ID_ENTIDADE = CZ.ID_ENTIDADE AND " + condicao + ")";
}

std::string prg(bool carregamento) { return carregamento ? "/*PRG# 6544*/" : "/*PRG# 0231*/"; }

// Add and remove steps send each statement at once: what they wrote stays, also when they
// stop half-way.
void semTransacao(const std::function<void()>& passo) { data::Database::byName("Data_Base").runAutoCommit(passo); }

// The steps send each statement on its own: what they sent is stored before the clerk is
// asked or told anything, so no box waits while other workstations wait on its rows.
void guardaEnviados() {
    // Inside a transaction started explicitly nothing is committed here; whoever started it ends
    // it.
    data::Database& db = data::Database::byName("Data_Base");
    if (!db.inTransaction()) db.commitActive();
}

// The available orders of a family (team or region), with or without the delivery-date filter.
std::vector<std::string> sqlDisponiveis(bool regiao, bool filtroData, bool carregamento) {
    // This ties the count to the row's own region or team, so QTDE_ZAZADARI is per group and issue
    // day, not for the whole list.
    std::string mesmoGrupo = regiao ? "PZ.SEQUENCIAL_REGIAO_VENDA = PEDIDO.SEQUENCIAL_REGIAO_VENDA"
                                    : "PZ.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA";
    // The issue day as a range, so that the company and date index serves it.
    std::string qtde = "PZ.SITUACAO <> 'C' AND PZ.SEQUENCIAL_ROMANEIO IS NULL AND PZ.CODIGO_EMPRESA = PEDIDO.CODIGO_EMPRESA"
                       " AND PZ.DATA_EMISSAO >= TRUNC(PEDIDO.DATA_EMISSAO)"
                       " AND PZ.DATA_EMISSAO < TRUNC(PEDIDO.DATA_EMISSAO) + 1 AND " + mesmoGrupo;
    // With a region or a delivery-date filter the group narrows to orders delivered on the same
    // day; the loading window does not narrow it.
    if (!carregamento && (regiao || filtroData)) qtde += " AND TRUNC(PZ.DATA_ENTREGA) = TRUNC(PEDIDO.DATA_ENTREGA)";
    // The select is wrapped as Y because Oracle does not let a WHERE use column aliases of its own
    // level, and the last filter needs VALOR_TOTAL, PEDIDO_MINIMO and ESPECIES_CLIENTE.
    std::vector<std::string> l = {
        prg(carregamento) + " SELECT Y.* FROM (",
        "SELECT PEDIDO.*, " + std::string(kColunasCliente) + ",",
        "       SC.DESCRICAO_SITUACAO DESCRICAO_SITUACAO_CLIENTE, CAT.DESCRICAO DESCRICAO_CATEGORIA,",
        "       TP.DESCRICAO DESCRICAO_TABELA_PRECO,",
        "       CP.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO, R.RAZAO_SOCIAL DESCRICAO_REPRESENTANTE,",
        "       EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, " + valorTotal(carregamento, false) + ",",
        "       NVL((SELECT ECR.PEDIDO_MINIMO FROM KALDO_FIN.ESPECIE_COBRANCA_REPRES ECR",
        "             WHERE ECR.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE",
        "               AND ECR.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO,",
        "       (SELECT COUNT(*) FROM KALDO_FIN.ESPECIE_COBRANCA_CLIENTE ECC",
        "         WHERE ECC.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE) ESPECIES_CLIENTE,",
        "       TC.COMPOSICAO,"};
    if (!carregamento)
        l.push_back("       DECODE(TC.COMPOSICAO, 'S', 'Padrão', 'O', 'Sobre Preço', 'R', 'Repasse', 'M', 'Margem') "
                    "DESCRICAO_COMPOSICAO,");
    l.push_back("       " + zazadari(qtde) + " QTDE_ZAZADARI,");
    l.push_back("       KALDO_VEN.CALCULA_PESO_ITENS_PEDIDO(PEDIDO.SEQUENCIAL_PEDIDO) PESO_TOTAL_PEDIDO");
    l.push_back(kJuncoesCliente);
    l.push_back("  LEFT JOIN KALDO_FIN.SITUACAO_CLIENTE SC ON SC.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE");
    l.push_back("  LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO CAT ON CAT.SEQUENCIAL_CATEGORIA_PEDIDO = PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO");
    l.push_back("  LEFT JOIN KALDO_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = PEDIDO.SEQUENCIAL_TABELA_PRECO");
    l.push_back("  LEFT JOIN KALDO_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO");
    l.push_back("  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA");
    // Available means on no load list yet; IncluiPedido tests the same column again when it
    // writes.
    l.push_back(" WHERE PEDIDO.SEQUENCIAL_PEDIDO > 0 AND PEDIDO.SEQUENCIAL_ROMANEIO IS NULL");
    // The loading window leaves out status C alone; the other also leaves out R and E and needs
    // FECHADO = 1.
    l.push_back(carregamento ? "   AND PEDIDO.SITUACAO <> 'C'"
                             : "   AND PEDIDO.SITUACAO NOT IN ('C', 'R', 'E') AND PEDIDO.FECHADO = 1");
    l.push_back("   AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // 0, as a number for the region and as text for the team, stands for all of them.
    l.push_back(regiao ? "   AND (:SEQUENCIAL_REGIAO_VENDA = 0 OR PEDIDO.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA)"
                       : "   AND (:CODIGO_EQUIPE_VENDA = '0' OR EXISTS (SELECT 1 FROM KALDO_VEN.EQUIPE_VENDA EV"
                         " WHERE EV.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA AND EV.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA))");
    // FILTRAR_DATA exists just in the order window's texts without the delivery filter, where 0
    // turns the issue-date limit off. FormShow therefore asks for the parameter with find().
    l.push_back(carregamento || filtroData
                    ? "   AND TRUNC(PEDIDO.DATA_EMISSAO) BETWEEN :DATA AND :DATA_FINAL"
                    : "   AND (:FILTRAR_DATA = 0 OR TRUNC(PEDIDO.DATA_EMISSAO) BETWEEN :DATA AND :DATA_FINAL)");
    if (!carregamento) l.push_back("   AND (:VISUALIZA_PEDIDOS_USUARIO = 0 OR PEDIDO.USUARIO_DIGITACAO = USER)");
    // Null becomes X here, because null NOT IN (...) is not true in SQL and would drop orders that
    // have no status.
    l.push_back("   AND NVL(PEDIDO.SITUACAO_SINTEGRA, 'X') NOT IN ('N', 'B')");
    l.push_back("   AND EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO IP WHERE IP.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO)");
    if (filtroData)
        l.push_back("   AND TRUNC(PEDIDO.DATA_ENTREGA) BETWEEN :DATA_INICIAL_FILTRO AND :DATA_FINAL_FILTRO");
    else if (!carregamento)
        l.push_back("   /*FILTRO_PEDIDOS*/");
    l.push_back(") Y");
    // With a minimum of 500.00 an order of 400.00 is hidden, unless the client has exactly one row
    // in ESPECIE_COBRANCA_CLIENTE. An order without a total passes, since its minimum is then
    // compared with itself.
    l.push_back(" WHERE (NVL(Y.VALOR_TOTAL, Y.PEDIDO_MINIMO) >= Y.PEDIDO_MINIMO OR Y.ESPECIES_CLIENTE = 1)");
    l.push_back(bases::MarcaWhere);
    l.push_back(bases::MarcaOrderBy);
    l.push_back(" ORDER BY Y.SEQUENCIAL_PEDIDO, Y.DATA_EMISSAO, Y.VALOR_TOTAL, Y.CODIGO_CLIENTE, Y.FANTASIA, Y.LOCAL_ENTREGA");
    return l;
}

std::vector<std::string> sqlRomaneio(bool carregamento) {
    // Orders without a loading position sort last, null being the mark in one window and 0 in the
    // other. In the latter, positions 2, 0 and 1 come out as 1, 2, 0.
    std::string ordem = carregamento ? "NVL(W.ORDEM_CARREGAMENTO, 99999), W.NUMERO_PEDIDO, W.DATA_EMISSAO, W.VALOR_TOTAL, "
                                       "W.CODIGO_CLIENTE, W.FANTASIA, W.LOCAL_ENTREGA"
                                     : "DECODE(W.ORDEM_CARREGAMENTO, 0, 9999, W.ORDEM_CARREGAMENTO), W.NUMERO_PEDIDO, "
                                       "W.DATA_EMISSAO, W.VALOR_TOTAL, W.CODIGO_CLIENTE, W.LOCAL_ENTREGA";
    // POSICAO numbers the rows 1, 2, 3 without gaps, and RenumeraPorPosicao stores it.
    // QDTE_EXPEDIDO counts lots per order in the loading window but over the whole list in the
    // other, so there one order with lots turns the remove buttons off on each row.
    return {prg(carregamento) + " SELECT W.*, KALDO_VEN.CALCULA_PESO_ITENS_PEDIDO(W.SEQUENCIAL_PEDIDO) PESO_TOTAL_PEDIDO,",
            "       ROW_NUMBER() OVER (ORDER BY " + ordem + ") POSICAO,",
            carregamento ? "       W.ITEM_EXPEDIDO QDTE_EXPEDIDO" : "       SUM(W.ITEM_EXPEDIDO) OVER () QDTE_EXPEDIDO",
            "  FROM (",
            "SELECT PEDIDO.*, " + std::string(kColunasCliente) + ", " + valorTotal(carregamento, true) + ",",
            "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE L",
            "          JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO",
            "         WHERE I.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) ITEM_EXPEDIDO,",
            "       (SELECT COUNT(*) FROM KALDO_VEN.PEDIDO P2",
            "         WHERE P2.SEQUENCIAL_ROMANEIO = PEDIDO.SEQUENCIAL_ROMANEIO) QUANTIDADE_REGISTROS,",
            "       " + zazadari("PZ.SEQUENCIAL_ROMANEIO = PEDIDO.SEQUENCIAL_ROMANEIO") + " ZAZADARI",
            kJuncoesCliente,
            " WHERE PEDIDO.SEQUENCIAL_ROMANEIO = :ROMANEIO AND PEDIDO.SEQUENCIAL_ROMANEIO > 0",
            "   AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA",
            ") W",
            bases::MarcaWhere,
            bases::MarcaOrderBy,
            " ORDER BY POSICAO"};
}

void colunasPedidos(ui::Grid* g, const std::vector<std::pair<const char*, const char*>>& colunas) {
    for (auto [rotulo, campo] : colunas) g->addColumn(campo, rotulo);
    g->setReadOnly(true);
    g->view()->multiSelect = true;
}

} // namespace

// Builds both variants of the window. Names, columns and SQL differ by carregamento, so a control
// or column added here needs a decision for each. Slot 0 of sequencialPedidosIncluir stays unused:
// PoeNaLista fills it from 1.
TCF_AdicionaPedidoRomaneio::TCF_AdicionaPedidoRomaneio(ui::Component* owner, DigitacaoPedido& lista, bool carregamento)
    : TF_Single_Form5(owner), sequencialPedidosIncluir(1001, 0), lista_(lista), carregamento_(carregamento) {
    setCaption(carregamento ? "-" : "Adiciona Pedido ao Romaneio");
    b_enviar = create<ui::Button>(carregamento ? "b_Enviar" : "b_enviar", ToolBar1, "&Enviar Expedição");
    b_enviar->setEnabled(false);
    b_Romaneio = create<ui::Button>("b_Romaneio", ToolBar1, "Romaneio");
    b_Romaneio->setEnabled(false);

    pnlTopo = create<ui::Panel>("pnlTopo", this);
    pnlTopo->setAlign(ui::Align::Top);
    CHK_FiltroData = create<ui::CheckBox>("CHK_FiltroData", pnlTopo, "Data Entrega");
    EDT_DataInicial = create<ui::DateEdit>("EDT_DataInicial", pnlTopo);
    create<ui::Label>("lblA", pnlTopo, "a");
    EDT_DataFinal = create<ui::DateEdit>("EDT_DataFinal", pnlTopo);
    B_Filtrar = create<ui::Button>("B_Filtrar", pnlTopo);
    rdgNomeSocialRazaoSocial = create<ui::RadioGroup>("rdgNomeSocialRazaoSocial", pnlTopo, "Identificar clientes por");
    rdgNomeSocialRazaoSocial->setItems({"Nome Fantasia", "Razão Social"});
    rdgNomeSocialRazaoSocial->setItemIndex(0);
    lblObservacoes = create<ui::Label>("lblObservacoes", pnlTopo, "Observações");
    Edit1 = create<ui::Edit>("Edit1", pnlTopo);

    gbPedidos = create<ui::GroupBox>("gbPedidos", this, "Pedidos");
    gbPedidos->setAlign(ui::Align::Left);
    DBGrid1 = create<ui::Grid>("DBGrid1", gbPedidos);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setHint("Selecione o(s) pedido(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !");
    pnlBotoes = create<ui::Panel>("pnlBotoes", this);
    pnlBotoes->setAlign(ui::Align::Left);
    b_Adiciona_Todos = create<ui::Button>("b_Adiciona_Todos", pnlBotoes, ">>");
    b_Adiciona = create<ui::Button>("b_Adiciona", pnlBotoes, ">");
    b_Remove_Todos = create<ui::Button>("b_Remove_Todos", pnlBotoes, "<<");
    b_Remove = create<ui::Button>("b_Remove", pnlBotoes, "<");
    // Nothing is open to remove from yet; Q_Pedido_RomaneioAfterOpen turns them on.
    if (!carregamento) {
        b_Remove_Todos->setEnabled(false);
        b_Remove->setEnabled(false);
    }
    gbRomaneio = create<ui::GroupBox>("gbRomaneio", this, "Romaneio");
    gbRomaneio->setAlign(ui::Align::Left);
    DBGrid2 = create<ui::Grid>("DBGrid2", gbRomaneio);
    DBGrid2->setAlign(ui::Align::Client);
    pnlOrdem = create<ui::Panel>("pnlOrdem", this);
    pnlOrdem->setAlign(ui::Align::Client);
    b_Sobe = create<ui::Button>("b_Sobe", pnlOrdem);
    b_Desce = create<ui::Button>("b_Desce", pnlOrdem);
    pnlRodape = create<ui::Panel>("pnlRodape", this);
    pnlRodape->setAlign(ui::Align::Bottom);
    create<ui::Label>("lblQuantidade", pnlRodape, "Quantidade Pedidos");
    Label4 = create<ui::Label>("Label4", pnlRodape, "0");
    create<ui::Label>("lblPeso", pnlRodape, "Peso");
    Label5 = create<ui::Label>("Label5", pnlRodape, "0.000");

    Q_Pedidos = create<data::Query>("Q_Pedidos");
    Q_Pedidos->sql = {"SELECT 1 FROM DUAL"};   // the text of one of the templates at show
    DS_Pedidos = create<data::DataSource>("DS_Pedidos");
    DS_Pedidos->setDataSet(Q_Pedidos);
    // These four hold text: FormShow and B_FiltrarClick copy one into Q_Pedidos, which is the
    // query the grid shows.
    for (auto [q, nome, regiao, data] : {std::tuple{&Q_PedidosEquipe, "Q_PedidosEquipe", false, false},
                                         {&Q_PedidosRegiao, "Q_PedidosRegiao", true, false},
                                         {&Q_PedidoEquipeFiltroData, "Q_PedidoEquipeFiltroData", false, true},
                                         {&Q_PedidoRegiaoFiltroData, "Q_PedidoRegiaoFiltroData", true, true}}) {
        *q = create<data::Query>(nome);
        (*q)->sql = sqlDisponiveis(regiao, data, carregamento);
    }
    Q_Pedido_Romaneio = create<data::Query>("Q_Pedido_Romaneio");
    Q_Pedido_Romaneio->sql = sqlRomaneio(carregamento);
    DS_Pedido_Romaneio = create<data::DataSource>("DS_Pedido_Romaneio");
    DS_Pedido_Romaneio->setDataSet(Q_Pedido_Romaneio);
    Q_OrdemCarregamento = create<data::Query>("Q_OrdemCarregamento");
    Q_OrdemCarregamento->sql = {prg(carregamento) + " SELECT MAX(ORDEM_CARREGAMENTO) ordem_carregamento",
                                "  FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :sequencial_romaneio"};
    Q_Zazadari = create<data::Query>("Q_Zazadari");
    Q_Zazadari->sql = {prg(carregamento) + " SELECT " +
                       zazadari("PZ.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO") + " QUANTIDADE FROM DUAL"};
    // Answers in one row whatever the list: whether an order on it has integration status E or R,
    // and the planner's name, which is null for layouts other than 1, 2 and 3.
    Q_VerificaRoteirizacao = create<data::Query>("Q_VerificaRoteirizacao");
    Q_VerificaRoteirizacao->sql = {
        prg(carregamento) + " SELECT CASE WHEN EXISTS (SELECT 1 FROM KALDO_VEN.PEDIDO P",
        "         JOIN KALDO_VEN.PEDIDO_INTEGRACAO PI ON PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "        WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        "          AND NVL(PI.SITUACAO_INTEGRACAO, 'P') IN ('E', 'R')) THEN 1 ELSE 0 END POSSUI_ROTEIRIZACAO,",
        "       (SELECT DECODE(PA.LAYOUT_EXPORTACAO_DADOS, 1, 'Roteirizador', 2, 'Roteirizador Visilog', 3, 'Pathfind')",
        "          FROM KALDO_VEN.PARAMETROS PA WHERE PA.CODIGO_EMPRESA = :CODIGO_EMPRESA) ROTEIRIZADOR",
        "  FROM DUAL"};

    // Grids: the sixth column shows the client's trade or company name.
    const char* frete = carregamento ? "FRETE" : "CODIGO_MODALIDADE_FRETE";
    std::vector<std::pair<const char*, const char*>> disponiveis =
        carregamento ? std::vector<std::pair<const char*, const char*>>{{"Pedido", "NUMERO_PEDIDO"},
                                                                          {"Entrega", "DATA_ENTREGA"},
                                                                          {"Emissão", "DATA_EMISSAO"}}
                     : std::vector<std::pair<const char*, const char*>>{{"Pedido", "NUMERO_PEDIDO"},
                                                                          {"Emissão", "DATA_EMISSAO"},
                                                                          {"Entrega", "DATA_ENTREGA"}};
    // After the three columns above, Nome Fantasia Cliente lands at index 5, which
    // aplicaNomeCliente relies on in both grids. A column put before it would shift that.
    for (auto c : std::initializer_list<std::pair<const char*, const char*>>{
             {"Valor", "VALOR_TOTAL"}, {"Código", "CODIGO_CLIENTE"}, {"Nome Fantasia Cliente", "FANTASIA"},
             {"Local de Entrega", "LOCAL_ENTREGA"}, {"Frete", frete}, {"CEP", "CEP"}, {"Cidade", "CIDADE"},
             {"UF", "UF"}, {"Bairro", "BAIRRO"}})
        disponiveis.push_back(c);
    if (!carregamento) disponiveis.push_back({"Tipo Comissão", "DESCRICAO_COMPOSICAO"});
    disponiveis.push_back({"Previsão Embarque", "DATA_ENTREGA"});
    disponiveis.push_back({"Peso Pedido", "PESO_TOTAL_PEDIDO"});
    DBGrid1->setDataSource(DS_Pedidos);
    DBGrid2->setDataSource(DS_Pedido_Romaneio);
    colunasPedidos(DBGrid1, disponiveis);
    // Ord. stands first and there is no Entrega before Valor, so the client name is at index 5
    // here too.
    colunasPedidos(DBGrid2, {{"Ord.", "ORDEM_CARREGAMENTO"},
                             {"Pedido", "NUMERO_PEDIDO"},
                             {"Emissão", "DATA_EMISSAO"},
                             {"Valor", "VALOR_TOTAL"},
                             {"Código", "CODIGO_CLIENTE"},
                             {"Nome Fantasia Cliente", "FANTASIA"},
                             {"Local de Entrega", "LOCAL_ENTREGA"},
                             {"Frete", frete},
                             {"Cidade", "CIDADE"},
                             {"UF", "UF"},
                             {"Bairro", "BAIRRO"},
                             {"Previsão Embarque", "DATA_ENTREGA"},
                             {"Peso Pedido", "PESO_TOTAL_PEDIDO"}});

    auto formatos = [](data::Dataset& q) {
        if (data::Field* f = q.findField("VALOR_TOTAL")) f->setDisplayFormat(",0.00");
        if (data::Field* f = q.findField("PESO_TOTAL_PEDIDO")) f->setDisplayFormat("###,###0.000");
    };
    Q_Pedidos->afterOpen = [this, formatos](data::Dataset& q) {
        formatos(q);
        Q_PedidosAfterOpen();
    };
    // Runs before each open, so the box is read afresh even when the parameters were copied from
    // an earlier text. Without a chkMeusPedidos box on the form the value is 0 and the orders are
    // not limited to those the user typed.
    Q_Pedidos->beforeOpen = [this](data::Dataset&) {
        if (auto* p = Q_Pedidos->params().find("VISUALIZA_PEDIDOS_USUARIO")) {
            auto* meus = dynamic_cast<ui::CheckBox*>(findComponent("chkMeusPedidos"));
            p->setInteger(meus && meus->checked() ? 1 : 0);
        }
    };
    Q_Pedido_Romaneio->afterOpen = [this, formatos](data::Dataset& q) {
        formatos(q);
        Q_Pedido_RomaneioAfterOpen();
    };
    // The buttons depend on the row, not just on the list, so they are set again at each move.
    Q_Pedido_Romaneio->afterScroll = [this](data::Dataset&) { Q_Pedido_RomaneioAfterScroll(); };

    onCreate = [this] {
        TF_Single_Form5::FormCreate();
        setWindowState(ui::WindowState::Maximized);
    };
    onShow = [this] { FormShow(); };
    onCloseQuery = [this](bool& pode) { FormCloseQuery(pode); };
    onResize = [this] { AjustaLayout(); };
    // Adding is wrapped in auto-commit at the event; removing gets its wrapper inside
    // RemovePedidos, because FormCloseQuery calls that too.
    b_Adiciona->onClick = [this] { semTransacao([this] { b_AdicionaClick(); }); };
    DBGrid1->view()->onDblClick = [this] { semTransacao([this] { b_AdicionaClick(); }); };
    b_Adiciona_Todos->onClick = [this] { semTransacao([this] { b_Adiciona_TodosClick(); }); };
    b_Remove->onClick = [this] { b_RemoveClick(); };
    b_Remove_Todos->onClick = [this] { b_Remove_TodosClick(); };
    b_Sobe->onClick = [this] { b_SobeClick(); };
    b_Desce->onClick = [this] { b_DesceClick(); };
    b_Romaneio->onClick = [this] { b_RomaneioClick(); };
    b_enviar->onClick = [this] { b_EnviarClick(); };
    CHK_FiltroData->onClick = [this] { CHK_FiltroDataClick(); };
    B_Filtrar->onClick = [this] { B_FiltrarClick(); };
    rdgNomeSocialRazaoSocial->onChange = [this] { rdgNomeSocialRazaoSocialPropertiesChange(); };
    DBGrid1->view()->onTitleClick = [this](ui::GridColumn* c) { CliqueTitulo(c); };
    // In the order window the load list keeps its loading order, so a title click does nothing
    // there.
    DBGrid2->view()->onTitleClick = [this](ui::GridColumn* c) {
        if (carregamento_) CliqueTitulo(c);
    };
}

// Does not return: Abort leaves the running step, so callers need no return after it. Outside an
// explicit transaction, what was sent before is committed first and stays.
void TCF_AdicionaPedidoRomaneio::erro(const std::string& texto) {
    guardaEnviados();
    ui::messageDlg(texto, MsgType::Error, ui::Buttons_OK);
    throw rtl::Abort();
}

void TCF_AdicionaPedidoRomaneio::informa(const std::string& texto) {
    guardaEnviados();
    ui::messageDlg(texto, MsgType::Information, ui::Buttons_OK);
}

// Pending statements are stored first, as for the message boxes, in case the check in lista_ asks
// the clerk something.
bool TCF_AdicionaPedidoRomaneio::ClienteAceito(double codigoEmpresa, double codigoCliente) {
    guardaEnviados();
    return lista_.validaClienteInadimplenteRomaneio(codigoEmpresa, codigoCliente);
}

// ---------------------------------------------------------------- show and the two lists

void TCF_AdicionaPedidoRomaneio::FormShow() {
    // Chooses the region text for filter R and the team text for anything else, then binds and
    // opens it. The text must be in place before the parameters, since find() and byName() look
    // for names that belong to it.
    existe_romaneio = FIsRegiao = FIsEquipe = false;
    data::Query* modelo;
    if (vFiltro_digitacao_pedido != "R") {
        FIsEquipe = true;
        modelo = Q_PedidosEquipe;
    } else {
        FIsRegiao = true;
        modelo = Q_PedidosRegiao;
    }
    Q_Pedidos->close();
    Q_Pedidos->sql = modelo->sql.lines();
    FSQLRomaneio = Q_Pedidos->sql.text();
    // A row under key 2 sets FILTRAR_DATA to 0, which switches the issue-date limit off; with none
    // it is 1.
    if (auto* p = Q_Pedidos->params().find("FILTRAR_DATA"))
        p->setInteger(data::valueAsInteger(consulta::valor({"SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE = 2"})) > 0 ? 0 : 1);
    AtribuiParametrosPedidos();
    Q_Pedidos->open();
    HabilitaBotaoRomaneio();
    for (ui::Control* c : {static_cast<ui::Control*>(EDT_DataInicial), static_cast<ui::Control*>(EDT_DataFinal),
                           static_cast<ui::Control*>(B_Filtrar)})
        c->setEnabled(CHK_FiltroData->checked());
    if (!carregamento_) rdgNomeSocialRazaoSocialPropertiesChange();
}

// Used at show and at each reload. The delivery dates are not touched, so the ones B_FiltrarClick
// bound outlast a reload.
void TCF_AdicionaPedidoRomaneio::AtribuiParametrosPedidos() {
    auto& p = Q_Pedidos->params();
    if (FIsEquipe) {
        if (auto* e = p.find("CODIGO_EQUIPE_VENDA")) e->setString(rtl::trim(lista_.EqpVenda()));
    } else if (auto* r = p.find("SEQUENCIAL_REGIAO_VENDA")) {
        // strToInt takes no fallback value, so the region in lista_ has to be a whole number.
        r->setInteger(rtl::strToInt(rtl::trim(lista_.RegVenda())));
    }
    p.byName("CODIGO_EMPRESA").setFloat(lista_.CodigoEmpresa());
    // The SQL compares TRUNC(DATA_EMISSAO), which is midnight; a start of 08:00 would shut out the
    // first day, so the time is cut off.
    p.byName("DATA").setDateTime((carregamento_ ? lista_.Data() : lista_.MainTableData()).dateOnly());
    p.byName("DATA_FINAL").setDateTime((carregamento_ ? lista_.DataFinal() : lista_.MainTableDataFinal()).dateOnly());
}

void TCF_AdicionaPedidoRomaneio::RecarregaPedidos() {
    Q_Pedidos->close();
    AtribuiParametrosPedidos();
    Q_Pedidos->open();
}

// Opens the list named in sequencial_romaneio. An empty or non-numeric text becomes 0, and the
// query asks for numbers above 0, so the result is then empty and Label4 shows 0.
void TCF_AdicionaPedidoRomaneio::RecarregaRomaneio() {
    Q_Pedido_Romaneio->close();
    Q_Pedido_Romaneio->paramByName("CODIGO_EMPRESA").setFloat(lista_.CodigoEmpresa());
    Q_Pedido_Romaneio->paramByName("ROMANEIO").setValue(Value(rtl::strToInt64Def(sequencial_romaneio, 0)));
    Q_Pedido_Romaneio->open();
    Label4->setText(Q_Pedido_Romaneio->isEmpty() ? "0" : Q_Pedido_Romaneio->fieldByName("QUANTIDADE_REGISTROS").asString());
}

void TCF_AdicionaPedidoRomaneio::ReposicionaRegistro() {
    // Remembered by key, since after a change of order the same row number could be another order.
    Value pedido = Q_Pedido_Romaneio->active() && !Q_Pedido_Romaneio->isEmpty()
                       ? Q_Pedido_Romaneio->fieldValue("SEQUENCIAL_PEDIDO")
                       : Value();
    RecarregaRomaneio();
    if (!pedido.isNull()) Q_Pedido_Romaneio->locate("SEQUENCIAL_PEDIDO", pedido);
}

void TCF_AdicionaPedidoRomaneio::AbreRomaneio(const std::string& numero) {
    sequencial_romaneio = numero;
    RecarregaRomaneio();
    gbRomaneio->setCaption(" Romaneio Número - " + numero);
}

// The weight of the orders on the list (bound by the list, not by a text of its orders).
void TCF_AdicionaPedidoRomaneio::AtualizaPeso() {
    // On an empty list the old weight stays in Label5; FechaRomaneio is what resets it.
    if (!Q_Pedido_Romaneio->active() || Q_Pedido_Romaneio->isEmpty()) return;
    // The loading window adds up the items itself: type P already holds a weight, other types
    // count gross weight times quantity, so 10 pieces of 2.5 give 25. A null item counts 0. The
    // other window leaves it to the database function that also fills PESO_TOTAL_PEDIDO.
    Value peso = carregamento_
        ? consulta::valor({prg(true) + " SELECT SUM(NVL(DECODE(I.TIPO_UNIDADE_MEDIDA, 'P', I.QUANTIDADE,",
                           "       PR.PESO_BRUTO * I.QUANTIDADE), 0)) FROM KALDO_VEN.ITEM_PEDIDO I",
                           "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                           "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
                           " WHERE P.SEQUENCIAL_ROMANEIO = :ROMANEIO"},
                          {{"ROMANEIO", Value(rtl::strToInt64Def(sequencial_romaneio, 0))}})
        : consulta::valor({prg(false) + " SELECT SUM(KALDO_VEN.CALCULA_PESO_ITENS_PEDIDO(SEQUENCIAL_PEDIDO))",
                           "  FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO"},
                          {{"ROMANEIO", Value(rtl::strToInt64Def(sequencial_romaneio, 0))}});
    Label5->setText(rtl::formatFloat("###,###,##0.000", peso.isNull() ? 0 : data::valueAsFloat(peso)) + " KG");
}

int TCF_AdicionaPedidoRomaneio::MaiorOrdemCarregamento() {
    Q_OrdemCarregamento->close();
    Q_OrdemCarregamento->paramByName("sequencial_romaneio").setValue(Value(rtl::strToInt64Def(sequencial_romaneio, 0)));
    Q_OrdemCarregamento->open();
    data::Field& f = Q_OrdemCarregamento->fieldByName("ordem_carregamento");
    // MAX over no rows, or over null positions alone, is null and becomes 0.
    return f.isNull() ? 0 : int(f.asInteger());
}

int TCF_AdicionaPedidoRomaneio::QuantidadeZazadari(const std::string& romaneio) {
    Q_Zazadari->close();
    Q_Zazadari->paramByName("SEQUENCIAL_ROMANEIO").setValue(Value(rtl::strToInt64Def(romaneio, 0)));
    Q_Zazadari->open();
    return int(Q_Zazadari->fieldByName("QUANTIDADE").asInteger());
}

// Reads a given row without moving the cursor. The composition is the order's own while the count
// covers its group, so both must hold.
bool TCF_AdicionaPedidoRomaneio::Zazadari(int linha) const {
    auto& q = *Q_Pedidos;
    return data::valueAsString(q.valueAt(linha, q.fieldByName("COMPOSICAO").index())) == "R" &&
           data::valueAsInteger(q.valueAt(linha, q.fieldByName("QTDE_ZAZADARI").index())) > 0;
}

// Stores each row's POSICAO as its loading position: 1, 3, 4 become 1, 2, 3. POSICAO comes from
// the last open, so the list has to be reloaded before this, and again after it to show the new
// numbers.
void TCF_AdicionaPedidoRomaneio::RenumeraPorPosicao() {
    auto& q = *Q_Pedido_Romaneio;
    if (!q.active()) return;
    int pedido = q.fieldByName("SEQUENCIAL_PEDIDO").index(), posicao = q.fieldByName("POSICAO").index();
    for (int r = 0; r < q.recordCount(); ++r)
        consulta::executa({prg(carregamento_) + " UPDATE KALDO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :ORDEM",
                           " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                          {{"ORDEM", q.valueAt(r, posicao)}, {"SEQUENCIAL_PEDIDO", q.valueAt(r, pedido)}});
}

void TCF_AdicionaPedidoRomaneio::RecarregaAposIncluir() {
    RecarregaPedidos();
    RecarregaRomaneio();
    // An existing list keeps the positions it has; a new one is numbered from 1 and read again.
    if (existe_romaneio) return;
    RenumeraPorPosicao();
    RecarregaRomaneio();
}

// While a list is being put together the exit button is off; FechaRomaneio or a finished release
// turns it on again.
void TCF_AdicionaPedidoRomaneio::Montando() {
    B_Sair->setEnabled(false);
    b_enviar->setEnabled(true);
}

// ---------------------------------------------------------------- creating a load list

// The cost object of the order's category; null when it has none.
Value TCF_AdicionaPedidoRomaneio::ObjetoCustoPedido(const Value& pedido) {
    return consulta::valor({"/*PRG# 0231*/ SELECT C.CODIGO_OBJETO_CUSTO FROM KALDO_VEN.PEDIDO P",
                               "  JOIN KALDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
                               " WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                           {{"SEQUENCIAL_PEDIDO", pedido}});
}

// Sets sequencial_romaneio, either to a new list built from the current row of Q_Pedidos or to an
// existing one the user picks. It ends in Abort when the choice is cancelled or the picked list
// may not be changed.
void TCF_AdicionaPedidoRomaneio::CriaRomaneio() {
    auto& linha = *Q_Pedidos;
    // Freight comes from the order, else from the company's default, else "0".
    Value frete = linha.fieldValue("CODIGO_MODALIDADE_FRETE");
    if (frete.isNull()) {
        frete = consulta::valor({prg(carregamento_) + " SELECT FRETE_PADRAO FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E"},
                                {{"E", linha.fieldValue("CODIGO_EMPRESA")}});
        if (frete.isNull()) frete = Value("0");
    }
    // Users without ALTERAR_PEDIDOS = 1 get a new list with no question. Answering No here leads
    // to picking an existing list, not to cancelling.
    if (lista_.Q_VerificaPermissao().ALTERAR_PEDIDOS == 1 &&
        ui::messageDlg("Deseja gerar um novo romaneio? ", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes) {
        // Emptied so that a closed dialog can be told from a choice; the dialog is given this
        // window to work on. antes brings the old number back when nothing was chosen.
        std::string antes = sequencial_romaneio;
        sequencial_romaneio.clear();
        ui::Released<TF_DigitacaoPedidoSelecionaRomaneio> d(new TF_DigitacaoPedidoSelecionaRomaneio(this, *this));
        d->vFiltroDigitacaoPedido = vFiltro_digitacao_pedido;
        d->showModal();
        // Cancelled, or closed without a choice: the step ends before anything is written.
        if (d->cancela == 1 || sequencial_romaneio.empty()) {
            sequencial_romaneio = antes;
            throw rtl::Abort();
        }
        // A picked list is checked before an order goes on it: the planner lock first, then that
        // it holds no Zazadari order, which needs a list of its own.
        VerificaRoteirizacao(sequencial_romaneio);
        if (QuantidadeZazadari(sequencial_romaneio) > 0)
            erro(" É necessário criar um Romaneio para cada Pedido de Representante do tipo Zazadari ! ");
        return;
    }
    // The number is drawn first because the insert and sequencial_romaneio both need it.
    // USUARIO_VISTO becomes the current user, the column by which the list is later offered again
    // and may be deleted.
    std::int64_t numero = U_KALDO::ProximoSequencial("KALDO_VEN.SQ_ROMANEIO");
    consulta::executa({prg(carregamento_) + " INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA,",
                       "       SEQUENCIAL_REGIAO_VENDA, USUARIO_VISTO, CODIGO_OBJETO_CUSTO, CODIGO_MODALIDADE_FRETE)",
                       "VALUES (:SEQUENCIAL_ROMANEIO, :CODIGO_EMPRESA, SYSDATE, :DATA_SAIDA, :SEQUENCIAL_REGIAO_VENDA, USER,",
                       "       :CODIGO_OBJETO_CUSTO, :CODIGO_MODALIDADE_FRETE)"},
                      {{"SEQUENCIAL_ROMANEIO", Value(numero)},
                       {"CODIGO_EMPRESA", linha.fieldValue("CODIGO_EMPRESA")},
                       {"DATA_SAIDA", linha.fieldValue("DATA_EMISSAO")},
                       {"SEQUENCIAL_REGIAO_VENDA", linha.fieldValue("SEQUENCIAL_REGIAO_VENDA")},
                       {"CODIGO_OBJETO_CUSTO", ObjetoCustoPedido(linha.fieldValue("SEQUENCIAL_PEDIDO"))},
                       {"CODIGO_MODALIDADE_FRETE", Value(data::valueAsString(frete))}});
    sequencial_romaneio = std::to_string(numero);
}

void TCF_AdicionaPedidoRomaneio::NovoRomaneio() {
    CriaRomaneio();
    gbRomaneio->setCaption(" Romaneio Número - " + sequencial_romaneio);
}

// Old entries stay in sequencialPedidosIncluir; just slots 1 to count are valid.
void TCF_AdicionaPedidoRomaneio::LimpaLista() {
    clausula_in.clear();
    count = 0;
}

// Keeps the order twice, in the comma text and in slot count. The vector starts with 1001 slots,
// so the 1001st order finds count equal to the size and grows it to 1002.
void TCF_AdicionaPedidoRomaneio::PoeNaLista(const Value& pedido) {
    clausula_in += (clausula_in.empty() ? "" : ",") + data::valueAsString(pedido);
    ++count;
    if (size_t(count) >= sequencialPedidosIncluir.size()) sequencialPedidosIncluir.resize(size_t(count) + 1);
    sequencialPedidosIncluir[size_t(count)] = data::valueAsFloat(pedido);
}

// Orders another user put on a load list meanwhile are left where they are.
void TCF_AdicionaPedidoRomaneio::IncluiPedido(const Value& pedido, int ordemCarregamento) {
    // A negative ordemCarregamento is bound as null, and NVL then keeps the stored position; 0 and
    // above are written. The user and date come from lista_ and must be set there before the call.
    consulta::executa({"/*PRG# 0231*/ UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO,",
                       "       USUARIO_INCLUSAO_ROMANEIO = :USUARIO, DATA_INCLUSAO_ROMANEIO = :DATA,",
                       "       ORDEM_CARREGAMENTO = NVL(:ORDEM, ORDEM_CARREGAMENTO)",
                       " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND SEQUENCIAL_ROMANEIO IS NULL"},
                      {{"SEQUENCIAL_ROMANEIO", Value(rtl::strToInt64Def(sequencial_romaneio, 0))},
                       {"USUARIO", Value(lista_.usuarioInclusaoRomaneio)},
                       {"DATA", Value(lista_.dataInclusaoRomaneio)},
                       {"ORDEM", ordemCarregamento < 0 ? Value() : Value(ordemCarregamento)},
                       {"SEQUENCIAL_PEDIDO", pedido}});
}

// ---------------------------------------------------------------- route planner lock

void TCF_AdicionaPedidoRomaneio::HabilitaBotaoRomaneio() {
    // Shown just to a user who has a list of their own with EXPEDIDO 0; otherwise there would be
    // nothing to pick.
    bool tem = !consulta::valor({prg(carregamento_) + " SELECT 1 FROM KALDO_VEN.ROMANEIO",
                                 " WHERE USUARIO_VISTO = USER AND EXPEDIDO = 0"})
                    .isNull();
    b_Romaneio->setVisible(tem);
    b_Romaneio->setEnabled(tem);
}

namespace {

struct Roteirizacao {
    bool bloqueada = false;
    std::string roteirizador;
};

// Blocked needs two things: an order already integrated and a user whose
// PERMITE_ALTERAR_ROM_INTEGRADO is not 1. No FUNCIONARIO row for the user counts as no permission,
// and the permission is read just when an integrated order is found.
Roteirizacao roteirizacao(data::Query& q, const std::string& romaneio, double empresa, bool carregamento) {
    q.close();
    q.paramByName("SEQUENCIAL_ROMANEIO").setValue(Value(rtl::strToInt64Def(romaneio, 0)));
    q.paramByName("CODIGO_EMPRESA").setFloat(empresa);
    q.open();
    Roteirizacao r;
    r.roteirizador = q.fieldByName("ROTEIRIZADOR").asString();
    if (q.fieldByName("POSSUI_ROTEIRIZACAO").asInteger() != 1) return r;
    Value permite = consulta::valor({prg(carregamento) + " SELECT PERMITE_ALTERAR_ROM_INTEGRADO FROM KALDO_RH.FUNCIONARIO",
                                     " WHERE USERNAME = USER"});
    r.bloqueada = permite.isNull() || data::valueAsInteger(permite) != 1;
    return r;
}

} // namespace

// Applies the lock quietly to the six buttons; VerificaRoteirizacao is the one that warns and
// stops.
void TCF_AdicionaPedidoRomaneio::HabilitaBotoesRoteirizacao(const std::string& romaneio) {
    bool livre = !roteirizacao(*Q_VerificaRoteirizacao, romaneio, lista_.CodigoEmpresa(), carregamento_).bloqueada;
    for (ui::Button* b : {b_Adiciona_Todos, b_Adiciona, b_Remove_Todos, b_Remove, b_Sobe, b_Desce}) b->setEnabled(livre);
}

void TCF_AdicionaPedidoRomaneio::VerificaRoteirizacao(const std::string& romaneio) {
    Roteirizacao r = roteirizacao(*Q_VerificaRoteirizacao, romaneio, lista_.CodigoEmpresa(), carregamento_);
    if (!r.bloqueada) return;
    ui::messageDlg("Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi integrado no " +
                       r.roteirizador + "! Verifique!",
                   MsgType::Warning, ui::Buttons_OK);
    throw rtl::Abort();
}

// ---------------------------------------------------------------- buttons

void TCF_AdicionaPedidoRomaneio::Q_PedidosAfterOpen() {
    b_Adiciona->setEnabled(!Q_Pedidos->isEmpty());
    b_Adiciona_Todos->setEnabled(!Q_Pedidos->isEmpty());
}

// Allows removal for a list with rows. In the loading window the exit also waits for an empty
// list, and the row handler runs once more to take account of lots.
void TCF_AdicionaPedidoRomaneio::Q_Pedido_RomaneioAfterOpen() {
    b_Remove->setEnabled(!Q_Pedido_Romaneio->isEmpty());
    b_Remove_Todos->setEnabled(!Q_Pedido_Romaneio->isEmpty());
    if (carregamento_) {
        B_Sair->setEnabled(Q_Pedido_Romaneio->isEmpty());
        Q_Pedido_RomaneioAfterScroll();
    }
}

// Removal is off while QDTE_EXPEDIDO is above 0. Up is off at position 1 and down at the highest
// position, which is asked from the database at each move.
void TCF_AdicionaPedidoRomaneio::Q_Pedido_RomaneioAfterScroll() {
    auto& q = *Q_Pedido_Romaneio;
    if (!q.active() || q.isEmpty()) return;
    bool semLotes = q.fieldByName("QDTE_EXPEDIDO").asFloat() <= 0;
    b_Remove->setEnabled(semLotes);
    b_Remove_Todos->setEnabled(semLotes);
    std::int64_t ordemAtual = q.fieldByName("ORDEM_CARREGAMENTO").asInteger();
    b_Sobe->setEnabled(ordemAtual != 1);
    b_Desce->setEnabled(ordemAtual != MaiorOrdemCarregamento());
}

// The two grids share what the middle panels leave: width 1200 with panels of 60 and 40 gives 550,
// and 540 for the right one.
void TCF_AdicionaPedidoRomaneio::AjustaLayout() {
    int largura = (width() - pnlOrdem->width() - pnlBotoes->width()) / 2;
    gbPedidos->setWidth(largura);
    gbRomaneio->setWidth(largura - 10);
}

// ---------------------------------------------------------------- removing orders

void TCF_AdicionaPedidoRomaneio::FechaRomaneio() {
    Q_Pedido_Romaneio->close();
    Label4->setText("0");
    Label5->setText("0.000");
    gbRomaneio->setCaption("Romaneio");
    B_Sair->setEnabled(true);
    b_enviar->setEnabled(false);
    b_Romaneio->setEnabled(false);
    b_Romaneio->setVisible(false);
}

void TCF_AdicionaPedidoRomaneio::RemovePedidos(bool todos) {
    semTransacao([this, todos] { RemovePedidosDaLista(todos); });
}

// Frees the chosen orders in one UPDATE, reads both lists again and then either renumbers what is
// left or closes the list. The rows are gathered and checked before the UPDATE, so one billed
// order stops the whole step with nothing removed.
void TCF_AdicionaPedidoRomaneio::RemovePedidosDaLista(bool todos) {
    auto& q = *Q_Pedido_Romaneio;
    // The loading-order twin frees its orders by their numbers; the other window through key 0.
    const bool chave = !carregamento_;
    // Cleared first, since numbers left under key 0 would be freed along with the chosen ones.
    if (chave) U_KALDO::LimpaClausulaIn(0);
    // Clears key 0 on each way out, the Abort from erro() included. Its exceptions are swallowed,
    // because one leaving a destructor ends the program.
    struct Limpa {
        bool ativa;
        ~Limpa() {
            try {
                if (ativa) U_KALDO::LimpaClausulaIn(0);
            } catch (...) {
            }
        }
    } limpa{chave};
    if (!q.active()) return;
    auto* v = DBGrid2->view();
    std::vector<int> linhas;
    if (todos) {
        // Remove all in the loading window skips orders that already have lots; in the other it
        // takes each row displayed.
        int lotes = q.fieldByName("QDTE_EXPEDIDO").index();
        for (int r : v->displayRows())
            if (!carregamento_ || data::valueAsFloat(q.valueAt(r, lotes)) == 0) linhas.push_back(r);
    } else {
        if (v->selectedCount() == 0)
            erro("Selecione o(s) pedido(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !");
        linhas = v->selectedRows();
    }
    int situacao = q.fieldByName("SITUACAO").index(), pedido = q.fieldByName("SEQUENCIAL_PEDIDO").index();
    std::string numeros;   // order numbers read from the list, as whole numbers
    for (int r : linhas) {
        if (data::valueAsString(q.valueAt(r, situacao)) == "F")
            erro("Operação não Permitida! O Pedido (" + data::valueAsString(q.valueAt(r, pedido)) + "), está Faturado!");
        if (chave)
            U_KALDO::InsereClausulaIn(0, q.valueAt(r, pedido));
        else
            numeros += (numeros.empty() ? "" : ",") + std::to_string(data::valueAsInteger(q.valueAt(r, pedido)));
    }
    // With no rows the text could read IN (), which is a syntax error, so the UPDATE is skipped.
    if (!linhas.empty())
        consulta::executa({prg(carregamento_) + " UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, ORDEM_CARREGAMENTO = 0",
                           chave ? " WHERE SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)"
                                 : " WHERE SEQUENCIAL_PEDIDO IN (" + numeros + ")"});
    RecarregaPedidos();
    RecarregaRomaneio();
    // Orders remain: their weight is refreshed, the gap closed and the list read again to show the
    // new positions. The window stays on it.
    if (!todos && !q.isEmpty()) {
        AtualizaPeso();
        RenumeraPorPosicao();
        RecarregaRomaneio();
        return;
    }
    if (q.isEmpty()) {
        // An emptied load list goes when its creator empties it.
        std::string condicao = carregamento_ ? "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_ROMANEIO I"
                                               " WHERE I.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO)"
                                             : "";
        // Deletes the row just for the user in USUARIO_VISTO and while no order points to it; the
        // loading window also asks that no ITEM_ROMANEIO row does. If a condition fails, the empty
        // list stays stored.
        consulta::executa({prg(carregamento_) + " DELETE FROM KALDO_VEN.ROMANEIO R",
                           " WHERE R.SEQUENCIAL_ROMANEIO = :ROMANEIO AND R.USUARIO_VISTO = USER",
                           "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.PEDIDO P WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO)",
                           condicao},
                          {{"ROMANEIO", Value(rtl::strToInt64Def(sequencial_romaneio, 0))}});
    }
    // Reached after remove all even when orders with lots remain: the list then stays stored and
    // is just closed here.
    FechaRomaneio();
}

void TCF_AdicionaPedidoRomaneio::b_RemoveClick() { RemovePedidos(false); }

void TCF_AdicionaPedidoRomaneio::b_Remove_TodosClick() { RemovePedidos(true); }

// ---------------------------------------------------------------- loading order

void TCF_AdicionaPedidoRomaneio::ordemPasso(const char* rotina) {
    // rotina is put into the text of the block, so it has to be a fixed procedure name, as the two
    // callers pass. The block commits by itself; the list is then reopened on the same order, so
    // repeated clicks keep moving it.
    if (!Q_Pedido_Romaneio->active() || Q_Pedido_Romaneio->isEmpty()) return;
    consulta::executa({prg(carregamento_) + " BEGIN",
                       std::string("  KALDO_VEN.PKG_PEDIDO.") + rotina + "(:SEQUENCIAL_ROMANEIO, :SEQUENCIAL_PEDIDO);",
                       "  COMMIT;",
                       "END;"},
                      {{"SEQUENCIAL_ROMANEIO", Q_Pedido_Romaneio->fieldValue("SEQUENCIAL_ROMANEIO")},
                       {"SEQUENCIAL_PEDIDO", Q_Pedido_Romaneio->fieldValue("SEQUENCIAL_PEDIDO")}});
    ReposicionaRegistro();
}

void TCF_AdicionaPedidoRomaneio::b_SobeClick() { ordemPasso("ADIANTA_ORDEM_CARREGAMENTO"); }

void TCF_AdicionaPedidoRomaneio::b_DesceClick() { ordemPasso("RETARDA_ORDEM_CARREGAMENTO"); }

// ---------------------------------------------------------------- the user's unreleased lists

void TCF_AdicionaPedidoRomaneio::b_RomaneioClick() {
    TF_PesquisaGlobal5 d(this);
    Value v = d.Open(prg(carregamento_) + " SELECT SEQUENCIAL_ROMANEIO \"Romaneio\", DATA \"Data\" FROM KALDO_VEN.ROMANEIO"
                     " WHERE USUARIO_VISTO = USER AND EXPEDIDO = 0",
                     1, 1, 1, pgWordSearch, "");
    // Null means the search was left without a choice, and the open list stays.
    if (v.isNull()) return;
    std::string numero = std::to_string(data::valueAsInteger(v));
    VerificaRoteirizacao(numero);
    AbreRomaneio(numero);
    HabilitaBotoesRoteirizacao(numero);
    Montando();
    // Keeps RecarregaAposIncluir from renumbering a list that already has its positions.
    if (carregamento_) existe_romaneio = true;
}

// ---------------------------------------------------------------- release to expedition

bool TCF_AdicionaPedidoRomaneio::enviaExpedicao() {
    // Returns true when the list was released, false when a check or an answer stopped it;
    // FormCloseQuery uses that to decide whether to close. The checks and questions come before
    // the transaction is started, so their boxes do not wait inside it.
    double romaneio = rtl::strToFloatDef(sequencial_romaneio, 0);
    if (!lista_.ValidaTipoFretePedidoRomaneio(romaneio)) return false;

    // The clients' registry query, when an order category of the list asks for it.
    bool consulta = !consulta::valor({prg(carregamento_) + " SELECT 1 FROM KALDO_VEN.PEDIDO P",
                                      "  JOIN KALDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
                                      " WHERE P.SEQUENCIAL_ROMANEIO = :ROMANEIO AND NVL(C.CONSULTA_SIT_CLIENTE_SEFAZ, 1) = 1"},
                                     {{"ROMANEIO", Value(romaneio)}})
                         .isNull();
    // The local consulta hides the namespace alias just for plain uses; in consulta::valor the
    // lookup of the name before :: ignores variables, so the calls below still compile. A category
    // without the setting counts as 1 and asks for the query.
    if (consulta) {
        TF_Faturamento::ConsultaSefaz r = TF_Faturamento::gerenciaConsultaClienteSefaz(this, romaneio, false);
        // A blocked client ends the release outright. Clients that couldn't be queried can pass,
        // after a Yes and after validarPedidosSemConsulta agrees.
        if (r.bloqueado) {
            ui::messageDlg("OPERAÇÃO NÃO PERMITIDA! O Romaneio (" + sequencial_romaneio +
                               ") possui Cliente(s) Bloqueado(s). \r" + r.sMsg,
                           MsgType::Error, ui::Buttons_OK);
            return false;
        }
        if (r.qtdeNaoConsultado > 0) {
            if (ui::messageDlg("Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para "
                               "Expedição?",
                               MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
                return false;
            if (!billing::validarPedidosSemConsulta(this)) return false;
        }
    }

    // Inversion and EXPEDIDO = 1 are committed together. If the first were kept alone, the next
    // attempt would turn the order round again.
    data::Database& db = data::Database::byName("Data_Base");
    if (!db.inTransaction()) db.startTransaction();
    try {
        if (!carregamento_) {
            Value ordem = consulta::valor({"/*PRG# 0231*/ SELECT NVL(utiliza_ordem_entrega, 0) FROM KALDO_VEN.PARAMETROS",
                                           " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"},
                                          {{"CODIGO_EMPRESA", Value(lista_.CodigoEmpresa())}});
            // NVL covers a null setting, so null here means the company has no row in PARAMETROS.
            // The rollback comes before the box, which then waits with no transaction open.
            if (ordem.isNull()) {
                if (db.inTransaction()) db.rollback();
                ui::messageDlg("É necessário configurar o tipo da ordem do romaneio \\rno programa de parâmetros de "
                               "vendas. ",
                               MsgType::Warning, ui::Buttons_OK);
                return false;
            }
            // Positions 2, 5 and 7 become 3, 2 and 1, so gaps close as well.
            if (data::valueAsInteger(ordem) == 1)   // Q_Inverte_Ordem: the highest becomes 1
                consulta::executa({"/*PRG# 0231*/ DECLARE",
                                   "  V_ORDEM NUMBER := 0;",
                                   "BEGIN",
                                   "  FOR P IN (SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO",
                                   "             WHERE SEQUENCIAL_ROMANEIO = :p_sequencial_romaneio",
                                   "             ORDER BY ORDEM_CARREGAMENTO DESC) LOOP",
                                   "    V_ORDEM := V_ORDEM + 1;",
                                   "    UPDATE KALDO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = V_ORDEM",
                                   "     WHERE SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO;",
                                   "  END LOOP;",
                                   "END;"},
                                  {{"p_sequencial_romaneio", Value(romaneio)}});
        }
        consulta::executa({prg(carregamento_) + " UPDATE KALDO_VEN.ROMANEIO SET EXPEDIDO = 1, OBSERVACOES = :OBSERVACOES",
                           " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"},
                          {{"OBSERVACOES", Value(Edit1->text())}, {"SEQUENCIAL_ROMANEIO", Value(romaneio)}});
        if (db.inTransaction()) db.commit();
    } catch (...) {
        if (db.inTransaction()) db.rollback();
        throw;
    }
    gbRomaneio->setCaption("Romaneio");
    B_Sair->setEnabled(true);
    b_enviar->setEnabled(false);
    HabilitaBotaoRomaneio();
    // Closing the load list is also what lets FormCloseQuery pass when the window is closed next.
    Q_Pedido_Romaneio->close();
    Edit1->setText("");
    return true;
}

void TCF_AdicionaPedidoRomaneio::b_EnviarClick() { enviaExpedicao(); }

// ---------------------------------------------------------------- closing

void TCF_AdicionaPedidoRomaneio::FormCloseQuery(bool& canClose) {
    // With no list open, or no orders on it, canClose keeps the value it came with.
    if (!Q_Pedido_Romaneio->active() || Q_Pedido_Romaneio->isEmpty()) return;
    // The loading window does not close over a list with orders; it has to be sent or emptied
    // first.
    if (carregamento_) {
        canClose = false;
        return;
    }
    // False first, so an Abort or an error on the way leaves the window open. Yes closes if the
    // release went through; No frees the orders and closes.
    canClose = false;
    try {
        if (ui::messageDlg("Deseja enviar o romaneio gerado para expedição ?", MsgType::Confirmation,
                           ui::Buttons_YesNo) == ui::Result_Yes)
            canClose = enviaExpedicao();
        else {
            RemovePedidos(true);
            canClose = true;
        }
    } catch (const rtl::Abort&) {
    } catch (const std::exception& e) {
        // Without an installed handler the error is passed up instead of being lost.
        if (!ui::exceptionHandler()) throw;
        ui::exceptionHandler()(e);
    }
}

// ---------------------------------------------------------------- filters and display

void TCF_AdicionaPedidoRomaneio::CHK_FiltroDataClick() {
    // Sets both dates to today or empties them. The list itself is not read again until
    // B_FiltrarClick.
    bool marcado = CHK_FiltroData->checked();
    if (marcado) {
        rtl::DateTime hoje = rtl::date();
        EDT_DataInicial->setDate(hoje);
        EDT_DataFinal->setDate(hoje);
    } else {
        EDT_DataInicial->clear();
        EDT_DataFinal->clear();
    }
    for (ui::Control* c : {static_cast<ui::Control*>(EDT_DataInicial), static_cast<ui::Control*>(EDT_DataFinal),
                           static_cast<ui::Control*>(B_Filtrar)})
        c->setEnabled(marcado);
}

void TCF_AdicionaPedidoRomaneio::B_FiltrarClick() {
    // The bound values are carried over by name while the text is swapped. Those the delivery-date
    // text lacks, FILTRAR_DATA for one, are left out; the two delivery dates are bound below.
    data::QueryParams anteriores;
    for (int i = 0; i < Q_Pedidos->paramCount(); ++i)
        anteriores.add(Q_Pedidos->params()[i].name()).setValue(Q_Pedidos->params()[i].value());
    Q_Pedidos->close();
    Q_Pedidos->sql = (FIsRegiao ? Q_PedidoRegiaoFiltroData : Q_PedidoEquipeFiltroData)->sql.lines();
    for (int i = 0; i < anteriores.count(); ++i)
        if (auto* p = Q_Pedidos->params().find(anteriores[i].name())) p->setValue(anteriores[i].value());
    Q_Pedidos->paramByName("DATA_INICIAL_FILTRO").setDateTime(EDT_DataInicial->dateOr().dateOnly());
    Q_Pedidos->paramByName("DATA_FINAL_FILTRO").setDateTime(EDT_DataFinal->dateOr().dateOnly());
    Q_Pedidos->open();
}

void TCF_AdicionaPedidoRomaneio::aplicaNomeCliente(ui::Grid* grade) {
    // Points the existing column at another field of the open query, so nothing has to be read
    // from the database again; both lists select RAZAO_SOCIAL_CLIENTE and FANTASIA.
    ui::GridColumn* c = grade->view()->column(5);
    bool razao = rdgNomeSocialRazaoSocial->itemIndex() == 1;
    c->fieldName = razao ? "RAZAO_SOCIAL_CLIENTE" : "FANTASIA";
    c->setCaption(razao ? "Razão Social" : "Nome Fantasia");
    grade->view()->refresh();
}

void TCF_AdicionaPedidoRomaneio::rdgNomeSocialRazaoSocialPropertiesChange() {
    aplicaNomeCliente(DBGrid1);
    aplicaNomeCliente(DBGrid2);
}

void TCF_AdicionaPedidoRomaneio::CliqueTitulo(ui::GridColumn* coluna) {
    // A click before the query is open, or on a grid without one, does nothing.
    data::Query* q = bases::QueryDaGrade(coluna->view());
    if (!q || !q->active()) return;
    bases::OrdenaPorCampo(*q, coluna->fieldName, true);
}
