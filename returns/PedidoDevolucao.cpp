#include "returns/PedidoDevolucao.h"

#include "billing/Clientes.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "orders/RegrasPedido.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "returns/Consulta.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace {

// One branch of the record query: orders without a sales team, or with one.
std::string ramo(bool comEquipe) {
    return std::string(
               "SELECT /* PRG #5123 */ P.*, TRUNC(P.DATA_EMISSAO) EMISSAO, RV.NOME REGIAO_VENDA,"
               "       EC.CODIGO_ENTIDADE CODIGO_ENTIDADE_CLIENTE, EC.CPF_CNPJ CGC_CLIENTE,"
               "       EC.FANTASIA NOME_FANTASIA_CLIENTE, EC.NOME RAZAO_SOCIAL_CLIENTE,"
               "       C.SEQUENCIAL_SITUACAO_CLIENTE, SC.DESCRICAO_SITUACAO DESCRICAO_SITUACAO_CLIENTE,"
               "       C.SEQUENCIAL_TABELA_PRECO TABELA_CLIENTE, T.NUMERO_TABELA, T.DESCRICAO DESCRICAO_TABELA_PRECO,"
               "       CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO,"
               "       ER.CODIGO_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE, ER.NOME RAZAO_SOCIAL_REPRESENTANTE,"
               "       ER.FANTASIA NOME_FANTASIA_REPRESENTANTE, ESP.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,"
               "       CAT.DESCRICAO DESCRICAO_CATEGORIA, SEC.DESCRICAO DESCRICAO_SECAO_COMERCIAL,"
               "       NVL((SELECT SUM(DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', I.QUANTIDADE * PR.PESO_LIQUIDO * I.VALOR_UNITARIO,"
               "                              I.QUANTIDADE * I.VALOR_UNITARIO))"
               "              FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
               "             WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) VALOR_TOTAL,"
               "       NVL((SELECT MAX(ECR.PEDIDO_MINIMO) FROM KALDO_FIN.ESPECIE_COBRANCA_REPRES ECR"
               "             WHERE ECR.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE"
               "               AND ECR.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO,"
               "       (SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) QUANTIA_ITENS,"
               "       (SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) NOTA_SAIDA,"
               "       NVL((SELECT SUM(DECODE(I.TIPO_UNIDADE_MEDIDA, 'P', I.QUANTIDADE, PR.PESO_LIQUIDO * I.QUANTIDADE))"
               "              FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
               "             WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) PESO,"
               "       RO.NUMERO_LACRE, EMP.RAZAO_SOCIAL, R.PERCENTUAL_LIMITE_PEDIDO,") +
           (comEquipe ? " EV.CODIGO_EQUIPE_VENDA, EV.DESCRICAO DESCRICAO_EQUIPE_VENDA,"
                      : " '' CODIGO_EQUIPE_VENDA, '' DESCRICAO_EQUIPE_VENDA,") +
           "       '' PERCENTUAL_FATURAMENTO, '' PERCENTUAL_RECEBIMENTO"
           "  FROM KALDO_VEN.PEDIDO P"
           "  JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE"
           "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE"
           "  JOIN KALDO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO"
           "  JOIN KALDO_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO"
           "  JOIN KALDO_VEN.CATEGORIA_PEDIDO CAT ON CAT.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO"
           "  JOIN KALDO_FIN.SITUACAO_CLIENTE SC ON SC.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE"
           "  JOIN KALDO_FIN.ESPECIE_COBRANCA ESP ON ESP.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA"
           "  JOIN KALDO_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE"
           "  JOIN KALDO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE"
           "  JOIN KALDO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA"
           "  JOIN KALDO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = P.CODIGO_EMPRESA" +
           std::string(comEquipe ? "  JOIN KALDO_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = P.ID_EQUIPE_VENDA" : "") +
           "  LEFT JOIN KALDO_VEN.ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO"
           "  LEFT JOIN KALDO_VEN.SECAO_COMERCIAL SEC ON SEC.ID_SECAO_COMERCIAL = P.ID_SECAO_COMERCIAL"
           " WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND P.SEQUENCIAL_PEDIDO > 0 AND NVL(P.SITUACAO, ' ') <> 'C'"
           "   AND P.ID_EQUIPE_VENDA IS " +
           (comEquipe ? "NOT NULL" : "NULL");
}

