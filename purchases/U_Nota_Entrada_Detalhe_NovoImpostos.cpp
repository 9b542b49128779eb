// The other taxes of a purchase invoice (withheld taxes among them): the grid's events, the
// checks of a line, the regeneration of the automatic lines, and the withheld-tax check
// made before payable titles are generated.
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"
#include "purchases/Importacao.h"
#include "purchases/ItemEntrada.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Outra_Tributacao_Novo.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;

namespace {

// A null column reads as 0, so a blank base or a blank invoice total still takes part in the
// comparison made before a line is posted.
double numero(const data::Field& f) { return f.isNull() ? 0.0 : f.asFloat(); }

// Shows the message, moves the focus if a control is given and can take it, then raises Abort. It
// does not return, so the callers go straight on to code that relies on the check having passed.
[[noreturn]] void recusa(const std::string& msg, ui::MsgType tipo, ui::Control* foco) {
    ui::messageDlg(msg, tipo, ui::Buttons_OK);
    if (foco && foco->canFocus()) foco->setFocus();
    throw rtl::Abort();
}

} // namespace

double TF_Nota_Entrada_Detalhe_Novo::ArredondaValor(int decimais, double valor) {
    return purchases::RedondaValores(decimais, valor);
}

// Wires the grid's dataset to the handlers below and builds its popup menu. The menu entries click
// the existing buttons instead of carrying logic of their own, so a change to a button's action
// reaches the menu too.
void TF_Nota_Entrada_Detalhe_Novo::criaImpostos() {
    data::Query& q = *Q_Outra_Tributacao;
    q.afterOpen = [this](data::Dataset& d) { Q_Outra_TributacaoAfterOpen(d); };
    q.afterInsert = [this](data::Dataset& d) { Q_Outra_TributacaoAfterInsert(d); };
    q.beforePost = [this](data::Dataset& d) { Q_Outra_TributacaoBeforePost(d); };
    q.afterPost = [this](data::Dataset& d) { Q_Outra_TributacaoAfterPost(d); };
    q.afterScroll = [this](data::Dataset& d) { Q_Outra_TributacaoAfterScroll(d); };
    ui::Menu* menu = create<ui::Menu>("pmOutrosImpostos");
    menu->addItem("AdicionaOutroImposto", "Adiciona")->onClick = [this] { b_add_tributacao->click(); };
    menu->addItem("ModificaOutroImposto", "Modifica")->onClick = [this] { b_modifica_tributacao->click(); };
    menu->addItem("ExcluiOutroImposto", "Exclui")->onClick = [this] { b_del_tributacao->click(); };
    grd_OutrosImpostos->setPopupMenu(menu);
}

void TF_Nota_Entrada_Detalhe_Novo::Q_Outra_TributacaoAfterOpen(data::Dataset& linhas) {
    for (const char* f : {"BASE_CALCULO", "IMPOSTO_CREDITADO", "ALIQUOTA"}) {
        data::Field& c = linhas.fieldByName(f);
        // The name is wrapped in std::string because comparing two const char pointers would
        // compare addresses, not text. The rate shows four decimals, the two amounts two.
        c.setDisplayFormat(std::string(f) == "ALIQUOTA" ? "##,###,##0.0000" : "##,###,##0.00");
        c.setEditMask("");
    }
}

// Fills a new line with its defaults. ORIGEM "M" matters beyond display: the scroll handler locks
// lines whose origin is "A", so a line started here stays editable.
void TF_Nota_Entrada_Detalhe_Novo::Q_Outra_TributacaoAfterInsert(data::Dataset& linha) {
    // The key is drawn as soon as the line is started, not when it is posted. Oracle sequences do
    // not roll back, so an abandoned line leaves a gap in the numbers.
    linha.fieldByName("SEQUENCIAL_TRIBUTACAO_ENTRADA")
        .setValue(valor({"SELECT /*PRG #1754*/ KALDO_MAT.SQ_TRIBUTACAO_ENTRADA.NEXTVAL SEQUENCIAL FROM DUAL "}));
    linha.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setValue(campo("SEQUENCIAL_NOTA_ENTRADA"));
    linha.fieldByName("CODIGO_TIPO_TRIBUTACAO").setInteger(1);
    linha.fieldByName("ORIGEM").setString("M");
    // An empty edit leaves the operation code unset; otherwise atof takes the leading number and
    // yields 0 for text that does not begin with one.
    if (!Edit1->text().empty()) linha.fieldByName("CODIGO_NATUREZA_OPERACAO").setFloat(std::atof(Edit1->text().c_str()));
    linha.fieldByName("DESTACADO").setInteger(1);
    linha.fieldByName("LIBERADO_IMPOSTO_CREDITADO").setInteger(0);
}

