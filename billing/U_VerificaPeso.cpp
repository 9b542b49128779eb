/*
 * Compares the net weight of a weighing with the gross weight of its load lists and lets an
 * authorised user release the divergence. The figures come from queries and data sources of the
 * TF_Faturamento passed in, which is held by reference and must outlive this form. Q_Pesagem has
 * to be open and on its record before the form is shown, and closing the form closes it. A release
 * passes through password, permission and justification, in that order, and only a stored
 * justification ends this form with OK.
 */
#include "billing/U_VerificaPeso.h"

#include "billing/U_Faturamento.h"
#include "billing/U_PesagemJustificativaDivergenciaCarregamento.h"
#include "billing/U_Verifica_Senha.h"
#include "framework/routines/Consulta.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"

TF_VerificaPeso::TF_VerificaPeso(ui::Component* owner, TF_Faturamento& faturamento)
    : TF_Single_Form5(owner), f_(faturamento) {
    setCaption("Verificação de Pesos");
    btnLiberarDivergencia = create<ui::Button>("btnLiberarDivergencia", ToolBar1, "Liberar Divergência");
    gbDiferenca = create<ui::GroupBox>("gbDiferenca", this, "Diferença");
    gbDiferenca->setAlign(ui::Align::Top);
    create<ui::Label>("lblTituloDiferenca", gbDiferenca, "(Peso Líquido da Pesagem - Peso Bruto dos Romaneios)");
    lblDiferenca = create<ui::Label>("lblDiferenca", gbDiferenca);
    lblDiferenca->setFontStyle(ui::fsBold);
    struct Campo {
        const char* nome;
        const char* rotulo;
    };
    auto grupo = [this](const char* nome, const char* titulo, std::initializer_list<Campo> campos) {
        auto* g = create<ui::GroupBox>(nome, this, titulo);
        g->setAlign(ui::Align::Top);
        // Each field in these groups reads from the weighing's data source, so they all follow the
        // same record.
        for (const Campo& c : campos) campo(g, c.nome, c.rotulo, f_.DS_Pesagem);
        return g;
    };
    gbDiferencaLocalEmbarque = grupo("gbDiferencaLocalEmbarque", "Diferença",
                                     {{"DIFERENCA_PESO_CAIXARIA", "Caixaria"}, {"DIFERENCA_PESO_TENDAL", "Tendal"},
                                      {"DIFERENCA_PESO", "Total"}});
    gbPesagem = grupo("gbPesagem", "Pesagem",
                      {{"PESAGEM", "Pesagem"}, {"PESO_LIQUIDO_PESAGEM", "Peso Líquido"}, {"TARA_PESAGEM", "Tara"},
                       {"PESO_BRUTO_PESAGEM", "Peso Bruto"}});
    gbRomaneioFaturar = grupo("gbRomaneioFaturar", "Romaneio a Faturar",
                              {{"ROMANEIO", "Romaneio"}, {"PESO_LIQUIDO_ROMANEIO", "Peso Líquido"},
                               {"QTDE_CAIXAS_ROMANEIO", "Qtde. Caixas"}, {"PESO_BRUTO_ROMANEIO", "Peso Bruto"},
                               {"QUANTIDADE_GANCHO", "Qtde. Ganchos"}, {"QUANTIDADE_PALLET", "Qtde. Pallet"}});

    gbRomaneios = create<ui::GroupBox>("gbRomaneios", this, "Romaneios da Mesma Pesagem");
    gbRomaneios->setAlign(ui::Align::Client);
    grdRomaneios = create<ui::Grid>("grdRomaneios", gbRomaneios);
    grdRomaneios->setAlign(ui::Align::Client);
    // The grid shares this data source with the billing window, so reopening Q_PesoRomaneios there
    // changes what is listed here.
    grdRomaneios->setDataSource(f_.DS_PesoRomaneios);
    for (auto [campo, rotulo] : {std::pair{"QUANTIDADE_PESO", "Peso Líquido"}, {"PESO_TOTAL_GANCHO", "Peso Ganchos"},
                                 {"QUANTIDADE_EXPEDIDO", "Qtde. Caixas"}, {"PESO_TOTAL_PALLET", "Peso Pallet"},
                                 {"PESO_TOTAL_EXPEDIDO", "Peso Bruto"}, {"ROMANEIO", "Romaneios"}})
        grdRomaneios->addColumn(campo, rotulo);
    grdRomaneios->setReadOnly(true);

    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction&) { FormClose(); };
    btnLiberarDivergencia->onClick = [this] { btnLiberarDivergenciaClick(); };
}

