/*
 * Generates the freight for the invoices of one shipment and then opens the list of freight bills.
 * On show, a company parameter chooses between two modes: manual, with weights summed from the
 * invoices and a price picked by the user, and automatic, with weight, freight value and carrier
 * taken from the orders. The exits turn typed codes into descriptions, and the searches write a
 * code and then run the same exit. The final button passes the fields to a database procedure.
 * Invoice and order numbers travel in a helper table, where key 0 serves the order query and key 1
 * the generation.
 */
#include "transport/freight/U_GerarFrete.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "transport/freight/RegrasFrete.h"
#include "transport/freight/U_Fretes_CTRC.h"

using data::Value;
using ui::MsgType;
using U_KALDO::detail::abre;
using U_KALDO::detail::valor;

// Origem carries the company, the shipment, the invoices and the freight mode, and is moved into
// the window, which reads it again on show and when generating. The handlers are attached before
// created(), and loading waits for FormShow.
TF_GerarFrete::TF_GerarFrete(ui::Component* owner, frete::OrigemFrete origem)
    : TF_Single_Form(owner), Origem(std::move(origem)) {
    setCaption("Gerar Frete");
    setHeight(536);
    B_GerarFrete = create<ui::Button>("B_GerarFrete", ToolBar1, "Gerar Frete");
    auto numero = [this](const char* nome, ui::Control* pai, const char* titulo, int decimais) {
        create<ui::Label>(std::string("lbl") + nome, pai, titulo);
        auto* n = create<ui::NumberEdit>(nome, pai);
        n->setDecimals(decimais);
        return n;
    };
    auto busca = [this](const char* nome, ui::Control* pai) {
        auto* b = create<ui::Button>(nome, pai, "");
        b->glyph = ui::glyph::Localizar;
        return b;
    };
    gbRemetente = create<ui::GroupBox>("gbRemetente", this, "Remetente");
    gbRemetente->setAlign(ui::Align::Top);
    NumEdit1 = numero("NumEdit1", gbRemetente, "Entidade", 0);
    b_Remetente = busca("b_Remetente", gbRemetente);
    lblNomeRemetente = create<ui::Label>("lblNomeRemetente", gbRemetente);
    create<ui::Label>("lblUF", gbRemetente, "UF");
    lblUFRemetente = create<ui::Label>("lblUFRemetente", gbRemetente);

    // The manual and the automatic group carry the same title because FormShow leaves just one of
    // them visible. Each has its own cargo nature field, and the generation reads the one that
    // belongs to the mode.
    gbManual = create<ui::GroupBox>("gbManual", this, "Composição do Frete");
    gbManual->setAlign(ui::Align::Top);
    NumEdit2 = numero("NumEdit2", gbManual, "Preço Frete", 0);
    b_Preco = busca("b_Preco", gbManual);
    lblPreco = create<ui::Label>("lblPreco", gbManual);
    create<ui::Label>("lblTituloTipoFrete", gbManual, "Tipo Frete");
    lblTipoFrete = create<ui::Label>("lblTipoFrete", gbManual);
    NumEdit6 = numero("NumEdit6", gbManual, "Valor / Tonelada", 2);
    NumEdit3 = numero("NumEdit3", gbManual, "Natureza Carga", 0);
    b_Natureza = busca("b_Natureza", gbManual);
    lblNatureza = create<ui::Label>("lblNatureza", gbManual);
    // The weight of the invoices is read-only, while the weight to consider starts as a copy of it
    // and can be changed. Both go to the procedure, so a change by the user does not hide the
    // original weight.
    NumEdit4 = numero("NumEdit4", gbManual, "Peso Notas", 3);
    NumEdit4->setReadOnly(true);
    NumEdit5 = numero("NumEdit5", gbManual, "Considerar Peso", 3);
    NumEdit7 = numero("NumEdit7", gbManual, "Qtde Itens", 3);
    NumEdit7->setReadOnly(true);
    create<ui::Label>("lblTransp", gbManual, "Transportadora");
    Edit1 = create<ui::Edit>("Edit1", gbManual);
    b_Transportadora = busca("b_Transportadora", gbManual);
    lblTransportadora = create<ui::Label>("lblTransportadora", gbManual);
    AdrockRadioGroup1 = create<ui::RadioGroup>("AdrockRadioGroup1", gbManual);
    // The position is the value sent as quem_paga, 0 for "Pago" and 1 for "A Pagar", so reordering
    // the items would change what is stored.
    AdrockRadioGroup1->setItems({"Pago", "A Pagar"});
    AdrockRadioGroup1->setItemIndex(0);

    gbAutomatico = create<ui::GroupBox>("gbAutomatico", this, "Composição do Frete");
    gbAutomatico->setAlign(ui::Align::Top);
    cxRadioGroup1 = create<ui::RadioGroup>("cxRadioGroup1", gbAutomatico, "Tipo Frete");
    // The order follows the freight types 1, 2 and 3 that the price search decodes. The generation
    // sends the position plus one: "Sebo" is at position 2 and goes as 3.
    cxRadioGroup1->setItems({"Carne", "Farinha", "Sebo"});
    cxRadioGroup1->setItemIndex(0);
    NumEdit9 = numero("NumEdit9", gbAutomatico, "Natureza Carga", 0);
    b_NaturezaAutomatica = busca("b_NaturezaAutomatica", gbAutomatico);
    lblNaturezaAutomatica = create<ui::Label>("lblNaturezaAutomatica", gbAutomatico);

    auto* obs = create<ui::Panel>("pnlObservacao", this);
    obs->setAlign(ui::Align::Client);
    Memo1 = create<ui::Memo>("Memo1", obs);
    Memo1->setMaxLength(200);
    b_ObservacaoPadrao = create<ui::Button>("b_ObservacaoPadrao", obs, "Insere Observação Padrão (F8)");
    b_ObservacaoTransporte = create<ui::Button>("b_ObservacaoTransporte", obs, "Insere Observação de Transporte");

    // Gross weight and freight value of the orders listed under key 0, which must be filled before
    // the query opens. Items with lots are weighed lot by lot; NOT EXISTS limits the second half
    // to items without lots, so none is counted twice. UNION ALL is needed because two lots with
    // equal weight would otherwise merge into one. The order's freight value repeats on each of
    // its rows, hence MAX per order before the sum: 300 on three rows and 200 on one total 500,
    // not 1100.
    Q_FretePedidoAutomatico = create<data::Query>("Q_FretePedidoAutomatico");
    // Tare of one unit: individual packaging times its quantity, plus the package and the
    // production tare, and zero for classification CCO. With 0.05 times 20, a package of 0.5 and
    // no production tare it is 1.5, so an item of 100 with 4 units to invoice weighs 106. Lots use
    // their own total tare instead when it is not zero.
    const char* tara = "CASE WHEN PR.TIPO_CLASSIFICACAO = 'CCO' THEN 0 ELSE NVL(PR.EMBALAGEM_INDIVIDUAL, 0) * "
                       "NVL(PR.QUANTIDADE_EMBALAGEM, 0) + NVL(EMB.PESO, 0) + NVL(PR.TARA_PRODUCAO, 0) END";
    Q_FretePedidoAutomatico->sql = {
        "/*PRG# 6631*/ SELECT X.SEQUENCIAL_TRANSPORTADORA, X.SEQUENCIAL_PEDIDO, X.NUMERO_PEDIDO, X.CLIENTE, X.CIDADE, X.UF,",
        "       MAX(X.VALOR_FRETE) VALOR_FRETE, SUM(X.PESO_BRUTO) PESO_BRUTO,",
        "       COUNT(COUNT(DISTINCT X.SEQUENCIAL_PEDIDO)) OVER () QUANTIDADE_PEDIDO,",
        "       SUM(SUM(X.PESO_BRUTO)) OVER () PESO_BRUTO_TOTAL, SUM(MAX(X.VALOR_FRETE)) OVER () VALOR_FRETE_TOTAL",
        "  FROM (SELECT R.SEQUENCIAL_TRANSPORTADORA, P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, C.RAZAO_SOCIAL CLIENTE,",
        "               C.CIDADE, C.UF, P.VALOR_FRETE,",
        std::string("               L.PESO + CASE WHEN PR.TIPO_CLASSIFICACAO = 'CCO' THEN 0 WHEN NVL(LE.TARA_TOTAL, 0) <> 0 "
                    "THEN LE.TARA_TOTAL ELSE NVL(PR.EMBALAGEM_INDIVIDUAL, 0) * NVL(PR.QUANTIDADE_EMBALAGEM, 0) + "
                    "NVL(EMB.PESO, 0) + NVL(PR.TARA_PRODUCAO, 0) END PESO_BRUTO"),
        "          FROM KALDO_VEN.PEDIDO P JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
        "          JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "          JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "          JOIN KALDO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO",
        "          JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "          LEFT JOIN KALDO_VEN.EMBALAGEM EMB ON EMB.ID_EMBALAGEM = PR.ID_EMBALAGEM",
        "          LEFT JOIN KALDO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA",
        "         WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        "           AND P.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)",
        "        UNION ALL",
        "        SELECT R.SEQUENCIAL_TRANSPORTADORA, P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, C.RAZAO_SOCIAL, C.CIDADE, C.UF,",
        std::string("               P.VALOR_FRETE, NVL(I.QUANTIDADE_PESO, 0) + (") + tara + ") * NVL(I.QUANTIDADE_FATURAR, 0)",
        "          FROM KALDO_VEN.PEDIDO P JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
        "          JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "          JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "          JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "          LEFT JOIN KALDO_VEN.EMBALAGEM EMB ON EMB.ID_EMBALAGEM = PR.ID_EMBALAGEM",
        "         WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        "           AND P.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)",
        "           AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO_LOTE L2",
        "                            WHERE L2.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO)) X",
        " GROUP BY X.SEQUENCIAL_TRANSPORTADORA, X.SEQUENCIAL_PEDIDO, X.NUMERO_PEDIDO, X.CLIENTE, X.CIDADE, X.UF"};
    // Stays open after Edit1Exit, because the transport note later reads the carrier's name and
    // permission from it.
    Q_Transportadora = create<data::Query>("Q_Transportadora");
    Q_Transportadora->sql = {"SELECT T.RAZAO_SOCIAL, T.ACEITA_OBS_SUBCONTRATO FROM KALDO_VEN.TRANSPORTADORA T",
                             " WHERE T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA"};

    NumEdit1->onExit = [this] { NumEdit1Exit(); };
    NumEdit2->onExit = [this] { NumEdit2Exit(); };
    NumEdit3->onExit = [this] { NaturezaExit(NumEdit3, lblNatureza); };
    NumEdit9->onExit = [this] { NaturezaExit(NumEdit9, lblNaturezaAutomatica); };
    Edit1->onExit = [this] { Edit1Exit(); };
    b_Remetente->onClick = [this] { b_RemetenteClick(); };
    b_Preco->onClick = [this] { b_PrecoClick(); };
    b_Natureza->onClick = [this] { b_NaturezaClick(NumEdit3, lblNatureza); };
    b_NaturezaAutomatica->onClick = [this] { b_NaturezaClick(NumEdit9, lblNaturezaAutomatica); };
    b_Transportadora->onClick = [this] { b_TransportadoraClick(); };
    b_ObservacaoPadrao->onClick = [this] { b_ObservacaoPadraoClick(); };
    b_ObservacaoTransporte->onClick = [this] { b_ObservacaoTransporteClick(); };
    B_GerarFrete->onClick = [this] { B_GerarFreteClick(); };
    // Returns a key handler bound to one button. The button is captured by value, since the
    // parameter is gone by the time a key is pressed.
    auto f3 = [](ui::Button* b) {
        return [b](int& k, ui::ShiftState) {
            if (k == ui::key::F3) b->click();
        };
    };
    NumEdit1->onKeyDown = f3(b_Remetente);
    NumEdit2->onKeyDown = f3(b_Preco);
    NumEdit3->onKeyDown = f3(b_Natureza);
    NumEdit9->onKeyDown = f3(b_NaturezaAutomatica);
    Edit1->onKeyDown = f3(b_Transportadora);
    Memo1->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::F8) b_ObservacaoPadraoClick();
    };
    onShow = [this] { FormShow(); };
    created();
}

