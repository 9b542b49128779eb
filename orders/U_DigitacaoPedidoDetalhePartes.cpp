// The other parties and delivery data of an order: representative, sales team, commercial
// section, delivery place, export port, remittance client, return note and freight.
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "orders/SqlPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace {

// Refuses an entry: shows the text, moves the focus if the control can take it, and throws Abort.
// It does not return, so the code after a call may count on the condition having passed;
// DBNotaDevolucaoExit reads its row on that ground.
[[noreturn]] void recusa(const std::string& texto, ui::Control* foco = nullptr, MsgType tipo = MsgType::Warning) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    if (foco && foco->canFocus()) foco->setFocus();
    throw rtl::Abort();
}

// Null and blanks both count as not filled in.
bool vazio(const Value& v) { return v.isNull() || rtl::trim(data::valueAsString(v)).empty(); }
// A team code of 0 stands for no team: " 0 " is trimmed to "0" and rejected, "12" is accepted.
bool equipeInformada(const Value& v) { return !vazio(v) && rtl::trim(data::valueAsString(v)) != "0"; }

} // namespace

// ------------------------------------------------------------------ representative

void TF_DigitacaoPedidoDetalhe::b_representanteClick() {
    // Searches for a representative and enters the choice as if it had been typed. Unless the
    // filter is "R", the list comes from the sales teams the user belongs to; with "R" it comes
    // from sales regions, narrowed by what the order already holds.
    data::Query& q = registro();
    std::string sql;
    std::vector<std::pair<std::string, Value>> binds;
    if (vFiltro_digitacao_pedido != "R") {
        sql = "SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", R.FANTASIA \"Nome Fantasia\", R.RAZAO_SOCIAL \"Razão Social\""
              "  FROM KALDO_FIN.REPRESENTANTE R JOIN KALDO_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE"
              "  JOIN KALDO_VEN.EQUIPE_VENDA_MEMBRO M ON M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE"
              "  JOIN KALDO_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA"
              "  JOIN KALDO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA AND EU.USERNAME = USER";
        // The team code is bound, never written into the statement.
        if (equipeInformada(q.fieldValue("CODIGO_EQUIPE_VENDA"))) {
            // The code is compared as text, so a typed value that is not a number finds nothing
            // instead of failing in a conversion.
            sql += " WHERE TO_CHAR(EV.CODIGO_EQUIPE_VENDA) = :EQUIPE";
            binds.push_back({"EQUIPE", Value(rtl::trim(q.fieldByName("CODIGO_EQUIPE_VENDA").asString()))});
        }
    } else {
        sql = "SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", R.FANTASIA \"Nome Fantasia\""
              "  FROM KALDO_FIN.REPRESENTANTE R JOIN KALDO_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE"
              "  JOIN KALDO_FIN.REGIAO_REPRESENTANTE RR ON RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE"
              "  JOIN KALDO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA"
              "  JOIN KALDO_FIN.REGIAO_USUARIO RU ON RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA"
              " WHERE 1 = 1";
        // The join to REGIAO_USUARIO stays in both cases; a permission of 0 narrows it to the
        // user's own regions. DISTINCT folds the repeated rows of a representative linked to
        // several regions or users.
        if (lista().permissao("VISUALIZAR_PEDIDOS") == 0) sql += " AND RU.USUARIO = USER";
        Value regiao = q.fieldValue("SEQUENCIAL_REGIAO_VENDA");
        // Null and 0 both mean that no region was chosen, and then the condition and its bind are
        // left out together.
        if (!regiao.isNull() && data::valueAsFloat(regiao) != 0) {
            sql += " AND RV.SEQUENCIAL_REGIAO_VENDA = :REGIAO";
            binds.push_back({"REGIAO", regiao});
        }
        // With a customer already entered, the representative must have a link to that customer
        // that has not been excluded.
        if (!vazio(q.fieldValue("CODIGO_ENTIDADE_CLIENTE"))) {
            sql += " AND EXISTS (SELECT 1 FROM KALDO_FIN.CLIENTE_REPRESENTANTE CR JOIN KALDO_FIN.CLIENTE C"
                   " ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE JOIN KALDO_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE"
                   " WHERE CR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE AND EC.CODIGO_ENTIDADE = :CLIENTE"
                   " AND CR.USUARIO_EXCLUSAO IS NULL AND CR.DATA_EXCLUSAO IS NULL)";
            binds.push_back({"CLIENTE", q.fieldValue("CODIGO_ENTIDADE_CLIENTE")});
        }
    }
    Value v = orders::pesquisa(sql + " ORDER BY 2", 1, 3, 2, std::move(binds));
    // Nothing was chosen: returning before editaRegistro keeps the order from being put into
    // editing for nothing.
    if (v.isNull()) return;
    editaRegistro();
    q.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setValue(v);
    // The field was set from code and not by leaving the control, so the validation and the
    // dependent fields are started by hand.
    DBEdit1Exit();
    if (vFiltro_digitacao_pedido != "R" || !vazio(q.fieldValue("CODIGO_ENTIDADE_CLIENTE"))) DBEdit4Exit();
}

