/*
 * Runs the goods-return wizard: twelve pages of a notebook with hidden tabs, where the buttons
 * alone decide which page comes next. The return's data lives in a shared context reached through
 * ctx(), and its operation type picks the route. Most routes start at the reason (page 6), book
 * the return on page 0 in one transaction, and go on to instruction, replacement order or title
 * pages. Buttons are enabled only as steps are completed, and the caption of some Next buttons
 * tells whether a click moves on or finishes. Finishing sets the context's concluido flag, while
 * cancelling empties the returned items and clears it.
 */
#include "returns/U_DevolucaoMercadoriaAssistente.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "returns/Transacao.h"
#include "returns/U_MotivoDevolucao.h"

using data::Value;

// The return in progress, shared with the code that opens the wizard. It is null while there is
// none, so the wizard's methods read it through ctx(), which checks it.
ContextoDevolucao* F_DevolucaoMercadoria = nullptr;

// Lists the titles of one order that have no settlement date. VALOR_ABERTO is what is still owed:
// a title of 1000 with 300 received gives 700, and NVL makes a null received amount count as 0,
// since otherwise the difference would be null.
const char* const kSqlInstrucaoTitulo =
    "/* PRG #5123 */ SELECT T.SEQUENCIAL_TITULO_RECEBER \"Chave\", T.NUMERO_TITULO \"Numero\", "
    "T.CODIGO_EMPRESA \"Codigo Empresa\", E.CODIGO_ESPECIE \"Especie\", C.RAZAO_SOCIAL \"Favorecido\", "
    "T.DATA_VENCIMENTO \"Vencimento\", T.VALOR \"Valor\", T.CODIGO_CLIENTE \"Codigo Cliente\", "
    "T.DATA_EMISSAO \"Data Emissão\", T.ORIGEM \"Origem\", T.CODIGO_BANCO \"Codigo Banco\", T.ABATIMENTO, "
    "T.NUMERO_TITULO_BANCO, T.VALOR - NVL(T.VALOR_RECEBIDO, 0) VALOR_ABERTO "
    "FROM KALDO_FIN.TITULO_RECEBER T JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R "
    "ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER "
    "LEFT JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO "
    "LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
    "WHERE R.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND T.DATA_BAIXA IS NULL";

// The letter passed to the booking procedures as the return type. A weight break wins over the
// operation, so a rebilling with quebraPeso gives Q and not R. Types without their own case, such
// as tdDevolucao, give D.
std::string LetraDevolucao(int tipo, bool quebraPeso) {
    if (quebraPeso) return "Q";
    switch (tipo) {
    case tdRefaturamento: return "R";
    case tdBonificacao:
    case tdRetornoBonificacao: return "B";
    case tdAbatimentoOutraVenda: return "O";
    default: return "D";
    }
}

// Names the column that holds the instruction code for this return. The weight break is tested
// first, so tdDevolucao with quebraPeso gives CLASSIFICACAO_SEM_ENVIO whatever the extent.
// Otherwise a return or rebilling depends on extensao: 0 is partial, 1 is integral, and another
// value gives an empty string, meaning no column applies.
std::string ColunaInstrucaoDevolucao(int tipo, int extensao, bool quebraPeso) {
    if (tipo == tdClassificacao || (tipo == tdDevolucao && quebraPeso)) return "CLASSIFICACAO_SEM_ENVIO";
    if (tipo == tdDevolucao || tipo == tdRefaturamento) {
        if (extensao == 0) return "CODIGO_INSTRUCAO_PARCIAL";
        if (extensao == 1) return "CODIGO_INSTRUCAO_INTEGRAL";
        return "";
    }
    if (tipo == tdBonificacao || tipo == tdRetornoBonificacao) return "CODIGO_BONIFICACAO";
    if (tipo == tdAbatimentoOutraVenda) return "DEVOLUCAO_OUTRA_VENDA_S_ENVIO";
    return "";
}

namespace {

// Also compared with button captions to tell a finishing click from a moving one, so captions must
// be set from this constant and not typed again.
const char* const kConcluir = "&Concluir";
const char* const kAvancar = "&Avançar >";

} // namespace

