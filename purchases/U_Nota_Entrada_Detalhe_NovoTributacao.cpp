// The nature of operation of the invoice's tax lines: its lookup, its check against the
// issuer's state, and the reloading of the tax-line grid.
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/CamposJanela.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Novo.h"

using data::Value;
using U_KALDO::detail::abre;

// Only SpeedButton1 is created here. Panel8, Edit1, the grid, its query and data source, the tabs
// and the delete buttons must exist before this runs, because the handlers are hung straight on
// them.
void TF_Nota_Entrada_Detalhe_Novo::criaTributacao() {
    SpeedButton1 = create<ui::Button>("SpeedButton1", Panel8, "...");
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    Edit1->onExit = [this] { Edit1Exit(); };
    Edit1->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == ui::key::F3 && SpeedButton1->enabled()) SpeedButton1->click();
    };
    grd_Tributacao->view()->onCellClick = [this](int, ui::GridColumn*) { view_TributacaoCellClick(); };
    Q_Grid_Tributacao->beforePost = [this](data::Dataset& linha) { Q_Grid_TributacaoBeforePost(linha); };
    // the delete button by the current line: automatic lines stay while the items make them
    DS_Grid_Tributacao->onDataChange = [this](data::DataSource&, data::Field* campoAlterado) {
        // A non-null field means a value was edited inside the current line, which cannot change
        // what may be deleted. Only moves between lines and dataset changes go on.
        if (campoAlterado || !editavel()) return;
        data::Query& g = *Q_Grid_Tributacao;
        bool temLinha = g.active() && !g.isEmpty();
        if (TabSheetItens->tabVisible()) {
            // Only an ORIGEM of "A" marks an automatic line. An empty grid leaves temLinha false,
            // so with the items tab visible there is nothing to delete and both delete controls go
            // off.
            bool manual = temLinha && g.fieldByName("ORIGEM").asString() != "A";
            b_exclui_tributacao->setEnabled(manual);
            ExcluiBO->enabled = manual;
        } else if (temLinha) {
            b_exclui_tributacao->setEnabled(true);
            ExcluiBO->enabled = true;
        } else {
            b_adiciona_tributacao->setEnabled(true);
            b_exclui_tributacao->setEnabled(true);
            AdicionaBO->enabled = ExcluiBO->enabled = true;
        }
    };
    Q_Grid_Tributacao->afterOpen = [](data::Dataset& d) {
        for (const char* f : {"ALIQUOTA_ICMS_CORRESP", "ALIQUOTA"}) d.fieldByName(f).setDisplayFormat("#,###,###,##0.0000");
    };
}

// Four situations lock the invoice, and any other value, an empty one included, leaves it
// editable.
bool TF_Nota_Entrada_Detalhe_Novo::editavel() const {
    std::string sit = situacao();
    return sit != "F" && sit != "C" && sit != "R" && sit != "O";
}

// Offers the natures that suit the two states, then runs the same check as leaving the field. A
// company in SP with an issuer in RJ gets "FE", an issuer in "EX" gets "EI", and two equal states
// get "DE". Freight is not filtered.
void TF_Nota_Entrada_Detalhe_Novo::SpeedButton1Click() {
    if (Edit1->canFocus()) Edit1->setFocus();
    std::string tipos;
    if (data::valueAsInteger(campo("EH_FRETE")) == 1) tipos = "";
    else if (texto("UF_EMPRESA") != texto("UF_CLIENTE_FORNECEDOR"))
        tipos = texto("UF_CLIENTE_FORNECEDOR") == "EX" ? "EI" : "FE";
    else
        tipos = "DE";
    TF_PesquisaGlobal5 p(this);
    // The empty type must go in as null, since the query lifts its filter through ":tipo IS NULL".
    p.Valores = {{"tipo", tipos.empty() ? Value() : Value(tipos)}};
    Value v = p.Open("/*PRG #1754*/ SELECT NOME \"Descrição\", CODIGO_NATUREZA_OPERACAO \"Código\""
                     " FROM KALDO_MAT.NATUREZA_OPERACAO WHERE OPERACAO = 'E'"
                     " AND (:tipo IS NULL OR TIPO_NATUREZA = :tipo) ORDER BY NOME",
                     2, 1, 1, pgWordSearch, "");
    if (v.isNull()) return;
    Edit1->setText(data::valueAsString(v));
    // Called directly so that the picked code is checked and the grid reloaded at once. It may
    // throw Abort when the code is refused.
    Edit1Exit();
}

