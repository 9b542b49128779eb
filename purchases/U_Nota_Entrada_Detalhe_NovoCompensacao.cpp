// The receivables a purchase invoice offsets (the " Título a Receber Compensados " page of
// the financial tab), and the header helpers the show and the unlock rules run: the access
// key, the transport modality, the issuer layout and the account's cost object.
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "payables/ContaContabil.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/CamposJanela.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;

namespace {

using purchases::editando;

// Null and 0 come out the same, so a caller that must tell them apart has to test isNull itself,
// as ConfiguraCompensacao does for DEVOLUCAO.
long long inteiro(const Value& v) { return v.isNull() ? 0 : data::valueAsInteger(v); }

} // namespace

// Only builds the query and the pages; the query stays closed and the pages hidden until
// ConfiguraCompensacao decides. TabSheetFinanceiro must already exist.
void TF_Nota_Entrada_Detalhe_Novo::criaCompensacao() {
    // net value of the receivable's settlements by compensation
    Q_Titulo_Compensacao = nota_entrada::consulta(
        *this, "Q_Titulo_Compensacao",
        {"/*PRG# 1754*/ SELECT DISTINCT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO,",
         "       T.VALOR, T.MORA_DIARIA, T.MULTA, I.CIFRA,",
         "       KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, NULL) VALOR_ABERTO,",
         "       NVL((SELECT SUM(R.VALOR_LIQUIDO) FROM KALDO_FIN.RECEBIMENTO_TITULO R",
         "              JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = R.CODIGO_TIPO_BAIXA AND TB.TIPO = 'C'",
         "             WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER), 0) VALOR_COMPENSADO",
         "  FROM KALDO_MAT.NOTA_ENTRADA_COMPENSACAO NC",
         "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = NC.SEQUENCIAL_TITULO_RECEBER",
         "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE",
         " WHERE NC.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
         " ORDER BY T.DATA_VENCIMENTO"});
    // Set in afterOpen so that the formats are applied again at each reopening. Every name listed
    // must remain a column or alias of the SELECT above.
    Q_Titulo_Compensacao->afterOpen = [](data::Dataset& d) {
        for (const char* c : {"VALOR", "VALOR_ABERTO", "MULTA", "MORA_DIARIA", "VALOR_COMPENSADO"})
            d.fieldByName(c).setDisplayFormat(",0.00");
    };
    DS_Titulo_Compensacao = nota_entrada::fonte(*this, "DS_Titulo_Compensacao", Q_Titulo_Compensacao);

    pgcTitulos = create<ui::PageControl>("pgcTitulos", TabSheetFinanceiro);
    pgcTitulos->setAlign(ui::Align::Client);
    pgcTitulos->setVisible(false);
    tbsTituloPagar = create<ui::TabSheet>("tbsTituloPagar", pgcTitulos, " Títulos a Pagar ");
    tbsTituloReceber = create<ui::TabSheet>("tbsTituloReceber", pgcTitulos, " Título a Receber Compensados ");
    tbsTituloReceber->setTabVisible(false);
    grd_TituloReceber = create<ui::Grid>("grd_TituloReceber", tbsTituloReceber);
    grd_TituloReceber->setAlign(ui::Align::Client);
    grd_TituloReceber->setDataSource(DS_Titulo_Compensacao);
    ui::GridView* v = grd_TituloReceber->view();
    v->readOnly = true;
    // The element type is deduced from the first entry, the only one that spells out std::pair, so
    // whichever entry comes first must keep it.
    for (auto [campo, titulo] :
         {std::pair{"DATA_VENCIMENTO", "Vencimento"}, {"NUMERO_TITULO", "Título"}, {"DATA_EMISSAO", "Emissão"},
          {"CIFRA", "Moeda"}, {"MORA_DIARIA", "Mora Diária"}, {"MULTA", "Multa"}, {"VALOR", "Valor"},
          {"VALOR_ABERTO", "Valor Aberto"}, {"VALOR_COMPENSADO", "Valor Compensado"}})
        v->addColumn(campo, titulo);
    pgcTitulos->setActivePage(tbsTituloPagar);
}

// Closing first makes the new key take effect, because the rows already fetched belong to the key
// bound before.
void TF_Nota_Entrada_Detalhe_Novo::ReabreTituloCompensacao() {
    Q_Titulo_Compensacao->close();
    Q_Titulo_Compensacao->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
    Q_Titulo_Compensacao->open();
}

void TF_Nota_Entrada_Detalhe_Novo::ConfiguraCompensacao() {
    // The order of the tests matters: the parameter is read only from an open, non-empty dataset.
    // DEVOLUCAO must be present and 0; a null would also read as 0 through inteiro, hence the
    // separate test. With the parameter at 1, DEVOLUCAO 0 shows the pages, while 1 or null hides
    // them.
    bool compensa = Q_Parametros->active() && !Q_Parametros->isEmpty() &&
                    inteiro(Q_Parametros->fieldByName("UTILIZA_COMPENSACAO_FINANCEIRA").value()) == 1 &&
                    !campo("DEVOLUCAO").isNull() && inteiro(campo("DEVOLUCAO")) == 0;
    tbsTituloReceber->setTabVisible(compensa);
    pgcTitulos->setVisible(compensa);
    if (compensa) {
        ReabreTituloCompensacao();
        // GrTitulo is a single control moved between two parents. Inside the pages its caption is
        // blanked, as the tab already carries the title.
        GrTitulo->setParent(tbsTituloPagar);
        GrTitulo->setCaption("");
    } else {
        Q_Titulo_Compensacao->close();
        // Has to leave the page control, which is now hidden and would hide the payables with it;
        // outside the tab it needs its own caption back.
        GrTitulo->setParent(TabSheetFinanceiro);
        GrTitulo->setCaption(" Títulos a Pagar ");
    }
}

// The key can be typed only when IMPRIME_NOTA is 0 or null and the document model has ELETRONICO
// 1. A null ELETRONICO counts as 0 and disables the edit.
void TF_Nota_Entrada_Detalhe_Novo::ExibeChaveAcesso() {
    Value eletronico = U_KALDO::RetornaCampo("KALDO_FIS.MODELO_DOCUMENTO_EFD", "ELETRONICO", "ID_MODELO_DOCUMENTO_EFD",
                                             "", campo("ID_MODELO_DOCUMENTO_EFD"));
    purchases::habilitaCampo(DBEdit_ChaveAcessoNFe, inteiro(campo("IMPRIME_NOTA")) == 0 && inteiro(eletronico) == 1);
}

// The field DBEdit1 is bound to is what records the current layout, so its binding must be set
// before this call. CODIGO_FORNECEDOR in any letter case gives 0, anything else gives 1.
void TF_Nota_Entrada_Detalhe_Novo::ConfiguraCamposEmitente() {
    HabilitaFornecedorOuCliente(rtl::upper(DBEdit1->dataField()) == "CODIGO_FORNECEDOR" ? 0 : 1);
}

// Queries at each call, so the answer follows the category now on the invoice. No category, no row
// or a null flag all give false.
bool TF_Nota_Entrada_Detalhe_Novo::PermiteDigitacaoManual() const {
    Value v = U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT PERMITIR_DIGITACAO_MANUAL FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA",
                                      " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :c"},
                                     {{"c", campo("SEQUENCIAL_CATEGORIA_ENTRADA")}});
    return !v.isNull() && data::valueAsString(v) == "1";
}
