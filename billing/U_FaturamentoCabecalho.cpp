// Header of the load list being assembled on the "Romaneio" tab: dates, freight modality,
// seal, plate, carrier, vehicle and crew with their lookups.
#include <algorithm>

#include "billing/U_Faturamento.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
using ui::MsgType;

namespace {

// Edit and Insert both count as editing. The exit handlers below test this first, so moving
// through the fields of a header that is merely being browsed writes nothing to it and shows no
// message.
bool editando(data::Dataset& d) {
    return d.state() == data::DatasetState::Edit || d.state() == data::DatasetState::Insert;
}

// Runs a one-off query and returns one column of its first row. A null result is ambiguous: there
// may be no row, or the column itself may be null. A caller that must tell them apart passes
// achou, which is true when a row came back.
Value primeiro(const std::vector<std::string>& sql, std::initializer_list<std::pair<const char*, Value>> binds,
               const char* campo, bool* achou = nullptr) {
    data::Query q;
    q.sql = sql;
    for (auto& [n, v] : binds) q.paramByName(n).setValue(v);
    q.open();
    if (achou) *achou = !q.isEmpty();
    return q.isEmpty() ? Value() : q.fieldValue(campo);
}

} // namespace

// Builds the controls first, then the list queries, then the handlers, because the later steps
// dereference the controls and datasets made before them. The lookup queries get their SQL here
// but are not opened here, which is why the new-record handler checks that the modality list is
// active.
void TF_Faturamento::CriaCabecalhoRomaneio() {
    pgcRomaneio = create<ui::PageControl>("pgcRomaneio", tbsRomaneio);
    pgcRomaneio->setAlign(ui::Align::Bottom);
    tbsDadosRomaneio = create<ui::TabSheet>("tbsDadosRomaneio", pgcRomaneio, " Romaneio ");
    tbsTransporte = create<ui::TabSheet>("tbsTransporte", pgcRomaneio, " Transporte ");
    pgcRomaneio->setActivePage(tbsDadosRomaneio);
    // Binds a control to the temporary header and hands the same pointer back with its own type,
    // so that creation, binding and assignment to the member fit in one expression.
    auto liga = [this](auto* c, const char* campo) {
        c->setDataSource(DS_RomaneioTMP);
        c->setDataField(campo);
        return c;
    };
    // One line per field: its caption in a column of its own, then its editors, so that
    // nothing moves when a name shown beside them changes.
    int linhas = 0;
    // The running number keeps the panel names distinct across both tabs: the first tab uses
    // pnlLinhaCabecalho1 to 4, the plate gets 5, and the five code lines get 6 to 10.
    auto linha = [&](ui::TabSheet* aba) {
        return PainelSemBorda("pnlLinhaCabecalho" + std::to_string(++linhas), aba, ui::Align::Top);
    };
    // The fixed width lines the editors up under each other. Callers set focusControl themselves,
    // since the editor does not exist yet when its caption is created.
    auto rotulo = [&](ui::Panel* l, const std::string& nome, const std::string& legenda) {
        auto* r = create<ui::Label>(nome, l, legenda);
        r->setWidth(130);
        return r;
    };
    auto* l = linha(tbsDadosRomaneio);
    auto* r = rotulo(l, "lblDataRomaneio", "Data Romaneio");
    r->focusControl = deDataRomaneio = liga(create<ui::DbDateEdit>("deDataRomaneio", l), "DATA");
    r = rotulo(l, "lblDataSaida", "Data Saída");
    r->focusControl = deDataSaida = liga(create<ui::DbDateEdit>("deDataSaida", l), "DATA_SAIDA");
    l = linha(tbsDadosRomaneio);
    r = rotulo(l, "lblModalidade", "Modalidade Frete");
    r->focusControl = dblkModalidadeFrete =
        liga(create<ui::DbLookupCombo>("dblkModalidadeFrete", l), "CODIGO_MODALIDADE_FRETE");
    dblkModalidadeFrete->setWidth(420);
    l = linha(tbsDadosRomaneio);
    r = rotulo(l, "lblLacre", "Lacre");
    r->focusControl = dbeLacre = liga(create<ui::DbEdit>("dbeLacre", l), "NUMERO_LACRE");
    dbeLacre->setWidth(200);
    r = rotulo(l, "lblHorarioLacre", "Horário Lacre");
    teHorarioLacre = create<ui::DbDateEdit>("teHorarioLacre", l);
    // The date editor is reduced to its time part, because the seal's date is not asked for on
    // this line.
    teHorarioLacre->showDate = false;
    teHorarioLacre->showTime = true;
    r->focusControl = liga(teHorarioLacre, "HORARIO_LACRE");
    l = linha(tbsDadosRomaneio);
    r = rotulo(l, "lblObservacoes", "Observações");
    r->focusControl = mmObservacoes = liga(create<ui::DbMemo>("mmObservacoes", l), "OBSERVACOES");
    mmObservacoes->setHeight(60);

    l = linha(tbsTransporte);
    r = rotulo(l, "lblPlaca", "Placa Veículo / UF");
    r->focusControl = DBEdit1 = liga(create<ui::DbEdit>("DBEdit1", l), "PLACA_VEICULO");
    DBEdit1->setCharCase(ui::CharCase::Upper);
    DBEdit1->setWidth(100);
    cmbUF = liga(create<ui::DbComboBox>("cmbUF", l), "UF_PLACA");
    cmbUF->setWidth(70);
    // Describes one code line of the transport tab. The members are held by address because the
    // controls are still to be created: the loop below stores the new pointers through edit, botao
    // and rotulo. The two field names are the code's column and the column of the name shown
    // beside it.
    struct Codigo {
        ui::DbEdit** edit;
        const char* nome;
        const char* campo;
        ui::Button** botao;
        const char* nomeBotao;
        ui::DbLabel** rotulo;
        const char* nomeRotulo;
        const char* campoNome;
        const char* legenda;
    };
    // Adding another code line takes an entry here, a button and exit handler further down, and an
    // entry in the table of ValidaCabecalhoRomaneio if the code must exist before release.
    for (auto& c : {Codigo{&DBEdit2, "DBEdit2", "SEQUENCIAL_TRANSPORTADORA", &b_transportadora, "b_transportadora",
                           &lblTransportadora, "lblTransportadora", "RAZAO_SOCIAL", "Transportadora"},
                    Codigo{&DBEdit7, "DBEdit7", "CODIGO_VEICULO", &b_veiculo, "b_veiculo", &lblVeiculo, "lblVeiculo",
                           "VEICULO_DESCRICAO", "Veículo"},
                    Codigo{&DBEdit8, "DBEdit8", "CODIGO_MOTORISTA", &b_motorista, "b_motorista", &lblMotorista,
                           "lblMotorista", "MOTORISTA_NOME", "Motorista"},
                    Codigo{&DBEdit9, "DBEdit9", "CODIGO_ENTREGADOR", &b_entregador, "b_entregador", &lblEntregador,
                           "lblEntregador", "ENTREGADOR_NOME", "Entregador 1"},
                    Codigo{&DBEdit10, "DBEdit10", "CODIGO_ENTREGADOR2", &b_entregador2, "b_entregador2",
                           &lblEntregador2, "lblEntregador2", "ENTREGADOR_NOME2", "Entregador 2"}}) {
        l = linha(tbsTransporte);
        r = rotulo(l, std::string("lbl_") + c.nome, c.legenda);
        r->focusControl = *c.edit = liga(create<ui::DbEdit>(c.nome, l), c.campo);
        (*c.edit)->setWidth(100);
        *c.botao = create<ui::Button>(c.nomeBotao, l);
        (*c.botao)->glyph = ui::glyph::Localizar;
        (*c.botao)->setHint(std::string("Pesquisar ") + c.legenda);
        *c.rotulo = liga(create<ui::DbLabel>(c.nomeRotulo, l), c.campoNome);
        (*c.rotulo)->setWidth(420);
        // The pointer is copied out because the key handler runs long after the loop entry c is
        // gone; capturing c by reference would leave it dangling.
        ui::Button* botao = *c.botao;
        (*c.edit)->onKeyDown = [botao](int& key, ui::ShiftState) {
            // F3 in a code field does the same as its search button. Setting the key to zero marks
            // it as handled, so it is not processed again after the search closes.
            if (key != ui::key::F3) return;
            key = 0;
            botao->click();
        };
    }

    Q_ModalidadePadrao = create<data::Query>("Q_ModalidadePadrao");
    // The first character of the NF-e layout version decides how much of the list is offered.
    // Version "4.00" gives 4 > 3, so every modality is returned. Version "3.10" gives 3 > 3, which
    // is false, and leaves the six listed codes. A null version is read as 3 and gives the same
    // short list.
    Q_ModalidadePadrao->sql = {
        "/*PRG# 4405*/ SELECT CODIGO_MODALIDADE_FRETE,",
        "       SUBSTR(CODIGO_MODALIDADE_FRETE || ' - ' || DESCRICAO, 1, 120) DESC_MODALIDADE",
        "  FROM KALDO_FIS.MODALIDADE_FRETE_NFE",
        " WHERE CODIGO_MODALIDADE_FRETE IN (0, 1, 2, 3, 4, 9)",
        "    OR TO_NUMBER(NVL(SUBSTR(:VERSAO_XML_NFE, 1, 1), '3')) > 3",
        " ORDER BY CODIGO_MODALIDADE_FRETE"};
    DS_ModalidadePadrao = create<data::DataSource>("DS_ModalidadePadrao");
    DS_ModalidadePadrao->setDataSet(Q_ModalidadePadrao);
    dblkModalidadeFrete->listSource = DS_ModalidadePadrao;
    dblkModalidadeFrete->keyField = "CODIGO_MODALIDADE_FRETE";
    dblkModalidadeFrete->listField = "DESC_MODALIDADE";
    Q_UF = create<data::Query>("Q_UF");
    // The leading null row lets the user take a chosen state back to none. NULLS FIRST keeps that
    // row on top of the sorted states, and the "." entry of the state table is left out.
    Q_UF->sql = {"/*PRG# 4405*/ SELECT NULL UF FROM DUAL", "UNION ALL",
                 "SELECT UF FROM KALDO_MAT.ESTADO WHERE UF <> '.'", " ORDER BY 1 NULLS FIRST"};

    // A new header takes the modality of the list's current row, which is the lowest code as long
    // as the list's cursor has not moved. A modality that is already set is kept, and with a
    // closed or empty list the field stays null, which ValidaCabecalhoRomaneio refuses on release.
    Q_RomaneioTMP->onNewRecord = [this](data::Dataset& d) {
        if (d.fieldByName("CODIGO_MODALIDADE_FRETE").isNull() && Q_ModalidadePadrao->active() &&
            !Q_ModalidadePadrao->isEmpty())
            d.fieldByName("CODIGO_MODALIDADE_FRETE").setValue(Q_ModalidadePadrao->fieldValue("CODIGO_MODALIDADE_FRETE"));
    };
    b_transportadora->onClick = [this] { b_transportadoraClick(); };
    b_veiculo->onClick = [this] { b_veiculoClick(); };
    b_motorista->onClick = [this] { b_motoristaClick(); };
    b_entregador->onClick = [this] { b_entregadorClick(1); };
    b_entregador2->onClick = [this] { b_entregadorClick(2); };
    cmbUF->onExit = [this] { cmbUFExit(); };
    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    DBEdit2->onExit = [this] { DBEdit2Exit(); };
    DBEdit7->onExit = [this] { DBEdit7Exit(); };
    // The number is the index FuncionarioExit uses for its arrays: 0 is the driver, 1 and 2 are
    // the delivery helpers. The helpers' buttons above use the same 1 and 2.
    DBEdit8->onExit = [this] { FuncionarioExit(0); };
    DBEdit9->onExit = [this] { FuncionarioExit(1); };
    DBEdit10->onExit = [this] { FuncionarioExit(2); };
}