// Checks run from the tax itself to its withholding code and then to the base, since the later
// steps use the flags read with the tax. A refusal raises Abort before the remaining fields are
// set.
void TF_Nota_Entrada_Detalhe_Novo::Q_Outra_TributacaoBeforePost(data::Dataset& linha) {
    TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo& editor = *F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo;
    Value tipo = linha.fieldByName("CODIGO_TIPO_IMPOSTO").value();
    // the tax must be an entry tax of the company's country, for the invoice's category
    auto imposto = abre(
        {"/*PRG #1754*/ SELECT NVL(T.RETENCAO_FONTE, 0) RETENCAO_FONTE,",
         "       NVL(T.BASE_CALCULO_CUMULATIVA, 0) BASE_CALCULO_CUMULATIVA",
         "  FROM KALDO_FIS.PAIS PA",
         "  JOIN KALDO_FIS.PAIS_TIPO_IMPOSTO PT ON PT.CODIGO_PAIS = PA.CODIGO_PAIS",
         "  JOIN KALDO_FIS.TIPO_IMPOSTO T ON T.CODIGO_TIPO_IMPOSTO = PT.CODIGO_TIPO_IMPOSTO",
         " WHERE PA.CODIGO_PAIS = :codigo_pais AND T.CODIGO_TIPO_IMPOSTO = :tipo AND T.ENTRADA = 1",
         "   AND (NVL(T.PERMITIR_TODAS_CATEGORIAS, 1) = 1",
         "        OR (T.PERMITIR_TODAS_CATEGORIAS = 0 AND EXISTS (SELECT 1",
         "              FROM KALDO_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA TC",
         "             WHERE TC.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO",
         "               AND TC.SEQUENCIAL_CATEGORIA_ENTRADA = :categoria)))",
         "   AND (PA.CODIGO_PAIS <> 55 OR (T.CODIGO_TIPO_IMPOSTO NOT IN (1, 2, 3, 4, 8)",
         "        AND (NVL(:frete, 0) <> 0 OR T.CODIGO_TIPO_IMPOSTO <> 11)))"},
        {{"codigo_pais", Q_Outra_Tributacao->paramByName("codigo_pais").value()},
         {"tipo", tipo},
         {"categoria", campo("SEQUENCIAL_CATEGORIA_ENTRADA")},
         {"frete", campo("EH_FRETE")}});
    // No row means any one of the conditions failed, and a null tax type matches nothing either.
    // For country 55, types 1, 2, 3, 4 and 8 are refused outright, while type 11 passes only with
    // a non-zero EH_FRETE; a null there counts as 0 and refuses it.
    if (imposto->isEmpty()) {
        ui::messageDlg("Tipo imposto inválido !", ui::MsgType::Error, ui::Buttons_OK);
        if (editor.DBEdit4->canFocus()) editor.DBEdit4->setFocus();
        throw rtl::Abort();
    }
    // Overrides the 1 given at insert, whatever the line held. The flag is not put back to 1 here
    // when the tax is later changed to one that is not withheld.
    if (imposto->fieldByName("RETENCAO_FONTE").asInteger() == 1) linha.fieldByName("DESTACADO").setInteger(0);
    data::Field& codigo = linha.fieldByName("CODIGO_RETENCAO");
    // The editor panel's visibility decides whether the code is mandatory, so hiding or showing
    // PanelCodigoRetencao changes this rule and not just the screen.
    if (editor.PanelCodigoRetencao->visible() && codigo.isNull())
        recusa("Atenção! É obrigatório informar o Código de Retenção. Por favor verifique.", ui::MsgType::Warning, nullptr);
    // The id is derived from the code, so it is cleared with it; otherwise an edited line would
    // keep the id of the code it had before.
    if (codigo.isNull()) {
        linha.fieldByName("ID_TIPO_RETENCAO_IRRF").clear();
    } else {
        // The search uses tax and code together, so a code that exists but is not linked to this
        // tax gives null and is refused just like an unknown one.
        Value id = valor({"/*PRG #1754*/ SELECT R.ID_TIPO_RETENCAO_IRRF FROM KALDO_FIS.TIPO_IMPOSTO_RET_PERMITIDO P",
                          "  JOIN KALDO_FIS.TIPO_RETENCAO_IRRF R ON R.ID_TIPO_RETENCAO_IRRF = P.ID_TIPO_RETENCAO_IRRF",
                          " WHERE P.CODIGO_TIPO_IMPOSTO = :tipo AND R.CODIGO_RETENCAO = :codigo"},
                         {{"tipo", tipo}, {"codigo", codigo.value()}});
        if (id.isNull())
            recusa("Atenção! Este tipo de retenção não é permitido para este imposto! Verifique o cadastro de Tipo Imposto!",
                   ui::MsgType::Warning, nullptr);
        linha.fieldByName("ID_TIPO_RETENCAO_IRRF").setValue(id);
    }
    // Only taxes with a flag of 0 or null are held to the invoice total. Both sides are rounded to
    // cents first: with a total of 100.00, a base of 100.00 passes and 100.01 is refused. A null
    // total counts as 0.
    if (imposto->fieldByName("BASE_CALCULO_CUMULATIVA").asInteger() == 0) {
        double total = numero(nota().fieldByName("VALOR_TOTAL"));
        double base = numero(linha.fieldByName("BASE_CALCULO"));
        if (ArredondaValor(2, total) < ArredondaValor(2, base))
            recusa("ATENÇÃO: a base de cálculo informada (" + rtl::formatFloat("#.00########", base) +
                       ") está maior que o total da nota (" + rtl::formatFloat("#.00########", total) + ")",
                   ui::MsgType::Warning, editor.DBEdit1);
    }
}