// Checks the typed code, shows its name in Label32 and reloads the tax lines. An empty code stops
// early, leaving the label and the grid as they were, while "0" only disables the generate button
// and still goes to the lookup.
void TF_Nota_Entrada_Detalhe_Novo::Edit1Exit() {
    std::string cfop = rtl::trim(Edit1->text());
    b_gera_tributacao->setEnabled(!cfop.empty() && cfop != "0");
    if (cfop.empty()) return;
    long long codigo = rtl::strToInt(cfop);   // a text that is no number fails here
    // Marks the divergence in browser_, then either returns the user to the field and throws
    // Abort, which ends Edit1Exit before the grid is reloaded, or returns false when Edit1 cannot
    // take the focus. It never returns true, so a return means a refusal without an abort.
    auto recusa = [this](const std::string& msg, bool trazAba) {
        ui::messageDlg(msg, ui::MsgType::Error, ui::Buttons_OK);
        browser_.encontrouDivergencia = true;
        if (!Edit1->canFocus()) return false;
        if (trazAba) PageControl1->setActivePage(TabSheetImpostos);
        Edit1->setFocus();
        throw rtl::Abort();
    };
    auto n = abre({"/*PRG #1754*/ SELECT TIPO_NATUREZA, NOME FROM KALDO_MAT.NATUREZA_OPERACAO",
                   " WHERE CODIGO_NATUREZA_OPERACAO = :codigo"},
                  {{"codigo", Value(codigo)}});
    if (n->isEmpty()) {
        recusa("CFOP inexistente !", false);
    } else {
        std::string tipo = n->fieldByName("TIPO_NATUREZA").asString();
        std::string ufEmpresa = texto("UF_EMPRESA"), ufEmitente = texto("UF_CLIENTE_FORNECEDOR");
        Value frete = campo("EH_FRETE");
        Value pais = U_KALDO::ConfigValue("CODIGO_PAIS_EMPRESA");
        bool paraguai = !pais.isNull() && data::valueAsInteger(pais) == 5860;
        // The state rules apply only when EH_FRETE is filled and zero and the configured country
        // is not 5860. A null EH_FRETE skips them.
        if (!frete.isNull() && data::valueAsInteger(frete) == 0 && !paraguai) {
            // After a refusal that did not abort, segue keeps a second message from appearing for
            // the same code. For example, company SP, issuer "EX" and type "FE" pass the first
            // test and fail the second, and the third does not apply to "EX".
            bool segue = true;
            if (ufEmpresa == ufEmitente && tipo != "DE")
                segue = recusa("Não pode utilizar esta CFOP, pois não é de Dentro do Estado!", false);
            if (segue && ufEmitente == "EX" && tipo != "EI")
                segue = recusa("Não pode utilizar esta CFOP, pois não é Exportação/Importação !", false);
            if (segue && ufEmpresa != ufEmitente && ufEmitente != "EX" && tipo != "FE")
                recusa("Não pode utilizar esta CFOP, pois não é Fora do Estado!", true);
        }
        // Q_Grid_TributacaoBeforePost later copies this caption into the line, so it has to match
        // the code in Edit1.
        Label32->setCaption(n->fieldByName("NOME").asString());
    }
    reabreGridTributacao();
}

// Loads the tax lines by invoice and freight flag. The code typed in Edit1 is not a parameter, so
// lines of other natures stay listed.
void TF_Nota_Entrada_Detalhe_Novo::reabreGridTributacao() {
    Q_Grid_Tributacao->close();
    Q_Grid_Tributacao->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(campo("SEQUENCIAL_NOTA_ENTRADA"));
    Q_Grid_Tributacao->paramByName("frete").setValue(campo("EH_FRETE"));
    Q_Grid_Tributacao->open();
    for (const char* f : {"BASE_CALCULO", "IMPOSTO_CREDITADO"})
        Q_Grid_Tributacao->fieldByName(f).setDisplayFormat("#,###,###,##0.00");
}