// Checks the representative's access, loads the fields that depend on the code and sets Agente_OK.
// A null or zero code skips the check and clears the dependent fields while the order is being
// edited.
void TF_DigitacaoPedidoDetalhe::DBEdit1Exit() {
    data::Query& q = registro();
    Value entidade = q.fieldValue("CODIGO_ENTIDADE_REPRESENTANTE");
    const bool informado = !entidade.isNull() && data::valueAsFloat(entidade) != 0;
    // The access check applies to a changed record while the window is not being left; the loading
    // further down runs for any code given.
    if (informado && U_KALDO::RegistroAlterado(MainTable) && !sair) {
        const bool restrito = lista().permissao("VISUALIZAR_PEDIDOS") == 0;
        if (vFiltro_digitacao_pedido == "R") {
            Value regiao = q.fieldValue("SEQUENCIAL_REGIAO_VENDA");
            const bool comRegiao = !regiao.isNull() && data::valueAsFloat(regiao) != 0;
            // Switch parameters let one statement serve all cases. With no region COM_REGIAO is 0
            // and the first test holds for any region; with region 7 it is 1 and the
            // representative must belong to 7. RESTRITO turns the user test on in the same way.
            bool achou = !consulta::abre({"SELECT 1 FROM KALDO_FIN.REGIAO_REPRESENTANTE RR",
                                          "  JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = RR.CODIGO_REPRESENTANTE",
                                          "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE",
                                          "  JOIN KALDO_FIN.REGIAO_USUARIO RU ON RU.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA",
                                          " WHERE E.CODIGO_ENTIDADE = :ENTIDADE",
                                          "   AND (:COM_REGIAO = 0 OR RR.SEQUENCIAL_REGIAO_VENDA = :REGIAO)",
                                          "   AND (:RESTRITO = 0 OR RU.USUARIO = USER)"},
                                         {{"ENTIDADE", entidade},
                                          {"COM_REGIAO", Value(comRegiao ? 1 : 0)},
                                          {"REGIAO", regiao},
                                          {"RESTRITO", Value(restrito ? 1 : 0)}})
                              ->isEmpty();
            if (!achou) {
                // The query has already decided; region and permission pick the wording here. Each
                // recusa throws, so the first one that matches ends the method.
                if (comRegiao && !restrito)
                    recusa("Este representante não está relacionado com a região de venda ou \rnão há permissões na região de "
                           "venda para o usuário ! ",
                           DBEdit1);
                if (comRegiao)
                    recusa("Este representante não está relacionado com pelo a região de venda ou \rnão há permissões nas região "
                           "de venda para o usuário ! ",
                           DBEdit1);
                recusa("Este representante não está relacionado com pelo menos uma região de venda ou \rnão há permissões nas "
                       "regiões de venda para o usuário ! ");
            }
        } else if (vFiltro_digitacao_pedido == "E") {
            // TODAS is 1 when no team, or team 0, was given, and then membership in any of the
            // user's teams is enough.
            Value equipe = q.fieldValue("CODIGO_EQUIPE_VENDA");
            bool membro = !consulta::abre({"SELECT 1 FROM KALDO_VEN.EQUIPE_VENDA_MEMBRO M",
                                           "  JOIN KALDO_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA",
                                           "  JOIN KALDO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA",
                                           "  JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = M.CODIGO_REPRESENTANTE",
                                           "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE",
                                           " WHERE EU.USERNAME = USER AND E.CODIGO_ENTIDADE = :ENTIDADE",
                                           "   AND (:TODAS = 1 OR TO_CHAR(EV.CODIGO_EQUIPE_VENDA) = :EQUIPE)"},
                                          {{"ENTIDADE", entidade},
                                           {"TODAS", Value(equipeInformada(equipe) ? 0 : 1)},
                                           {"EQUIPE", Value(rtl::trim(data::valueAsString(equipe)))}})
                               ->isEmpty();
            // While vRepresentanteDigitando is set, the focus is left where it is.
            if (!membro)
                recusa("Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !",
                       vRepresentanteDigitando ? nullptr : DBEdit1);
        }
    }
    if (informado) {
        editaRegistro();
        Q_Entidade->close();
        Q_Entidade->paramByName("CODIGO_ENTIDADE").setValue(entidade);
        Q_Entidade->open();
        auto r = consulta::abre({"SELECT R.CODIGO_REPRESENTANTE, E.FANTASIA, R.VENDA_PADRAO FROM KALDO_FIN.REPRESENTANTE R",
                                 "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE WHERE E.CODIGO_ENTIDADE = :ENTIDADE"},
                                {{"ENTIDADE", entidade}});
        q.fieldByName("CODIGO_REPRESENTANTE").setValue(r->fieldValue("CODIGO_REPRESENTANTE"));
        q.fieldByName("NOME_FANTASIA_REPRESENTANTE").setValue(r->fieldValue("FANTASIA"));
        q.fieldByName("FORMA_PEDIDO").setValue(r->fieldValue("VENDA_PADRAO"));
        // A missing team is filled in from the representative when there is exactly one candidate;
        // otherwise the helper returns an empty text. dbEquipeVendaExit then looks up the team's
        // id and description.
        if (vFiltro_digitacao_pedido == "E" && vazio(q.fieldValue("CODIGO_EQUIPE_VENDA"))) {
            q.fieldByName("CODIGO_EQUIPE_VENDA").setString(buscaEquipeVendaRepresentante(r->fieldByName("CODIGO_REPRESENTANTE").asFloat()));
            dbEquipeVendaExit();
        }
    } else if (editando()) {
        for (const char* c : {"CODIGO_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE", "FORMA_PEDIDO"}) q.fieldByName(c).clear();
    }
    Visualiza_Descontos();
    Agente_OK = Q_Entidade->active() && !Q_Entidade->isEmpty();
    // The flag is tested first, so the id is read from a row that exists.
    if (Agente_OK && U_KALDO::EntidadeAtiva(Q_Entidade->fieldByName("ID_ENTIDADE").asInteger()) == 0)
        recusa("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", nullptr, MsgType::Error);
}