double TF_GerarFrete::Empresa() const { return Origem.empresa; }

// Loads the fields in the mode the company uses, then shows that mode's group and tries to fill in
// the sender. Both modes end up filling the same weight and quantity fields, so the generation can
// read them without knowing where they came from.
void TF_GerarFrete::FormShow() {
    automatico = data::valueAsInteger(valor({"SELECT t.calcula_frete_automatico FROM KALDO_VEN.parametros t",
                                             " WHERE t.codigo_empresa = :codigo_empresa"},
                                            {{"codigo_empresa", Value(Empresa())}})) != 0;
    cxRadioGroup1->setItemIndex(0);
    double peso = 0, quantidade = 0;
    // Adds one invoice to the running weight and quantity, both captured by reference. An invoice
    // in situation C or R matches no row, so its sums are null.
    auto pesoNota = [&](double nota) {
        auto q = abre({"SELECT SUM(I.PESO) PESO_NOTA, SUM(I.QUANTIDADE) QTDE_ITENS FROM KALDO_MAT.NOTA_SAIDA N,",
                       " KALDO_VEN.ITEM_SAIDA_PRODUTO I WHERE I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA",
                       " AND N.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND N.SITUACAO not in ('C','R')"},
                      {{"SEQUENCIAL_NOTA_SAIDA", Value(nota)}});
        peso += q->fieldByName("PESO_NOTA").asFloat();
        quantidade += q->fieldByName("QTDE_ITENS").asFloat();
    };
    if (automatico) {
        // Key 0 is emptied first, or orders from an earlier use would enter the totals.
        U_KALDO::LimpaClausulaIn(0);
        for (const auto& n : Origem.notas) {
            // The helper always adds both sums, so the weight is put back and only the quantity is
            // kept: invoices with 10 and 15 items leave a quantity of 25 and a weight of 0.
            double antes = peso;
            pesoNota(n.sequencialNotaSaida);
            peso = antes;   // the automatic weight comes from the orders
            // Several invoices may belong to the same order. The query tests membership with IN,
            // so a repeated number does not count the order twice.
            U_KALDO::InsereClausulaIn(0, Value(n.sequencialPedido));
        }
        NumEdit7->setValue(quantidade);
        Q_FretePedidoAutomatico->close();
        Q_FretePedidoAutomatico->paramByName("SEQUENCIAL_ROMANEIO").setValue(Value(Origem.romaneio));
        Q_FretePedidoAutomatico->open();
        // The totals are window sums repeated on each row, so the first row is enough. With no
        // row, the weight, value and carrier fields are left as they were.
        if (!Q_FretePedidoAutomatico->isEmpty()) {
            NumEdit4->setValue(Q_FretePedidoAutomatico->fieldByName("PESO_BRUTO_TOTAL").asFloat());
            NumEdit5->setValue(Q_FretePedidoAutomatico->fieldByName("PESO_BRUTO_TOTAL").asFloat());
            NumEdit6->setValue(Q_FretePedidoAutomatico->fieldByName("VALOR_FRETE_TOTAL").asFloat());
            Edit1->setText(Q_FretePedidoAutomatico->fieldByName("SEQUENCIAL_TRANSPORTADORA").asString());
            // Run by hand to describe the carrier just written and to open Q_Transportadora, which
            // the transport note needs.
            Edit1Exit();
        }
    } else {
        for (const auto& n : Origem.notas) pesoNota(n.sequencialNotaSaida);
        NumEdit4->setValue(peso);
        NumEdit5->setValue(peso);
        NumEdit7->setValue(quantidade);
    }
    gbAutomatico->setVisible(automatico);
    gbManual->setVisible(!automatico);
    // Takes the height of the hidden group off the full 536: a hidden group of 120 gives 416.
    // Starting from the constant keeps the window from shrinking further each time it is shown.
    setHeight(536 - (automatico ? gbManual->height() : gbAutomatico->height()));
    // "E" selects "Pago" and any other value "A Pagar"; the user can still change it.
    AdrockRadioGroup1->setItemIndex(Origem.frete == "E" ? 0 : 1);
    // The sender is the entity whose CPF/CNPJ equals the company's own registration.
    Value remetente = valor({"select t.id_entidade from KALDO_VEN.entidade t, KALDO_FIS.empresa e",
                             " where t.cpf_cnpj = e.cgc and e.codigo_empresa = :codigo_empresa"},
                            {{"codigo_empresa", Value(Empresa())}});
    bool achou = !remetente.isNull();
    if (achou) {
        NumEdit1->setValue(data::valueAsFloat(remetente));
        NumEdit1Exit();
    }
    // A sender found through the company is fixed, field and search alike; the user chooses one
    // only when none was found.
    NumEdit1->setEnabled(!achou);
    NumEdit1->setColor(achou ? ui::clBtnFace : ui::clWindow);
    b_Remetente->setEnabled(!achou);
}

