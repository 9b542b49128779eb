// Links of the V3 import form that the entry category asks for: the cattle purchase
// orders and the occurrence reports of a return, their panels and their rows at booking.
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Driver.h"
#include "supplierimport/CamposForm.h"
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;
using supplierimport::excluiConfirmado;

// Builds the frame that both link lists share: a group box with a narrow strip of plus and minus
// buttons on the left and a grid bound to the given data source. It attaches no click handlers,
// adds no columns and leaves the members unset; criaVinculos does that from the returned struct.
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::PainelLista TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::criaPainelLista(
    const std::string& nome, ui::Control* pai, const std::string& titulo, const std::string& inclui,
    const std::string& exclui, const std::string& grade, data::DataSource* dados) {
    PainelLista p;
    p.grupo = create<ui::GroupBox>(nome, pai, titulo);
    p.grupo->setAlign(ui::Align::Client);
    // Starts hidden because no category has been applied yet; configuraPaineisCategoria decides
    // which panel is shown.
    p.grupo->setVisible(false);
    // The strip takes its component name from the group, so "gbBoletimOcorrencia" gives
    // "pgbBoletimOcorrencia", and two lists need different group names.
    ui::Panel* botoes = create<ui::Panel>("p" + nome, p.grupo);
    botoes->setAlign(ui::Align::Left);
    botoes->setWidth(36);
    p.inclui = create<ui::Button>(inclui, botoes, "+");
    p.exclui = create<ui::Button>(exclui, botoes, "-");
    p.grade = create<ui::Grid>(grade, p.grupo);
    p.grade->setAlign(ui::Align::Client);
    p.grade->setDataSource(dados);
    return p;
}