// ------------------------------------------------------------------ sales team

void TF_DigitacaoPedidoDetalhe::b_EquipeVendaClick() {
    // Lists the current user's teams and passes the choice through dbEquipeVendaExit, as with a
    // typed code.
    Value v = orders::pesquisa("SELECT DISTINCT EV.CODIGO_EQUIPE_VENDA \"Código\", EV.DESCRICAO \"Descrição\""
                               "  FROM KALDO_VEN.EQUIPE_VENDA EV"
                               "  JOIN KALDO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA"
                               " WHERE EU.USERNAME = USER ORDER BY 2",
                               1, 1, 2);
    if (v.isNull()) return;
    editaRegistro();
    registro().fieldByName("CODIGO_EQUIPE_VENDA").setValue(v);
    dbEquipeVendaExit();
}

void TF_DigitacaoPedidoDetalhe::dbEquipeVendaExit() {
    data::Query& q = registro();
    // An unchanged record is left alone, so merely walking through the control neither queries nor
    // writes.
    if (q.fieldByName("CODIGO_EQUIPE_VENDA").isNull() || !U_KALDO::RegistroAlterado(MainTable)) return;
    auto e = consulta::abre({"SELECT EV.ID_EQUIPE_VENDA, EV.DESCRICAO FROM KALDO_VEN.EQUIPE_VENDA EV",
                             "  JOIN KALDO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA",
                             " WHERE EU.USERNAME = USER AND TO_CHAR(EV.CODIGO_EQUIPE_VENDA) = :CODIGO"},
                            {{"CODIGO", Value(rtl::trim(q.fieldByName("CODIGO_EQUIPE_VENDA").asString()))}});
    // An unknown code, or one the user has no access to, clears description and id, while the
    // typed code stays.
    q.fieldByName("DESCRICAO_EQUIPE_VENDA").setValue(e->isEmpty() ? Value() : e->fieldValue("DESCRICAO"));
    q.fieldByName("ID_EQUIPE_VENDA").setValue(e->isEmpty() ? Value() : e->fieldValue("ID_EQUIPE_VENDA"));
}

// Gives the representative's team when the choice is unambiguous. DISTINCT counts a repeated code
// once: team 10 alone returns "10", teams 10 and 20 return an empty text, and so does no team. A
// representative code of 0 takes all the user's teams as candidates.
std::string TF_DigitacaoPedidoDetalhe::buscaEquipeVendaRepresentante(double codigoRepresentante) {
    auto e = consulta::abre({"SELECT DISTINCT EV.CODIGO_EQUIPE_VENDA FROM KALDO_VEN.EQUIPE_VENDA EV",
                             "  JOIN KALDO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA AND EU.USERNAME = USER",
                             " WHERE :R = 0 OR EXISTS (SELECT 1 FROM KALDO_VEN.EQUIPE_VENDA_MEMBRO M",
                             "   WHERE M.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA AND M.CODIGO_REPRESENTANTE = :R)"},
                            {{"R", Value(codigoRepresentante)}});
    return e->recordCount() == 1 ? e->field(0).asString() : std::string();
}

// ------------------------------------------------------------------ commercial section

void TF_DigitacaoPedidoDetalhe::b_secaoClick() {
    // The code is the second column here, hence the 2 where the other searches pass 1. The list
    // holds the sections linked to the order's customer.
    Value v = orders::pesquisa("SELECT S.DESCRICAO \"Descrição\", S.ID_SECAO_COMERCIAL \"Código\""
                               "  FROM KALDO_VEN.SECAO_COMERCIAL S"
                               "  JOIN KALDO_VEN.SECAO_COMERCIAL_CLIENTE SC ON SC.ID_SECAO_COMERCIAL = S.ID_SECAO_COMERCIAL"
                               " WHERE SC.CODIGO_CLIENTE = :CLIENTE",
                               2, 3, 1, {{"CLIENTE", registro().fieldValue("CODIGO_CLIENTE")}});
    if (v.isNull()) return;
    editaRegistro();
    registro().fieldByName("ID_SECAO_COMERCIAL").setValue(v);
    DBEdit9Exit();
}