// Zero counts as no sender and empties both labels. The name comes from the entity, but the state
// comes from the postal code of the client tied to that entity, so an entity without a client has
// a name and no state.
void TF_GerarFrete::NumEdit1Exit() {
    Value id(NumEdit1->valueOr());
    if (NumEdit1->valueOr() == 0) {
        lblNomeRemetente->setCaption("");
        lblUFRemetente->setCaption("");
        return;
    }
    lblNomeRemetente->setCaption(
        data::valueAsString(valor({"SELECT NOME FROM KALDO_VEN.ENTIDADE WHERE ID_ENTIDADE = :id"}, {{"id", id}})));
    lblUFRemetente->setCaption(data::valueAsString(
        valor({"SELECT CI.UF FROM KALDO_FIN.CLIENTE CL, KALDO_FIN.CEP, KALDO_FIN.CIDADE CI",
               " WHERE CL.CEP = CEP.CEP AND CEP.CODIGO_CIDADE = CI.ID_CIDADE AND CL.ID_ENTIDADE = :id"},
              {{"id", id}})));
}

// Loads the description, type and rate of a price. Zero is allowed and resets all three.
void TF_GerarFrete::NumEdit2Exit() {
    if (NumEdit2->valueOr() == 0) {
        lblPreco->setCaption("");
        lblTipoFrete->setCaption("");
        NumEdit6->setValue(0.0);
        return;
    }
    auto p = abre({"SELECT COMPLEMENTO_CIDADE, TIPO_FRETE, VALOR_FRETE FROM KALDO_PEC.PRECO_FRETE",
                   " WHERE ID_PRECO_FRETE = :id AND CODIGO_EMPRESA = :e"},
                  {{"id", Value(NumEdit2->valueOr())}, {"e", Value(Empresa())}});
    // A price is refused when it does not exist, belongs to another company or has a blank
    // description. Abort then leaves the method before the labels and the rate are touched, and
    // also ends a search that called this exit.
    if (p->isEmpty() || rtl::trim(p->fieldByName("COMPLEMENTO_CIDADE").asString()).empty()) {
        ui::messageDlg("Código preço frete inválido!", MsgType::Error, ui::Buttons_OK);
        NumEdit2->setFocus();
        throw rtl::Abort();
    }
    lblPreco->setCaption(p->fieldByName("COMPLEMENTO_CIDADE").asString());
    lblTipoFrete->setCaption(frete::tipoFrete(int(p->fieldByName("TIPO_FRETE").asInteger())));
    // The rate is written again on each exit with a valid price, over whatever was typed in that
    // field.
    NumEdit6->setValue(p->fieldByName("VALOR_FRETE").asFloat());
}