// Creates, for each of the two link kinds, an in-memory table, its data source and its panel. The
// order matters: fields come before open, the table before the data source, and the data source
// before the grid that shows it. Both panels are children of pnlVinculos, so that panel must exist
// by then.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::criaVinculos() {
    using data::FieldType;
    RxMemoryOcAnimais = create<data::MemTable>("RxMemoryOcAnimais");
    // This key and SEQUENCIAL_NOTA_ENTRADA are not filled when a row is added. At booking,
    // gravaOrdensCompraAnimais draws the key from a database sequence and gets the note number as
    // a parameter.
    RxMemoryOcAnimais->addField("ID_NOTA_ENTRADA_ORD_COMP_GADO", FieldType::Float);
    RxMemoryOcAnimais->addField("SEQUENCIAL_NOTA_ENTRADA", FieldType::Float);
    RxMemoryOcAnimais->addField("ID_ORDEM_COMPRA_GADO", FieldType::Float);
    RxMemoryOcAnimais->addField("PECUARISTA", FieldType::String, 100);
    RxMemoryOcAnimais->addField("PROPRIEDADE", FieldType::String, 40);
    RxMemoryOcAnimais->addField("VALOR_TOTAL", FieldType::Float).setDisplayFormat(" ,0.00;-,0.00");
    // Left open from here on, because the add button appends straight into the table.
    RxMemoryOcAnimais->open();
    DS_RxMemoryOcAnimais = create<data::DataSource>("DS_RxMemoryOcAnimais", RxMemoryOcAnimais);

    PainelLista oc = criaPainelLista("gbOrdemCompraAnimais", pnlVinculos, "Ordem Compra Animais",
                                     "btnAdicionaOcAnimais", "btnExcluiOcAnimais", "cxGridOcAnimais",
                                     DS_RxMemoryOcAnimais);
    gbOrdemCompraAnimais = oc.grupo;
    btnAdicionaOcAnimais = oc.inclui;
    btnAdicionaOcAnimais->onClick = [this] { btnAdicionaOcAnimaisClick(); };
    btnExcluiOcAnimais = oc.exclui;
    btnExcluiOcAnimais->onClick = [this] { btnExcluiOcAnimaisClick(); };
    cxGridOcAnimais = oc.grade;
    // Rows enter and leave through the two buttons only, so the cells cannot be typed over.
    cxGridOcAnimais->view()->readOnly = true;
    for (auto [c, t] : {std::pair{"ID_ORDEM_COMPRA_GADO", "Número"}, {"PECUARISTA", "Pecuarista"},
                        {"PROPRIEDADE", "Propriedade"}, {"VALOR_TOTAL", "Valor Total"}})
        cxGridOcAnimais->addColumn(c, t);

    RxMemoryBO = create<data::MemTable>("RxMemoryBO");
    RxMemoryBO->addField("ID_BOLETIM_OCORRENCIA_DEV", FieldType::Float);
    RxMemoryBO->addField("DATA", FieldType::DateTime);
    RxMemoryBO->addField("SEQUENCIAL_PEDIDO", FieldType::Float);
    RxMemoryBO->addField("DESC_RECEPCAO_FISICA", FieldType::String, 3);
    RxMemoryBO->addField("NF", FieldType::Float);
    // Eight characters fit the longest text the query in btnAdicionaBOClick yields, "Integral"; a
    // longer label there needs a wider field here.
    RxMemoryBO->addField("TIPO_DEVOLUCAO", FieldType::String, 8);
    RxMemoryBO->open();
    DS_RxMemoryBO = create<data::DataSource>("DS_RxMemoryBO", RxMemoryBO);
    PainelLista bo = criaPainelLista("gbBoletimOcorrencia", pnlVinculos, "Boletim Ocorrência", "btnAdicionaBO",
                                     "btnExcluiBO", "cxGridBO", DS_RxMemoryBO);
    gbBoletimOcorrencia = bo.grupo;
    btnAdicionaBO = bo.inclui;
    btnAdicionaBO->onClick = [this] { btnAdicionaBOClick(); };
    btnExcluiBO = bo.exclui;
    btnExcluiBO->onClick = [this] { btnExcluiBOClick(); };
    cxGridBO = bo.grade;
    cxGridBO->view()->readOnly = true;
    for (auto [c, t] : {std::pair{"ID_BOLETIM_OCORRENCIA_DEV", "B.O."}, {"DATA", "Data"}, {"SEQUENCIAL_PEDIDO", "Pedido"},
                        {"DESC_RECEPCAO_FISICA", "Efetuar Devolução Física"}, {"NF", "N.F."},
                        {"TIPO_DEVOLUCAO", "Tipo Devolução"}})
        cxGridBO->addColumn(c, t);
    // The column has to be added before it can be looked up by field name and hidden; the value
    // stays in the table.
    cxGridBO->view()->columnByFieldName("DESC_RECEPCAO_FISICA")->visible = false;
    // Placed inside the occurrence panel, at its bottom edge, with a visibility of its own. That
    // visibility is also read at booking to decide whether the card rule applies.
    GRB_RegraFinanceira = create<ui::GroupBox>("GRB_RegraFinanceira", gbBoletimOcorrencia, "Regra Financeira");
    GRB_RegraFinanceira->setAlign(ui::Align::Bottom);
    GRB_RegraFinanceira->setVisible(false);
    cxDB_RegraFinanceira = create<ui::RadioGroup>("cxDB_RegraFinanceira", GRB_RegraFinanceira);
    cxDB_RegraFinanceira->setItems({"Reembolso", "Compensação"});
    // Matched to the captions by position: "Reembolso" stores R and "Compensação" stores C.
    // Reordering one list without the other would swap the stored rule.
    cxDB_RegraFinanceira->values = {"R", "C"};
}