void TF_DigitacaoPedidoDetalhe::DBEdit9Exit() {
    data::Query& q = registro();
    if (q.fieldByName("ID_SECAO_COMERCIAL").isNull() || !U_KALDO::RegistroAlterado(MainTable)) return;
    // The section brings its price table along. The joins need both section and table, so a
    // section not linked to this customer, or linked without a table, returns no row and leaves
    // the order as it is.
    auto s = consulta::abre({"SELECT S.DESCRICAO, T.NUMERO_TABELA, T.DESCRICAO DESCRICAO_TABELA FROM KALDO_VEN.SECAO_COMERCIAL_CLIENTE SC",
                             "  JOIN KALDO_VEN.SECAO_COMERCIAL S ON S.ID_SECAO_COMERCIAL = SC.ID_SECAO_COMERCIAL",
                             "  JOIN KALDO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = SC.SEQUENCIAL_TABELA_PRECO",
                             " WHERE SC.ID_SECAO_COMERCIAL = :S AND SC.CODIGO_CLIENTE = :C"},
                            {{"S", q.fieldValue("ID_SECAO_COMERCIAL")}, {"C", q.fieldValue("CODIGO_CLIENTE")}});
    if (s->isEmpty()) return;
    q.fieldByName("DESCRICAO_SECAO_COMERCIAL").setValue(s->fieldValue("DESCRICAO"));
    q.fieldByName("NUMERO_TABELA").setValue(s->fieldValue("NUMERO_TABELA"));
    q.fieldByName("DESCRICAO_TABELA_PRECO").setValue(s->fieldValue("DESCRICAO_TABELA"));
    // The table came with the section, so both checks pass together.
    Secao_OK = TabelaPreco_OK = true;
}

// ------------------------------------------------------------------ delivery place

void TF_DigitacaoPedidoDetalhe::mostraLocalEntrega() {
    // Shows the chosen delivery place, or blanks the four labels when the query has no row, the
    // other-address box is unticked or the combo has no key.
    const bool linha = Q_LocalEntrega->active() && !Q_LocalEntrega->isEmpty() && check_outro->checked() &&
                       !DBLookupComboBox2->keyValue().isNull();
    if (linha) Q_LocalEntrega->locate("SEQUENCIAL_LOCAL_ENTREGA", DBLookupComboBox2->keyValue());
    auto texto = [&](const char* c) { return linha ? Q_LocalEntrega->fieldByName(c).asString() : std::string(); };
    lblBairroLocal->setCaption(texto("BAIRRO_LOCAL_ENTREGA"));
    lblCidadeLocal->setCaption(texto("CIDADE_LOCAL_ENTREGA"));
    lblCepLocal->setCaption(texto("CEP_LOCAL_ENTREGA"));
    lblUfLocal->setCaption(texto("UF_LOCAL_ENTREGA"));
}

void TF_DigitacaoPedidoDetalhe::carregaLocalEntrega() {
    // Sets up the delivery controls from the order. A stored SEQUENCIAL_LOCAL_ENTREGA means that
    // another address is in use, and this one flag drives the query, the boxes and the combo.
    data::Query& q = registro();
    const bool outro = !q.fieldByName("SEQUENCIAL_LOCAL_ENTREGA").isNull();
    Q_LocalEntrega->close();
    Q_LocalEntrega->paramByName("CODIGO_CLIENTE").setValue(q.fieldValue("CODIGO_CLIENTE"));
    Q_LocalEntrega->paramByName("SEQUENCIAL_LOCAL_ENTREGA").setInteger(0);
    Q_LocalEntrega->paramByName("LOCAL_ENTREGA").setInteger(outro ? 1 : 0);
    Q_LocalEntrega->open();
    // An empty result gives empty captions, so no address of an earlier customer stays on screen.
    auto cliente = [&](const char* c) {
        return Q_LocalEntrega->isEmpty() ? std::string() : Q_LocalEntrega->fieldByName(c).asString();
    };
    lblEnderecoCliente->setCaption(cliente("ENDERECO_CLIENTE"));
    lblBairroCliente->setCaption(cliente("BAIRRO_CLIENTE"));
    lblCidadeCliente->setCaption(cliente("CIDADE_CLIENTE"));
    lblCepCliente->setCaption(cliente("CEP_CLIENTE"));
    lblUfCliente->setCaption(cliente("UF_CLIENTE"));
    if (outro) check_outro->setChecked(true);
    else check_enderecoprincipal->setChecked(true);
    // Disabled in one case: the order has another place while the main-address box is still
    // ticked. With no other place the box stays enabled, so the user can change over.
    check_outro->setEnabled(!check_enderecoprincipal->checked() || !outro);
    DBLookupComboBox2->setEnabled(outro);
    B_Local_Entrega->setEnabled(outro);
    // Comes last, because it reads the query, the box and the combo set up above.
    mostraLocalEntrega();
}