void TF_Nota_Entrada_Detalhe_Novo::view_TributacaoCellClick() {
    data::Query& g = *Q_Grid_Tributacao;
    if (!g.active() || g.isEmpty()) return;
    std::string natureza = g.fieldByName("CODIGO_NATUREZA_OPERACAO").asString();
    std::string atual = rtl::trim(Edit1->text());
    // An empty field counts as "0", so a line with nature 0 does not overwrite it. An equal code
    // needs no new lookup.
    if (natureza.empty() || natureza == (atual.empty() ? "0" : atual)) return;
    // The code and name are set without going through Edit1Exit, so a click neither repeats the
    // state check nor reopens the grid being clicked.
    Edit1->setText(natureza);
    Value nome = U_KALDO::detail::valor({"/*PRG #1754*/ SELECT NOME FROM KALDO_MAT.NATUREZA_OPERACAO",
                                         " WHERE CODIGO_NATUREZA_OPERACAO = :codigo"},
                                        {{"codigo", g.fieldByName("CODIGO_NATUREZA_OPERACAO").value()}});
    Label32->setCaption(nome.isNull() ? std::string() : data::valueAsString(nome));
}

// Completes a line just before it is saved. The nature comes from Edit1 and Label32, not from the
// line, so whatever they show at that moment replaces the line's own code and description, on
// edits as well as inserts.
void TF_Nota_Entrada_Detalhe_Novo::Q_Grid_TributacaoBeforePost(data::Dataset& linha) {
    std::string cfop = rtl::trim(Edit1->text());
    if (cfop.empty())
        linha.fieldByName("CODIGO_NATUREZA_OPERACAO").clear();
    else
        linha.fieldByName("CODIGO_NATUREZA_OPERACAO").setFloat(std::atof(cfop.c_str()));
    linha.fieldByName("DESCRICAO_NATUREZA_OPERACAO").setString(Label32->caption());
    static const char* const textos[] = {"Tributado", "Isentas", "Outras", "Diferença"};
    long long tipo = linha.fieldByName("CODIGO_TIPO_TRIBUTACAO").isNull()
                         ? 0
                         : linha.fieldByName("CODIGO_TIPO_TRIBUTACAO").asInteger();
    // Types 1 to 4 index the texts from zero, so 3 gives "Outras". A null type becomes 0 and, like
    // any other number outside the range, leaves TRIBUTACAO untouched.
    if (tipo >= 1 && tipo <= 4) linha.fieldByName("TRIBUTACAO").setString(textos[tipo - 1]);
    // The note is generated only for a new line that has none, so a text already entered is kept
    // and one cleared in a later edit is not filled again. An empty nature is passed as 0.
    if (linha.fieldByName("OBSERVACOES").isNull() && linha.state() == data::DatasetState::Insert)
        linha.fieldByName("OBSERVACOES")
            .setString(Observacao_Imposto(Value(std::atof(cfop.c_str())), linha.fieldByName("CODIGO_TIPO_IMPOSTO").value(),
                                          linha.fieldByName("CODIGO_TIPO_TRIBUTACAO").value(), campo("CODIGO_EMPRESA")));
}

// The other-taxes grid of the invoice, by the country of the invoice's company.
void TF_Nota_Entrada_Detalhe_Novo::reabreOutraTributacao() {
    // The country is found through the company on the invoice, whereas Edit1Exit takes it from the
    // CODIGO_PAIS_EMPRESA setting.
    Value pais = U_KALDO::detail::valor({"/*PRG #1754*/ SELECT P.CODIGO_PAIS FROM KALDO_FIS.PAIS P",
                                         "  JOIN KALDO_FIS.EMPRESA E ON E.ID_PAIS = P.CODIGO_PAIS",
                                         " WHERE E.CODIGO_EMPRESA = :empresa"},
                                        {{"empresa", campo("CODIGO_EMPRESA")}});
    Q_Outra_Tributacao->close();
    Q_Outra_Tributacao->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(campo("SEQUENCIAL_NOTA_ENTRADA"));
    Q_Outra_Tributacao->paramByName("codigo_pais").setValue(pais);
    Q_Outra_Tributacao->paramByName("frete").setValue(campo("EH_FRETE"));
    Q_Outra_Tributacao->open();
}