// Serves the field of either mode. It only describes the code: an unknown nature brings no message
// and does not hold the focus.
void TF_GerarFrete::NaturezaExit(ui::NumberEdit* campo, ui::Label* rotulo) {
    rotulo->setCaption(campo->valueOr() == 0
                           ? ""
                           : data::valueAsString(valor({"SELECT DESCRICAO FROM KALDO_PEC.NATUREZA_CARGA",
                                                        " WHERE ID_NATUREZA_CARGA = :n"},
                                                       {{"n", Value(campo->valueOr())}})));
}

// An empty code or "0" means no carrier and closes the query, which the transport note takes as
// having no permission.
void TF_GerarFrete::Edit1Exit() {
    std::string t = rtl::trim(Edit1->text());
    if (t.empty() || t == "0") {
        lblTransportadora->setCaption("");
        Q_Transportadora->close();
        return;
    }
    Q_Transportadora->close();
    // Text that is not a number is looked up as -1 instead of raising an error: "12A" searches for
    // carrier -1.
    Q_Transportadora->paramByName("SEQUENCIAL_TRANSPORTADORA").setValue(Value(rtl::strToFloatDef(t, -1)));
    Q_Transportadora->open();
    if (!Q_Transportadora->isEmpty()) lblTransportadora->setCaption(Q_Transportadora->fieldByName("RAZAO_SOCIAL").asString());
}