// Lets the user pick a cattle order with a positive total and adds it as one row. The order is
// linked in the database only at booking, by gravaOrdensCompraAnimais.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnAdicionaOcAnimaisClick() {
    if (cxGridOcAnimais->canFocus()) cxGridOcAnimais->setFocus();
    const Value r = PesquisaGlobal5().Open(
        "SELECT O.ID_ORDEM_COMPRA_GADO \"Número\", TO_CHAR(O.VALOR_TOTAL, 'FM999G999G999D90') \"Valor\", "
        "P.ID_PECUARISTA \"Código\", E.NOME \"Pecuarista\", R.DESCRICAO \"Propriedade\" "
        "FROM KALDO_PEC.ORDEM_COMPRA_GADO O "
        "JOIN KALDO_PEC.PROPRIEDADE_RURAL R ON R.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL "
        "JOIN KALDO_PEC.PECUARISTA P ON P.ID_PECUARISTA = O.ID_PECUARISTA "
        "JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = P.ID_ENTIDADE "
        "WHERE O.VALOR_TOTAL > 0 ORDER BY O.DATA_EMISSAO DESC",
        1, 4, 1, pgWordSearch, "");
    // A null result means nothing was picked, so the list stays as it was.
    if (r.isNull()) return;
    // The picked number is used to read the order again, because the search shows the total as
    // formatted text while the table's VALOR_TOTAL field is numeric.
    auto o = abre({"/*PRG# 1754*/ SELECT O.ID_ORDEM_COMPRA_GADO, E.NOME PECUARISTA, R.DESCRICAO PROPRIEDADE, O.VALOR_TOTAL",
                   "  FROM KALDO_PEC.ORDEM_COMPRA_GADO O",
                   "  JOIN KALDO_PEC.PROPRIEDADE_RURAL R ON R.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL",
                   "  JOIN KALDO_PEC.PECUARISTA P ON P.ID_PECUARISTA = O.ID_PECUARISTA",
                   "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = P.ID_ENTIDADE",
                   " WHERE O.ID_ORDEM_COMPRA_GADO = :id"},
                  {{"id", r}});
    if (o->isEmpty()) return;
    data::Dataset& d = *RxMemoryOcAnimais;
    d.append();
    // The copy goes by name, so the query's column aliases must equal the field names of the
    // memory table.
    for (const char* c : {"ID_ORDEM_COMPRA_GADO", "PECUARISTA", "PROPRIEDADE", "VALOR_TOTAL"})
        d.fieldByName(c).setValue(o->fieldByName(c).value());
    d.post();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnExcluiOcAnimaisClick() { excluiConfirmado(*RxMemoryOcAnimais); }

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnExcluiBOClick() { excluiConfirmado(*RxMemoryBO); }