void recusa(const std::string& texto, MsgType tipo) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

bool existe(std::initializer_list<std::string> sql, std::initializer_list<consulta::Bind> binds) {
    return !consulta::abre(sql, binds)->isEmpty();
}

bool nuloOuZero(const data::Field& f) { return f.isNull() || f.asFloat() == 0; }

} // namespace

PedidoDevolucao::PedidoDevolucao(ui::Component* owner, ContextoPedidoDevolucao& contexto)
    : ui::Component(owner), contexto_(contexto) {
    Q_Pedido = create<data::Query>("Q_Pedido");
    UPD_Pedido = create<data::UpdateSql>("UPD_Pedido");
    DS_Pedido = create<data::DataSource>("DS_Pedido", Q_Pedido);
    prepara();
}

PedidoDevolucao::PedidoDevolucao(ui::Component* owner, ContextoPedidoDevolucao& contexto, data::Query* pedido,
                                 data::UpdateSql* upd, data::DataSource* ds)
    : ui::Component(owner), contexto_(contexto) {
    Q_Pedido = pedido;
    UPD_Pedido = upd;
    DS_Pedido = ds;
    prepara();
}

void PedidoDevolucao::prepara() {
    Q_Pedido->sql = {"SELECT X.*,",
                     "       CASE WHEN X.QUANTIA_ITENS > 0 AND X.VALOR_TOTAL >= X.PEDIDO_MINIMO THEN 'C' ELSE 'E' END SITUACAO_PEDIDO,",
                     "       CASE WHEN X.NOTA_SAIDA > 0 THEN 'FATURADO' WHEN X.SEQUENCIAL_ROMANEIO IS NULL THEN 'ABERTO'",
                     "            ELSE 'EXPEDIDO' END CONDICAO_PEDIDO,",
                     "       SUM(X.VALOR_TOTAL) OVER () VALOR_TOTAL_GERAL, SUM(X.PESO) OVER () TOTAL_PESO,",
                     "       COUNT(*) OVER () TOTAL_PEDIDO",
                     "  FROM (" + ramo(false),
                     " UNION ALL " + ramo(true) + ") X"};
    Q_Pedido->setCachedUpdates(true);
    UPD_Pedido->insertSql = {
        "INSERT /* PRG #5123 */ INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, DATA_EMISSAO,",
        "  SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO,",
        "  CODIGO_REPRESENTANTE, DATA_CHEGADA, DESCONTO_PROMOCIONAL, DESCONTO_CONCEDIDO, DESCONTO_DUPLICATA,",
        "  DESCONTO_ESPECIAL, PEDIDO_CLIENTE, OBSERVACAO, OBSERVACAO_NOTA, USUARIO_DIGITACAO, FORMA_PEDIDO,",
        "  ID_ESPECIE_COBRANCA, SITUACAO, MERCADO, ORDEM_CARREGAMENTO, SEQUENCIAL_REGIAO_VENDA, DATA_CANCELAMENTO,",
        "  DATA_ENTREGA, ID_SECAO_COMERCIAL, ID_EQUIPE_VENDA)",
        "VALUES (:SEQUENCIAL_PEDIDO, :NUMERO_PEDIDO, :CODIGO_EMPRESA, :DATA_EMISSAO, :SEQUENCIAL_CATEGORIA_PEDIDO,",
        "  :CODIGO_CLIENTE, :SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_CONDICAO_PAGAMENTO, :CODIGO_REPRESENTANTE,",
        "  :DATA_CHEGADA, NVL(:DESCONTO_PROMOCIONAL, 0), NVL(:DESCONTO_CONCEDIDO, 0), NVL(:DESCONTO_DUPLICATA, 0),",
        "  NVL(:DESCONTO_ESPECIAL, 0), NVL(:PEDIDO_CLIENTE, 'S/N'), :OBSERVACAO, :OBSERVACAO_NOTA, :USUARIO_DIGITACAO,",
        "  :FORMA_PEDIDO, :ID_ESPECIE_COBRANCA, :SITUACAO, :MERCADO, :ORDEM_CARREGAMENTO, :SEQUENCIAL_REGIAO_VENDA,",
        "  :DATA_CANCELAMENTO, :DATA_ENTREGA, :ID_SECAO_COMERCIAL, :ID_EQUIPE_VENDA)"};
    UPD_Pedido->modifySql = {
        "UPDATE /* PRG #5123 */ KALDO_VEN.PEDIDO SET DATA_EMISSAO = :DATA_EMISSAO,",
        "  SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE = :CODIGO_CLIENTE,",
        "  SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO,",
        "  CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE, COMISSAO = NVL(:COMISSAO, 0), DATA_CHEGADA = :DATA_CHEGADA,",
        "  SEQUENCIAL_COTA = :SEQUENCIAL_COTA, SEQUENCIAL_REDESPACHO = :SEQUENCIAL_REDESPACHO,",
        "  DESCONTO_PROMOCIONAL = NVL(:DESCONTO_PROMOCIONAL, 0), DESCONTO_CONCEDIDO = NVL(:DESCONTO_CONCEDIDO, 0),",
        "  DESCONTO_DUPLICATA = NVL(:DESCONTO_DUPLICATA, 0), DESCONTO_ESPECIAL = NVL(:DESCONTO_ESPECIAL, 0),",
        "  PEDIDO_CLIENTE = NVL(:PEDIDO_CLIENTE, 'S/N'), PREFERENCIA_FATURAMENTO = :PREFERENCIA_FATURAMENTO,",
        "  MERCADO = NVL(:MERCADO, 'I'), OBSERVACAO = :OBSERVACAO, OBSERVACAO_NOTA = :OBSERVACAO_NOTA,",
        "  VALOR_FRETE = :VALOR_FRETE, CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO,",
        "  CODIGO_NATUREZA_REMESSA = :CODIGO_NATUREZA_REMESSA, USUARIO_DIGITACAO = :USUARIO_DIGITACAO,",
        "  FORMA_PEDIDO = :FORMA_PEDIDO, ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA,",
        "  SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA, DATA_CANCELAMENTO = :DATA_CANCELAMENTO,",
        "  DATA_ENTREGA = :DATA_ENTREGA, ID_SECAO_COMERCIAL = :ID_SECAO_COMERCIAL, ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA",
        " WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO"};
    UPD_Pedido->deleteSql = {"DELETE /* PRG #5123 */ FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO"};
    Q_Pedido->setUpdateObject(UPD_Pedido);
    Q_Pedido->afterOpen = [](data::Dataset& q) {
        q.fieldByName("VALOR_TOTAL").setDisplayFormat(",0.00");
        q.fieldByName("VALOR_TOTAL_GERAL").setDisplayFormat(",0.00");
        q.fieldByName("TOTAL_PESO").setDisplayFormat(",0.0");
    };
    Q_Pedido->afterInsert = [this](data::Dataset&) { Q_PedidoAfterInsert(); };
    Q_Pedido->beforePost = [this](data::Dataset&) { Q_PedidoBeforePost(); };

    I_OcorrenciaPedido = create<data::Query>("I_OcorrenciaPedido");
    I_OcorrenciaPedido->sql = {
        "INSERT INTO kaldo_ven.ocorrencia_pedido (id_ocorrencia_pedido, sequencial_pedido, codigo_empresa,",
        "  data_ult_alteracao, status_pedido, usuario_ult_alt_pedido, status_faturamento, DATA_PEDIDO)",
        "VALUES (:id_ocorrencia_pedido, :sequencial_pedido, :codigo_empresa, SysDate, 0, :usuario, 0, SysDate)"};
}