namespace {

// Puts the header into edit state, focuses the code field and returns the lookup's choice.
template <class Busca>
void pesquisa(data::MemTable& h, ui::DbEdit* edit, const char* campo, Busca busca) {
    // The header must be editable before the search opens, because the choice is written straight
    // to the field and the exit handlers return at once on a dataset that is not being edited. An
    // empty header gets a new record, while an existing one is reopened.
    if (!editando(h)) {
        if (h.isEmpty())
            h.append();
        else
            h.edit();
    }
    if (edit->canFocus()) edit->setFocus();
    Value v = busca();
    // No choice leaves the code and its name as they were, although the header remains in the edit
    // state entered above.
    if (v.isNull()) return;
    h.fieldByName(campo).setValue(v);
    // Writing the field does not count as leaving the editor, so the exit is run by hand. That is
    // what fills the name beside the code and applies the same checks as a typed code.
    edit->exit();
}

// Callers must select the name first and the code second, to match ResultField 2, and must filter
// on :wordsearch. The result goes back to pesquisa, which takes a null as no choice.
Value pesquisaGlobal(ui::Component* dono, const std::vector<std::string>& sql) {
    TF_PesquisaGlobal d(dono);
    d.Query->sql = sql;
    d.ResultField = 2;
    d.WordSearch = true;
    return d.Open();
}

} // namespace