// Works in three steps: find the customer that belongs to the note's entity, search that
// customer's open occurrence reports, then read the chosen report in full and add it as a row.
// Leaving at any step adds nothing.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnAdicionaBOClick() {
    auto c = abre({"/*PRG# 1754*/ SELECT CODIGO_CLIENTE, CGC FROM KALDO_FIN.CLIENTE WHERE ID_ENTIDADE = :entidade",
                   " ORDER BY CODIGO_CLIENTE"},
                  {{"entidade", Value(IdEntidade)}});
    if (c->isEmpty()) {
        // Clears the remembered customer so that one found by an earlier click does not linger.
        ClienteBOCodigo = 0;
        ClienteBOCnpj.clear();
        ui::messageDlg("Cliente não encontrado! ", ui::MsgType::Warning, ui::Buttons_OK);
        return;
    }
    // An entity may have several customers; the query is sorted, so the lowest CODIGO_CLIENTE is
    // taken.
    ClienteBOCodigo = c->fieldByName("CODIGO_CLIENTE").asFloat();
    ClienteBOCnpj = c->fieldByName("CGC").asString();
    // Must be set before Open, since the search text refers to these three names. The tax number
    // widens the search from the customer itself to those whose CGC_MATRIZ equals it.
    PesquisaGlobal5().Valores = {
        {"empresa", Value(CodigoEmpresa)}, {"cliente", Value(ClienteBOCodigo)}, {"cnpj", Value(ClienteBOCnpj)}};
    const Value r = PesquisaGlobal5().Open(
        "/*PRG #1754*/ SELECT O.ID_BOLETIM_OCORRENCIA_DEV \"Número\", O.DATA \"Data\", O.SEQUENCIAL_PEDIDO \"Pedido\", "
        "CASE WHEN O.GERA_RECEPCAO_FISICA = 1 THEN 'Sim' ELSE 'Não' END \"Efetuar Devolução Física\", "
        "C.CODIGO_CLIENTE \"Código\", C.RAZAO_SOCIAL \"Cliente\" "
        "FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV O JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = O.CODIGO_CLIENTE "
        "WHERE O.NOTA_ENTRADA = 0 AND O.OPERACAO <> 'R' AND O.CODIGO_EMPRESA = :empresa "
        "AND (C.CODIGO_CLIENTE = :cliente OR C.CGC_MATRIZ = :cnpj) ORDER BY 1",
        1, 1, 1, pgWordSearch, "");
    if (r.isNull()) return;
    // The inner join to the items makes a report without items return no row, which leads to the
    // warning below. The outbound note is a left join, so a report whose order has no such note is
    // still added, with NF null.
    auto b = abre({"/*PRG# 1754*/ SELECT O.ID_BOLETIM_OCORRENCIA_DEV, O.DATA, O.SEQUENCIAL_PEDIDO,",
                   "       CASE WHEN O.GERA_RECEPCAO_FISICA = 1 THEN 'Sim' ELSE 'Não' END DESC_RECEPCAO_FISICA,",
                   "       S.NOTA_SAIDA NF, CASE O.OPERACAO WHEN 'I' THEN 'Integral' WHEN 'P' THEN 'Parcial' END TIPO_DEVOLUCAO",
                   "  FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV O",
                   "  JOIN KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I ON I.ID_BOLETIM_OCORRENCIA = O.ID_BOLETIM_OCORRENCIA_DEV",
                   "  LEFT JOIN KALDO_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_PEDIDO = O.SEQUENCIAL_PEDIDO",
                   " WHERE O.ID_BOLETIM_OCORRENCIA_DEV = :id AND O.OPERACAO <> 'R'"},
                  {{"id", r}});
    if (b->isEmpty()) {
        ui::messageDlg("Não foram encontrados itens para este B.O. selecionado ! Favor verificar este B.O. ",
                       ui::MsgType::Warning, ui::Buttons_OK);
        return;
    }
    data::Dataset& d = *RxMemoryBO;
    d.append();
    // The query gives one row per item, but only the row it stands on is copied, so a report with
    // three items still adds one line.
    for (const char* n : {"ID_BOLETIM_OCORRENCIA_DEV", "DATA", "SEQUENCIAL_PEDIDO", "DESC_RECEPCAO_FISICA", "NF",
                          "TIPO_DEVOLUCAO"})
        d.fieldByName(n).setValue(b->fieldByName(n).value());
    d.post();
}

// Tells whether the note's date has reached the configured start. The start itself counts as
// reached; a missing setting or an empty date gives false, which keeps the financial rule hidden.
bool TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::usaNovaDevolucaoFinanceira() {
    const Value inicio = U_KALDO::ConfigValue("INICIO_NOVA_DEV_FINANCEIRA");
    if (inicio.isNull() || !edt_Data->date()) return false;
    return edt_Data->date()->value >= data::valueAsDateTime(inicio).value;
}

// True when at least one report linked to this note belongs to an order whose collection type is
// 'CT'. It finds the reports through SEQUENCIAL_NOTA_ENTRADA, so they must already carry the note
// number when this is called.
bool TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::verificaBoletimPedidoCartao(double sequencial) {
    return !U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT 1 FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV B",
                                    "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO",
                                    "  JOIN KALDO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
                                    " WHERE B.SEQUENCIAL_NOTA_ENTRADA = :nota AND E.TIPO = 'CT'"},
                                   {{"nota", Value(sequencial)}})
                .isNull();
}