// Runs once the line is posted, because the package procedure works out the item taxes in the
// database from the invoice's key. The block commits, so that work cannot be undone by a later
// rollback.
void TF_Nota_Entrada_Detalhe_Novo::Q_Outra_TributacaoAfterPost(data::Dataset&) {
    Value corte = U_KALDO::ConfigValue("Data_Sistema_Custo_NE");
    Value entrada = campo("Data_Entrada");
    // The entry date is locked only when both dates exist and the cutoff is the later one. An
    // entry date equal to the cutoff stays editable, and so does a missing one.
    DBDateEdit1->setEnabled(!(!corte.isNull() && !entrada.isNull() &&
                              data::valueAsFloat(corte) > data::valueAsFloat(entrada)));
    executa({"BEGIN", " kaldo_mat.pkg_tributacao_entrada.gera_tributacao_item(:sequencial_nota);", "  COMMIT; ", "END;"},
            {{"sequencial_nota", campo("SEQUENCIAL_NOTA_ENTRADA")}});
}

// Sets the buttons for the current line. Any origin other than "A", an empty one included, counts
// as manual. Situations "C" and "F" block removal only; a manual line can still be modified.
void TF_Nota_Entrada_Detalhe_Novo::Q_Outra_TributacaoAfterScroll(data::Dataset& linha) {
    bool manual = linha.fieldByName("ORIGEM").asString() != "A";
    std::string sit = situacao();
    b_modifica_tributacao->setEnabled(manual);
    b_del_tributacao->setEnabled(manual && sit != "C" && sit != "F");
}

// Returns true when each withheld tax of the invoice that generates a payable title has its title
// setup for the invoice's company. The first query finds the exceptions, so an empty result is the
// good case.
bool TF_Nota_Entrada_Detalhe_Novo::Valida_GeracaoTitPagar_ImpostosRetidos(const Value& sequencialNota) {
    auto q = abre({"/*PRG #1754*/ SELECT TI.CODIGO_TIPO_IMPOSTO, TI.DESCRICAO, SUM(T.IMPOSTO_CREDITADO) VALOR",
                   "  FROM KALDO_MAT.TRIBUTACAO_ENTRADA T",
                   "  JOIN KALDO_FIS.TIPO_IMPOSTO TI ON TI.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO",
                   "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA",
                   " WHERE T.SEQUENCIAL_NOTA_ENTRADA = :nota AND TI.RETENCAO_FONTE = 1 AND TI.GERA_TITULO_PAGAR = 1",
                   "   AND NOT EXISTS (SELECT 1 FROM KALDO_FIS.TIPO_IMPOSTO_TITULO TT",
                   "                    WHERE TT.CODIGO_TIPO_IMPOSTO = TI.CODIGO_TIPO_IMPOSTO",
                   "                      AND TT.CODIGO_EMPRESA = N.CODIGO_EMPRESA)",
                   " GROUP BY TI.CODIGO_TIPO_IMPOSTO, TI.DESCRICAO",
                   " ORDER BY TI.CODIGO_TIPO_IMPOSTO"},
                  {{"nota", sequencialNota}});
    if (q->isEmpty()) return true;
    std::string msg = "Configure os parâmetros para Geração do Título a Pagar Em Detalhes do Cadastro Tipo Imposto!\r"
                      "Tipo Imposto: ";
    // Grouping in the query gives one row per tax, so a tax used on several lines is listed once,
    // as code and description on its own line.
    for (q->first(); !q->eof(); q->next())
        msg += "\r" + q->fieldByName("CODIGO_TIPO_IMPOSTO").asString() + "-" + q->fieldByName("DESCRICAO").asString();
    ui::messageBox(msg, "Atenção", ui::MsgType::Warning, ui::Buttons_OK);
    return false;
}