void TF_Faturamento::b_transportadoraClick() {
    pesquisa(*Q_RomaneioTMP, DBEdit2, "SEQUENCIAL_TRANSPORTADORA", [this] {
        return pesquisaGlobal(this, {"SELECT /*PRG#4407*/ t.razao_social \"Razão Social\",",
                                     "       t.sequencial_transportadora \"Código\"",
                                     "  FROM KALDO_VEN.TRANSPORTADORA t",
                                     "  JOIN KALDO_VEN.V_ENTIDADE e ON e.id_entidade = t.id_entidade",
                                     " WHERE t.razao_social like :wordsearch",
                                     " ORDER BY 1"});
    });
}

void TF_Faturamento::b_motoristaClick() {
    pesquisa(*Q_RomaneioTMP, DBEdit8, "CODIGO_MOTORISTA", [this] {
        return pesquisaGlobal(this, {"SELECT /*PRG#4407*/ f.nome \"Nome\", f.codigo_funcionario \"Código\"",
                                     "  FROM KALDO_RH.FUNCIONARIO f",
                                     "  JOIN KALDO_VEN.V_ENTIDADE e ON e.id_entidade = f.id_entidade",
                                     " WHERE f.nome like :wordsearch",
                                     " ORDER BY 1"});
    });
}