// Writes the note number into each listed report, then settles the financial rule. Does nothing
// unless the category asks for reports and the list has rows.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::gravaBoletinsOcorrencia(double sequencial) {
    data::Dataset& d = *RxMemoryBO;
    if (solicita_boletim_ocorrencia != 1 || d.isEmpty()) return;
    // With IMPRIME_NOTA_DEVOLUCAO at 0 the reports also get NOTA_ENTRADA = 1, and the search in
    // btnAdicionaBOClick, which wants 0, stops offering them. With 1 the column keeps its value.
    const bool marcaNota = q_CategoriaEntrada->fieldByName("IMPRIME_NOTA_DEVOLUCAO").asFloat() == 0;
    try {
        // NVL is needed because in Oracle a null OPERACAO compared with 'R' is not true, and such
        // a report would be skipped by the update.
        for (d.first(); !d.eof(); d.next())
            executa({"/*PRG# 1754*/ UPDATE KALDO_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_NOTA_ENTRADA = :nota,",
                     "       NOTA_ENTRADA = CASE WHEN :marca = 1 THEN 1 ELSE NOTA_ENTRADA END",
                     " WHERE ID_BOLETIM_OCORRENCIA_DEV = :id AND NVL(OPERACAO, ' ') <> 'R'"},
                    {{"nota", Value(sequencial)},
                     {"marca", Value(marcaNota ? 1 : 0)},
                     {"id", d.fieldByName("ID_BOLETIM_OCORRENCIA_DEV").value()}});
        // Has to follow the loop, as the card check looks up the reports by the note number just
        // written.
        if (GRB_RegraFinanceira->visible()) {
            // Unlocks the choice first, so that a lock set for an earlier card order does not
            // carry over to this note.
            cxDB_RegraFinanceira->setEnabled(true);
            // a card-paid order's return is refunded
            if (verificaBoletimPedidoCartao(sequencial)) {
                executa({"/*PRG# 1754*/ UPDATE KALDO_MAT.NOTA_ENTRADA SET REGRA_FINANCEIRA_DEVOLUCAO = 'R'",
                         " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota"},
                        {{"nota", Value(sequencial)}});
                cxDB_RegraFinanceira->setValue("R");
                cxDB_RegraFinanceira->setEnabled(false);
            }
        }
    } catch (const rtl::Abort&) {
        // Caught ahead of the general handler so that an abort reaches the caller unchanged,
        // without the error text added below.
        throw;
    } catch (const std::exception& e) {
        const std::string motivo = e.what();
        // If the loop was interrupted, the cursor still stands on the row whose update failed.
        // That report loses its note number, and its mark goes back to 0 only when this booking
        // was setting marks.
        if (!d.eof())
            executa({"/*PRG# 1754*/ UPDATE KALDO_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_NOTA_ENTRADA = NULL,",
                     "       NOTA_ENTRADA = CASE WHEN :marca = 1 THEN 0 ELSE NOTA_ENTRADA END",
                     " WHERE ID_BOLETIM_OCORRENCIA_DEV = :id AND NVL(OPERACAO, ' ') <> 'R'"},
                    {{"marca", Value(marcaNota ? 1 : 0)}, {"id", d.fieldByName("ID_BOLETIM_OCORRENCIA_DEV").value()}});
        throw rtl::Exception(nNF + " - Operação não realizada! Problemas ao adicionar o B.O.!" + motivo);
    }
}

// Drops what was linked under the previous category. With the flags at zero,
// gravaBoletinsOcorrencia and gravaOrdensCompraAnimais return at once until
// configuraPaineisCategoria sets one again.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::limpaVinculosCategoria() {
    NumeroTitulo.clear();
    SeqTituloPagar = 0;
    limpaContrato();
    // the memo keeps its lines
    for (data::MemTable* t : {RxMemoryOrdemCompra, RxMemoryOcAnimais, RxMemoryBO}) {
        // Reopened right after closing, since the add buttons append without opening the table
        // themselves.
        t->close();
        t->open();
    }
    solicita_boletim_ocorrencia = contrato_despesa = ordem_compra_animais = 0;
}