void TF_DigitacaoPedidoDetalhe::check_enderecoprincipalClick() {
    data::Query& q = registro();
    // The two boxes exclude each other: ticking this one unticks and locks the other, and
    // unticking it ticks the other, so one address is in use either way.
    if (check_enderecoprincipal->checked()) {
        check_outro->setChecked(false);
        check_outro->setEnabled(false);
        B_Local_Entrega->setEnabled(false);
        DBLookupComboBox2->setEnabled(false);
        // The place is removed from the order only while it is being edited; otherwise the click
        // changes the display and not the data.
        if (editando()) q.fieldByName("SEQUENCIAL_LOCAL_ENTREGA").clear();
    } else {
        check_outro->setEnabled(true);
        check_outro->setChecked(true);
        B_Local_Entrega->setEnabled(true);
        DBLookupComboBox2->setEnabled(true);
    }
    // The query depends on the choice through LOCAL_ENTREGA, so it is reopened with the new value
    // before the labels are filled.
    Q_LocalEntrega->close();
    Q_LocalEntrega->paramByName("CODIGO_CLIENTE").setValue(q.fieldValue("CODIGO_CLIENTE"));
    Q_LocalEntrega->paramByName("SEQUENCIAL_LOCAL_ENTREGA").setInteger(0);
    Q_LocalEntrega->paramByName("LOCAL_ENTREGA").setInteger(check_outro->checked() ? 1 : 0);
    Q_LocalEntrega->open();
    mostraLocalEntrega();
}

void TF_DigitacaoPedidoDetalhe::check_outroClick() {
    data::Query& q = registro();
    // Mirror of check_enderecoprincipalClick, except that the query is not reopened here: the
    // labels are filled from the rows already loaded.
    if (check_outro->checked()) {
        DBLookupComboBox2->setEnabled(true);
        B_Local_Entrega->setEnabled(true);
        check_enderecoprincipal->setChecked(false);
        check_enderecoprincipal->setEnabled(false);
    } else {
        DBLookupComboBox2->setEnabled(false);
        B_Local_Entrega->setEnabled(false);
        check_enderecoprincipal->setEnabled(true);
        check_enderecoprincipal->setChecked(true);
        if (editando()) q.fieldByName("SEQUENCIAL_LOCAL_ENTREGA").clear();
    }
    mostraLocalEntrega();
}

void TF_DigitacaoPedidoDetalhe::B_Local_EntregaClick() {
    data::Query& q = registro();
    // The search is bound to the customer, so without one it stops here.
    if (q.fieldByName("CODIGO_CLIENTE").isNull()) {
        ui::messageDlg("É necessário informar o Cliente!", MsgType::Warning, ui::Buttons_OK);
        if (DBEdit4->canFocus()) DBEdit4->setFocus();
        throw rtl::Abort();
    }
    Value v = orders::pesquisa("SELECT ID_LOCAL_ENTREGA \"Local\", ENDERECO \"Endereço\", NUMERO \"Número\", BAIRRO \"Bairro\","
                               " CIDADE \"Cidade\" FROM KALDO_FIN.LOCAL_ENTREGA WHERE CODIGO_CLIENTE = :CLIENTE",
                               1, 3, 1, {{"CLIENTE", q.fieldValue("CODIGO_CLIENTE")}});
    if (v.isNull()) return;
    editaRegistro();
    q.fieldByName("SEQUENCIAL_LOCAL_ENTREGA").setValue(v);
    Q_LocalEntrega->close();
    Q_LocalEntrega->paramByName("CODIGO_CLIENTE").setValue(q.fieldValue("CODIGO_CLIENTE"));
    // The chosen key is bound here, where the other two loads bind 0.
    Q_LocalEntrega->paramByName("SEQUENCIAL_LOCAL_ENTREGA").setValue(v);
    Q_LocalEntrega->paramByName("LOCAL_ENTREGA").setInteger(1);
    Q_LocalEntrega->open();
    // Set before the exit handler, since mostraLocalEntrega finds the row by the combo's key.
    DBLookupComboBox2->setKeyValue(v);
    DBLookupComboBox2Exit();
}

void TF_DigitacaoPedidoDetalhe::DBLookupComboBox2Exit() { mostraLocalEntrega(); }

// ------------------------------------------------------------------ export and remittance tabs