void PedidoDevolucao::AbrePedido(const Value& sequencialPedido) {
    Q_Pedido->close();
    Q_Pedido->paramByName("SEQUENCIAL_PEDIDO").setValue(sequencialPedido.isNull() ? Value(0) : sequencialPedido);
    Q_Pedido->open();
}

void PedidoDevolucao::Q_PedidoAfterInsert() {
    data::Query& q = *Q_Pedido;
    Value nome = consulta::valor({"select /* PRG #5123 */ sq_pedido from kaldo_ven.parametros",
                                  " where codigo_empresa = :codigo_empresa"},
                                 {{"codigo_empresa", contexto_.codigo_empresa}});
    const std::int64_t seq = U_KALDO::ProximoSequencial(orders::sequenciaPedido(nome));
    pedido = double(seq);
    q.fieldByName("SEQUENCIAL_PEDIDO").setValue(Value(seq));
    q.fieldByName("CODIGO_EMPRESA").setValue(contexto_.codigo_empresa);
    q.fieldByName("USUARIO_DIGITACAO").setValue(Value(U_KALDO::UsuarioAtual()));
    q.fieldByName("MERCADO").setValue(Value("I"));
    q.fieldByName("SITUACAO").setValue(Value("A"));
    q.fieldByName("DATA_CHEGADA").setValue(Value(rtl::date()));
    q.fieldByName("DATA_EMISSAO").setValue(Value(rtl::date()));
    q.fieldByName("PERCENTUAL_FATURAMENTO").setValue(Value("0"));
    q.fieldByName("PERCENTUAL_RECEBIMENTO").setValue(Value("0"));
    q.fieldByName("NUMERO_PEDIDO").setValue(Value(std::to_string(seq)));
    q.fieldByName("ORDEM_CARREGAMENTO").setValue(Value(0));

    Value controla = consulta::valor({"select /* PRG #5123 */ controla_numeracao_pedido from kaldo.config_kaldo"});
    v_controla_numeracao_pedido = controla.isNull() ? 0 : int(data::valueAsInteger(controla));
    if (v_controla_numeracao_pedido == 1) {
        I_OcorrenciaPedido->paramByName("id_ocorrencia_pedido")
            .setValue(Value(U_KALDO::ProximoSequencial("KALDO_VEN.SQ_OCORRENCIA_PEDIDO")));
        I_OcorrenciaPedido->paramByName("sequencial_pedido").setValue(Value(seq));
        I_OcorrenciaPedido->paramByName("codigo_empresa").setValue(contexto_.codigo_empresa);
        I_OcorrenciaPedido->paramByName("usuario").setValue(Value(U_KALDO::UsuarioAtual()));
        consulta::semTransacao([this] { I_OcorrenciaPedido->execSql(); });   // stays when the order is abandoned
    }
}