// Starts from a neutral state, with the special panels hidden and the flags at zero, then applies
// the category's settings. The flags set here decide what is written at booking, so panel and flag
// must change together.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::configuraPaineisCategoria() {
    data::Query& c = *q_CategoriaEntrada;
    const bool nfe = especieDocumento == "NFe";
    solicita_boletim_ocorrencia = contrato_despesa = ordem_compra_animais = 0;
    for (ui::Control* g : {gbOrdemCompraAnimais, gbContratoDespesas, gbBoletimOcorrencia, GRB_RegraFinanceira})
        g->setVisible(false);
    // The ordinary purchase order panel is the default for an NFe; the branches below hide it when
    // the category wants another kind of link.
    gbOrdemCompra->setVisible(nfe);
    // Reports win over the expense contract: if a category has both settings at 1, only the report
    // panel is shown.
    if (c.fieldByName("SOLICITAR_BOLETIM_OCORRENCIA").asFloat() == 1) {
        solicita_boletim_ocorrencia = 1;
        gbBoletimOcorrencia->setVisible(true);
        gbOrdemCompra->setVisible(false);
        GRB_RegraFinanceira->setVisible(usaNovaDevolucaoFinanceira());
    } else if (c.fieldByName("CONTRATO_DESPESA").asFloat() == 1) {
        gbContratoDespesas->setVisible(true);
        gbOrdemCompra->setVisible(false);
        contrato_despesa = 1;
    }
    // Checked last and on its own, so it overrides the choice above. With
    // SOLICITAR_BOLETIM_OCORRENCIA and this setting both at 1, the report panel is shown first,
    // then hidden, and its flag returns to 0, leaving only the cattle orders.
    if (c.fieldByName("EXIGE_ORDEM_COMPRA_ANIMAIS").asFloat() == 1) {
        for (ui::Control* g : {gbBoletimOcorrencia, gbContratoDespesas, gbOrdemCompra, GRB_RegraFinanceira})
            g->setVisible(false);
        gbOrdemCompraAnimais->setVisible(true);
        solicita_boletim_ocorrencia = 0;
        ordem_compra_animais = 1;
    }
}

// Colours the cells of a CTe's referenced documents and reveals the matching warning panel while
// painting. It only turns panels on, so hiding them again is up to other code.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::cxGridDBTableView1CustomDrawCell(ui::CellDraw& c) {
    if (especieDocumento != "CTe" || !politica.vinculosCategoria) return;
    const std::string tipo = data::valueAsString(c.valueOf("tipo_doc"));
    const std::string situacao = data::valueAsString(c.valueOf("situacao"));
    const Value naoEncontrada = c.valueOf("NotaNaoEncontrada");
    // The explicit not-found mark is tested before the type, so it decides the colour whatever
    // tipo_doc says. A null mark counts as not set.
    if (!naoEncontrada.isNull() && data::valueAsInteger(naoEncontrada) == 1) {
        c.fontColor = ui::clRed;
        pnlDocRefNaoEncontrado->setVisible(true);
        // "Não Encon." gets the short text; with another type the mark can also mean that the
        // entry note exists but is not closed, hence the longer one.
        lbDocRefNaoEncontrado->setCaption(tipo == "Não Encon."
                                              ? "Documento Referenciado não encontrado"
                                              : "Documento referenciado não encontrado em Notas Entrada ou a Nota de "
                                                "Entrada não está fechada");
    } else if (tipo.rfind("E", 0) == 0 && situacao != "F") {
        // Types starting with E are accepted only in situation "F". For example, "E" with "A"
        // turns red, while "E" with "F" keeps its colour.
        c.fontColor = ui::clRed;
        pnlDocRefNaoEncontrado->setVisible(true);
        lbDocRefNaoEncontrado->setCaption(
            "Documento referenciado não encontrado em Notas Entrada ou a Nota de Entrada não está fechada");
    } else if (tipo.rfind("S", 0) == 0 && situacao != "I") {
        // Types starting with S expect situation "I" instead, and use blue and a panel of their
        // own to stand apart from the entry notes.
        c.fontColor = ui::clBlue;
        pnlDocRefNaoEncontradoSaida->setVisible(true);
    }
}

// Inserts one link row per listed cattle order for the given note, provided the category asks for
// them and the list is not empty.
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
        // Puts the note's nNF in front and the cause at the end, so the message shows which note
        // failed and why.
        throw rtl::Exception(nNF +
                             " - Operação não realizada! Problemas ao adicionar o Ordem de Compra de Animais!" + e.what());
    }
}