TF_DevolucaoMercadoriaAssistente::TF_DevolucaoMercadoriaAssistente(ui::Component* owner) : ui::Form(owner) {
    setCaption("Assistente - Devolução Mercadoria");
    borderStyle = ui::BorderStyle::Single;
    maximizeIcon = false;
    position = ui::FormPosition::ScreenCenter;
    setWidth(498);
    setHeight(307);

    Q_Pedido = create<data::Query>("Q_Pedido");
    UPD_Pedido = create<data::UpdateSql>("UPD_Pedido");
    DS_Pedido = create<data::DataSource>("DS_Pedido", Q_Pedido);
    // Built after the query, update object and data source, because it is handed all three.
    RegistroPedido = new PedidoDevolucao(this, contextoPedido, Q_Pedido, UPD_Pedido, DS_Pedido);
    I_OcorrenciaPedido = RegistroPedido->I_OcorrenciaPedido;

    StoredProc1 = create<data::StoredProc>("StoredProc1");
    // Creates the return record. The last parameter is the only output: the key that
    // gravaDevolucao reads after the call and passes on with each item.
    StoredProc1->storedProcName = "KALDO_VEN.PKG_DEVOLUCAO_PEDIDO.INCLUI_DEVOLUCAO";
    StoredProc1->addParam("P_SEQUENCIAL_PEDIDO", data::ParamDir::In, data::FieldType::Float);
    StoredProc1->addParam("P_SEQUENCIAL_NOTA_SAIDA", data::ParamDir::In, data::FieldType::Float);
    StoredProc1->addParam("P_CODIGO_MOTIVO_DEVOLUCAO", data::ParamDir::In, data::FieldType::Float);
    StoredProc1->addParam("P_SEQUENCIAL_PEDIDO_ABATIMENTO", data::ParamDir::In, data::FieldType::Float);
    StoredProc1->addParam("P_TIPO_DEVOLUCAO", data::ParamDir::In, data::FieldType::String);
    StoredProc1->addParam("P_ID_DEVOLUCAO_PEDIDO", data::ParamDir::Out, data::FieldType::Float);

    Q_PedidoAgrupado = create<data::Query>("Q_PedidoAgrupado");
    // Starting from an order that is an item of a distribution, finds the order of that
    // distribution and its invoice. Only orders linked to at least one receivable title are
    // returned.
    Q_PedidoAgrupado->sql = {
        "/* PRG #5123 */ SELECT DP.SEQUENCIAL_PEDIDO, NS.SEQUENCIAL_NOTA_SAIDA, NS.NOTA_SAIDA, NS.VALOR_TOTAL",
        "  FROM KALDO_VEN.DISTRIBUICAO_PEDIDO DP",
        "  JOIN KALDO_VEN.ITEM_DISTRIBUICAO_PEDIDO IP ON IP.ID_DISTRIBUICAO_PEDIDO = DP.ID_DISTRIBUICAO_PEDIDO",
        "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = DP.SEQUENCIAL_PEDIDO",
        " WHERE IP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
        "   AND EXISTS (SELECT 1 FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R",
        "                 JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER",
        "                WHERE R.SEQUENCIAL_PEDIDO = DP.SEQUENCIAL_PEDIDO)"};
    Q_Verifica_Categoria = create<data::Query>("Q_Verifica_Categoria");
    Q_Verifica_Categoria->sql = {
        "/* PRG #5123 */ SELECT P.SEQUENCIAL_PEDIDO, C.DESCRICAO DESCRICAO_CATEGORIA, C.OPERACAO OPERACAO_CATEGORIA",
        "  FROM KALDO_VEN.PEDIDO P",
        "  JOIN KALDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
        " WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"};
    Q_ValidaPedido = create<data::Query>("Q_ValidaPedido");
    // Returns a row only when the order belongs to the given client and representative and still
    // has an unsettled title. An empty result means the order does not meet these conditions.
    Q_ValidaPedido->sql = {
        "/* PRG #5123 */ SELECT P.SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO P",
        " WHERE P.CODIGO_CLIENTE = :codigo_cliente AND P.CODIGO_REPRESENTANTE = :codigo_representante",
        "   AND P.SEQUENCIAL_PEDIDO = :sequencial_pedido",
        "   AND EXISTS (SELECT 1 FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R",
        "                 JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER",
        "                WHERE R.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND T.DATA_BAIXA IS NULL)"};

    Notebook1 = create<ui::PageControl>("Notebook1", this);
    Notebook1->setAlign(ui::Align::Client);

    // 0: booking
    auto* p = criaPagina(0, {"Clique no Botão Atualiza Pedido Devolvido para atualizar",
                             "os Valores de Desconto e quantidade devolvida no ", "Pedido que está sendo devolvido.",
                             "Clique em Avançar  para continuar, e Cancelar para encerrar."});
    // The constructor builds pages in index order, and each barra call fills three button members.
    // The handlers are connected further down, once these pointers exist.
    B_GerarPedido = botao("B_GerarPedido", p, "&Atualiza Pedido Devolvido", 150, 120, 200);
    barra(p, SpeedButton25, "SpeedButton25", SpeedButton1, "SpeedButton1", SpeedButton2, "SpeedButton2", kAvancar);
    // 1: instruction
    p = criaPagina(1, {"Clique no Botão Instrução para realizar o a Concessão de ", "Abatimento."});
    B_Instrucao = botao("B_Instrucao", p, "&Instrução", 150, 120);
    barra(p, SpeedButton26, "SpeedButton26", SpeedButton5, "SpeedButton5", SpeedButton3, "SpeedButton3", kConcluir);
    // 2: instruction of an integral return
    p = criaPagina(2, {"Clique no Botão Instrução para realizar o a Devolução ", "Integral."});
    SpeedButton6 = botao("SpeedButton6", p, "&Instrução", 150, 120);
    barra(p, SpeedButton28, "SpeedButton28", SpeedButton9, "SpeedButton9", SpeedButton7, "SpeedButton7", kAvancar);
    // 3: settlement
    p = criaPagina(3, {"Clique no Botão Baixa Título para efetuar a Baixa do(s) ", "Título(s)."});
    B_BaixaTitulo = botao("B_BaixaTitulo", p, "&Baixa Título", 150, 120);
    barra(p, SpeedButton29, "SpeedButton29", SpeedButton12, "SpeedButton12", SpeedButton10, "SpeedButton10", kConcluir);
    // 4: replacement order
    p = criaPagina(4, {"Clique no Botão Gerar Pedido para Gerar um Novo Pedido", "para os produtos devolvidos."});
    b_Pedido = botao("b_Pedido", p, "&Gerar Pedido", 150, 120);
    barra(p, SpeedButton27, "SpeedButton27", SpeedButton16, "SpeedButton16", SpeedButton15, "SpeedButton15", kAvancar);
    // 5: instruction
    p = criaPagina(5, {"Clique no Botão Instrução para realizar a Instrução desejada."});
    SpeedButton4 = botao("SpeedButton4", p, "&Instrução", 150, 120);
    barra(p, SpeedButton30, "SpeedButton30", SpeedButton11, "SpeedButton11", SpeedButton8, "SpeedButton8", kConcluir);
    // 6: reason
    p = criaPagina(6, {"Informe o motivo da Devolução:"});
    create<ui::Label>("Label15", p, "Motivo")->setBounds(150, 92, 60, 18);
    CurrencyEdit1 = create<ui::NumberEdit>("CurrencyEdit1", p);
    CurrencyEdit1->setDecimals(0);
    CurrencyEdit1->setBounds(150, 110, 80, 22);
    SpeedButton17 = botao("SpeedButton17", p, "...", 232, 110, 24);
    SpeedButton17->setHint("Pesquisa motivos");
    Label16 = create<ui::Label>("Label16", p, "-");
    Label16->setBounds(262, 113, 220, 18);
    SpeedButton21 = botao("SpeedButton21", p, "Motivos", 150, 140);
    // This page has no Voltar because it is the first step of its routes, so its two buttons are
    // made one by one and not through barra.
    SpeedButton13 = botao("SpeedButton13", p, "&Cancelar", 200, 240);
    SpeedButton14 = botao("SpeedButton14", p, "&Avançar>", 392, 240);
    // 7: receivable title
    p = criaPagina(7, {"Clique no botão abaixo para lançar o Título a Receber:"});
    SpeedButton20 = botao("SpeedButton20", p, "&Título a Receber", 150, 120, 140);
    barra(p, SpeedButton31, "SpeedButton31", SpeedButton19, "SpeedButton19", SpeedButton18, "SpeedButton18", kConcluir);
    // 8: shipped boxes
    p = criaPagina(8, {"Se desejar tranportar os Produtos Expedidos do Pedido",
                       "Devolvido para o Pedido a ser Refaturado, clique no", "botão abaixo."});
    SpeedButton22 = botao("SpeedButton22", p, "Exportação dos Produtos Expedidos", 150, 120, 240);
    b_ExpManual = botao("b_ExpManual", p, "Exportação dos Produtos - Manual", 150, 150, 240);
    barra(p, SpeedButton32, "SpeedButton32", SpeedButton24, "SpeedButton24", SpeedButton23, "SpeedButton23", kAvancar);
    // 9: instruction or payable title
    p = criaPagina(9, {"Clique no Botão Instrução para realizar a Concessão de ",
                       "Abatimento, ou no Botão Titulo Pagar para fazer um ", "lançamento no valor do desconto."});
    SpeedButton33 = botao("SpeedButton33", p, "&Instrução", 150, 130);
    SpeedButton37 = botao("SpeedButton37", p, "&Título Pagar", 250, 130);
    barra(p, SpeedButton36, "SpeedButton36", SpeedButton35, "SpeedButton35", SpeedButton34, "SpeedButton34", kConcluir);
    // 10: abatement order
    p = criaPagina(10, {"Informe o Pedido de Venda para Abatimento:"});
    create<ui::Label>("Label20", p, "Pedido")->setBounds(150, 92, 60, 18);
    CurrencyEdit2 = create<ui::NumberEdit>("CurrencyEdit2", p);
    CurrencyEdit2->setDecimals(0);
    // The order number cannot be typed; the search button beside the field is the way to choose
    // one.
    CurrencyEdit2->setReadOnly(true);
    CurrencyEdit2->setBounds(150, 110, 100, 22);
    SpeedButton38 = botao("SpeedButton38", p, "...", 252, 110, 24);
    barra(p, SpeedButton41, "SpeedButton41", SpeedButton40, "SpeedButton40", SpeedButton39, "SpeedButton39", kAvancar);
    // 11: instruction or payable title after a rebilling
    p = criaPagina(11, {});
    cxRadioGroup1 = create<ui::RadioGroup>("cxRadioGroup1", p);
    cxRadioGroup1->setItems({"Instrução", "Título a Pagar"});
    cxRadioGroup1->setItemIndex(0);
    cxRadioGroup1->setBounds(150, 60, 200, 80);
    barra(p, SpeedButton44, "SpeedButton44", SpeedButton43, "SpeedButton43", SpeedButton42, "SpeedButton42", kAvancar);

    // Every Cancelar but page 6's asks first.
    for (ui::Button* b : {SpeedButton25, SpeedButton26, SpeedButton28, SpeedButton29, SpeedButton27, SpeedButton30,
                          SpeedButton31, SpeedButton32, SpeedButton36, SpeedButton41, SpeedButton44})
        b->onClick = [this] { SpeedButton25Click(); };
    SpeedButton13->onClick = [this] { SpeedButton13Click(); };
    CurrencyEdit1->onExit = [this] { CurrencyEdit1Exit(); };
    // Enter runs the same check as leaving the field, so the reason is validated without moving
    // the focus.
    CurrencyEdit1->onKeyPress = [this](char32_t& k) {
        if (k == U'\r') CurrencyEdit1Exit();
    };
    U_KALDO::PesquisaComF3(*CurrencyEdit1, *SpeedButton17);
    SpeedButton17->onClick = [this] { SpeedButton17Click(); };
    SpeedButton21->onClick = [this] { SpeedButton21Click(); };
    SpeedButton14->onClick = [this] { SpeedButton14Click(); };
    B_GerarPedido->onClick = [this] { B_GerarPedidoClick(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    SpeedButton3->onClick = [this] { SpeedButton3Click(); };
    // The instruction pages 1, 5 and 9 share one Voltar handler, which works out the target from
    // the operation type.
    for (ui::Button* b : {SpeedButton5, SpeedButton11, SpeedButton35}) b->onClick = [this] { VoltarInstrucaoClick(); };
    SpeedButton7->onClick = [this] { SpeedButton7Click(); };
    SpeedButton9->onClick = [this] { SpeedButton9Click(); };
    SpeedButton10->onClick = [this] { SpeedButton10Click(); };
    SpeedButton12->onClick = [this] { SpeedButton12Click(); };
    SpeedButton15->onClick = [this] { SpeedButton15Click(); };
    SpeedButton16->onClick = [this] { SpeedButton16Click(); };
    SpeedButton8->onClick = [this] { SpeedButton8Click(); };
    SpeedButton18->onClick = [this] { SpeedButton18Click(); };
    SpeedButton19->onClick = [this] { SpeedButton19Click(); };
    SpeedButton23->onClick = [this] { SpeedButton23Click(); };
    SpeedButton24->onClick = [this] { SpeedButton24Click(); };
    SpeedButton34->onClick = [this] { SpeedButton34Click(); };
    SpeedButton39->onClick = [this] { SpeedButton39Click(); };
    SpeedButton40->onClick = [this] { SpeedButton40Click(); };
    SpeedButton42->onClick = [this] { SpeedButton42Click(); };
    SpeedButton43->onClick = [this] { SpeedButton43Click(); };
    for (ui::Button* b : {B_Instrucao, SpeedButton4, SpeedButton33}) b->onClick = [this] { B_InstrucaoClick(); };
    SpeedButton6->onClick = [this] { SpeedButton6Click(); };
    B_BaixaTitulo->onClick = [this] { B_BaixaTituloClick(); };
    b_Pedido->onClick = [this] { b_PedidoClick(); };
    SpeedButton22->onClick = [this] { SpeedButton22Click(); };
    b_ExpManual->onClick = [this] { b_ExpManualClick(); };
    SpeedButton20->onClick = [this] { SpeedButton20Click(); };
    SpeedButton37->onClick = [this] { SpeedButton37Click(); };
    SpeedButton38->onClick = [this] { SpeedButton38Click(); };
    U_KALDO::PesquisaComF3(*CurrencyEdit2, *SpeedButton38);
    CurrencyEdit2->onExit = [this] { CurrencyEdit2Exit(); };
    onShow = [this] { FormShow(); };
    created();
}

// Hidden tabs keep the user from jumping between steps. vaiPara selects a page by its position, so
// pages must be created in the order of their numbers, from 0 to 11; a page inserted in the middle
// would shift every later target. Text lines are placed 16 apart from 12 down: three lines sit at
// 12, 28 and 44.
ui::TabSheet* TF_DevolucaoMercadoriaAssistente::criaPagina(int i, std::initializer_list<const char*> instrucao) {
    auto* p = create<ui::TabSheet>("Page" + std::to_string(i), Notebook1);
    p->setTabVisible(false);
    Paginas[size_t(i)] = p;
    auto* figura = create<ui::Image>("Image" + std::to_string(i + 1), p);
    figura->setBounds(0, 0, 100, 230);
    int topo = 12;
    int n = 1;
    for (const char* linha : instrucao) {
        create<ui::Label>("Label" + std::to_string(i) + "_" + std::to_string(n++), p, linha)->setBounds(108, topo, 386, 16);
        topo += 16;
    }
    return p;
}

ui::Button* TF_DevolucaoMercadoriaAssistente::botao(const char* nome, ui::Control* pai, const char* legenda, int esquerda,
                                                      int topo, int largura) {
    auto* b = create<ui::Button>(nome, pai, legenda);
    b->setKind(ui::ButtonKind::Speed);
    b->setBounds(esquerda, topo, largura, 25);
    return b;
}

// The button pointers are taken by reference, so this call is what gives the members their value.
// The same positions are used on each page, which keeps the three buttons from moving as the user
// advances.
void TF_DevolucaoMercadoriaAssistente::barra(ui::TabSheet* p, ui::Button*& cancelar, const char* nCancelar,
                                             ui::Button*& voltar, const char* nVoltar, ui::Button*& avancar,
                                             const char* nAvancar, const char* legendaAvancar) {
    cancelar = botao(nCancelar, p, "&Cancelar", 200, 240);
    voltar = botao(nVoltar, p, "< &Voltar", 296, 240);
    avancar = botao(nAvancar, p, legendaAvancar, 392, 240);
}

// Throws when no return is in progress, so callers can use the reference without a null test of
// their own.
ContextoDevolucao& TF_DevolucaoMercadoriaAssistente::ctx() const {
    if (!F_DevolucaoMercadoria) throw rtl::Exception("Nenhuma devolução em andamento.");
    return *F_DevolucaoMercadoria;
}

void TF_DevolucaoMercadoriaAssistente::vaiPara(int i) { Notebook1->setActivePageIndex(i); }

// The flag is set before the window closes, so it is already true for code that runs on closing or
// after it.
void TF_DevolucaoMercadoriaAssistente::conclui() {
    ctx().concluido = true;
    close();
}

// ---- showing and the reason (page 6)

void TF_DevolucaoMercadoriaAssistente::FormShow() {
    // Clears what an earlier showing may have left: the abatement order and the mark that the
    // booking was done.
    sequencial_pedido_abatimento = 0;
    atualiza_item = false;
    // For instructions alone there is no reason to ask for and nothing to book, so the wizard
    // opens on page 5 with Voltar disabled. Its last button is disabled here too. Other types
    // start at the reason, with Avançar off until a reason is accepted.
    if (ctx().tipo_operacao == tdInstrucoes) {
        vaiPara(5);
        SpeedButton11->setEnabled(false);
        SpeedButton8->setCaption(kConcluir);
        SpeedButton8->setEnabled(false);
    } else {
        vaiPara(6);
        SpeedButton14->setEnabled(false);
    }
    SpeedButton1->setEnabled(false);
    ctx().assistente_ativo = 1;
}

// Accepts the reason code and opens the way forward. An empty field counts as 0, which disables
// Avançar, shows the message and returns the focus to the field.
void TF_DevolucaoMercadoriaAssistente::CurrencyEdit1Exit() {
    double motivo = CurrencyEdit1->valueOr(0);
    if (motivo == 0) {
        SpeedButton14->setEnabled(false);
        ui::messageDlg("É necessário informar o motivo da Devolução! ", ui::MsgType::Information, ui::Buttons_OK);
        if (CurrencyEdit1->canFocus()) CurrencyEdit1->setFocus();
        // Abort is the silent exception: it stops the event that led here without showing a second
        // message.
        throw rtl::Abort();
    }
    Value d = U_KALDO::RetornaCampo("KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA", "DESCRICAO", "CODIGO_MOTIVO_DEVOLUCAO_VENDA", "",
                                    Value(static_cast<long long>(motivo)));
    Label16->setCaption(d.isNull() ? std::string() : data::valueAsString(d));
    SpeedButton14->setEnabled(true);
}

// Inactive reasons are listed too.
void TF_DevolucaoMercadoriaAssistente::SpeedButton17Click() {
    if (!F_PesquisaGlobal2) return;
    Value v = F_PesquisaGlobal2->Open("/* PRG #5123 */ SELECT CODIGO_MOTIVO_DEVOLUCAO_VENDA \"Código\", "
                                      "DESCRICAO \"Descrição\" FROM KALDO_VEN.MOTIVO_DEVOLUCAO_VENDA",
                                      1, 2, 1, pgWordSearch);
    if (v.isNull()) return;
    CurrencyEdit1->setValue(data::valueAsFloat(v));
    // Setting the value from code does not leave the field, so the check that fills the
    // description and enables Avançar is called here.
    CurrencyEdit1Exit();
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton21Click() {
    ui::Released<TF_MotivoDevolucao> lista(new TF_MotivoDevolucao(this));
    lista->showModal();
}

// An abatement on another sale must first name that order on page 10. Instructions and rejected
// returns do not move on from here, and the other types go straight to the booking.
void TF_DevolucaoMercadoriaAssistente::SpeedButton14Click() {
    switch (ctx().tipo_operacao) {
    case tdAbatimentoOutraVenda:
        vaiPara(10);
        SpeedButton39->setEnabled(false);
        SpeedButton40->setEnabled(true);
        SpeedButton41->setEnabled(true);
        break;
    case tdInstrucoes:
    case tdRejeitada: break;
    default:
        vaiPara(0);
        SpeedButton1->setEnabled(true);
        // Page 0 opens with Avançar disabled; a successful booking turns it on, so the later steps
        // cannot come before the return record.
        SpeedButton2->setEnabled(false);
    }
}

// ---- booking (page 0)

data::Value TF_DevolucaoMercadoriaAssistente::pedidoAgrupado(const char* coluna, double padrao) {
    // Reads one column of the grouped order's first row. The query is reopened on each call, so it
    // follows the current order, and padrao is returned when the order is in no such group.
    Q_PedidoAgrupado->close();
    Q_PedidoAgrupado->paramByName("SEQUENCIAL_PEDIDO").setValue(Value(ctx().sequencial_pedido));
    Q_PedidoAgrupado->open();
    if (Q_PedidoAgrupado->isEmpty()) return Value(padrao);
    return Q_PedidoAgrupado->fieldByName(coluna).value();
}

// The return record and every returned item of the order; its key.
Value TF_DevolucaoMercadoriaAssistente::gravaDevolucao(const Value& motivo, const Value& abatimento) {
    // Must run inside a transaction, as B_GerarPedidoClick arranges: the record is written first
    // and the items follow in separate calls, so a failure halfway would otherwise leave a record
    // with only some of its items.
    const ContextoDevolucao& c = ctx();
    StoredProc1->paramByName("P_SEQUENCIAL_PEDIDO").setValue(Value(c.sequencial_pedido));
    // For a grouped order the invoice is that of the grouping order; when none is found, the
    // context's own invoice is used.
    StoredProc1->paramByName("P_SEQUENCIAL_NOTA_SAIDA")
        .setValue(c.pedido_agrupado == 1 ? pedidoAgrupado("SEQUENCIAL_NOTA_SAIDA", c.sequencial_nota_saida)
                                         : Value(c.sequencial_nota_saida));
    StoredProc1->paramByName("P_CODIGO_MOTIVO_DEVOLUCAO").setValue(motivo);
    StoredProc1->paramByName("P_SEQUENCIAL_PEDIDO_ABATIMENTO").setValue(abatimento);
    StoredProc1->paramByName("P_TIPO_DEVOLUCAO").setValue(Value(tipo_devolucao));
    StoredProc1->execProc();
    const Value id = StoredProc1->paramByName("P_ID_DEVOLUCAO_PEDIDO").value();
    // Without an item list only the record itself is written, and its key is still returned.
    if (!c.Q_WorkItemPedido) return id;
    data::Dataset& itens = *c.Q_WorkItemPedido;
    // Walks the same dataset that the context holds, so its current row is at the end when this
    // finishes. Each row is one call with its product, discount and quantity, under the same
    // return key.
    for (itens.first(); !itens.eof(); itens.next()) {
        data::Query atualiza;
        atualiza.sql = {"/* PRG #5123 */ BEGIN",
                        "  kaldo_ven.pkg_devolucao_pedido.atualiza_pedido(:id_devolucao_pedido, :sequencial_pedido,",
                        "    :codigo_motivo_devolucao, :sequencial_produto, :tipo_devolucao, :desconto,",
                        "    :quantidade_devolvida, :sequencial_pedido_abatimento);",
                        "END;"};
        atualiza.paramByName("id_devolucao_pedido").setValue(id);
        atualiza.paramByName("sequencial_pedido").setValue(Value(c.sequencial_pedido));
        atualiza.paramByName("codigo_motivo_devolucao").setValue(motivo);
        atualiza.paramByName("sequencial_produto").setValue(itens.fieldByName("SEQUENCIAL_PRODUTO").value());
        atualiza.paramByName("tipo_devolucao").setValue(Value(tipo_devolucao));
        atualiza.paramByName("desconto").setValue(itens.fieldByName("DESCONTO").value());
        atualiza.paramByName("quantidade_devolvida").setValue(itens.fieldByName("QUANTIDADE").value());
        auto& a = atualiza.paramByName("sequencial_pedido_abatimento");
        // The type is given explicitly because the value may be null, and a null does not tell the
        // database which type the parameter has.
        a.setDataType(data::FieldType::Float);
        a.setValue(abatimento);
        atualiza.execSql();
    }
    return id;
}

// The booking is one transaction: a failure leaves the order as it was (and says nothing),
// and booking again does not make a second record.
void TF_DevolucaoMercadoriaAssistente::B_GerarPedidoClick() {
    // Asks, books, and then switches the buttons according to the outcome. atualiza_item carries
    // that outcome: true after a successful booking, false after a failure.
    ContextoDevolucao& c = ctx();
    if (ui::messageDlg("Confirma atualização do pedido? ", ui::MsgType::Confirmation, ui::Buttons_YesNo) ==
        ui::Result_Yes) {
        try {
            tipo_devolucao = LetraDevolucao(c.tipo_operacao, c.quebra_peso);
            // 0 stands for no abatement order and is sent as null, not as an order numbered 0.
            const Value abatimento = sequencial_pedido_abatimento != 0 ? Value(sequencial_pedido_abatimento) : Value();
            Value id;
            // The lambda fills id by reference. The context receives the key only after
            // emTransacao has returned, so a booking that throws leaves the context's previous key
            // untouched.
            devolucao::emTransacao([&] { id = gravaDevolucao(Value(CurrencyEdit1->valueOr(0)), abatimento); });
            c.id_devolucao_pedido = id.isNull() ? 0 : data::valueAsFloat(id);
            ui::messageDlg("Processamento Concluído!", ui::MsgType::Information, ui::Buttons_OK);
            atualiza_item = true;
            // Once booked, going back to change the reason is closed and only the way forward
            // stays open.
            SpeedButton1->setEnabled(false);
            SpeedButton2->setEnabled(true);
        } catch (const std::exception&) {
            // The exception ends here. Avançar stays off and Voltar comes on, so the user can
            // change the reason or try again.
            atualiza_item = false;
            SpeedButton2->setEnabled(false);
            SpeedButton1->setEnabled(true);
        }
    }
    // Runs after a No answer too, which leaves the button as the last booking result requires: off
    // after a success, on otherwise.
    B_GerarPedido->setEnabled(!atualiza_item);
}

// Chooses the step after the booking. Bonuses, and returns with an extent of 0 or 1, go to the
// instruction on page 1; a rebilling goes to the replacement order on page 4; a classification
// goes to page 9; an abatement on another sale goes to page 5.
void TF_DevolucaoMercadoriaAssistente::SpeedButton2Click() {
    ContextoDevolucao& c = ctx();
    switch (c.tipo_operacao) {
    case tdDevolucao:
        // a return without a chosen extent has nowhere to go
        if (c.parcial_integral != 0 && c.parcial_integral != 1) break;
        [[fallthrough]];
    case tdBonificacao:
        vaiPara(1);
        SpeedButton5->setEnabled(true);
        SpeedButton3->setCaption(kConcluir);
        SpeedButton3->setEnabled(false);
        break;
    case tdRefaturamento:
        vaiPara(4);
        SpeedButton16->setEnabled(true);
        SpeedButton15->setCaption(kAvancar);
        SpeedButton15->setEnabled(false);
        break;
    case tdClassificacao:
        vaiPara(9);
        SpeedButton33->setEnabled(true);
        SpeedButton37->setEnabled(true);
        break;
    case tdRetornoBonificacao:
        Q_Verifica_Categoria->close();
        Q_Verifica_Categoria->paramByName("SEQUENCIAL_PEDIDO").setValue(Value(c.sequencial_pedido));
        Q_Verifica_Categoria->open();
        // When the order's category has operation B, the wizard finishes right after the booking.
        // An order without a category row does not match and goes on to the instruction.
        if (!Q_Verifica_Categoria->isEmpty() && Q_Verifica_Categoria->fieldByName("OPERACAO_CATEGORIA").asString() == "B") {
            conclui();
            return;
        }
        vaiPara(1);
        SpeedButton5->setEnabled(true);
        // The caption matters here: with Avançar, SpeedButton3Click leads to the receivable title
        // on page 7 instead of finishing.
        SpeedButton3->setCaption(kAvancar);
        SpeedButton3->setEnabled(false);
        break;
    case tdTituloPagar:
        // This type uses the button twice: the first click creates the payable title, and once
        // that succeeds the caption becomes Concluir, so the next click ends the wizard here
        // instead of creating a second title.
        if (SpeedButton2->text() == kConcluir) {
            conclui();
            return;
        }
        if (GeraTituloPagar()) {
            SpeedButton2->setCaption(kConcluir);
            SpeedButton2->setEnabled(true);
            // With the title created, cancelling, going back and booking again are all closed;
            // finishing is the only way on.
            for (ui::Button* b : {SpeedButton1, SpeedButton25, B_GerarPedido}) b->setEnabled(false);
        } else {
            // A caption other than Concluir means the next click tries the title again.
            SpeedButton2->setCaption("&Avançar");
            for (ui::Button* b : {SpeedButton2, SpeedButton1, SpeedButton25, B_GerarPedido}) b->setEnabled(true);
        }
        break;
    case tdAbatimentoOutraVenda:
        vaiPara(5);
        SpeedButton11->setEnabled(true);
        SpeedButton8->setCaption(kConcluir);
        SpeedButton8->setEnabled(false);
        break;
    default: break;
    }
}

// ---- the other bottom buttons

void TF_DevolucaoMercadoriaAssistente::SpeedButton1Click() { vaiPara(6); }

void TF_DevolucaoMercadoriaAssistente::SpeedButton3Click() {
    // Page 1 closes some routes and is a middle step in another, so the caption set by whoever
    // opened the page decides. The finishing test must come first, or a finishing click would open
    // page 7.
    if (SpeedButton3->text() == kConcluir) return conclui();
    vaiPara(7);
    SpeedButton18->setEnabled(false);
}

// A rebilling reached the instruction through the choice on page 11 and returns there.
// Instructions alone and rejected returns have no earlier step, so nothing happens. The rest go
// back to the booking page.
void TF_DevolucaoMercadoriaAssistente::VoltarInstrucaoClick() {
    switch (ctx().tipo_operacao) {
    case tdRefaturamento: vaiPara(11); break;
    case tdInstrucoes:
    case tdRejeitada: break;
    default: vaiPara(0);
    }
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton7Click() {
    vaiPara(3);
    SpeedButton12->setEnabled(true);
    // Concluir waits until the settlement step has been done.
    SpeedButton10->setEnabled(false);
}

// Page 2 belongs to integral returns, so another extent does nothing. A rebilling returns to the
// replacement order and a plain return to the booking.
void TF_DevolucaoMercadoriaAssistente::SpeedButton9Click() {
    const ContextoDevolucao& c = ctx();
    if (c.parcial_integral != 1) return;
    if (c.tipo_operacao == tdRefaturamento) vaiPara(4);
    else if (c.tipo_operacao == tdDevolucao) vaiPara(0);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton10Click() { conclui(); }
void TF_DevolucaoMercadoriaAssistente::SpeedButton12Click() { vaiPara(2); }

void TF_DevolucaoMercadoriaAssistente::SpeedButton15Click() {
    vaiPara(8);
    // The manual export is offered only when the billing calculation setting is METODO_E; with
    // another value the button stays hidden. It is set on each visit, after the page is shown.
    b_ExpManual->setVisible(data::valueAsString(U_KALDO::ConfigValue("CALCULO_FATURAMENTO")) == "METODO_E");
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton16Click() {
    // Only a rebilling goes from the booking page to the replacement order, so it is the only type
    // with a way back.
    if (ctx().tipo_operacao == tdRefaturamento) vaiPara(0);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton8Click() {
    // With the Concluir caption the wizard ends here; otherwise this click leads to the
    // replacement order, whose Avançar starts disabled.
    if (SpeedButton8->text() == kConcluir) return conclui();
    vaiPara(4);
    SpeedButton16->setEnabled(true);
    SpeedButton15->setEnabled(false);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton18Click() { conclui(); }

void TF_DevolucaoMercadoriaAssistente::SpeedButton19Click() {
    // The caption of SpeedButton3 is left as it was, so the return-bonus route still leads to page
    // 7 after coming back. The button is off again until the instruction step enables it.
    vaiPara(1);
    SpeedButton5->setEnabled(true);
    SpeedButton3->setEnabled(false);
}

// Chooses what follows the shipped boxes. A rebilling chooses between instruction and payable
// title on page 11, an integral return goes to its own instruction on page 2, and a payable-title
// operation ends on page 1. Other combinations stay on the page.
void TF_DevolucaoMercadoriaAssistente::SpeedButton23Click() {
    const ContextoDevolucao& c = ctx();
    if (c.tipo_operacao == tdRefaturamento) {
        vaiPara(11);
        for (ui::Button* b : {SpeedButton44, SpeedButton43, SpeedButton42}) b->setEnabled(true);
    } else if (c.tipo_operacao == tdDevolucao && c.parcial_integral == 1) {
        vaiPara(2);
        SpeedButton9->setEnabled(true);
        SpeedButton7->setEnabled(false);
    } else if (c.tipo_operacao == tdTituloPagar) {
        vaiPara(1);
        SpeedButton5->setEnabled(true);
        SpeedButton3->setCaption(kConcluir);
        SpeedButton3->setEnabled(false);
    }
}

// Page 8 is reached only through page 4's Avançar, so coming back leaves that button on and the
// user can move forward again. Voltar is turned off, which closes the way back to the booking
// page.
void TF_DevolucaoMercadoriaAssistente::SpeedButton24Click() {
    vaiPara(4);
    SpeedButton16->setEnabled(false);
    SpeedButton15->setEnabled(true);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton34Click() { conclui(); }

void TF_DevolucaoMercadoriaAssistente::SpeedButton39Click() {
    // The abatement order comes before the booking on this route, so page 0 opens as it does from
    // the reason page: Voltar on, Avançar off until the return is booked.
    vaiPara(0);
    SpeedButton1->setEnabled(true);
    SpeedButton2->setEnabled(false);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton40Click() { vaiPara(6); }

void TF_DevolucaoMercadoriaAssistente::SpeedButton42Click() {
    // Finishing is tested before the radio group is read, so a click after the title was created
    // cannot create another. The context is used again after the window closes, so it must still
    // exist at that point.
    if (SpeedButton42->text() == kConcluir) {
        conclui();
        ctx().assistente_ativo = 0;
        return;
    }
    if (ctx().tipo_operacao != tdRefaturamento) return;
    // Index 0 is Instrução, which moves to page 1 as the last step. Index 1 creates the payable
    // title without leaving this page.
    if (cxRadioGroup1->itemIndex() == 0) {
        vaiPara(1);
        SpeedButton5->setEnabled(true);
        SpeedButton3->setCaption(kConcluir);
        SpeedButton3->setEnabled(false);
    } else if (GeraTituloPagar()) {
        // The changed caption makes the next click finish. Voltar is turned off, since the title
        // now exists, while Cancelar stays available.
        SpeedButton42->setCaption(kConcluir);
        SpeedButton42->setEnabled(true);
        SpeedButton43->setEnabled(false);
        SpeedButton44->setEnabled(true);
    } else {
        // The title was not created, so the caption goes back to a moving one and each button is
        // usable for another attempt.
        SpeedButton42->setCaption("&Avançar");
        for (ui::Button* b : {SpeedButton42, SpeedButton43, SpeedButton44}) b->setEnabled(true);
    }
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton43Click() { vaiPara(8); }

// ---- cancelling

void TF_DevolucaoMercadoriaAssistente::SpeedButton25Click() {
    // Any answer but Yes keeps the wizard open with its data unchanged.
    if (ui::messageDlg("Todo processo já realizado será desfeito! Deseja Continuar o Cancelamento? ",
                       ui::MsgType::Warning, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    cancela();
}

// The reason page cancels without a question, since on its routes nothing has been booked when it
// first appears.
void TF_DevolucaoMercadoriaAssistente::SpeedButton13Click() { cancela(); }

// The returned items go out of the return window one by one; the database is not touched.
void TF_DevolucaoMercadoriaAssistente::cancela() {
    ContextoDevolucao& c = ctx();
    // Both the item list and the action that removes a row are needed; without either, the
    // cancellation only clears the flag and closes.
    if (c.Q_WorkItemPedido && c.removeItem) {
        data::Dataset& itens = *c.Q_WorkItemPedido;
        itens.first();
        while (!itens.isEmpty()) {
            // The count before the removal shows whether the action worked. With three items it
            // goes 3, 2, 1, 0 and the loop ends on the empty list; if a call leaves the count at
            // 3, the break prevents an endless loop.
            const int antes = itens.recordCount();
            c.removeItem();
            if (itens.recordCount() >= antes) break;   // the action took nothing out
            itens.next();
            // Moving on can pass over rows that are still there, so at the end the walk starts
            // again from the first row until the list is empty.
            if (itens.eof()) itens.first();
        }
    }
    // Cleared before closing, so the code that opened the wizard can tell a cancelled return from
    // a finished one.
    c.concluido = false;
    close();
}