void PedidoDevolucao::Q_PedidoBeforePost() {
    data::Query& q = *Q_Pedido;
    const std::string filtro = janela.filtroDigitacao ? janela.filtroDigitacao() : std::string();
    const Value cliente = q.fieldValue("CODIGO_CLIENTE");
    const Value representante = q.fieldValue("CODIGO_REPRESENTANTE");

    // 1. The agent's usual kind of sale.
    Value venda = U_KALDO::RetornaCampo("KALDO_FIN.REPRESENTANTE", "VENDA_PADRAO", "CODIGO_REPRESENTANTE", "", representante);
    q.fieldByName("FORMA_PEDIDO").setValue(venda.isNull() ? Value() : Value(data::valueAsString(venda)));

    // 2. Another order of the client today.
    if (q.state() == data::DatasetState::Insert &&
        existe({"SELECT /* PRG #5123 */ 1 FROM KALDO_VEN.PEDIDO",
                " WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE AND TRUNC(DATA_EMISSAO) = TRUNC(SYSDATE)"},
               {{"CODIGO_CLIENTE", cliente}}) &&
        ui::messageDlg("Já existe pedido para este Cliente nesta mesma data! Deseja continuar?", MsgType::Confirmation,
                       ui::Buttons_YesNo) != ui::Result_Yes)
        throw rtl::Abort();

    // 3, 4. Blocked client; client of the agent.
    if (billing::clienteBloqueado(cliente))
        recusa("Não é possível realizar esta operação com um Cliente Bloqueado!", MsgType::Error);
    if (!existe({"SELECT /* PRG #5123 */ 1 FROM KALDO_FIN.CLIENTE_REPRESENTANTE",
                 " WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE AND CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE"},
                {{"CODIGO_CLIENTE", cliente}, {"CODIGO_REPRESENTANTE", representante}}))
        recusa("Esse Cliente não é desse Representante!", MsgType::Error);

    // 5. Sales region: the client's when the order has none.
    if (nuloOuZero(q.fieldByName("SEQUENCIAL_REGIAO_VENDA"))) {
        Value regiao = U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "SEQUENCIAL_REGIAO_VENDA", "CODIGO_CLIENTE", "", cliente);
        if (regiao.isNull())
            recusa(" Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente ou "
                   "informe uma região \r na tela de seleção de pedidos.",
                   MsgType::Information);
        q.fieldByName("SEQUENCIAL_REGIAO_VENDA").setValue(regiao);
    }

    equipeVenda(filtro);   // 6
    categoria();           // 7
    sequencialDaTabela();  // 8

    // 9. Payment condition allowed for the client's situation.
    Value condicao = consulta::valor({"SELECT /* PRG #5123 */ SEQUENCIAL_CONDICAO_PAGAMENTO FROM KALDO_VEN.CONDICAO_PAGAMENTO",
                                      " WHERE CODIGO_CONDICAO_PAGAMENTO = :CODIGO"},
                                     {{"CODIGO", q.fieldValue("CODIGO_CONDICAO_PAGAMENTO")}});
    q.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setValue(condicao);
    if (!existe({"SELECT /* PRG #5123 */ 1 FROM KALDO_FIN.CONDICAO_SITUACAO CS",
                 "  JOIN KALDO_FIN.CLIENTE C ON C.SEQUENCIAL_SITUACAO_CLIENTE = CS.SEQUENCIAL_SITUACAO_CLIENTE",
                 " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE AND CS.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO"},
                {{"CODIGO_CLIENTE", cliente}, {"CONDICAO", condicao}}))
        recusa("Esta Condição de Pagamento não é autorizada para este Cliente!", MsgType::Error);

    // 10. Kind of collection: the client's or the agent's.
    const Value especie = q.fieldValue("ID_ESPECIE_COBRANCA");
    if (janela.especiePagamentoCliente && janela.especiePagamentoCliente() != 0) {
        if (!existe({"SELECT /* PRG #5123 */ 1 FROM KALDO_FIN.ESPECIE_COBRANCA_CLIENTE",
                     " WHERE ID_ESPECIE_COBRANCA = :ESPECIE AND CODIGO_CLIENTE = :CODIGO_CLIENTE"},
                    {{"ESPECIE", especie}, {"CODIGO_CLIENTE", cliente}}))
            recusa("Essa Espécie de Pagamento não é autorizada para este Cliente!", MsgType::Error);
    } else if (!existe({"SELECT /* PRG #5123 */ 1 FROM KALDO_FIN.ESPECIE_COBRANCA_REPRES",
                        " WHERE ID_ESPECIE_COBRANCA = :ESPECIE AND CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE"},
                       {{"ESPECIE", especie}, {"CODIGO_REPRESENTANTE", representante}})) {
        recusa("Essa Espécie de Pagamento não é desse Representante!", MsgType::Error);
    }

    // 11. With agents by region: an agent of the order's region (of the user's regions unless
    // the user sees every order).
    if (filtro == "R") {
        const int todas = janela.visualizarPedidos ? janela.visualizarPedidos() : 0;
        if (!existe({"SELECT /* PRG #5123 */ 1 FROM KALDO_FIN.REPRESENTANTE R",
                     "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE",
                     "  JOIN KALDO_FIN.REGIAO_REPRESENTANTE RR ON RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE",
                     "  JOIN KALDO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA",
                     " WHERE E.CODIGO_ENTIDADE = :ENTIDADE AND RV.SEQUENCIAL_REGIAO_VENDA = :REGIAO",
                     "   AND EXISTS (SELECT 1 FROM KALDO_FIN.REGIAO_USUARIO RU",
                     "                WHERE RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA",
                     "                  AND (:TODAS <> 0 OR RU.USUARIO = USER))"},
                    {{"ENTIDADE", q.fieldValue("CODIGO_ENTIDADE_REPRESENTANTE")},
                     {"REGIAO", q.fieldValue("SEQUENCIAL_REGIAO_VENDA")},
                     {"TODAS", Value(todas)}}))
            recusa("Este não é um agente válido! ", MsgType::Information);
    }

    // 12. The client entity is a client of the agent.
    if (!existe({"SELECT /* PRG #5123 */ 1 FROM KALDO_FIN.CLIENTE C",
                 "  JOIN KALDO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE",
                 "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE",
                 " WHERE E.CODIGO_ENTIDADE = :ENTIDADE AND CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE"},
                {{"ENTIDADE", q.fieldValue("CODIGO_ENTIDADE_CLIENTE")}, {"CODIGO_REPRESENTANTE", representante}}))
        recusa("Este Cliente não pertence ao Agente informado! ", MsgType::Information);

    // 13. The orders saved while the return runs.
    U_KALDO::InsereClausulaIn(0, q.fieldValue("SEQUENCIAL_PEDIDO"));

    // 14. Commercial section: only one of the client's, and only for a client that has some.
    const bool temSecoes = existe({"SELECT /* PRG #5123 */ 1 FROM KALDO_VEN.SECAO_COMERCIAL_CLIENTE",
                                   " WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE"},
                                  {{"CODIGO_CLIENTE", cliente}});
    data::Field& secao = q.fieldByName("ID_SECAO_COMERCIAL");
    if (temSecoes && !secao.isNull()) {
        if (!existe({"SELECT /* PRG #5123 */ 1 FROM KALDO_VEN.SECAO_COMERCIAL_CLIENTE",
                     " WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE AND ID_SECAO_COMERCIAL = :SECAO"},
                    {{"CODIGO_CLIENTE", cliente}, {"SECAO", secao.value()}}))
            recusa("Seção inválida para o cliente informado !", MsgType::Error);
    } else {
        secao.clear();
    }
}