// DISTINCT is needed because an entity with several relationship kinds open to the user would
// otherwise appear once for each.
void TF_GerarFrete::b_RemetenteClick() {
    // The user's entity kinds, bound rather than spliced into the text.
    TF_PesquisaGlobal2 pesquisa(this);
    pesquisa.Valores = {{"USUARIO", Value(U_KALDO::UsuarioAtual())}};
    Value v = pesquisa.Open(
        "select distinct e.Id_Entidade Entidade, e.nome \"Razão Social\", e.fantasia \"Fantasia\", e.cpf_cnpj \"CPF / CNPJ\""
        " from KALDO_VEN.entidade e, KALDO_VEN.relacionamento_entidade re where e.id_entidade = re.id_entidade"
        " and re.id_tipo_entidade in (select i.id_tipo_entidade from KALDO_VEN.item_setup_entidade i,"
        " KALDO_VEN.setup_entidade s where i.id_setup_entidade = s.id_setup_entidade and s.username = :USUARIO)"
        " order by \"Razão Social\"",
        1, 2, 1, pgWordSearch);
    if (v.isNull()) return;
    NumEdit1->setValue(data::valueAsFloat(v));
    NumEdit1Exit();
}

// Offers the prices of the current company only, the same condition that NumEdit2Exit puts on a
// typed code.
void TF_GerarFrete::b_PrecoClick() {
    TF_PesquisaGlobal2 pesquisa(this);
    pesquisa.Valores = {{"EMPRESA", Value(Empresa())}};
    Value v = pesquisa.Open(
        "SELECT ID_PRECO_FRETE \"Código\", COMPLEMENTO_CIDADE \"Descrição\","
        " DECODE(TIPO_FRETE,1,'CARNE',2,'FARINHA',3,'SEBO')\"Tipo Frete\" FROM KALDO_PEC.PRECO_FRETE"
        " WHERE CODIGO_EMPRESA = :EMPRESA ORDER BY COMPLEMENTO_CIDADE, TIPO_FRETE",
        1, 2, 1, pgWordSearch);
    if (v.isNull()) return;
    NumEdit2->setValue(data::valueAsFloat(v));
    NumEdit2Exit();
}