void TF_Faturamento::b_entregadorClick(int qual) {
    // Value 1 means the first helper and anything else means the second. The editor and the field
    // are chosen by the same test, so they must be changed together.
    pesquisa(*Q_RomaneioTMP, qual == 1 ? DBEdit9 : DBEdit10, qual == 1 ? "CODIGO_ENTREGADOR" : "CODIGO_ENTREGADOR2",
             [this] {
                 TF_PesquisaGlobal5 d(this);
                 return d.Open("SELECT /*PRG#4407*/ F.Nome \"Nome\", F.codigo_funcionario \"Código\""
                               "  FROM KALDO_RH.FUNCIONARIO F"
                               "  JOIN KALDO_VEN.V_ENTIDADE e ON e.id_entidade = F.id_entidade"
                               " /* Clausula WHERE */"
                               " /* Clausula ORDER BY */",
                               2, 1, 3, pgWordSearch, "");
             });
}

void TF_Faturamento::b_veiculoClick() {
    pesquisa(*Q_RomaneioTMP, DBEdit7, "CODIGO_VEICULO", [this] {
        TF_PesquisaGlobal5 d(this);
        // The left joins keep vehicles that have no crew settings or no driver. DISTINCT folds
        // rows that are equal in all columns, but a vehicle set up with two different drivers
        // still appears twice. Inactive vehicles are left out here, and DBEdit7Exit refuses them
        // when their code is typed.
        return d.Open("SELECT /*PRG#4407*/ DISTINCT SUBSTR(KALDO_FRO.DESCRICAO_EQUIPAMENTO(E.CODIGO_EQUIPAMENTO), 1, 30) "
                      "\"Descrição\", E.CODIGO_EQUIPAMENTO \"Código\", REPLACE(E.NUMERO_PLACA, '-', ' ') \"Placa\", "
                      "F.NOME \"Motorista\", DECODE(E.CONDICAO_EQUIPAMENTO, 'P', 'Próprio', 'Terceiro') \"Transporte\""
                      "  FROM KALDO_FRO.EQUIPAMENTO E"
                      "  LEFT JOIN KALDO_VEN.PARAMETRO_EQUIPAMENTO PE ON PE.CODIGO_EQUIPAMENTO = E.CODIGO_EQUIPAMENTO"
                      "  LEFT JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = PE.CODIGO_MOTORISTA"
                      " WHERE E.ATIVO_INATIVO = 'A'"
                      " /* Clausula WHERE */"
                      " /* Clausula ORDER BY */",
                      2, 1, 3, pgWordSearch, "");
    });
}

