// Links of the V3 import form that the entry category asks for: the cattle purchase
// orders, their panel and their rows at booking.
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::criaVinculos() {
    using data::FieldType;
    RxMemoryOcAnimais = create<data::MemTable>("RxMemoryOcAnimais");
    RxMemoryOcAnimais->addField("ID_NOTA_ENTRADA_ORD_COMP_GADO", FieldType::Float);
    RxMemoryOcAnimais->addField("SEQUENCIAL_NOTA_ENTRADA", FieldType::Float);
    RxMemoryOcAnimais->addField("ID_ORDEM_COMPRA_GADO", FieldType::Float);
    RxMemoryOcAnimais->addField("PECUARISTA", FieldType::String, 100);
    RxMemoryOcAnimais->addField("PROPRIEDADE", FieldType::String, 40);
    RxMemoryOcAnimais->addField("VALOR_TOTAL", FieldType::Float).setDisplayFormat(" ,0.00;-,0.00");
    RxMemoryOcAnimais->open();
    DS_RxMemoryOcAnimais = create<data::DataSource>("DS_RxMemoryOcAnimais", RxMemoryOcAnimais);

    gbOrdemCompraAnimais = create<ui::GroupBox>("gbOrdemCompraAnimais", pnlCabecalho, "Ordem Compra Animais");
    gbOrdemCompraAnimais->setAlign(ui::Align::Right);
    gbOrdemCompraAnimais->setVisible(false);
    ui::Panel* botoes = create<ui::Panel>("pOcAnimais", gbOrdemCompraAnimais);
    botoes->setAlign(ui::Align::Left);
    btnAdicionaOcAnimais = create<ui::Button>("btnAdicionaOcAnimais", botoes, "+");
    btnAdicionaOcAnimais->onClick = [this] { btnAdicionaOcAnimaisClick(); };
    btnExcluiOcAnimais = create<ui::Button>("btnExcluiOcAnimais", botoes, "-");
    btnExcluiOcAnimais->onClick = [this] { btnExcluiOcAnimaisClick(); };
    cxGridOcAnimais = create<ui::Grid>("cxGridOcAnimais", gbOrdemCompraAnimais);
    cxGridOcAnimais->setAlign(ui::Align::Client);
    cxGridOcAnimais->setDataSource(DS_RxMemoryOcAnimais);
    cxGridOcAnimais->view()->readOnly = true;
    for (auto [c, t] : {std::pair{"ID_ORDEM_COMPRA_GADO", "Número"}, {"PECUARISTA", "Pecuarista"},
                        {"PROPRIEDADE", "Propriedade"}, {"VALOR_TOTAL", "Valor Total"}})
        cxGridOcAnimais->addColumn(c, t);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnAdicionaOcAnimaisClick() {
    if (cxGridOcAnimais->canFocus()) cxGridOcAnimais->setFocus();
    if (!F_PesquisaGlobal5) return;
    const Value r = F_PesquisaGlobal5->Open(
        "SELECT O.ID_ORDEM_COMPRA_GADO \"Número\", TO_CHAR(O.VALOR_TOTAL, 'FM999G999G999D90') \"Valor\", "
        "P.ID_PECUARISTA \"Código\", E.NOME \"Pecuarista\", R.DESCRICAO \"Propriedade\" "
        "FROM KALDO_PEC.ORDEM_COMPRA_GADO O "
        "LEFT JOIN KALDO_PEC.PROPRIEDADE_RURAL R ON R.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL "
        "LEFT JOIN KALDO_PEC.PECUARISTA P ON P.ID_PECUARISTA = O.ID_PECUARISTA "
        "LEFT JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = P.ID_ENTIDADE "
        "WHERE O.VALOR_TOTAL > 0 ORDER BY O.DATA_EMISSAO DESC",
        1, 4, 3, pgWordSearch, "");
    if (r.isNull()) return;
    auto o = abre({"/*PRG# 1754*/ SELECT O.ID_ORDEM_COMPRA_GADO, E.NOME PECUARISTA, R.DESCRICAO PROPRIEDADE, O.VALOR_TOTAL",
                   "  FROM KALDO_PEC.ORDEM_COMPRA_GADO O",
                   "  LEFT JOIN KALDO_PEC.PROPRIEDADE_RURAL R ON R.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL",
                   "  LEFT JOIN KALDO_PEC.PECUARISTA P ON P.ID_PECUARISTA = O.ID_PECUARISTA",
                   "  LEFT JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = P.ID_ENTIDADE",
                   " WHERE O.ID_ORDEM_COMPRA_GADO = :id"},
                  {{"id", r}});
    if (o->isEmpty()) return;
    data::Dataset& d = *RxMemoryOcAnimais;
    d.append();
    for (const char* c : {"ID_ORDEM_COMPRA_GADO", "PECUARISTA", "PROPRIEDADE", "VALOR_TOTAL"})
        d.fieldByName(c).setValue(o->fieldByName(c).value());
    d.post();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnExcluiOcAnimaisClick() {
    data::Dataset& d = *RxMemoryOcAnimais;
    if (d.isEmpty()) return;
    if (ui::messageDlg("Confirma exclusão do registro selecionado?", ui::MsgType::Confirmation, ui::Buttons_YesNo) ==
        ui::Result_Yes)
        d.deleteRecord();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::limpaVinculosCategoria() {
    RxMemoryOcAnimais->close();
    RxMemoryOcAnimais->open();
    solicita_boletim_ocorrencia = contrato_despesa = ordem_compra_animais = 0;
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::configuraPaineisCategoria() {
    data::Query& c = *q_CategoriaEntrada;
    solicita_boletim_ocorrencia = int(c.fieldByName("SOLICITAR_BOLETIM_OCORRENCIA").asFloat());
    contrato_despesa = solicita_boletim_ocorrencia == 1 ? 0 : int(c.fieldByName("CONTRATO_DESPESA").asFloat());
    ordem_compra_animais = c.fieldByName("EXIGE_ORDEM_COMPRA_ANIMAIS").asFloat() == 1 ? 1 : 0;
    if (ordem_compra_animais == 1) solicita_boletim_ocorrencia = 0;
    gbOrdemCompraAnimais->setVisible(ordem_compra_animais == 1);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::gravaOrdensCompraAnimais(double sequencial) {
    data::Dataset& d = *RxMemoryOcAnimais;
    if (ordem_compra_animais != 1 || d.isEmpty()) return;
    try {
        for (d.first(); !d.eof(); d.next())
            executa({"/*PRG# 1754*/ INSERT INTO KALDO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO (ID_NOTA_ENTRADA_ORD_COMP_GADO, "
                     "SEQUENCIAL_NOTA_ENTRADA, ID_ORDEM_COMPRA_GADO)",
                     " VALUES (:id, :nota, :ordem)"},
                    {{"id", Value(double(U_KALDO::ProximoSequencial("KALDO_MAT.SQ_NOTA_ENTRADA_ORD_COMP_GADO")))},
                     {"nota", Value(sequencial)},
                     {"ordem", d.fieldByName("ID_ORDEM_COMPRA_GADO").value()}});
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        throw rtl::Exception(nNF +
                             " - Operação não realizada! Problemas ao adicionar o Ordem de Compra de Animais!" + e.what());
    }
}