void TF_GerarFrete::b_NaturezaClick(ui::NumberEdit* campo, ui::Label* rotulo) {
    TF_PesquisaGlobal2 pesquisa(this);
    Value v = pesquisa.Open("select N.Id_Natureza_Carga \"Código\", N.Descricao \"Descrição\""
                                      " from KALDO_PEC.Natureza_Carga N where N.Situacao <> 'I' order by \"Código\"",
                                      1, 2, 1, pgWordSearch);
    if (v.isNull()) return;
    campo->setValue(data::valueAsFloat(v));
    NaturezaExit(campo, rotulo);
}

// Lists only carriers that accept the subcontracting note. A typed code is not limited in this
// way, so the note's button checks the permission itself. ResultField 2 returns the code, which is
// the second column.
void TF_GerarFrete::b_TransportadoraClick() {
    TF_PesquisaGlobal pesquisa(this);
    pesquisa.Query->sql = {"SELECT Razao_Social \"Razão Social\", Sequencial_Transportadora \"Código\"",
                                    " FROM KALDO_VEN.Transportadora WHERE razao_social like :wordsearch",
                                    " AND ACEITA_OBS_SUBCONTRATO = 1"};
    pesquisa.ResultField = 2;
    pesquisa.WordSearch = true;
    Value v = pesquisa.Open();
    if (v.isNull()) return;
    Edit1->setText(data::valueAsString(v));
    Edit1Exit();
}