void TF_DigitacaoPedidoDetalhe::configuraAbasCategoria() {
    // Shows or hides the export and remittance tabs according to the order's category. While the
    // order is being edited it also empties the port or remittance customer of a tab it hides, so
    // that neither stays behind unseen.
    data::Query& q = registro();
    Q_Categoria->close();
    Q_Categoria->paramByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(q.fieldValue("SEQUENCIAL_CATEGORIA_PEDIDO"));
    Q_Categoria->open();
    auto semPorto = [&] {
        Tab_Exp->setTabVisible(false);
        if (editando()) q.fieldByName("SEQUENCIAL_PORTO").clear();
    };
    if (Q_Categoria->isEmpty()) {
        semPorto();
    } else if (Q_Categoria->fieldByName("SUB_OPERACAO").asString() != "EXP" && v_UF_Cliente != "EX" && vUf_Cliente != "EX") {
        semPorto();
    } else {
        // The tab shows for sub-operation EXP, or for any category found when either customer
        // state variable is EX. Without a category it is hidden whatever the state.
        Tab_Exp->setTabVisible(true);
    }
    const bool remessa = !Q_Categoria->isEmpty() && Q_Categoria->fieldByName("GERAR_NOTA_REMESSA").asInteger() == 1;
    if (!remessa) {
        tabRemessaContaOrdem->setTabVisible(false);
        tabRemessaContaOrdemPanelSituacaoSEFAZ->setVisible(false);
        if (editando()) q.fieldByName("CODIGO_CLIENTE_REMESSA").clear();
        data::Query& obs = *lista().Q_Observacoes;
        // The observation is touched only when it holds text, so the observations are not put into
        // editing for nothing.
        if (obs.active() && !rtl::trim(obs.fieldByName("OBSERVACAO_NOTA_REMESSA").asString()).empty()) {
            if (obs.state() != data::DatasetState::Edit) obs.edit();
            obs.fieldByName("OBSERVACAO_NOTA_REMESSA").clear();
        }
        return;
    }
    tabRemessaContaOrdem->setTabVisible(true);
    // One history row of type 7 for the remittance customer is enough to show the panel.
    tabRemessaContaOrdemPanelSituacaoSEFAZ->setVisible(
        data::valueAsInteger(consulta::valor({"SELECT COUNT(*) FROM KALDO_FIN.HISTORICO_BLOQUEIO_CLIENTE",
                                              " WHERE CODIGO_CLIENTE = :C AND TIPO_MOTIVO = 7"},
                                             {{"C", q.fieldValue("CODIGO_CLIENTE_REMESSA")}})) > 0);
}

void TF_DigitacaoPedidoDetalhe::b_portoClick() {
    Value v = orders::pesquisa("SELECT SEQUENCIAL_PORTO \"Código\", DESCRICAO \"Descrição\", UF \"UF\" FROM KALDO_VEN.PORTO"
                               " ORDER BY DESCRICAO",
                               1, 1, 2);
    if (v.isNull()) return;
    editaRegistro();
    registro().fieldByName("SEQUENCIAL_PORTO").setValue(v);
    DBEdit14Exit();
}

void TF_DigitacaoPedidoDetalhe::DBEdit14Exit() {
    // The control's text is tested here, not the field; outside editing the description is left as
    // stored.
    if (rtl::trim(DBEdit14->text()).empty() || !editando()) return;
    registro().fieldByName("DESCRICAO_PORTO")
        .setValue(U_KALDO::RetornaCampo("KALDO_VEN.PORTO", "DESCRICAO", "SEQUENCIAL_PORTO", "",
                                        registro().fieldValue("SEQUENCIAL_PORTO")));
}

void TF_DigitacaoPedidoDetalhe::SpeedButton4Click() {
    data::Query& q = registro();
    std::string sql = "SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\","
                      " E.CPF_CNPJ \"CNPJ\" FROM KALDO_VEN.ENTIDADE E JOIN KALDO_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE"
                      " JOIN KALDO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE";
    std::vector<std::pair<std::string, Value>> binds;
    // With a representative on the order the list is limited to customers linked to it and not
    // excluded. DISTINCT folds customers with several links.
    if (!q.fieldByName("CODIGO_REPRESENTANTE").isNull()) {
        sql += " WHERE CR.CODIGO_REPRESENTANTE = :R AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL";
        binds.push_back({"R", q.fieldValue("CODIGO_REPRESENTANTE")});
    }
    Value v = orders::pesquisa(sql + " ORDER BY 2", 1, 3, 2, std::move(binds));
    if (v.isNull()) return;
    editaRegistro();
    q.fieldByName("CODIGO_CLIENTE_REMESSA").setValue(v);
    DBEdit15Exit();
}