ui::DbLabel* TF_VerificaPeso::campo(ui::Control* grupo, const char* nome, const char* rotulo, data::DataSource* ds) {
    // One name serves three purposes: "ROMANEIO" gives the components lblROMANEIO and dbROMANEIO
    // and is also the field shown. It must therefore be a real field name, and be used once in the
    // form.
    create<ui::Label>(std::string("lbl") + nome, grupo, rotulo);
    auto* l = create<ui::DbLabel>(std::string("db") + nome, grupo);
    l->setDataSource(ds);
    l->setDataField(nome);
    return l;
}

void TF_VerificaPeso::FormShow() {
    // Positive when the scale shows more than was dispatched: 10000 on the scale against 9950.5
    // gives 49.5. The value is kept in the member because btnLiberarDivergenciaClick hands it to
    // the justification form.
    diferenca = f_.Q_Pesagem->fieldByName("PESO_LIQUIDO_PESAGEM").asFloat() - f_.PesoTotalExpedido();
    lblDiferenca->setText(rtl::formatFloat("###,###,##0.000", diferenca));
    // A weighing with this mark at 1 shows the difference split by Caixaria, Tendal and Total;
    // otherwise the single calculated figure is shown.
    bool localEmbarque = f_.Q_Pesagem->fieldByName("PESAGEM_LOCAL_EMBARQUE").asInteger() == 1;
    gbDiferencaLocalEmbarque->setVisible(localEmbarque);
    gbDiferenca->setVisible(!localEmbarque);
    ui::GroupBox* escondido = localEmbarque ? gbDiferenca : gbDiferencaLocalEmbarque;
    // The form gives up the height of the group that is hidden, so 600 with a hidden group of 60
    // becomes 540.
    setHeight(height() - escondido->height());
}

void TF_VerificaPeso::FormClose() {
    // These queries belong to the billing window, so whoever needs them after this form has closed
    // must open them again.
    f_.Q_Pesagem->close();
    f_.Q_PesoRomaneios->close();
}

void TF_VerificaPeso::btnLiberarDivergenciaClick() {
    // Keeps a disabled button from releasing anything when the handler is called directly.
    if (!btnLiberarDivergencia->enabled()) return;
    std::string usuario;
    {
        // The password form lives only inside this block, so the user name is copied out before
        // the block ends. Without a successful login the release stops here.
        ui::Released<TF_Verifica_Senha> senha(new TF_Verifica_Senha(this));
        senha->showModal();
        if (!senha->Conectou) return;
        usuario = senha->Usuario->text();
    }
    // The right is checked for the person who just typed the password, who may not be the one
    // logged in. An unset permission counts as 0 and is refused.
    data::Value permite = U_KALDO::detail::valor(
        {"/*PRG# 4405*/ SELECT NVL(LIBERA_CARREGAMENTO_DIVERGENTE, 0) FROM KALDO_RH.FUNCIONARIO WHERE USERNAME = :USUARIO"},
        {{"USUARIO", data::Value(usuario)}});
    if (data::valueAsInteger(permite) != 1) {
        ui::messageDlg("Usuário sem permissão para Liberar Divergência de Peso!", ui::MsgType::Warning, ui::Buttons_OK);
        return;
    }
    // The id is used twice: to open the load list weights again, and as the key by which the
    // justification form updates the load lists.
    data::Value pesagem = f_.Q_Pesagem->fieldValue("ID_PESAGEM");
    f_.AbrePesoRomaneios(pesagem);

    ui::Released<TF_PesagemJustificativaDivergenciaCarregamento> j(
        new TF_PesagemJustificativaDivergenciaCarregamento(this));
    // Everything must be in dadosJustificativa before showModal, since the justification form
    // fills its labels from it on show. The band's minimo and maximo become the lower and upper
    // limit displayed there.
    auto b = f_.BandaPeso();
    auto& d = j->dadosJustificativa;
    d.codigoEmpresa = f_.Q_Romaneio->fieldByName("CODIGO_EMPRESA").asFloat();
    d.tipo = 'P';
    d.idPesagem = data::valueAsFloat(pesagem);
    d.pesagem1 = f_.Q_Pesagem->fieldByName("PESO_LIQUIDO_PESAGEM").asFloat();
    d.pesagem2 = f_.PesoTotalExpedido();
    d.diferenca = diferenca;
    d.limiteMenor = b.minimo;
    d.limiteMaior = b.maximo;
    d.romaneio = f_.RomaneiosDaPesagem();
    d.strMensagem = "\"Diferença de peso maior que o limite permitido\"";
    // This is the user who gave the password; the same name is stored with the release and used to
    // find the supervisors.
    d.usuario = usuario;
    // OK comes back only after the release was committed, and it then closes this form with OK as
    // well. Any other result leaves this form open, so the release can be tried again.
    if (j->showModal() == ui::Result_OK) setModalResult(ui::Result_OK);
}