// Replaces the whole text of the memo, unlike the transport note, which is added at the end. To
// have both, insert the standard note first.
void TF_GerarFrete::b_ObservacaoPadraoClick() {
    Value obs = valor({"select observacao_ctrc from KALDO_VEN.parametros where codigo_empresa = :codigo_empresa"},
                      {{"codigo_empresa", Value(Empresa())}});
    if (data::valueAsString(obs).empty()) {
        ui::messageDlg("Observação não cadastrada", MsgType::Error, ui::Buttons_OK);
        return;
    }
    Memo1->setText(data::valueAsString(obs));
}

void TF_GerarFrete::b_ObservacaoTransporteClick() {
    std::string t = rtl::trim(Edit1->text());
    if (t.empty() || t == "0") {
        ui::messageDlg("Informe a Transportadora!", MsgType::Warning, ui::Buttons_OK);
        Edit1->setFocus();
        return;
    }
    // The order of the tests matters: the field is read only once the query is known to be open
    // and to have a row.
    if (!Q_Transportadora->active() || Q_Transportadora->isEmpty() ||
        Q_Transportadora->fieldByName("ACEITA_OBS_SUBCONTRATO").asInteger() == 0) {
        ui::messageDlg("Observação não permitida para esta Transportadora! ", MsgType::Information, ui::Buttons_OK);
        Edit1->setFocus();
        return;
    }
    auto r = abre({"SELECT marca_veiculo, placa_veiculo, uf_placa FROM KALDO_VEN.romaneio WHERE sequencial_romaneio = :r"},
                  {{"r", Value(Origem.romaneio)}});
    // Without a shipment row the vehicle details become empty strings, so the sentence is still
    // written, with blanks in their place.
    auto c = [&](const char* n) { return r->isEmpty() ? std::string() : r->fieldByName(n).asString(); };
    Memo1->setText(Memo1->text() + "TRANSPORTE SUBCONTRATADO COM " + Q_Transportadora->fieldByName("RAZAO_SOCIAL").asString() +
                   ", PROPRIETARIA DO VEICULO MARCA " + c("MARCA_VEICULO") + ", PLACA " + c("PLACA_VEICULO") + ", UF " +
                   c("UF_PLACA"));
}

// Sends the invoices and the fields to the procedure, shows the resulting bills and closes. An
// error on the way leaves the window open with its data, since the list and the close come after
// the call.
void TF_GerarFrete::B_GerarFreteClick() {
    // The invoices go under key 1, apart from the orders that FormShow puts under key 0. The key
    // is emptied first so that a second attempt does not carry over the earlier numbers.
    U_KALDO::LimpaClausulaIn(1);
    for (const auto& n : Origem.notas) U_KALDO::InsereClausulaIn(1, Value(n.sequencialNotaSaida));
    double transportadora = rtl::strToFloat(rtl::trim(Edit1->text()));   // an empty or non-numeric code stops here
    // The block commits by itself right after the procedure, so the bills are already stored when
    // the list opens. If the procedure raises an error, the COMMIT is not reached.
    U_KALDO::detail::executa(
        {"BEGIN KALDO_PEC.pkg_frete_ctrc.gerar_frete(:sequencial_romaneio, :id_entidade_remetente, :id_preco_frete,",
         " :id_natureza_carga, :quem_paga, :observacao, :sequencial_transportadora, :considerar_peso, :valor_frete,",
         " :peso_nota, :tipo_frete); COMMIT; end;"},
        {{"sequencial_romaneio", Value(Origem.romaneio)},
         {"id_entidade_remetente", Value(NumEdit1->valueOr())},
         {"id_preco_frete", Value(NumEdit2->valueOr())},
         {"id_natureza_carga", Value(automatico ? NumEdit9->valueOr() : NumEdit3->valueOr())},
         {"quem_paga", Value(double(AdrockRadioGroup1->itemIndex()))},
         {"observacao", Value(Memo1->text())},
         {"sequencial_transportadora", Value(transportadora)},
         {"considerar_peso", Value(NumEdit5->valueOr())},
         {"valor_frete", Value(NumEdit6->valueOr())},
         {"peso_nota", Value(NumEdit4->valueOr())},
         {"tipo_frete", Value(double(automatico ? cxRadioGroup1->itemIndex() + 1 : 1))}});
    {
        // The inner block ends the life of the list's holder before this window closes.
        ui::Released<TF_Fretes_CTRC> lista(new TF_Fretes_CTRC(ui::application()));
        lista->showModal();
    }
    close();
}