void TF_DigitacaoPedidoDetalhe::DBEdit15Exit() {
    data::Query& q = registro();
    if (q.fieldByName("CODIGO_CLIENTE_REMESSA").isNull()) {
        tabRemessaContaOrdemPanelSituacaoSEFAZ->setVisible(false);
        return;
    }
    // The customer counts as found if it exists and has a live link to the order's representative,
    // so a valid code of another representative's customer is refused as well.
    auto c = consulta::abre({"SELECT E.NOME FROM KALDO_FIN.CLIENTE C JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE",
                             " WHERE C.CODIGO_CLIENTE = :REMESSA AND EXISTS (SELECT 1 FROM KALDO_FIN.CLIENTE_REPRESENTANTE CR",
                             "   WHERE CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND CR.CODIGO_REPRESENTANTE = :R",
                             "     AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL)"},
                            {{"REMESSA", q.fieldValue("CODIGO_CLIENTE_REMESSA")}, {"R", q.fieldValue("CODIGO_REPRESENTANTE")}});
    editaRegistro();
    if (!c->isEmpty()) {
        q.fieldByName("RAZAO_CLIENTE_REMESSA").setValue(c->fieldValue("NOME"));
        // outside the save the consultation's records are stored at once
        consulta::semTransacao([this] { lista().ConsultaClienteNotaRemessaSituacaoSEFAZ(); });
        return;
    }
    ui::messageDlg("Cliente não Encontrado", MsgType::Error, ui::Buttons_OK);
    // Name and code are cleared together, so a rejected code is not left to be saved.
    q.fieldByName("RAZAO_CLIENTE_REMESSA").clear();
    q.fieldByName("CODIGO_CLIENTE_REMESSA").clear();
    tabRemessaContaOrdemPanelSituacaoSEFAZ->setVisible(false);
}

// ------------------------------------------------------------------ return note

void TF_DigitacaoPedidoDetalhe::b_nota_devClick() {
    // Lists entry notes of the order's company that are not in situation F or C and whose category
    // asks for an occurrence report. DBNotaDevolucaoExit tests situation and category again, which
    // also covers a typed key.
    Value v = orders::pesquisa(
        "SELECT NE.SEQUENCIAL_NOTA_ENTRADA \"Chave\", NE.ESPECIE \"Espécie\", NE.SERIE \"Série\", NE.NOTA_ENTRADA \"Documento\","
        " NE.DATA_EMISSAO \"Data Emissão\", NE.DATA_ENTRADA \"Data Entrada\", NE.CODIGO_CLIENTE \"Código Cliente\","
        " C.RAZAO_SOCIAL \"Razão Social\", C.CGC \"CNPJ\" FROM KALDO_MAT.NOTA_ENTRADA NE"
        " JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA CN ON CN.SEQUENCIAL_CATEGORIA_ENTRADA = NE.SEQUENCIAL_CATEGORIA_ENTRADA"
        " LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NE.CODIGO_CLIENTE"
        " WHERE NE.CODIGO_EMPRESA = :EMPRESA AND NE.SITUACAO NOT IN ('F', 'C')"
        " AND CN.SOLICITAR_BOLETIM_OCORRENCIA = 1 ORDER BY NE.DATA_ENTRADA DESC",
        1, 3, 4, {{"EMPRESA", registro().fieldValue("CODIGO_EMPRESA")}});
    if (v.isNull()) return;
    editaRegistro();
    registro().fieldByName("NOTA_DEVOLUCAO").setValue(v);
    DBNotaDevolucaoExit();
}

void TF_DigitacaoPedidoDetalhe::DBNotaDevolucaoExit() {
    data::Query& q = registro();
    // A note key of 0 and an order that is not being edited are both left alone.
    if (q.fieldByName("NOTA_DEVOLUCAO").asFloat() == 0 || !editando()) return;
    auto n = consulta::abre({"SELECT NE.NOTA_ENTRADA, NE.SERIE FROM KALDO_MAT.NOTA_ENTRADA NE",
                             "  JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA CN",
                             "    ON CN.SEQUENCIAL_CATEGORIA_ENTRADA = NE.SEQUENCIAL_CATEGORIA_ENTRADA",
                             " WHERE NE.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND NE.SITUACAO NOT IN ('F', 'C')",
                             "   AND CN.SOLICITAR_BOLETIM_OCORRENCIA = 1"},
                            {{"NOTA", q.fieldValue("NOTA_DEVOLUCAO")}});
    if (n->isEmpty()) {
        // Set before recusa, which throws and skips the rest.
        NotaDevolucao_Ok = false;
        recusa("Atenção! Nota de Devolução não está aberta ou não pertence ao cliente informado neste pedido! Por favor Verifique!",
               nullptr, MsgType::Error);
    }
    q.fieldByName("DESC_ENTRADA_DEV")
        .setString("Nota: " + n->fieldByName("NOTA_ENTRADA").asString() + " Série: " + n->fieldByName("SERIE").asString());
    q.fieldByName("NRO_NOTA_DEV").setValue(n->fieldValue("NOTA_ENTRADA"));
    NotaDevolucao_Ok = true;
    completaCabecalho();
}

// ------------------------------------------------------------------ freight