void PedidoDevolucao::equipeVenda(const std::string& filtro) {
    data::Query& q = *Q_Pedido;
    if (filtro != "E") {
        q.fieldByName("ID_EQUIPE_VENDA").clear();
        return;
    }
    const std::string usuario = "O usuário \"" + U_KALDO::UsuarioAtual() + "\"";
    auto focaEquipe = [this] {
        try {
            if (janela.focaEquipeVenda) janela.focaEquipeVenda();
        } catch (const std::exception&) {
        }
    };
    data::Field& codigo = q.fieldByName("CODIGO_EQUIPE_VENDA");
    const bool informada = !rtl::trim(codigo.asString()).empty() && rtl::trim(codigo.asString()) != "0";
    auto equipes = consulta::abre({"SELECT /* PRG #5123 */ EV.ID_EQUIPE_VENDA, EV.CODIGO_EQUIPE_VENDA, EV.DESCRICAO",
                                   "  FROM KALDO_VEN.EQUIPE_VENDA EV",
                                   "  JOIN KALDO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA",
                                   " WHERE EU.USERNAME = USER AND (:CODIGO IS NULL OR EV.CODIGO_EQUIPE_VENDA = :CODIGO)"},
                                  {{"CODIGO", informada ? codigo.value() : Value()}});
    if (informada && equipes->isEmpty()) {
        ui::messageDlg(usuario + " não possui permissão de cadastro de pedidos\rna Equipe de Venda informada ou a equipe "
                                 "de venda não existe.\r\rInforme uma Equipe de Venda válida!",
                       MsgType::Information, ui::Buttons_OK);
        focaEquipe();
        throw rtl::Abort();
    }
    if (!informada && equipes->isEmpty())
        recusa(usuario + " não possui permissão de cadastro de pedidos\rem nenhuma Equipe de Venda. Complemente o "
                         "cadastro de Equipe de Vendas por usuários.",
               MsgType::Information);
    if (!informada && equipes->recordCount() > 1) {
        ui::messageDlg(usuario + " possui permissão de cadastro de pedidos \rem várias Equipes de Vendas. Informe a "
                                 "Equipe de Vendas para continuar.",
                       MsgType::Information, ui::Buttons_OK);
        focaEquipe();
        throw rtl::Abort();
    }
    q.fieldByName("ID_EQUIPE_VENDA").setValue(equipes->fieldValue("ID_EQUIPE_VENDA"));
    if (!informada) codigo.setValue(equipes->fieldValue("CODIGO_EQUIPE_VENDA"));
    q.fieldByName("DESCRICAO_EQUIPE_VENDA").setValue(equipes->fieldValue("DESCRICAO"));
}