void TF_Faturamento::DBEdit2Exit() {
    auto& h = *Q_RomaneioTMP;
    if (!editando(h)) return;
    // no carrier: no name and no CT-e order of one (a code of none is refused on release)
    auto semTransportadora = [&h] {
        h.fieldByName("RAZAO_SOCIAL").clear();
        h.fieldByName("ID_CTE_PEDIDO").clear();
    };
    // An empty code is a valid answer and ends here without a message, once the name and the CT-e
    // order that belonged to the former carrier are gone.
    if (h.fieldByName("SEQUENCIAL_TRANSPORTADORA").isNull()) return semTransportadora();
    data::Query q;
    q.sql = {"/*PRG#4407*/ SELECT RAZAO_SOCIAL, GERAR_CONHECIMENTO_TRANSPORTE, ID_ENTIDADE FROM KALDO_VEN.TRANSPORTADORA",
             " WHERE SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA"};
    q.paramByName("SEQUENCIAL_TRANSPORTADORA").setValue(h.fieldValue("SEQUENCIAL_TRANSPORTADORA"));
    q.open();
    if (q.isEmpty()) return semTransportadora();
    // The name is written before the activity check, so the user still sees which carrier the
    // message is about after the exit is aborted.
    h.fieldByName("RAZAO_SOCIAL").setValue(q.fieldValue("RAZAO_SOCIAL"));
    if (U_KALDO::EntidadeAtiva(q.fieldByName("ID_ENTIDADE").asInteger()) == 0) {
        ui::messageDlg("Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ",
                       MsgType::Error, ui::Buttons_OK);
        // The exception ends the exit handling, and in a search it also passes up through pesquisa
        // to the button's click. Code placed after this check can rely on an active carrier.
        throw rtl::Abort();
    }
}