void TF_DigitacaoPedidoDetalhe::carregaModalidadeFrete() {
    // Loads the freight modalities and preselects one on a new order. The statement joins two
    // lists: all modalities but the customer's own, with the company's FRETE_PADRAO marked as
    // default, and the customer's own, marked as default and carrying its charge option. Without
    // the NVL to -1, a customer with no modality would be compared as null and the first list
    // would come back empty.
    data::Query& q = registro();
    // Modalities 3 and 4 need a version whose first character is at least '4': "4.00" keeps them,
    // while "3.10", or no setting, read as '0', drops them.
    const char* sql[] = {
        "/*PRG#270*/ SELECT * FROM (",
        "SELECT M.CODIGO_MODALIDADE_FRETE,",
        "       SUBSTR(M.CODIGO_MODALIDADE_FRETE || ' - ' || M.DESCRICAO, 1, 120) DESC_MODALIDADE,",
        "       CASE WHEN M.CODIGO_MODALIDADE_FRETE = TO_NUMBER(P.FRETE_PADRAO) THEN 1 ELSE 0 END PADRAO, 0 COBRAR_FRETE_VENDA",
        "  FROM KALDO_FIS.MODALIDADE_FRETE_NFE M",
        "  LEFT JOIN KALDO_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        " WHERE M.CODIGO_MODALIDADE_FRETE <> NVL((SELECT C.CODIGO_MODALIDADE_FRETE FROM KALDO_FIN.CLIENTE C",
        "                                          WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE), -1)",
        "UNION ALL",
        "SELECT M.CODIGO_MODALIDADE_FRETE, SUBSTR(M.CODIGO_MODALIDADE_FRETE || ' - ' || M.DESCRICAO, 1, 120),",
        "       1, NVL(C.COBRAR_FRETE_VENDA, 0)",
        "  FROM KALDO_FIN.CLIENTE C JOIN KALDO_FIS.MODALIDADE_FRETE_NFE M ON M.CODIGO_MODALIDADE_FRETE = C.CODIGO_MODALIDADE_FRETE",
        " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE) X",
        " WHERE (SUBSTR(NVL((SELECT MAX(VERSAO_XML_NFE) FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA), '0'),",
        "               1, 1) >= '4' OR X.CODIGO_MODALIDADE_FRETE NOT IN (3, 4))",
        " ORDER BY X.PADRAO DESC, X.CODIGO_MODALIDADE_FRETE"};
    Q_ModalidadePadrao->close();
    Q_ModalidadePadrao->sql = {std::begin(sql), std::end(sql)};
    Q_ModalidadePadrao->paramByName("CODIGO_EMPRESA").setValue(q.fieldValue("CODIGO_EMPRESA"));
    Q_ModalidadePadrao->paramByName("CODIGO_CLIENTE").setValue(q.fieldValue("CODIGO_CLIENTE"));
    Q_ModalidadePadrao->open();
    // An existing order keeps the modality it was saved with.
    if (Q_ModalidadePadrao->isEmpty() || q.state() != data::DatasetState::Insert) return;
    Q_ModalidadePadrao->first();
    q.fieldByName("CODIGO_MODALIDADE_FRETE").setValue(Q_ModalidadePadrao->fieldValue("CODIGO_MODALIDADE_FRETE"));
    dblkModalidadeFrete->setKeyValue(Q_ModalidadePadrao->fieldValue("CODIGO_MODALIDADE_FRETE"));
    // Run by hand, as the combo was set from code; it adjusts the charge box to the new modality
    // before the box is filled.
    dblkModalidadeFreteCloseUp();
    // The box is skipped only when it is both disabled and read-only; either one alone does not
    // stop the setting.
    if (!(!cxDBCheckBox1->enabled() && cxDBCheckBox1->readOnly()))
        cxDBCheckBox1->setChecked(Q_ModalidadePadrao->fieldByName("COBRAR_FRETE_VENDA").asInteger() == 1);
}

void TF_DigitacaoPedidoDetalhe::dblkModalidadeFreteCloseUp() {
    data::Query& q = registro();
    // Freight can be charged to the sale with modality 0 or 3. In an order being edited with
    // modality 2, a charge of 1 and a value of 150, the charge goes to 0, the box is disabled, and
    // cxDBCheckBox1PropertiesChange locks the value and sets it to 0.
    int modalidade = int(q.fieldByName("CODIGO_MODALIDADE_FRETE").asInteger());
    if (modalidade != 0 && modalidade != 3) {
        if (editando() && q.fieldByName("COBRAR_FRETE_VENDA").asInteger() != 0) q.fieldByName("COBRAR_FRETE_VENDA").setInteger(0);
        cxDBCheckBox1->setEnabled(false);
    } else if (q.fieldByName("FECHADO").asInteger() == 0) {
        cxDBCheckBox1->setEnabled(true);
    }
    cxDBCheckBox1PropertiesChange();
}

void TF_DigitacaoPedidoDetalhe::cxDBCheckBox1PropertiesChange() {
    data::Query& q = registro();
    // The freight value is opened for typing when the charge flag is 1 and the order is not
    // closed. Any other flag locks the control and, while the order is being edited, resets a
    // value above 0.
    if (q.fieldByName("COBRAR_FRETE_VENDA").asInteger() != 1) {
        edtValorFrete->setReadOnly(true);
        edtValorFrete->setColor(ui::clBtnFace);
        if (editando() && q.fieldByName("VALOR_FRETE").asFloat() > 0) q.fieldByName("VALOR_FRETE").setFloat(0);
    } else if (q.fieldByName("FECHADO").asInteger() == 0) {
        edtValorFrete->setReadOnly(false);
        edtValorFrete->setColor(ui::clWhite);
    }
}