void PedidoDevolucao::categoria() {
    data::Query& q = *Q_Pedido;
    Value filtro = U_KALDO::RetornaCampo("KALDO_VEN.PARAMETROS", "FILTRO_CATEGORIA_PEDIDO", "CODIGO_EMPRESA", "",
                                         q.fieldValue("CODIGO_EMPRESA"));
    const std::int64_t f = filtro.isNull() ? 0 : data::valueAsInteger(filtro);
    // Other values have no list of categories to check against.
    if (f < 0 || f > 3) return;
    const std::string doAgente = "SELECT CPR.SEQUENCIAL_CATEGORIA_PEDIDO FROM KALDO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE CPR"
                                 " WHERE CPR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE";
    const std::string doCliente = "SELECT CPC.SEQUENCIAL_CATEGORIA_PEDIDO FROM KALDO_VEN.CATEGORIA_PEDIDO_CLIENTE CPC"
                                  " WHERE CPC.CODIGO_CLIENTE = :CODIGO_CLIENTE";
    const std::string origem = f == 0 ? doAgente : f == 1 ? doCliente : doAgente + " UNION ALL " + doCliente;
    const bool valida =
        !devolucao::abreCom("/*PRG# 0263*/ SELECT C.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", C.DESCRICAO \"Descrição\","
                            " C.CATEGORIA_DEFAULT \"Default\" FROM KALDO_VEN.CATEGORIA_PEDIDO C"
                            " WHERE C.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA AND C.SEQUENCIAL_CATEGORIA_PEDIDO IN (" +
                                origem +
                                ") AND (C.PERMISSAO_EMPRESA = 0 OR (C.PERMISSAO_EMPRESA = 1 AND EXISTS (SELECT 1 FROM "
                                "KALDO_VEN.CATEGORIA_PEDIDO_EMPRESA CE WHERE CE.SEQUENCIAL_CATEGORIA_PEDIDO = "
                                "C.SEQUENCIAL_CATEGORIA_PEDIDO AND CE.CODIGO_EMPRESA = :CODIGO_EMPRESA)))",
                            {{"CATEGORIA", q.fieldValue("SEQUENCIAL_CATEGORIA_PEDIDO")},
                             {"CODIGO_REPRESENTANTE", q.fieldValue("CODIGO_REPRESENTANTE")},
                             {"CODIGO_CLIENTE", q.fieldValue("CODIGO_CLIENTE")},
                             {"CODIGO_EMPRESA", q.fieldValue("CODIGO_EMPRESA")}})
             ->isEmpty();
    if (valida) return;
    if (f == 0)
        recusa("Esta não é uma Categoria válida para o Agente, ou não permitida para a Empresa do Pedido!",
               MsgType::Information);
    if (f == 1)
        recusa("Esta não é uma Categoria válida para o Cliente, ou não permitida para a Empresa do Pedido!!",
               MsgType::Information);
    recusa("Esta não é uma Categoria válida para o Agente/Cliente, ou não permitida para a Empresa do Pedido!!",
           MsgType::Information);
}