// Serves the driver and both helpers through three parallel arrays. For example, qual 2 reads
// CODIGO_ENTREGADOR2 and fills ENTREGADOR_NOME2. The index is not checked, so callers must pass 0,
// 1 or 2. DBEdit7Exit also calls it, after setting a code, to fill the name and run the same
// check.
void TF_Faturamento::FuncionarioExit(int qual) {
    auto& h = *Q_RomaneioTMP;
    if (!editando(h)) return;
    const char* codigo[] = {"CODIGO_MOTORISTA", "CODIGO_ENTREGADOR", "CODIGO_ENTREGADOR2"};
    const char* nome[] = {"MOTORISTA_NOME", "ENTREGADOR_NOME", "ENTREGADOR_NOME2"};
    const char* quem[] = {"Esse Motorista", "Esse Entregador 1", "Esse Entregador 2"};
    Value nomeLido = h.fieldByName(codigo[qual]).isNull()
                         ? Value()
                         : U_KALDO::RetornaCampo("KALDO_RH.FUNCIONARIO", "NOME", "CODIGO_FUNCIONARIO", "",
                                                 h.fieldValue(codigo[qual]));
    // An empty code and a code without an employee both yield null here, so a name left from the
    // previous code is wiped in either case.
    h.fieldByName(nome[qual]).setValue(nomeLido);
    if (nomeLido.isNull()) return;   // a code of nobody is refused on release
    // The active flag belongs to the employee's entity and not to the employee code, hence a
    // second lookup to get from one to the other.
    Value entidade = U_KALDO::RetornaCampo("KALDO_RH.FUNCIONARIO", "ID_ENTIDADE", "CODIGO_FUNCIONARIO", "",
                                           h.fieldValue(codigo[qual]));
    if (U_KALDO::EntidadeAtiva(data::valueAsInteger(entidade)) == 0) {
        ui::messageDlg(std::string("Atenção! ") + quem[qual] +
                           " encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ",
                       MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
}

// Works in two stages. A code that differs from the last one handled is looked up and fills
// description and load capacity. Then, whether or not the code changed, an empty crew and an empty
// plate are filled from the vehicle's settings. Leaving the field again can therefore still fill a
// crew that was cleared in the meantime.
void TF_Faturamento::DBEdit7Exit() {
    auto& h = *Q_RomaneioTMP;
    if (!editando(h)) return;
    if (h.fieldByName("CODIGO_VEICULO").isNull()) {
        h.fieldByName("VEICULO_DESCRICAO").clear();
        return;
    }
    double codigo = h.fieldByName("CODIGO_VEICULO").asFloat();
    // Remembering the last code avoids repeating the query and the jump to the driver field each
    // time the user merely passes through.
    if (codigo != vCodigoVeiculoOld) {
        vCodigoVeiculoOld = codigo;
        data::Query q;
        // The parameter occurs twice in the statement, once for the description function and once
        // for the row, and the single bind by name below is meant for both.
        q.sql = {"SELECT substr(kaldo_fro.descricao_equipamento(:codigo),1,30) Descricao , e.capacidade_carga, "
                 "e.ativo_inativo",
                 "  FROM KALDO_FRO.EQUIPAMENTO E WHERE CODIGO_EQUIPAMENTO = :codigo"};
        q.paramByName("codigo").setInteger(std::int64_t(codigo));
        q.open();
        if (q.isEmpty()) {
            ui::messageDlg("Atenção! Veículo não localizado. Verifique!", MsgType::Warning, ui::Buttons_OK);
            throw rtl::Abort();
        }
        if (q.fieldByName("ATIVO_INATIVO").asString() != "A") {
            ui::messageDlg("Atenção! Veículo encontra-se Inativo no sistema. Verifique!", MsgType::Warning, ui::Buttons_OK);
            throw rtl::Abort();
        }
        h.fieldByName("VEICULO_DESCRICAO").setValue(q.fieldValue("DESCRICAO"));
        h.fieldByName("CAPACIDADE_CARGA").setValue(q.fieldValue("CAPACIDADE_CARGA"));
        // Moves straight to the driver, the next thing to enter. The focus check avoids focusing a
        // control that cannot take it, such as one on a hidden tab.
        if (DBEdit8->canFocus()) DBEdit8->setFocus();
    }
    // The vehicle's standing crew fills an empty crew.
    if (!h.fieldByName("CODIGO_MOTORISTA").isNull() || !h.fieldByName("CODIGO_ENTREGADOR").isNull()) return;
    // From here on the driver and the first helper are both known to be empty, because either of
    // them being set returns above. The second helper is not part of that test and is not filled
    // below.
    auto cod = Value(std::int64_t(codigo));
    bool temEquipe = false;
    // NVL turns a missing driver or helper into 0, so the branches below can compare plain
    // numbers. temEquipe tells whether the vehicle has a settings row at all, and without one the
    // helper is taken as 0 without a second query.
    Value motorista = primeiro({"/*PRG#4407*/ SELECT NVL(PE.CODIGO_MOTORISTA, 0) MOTORISTA,",
                                "       NVL(PE.CODIGO_ENTREGADOR, 0) ENTREGADOR",
                                "  FROM KALDO_VEN.PARAMETRO_EQUIPAMENTO PE WHERE PE.CODIGO_EQUIPAMENTO = :codigo"},
                               {{"codigo", cod}}, "MOTORISTA", &temEquipe);
    Value entregador = temEquipe ? primeiro({"/*PRG#4407*/ SELECT NVL(CODIGO_ENTREGADOR, 0) ENTREGADOR",
                                             "  FROM KALDO_VEN.PARAMETRO_EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = :codigo"},
                                            {{"codigo", cod}}, "ENTREGADOR")
                                 : Value(std::int64_t(0));
    std::int64_t m = data::valueAsInteger(motorista), e = data::valueAsInteger(entregador);
    data::Query veiculo;
    // The trailer's plate takes precedence, and the vehicle's own plate is used when no trailer
    // plate is recorded.
    veiculo.sql = {"/*PRG#4407*/ SELECT NVL(PLACA_CARRETA, NUMERO_PLACA) PLACA, UF_PLACA FROM KALDO_FRO.EQUIPAMENTO",
                   " WHERE CODIGO_EQUIPAMENTO = :codigo"};
    veiculo.paramByName("codigo").setValue(cod);
    veiculo.open();
    Value placa = veiculo.isEmpty() ? Value() : veiculo.fieldValue("PLACA");
    Value uf = veiculo.isEmpty() ? Value() : veiculo.fieldValue("UF_PLACA");
    if (m == 0 && e == 0) {
        for (const char* c : {"CODIGO_MOTORISTA", "CODIGO_ENTREGADOR", "MOTORISTA_NOME", "ENTREGADOR_NOME"})
            h.fieldByName(c).clear();
    } else if (m > 0 && e == 0) {
        // The code has to be stored before FuncionarioExit runs, because that method reads it back
        // from the header. With driver 57 and helper 0, the header gets code 57 and its name, and
        // the helper's code and name end up null. An inactive driver aborts here, so neither the
        // helper nor the plate is filled.
        h.fieldByName("CODIGO_MOTORISTA").setInteger(m);
        FuncionarioExit(0);
        h.fieldByName("CODIGO_ENTREGADOR").clear();
        h.fieldByName("ENTREGADOR_NOME").clear();
        FuncionarioExit(1);
    } else {
        h.fieldByName("CODIGO_MOTORISTA").setInteger(m);
        FuncionarioExit(0);
        h.fieldByName("CODIGO_ENTREGADOR").setInteger(e);
        FuncionarioExit(1);
    }
    // an empty plate takes the vehicle's plate and its state (a state chosen before goes with it)
    if (h.fieldByName("PLACA_VEICULO").isNull()) {
        // Plate and state are written as a pair, because the state determines the mask the plate
        // is checked against. A plate that is already there keeps its own state.
        h.fieldByName("PLACA_VEICULO").setValue(placa);
        h.fieldByName("UF_PLACA").setValue(uf);
        cmbUFExit();   // the plate's mask follows its state
    }
}

// Also called from DBEdit7Exit, since a state set by code does not pass through the combo's exit.
void TF_Faturamento::cmbUFExit() {
    std::string uf = Q_RomaneioTMP->active() ? Q_RomaneioTMP->fieldByName("UF_PLACA").asString() : "";
    std::string mascara = MascaraPlaca(uf);
    // With an unchanged mask there is nothing to redo, so the plate field is not bound again.
    if (DBEdit1->editMask() == mascara) return;
    DBEdit1->setEditMask(mascara);
    DBEdit1->setDataField("PLACA_VEICULO");   // shows the plate in the new mask
}

namespace {

// A plate is empty or fills every position of its state's mask with nothing left over.
bool placaValida(const std::string& placa, const std::string& mascara) {
    if (rtl::trim(placa).empty()) return true;
    // A separate mask object is used so that the stored plate can be tested without touching the
    // editor or depending on what it shows at the moment.
    ui::EditMask m(mascara);
    m.setText(placa);
    // Blanks and hyphens are ignored because they may come from the mask and not from the plate.
    // "ABC-1234" and "ABC1234" both count 7.
    auto sinais = [](const std::string& s) {
        return std::count_if(s.begin(), s.end(), [](unsigned char c) { return c != ' ' && c != '-'; });
    };
    // A filled mask alone is not enough, since a longer plate could fill it too. If the mask keeps
    // 7 characters of a plate with 8, the counts differ and the plate is refused.
    return m.filled() && sinais(m.text()) == sinais(placa);
}

} // namespace

void TF_Faturamento::DBEdit1Exit() {
    // An empty plate is allowed, and so is a complete one; what is stopped is a plate begun and
    // not finished. The release repeats the test on the stored value through placaValida.
    if (!Q_RomaneioTMP->active() || DBEdit1->maskEmpty() || DBEdit1->maskFilled()) return;
    ui::messageDlg("Atenção! Placa do veículo inválida. Verifique!", MsgType::Warning, ui::Buttons_OK);
    throw rtl::Abort();
}

// The header's own checks before the list is released: a freight modality, a plate in its
// state's mask, and codes that name a carrier, vehicle and crew that exist.
void TF_Faturamento::ValidaCabecalhoRomaneio() {
    auto& h = *Q_RomaneioTMP;
    if (!h.active() || h.isEmpty()) return;
    // Posting first ends the pending edit, so the checks below read the record as it will be used
    // for the release.
    if (editando(h)) h.post();
    // Always throws after showing the message, so the checks that call it need no return. The tab
    // is switched before the focus is set, because a field on the hidden page could not receive
    // it.
    auto recusa = [this](const std::string& texto, ui::TabSheet* aba, ui::Control* campo) {
        ui::messageDlg(texto, MsgType::Warning, ui::Buttons_OK);
        pgcRomaneio->setActivePage(aba);
        if (campo->canFocus()) campo->setFocus();
        throw rtl::Abort();
    };
    if (h.fieldByName("CODIGO_MODALIDADE_FRETE").isNull())
        recusa("Atenção! Informe a Modalidade do Frete. Verifique!", tbsDadosRomaneio, dblkModalidadeFrete);
    // The mask is derived from the header's state here and not taken from the editor, so the check
    // holds even if the state's exit handler has not run.
    if (!placaValida(h.fieldByName("PLACA_VEICULO").asString(), MascaraPlaca(h.fieldByName("UF_PLACA").asString())))
        recusa("Atenção! Placa do veículo inválida. Verifique!", tbsTransporte, DBEdit1);
    // Field and key are separate because their names can differ: the header's CODIGO_VEICULO is
    // looked up as CODIGO_EQUIPAMENTO, and the driver and both helpers share one table and key.
    struct Cadastro {
        const char* campo;
        const char* tabela;
        const char* chave;
        const char* texto;
        ui::DbEdit* edit;
    };
    for (const Cadastro& c : {Cadastro{"SEQUENCIAL_TRANSPORTADORA", "KALDO_VEN.TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA",
                                       "Atenção! Transportadora não localizada. Verifique!", DBEdit2},
                              Cadastro{"CODIGO_VEICULO", "KALDO_FRO.EQUIPAMENTO", "CODIGO_EQUIPAMENTO",
                                       "Atenção! Veículo não localizado. Verifique!", DBEdit7},
                              Cadastro{"CODIGO_MOTORISTA", "KALDO_RH.FUNCIONARIO", "CODIGO_FUNCIONARIO",
                                       "Atenção! Motorista não localizado. Verifique!", DBEdit8},
                              Cadastro{"CODIGO_ENTREGADOR", "KALDO_RH.FUNCIONARIO", "CODIGO_FUNCIONARIO",
                                       "Atenção! Entregador 1 não localizado. Verifique!", DBEdit9},
                              Cadastro{"CODIGO_ENTREGADOR2", "KALDO_RH.FUNCIONARIO", "CODIGO_FUNCIONARIO",
                                       "Atenção! Entregador 2 não localizado. Verifique!", DBEdit10}}) {
        // Carrier, vehicle and crew are optional. A code is checked only when one was entered.
        if (h.fieldByName(c.campo).isNull()) continue;
        // Asks the table for the key of the row with that same key, so a null result means that no
        // such row exists. The first unknown code stops the loop, and the user is taken to its
        // field.
        if (U_KALDO::RetornaCampo(c.tabela, c.chave, c.chave, "", h.fieldValue(c.campo)).isNull())
            recusa(c.texto, tbsTransporte, c.edit);
    }
}
