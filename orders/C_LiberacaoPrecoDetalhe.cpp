#include "orders/C_LiberacaoPrecoDetalhe.h"

namespace {

template <class T> T* ligado(ui::Component* dono, const char* nome, ui::Control* pai, data::DataSource* ds, const char* campo,
                             int largura = 0) {
    auto* c = dono->create<T>(nome, pai);
    c->setDataSource(ds);
    c->setDataField(campo);
    if (largura > 0) c->setWidth(largura);
    return c;
}

} // namespace

TCF_LiberacaoPrecoDetalhe::TCF_LiberacaoPrecoDetalhe(ui::Component* owner, data::DataSource* ds) : TF_DetailGrid5(owner) {
    setCaption("Detalhes da Liberação de Preço");
    setName("F_LiberacaoPrecoDetalhe");
    Panel1 = create<ui::Panel>("Panel1", this);
    Panel1->setAlign(ui::Align::Top);
    Panel2 = create<ui::Panel>("Panel2", this);
    Panel2->setAlign(ui::Align::Top);
    Panel3 = create<ui::Panel>("Panel3", this);
    Panel3->setAlign(ui::Align::Client);

    // One line per key: caption, code, lookup button and the name looked up.
    auto linha = [this, ds](const char* nome, const char* rotulo, ui::DbEdit*& edit, const char* nomeEdit, const char* campo,
                            ui::Button*& botao, const char* nomeBotao, const char* dica, ui::DbLabel*& texto,
                            const char* nomeTexto, const char* campoTexto) {
        auto* p = create<ui::Panel>(nome, Panel1);
        create<ui::Label>(std::string("lbl") + nomeEdit, p, rotulo)->setWidth(130);
        edit = ligado<ui::DbEdit>(this, nomeEdit, p, ds, campo, 90);
        botao = create<ui::Button>(nomeBotao, p, "...");
        botao->setKind(ui::ButtonKind::Speed);
        botao->setHint(dica);
        botao->setShowHint(true);
        texto = ligado<ui::DbLabel>(this, nomeTexto, p, ds, campoTexto, 260);
    };
    linha("pnlRepresentante", "Representante", DBEdit3, "DBEdit3", "CODIGO_ENTIDADE_REPRESENTANTE", SpeedButton2,
          "SpeedButton2", "Pesquisa Representantes", DBText3, "DBText3", "Representante");
    linha("pnlCliente", "Cliente", DBEdit1, "DBEdit1", "CODIGO_ENTIDADE_CLIENTE", SpeedButton8, "SpeedButton8",
          "Pesquisa Clientes", DBText1, "DBText1", "Cliente");
    ckhLiberarRede = ligado<ui::DbCheckBox>(this, "ckhLiberarRede", Panel1, ds, "REDE");
    ckhLiberarRede->setCaption("Liberar Rede");
    linha("pnlTabela", "Tabela de Preço", DBEdit5, "DBEdit5", "Número Tabela", SpeedButton3, "SpeedButton3",
          "Pesquisa Tabela de Preços", DBText5, "DBText5", "Tabela Preço");
    linha("pnlCondicao", "Condição", DBEdit6, "DBEdit6", "CODIGO_CONDICAO_PAGAMENTO", SpeedButton4, "SpeedButton4",
          "Pesquisa Condições de Pagamento", DBText6, "DBText6", "Condição Pagamento");
    linha("pnlProduto", "Produto", DBEdit2, "DBEdit2", "CODIGO_PRODUTO", SpeedButton1, "SpeedButton1", "Pesquisa Produtos",
          DBText2, "DBText2", "Produto");
    auto* data = create<ui::Panel>("pnlData", Panel1);
    create<ui::Label>("lblData", data, "Data")->setWidth(130);
    AdrockDBDateTimeEdit1 = ligado<ui::DbDateEdit>(this, "AdrockDBDateTimeEdit1", data, ds, "Data", 110);

    gbAcordoComercial = create<ui::GroupBox>("gbAcordoComercial", Panel1, "Acordo Comercial");
    create<ui::Label>("lblDescontoFixoTitulo", gbAcordoComercial, "Desconto Fixo");
    lblDescontoFixo = create<ui::Label>("lblDescontoFixo", gbAcordoComercial);
    create<ui::Label>("lblValorTabelaTitulo", gbAcordoComercial, "Valor Tabela");
    lblValorTabela = create<ui::Label>("lblValorTabela", gbAcordoComercial);
    chkDescontoAcrescido = create<ui::CheckBox>("chkDescontoAcrescido", gbAcordoComercial, "Desconto Acrescido");
    chkDescontoAcrescido->setReadOnly(true);
    gbAcordoComercial->setVisible(false);

    create<ui::Label>("lblQuantidadePrevista", Panel2, "Quantidade Prevista")->setWidth(130);
    DBEdit9 = ligado<ui::DbEdit>(this, "DBEdit9", Panel2, ds, "PESO_MINIMO_LIBERACAO", 110);

    auto* precos = create<ui::Panel>("pnlPrecos", Panel3);
    create<ui::Label>("lblPrecoAnterior", precos, "Preço Anterior")->setWidth(130);
    DBText4 = ligado<ui::DbLabel>(this, "DBText4", precos, ds, "Preço Anterior", 110);
    create<ui::Label>("lblPrecoLiberado", precos, "Preço Liberado");
    DBEdit4 = ligado<ui::DbEdit>(this, "DBEdit4", precos, ds, "Preço Liberado", 110);
    DBChk_VendaLiberada = ligado<ui::DbCheckBox>(this, "DBChk_VendaLiberada", precos, ds, "VENDA_LIBERADA");
    DBChk_VendaLiberada->setCaption("Forçar Venda Liberada");
    DBChk_VendaLiberada->setHint(
        "A venda para o produto ficará liberada, independentemente de estar bloqueada na tabela de preços");
    DBChk_VendaLiberada->setShowHint(true);
    auto* custo = create<ui::Panel>("pnlCusto", Panel3);
    create<ui::Label>("lblPrecoCustoAnterior", custo, "Preço Custo Anterior")->setWidth(130);
    DBText8 = ligado<ui::DbLabel>(this, "DBText8", custo, ds, "PRECO_CUSTO_ANTERIOR", 110);
    create<ui::Label>("lblPrecoCustoLiberado", custo, "Preço Custo Liberado");
    DBEdit8 = ligado<ui::DbEdit>(this, "DBEdit8", custo, ds, "PRECO_CUSTO_LIBERADO", 110);
    cxDBCheckBox1 = ligado<ui::DbCheckBox>(this, "cxDBCheckBox1", custo, ds, "ALTERA_PRECO_CUSTO");
    cxDBCheckBox1->setCaption("Altera Preço Custo");
    auto* comissao = create<ui::Panel>("pnlComissao", Panel3);
    create<ui::Label>("lblComissao", comissao, "Comissão")->setWidth(130);
    DBEdit7 = ligado<ui::DbEdit>(this, "DBEdit7", comissao, ds, "COMISSAO", 110);
    AdrockDBCheckBox1 = ligado<ui::DbCheckBox>(this, "AdrockDBCheckBox1", comissao, ds, "ALTERA_COMISSAO");
    AdrockDBCheckBox1->setCaption("Altera Comissão");
    auto* usuario = create<ui::Panel>("pnlUsuario", Panel3);
    create<ui::Label>("lblUsuarioLiberacao", usuario, "Usuário Liberação")->setWidth(130);
    DBText7 = ligado<ui::DbLabel>(this, "DBText7", usuario, ds, "Usuário Liberação", 200);

    qryAcordoComercial = create<data::Query>("qryAcordoComercial");
    FirstTabField = DBEdit3;
}