void PedidoDevolucao::sequencialDaTabela() {
    data::Query& q = *Q_Pedido;
    Value d = consulta::valor({"SELECT /* PRG #5123 */ tabela_preco_descentralizada FROM kaldo_ven.parametros",
                               " WHERE codigo_empresa = :codigo_empresa"},
                              {{"codigo_empresa", q.fieldValue("CODIGO_EMPRESA")}});
    const int descentralizada = d.isNull() ? 0 : int(data::valueAsInteger(d));
    Value tabela = consulta::valor({"SELECT /* PRG #5123 */ SEQUENCIAL_TABELA_PRECO FROM KALDO_VEN.TABELA_PRECO",
                                    " WHERE NUMERO_TABELA = :NUMERO AND (:DESC <> 1 OR CODIGO_EMPRESA = :EMPRESA)"},
                                   {{"NUMERO", q.fieldValue("NUMERO_TABELA")},
                                    {"DESC", Value(descentralizada)},
                                    {"EMPRESA", q.fieldValue("CODIGO_EMPRESA")}});
    q.fieldByName("SEQUENCIAL_TABELA_PRECO").setValue(tabela);
    if (!janela.tabelaPrecoHabilitada || !janela.tabelaPrecoHabilitada()) return;
    if (!existe({"SELECT /* PRG #5123 */ 1 FROM KALDO_VEN.TABELA_PRECO_REPRESENTANTE R",
                 "  JOIN KALDO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = R.SEQUENCIAL_TABELA_PRECO",
                 " WHERE T.NUMERO_TABELA = :NUMERO AND R.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE",
                 "   AND (:DESC <> 1 OR T.CODIGO_EMPRESA = :EMPRESA)"},
                {{"NUMERO", q.fieldValue("NUMERO_TABELA")},
                 {"CODIGO_REPRESENTANTE", q.fieldValue("CODIGO_REPRESENTANTE")},
                 {"DESC", Value(descentralizada)},
                 {"EMPRESA", q.fieldValue("CODIGO_EMPRESA")}}))
        recusa("Essa Tabela de Preço não pertence a este Representante!", MsgType::Error);
}
