/*
 * Shows the advances of the import form's query and attaches the selected ones to the form's
 * titles. The window holds no rows of its own: grid, show handler and button all move the cursor
 * of that shared query. The button checks the selection as a whole against rVALOR_TOTAL, then
 * walks the query and hands each chosen row to the form, noting its key in IN list 1. The caller
 * has to set rVALOR_TOTAL before the button is used, since it starts at zero.
 */
#include "supplierimport/U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h"

#include <set>

#include "framework/bases/U_EntryGrid.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

// Keeps a reference to the form, so the form must outlive this window.
TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3(
    ui::Component* owner, TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& form)
    : TF_Single_Form(owner), form_(form) {
    setName("F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3");
    setCaption("Titulo Adiantamento");
    btnAdicionaVencimento = create<ui::Button>("btnAdicionaVencimento", ToolBar1, "Adiciona no Vencimento");
    btnAdicionaVencimento->onClick = [this] { btnAdicionaVencimentoClick(); };
    DS_Titulo_Adiantamento = create<data::DataSource>("DS_Titulo_Adiantamento", form.Q_Titulo_Adiantamento);
    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(DS_Titulo_Adiantamento);
    DBGrid1->view()->multiSelect = true;
    DBGrid1->view()->readOnly = true;
    // The first pair spells out its type so that the braced list can be deduced; the others follow
    // it.
    for (auto [campo, titulo] :
         {std::pair{"CODIGO_EMPRESA", "Empresa"}, {"DATA_EMISSAO", "Data Emissão"}, {"NUMERO_TITULO", "Número Título"},
          {"OC", "Ordem Compra"}, {"DESCRICAO_ORIGEM", "Origem"}, {"DATA_VENCIMENTO", "Vencimento"},
          {"VALOR", "Valor Título"}, {"VALOR_ABERTO", "Valor Aberto"}, {"RESSARCIMENTO_ABERTO", "Ressarcimento em Aberto"},
          {"DATA_BAIXA", "Data Liquidação"}, {"CODIGO_FORNECEDOR", "Fornecedor"},
          {"RAZAO_SOCIAL_FORNECEDOR", "Razão Social"}})
        DBGrid1->addColumn(campo, titulo);
    DBGrid1->view()->onTitleClick = [this](ui::GridColumn* c) { OrdenaGridClausula(DBGrid1, c); };
    onShow = [this] { FormShow(); };
    created();
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::FormShow() {
    data::Query& q = *form_.Q_Titulo_Adiantamento;
    bool comOrdem = false;
    // One non-blank order number is enough to show the column: "", " " and "15" show it, while
    // blanks alone or an empty query hide it.
    for (q.first(); !q.eof(); q.next())
        if (!rtl::trim(q.fieldByName("OC").asString()).empty()) comOrdem = true;
    DBGrid1->view()->columnByFieldName("OC")->visible = comOrdem;
    // The loop ends past the last row, so the cursor goes back for the grid.
    q.first();
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::btnAdicionaVencimentoClick() {
    data::Query& q = *form_.Q_Titulo_Adiantamento;
    ui::GridView* v = DBGrid1->view();
    auto foca = [this] {
        if (DBGrid1->canFocus()) DBGrid1->setFocus();
    };
    const auto selecionados = v->selectedBookmarks();
    if (selecionados.empty()) {
        ui::messageDlg("ATENÇÃO: É necessário selecionar o(s) Titulo(s) !", ui::MsgType::Error, ui::Buttons_OK);
        foca();
        return;
    }
    // A single title skips the sum and is bounded by the total passed to insereAdiantamento. With
    // a total of 1000, titles of 600 and 500 are refused here as 1100.
    if (selecionados.size() > 1) {
        double soma = 0;
        for (const auto& b : selecionados) {
            q.gotoBookmark(b);
            soma += q.fieldByName("VALOR_ABERTO").asFloat();
        }
        // Zero against zero would pass the next test, as 0 > 0 is false, so it needs its own
        // refusal.
        if (soma == 0 && rVALOR_TOTAL == 0) {
            ui::messageDlg("Atenção! Não é possível adicionar título, pois o valor total da nota é igual a zero!",
                           ui::MsgType::Warning, ui::Buttons_OK);
            foca();
            return;
        }
        if (soma > rVALOR_TOTAL) {
            ui::messageDlg("Atenção! Não é possível adicionar título, pois a somatória dos títulos é superior ao valor "
                           "total da nota!",
                           ui::MsgType::Warning, ui::Buttons_OK);
            foca();
            return;
        }
    }
    // Keys replace the bookmarks here, so the walk below can follow the query's order and test
    // each row by its title.
    std::set<double> escolhidos;
    for (const auto& b : selecionados) {
        q.gotoBookmark(b);
        escolhidos.insert(q.fieldByName("SEQUENCIAL_TITULO_PAGAR").asFloat());
    }
    std::set<double> anexados;
    data::Dataset& t = *form_.RxMTitulos;
    for (t.first(); !t.eof(); t.next()) anexados.insert(t.fieldByName("SequencialTitulo").asFloat());
    // Emptied first, so that key 1 ends up with the titles of this click alone.
    U_KALDO::LimpaClausulaIn(1);
    for (q.first(); !q.eof(); q.next()) {
        const double titulo = q.fieldByName("SEQUENCIAL_TITULO_PAGAR").asFloat();
        // With 10 and 11 chosen and 11 already among the form's titles, 10 goes on and 11 is
        // passed over without a message.
        if (!escolhidos.count(titulo) || anexados.count(titulo)) continue;
        // An unsettled title ends the walk. Titles inserted before it stay attached, so the list
        // is opened again on this exit too.
        if (q.fieldByName("DATA_BAIXA").isNull()) {
            ui::messageDlg("O adiantamento não está liquidado! Efetue a liquidação deste título (" +
                               q.fieldByName("NUMERO_TITULO").asString() +
                               ") para poder inclui-lo nos Vencimentos desta Nota!",
                           ui::MsgType::Error, ui::Buttons_OK);
            form_.abreTitulosAdiantamento();
            return;
        }
        // Reads the row the cursor stands on; the key is noted afterwards, so an exception here
        // leaves it out of the list.
        form_.insereAdiantamento(q, rVALOR_TOTAL, q.fieldByName("CODIGO_FORNECEDOR").asFloat(),
                                 q.fieldByName("RAZAO_SOCIAL_FORNECEDOR").asString());
        U_KALDO::InsereClausulaIn(1, data::Value(titulo));
    }
    form_.abreTitulosAdiantamento();
}
